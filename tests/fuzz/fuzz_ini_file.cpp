// The settings-file parser and writer. Any input parses without harm and
// reads as a slow reference reading of the format says; writing the object
// and reading it back gives the same text again; and keys written through
// the object read back as written, in memory and after a round trip through
// the file's text.
#include "fuzz_check.h"
#include "common/ini_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// One key line as the reference reads it: its section, plus key and value with blanks trimmed off
// both ends.
struct RefEntry {
    std::string section, key, value;
};

// Only space and tab count as blanks; any other byte stays part of a name or value.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// Single-byte letters fold; the bytes of double-byte characters stay.
std::string folded(std::string_view s)
{
    const std::vector<bool> starts = reference::charStarts(s);
    std::string out(s);
    // starts[i] and starts[i + 1] together mean byte i is a one-byte character, so a letter-valued
    // trail byte is never folded; starts has size + 1 entries, so i + 1 stays in range.
    for (size_t i = 0; i < out.size(); ++i)
        if (starts[i] && starts[i + 1] && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out;
}

// CR LF counts as one line end. An empty line between ends is kept as an empty string, and a text
// ending in a line end gives no empty last line.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.push_back(cur);
            cur.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += text[i];
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// A section line: "[" name "]" once trimmed, where the "]" is no trail byte.
std::optional<std::string> sectionName(const std::string& line)
{
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    // A final ']' that is a trail byte belongs to the character before it, so the line is no
    // section header and falls through to the key tests.
    if (reference::isTrail(reference::charStarts(line), line.size() - 1))
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// Every key line of the text, with its section, in file order.
std::vector<RefEntry> referenceEntries(std::string_view text)
{
    std::vector<RefEntry> out;
    std::optional<std::string> section;
    for (const std::string& raw : lines(text)) {
        const std::string line = trimmed(raw);
        if (line.empty())
            continue;
        // The section test runs before the '=' test, so "[a=b]" names section "a=b" rather than a
        // key.
        if (auto name = sectionName(line)) {
            section = name;
            continue;
        }
        const size_t eq = line.find('=');
        // Lines before the first section, lines starting with ';' and lines without '=' give no
        // entry; the split is at the first '=', so "a=b=c" has key "a" and value "b=c".
        if (!section || line.front() == ';' || eq == std::string::npos)
            continue;
        out.push_back({*section, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))});
    }
    return out;
}

// The first matching entry in file order wins after folding both names, so a repeated key later in
// the file is never what the reference reads.
const RefEntry* lookUp(const std::vector<RefEntry>& entries, std::string_view section, std::string_view key)
{
    for (const RefEntry& e : entries)
        if (folded(e.section) == folded(section) && folded(e.key) == folded(key))
            return &e;
    return nullptr;
}

std::optional<int64_t> referenceInteger(std::string_view value)
{
    std::string s = trimmed(value);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.erase(0, 2);
    } else if (!s.empty() && s[0] == '$') {
        base = 16;
        s.erase(0, 1);
    }
    // A sign or prefix with nothing after it, such as "-" or "0x", is no number; neither is "- 5",
    // since the blank after the sign is no digit.
    if (s.empty())
        return std::nullopt;
    // Digits accumulate in 128 bits and stop once above 2^64, so no input overflows. The final
    // range check keeps only int64 values, so "-0x8000000000000000" reads but "0x8000000000000000"
    // does not.
    __int128 v = 0;
    for (char c : s) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        v = v * base + d;
        if (v > (__int128(1) << 64))
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v < INT64_MIN || v > INT64_MAX)
        return std::nullopt;
    return static_cast<int64_t>(v);
}

void checkReads(const yb::IniFile& ini, const std::vector<RefEntry>& entries, std::string_view section,
                std::string_view key)
{
    const RefEntry* e = lookUp(entries, section, key);
    FUZZ_CHECK(ini.hasKey(section, key) == (e != nullptr));
    // The literal is split so the \x01 escape does not also swallow d, e and f as hex digits. The
    // sentinel defaults show whenever a fallback came back where a value was due.
    FUZZ_CHECK(ini.readString(section, key, "\x01" "def") == (e ? e->value : "\x01" "def"));
    const std::optional<int64_t> n = e ? referenceInteger(e->value) : std::nullopt;
    FUZZ_CHECK(ini.readInteger(section, key, -77) == n.value_or(-77));
    // readBool is called with both defaults, so a missing key or a non-integer value must return
    // whichever default was given, while an integer value reads as nonzero.
    FUZZ_CHECK(ini.readBool(section, key, true) == (n ? *n != 0 : true));
    FUZZ_CHECK(ini.readBool(section, key, false) == (n ? *n != 0 : false));
}

// A name or value made of pieces that matter to the format.
std::string piece(FuzzedDataProvider& in)
{
    // The parts are bytes the format reacts to, namely blanks, '=', brackets, ';', line ends,
    // number prefixes and byte pairs, mixed with arbitrary short strings.
    static const char* const parts[] = {"a", "A", "Form", "WIDTH", " ", "\t", "=", "[", "]", ";",
                                        "\x81", "\x82\x60", "\x81\x5d", "0x", "$", "-", "7", "\r", "\n", ""};
    std::string s;
    const int n = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < n; ++i)
        s += in.ConsumeBool() ? parts[in.ConsumeIntegralInRange<size_t>(0, std::size(parts) - 1)]
                              : in.ConsumeRandomLengthString(4);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Up to 4096 bytes become the file text; whatever input remains drives the writes below.
    const std::string text = in.ConsumeRandomLengthString(4096);

    yb::IniFile ini;
    ini.parse(text);
    const std::vector<RefEntry> entries = referenceEntries(text);
    for (const RefEntry& e : entries)
        checkReads(ini, entries, e.section, e.key);

    // Writing back what was read gives text that reads the same and writes
    // back to itself.
    const std::string once = ini.serialize();
    yb::IniFile again;
    again.parse(once);
    // Serializing the reparsed text must reproduce it exactly, so serialize output is a fixed
    // point after one pass.
    FUZZ_CHECK(again.serialize() == once);
    // The rewritten text is still checked against the original entries, so serialize must keep the
    // first-match reading of duplicates.
    for (const RefEntry& e : entries)
        checkReads(again, entries, e.section, e.key);

    // Writes read back as written, before and after a round trip.
    std::vector<RefEntry> written;
    while (in.remaining_bytes() > 0 && written.size() < 16) {
        // A braced list evaluates left to right, so section, key and value take input in that
        // order.
        RefEntry w{piece(in), piece(in), piece(in)};
        try {
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                ini.writeString(w.section, w.key, w.value);
                break;
            case 1: {
                const int64_t v = in.ConsumeIntegral<int64_t>();
                ini.writeInteger(w.section, w.key, v);
                w.value = std::to_string(v);
                break;
            }
            default: {
                const bool v = in.ConsumeBool();
                ini.writeBool(w.section, w.key, v);
                w.value = v ? "1" : "0";
                break;
            }
            }
        } catch (const std::invalid_argument&) {
            continue; // refused, and nothing changed
        }
        // Every accepted write marks the object dirty.
        FUZZ_CHECK(ini.isDirty());
        // An earlier write to the same folded section and key now reads the new value, so older
        // records are updated before this one is appended.
        for (auto& old : written)
            if (folded(old.section) == folded(w.section) && folded(old.key) == folded(w.key))
                old.value = w.value;
        written.push_back(w);
    }
    yb::IniFile reread;
    reread.parse(ini.serialize());
    for (const auto* obj : {&ini, &reread})
        for (const RefEntry& w : written)
            FUZZ_CHECK(obj->readString(w.section, w.key, "\x01" "def") == trimmed(w.value));
    // Keys nobody wrote keep their values.
    for (const RefEntry& e : entries) {
        // Only original keys that no write matched after folding must keep their reading, checked
        // on the reparsed copy.
        bool touched = false;
        for (const RefEntry& w : written)
            touched |= folded(e.section) == folded(w.section) && folded(e.key) == folded(w.key);
        if (!touched)
            checkReads(reread, entries, e.section, e.key);
    }
    return 0;
}
