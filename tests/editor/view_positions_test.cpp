// Caret stops over the buffer (double-byte characters, line ends, lone lead
// bytes) and the kinds of a composition's clauses.
#include "core/text_buffer.h"
#include "editor/view_positions.h"
#include "editor/view_preedit.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QTextCharFormat>

#include <gtest/gtest.h>

using namespace yb;

namespace {

using yb::testing::J;

// Each case lists every caret stop in order. Walking right with charAfter from 0 and left with
// charBefore from the end must both collect exactly that list, so a stop skipped, added or visited
// twice in either direction fails.
TEST(CaretStopsTest, WalkingRightAndLeftVisitsEveryStopOnce)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<int64_t> stops; // from 0 to the end
    };
    // In the lone-lead-byte case the first 0x81 takes no partner because CR follows it. CR LF from
    // 1 to 3 is a single stop, and the last 0x81 ends the text alone, giving 0, 1, 3, 4.
    const std::vector<Case> cases = {
        {"ascii and CR LF", "ab\r\nc", {0, 1, 2, 4, 5}},
        {"double-byte", "a" + J("日本") + "b", {0, 1, 3, 5, 6}},
        {"lead-valued trail byte", J("刀刀"), {0, 2, 4}}, // 93 81 93 81
        {"lone CR and lone LF", "a\rb\nc", {0, 1, 2, 3, 4, 5}},
        {"lone lead byte before a line end", "\x81\r\n\x81", {0, 1, 3, 4}},
        {"empty lines", "\r\n\r\n", {0, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buf;
        buf.assign(c.text);
        std::vector<int64_t> right{0};
        // Each push stores charAfter's result and moves p to it, so charAfter must return a
        // position beyond p or the loop never ends; the last stop pushed is buf.length().
        for (int64_t p = 0; p < buf.length();)
            right.push_back(p = charAfter(buf, p));
        EXPECT_EQ(right, c.stops);
        std::vector<int64_t> left{buf.length()};
        // Inserting at the front keeps the leftward walk in ascending order, so it compares
        // directly with stops.
        for (int64_t p = buf.length(); p > 0;)
            left.insert(left.begin(), p = charBefore(buf, p));
        EXPECT_EQ(left, c.stops);
        for (int64_t s : c.stops)
            EXPECT_EQ(snapToCharacter(buf, s), s) << "a stop stays where it is";
    }
}

TEST(CaretStopsTest, SnapMovesInnerPositionsToTheirCharacter)
{
    TextBuffer buf;
    // The assertions fix this layout: a two-byte character at 0, CR LF at 2, another two-byte
    // character at 4, a lone byte at 6 and LF at 7. An inner position snaps back to the start of
    // whatever holds it.
    buf.assign(J("日") + "\r\n" + J("刀") + "\x81\n");
    EXPECT_EQ(snapToCharacter(buf, 1), 0) << "trail byte";
    EXPECT_EQ(snapToCharacter(buf, 3), 2) << "between CR and LF";
    EXPECT_EQ(snapToCharacter(buf, 5), 4) << "trail byte with a lead value";
    EXPECT_EQ(snapToCharacter(buf, 7), 7) << "the LF behind a lone lead byte is a line end";
    // Positions outside the buffer clamp to its ends instead of failing.
    EXPECT_EQ(snapToCharacter(buf, 99), buf.length());
    EXPECT_EQ(snapToCharacter(buf, -5), 0);
}

TEST(CaretStopsTest, CharacterLengthInLineNeverCountsALineEnd)
{
    TextBuffer buf;
    buf.assign(J("日") + "a\x81\r\n");
    // Layout: a two-byte character at 0, 'a' at 2, a lone byte at 3 and CR LF at 4; positions 4
    // and 6 are a line end and the buffer end, and give 0.
    EXPECT_EQ(charLengthInLine(buf, 0), 2);
    EXPECT_EQ(charLengthInLine(buf, 2), 1);
    EXPECT_EQ(charLengthInLine(buf, 3), 1) << "a lead byte before CR stands alone";
    EXPECT_EQ(charLengthInLine(buf, 4), 0);
    EXPECT_EQ(charLengthInLine(buf, 6), 0);
}

TEST(CaretStopsTest, WordStopsIncludeLineEnds)
{
    TextBuffer buf;
    buf.assign("ab cd\r\n" + J("漢字かな"));
    // By the expected values, "ab " ends at 3, "cd" at 5, the line end at 7, the two kanji at 11
    // and the two kana at 15; wordBefore retraces these stops and clamps at 0.
    EXPECT_EQ(wordAfter(buf, 0), 3);
    EXPECT_EQ(wordAfter(buf, 3), 5);
    EXPECT_EQ(wordAfter(buf, 5), 7) << "over the line end";
    EXPECT_EQ(wordAfter(buf, 7), 11);
    EXPECT_EQ(wordAfter(buf, 15), 15);
    EXPECT_EQ(wordBefore(buf, 15), 11);
    EXPECT_EQ(wordBefore(buf, 7), 5);
    EXPECT_EQ(wordBefore(buf, 5), 3);
    EXPECT_EQ(wordBefore(buf, 0), 0);
}

// ---- composition clauses ----------------------------------------------------

QList<QInputMethodEvent::Attribute> formats(const std::vector<std::pair<int, int>>& highlighted, int length)
{
    // Builds formats as an input method sends them: one underline over the whole length, then a
    // dark-blue background for each highlighted (start, length) range, which the tests below
    // expect to become the target clause.
    QList<QInputMethodEvent::Attribute> attrs;
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    attrs.append({QInputMethodEvent::TextFormat, 0, length, underline});
    for (auto [start, len] : highlighted) {
        QTextCharFormat f;
        f.setBackground(Qt::darkBlue);
        attrs.append({QInputMethodEvent::TextFormat, start, len, f});
    }
    return attrs;
}

// An unhighlighted reading is one Input clause. A highlighted range becomes the target and the
// rest converted clauses, and a highlighted range still in hiragana is an unconverted target.
TEST(PreeditClausesTest, TypingConvertingAndEditingAReading)
{
    const QString typing = QStringLiteral("にほんご");
    auto c = preeditClauses(typing, formats({}, 4));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].kind, ClauseKind::Input);
    EXPECT_EQ(c[0].length, 4);

    const QString converted = QStringLiteral("日本語を");
    c = preeditClauses(converted, formats({{0, 3}}, 4));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, ClauseKind::TargetConverted);
    EXPECT_EQ(c[0].length, 3);
    EXPECT_EQ(c[1].kind, ClauseKind::Converted);

    const QString reading = QStringLiteral("日本ごを");
    c = preeditClauses(reading, formats({{2, 1}}, 4));
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].kind, ClauseKind::TargetUnconverted) << "a hiragana target is a reading";
    EXPECT_EQ(c[0].kind, ClauseKind::Converted);

    // Empty text with no attributes gives no clauses at all.
    EXPECT_TRUE(preeditClauses(QString(), {}).empty());
    c = preeditClauses(QStringLiteral("ab"), formats({{1, 5}}, 2)); // ranges beyond the text are cut
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].start + c[1].length, 2);
}

} // namespace
