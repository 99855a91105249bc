/*
 * Reads, edits and writes a settings text in memory. The constructor loads the file, and parse
 * splits it into a preamble and an ordered list of sections whose entries are either key lines or
 * raw lines. Reads look a key up through findEntry and turn number text into values with
 * parseInteger; write changes the first matching entry or appends a new one. Each write sets
 * dirty_, which parse and updateFile clear; updateFile hands the text from serialize to
 * writeFileAtomically.
 */
#include "common/ini_file.h"

#include "core/file_io.h"
#include "sjis/sjis.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace yb {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks never occur as trail bytes, so trimming them cannot split a
// double-byte character.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names are Shift-JIS: only single-byte letters fold, so two double-byte
// characters whose trail bytes differ only in ASCII case stay different.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        // A lead byte with a byte after it starts a two-byte character: both bytes must match
        // exactly and the pair is skipped, so no trail byte is ever case-folded.
        if (sjis::isLeadValue(ca) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole (trimmed) value must be the number; an out-of-range number is
// not a number either.
std::optional<int64_t> parseInteger(std::string_view s)
{
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign comes before the prefix, so "-0x10" reads as -16 and "$ff" as 255; a prefix or sign
    // with no digits after it, like "0x" or "-", is no number.
    unsigned base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // A negative number may reach one more than INT64_MAX so that INT64_MIN itself parses.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (char c : s) {
        const int d = base == 16 ? hexDigit(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
        if (d < 0)
            return std::nullopt;
        // The check comes before multiplying, so nothing overflows: with limit 9223372036854775807
        // and magnitude 922337203685477580, digit 7 passes ((limit - 7) / 10 equals the magnitude)
        // and gives the limit, while digit 8 is rejected.
        if (magnitude > (limit - unsigned(d)) / base)
            return std::nullopt;
        magnitude = magnitude * base + unsigned(d);
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

void checkWritable(std::string_view section, std::string_view key, std::string_view value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        throw std::invalid_argument("settings names and values cannot contain a line break");
    // Such keys would read back as another key or as no key at all.
    if (key.find('=') != std::string_view::npos || trim(key) != key
        || (!key.empty() && (key.front() == '[' || key.front() == ';')))
        throw std::invalid_argument("settings key cannot contain '=', start with '[' or ';' or have outer blanks");
    // A name ending in an unpaired lead byte would take the closing "]" as
    // its trail byte, and the section line would read back as no section.
    if (sjis::leadRunBefore(section, section.size()) % 2 == 1)
        throw std::invalid_argument("settings section name cannot end in a lead byte");
}

} // namespace

IniFile::IniFile(std::filesystem::path path)
    : path_(std::move(path))
{
    std::error_code ec;
    const auto st = std::filesystem::status(path_, ec);
    // Only a path reported as absent gives an empty object; any other outcome, a failed status
    // query included, goes on to readWholeFile, which reports the failure itself.
    if (st.type() == std::filesystem::file_type::not_found)
        return;
    parse(readWholeFile(path_));
}

void IniFile::parse(std::string_view text)
{
    // parse replaces everything and clears dirty_, so the object reflects the parsed text alone.
    preamble_.clear();
    sections_.clear();
    dirty_ = false;

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view raw;
        if (end == std::string_view::npos) {
            raw = text.substr(pos);
            pos = text.size();
        } else {
            raw = text.substr(pos, end - pos);
            // A CR LF pair counts as one line end; a lone CR or a lone LF also ends a line.
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }

        const std::string_view line = trim(raw);
        // Blank lines are dropped and kept nowhere; serialize writes its own empty line after each
        // section instead.
        if (line.empty())
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']'
            && !sjis::isTrailByte(line, line.size() - 1)) {
            sections_.push_back(Section{std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        if (sections_.empty()) {
            // Lines in front of the first section keep their outer blanks, and key lines there are
            // never found by a read.
            preamble_.emplace_back(raw);
            continue;
        }
        const size_t eq = line.find('=');
        if (line.front() == ';' || eq == std::string_view::npos) {
            // A comment, or a line with no "=", is kept whole and untrimmed in key, and the raw
            // flag keeps findEntry from matching it; a ";" line is raw even when it holds "=".
            sections_.back().entries.push_back(Entry{std::string(raw), {}, true});
            continue;
        }
        // Key and value are both trimmed, so "=x" gives an empty key and "a=" gives an empty
        // value.
        sections_.back().entries.push_back(
            Entry{std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))), false});
    }
}

std::string IniFile::serialize() const
{
    std::string out;
    for (const auto& line : preamble_) {
        out += line;
        out += "\r\n";
    }
    for (const auto& section : sections_) {
        out += '[';
        out += section.name;
        out += "]\r\n";
        for (const auto& e : section.entries) {
            // A raw entry holds its whole line in key and is written back as it was read.
            if (e.raw) {
                out += e.key;
            } else {
                out += e.key;
                out += '=';
                out += e.value;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    for (auto& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    // The non-const search changes nothing, so the const overload shares it.
    return const_cast<IniFile*>(this)->findSection(name);
}

// A hand-written file may repeat a section or a key: the first occurrence
// counts, looking through the repeated sections in file order.
IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key)
{
    for (auto& s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (auto& e : s.entries)
            if (!e.raw && sameName(e.key, key))
                return &e;
    }
    return nullptr;
}

const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const
{
    return const_cast<IniFile*>(this)->findEntry(section, key);
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findEntry(section, key) != nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    const Entry* e = findEntry(section, key);
    return e ? e->value : std::string(def);
}

int64_t IniFile::readInteger(std::string_view section, std::string_view key, int64_t def) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return def;
    // An empty value, or text like "yes", gives no number and so returns def.
    return parseInteger(e->value).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return def;
    const auto v = parseInteger(e->value);
    // "0x0" reads false, "2" or "-1" reads true, and "yes" gives def.
    return v ? *v != 0 : def;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    // The check runs before anything changes, so a throw leaves the entries and dirty_ as they
    // were.
    checkWritable(section, key, value);
    // The file keeps no blanks around a value; memory keeps none either, so
    // a value reads the same before and after the file is written.
    value = trim(value);
    // dirty_ is set even when the new value equals the old one.
    dirty_ = true;
    if (Entry* e = findEntry(section, key)) {
        // An existing key keeps its original spelling and position; only its value changes.
        e->value = value;
        return;
    }
    Section* s = findSection(section);
    // A missing section is appended after all others, spelled as given; a new key goes to the end
    // of the first section with that name.
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    s->entries.push_back(Entry{std::string(key), std::string(value), false});
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    write(section, key, value);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int64_t value)
{
    write(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    write(section, key, value ? "1" : "0");
}

void IniFile::updateFile()
{
    writeFileAtomically(path_, serialize());
    // dirty_ is cleared only after writeFileAtomically returns, so a throwing write leaves the
    // object dirty.
    dirty_ = false;
}

} // namespace yb
