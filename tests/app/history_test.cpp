/*
 * Tests the recent-file history, which keeps each slot as a path, a position and a size under the
 * same numeric key in the F_RIREKI, F_RIREKI_XY and FL_DEF_SIZE sections. The helpers build a
 * history through addToHistory so that slot n holds file n, then compare every slot, free ones
 * included. The tests cover reading and writing one slot, moving a reopened file to the front,
 * deleting ticked lines with the rest closing up, clearing, updating on save and shortened menu
 * captions. A damaged file with an oversized path checks that reading skips that path and that no
 * later write puts it back.
 */
#include "app/history.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using yb::testing::J;
using yb::HistorySlot;
using yb::IniFile;

// Gives each index its own path, e.g. fileAt(3) is "C:\docs\file3.txt", so slots can be told apart
// by path alone.
std::string fileAt(int i)
{
    return "C:\\docs\\file" + std::to_string(i) + ".txt";
}

// Slot n holds file n with position 100 + n and size 10 + n.
IniFile fullHistory(int count = yb::kHistorySlots)
{
    // The newest addition lands in slot 0, so adding from count-1 down to 0 leaves file n in slot
    // n; with count 3 the order is file2, file1, file0.
    IniFile ini;
    for (int n = count - 1; n >= 0; --n)
        yb::addToHistory(ini, fileAt(n), 100 + n, 10 + n);
    return ini;
}

// The triple fullHistory stores for file i, used to build expected slot lists.
HistorySlot slotOf(int i)
{
    return HistorySlot{fileAt(i), 100 + i, 10 + i};
}

// Reads all kHistorySlots slots, so a comparison also checks that the free tail is in the expected
// state.
std::vector<HistorySlot> allSlots(const IniFile& ini)
{
    std::vector<HistorySlot> slots;
    for (int n = 0; n < yb::kHistorySlots; ++n)
        slots.push_back(yb::readSlot(ini, n));
    return slots;
}

// Whatever readSlot returns for a slot with no keys; the free-slot expectations below compare
// against it.
const HistorySlot kFree{};

// A free slot is written out, not left missing: all three keys are present
// with an empty path, position 0 and size 12.
void expectWrittenFree(const IniFile& ini, int n)
{
    const std::string key = std::to_string(n);
    EXPECT_TRUE(ini.hasKey("F_RIREKI", key)) << "slot " << n;
    // The fallbacks "missing" and -1 differ from the expected values, so a key that was never
    // written fails the check.
    EXPECT_EQ(ini.readString("F_RIREKI", key, "missing"), "") << "slot " << n;
    EXPECT_EQ(ini.readInteger("F_RIREKI_XY", key, -1), 0) << "slot " << n;
    EXPECT_EQ(ini.readInteger("FL_DEF_SIZE", key, -1), 12) << "slot " << n;
}

TEST(HistorySlots, MissingValuesReadAsDefaults)
{
    IniFile ini;
    // Slot 0 has a path and a position that is not a number, and no size key; slot 7 has no keys,
    // so both read with the defaults.
    ini.parse("[F_RIREKI]\r\n0=C:\\a.txt\r\n[F_RIREKI_XY]\r\n0=word\r\n");
    EXPECT_EQ(yb::readSlot(ini, 0), (HistorySlot{"C:\\a.txt", 0, 12}));
    EXPECT_EQ(yb::readSlot(ini, 7), kFree);
}

TEST(HistorySlots, TripleIsWrittenTogetherUnderOneKey)
{
    IniFile ini;
    // A position beyond the 32-bit range checks that it is written and read back unchanged.
    yb::writeSlot(ini, 4, HistorySlot{"C:\\b.txt", 1234567890123, 9});
    EXPECT_EQ(ini.readString("F_RIREKI", "4", ""), "C:\\b.txt");
    EXPECT_EQ(ini.readInteger("F_RIREKI_XY", "4", 0), 1234567890123);
    EXPECT_EQ(ini.readInteger("FL_DEF_SIZE", "4", 0), 9);
    EXPECT_EQ(yb::readSlot(ini, 4), (HistorySlot{"C:\\b.txt", 1234567890123, 9}));
}

TEST(recordInHistory, FirstDocumentWritesEveryFreeSlot)
{
    IniFile ini;
    ASSERT_TRUE(yb::addToHistory(ini, "C:\\first.txt", 42, 14));
    EXPECT_EQ(yb::readSlot(ini, 0), (HistorySlot{"C:\\first.txt", 42, 14}));
    for (int n = 1; n < yb::kHistorySlots; ++n)
        expectWrittenFree(ini, n);
    // Only occupied slots are listed; the nine free ones written out add no entries.
    EXPECT_EQ(yb::historyPaths(ini), std::vector<std::string>{"C:\\first.txt"});
}

TEST(recordInHistory, ElevenFilesKeepTheTenMostRecent)
{
    IniFile ini;
    // Eleven additions, i from 0 to 10; file 10 ends up in slot 0 and file 0 falls off the end.
    for (int i = 0; i <= 10; ++i)
        yb::addToHistory(ini, fileAt(i), 100 + i, 10 + i);

    std::vector<HistorySlot> expected;
    for (int i = 10; i >= 1; --i)
        expected.push_back(slotOf(i));
    EXPECT_EQ(allSlots(ini), expected);
    EXPECT_EQ(yb::findSlot(ini, fileAt(0)), -1);
}

TEST(recordInHistory, ReopeningSlotFiveShiftsOnlyTheSlotsInFront)
{
    // Slots 0 to 4 each move down one place, and slots 6 to 9 keep their places because the slot
    // file 5 left is refilled.
    IniFile ini = fullHistory();
    yb::addToHistory(ini, fileAt(5), 777, 20);

    const std::vector<HistorySlot> expected = {
        HistorySlot{fileAt(5), 777, 20},
        slotOf(0), slotOf(1), slotOf(2), slotOf(3), slotOf(4),
        slotOf(6), slotOf(7), slotOf(8), slotOf(9),
    };
    EXPECT_EQ(allSlots(ini), expected);
}

TEST(recordInHistory, ReopeningSlotZeroOnlyUpdatesIt)
{
    // Three slots only: a file already in slot 0 has its position and size rewritten in place,
    // with no shift and no new entry.
    IniFile ini = fullHistory(3);
    yb::addToHistory(ini, fileAt(0), 5, 30);
    EXPECT_EQ(yb::readSlot(ini, 0), (HistorySlot{fileAt(0), 5, 30}));
    EXPECT_EQ(yb::readSlot(ini, 1), slotOf(1));
    EXPECT_EQ(yb::readSlot(ini, 2), slotOf(2));
    EXPECT_EQ(yb::historyPaths(ini).size(), 3u);
}

TEST(recordInHistory, PathsCompareByteForByte)
{
    IniFile ini;
    // Paths are compared exactly, so "C:\A.TXT" and "c:\a.txt" are two entries; the later one is
    // in slot 0 and findSlot finds the other in slot 1.
    yb::addToHistory(ini, "C:\\A.TXT", 1, 11);
    yb::addToHistory(ini, "c:\\a.txt", 2, 12);
    EXPECT_EQ(yb::historyPaths(ini), (std::vector<std::string>{"c:\\a.txt", "C:\\A.TXT"}));
    EXPECT_EQ(yb::findSlot(ini, "C:\\A.TXT"), 1);

    // Double-byte paths: full-width Ａ and ａ differ in their second byte only.
    const std::string upper = J("C:\\メモ\\Ａ.txt");
    const std::string lower = J("C:\\メモ\\ａ.txt");
    yb::addToHistory(ini, upper, 3, 13);
    yb::addToHistory(ini, lower, 4, 14);
    // Re-adding upper moves it back to slot 0 and pushes lower to slot 1.
    yb::addToHistory(ini, upper, 5, 15);
    EXPECT_EQ(yb::historyPaths(ini),
              (std::vector<std::string>{upper, lower, "c:\\a.txt", "C:\\A.TXT"}));
}

TEST(recordInHistory, EmptyPathIsNoDocument)
{
    IniFile ini = fullHistory(2);
    // The serialized file is compared as a whole, so any write, even an unchanged value, would
    // show.
    const std::string before = ini.serialize();
    EXPECT_FALSE(yb::addToHistory(ini, "", 1, 1));
    EXPECT_EQ(ini.serialize(), before);
}

TEST(HistoryPaths, StopAtTheFirstFreeSlot)
{
    IniFile ini;
    EXPECT_TRUE(yb::historyPaths(ini).empty());
    yb::writeSlot(ini, 0, HistorySlot{"C:\\0.txt", 0, 12});
    yb::writeSlot(ini, 1, HistorySlot{"C:\\1.txt", 0, 12});
    // Slot 2 stays free, so historyPaths stops after slot 1 and does not list slot 3.
    yb::writeSlot(ini, 3, HistorySlot{"C:\\3.txt", 0, 12});
    EXPECT_EQ(yb::historyPaths(ini), (std::vector<std::string>{"C:\\0.txt", "C:\\1.txt"}));
    // Lookup still sees every slot, as opening a file does.
    EXPECT_EQ(yb::findSlot(ini, "C:\\3.txt"), 3);
    // Free slots hold an empty path, yet findSlot does not match one.
    EXPECT_EQ(yb::findSlot(ini, ""), -1);
}

TEST(DeleteTicked, SecondAndFourthLinesGoTheRestKeepTheirOrder)
{
    IniFile ini = fullHistory(6);
    // The ticks are positions in the displayed list; slots 1 and 3 go, 0, 2, 4 and 5 close up in
    // order, and slots 4 to 9 are written as free.
    EXPECT_EQ(yb::deleteTicked(ini, {1, 3}), 2);

    const std::vector<HistorySlot> expected = {
        slotOf(0), slotOf(2), slotOf(4), slotOf(5), kFree, kFree, kFree, kFree, kFree, kFree,
    };
    EXPECT_EQ(allSlots(ini), expected);
    expectWrittenFree(ini, 9);
}

TEST(DeleteTicked, TickOrderAndRepeatsDoNotMatter)
{
    IniFile a = fullHistory();
    IniFile b = fullHistory();
    EXPECT_EQ(yb::deleteTicked(a, {0, 9, 4}), 3);
    // Repeated ticks count once and 12 and -1, outside the ten slots, are ignored, so the result
    // matches the plain {0, 9, 4}.
    EXPECT_EQ(yb::deleteTicked(b, {4, 9, 0, 4, 12, -1}), 3);
    EXPECT_EQ(allSlots(a), allSlots(b));
    EXPECT_EQ(yb::historyPaths(a),
              (std::vector<std::string>{fileAt(1), fileAt(2), fileAt(3), fileAt(5), fileAt(6),
                                        fileAt(7), fileAt(8)}));
}

TEST(DeleteTicked, NothingTickedChangesNothing)
{
    IniFile ini = fullHistory(4);
    const std::string before = ini.serialize();
    EXPECT_EQ(yb::deleteTicked(ini, {}), 0);
    EXPECT_EQ(ini.serialize(), before);
}

TEST(DeleteTicked, EveryLineTickedEmptiesTheHistory)
{
    IniFile ini = fullHistory();
    EXPECT_EQ(yb::deleteTicked(ini, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 10);
    for (int n = 0; n < yb::kHistorySlots; ++n)
        expectWrittenFree(ini, n);
}

TEST(ClearAll, FreesEverySlotAndLeavesOtherSettings)
{
    IniFile ini = fullHistory(7);
    ini.writeString("SETTEI", "WORK_FOL", "C:\\bak\\");
    yb::clearAll(ini);
    for (int n = 0; n < yb::kHistorySlots; ++n)
        expectWrittenFree(ini, n);
    EXPECT_TRUE(yb::historyPaths(ini).empty());
    EXPECT_EQ(ini.readString("SETTEI", "WORK_FOL", ""), "C:\\bak\\");
}

TEST(SaveSlotUpdate, UpdatesTheSlotHoldingThePath)
{
    IniFile ini = fullHistory(5);
    // The return value is the slot that was updated; only its position and size change, and no
    // slot moves.
    EXPECT_EQ(yb::saveSlotUpdate(ini, fileAt(3), 999, 24), 3);

    std::vector<HistorySlot> expected = allSlots(fullHistory(5));
    expected[3] = HistorySlot{fileAt(3), 999, 24};
    EXPECT_EQ(allSlots(ini), expected);
}

TEST(SaveSlotUpdate, PathInNoSlotWritesNothing)
{
    IniFile ini = fullHistory(5);
    const std::string before = ini.serialize();
    EXPECT_EQ(yb::saveSlotUpdate(ini, "C:\\elsewhere.txt", 999, 24), -1);
    EXPECT_EQ(ini.serialize(), before);

    // An empty history gets no entry either.
    IniFile empty;
    // When no slot holds the path, nothing is written, not even into an empty history.
    EXPECT_EQ(yb::saveSlotUpdate(empty, "C:\\elsewhere.txt", 1, 12), -1);
    EXPECT_FALSE(empty.hasKey("F_RIREKI_XY", "0"));
}

} // namespace

// ---- a damaged settings file ---------------------------------------------------

namespace {

// Slots 0 to 3: file0, a path of 2 MB (no separators, so shortening cannot
// cut it), file2, file3.
IniFile damagedHistory()
{
    IniFile ini = fullHistory(4);
    // Overwrites slot 1 with a 2 MiB path, far beyond kHistoryMaxPathBytes.
    ini.writeString("F_RIREKI", "1", std::string(2 * 1024 * 1024, 'x'));
    return ini;
}

} // namespace

TEST(DamagedHistory, APathLongerThanTheSystemAllowsIsDropped)
{
    const IniFile ini = damagedHistory();
    // Reading drops the oversized path and the slots behind it move up: file2 reads as slot 1,
    // file3 as slot 2, and slot 3 reads as free.
    EXPECT_EQ(yb::historyPaths(ini), (std::vector<std::string>{fileAt(0), fileAt(2), fileAt(3)}));
    EXPECT_EQ(yb::readSlot(ini, 1), slotOf(2)) << "the slots behind it move up";
    EXPECT_EQ(yb::readSlot(ini, 3), kFree);
    EXPECT_EQ(yb::findSlot(ini, fileAt(3)), 2);

    // The longest path the system allows is kept.
    IniFile longest = fullHistory(2);
    // Exactly kHistoryMaxPathBytes bytes is on the allowed side of the limit.
    const std::string limit(yb::kHistoryMaxPathBytes, 'y');
    longest.writeString("F_RIREKI", "1", limit);
    EXPECT_EQ(yb::historyPaths(longest), (std::vector<std::string>{fileAt(0), limit}));
}

TEST(DamagedHistory, ChangesLeaveTheDamageBehind)
{
    IniFile added = damagedHistory();
    yb::addToHistory(added, fileAt(3), 7, 9);
    EXPECT_EQ(yb::historyPaths(added), (std::vector<std::string>{fileAt(3), fileAt(0), fileAt(2)}));
    // After the add is written back, no stored path is longer than 100 bytes, so the 2 MiB entry
    // is gone from the file.
    for (int n = 0; n < yb::kHistorySlots; ++n)
        EXPECT_LE(added.readString("F_RIREKI", std::to_string(n), "").size(), 100u) << n;

    IniFile deleted = damagedHistory();
    EXPECT_EQ(yb::deleteTicked(deleted, {1}), 1);   // line 1 as shown: file2
    EXPECT_EQ(yb::historyPaths(deleted), (std::vector<std::string>{fileAt(0), fileAt(3)}));

    IniFile saved = damagedHistory();
    // saveSlotUpdate works on the view with the damage dropped, so file2 is found in slot 1 and
    // file3 reads in slot 2 afterwards.
    EXPECT_EQ(yb::saveSlotUpdate(saved, fileAt(2), 55, 20), 1);
    EXPECT_EQ(yb::readSlot(saved, 1), (HistorySlot{fileAt(2), 55, 20}));
    EXPECT_EQ(yb::readSlot(saved, 2), slotOf(3));
}

TEST(HistoryCaption, ShortenedAndNeverLongerThanAMenuCanShow)
{
    // A 154-byte file name with no separator, which only a cut in the middle can shorten.
    const std::string longName = std::string(150, 'n') + ".txt";
    // Double-byte characters at odd offsets, so both cuts fall inside one.
    const std::string japaneseName =
        "a" + J("とても長い名前のファイルとても長い名前のファイルとても長い名前のファイルとても長い名前のファイル.text");
    // Short paths come back unchanged; longer ones lose leading folders to "/..." or are cut
    // inside the name, keeping 38 bytes, "...", then 34 bytes and the extension.
    const struct {
        std::string path;
        std::string caption;
    } cases[] = {
        {"/home/a/memo.txt", "/home/a/memo.txt"},
        {"/home/user/Documents/memo/2004/nov/notes.txt", "/.../Documents/memo/2004/nov/notes.txt"},
        {"/x/" + std::string(57, 'f'), std::string(57, 'f')},   // the name alone, as shortenPath gives it
        {"/x/" + longName, std::string(38, 'n') + "..." + std::string(34, 'n') + ".txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(yb::historyCaption(c.path), c.caption);
    }
    // Whole characters on both sides of the cut.
    const std::string caption = yb::historyCaption("/x/" + japaneseName);
    // The byte limit must hold, and both cut ends must fall between whole double-byte characters.
    EXPECT_LE(caption.size(), yb::kHistoryCaptionMaxBytes);
    EXPECT_TRUE(caption.starts_with("a" + J("とても長い"))) << sjis::toUtf8(caption);
    EXPECT_TRUE(caption.ends_with(J("ファイル.text"))) << sjis::toUtf8(caption);
    EXPECT_NE(caption.find("..."), std::string::npos);
    // A split double-byte character would convert to the UTF-8 replacement character U+FFFD.
    EXPECT_EQ(sjis::toUtf8(caption).find("\xEF\xBF\xBD"), std::string::npos) << "no broken character";
    // A 3000-byte path with no separator is still held to the caption limit.
    EXPECT_LE(yb::historyCaption(std::string(3000, 'z')).size(), yb::kHistoryCaptionMaxBytes);
}
