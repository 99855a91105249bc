/*
 * Tests IniFile by feeding text to parse (through the local parsed helper) or by opening a path,
 * then reading with readString, readInteger, readBool and hasKey. Changes go through the write
 * methods, and the result comes back out through serialize, or through updateFile for a file on
 * disk. Section and key names match without regard to single-byte letter case, and the first of
 * any duplicate wins. The serialized text ends each line with CR LF and puts a blank line after
 * each section. isDirty is false after parsing, after a refused write and after updateFile, and
 * true once a write is accepted.
 */
#include "common/ini_file.h"
#include "core/file_io.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using yb::IniFile;

namespace {

using yb::testing::slurp;
using yb::testing::spit;
// Fixes the folder-name prefix handed to the support TempDir, so each on-disk test works in a
// folder of its own.
struct TempDir : yb::testing::TempDir {
    TempDir() : yb::testing::TempDir("yb_ini") {}
};

// Builds an empty IniFile and runs the text through parse, so the reading tests need no file; the
// object is returned by value.
IniFile parsed(std::string_view text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

} // namespace

TEST(IniFileReading, HandWrittenFileWithOddSpacingCaseAndComments)
{
    // The text mixes CR LF, LF and lone CR line ends, blanks and tabs around names and values, an
    // indented section line, an indented comment and a key line that comes before any section.
    const IniFile ini = parsed(
        "stray=before any section\r\n"
        "; a comment before the first section\r\n"
        "\r\n"
        "  [Form]  \r\n"
        "Left = 100\r\n"
        "\ttop\t=\t-7 \r\n"
        "  ; WIDTH=999 is a comment\r\n"
        "\r\n"
        "[settei]\n"
        "work_fol =  C:\\work\\a=b\\  \n"
        "TTL=\rName=ＭＳ Ｐゴシック\r");

    // Section and key names match in any letter case: "FORM", "form" and "Form" all find the
    // section written as [Form].
    EXPECT_EQ(ini.readInteger("FORM", "LEFT", 24), 100);
    EXPECT_EQ(ini.readInteger("form", "TOP", 24), -7);
    EXPECT_EQ(ini.readInteger("Form", "WIDTH", 692), 692) << "a commented key is no key";
    EXPECT_FALSE(ini.hasKey("Form", "; WIDTH"));
    EXPECT_EQ(ini.readString("SETTEI", "WORK_FOL", ""), "C:\\work\\a=b\\") << "value is all after the first '='";
    EXPECT_EQ(ini.readString("SETTEI", "name", ""), "ＭＳ Ｐゴシック");
    // The stray line above the first section is kept out of every section, including one with an
    // empty name and the first real section.
    EXPECT_FALSE(ini.hasKey("", "stray"));
    EXPECT_FALSE(ini.hasKey("Form", "stray"));
}

TEST(IniFileReading, MissingAndEmptyValues)
{
    // WORK_FOL and TAB_CNT have nothing after '=', and ImageVis has only blanks, which trimming
    // removes.
    const IniFile ini = parsed("[SETTEI]\r\nWORK_FOL=\r\nTAB_CNT=\r\nImageVis=  \r\n");
    EXPECT_TRUE(ini.hasKey("SETTEI", "WORK_FOL"));
    EXPECT_EQ(ini.readString("SETTEI", "WORK_FOL", "default"), "") << "present but empty is not the default";
    // An empty value is not an integer, so readInteger returns the default 4 even though the key
    // is present.
    EXPECT_EQ(ini.readInteger("SETTEI", "TAB_CNT", 4), 4);
    // A value that is blank after trimming gives back whichever default is passed, true here and
    // false on the next line.
    EXPECT_TRUE(ini.readBool("SETTEI", "ImageVis", true));
    EXPECT_FALSE(ini.readBool("SETTEI", "ImageVis", false));
    EXPECT_EQ(ini.readString("SETTEI", "MISSING", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("NOSECTION", "WORK_FOL", "dflt"), "dflt");
    EXPECT_EQ(ini.readInteger("NOSECTION", "X", -3), -3);
}

TEST(IniFileReading, IntegerForms)
{
    // kDef is a value none of the accepted texts produces, so getting it back shows that the text
    // was rejected.
    constexpr int64_t kDef = 4242;
    // Accepted forms are an optional sign, then decimal digits (leading zeros allowed) or hex
    // digits after 0x, 0X or $. Results must lie within int64, so "9223372036854775808" and
    // "0x8000000000000000", each one past INT64_MAX, give the default.
    const struct { const char* value; int64_t expected; } cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"0", 0},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1f", 31},
        {"$FF", 255},
        {"-$10", -16},
        {"-0x10", -16},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
        // Not wholly an integer: the default.
        {"9223372036854775808", kDef},
        {"0x8000000000000000", kDef},
        {"12abc", kDef},
        {"abc", kDef},
        {"1.5", kDef},
        {"1 2", kDef},
        {"- 5", kDef},
        {"+-5", kDef},
        {"0x", kDef},
        {"$", kDef},
        {"-", kDef},
        {"0x1G", kDef},
        {"１２", kDef},
        {"", kDef},
    };
    for (const auto& c : cases) {
        // Each value is padded with a blank before it and blanks after it, so every case also goes
        // through trimming.
        const IniFile ini = parsed(std::string("[S]\r\nK = ") + c.value + "  \r\n");
        EXPECT_EQ(ini.readInteger("S", "K", kDef), c.expected) << "value \"" << c.value << "\"";
    }
}

TEST(IniFileReading, Booleans)
{
    // Any text that reads as an integer gives true when it is nonzero and false when it is zero.
    // Text that is not an integer, such as "true", gives the default, so only those rows differ
    // between the two columns.
    const struct { const char* value; bool whenDefFalse; bool whenDefTrue; } cases[] = {
        {"1", true, true},
        {"2", true, true},
        {"-1", true, true},
        {"0x10", true, true},
        {"0", false, false},
        {"$0", false, false},
        {"word", false, true},
        {"true", false, true},
        {"", false, true},
    };
    for (const auto& c : cases) {
        const IniFile ini = parsed(std::string("[SETTEI]\r\nImageVis=") + c.value + "\r\n");
        EXPECT_EQ(ini.readBool("SETTEI", "ImageVis", false), c.whenDefFalse) << c.value;
        EXPECT_EQ(ini.readBool("SETTEI", "ImageVis", true), c.whenDefTrue) << c.value;
    }
}

TEST(IniFileReading, NamesFoldOnlySingleByteLetters)
{
    // "ア" is 83 41 and "ヂ" is 83 61: their trail bytes differ only as 'A'
    // and 'a' would, yet they are different characters.
    const IniFile ini = parsed("[S]\r\n\x83\x41=first\r\n\x83\x61=second\r\nKeyA=x\r\n");
    // These two keys stay apart, so case folding must leave the trail byte of a double-byte
    // character alone.
    EXPECT_EQ(ini.readString("S", "\x83\x41", ""), "first");
    EXPECT_EQ(ini.readString("S", "\x83\x61", ""), "second");
    // Plain single-byte letters still fold: "s" finds [S], and "KEYA" finds KeyA.
    EXPECT_EQ(ini.readString("s", "KEYA", ""), "x");
}

TEST(IniFileReading, SectionLineMustEndWithARealBracket)
{
    // "ゾ" is 83 5D: its trail byte looks like "]".
    const IniFile ini = parsed("[A]\r\n[\x83\x5D\r\nk=1\r\n[\x83\x5D]\r\nk=2\r\n");
    EXPECT_EQ(ini.readInteger("A", "k", 0), 1) << "\"[ゾ\" is no section line";
    EXPECT_EQ(ini.readInteger("\x83\x5D", "k", 0), 2);
    // The unrecognised line is kept as it was, as an ordinary line of [A], and each section is
    // followed by one blank line.
    EXPECT_EQ(ini.serialize(), "[A]\r\n[\x83\x5D\r\nk=1\r\n\r\n[\x83\x5D]\r\nk=2\r\n\r\n");
}

TEST(IniFileReading, DuplicatesFirstOneWins)
{
    // [A] appears twice (the second time as [a]), and the first [A] holds k twice with different
    // case.
    const IniFile ini = parsed("[A]\r\nk=1\r\nK=2\r\n[B]\r\nb=1\r\n[a]\r\nk=3\r\nonlyInSecond=4\r\n");
    // k=1 wins over K=2 in the same section and over k=3 in the repeated section.
    EXPECT_EQ(ini.readInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.readInteger("A", "onlyInSecond", 0), 4) << "a repeated section still counts";
}

TEST(IniFileWriting, KeepsOrderAndEverythingItRead)
{
    IniFile ini = parsed(
        "; preamble\r\n"
        "[Form]\r\n"
        "LEFT = 10\r\n"
        "TOP=20\r\n"
        "; keep me\r\n"
        "\r\n\r\n\r\n"
        "[SETTEI]\r\n"
        "TAB_CNT=4\n"
        "[FONT]\r\n"
        "Name=ＭＳ Ｐゴシック");
    // Parsing alone leaves the object clean.
    EXPECT_FALSE(ini.isDirty());

    ini.writeInteger("form", "left", 55);      // rewritten: keeps place and spelling
    ini.writeInteger("Form", "WIDTH", 692);    // new key: end of its section
    ini.writeBool("SETTEI", "WORDWRAP", true);
    ini.writeString("PRN_SET", "TTLNM", "見出し");  // new section: at the end
    ini.writeBool("PRN_SET", "FLNM", false);
    ini.writeString("FONT", "Size", "");
    EXPECT_TRUE(ini.isDirty());

    // The rewritten line loses the blanks around '=' ("LEFT = 10" becomes "LEFT=55"). WIDTH lands
    // after "; keep me" but before the blank line, the three blank lines collapse to one, the
    // LF-only and unterminated lines gain CR LF, and writeBool stores 1 or 0.
    EXPECT_EQ(ini.serialize(),
        "; preamble\r\n"
        "[Form]\r\n"
        "LEFT=55\r\n"
        "TOP=20\r\n"
        "; keep me\r\n"
        "WIDTH=692\r\n"
        "\r\n"
        "[SETTEI]\r\n"
        "TAB_CNT=4\r\n"
        "WORDWRAP=1\r\n"
        "\r\n"
        "[FONT]\r\n"
        "Name=ＭＳ Ｐゴシック\r\n"
        "Size=\r\n"
        "\r\n"
        "[PRN_SET]\r\n"
        "TTLNM=見出し\r\n"
        "FLNM=0\r\n"
        "\r\n");
}

TEST(IniFileWriting, DuplicatesAreKeptAndTheFirstIsRewritten)
{
    IniFile ini = parsed("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n");
    ini.writeInteger("A", "K", 9);
    ini.writeInteger("A", "new", 5);
    EXPECT_EQ(ini.readInteger("A", "k", 0), 9);
    // Only the first k in [A] becomes 9; k=2 and the whole [a] section are kept. The new key goes
    // at the end of the first [A], not the repeated one.
    EXPECT_EQ(ini.serialize(), "[A]\r\nk=9\r\nk=2\r\nnew=5\r\n\r\n[a]\r\nk=3\r\n\r\n");
}

TEST(IniFileWriting, EmptyObjectAndReadBackOfEveryType)
{
    IniFile ini;
    // An object with no sections serializes to nothing, not even a blank line.
    EXPECT_EQ(ini.serialize(), "");
    ini.writeInteger("N", "neg", -12345678901LL);
    ini.writeBool("N", "t", true);
    // The value holds '=', ';' and spaces; it must read back whole, so only the first '=' on a
    // line splits it, and a ';' after it starts no comment.
    ini.writeString("N", "s", "a = b ; c");
    const IniFile back = parsed(ini.serialize());
    EXPECT_EQ(back.readInteger("N", "neg", 0), -12345678901LL);
    EXPECT_TRUE(back.readBool("N", "t", false));
    EXPECT_EQ(back.readString("N", "s", ""), "a = b ; c");
}

TEST(IniFileWriting, RefusesWhatTheFormatCannotHold)
{
    IniFile ini = parsed("[S]\r\nk=v\r\n");
    const std::string before = ini.serialize();
    // Line breaks are refused in values. Names are refused when they hold '=' or a line break, or
    // start with ';', '[' or a blank, because any of these would read back as something else.
    EXPECT_THROW(ini.writeString("S", "k", "two\r\nlines"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "k", "lone\rcr"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", ";c", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "[x", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", " k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S\n", "k", "v"), std::invalid_argument);
    // "[" + "\x83" + "]" would end in a double-byte character, not a bracket.
    EXPECT_THROW(ini.writeString("S\x83", "k", "v"), std::invalid_argument);
    // This name also ends in a lead byte with no trail byte after it, as in the case above.
    EXPECT_THROW(ini.writeString("\x83\x81\x83", "k", "v"), std::invalid_argument);
    // Every refused write leaves both the text and the dirty flag unchanged, so the checks run
    // before anything is changed.
    EXPECT_EQ(ini.serialize(), before);
    EXPECT_FALSE(ini.isDirty());
}

// What is written reads back the same from memory and from the rewritten
// text (both found by fuzzing the writer).
TEST(IniFileWriting, WrittenValuesReadTheSameBeforeAndAfterTheRoundTrip)
{
    IniFile ini;
    // Blanks around a written value are dropped when it is read, both from memory and after
    // reparsing, so the two reads agree.
    ini.writeString("S", "blanks", "  padded\t ");
    ini.writeString("\x83\x81", "k", "pair");      // whole double-byte name
    ini.writeString("\x83\x81\x83\x81", "k", "two");
    const IniFile back = parsed(ini.serialize());
    // The same checks run on the written object and on the copy parsed from its serialized text.
    for (const IniFile* obj : {static_cast<const IniFile*>(&ini), &back}) {
        EXPECT_EQ(obj->readString("S", "blanks", ""), "padded");
        EXPECT_EQ(obj->readString("\x83\x81", "k", ""), "pair");
        EXPECT_EQ(obj->readString("\x83\x81\x83\x81", "k", ""), "two");
    }
}

TEST(IniFileOnDisk, MissingFileGivesDefaultsAndIsCreatedByTheFirstUpdate)
{
    TempDir dir;
    const fs::path path = dir.path() / "yamabk.ini";
    {
        // Opening a path that does not exist gives an empty object, not an error, so every read
        // returns its default.
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger("Form", "LEFT", 24), 24);
        EXPECT_EQ(ini.readString("FONT", "Name", "ＭＳ Ｐゴシック"), "ＭＳ Ｐゴシック");
        EXPECT_FALSE(fs::exists(path)) << "reading never creates the file";
        ini.writeInteger("Form", "LEFT", 30);
        // updateFile writes the whole serialized text and clears the dirty flag.
        ini.updateFile();
        EXPECT_FALSE(ini.isDirty());
    }
    EXPECT_EQ(slurp(path), "[Form]\r\nLEFT=30\r\n\r\n");
    EXPECT_EQ(IniFile(path).readInteger("Form", "LEFT", 24), 30);
}

TEST(IniFileOnDisk, RoundTripKeepsHandWrittenContent)
{
    TempDir dir;
    const fs::path path = dir.path() / "yamabk.ini";
    // A hand-written file with LF line ends and blanks around '='.
    spit(path, "[Form]\nleft = 1\n;note\n[F_RIREKI]\n0=C:\\文書\\メモ.txt\n");
    {
        IniFile ini(path);
        ini.writeInteger("Form", "TOP", 2);
        ini.updateFile();
    }
    // The rewrite turns every line end into CR LF and closes up "left = 1" to "left=1". The
    // comment stays in place, TOP goes at the end of [Form], and the double-byte path is left as
    // it was.
    EXPECT_EQ(slurp(path), "[Form]\r\nleft=1\r\n;note\r\nTOP=2\r\n\r\n[F_RIREKI]\r\n0=C:\\文書\\メモ.txt\r\n\r\n");
    // Read and written again unchanged: byte for byte the same file.
    const std::string first = slurp(path);
    IniFile again(path);
    again.updateFile();
    EXPECT_EQ(slurp(path), first);
}

TEST(IniFileOnDisk, UnwritablePlaceThrowsCreateError)
{
    TempDir dir;
    // "plain" is an ordinary file, so no file can be created beneath it.
    spit(dir.path() / "plain", "not a folder");
    const fs::path path = dir.path() / "plain" / "yamabk.ini";
    IniFile ini(path);
    ini.writeInteger("Form", "LEFT", 1);
    try {
        ini.updateFile();
        FAIL() << "no error";
    } catch (const yb::FileError& e) {
        EXPECT_EQ(e.kind(), yb::FileError::Kind::Create);
        EXPECT_FALSE(e.reason().empty());
    }
    // The failed update leaves the file that stands where the folder was expected untouched.
    EXPECT_EQ(slurp(dir.path() / "plain"), "not a folder");
}

// A read-only folder stops only a process without root's privileges, so as
// root the attempt runs in a child that has dropped them.
TEST(IniFileOnDisk, FailedUpdateLeavesTheOldFileIntact)
{
    TempDir dir;
    // The test folder must be open to others so that a child without root privileges can reach
    // "ro" inside it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path folder = dir.path() / "ro";
    fs::create_directory(folder);
    const fs::path path = folder / "yamabk.ini";
    const std::string old = "[Form]\r\nLEFT=10\r\n\r\n";
    spit(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The folder is read-only while the file itself stays writable. An outcome of 0 therefore
    // needs updateFile to fail with a Create error even though the old file could have been
    // written where it stands.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // Returns a number so the result can pass through a child's exit status: 0 for the expected
    // Create error, 10 for no error at all, 11 for another FileError kind, 12 for any other
    // exception.
    auto attempt = [&]() -> int {
        try {
            IniFile ini(path);
            ini.writeInteger("Form", "LEFT", 99);
            ini.updateFile();
            return 10;  // written although the folder is read-only
        } catch (const yb::FileError& e) {
            return e.kind() == yb::FileError::Kind::Create ? 0 : 11;
        } catch (...) {
            return 12;
        }
    };

    int outcome = 0;
    if (::geteuid() != 0) {
        outcome = attempt();
    } else {
        // Root is not stopped by folder permissions, so as root the attempt runs in a forked child
        // after it changes its group and user; exit code 20 means the change failed, and the test
        // is skipped.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group must change first, because after setuid a process without root privileges
            // can no longer call setgid.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(20);
            ::_exit(attempt());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
        if (outcome == 20)
            GTEST_SKIP() << "cannot drop root privileges here";
    }
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(slurp(path), old);
    // Only yamabk.ini may remain in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file left behind";
}
