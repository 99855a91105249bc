/*
 * Checks how print settings move between a PrintSettings value and an ini file's PRN_SET section,
 * and how they are pulled into range for the dialog. readPrintSettings matches section and key
 * names whatever their case and fills each field from its key. A field keeps its default when its
 * key is missing, cannot be read or overflows. writePrintSettings rewrites keys where they stand
 * and adds missing ones in a fixed order. clampedForDialog fits each value to the range its
 * control shows.
 */
#include "print/print_settings.h"

#include "common/ini_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using yb::IniFile;
using yb::PrintSettings;

TEST(PrintSettings, MissingSectionGivesTheDefaults)
{
    IniFile ini;
    // The file holds only another section, so every field keeps its default.
    ini.parse("[SETTEI]\r\nTAB_CNT=4\r\n");
    const PrintSettings s = yb::readPrintSettings(ini);
    EXPECT_TRUE(s.showFileName);
    EXPECT_FALSE(s.fileNameOnly);
    EXPECT_TRUE(s.showTitle);
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.topMargin, 10);
    EXPECT_EQ(s.bottomMargin, 10);
    EXPECT_EQ(s.leftMargin, 10);
    EXPECT_EQ(s.rightMargin, 10);
    EXPECT_TRUE(s.showDate);
    EXPECT_EQ(s.dateSource, 0);
    EXPECT_TRUE(s.showPageNumber);
    EXPECT_EQ(s.pageNumberAlign, 1);
    EXPECT_EQ(s.orientation, 0);
}

TEST(PrintSettings, ReadsEveryKeyAndKeepsValuesOutOfRange)
{
    IniFile ini;
    // Lower-case names and spaces around '=' still match, and values such as 99, -3 and 7 come
    // through as written, with no range check on reading.
    ini.parse("[prn_set]\r\nFLNM=0\r\nFLNM_ONLY=1\r\nTTL=0\r\nTTLNM=Report 1\r\nYOHAKU_TOP=99\r\n"
              "YOHAKU_BOT=5\r\nyohaku_left = 20\r\nYOHAKU_RIGHT=-3\r\nDATE=0\r\nDATE_SEL=1\r\nPAGE=0\r\n"
              "RDO_PAGE_AL=7\r\nRDO_ORIEN=$1\r\n");
    const PrintSettings s = yb::readPrintSettings(ini);
    EXPECT_FALSE(s.showFileName);
    EXPECT_TRUE(s.fileNameOnly);
    EXPECT_FALSE(s.showTitle);
    EXPECT_EQ(s.title, "Report 1");
    EXPECT_EQ(s.topMargin, 99);
    EXPECT_EQ(s.bottomMargin, 5);
    EXPECT_EQ(s.leftMargin, 20);
    EXPECT_EQ(s.rightMargin, -3);
    EXPECT_FALSE(s.showDate);
    EXPECT_EQ(s.dateSource, 1);
    EXPECT_FALSE(s.showPageNumber);
    EXPECT_EQ(s.pageNumberAlign, 7);
    EXPECT_EQ(s.orientation, 1);
}

TEST(PrintSettings, UnreadableAndHugeNumbersGiveTheDefault)
{
    IniFile ini;
    // 'abc' and a number past the int range both fall back to 10; FLNM=yes leaves showFileName at
    // its default of true.
    ini.parse("[PRN_SET]\r\nYOHAKU_TOP=abc\r\nYOHAKU_BOT=99999999999\r\nFLNM=yes\r\n");
    const PrintSettings s = yb::readPrintSettings(ini);
    EXPECT_EQ(s.topMargin, 10);
    EXPECT_EQ(s.bottomMargin, 10);
    EXPECT_TRUE(s.showFileName);
}

TEST(PrintSettings, WritesAllThirteenKeysInTheirOrder)
{
    IniFile ini;
    ini.parse("[Form]\r\nLEFT=1\r\n");
    PrintSettings s;
    s.fileNameOnly = true;
    s.title = "T";
    s.leftMargin = 20;
    s.orientation = 1;
    yb::writePrintSettings(ini, s);
    // The new section goes after a blank line, with flags written as 0 or 1 and the thirteen keys
    // in one fixed order; serialize ends each section with a blank line.
    EXPECT_EQ(ini.serialize(), "[Form]\r\nLEFT=1\r\n\r\n"
                               "[PRN_SET]\r\nFLNM=1\r\nFLNM_ONLY=1\r\nTTL=1\r\nTTLNM=T\r\nYOHAKU_TOP=10\r\n"
                               "YOHAKU_BOT=10\r\nYOHAKU_LEFT=20\r\nYOHAKU_RIGHT=10\r\nDATE=1\r\nDATE_SEL=0\r\n"
                               "PAGE=1\r\nRDO_PAGE_AL=1\r\nRDO_ORIEN=1\r\n\r\n");
    // Reading back what was written gives the same settings.
    EXPECT_EQ(yb::readPrintSettings(ini), s);
}

TEST(PrintSettings, RewrittenKeysKeepTheirPlaces)
{
    IniFile ini;
    // RDO_ORIEN and FLNM are rewritten in place, the unknown key X stays between them, and the
    // absent keys are added to the same section.
    ini.parse("[PRN_SET]\r\nRDO_ORIEN=1\r\nX=keep\r\nFLNM=0\r\n");
    yb::writePrintSettings(ini, PrintSettings{});
    const std::string text = ini.serialize();
    const std::string head = "[PRN_SET]\r\nRDO_ORIEN=0\r\nX=keep\r\nFLNM=1\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("FLNM_ONLY=0\r\nTTL=1\r\nTTLNM=\r\nYOHAKU_TOP=10"), std::string::npos);
}

TEST(PrintSettings, ATitleTheFileCannotHoldChangesNothing)
{
    IniFile ini;
    ini.parse("[PRN_SET]\r\nFLNM=0\r\n");
    PrintSettings s;
    // A title with CR/LF cannot sit on one ini line. The write throws before any key changes, so
    // even FLNM keeps its 0 and the file is not marked dirty.
    s.title = "two\r\nlines";
    EXPECT_THROW(yb::writePrintSettings(ini, s), std::invalid_argument);
    EXPECT_FALSE(ini.isDirty());
    EXPECT_EQ(ini.serialize(), "[PRN_SET]\r\nFLNM=0\r\n\r\n");
}

TEST(PrintSettings, TheDialogShowsTheNearestValidValue)
{
    struct Case {
        int top, bot, left, right, dateSel, align, orien;
        int eTop, eBot, eLeft, eRight, eDateSel, eAlign, eOrien;
    };
    // Top and bottom clamp to 5..15, left and right to 5..20, date source and orientation to 0..1,
    // and alignment to 0..2. In the second row 4 becomes 5, 16 becomes 15, 21 becomes 20 and -1
    // becomes 0; the last row is already in range and comes back unchanged.
    const Case cases[] = {
        {10, 10, 10, 10, 0, 1, 0, 10, 10, 10, 10, 0, 1, 0},
        {4, 16, 4, 21, -1, 3, 2, 5, 15, 5, 20, 0, 2, 1},
        {-100, 100, 20, 20, 9, -5, -1, 5, 15, 20, 20, 1, 0, 0},
        {15, 5, 5, 20, 1, 2, 1, 15, 5, 5, 20, 1, 2, 1},
    };
    for (const Case& c : cases) {
        PrintSettings s;
        s.topMargin = c.top;
        s.bottomMargin = c.bot;
        s.leftMargin = c.left;
        s.rightMargin = c.right;
        s.dateSource = c.dateSel;
        s.pageNumberAlign = c.align;
        s.orientation = c.orien;
        const PrintSettings d = yb::clampedForDialog(s);
        EXPECT_EQ(d.topMargin, c.eTop);
        EXPECT_EQ(d.bottomMargin, c.eBot);
        EXPECT_EQ(d.leftMargin, c.eLeft);
        EXPECT_EQ(d.rightMargin, c.eRight);
        EXPECT_EQ(d.dateSource, c.eDateSel);
        EXPECT_EQ(d.pageNumberAlign, c.eAlign);
        EXPECT_EQ(d.orientation, c.eOrien);
    }
}

} // namespace
