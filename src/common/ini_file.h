// The settings file format: INI text in Shift-JIS with CR LF line ends.
// Section and key names compare without regard to letter case; the order of
// sections and keys is kept; nothing is ever deleted. Plain C++, no Qt.
//
// Values are Shift-JIS byte strings; callers convert at their boundary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class IniFile {
public:
    IniFile() = default;
    // Reads and parses the whole file; a missing file gives an empty object.
    // An existing file that cannot be read throws FileError(Open).
    explicit IniFile(std::filesystem::path path);

    void parse(std::string_view text);
    std::string serialize() const;

    bool hasKey(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal with optional sign, or hexadecimal with "0x" or "$"; anything
    // else (and an empty or missing value) gives def.
    int64_t readInteger(std::string_view section, std::string_view key, int64_t def) const;
    // Non-zero integer true, zero false, anything else def.
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    // A value or name that the format cannot hold (a line break, a key
    // with "=", outer blanks or a leading "[" or ";", or a section name that
    // ends in an unpaired lead byte) throws std::invalid_argument and changes
    // nothing. Blanks around a value are not kept by the format, so they are
    // dropped at once: what is written reads back the same before and after
    // the file is rewritten.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int64_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    bool isDirty() const { return dirty_; }
    // Writes the whole object back to its path, crash-safe; throws FileError(Create).
    void updateFile();
    const std::filesystem::path& path() const { return path_; }

private:
    // A line of a section: a key and its value, or (raw) a line kept as it
    // was read because it is no key line, such as a comment.
    struct Entry { std::string key, value; bool raw = false; };
    struct Section { std::string name; std::vector<Entry> entries; };
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    const Entry* findEntry(std::string_view section, std::string_view key) const;
    Entry* findEntry(std::string_view section, std::string_view key);
    void write(std::string_view section, std::string_view key, std::string_view value);

    std::filesystem::path path_;
    // Non-empty lines in front of the first section, written back unchanged.
    std::vector<std::string> preamble_;
    std::vector<Section> sections_;
    bool dirty_ = false;
};

} // namespace yb
