// Conversion of other encodings to Shift-JIS: exact, or stopped at the first
// character Shift-JIS cannot hold (or bytes that are no text) with its line;
// never a "?"; the same wherever the text is cut into pieces.
#include "sjis/to_shift_jis.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using sjis::SourceEncoding;
using sjis::ToShiftJis;

using yb::testing::J;

// Builds UTF-16 bytes from the string's code units, two bytes each. For example, u'日' (U+65E5)
// gives E5 65 when littleEndian is true and 65 E5 otherwise. A character beyond the BMP is already
// a surrogate pair in the u16string, so it comes out as four bytes.
std::string utf16(const std::u16string& s, bool littleEndian)
{
    std::string out;
    for (char16_t c : s) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

TEST(ToShiftJis, ConvertsEachEncoding)
{
    // `expected` holds Shift-JIS bytes: J() where the text is one that Shift-JIS holds, and raw
    // bytes for the code-page-specific cases.
    struct Case {
        const char* name;
        std::string bytes;
        SourceEncoding from;
        std::string expected;
    } cases[] = {
        {"UTF-8", "日本語\r\nテキスト\n", SourceEncoding::Utf8, J("日本語\r\nテキスト\n")},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF" "abc", SourceEncoding::Utf8, "abc"},
        {"UTF-16 LE with mark", utf16(u"\uFEFF日本\r\nx", true), SourceEncoding::Utf16Le, J("日本\r\nx")},
        {"UTF-16 BE with mark", utf16(u"\uFEFF日本\r\nx", false), SourceEncoding::Utf16Be, J("日本\r\nx")},
        {"EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\x8E\xB6\n", SourceEncoding::EucJp, J("日本語のｶ\n")},
        {"JIS look-alikes take code page 932's codes", "〜−‖—¢£¬", SourceEncoding::Utf8,
         "\x81\x60\x81\x7C\x81\x61\x81\x5C\x81\x91\x81\x92\x81\xCA"},
        {"control codes stay themselves", std::string("\x1A\x1C\x7F\t", 4), SourceEncoding::Utf8,
         std::string("\x1A\x1C\x7F\t", 4)},
        {"NEC and IBM extensions", "①髙", SourceEncoding::Utf8, "\x87\x40\xFB\xFC"},
        {"empty", "", SourceEncoding::Utf8, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        ToShiftJis::Failure failure;
        // Every case here must convert; on failure the message shows the character it stopped at,
        // in hex.
        ASSERT_TRUE(sjis::toShiftJis(c.bytes, c.from, out, &failure))
            << c.name << ": stopped at U+" << std::hex << uint32_t(failure.character);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(ToShiftJis, StopsAtWhatShiftJisCannotHoldWithItsLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        SourceEncoding from;
        char32_t character;
        int64_t line;
    } cases[] = {
        {"a character beyond the BMP", "a\r\nb\r\n𠮷野家", SourceEncoding::Utf8, U'\U00020BB7', 3},
        {"an accented letter", "café", SourceEncoding::Utf8, U'é', 1},
        {"lines ended by LF", "1\n2\n3\n4 ©", SourceEncoding::Utf8, U'©', 4},
        {"lines ended by CR", "1\r2\r€", SourceEncoding::Utf8, U'€', 3},
        {"a zero-width no-break space inside", "ab\xEF\xBB\xBF" "c", SourceEncoding::Utf8, U'\uFEFF', 1},
        {"UTF-16", utf16(u"\uFEFFok\n\u00E9", true), SourceEncoding::Utf16Le, U'é', 2},
        {"bytes that are no UTF-8", "ok\nok\nbad \xFF here", SourceEncoding::Utf8, 0, 3},
        {"UTF-8 cut at the end", "ok\n\xE6\x97", SourceEncoding::Utf8, 0, 2},
        {"bytes that are no EUC-JP", "\xC6\xFC\n\xC6", SourceEncoding::EucJp, 0, 2},
    };
    for (const Case& c : cases) {
        // The output starts with known text so the test can check that a failed conversion leaves
        // the caller's string as it was.
        std::string out = "untouched";
        ToShiftJis::Failure failure;
        EXPECT_FALSE(sjis::toShiftJis(c.bytes, c.from, out, &failure)) << c.name;
        EXPECT_EQ(out, "untouched") << c.name;
        EXPECT_EQ(uint32_t(failure.character), uint32_t(c.character)) << c.name;
        EXPECT_EQ(failure.line, c.line) << c.name;
    }
}

TEST(ToShiftJis, PiecesCutAnywhereGiveTheWholeResult)
{
    // U+2000B sits on the second line after a byte-order mark, so converting the whole text fails
    // there.
    const std::string text = std::string("\xEF\xBB\xBF") + "日本語 text\r\n𠀋 no\r\nend";
    std::string whole;
    ToShiftJis::Failure wholeFailure;
    ASSERT_FALSE(sjis::toShiftJis(text, SourceEncoding::Utf8, whole, &wholeFailure));
    // The 40000 'x' bytes make the text long enough that even pieces of up to 20000 bytes cut it
    // several times.
    const std::string good = std::string("\xEF\xBB\xBF") + "日本語 text\r\n〜 yes\r\n" + std::string(40000, 'x') + "カナ";
    std::string goodWhole;
    ASSERT_TRUE(sjis::toShiftJis(good, SourceEncoding::Utf8, goodWhole));
    // The fixed seed makes the cut points the same on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int trial = 0; trial < 200; ++trial) {
        for (const std::string* t : {&text, &good}) {
            ToShiftJis conversion(SourceEncoding::Utf8);
            size_t at = 0;
            bool ok = true;
            while (ok && at < t->size()) {
                // The first 100 trials use pieces of 1 to 4 bytes, which split multi-byte
                // characters, the byte-order mark and CR LF pairs. Later trials use pieces of up
                // to 20000 bytes. The size is capped at what is left: with 2 bytes left and rng()
                // % 4 == 3, n is 2.
                const size_t n = std::min(t->size() - at, size_t(rng() % (trial < 100 ? 4 : 20000)) + 1);
                ok = conversion.feed(std::string_view(*t).substr(at, n), false);
                at += n;
            }
            // An empty final piece with true marks the end of input. Short-circuiting skips it
            // once a piece has already failed.
            ok = ok && conversion.feed({}, true);
            if (t == &text) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(uint32_t(conversion.failure().character), 0x2000Bu);
                EXPECT_EQ(conversion.failure().line, 2);
            } else {
                ASSERT_TRUE(ok);
                // The cut text must give exactly the bytes of the one-call conversion.
                EXPECT_EQ(conversion.output(), goodWhole);
            }
        }
    }
}

} // namespace
