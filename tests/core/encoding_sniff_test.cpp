// What a file's bytes seem to be: each kind from a sample of it, and the
// Shift-JIS text that must never be taken for another kind.
#include "core/encoding_sniff.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace yb {
namespace {

// Copies a literal as it stands. The UTF-8 cases below rely on these literals holding UTF-8 bytes.
std::string u8(const char* s) { return s; }
using yb::testing::J;
// EUC-JP of "日本語のテキスト、ひらがなとカタカナ。"
const std::string kEuc = "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA1\xA2"
                         "\xA4\xD2\xA4\xE9\xA4\xAC\xA4\xCA\xA4\xC8\xA5\xAB\xA5\xBF\xA5\xAB\xA5\xCA\xA1\xA3";

TEST(EncodingSniff, EachKind)
{
    struct Case {
        const char* name;
        std::string bytes;
        SniffedEncoding expected;
    } cases[] = {
        {"empty", "", SniffedEncoding::ShiftJis},
        {"ASCII", "plain text\r\n", SniffedEncoding::ShiftJis},
        {"Shift-JIS Japanese", J("日本語のテキスト、ひらがなとカタカナ。\r\n"), SniffedEncoding::ShiftJis},
        {"Shift-JIS half-width kana", J("ｶﾀｶﾅ ﾃｷｽﾄ\r\n"), SniffedEncoding::ShiftJis},
        {"Shift-JIS with undecodable bytes", "abc\x82\xa0\x85\x40\xff\xa0\x80\xfd", SniffedEncoding::ShiftJis},
        {"UTF-8 mark", "\xEF\xBB\xBFplain", SniffedEncoding::Utf8Bom},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", SniffedEncoding::Utf8Bom},
        {"UTF-16 LE mark", std::string("\xFF\xFE" "a\0b\0", 6), SniffedEncoding::Utf16LeBom},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0a\0b", 6), SniffedEncoding::Utf16BeBom},
        {"UTF-8 Japanese", u8("日本語のテキスト\n"), SniffedEncoding::Utf8},
        {"UTF-8 accents", u8("café crème\n"), SniffedEncoding::Utf8},
        {"UTF-8 four-byte", u8("𠮷野家\n"), SniffedEncoding::Utf8},
        {"EUC-JP", kEuc + "\n", SniffedEncoding::EucJp},
        {"EUC-JP half-width kana and JIS X 0212", "\x8E\xB6\x8E\xC0\x8F\xB0\xA1" + kEuc, SniffedEncoding::EucJp},
        {"NUL byte", std::string("text\0more", 9), SniffedEncoding::Binary},
        {"UTF-16 without a mark", std::string("a\0b\0c\0", 6), SniffedEncoding::Binary},
        {"over-long UTF-8 is no UTF-8", "\xC0\xAF" + J("テキスト"), SniffedEncoding::ShiftJis},
        {"UTF-8 surrogate is no UTF-8", "\xED\xA0\x80" "abc", SniffedEncoding::ShiftJis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sniffEncoding(c.bytes, true), c.expected) << c.name;
}

TEST(EncodingSniff, ACharacterCutAtTheEndOfASampleIsNoEvidence)
{
    const std::string utf8 = u8("日本語");
    const std::string cutUtf8 = utf8.substr(0, utf8.size() - 1);
    // With false, the sample is only the start of a longer file, so a character cut at its end
    // does not count against UTF-8 or EUC-JP.
    EXPECT_EQ(sniffEncoding(cutUtf8, false), SniffedEncoding::Utf8) << "a sample: the file goes on";
    // The check only rules out UTF-8 and leaves open which kind is chosen instead.
    EXPECT_NE(sniffEncoding(cutUtf8, true), SniffedEncoding::Utf8) << "the whole file ends in half a character";
    const std::string cutEuc = kEuc.substr(0, kEuc.size() - 1);
    EXPECT_EQ(sniffEncoding(cutEuc, false), SniffedEncoding::EucJp);
}

TEST(EncodingSniff, ShiftJisTextIsNeverTakenForAnotherKind)
{
    // Full-width text has lead bytes EUC-JP lacks; half-width text read as
    // EUC-JP has hardly any kana.
    const char* texts[] = {"日本語", "テキスト", "ｱｲｳｴｵ", "ﾃｷｽﾄ､ｶﾀｶﾅ", "漢字だけ", "１２３ＡＢＣ", "①②③", "表示"};
    for (const char* t : texts) {
        const std::string bytes = J(t);
        EXPECT_EQ(sniffEncoding(bytes, true), SniffedEncoding::ShiftJis) << t;
        // Doubling the text around a line end gives more of the same evidence, and the result must
        // still be ShiftJis.
        EXPECT_EQ(sniffEncoding(bytes + "\r\n" + bytes, true), SniffedEncoding::ShiftJis) << t;
    }
}

} // namespace
} // namespace yb
