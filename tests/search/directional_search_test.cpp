// Both searches on a real editor: where the hit is found, what stays
// selected and where the caret goes, the red colour, panel 4's messages, and
// a document that was not modified staying so.
#include "search/directional_search.h"
#include "search_fixture.h"

namespace yb::testing {
namespace {

// The colour a hit is painted. check looks for it over exactly the hit's Shift-JIS bytes.
const QColor kRed(255, 0, 0);

// The selection before the search and the one expected after it. After a downward hit this is a
// bare caret at the hit's end, and after an upward hit it is the hit itself.
struct Case {
    const char* name;
    std::string text;
    int64_t selFrom, selLength;
    const char* search;         // UTF-8, as typed in the box
    int64_t hit;                // -1: nothing found
    int64_t selStartAfter, selLengthAfter;
};

class DirectionalSearchTest : public SearchTest {
protected:
    // It is built over the fixture's editor and status, which SearchTest constructs before this
    // member.
    DirectionalSearch search{ed->document(), ed, status};

    void check(const Case& c, bool down)
    {
        load(c.text, c.selFrom, c.selLength);
        // Resets the recorded panels and scroll count, so each case sees only its own search.
        status = RecordingStatus(ed);
        const QString typed = QString::fromUtf8(c.search);
        const bool found = down ? search.down(SearchText::fromTyped(typed), true) : search.up(SearchText::fromTyped(typed));
        // The red span's length is the typed text's Shift-JIS byte length, not its UTF-8 length.
        const std::string bytes = J(c.search);
        EXPECT_EQ(found, c.hit >= 0) << c.name;
        EXPECT_EQ(ed->selStart(), c.selStartAfter) << c.name;
        EXPECT_EQ(ed->selLength(), c.selLengthAfter) << c.name;
        EXPECT_FALSE(ed->isModified()) << c.name;
        EXPECT_EQ(status.panel0, QString()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), ed) << c.name;
        if (found) {
            EXPECT_TRUE(coloured(c.hit, c.hit + int64_t(bytes.size()), kRed)) << c.name;
            // This checks only that the whole text is not red, so some byte outside the hit keeps
            // its colour.
            EXPECT_FALSE(coloured(0, int64_t(c.text.size()), kRed)) << c.name << ": only the hit is red";
            EXPECT_EQ(status.panel4, QString()) << c.name;
            EXPECT_EQ(status.caretLineScrolls, 1) << c.name;
        } else {
            // The report quotes the text as typed. Its wording depends only on the direction.
            const QString message = (down ? QStringLiteral("これより下に  ") : QStringLiteral("これより上に  "))
                + typed + QStringLiteral("  はありません");
            EXPECT_EQ(status.panel4, message) << c.name;
            EXPECT_TRUE(coloured(0, int64_t(c.text.size()), Qt::black)) << c.name;
        }
    }
};

TEST_F(DirectionalSearchTest, Downward)
{
    const std::string a = J("ア"); // 83 41: its trail byte is 'A'
    // A downward search starts at the selection's end. For example, with "abc abc" and 0..3
    // selected it starts at 3, finds 4, and leaves the caret at 7. On a miss the caret sits at
    // that start.
    const Case cases[] = {
        {"from the caret; the caret ends behind the hit", "abc abc", 0, 0, "abc", 0, 3, 0},
        {"the next search continues behind it", "abc abc", 3, 0, "abc", 4, 7, 0},
        {"nothing further below: the caret stays at the search's start", "abc abc", 5, 0, "abc", -1, 5, 0},
        {"from the end of a selection", "abc abc", 0, 3, "abc", 4, 7, 0},
        {"letter case counts", "ABC abc", 0, 0, "abc", 4, 7, 0},
        {"double-byte text is selected by its byte length", J("山吹の検索"), 0, 0, "検索", 6, 10, 0},
        {"a hit never begins on a trail byte", a + "A", 0, 0, "A", 2, 3, 0},
        {"a character Shift-JIS lacks finds nothing, not its \"?\"", "a?b", 0, 0, "a😀b", -1, 0, 0},
    };
    for (const Case& c : cases)
        check(c, true);
}

TEST_F(DirectionalSearchTest, Upward)
{
    const std::string a = J("ア");
    // A hit counts only if it ends at or before the selection's start. In "abcabc" from 5, the hit
    // at 3 ends at 6 and is skipped, so 0 is chosen. With 1..9 selected, nothing ends by 1, so the
    // selection collapses to a caret at 1.
    const Case cases[] = {
        {"the last hit above the caret stays selected", "abc abc abc", 11, 0, "abc", 8, 8, 3},
        {"from a selected hit, the one before it", "abc abc abc", 8, 3, "abc", 4, 4, 3},
        {"a hit ending at the caret is found (▲ right after ▼)", "abc abc", 3, 0, "abc", 0, 0, 3},
        {"a hit ending past the selection start is not", "abcabc", 5, 0, "abc", 0, 0, 3},
        {"at the very start: nothing above", "abc", 0, 0, "abc", -1, 0, 0},
        {"the lines above the caret's line", "abc\r\nx\r\ny", 9, 0, "abc", 0, 0, 3},
        {"a selection over several lines: nothing past its start", "ab\r\nab\r\nab", 1, 8, "ab", -1, 1, 0},
        {"a selection over several lines: above its start", "ab\r\nab\r\nab", 4, 6, "ab", 0, 0, 2},
        {"a hit never begins on a trail byte", "A" + a + "A", 3, 0, "A", 0, 0, 1},
        {"double-byte text", J("検索と検索と"), 12, 0, "検索", 6, 6, 4},
        {"a character Shift-JIS lacks finds nothing", "a?b", 3, 0, "a😀b", -1, 3, 0},
    };
    for (const Case& c : cases)
        check(c, false);
}

TEST_F(DirectionalSearchTest, ModifiedDocumentStaysModifiedAndShowsItsMarker)
{
    // A hit clears the earlier panel 4 report, and a miss writes a new one. In both cases panel 0
    // keeps the modified marker and the document stays modified.
    load("abc abc");
    ed->setModified(true);
    status.panel4 = QStringLiteral("これより下に  x  はありません");
    search.down(SearchText::fromTyped(QStringLiteral("abc")), true);
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(status.panel0, QStringLiteral("変更中"));
    EXPECT_EQ(status.panel4, QString()) << "the earlier report goes with the new hit";

    search.down(SearchText::fromTyped(QStringLiteral("zzz")), true);
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(status.panel0, QStringLiteral("変更中"));
    EXPECT_EQ(status.panel4, QStringLiteral("これより下に  zzz  はありません"));
}

TEST_F(DirectionalSearchTest, RepeatedDownwardSearchesWalkThroughTheHitsEachLeftRed)
{
    load("ab ab ab x");
    // Each hit leaves the caret at its end, so the next search starts behind it: 0, 3, 6. After
    // the last, the miss leaves the caret at 8. Every earlier hit stays red, and the rest stays
    // black.
    for (int64_t hit : {0, 3, 6}) {
        EXPECT_TRUE(search.down(SearchText::fromTyped(QStringLiteral("ab")), true));
        EXPECT_EQ(ed->selStart(), hit + 2);
    }
    EXPECT_FALSE(search.down(SearchText::fromTyped(QStringLiteral("ab")), true));
    EXPECT_EQ(ed->selStart(), 8) << "the caret returns to the end of the last hit";
    EXPECT_TRUE(coloured(0, 2, kRed) && coloured(3, 5, kRed) && coloured(6, 8, kRed));
    EXPECT_TRUE(coloured(8, 10, Qt::black));
}

TEST_F(DirectionalSearchTest, TheHitsLineBecomesTheSecondVisibleLine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    load(text);
    search.down(SearchText::fromTyped(QStringLiteral("line 150")), true);
    EXPECT_EQ(ed->firstVisibleLine(), 149);
    search.up(SearchText::fromTyped(QStringLiteral("line 40")));
    EXPECT_EQ(ed->firstVisibleLine(), 39);
}

TEST_F(DirectionalSearchTest, BytesThatDoNotDecodeAreFoundAsThemselves)
{
    // 85 40 has no character; the bytes are searched for as they are.
    load("x\x85\x40y\x85\x40z");
    // The hit starts at 4 and is three bytes long, so the caret ends at 7. The earlier 85 40 at 1
    // is followed by y, not z.
    EXPECT_TRUE(search.down(SearchText::fromBytes("\x85\x40z"), true));
    EXPECT_EQ(ed->selStart(), 7);
}

} // namespace
} // namespace yb::testing
