/*
 * Tests readSettings, which maps keys of [Form], [SETTEI] and [FONT] onto a Settings value and
 * uses a default for any key that is missing or unusable. It also tests writeSettings, which
 * writes only the keys named, in the order given, and refuses an unknown name before writing
 * anything. A default-constructed Settings holds the same defaults that an empty file gives.
 */
#include "common/settings.h"

#include "common/ini_file.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace yb;

namespace {

using yb::testing::J;

// Builds an IniFile from text through parse, so no file is needed.
IniFile parsed(std::string_view text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

} // namespace

TEST(Settings, EmptyFileGivesEveryDefault)
{
    // An empty IniFile yields every default; d checks that a default-constructed Settings agrees
    // on the font name.
    const Settings s = readSettings(IniFile());
    const Settings d;
    EXPECT_EQ(s.windowLeft, 24);
    EXPECT_EQ(s.windowTop, 24);
    EXPECT_EQ(s.windowWidth, 692);
    EXPECT_EQ(s.windowHeight, 470);
    EXPECT_EQ(s.tabKeyChoice, 0);
    EXPECT_EQ(s.tabWidth, 4);
    EXPECT_EQ(s.backupChoice, 0);
    EXPECT_TRUE(s.backupFolder.isEmpty());
    EXPECT_TRUE(s.autoIndent);
    EXPECT_FALSE(s.wordWrap);
    EXPECT_FALSE(s.byteSpaces);
    EXPECT_EQ(s.indentSpaces, 1);
    EXPECT_EQ(s.fontName, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(s.fontSize, 11);
    EXPECT_TRUE(s.gutterVisible);
    EXPECT_EQ(d.fontName, s.fontName);
}

TEST(Settings, EveryKeyReadsFromItsSection)
{
    // The key names do not follow the fields: MN_BYTESP_INS sets byteSpaces, BYTEINS sets
    // indentSpaces and ImageVis sets gutterVisible. WORK_FOL keeps its trailing backslash and
    // double-byte characters.
    const Settings s = readSettings(parsed(J("[Form]\r\nLEFT=1\r\nTOP=2\r\nWIDTH=3\r\nHEIGHT=4\r\n"
                                             "[SETTEI]\r\nTAB_SEL=1\r\nTAB_CNT=8\r\nWORK_FOL_SW=1\r\n"
                                             "WORK_FOL=C:\\バックアップ\\\r\nMN_AT_INDE=0\r\nWORDWRAP=1\r\n"
                                             "MN_BYTESP_INS=1\r\nBYTEINS=6\r\nImageVis=0\r\n"
                                             "[FONT]\r\nName=ＭＳ 明朝\r\nSize=20\r\n")));
    EXPECT_EQ(s.windowLeft, 1);
    EXPECT_EQ(s.windowTop, 2);
    EXPECT_EQ(s.windowWidth, 3);
    EXPECT_EQ(s.windowHeight, 4);
    EXPECT_EQ(s.tabKeyChoice, 1);
    EXPECT_EQ(s.tabWidth, 8);
    EXPECT_EQ(s.backupChoice, 1);
    EXPECT_EQ(s.backupFolder, QStringLiteral("C:\\バックアップ\\"));
    EXPECT_FALSE(s.autoIndent);
    EXPECT_TRUE(s.wordWrap);
    EXPECT_TRUE(s.byteSpaces);
    EXPECT_EQ(s.indentSpaces, 6);
    EXPECT_FALSE(s.gutterVisible);
    EXPECT_EQ(s.fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s.fontSize, 20);
}

TEST(Settings, ValuesThatCannotBeUsedGiveTheDefault)
{
    struct Case {
        const char* ini;
        int left;
        int fontSize;
    };
    // A value outside int gives the default instead of wrapping, while INT_MIN itself is kept. A
    // font size within int is clamped to 8..22, but one beyond int gives the default 11, not a
    // clamped value.
    const Case cases[] = {
        {"[Form]\r\nLEFT=abc\r\n", 24, 11},
        {"[Form]\r\nLEFT=2147483648\r\n", 24, 11},     // beyond int: not wrapped round
        {"[Form]\r\nLEFT=-2147483649\r\n", 24, 11},
        {"[Form]\r\nLEFT=-2147483648\r\n", -2147483647 - 1, 11},
        {"[FONT]\r\nSize=72\r\n", 24, 22},            // sizes keep to 8..22
        {"[FONT]\r\nSize=-5\r\n", 24, 8},
        {"[FONT]\r\nSize=99999999999\r\n", 24, 11},
    };
    for (const Case& c : cases) {
        const Settings s = readSettings(parsed(c.ini));
        EXPECT_EQ(s.windowLeft, c.left) << c.ini;
        EXPECT_EQ(s.fontSize, c.fontSize) << c.ini;
    }
}

TEST(Settings, WritesTheNamedKeysInTheOrderGiven)
{
    Settings s;
    s.windowLeft = -3;
    s.wordWrap = true;
    s.fontName = QStringLiteral("ＭＳ ゴシック");
    IniFile ini;
    writeSettings(ini, s, {"WORDWRAP", "LEFT", "Name", "Size"});
    // Each section appears in the order its first key was written. Size is written even though it
    // still holds the default 11.
    EXPECT_EQ(ini.serialize(), J("[SETTEI]\r\nWORDWRAP=1\r\n\r\n[Form]\r\nLEFT=-3\r\n\r\n"
                                 "[FONT]\r\nName=ＭＳ ゴシック\r\nSize=11\r\n\r\n"));
    const Settings back = readSettings(ini);
    EXPECT_EQ(back.windowLeft, -3);
    EXPECT_TRUE(back.wordWrap);
    EXPECT_EQ(back.fontName, s.fontName);
}

TEST(Settings, UnknownKeyIsRefusedBeforeAnythingIsWritten)
{
    IniFile ini;
    // The unknown name is caught before any key is written, so the object stays clean.
    EXPECT_THROW(writeSettings(ini, Settings(), {"NO_SUCH_KEY"}), std::invalid_argument);
    EXPECT_FALSE(ini.isDirty());
}
