/*
 * Checks the Shift_JIS helpers one layer at a time: telling lead, trail and single bytes apart,
 * stepping between characters, the search that never matches from a trail byte, the raw byte
 * search under it, upper-casing that keeps every length, and conversion to and from UTF-8 and
 * UTF-16. `classify` turns a text into one letter per byte and is the reference that the stepping,
 * random search and upper-casing tests compare against. Each table of cases is checked by name,
 * and the random tests use fixed seeds, so any failure repeats.
 */
#include "sjis/sjis.h"
#include "sjis/find_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One letter per byte: L lead byte of a two-byte character, T trail byte,
// E lead-byte value standing alone at the end, s single-byte character.
std::string classify(std::string_view text)
{
    // A byte with a lead value can still be the trail of the pair before it, so trail status is
    // asked first. For example, in 88 9F 88 9F the 88 at 2 gives 'L' and the 9F at 1 gives 'T'.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a lead byte that has no byte after it gets 'E': "a\x88" gives "sE".
        if (sjis::isTrailByte(text, i))
            out += 'T';
        else if (sjis::isLeadByte(text, i))
            out += sjis::charLength(text, i) == 2 ? 'L' : 'E';
        else
            out += 's';
    }
    return out;
}

// `expected` holds one letter per byte of `text`, in `classify`'s letters.
struct RuleCase {
    const char* name;
    std::string text;
    std::string expected;
};

// Shared by the classification and stepping tests. Whether a byte is a trail depends on the parity
// of the run of lead values before it: in "A\x81\x81\x81A" the 81s pair as 1–2 and 3–4, so the
// final 'A' is a trail ("sLTLT").
const std::vector<RuleCase> kRuleCases = {
    {"empty", "", ""},
    {"ascii", "ab\\", "sss"},
    {"backslash as trail byte (表)", "\x95\x5C" "a\\", "LTss"},
    {"half-width katakana is single", "\xB1\xB2\xDF", "sss"},
    {"katakana then ascii", "\x83\x41" "A", "LTs"},
    {"both bytes lead values (亜亜)", "\x88\x9F\x88\x9F", "LTLT"},
    {"lead byte at the end", "a\x88", "sE"},
    {"pair then lone lead", "\x88\x9F\x88", "LTE"},
    {"odd run makes the next byte a trail", "A\x81\x81\x81" "A", "sLTLT"},
    {"even run leaves the next byte single", "\x81\x81" "A", "LTs"},
    {"kanji then half-width", "\x88\x9F\xB1", "LTs"},
    {"trail byte outside the usual range", "\x81\x20" "b", "LTs"},
};

} // namespace

TEST(SjisRules, ClassifiesEveryByte)
{
    for (const RuleCase& c : kRuleCases)
        EXPECT_EQ(classify(c.text), c.expected) << c.name;
}

TEST(SjisRules, SteppingVisitsCharacterStartsBothWays)
{
    for (const RuleCase& c : kRuleCases) {
        std::vector<size_t> starts;
        // Character starts are every byte that is not 'T'. For example, "\x88\x9F\x88" ("LTE") has
        // starts {0, 2}.
        for (size_t i = 0; i < c.expected.size(); ++i)
            if (c.expected[i] != 'T')
                starts.push_back(i);

        std::vector<size_t> forward;
        for (size_t p = 0; p < c.text.size(); p = sjis::nextChar(c.text, p))
            forward.push_back(p);
        EXPECT_EQ(forward, starts) << c.name;

        std::vector<size_t> backward;
        // Walks back from the end, inserting at the front so the list rises and compares with
        // `starts`. A `prevChar` that landed on a trail byte would show up here.
        for (size_t p = c.text.size(); p > 0;) {
            p = sjis::prevChar(c.text, p);
            backward.insert(backward.begin(), p);
        }
        EXPECT_EQ(backward, starts) << c.name;
    }
}

// A position at or past the end of the text is neither a lead nor a trail. This includes position
// 0 of an empty text.
TEST(SjisRules, PositionsOutsideTheTextAreNoTrailBytes)
{
    EXPECT_FALSE(sjis::isTrailByte("\x88", 1));
    EXPECT_FALSE(sjis::isTrailByte("", 0));
    EXPECT_FALSE(sjis::isLeadByte("\x88", 1));
}

// Counts the bytes with lead values that come right before a position. For "a 88 9F 88" at
// position 4 this gives 3; at position 3 of "88 9F a" the byte before is 'a', so it gives 0.
TEST(SjisRules, LeadRunBefore)
{
    EXPECT_EQ(sjis::leadRunBefore("a\x88\x9F\x88", 4), 3u);
    EXPECT_EQ(sjis::leadRunBefore("a\x88\x9F\x88", 1), 0u);
    EXPECT_EQ(sjis::leadRunBefore("\x88\x9F" "a", 2), 2u);
    EXPECT_EQ(sjis::leadRunBefore("\x88\x9F" "a", 3), 0u);
}

// `end` is exclusive and may lie past the text. `expected` is -1 when nothing is found.
struct FindCase {
    const char* name;
    std::string text;
    std::string needle;
    size_t start;
    size_t end;
    int64_t expected;
};

TEST(SjisFind, RangesAndTrailBytes)
{
    // A match must fit inside [start, end) and begin on a byte that is not a trail. That trail
    // status is judged from the whole text, including bytes before `start`.
    const size_t npos = std::string::npos;
    const std::vector<FindCase> cases = {
        {"backslash inside 表 is not a match", "\x95\x5C", "\\", 0, npos, -1},
        {"backslash after 表 is found", "\x95\x5C\\", "\\", 0, npos, 2},
        {"match spanning two characters from a trail byte", "\x95\x5C\x95\x5C", "\x5C\x95", 0, npos, -1},
        {"the same bytes from a character start", "\\\x95\x5C", "\x5C\x95", 0, npos, 0},
        {"trail byte status looks before the range", "\x95\x5C\\", "\\", 1, npos, 2},
        {"both bytes lead values: no match inside", "\x88\x9F\x88\x9F", "\x9F\x88", 0, npos, -1},
        {"both bytes lead values: next character", "\x88\x9F\x88\x9F", "\x88\x9F", 1, npos, 2},
        {"half-width katakana are single bytes", "\xB1\xB2\xB1", "\xB2\xB1", 0, npos, 1},
        {"first of several", "abcabc", "abc", 0, npos, 0},
        {"start skips the first", "abcabc", "abc", 1, npos, 3},
        {"match must end inside the range", "abcabc", "abc", 1, 5, -1},
        {"match ending exactly at end", "abcabc", "abc", 3, 6, 3},
        {"range shorter than needle", "abcabc", "abc", 4, 6, -1},
        {"empty needle never matches", "abc", "", 0, npos, -1},
        {"start after end", "abc", "b", 2, 1, -1},
        {"end past the text is clamped", "abc", "c", 0, 99, 2},
        {"start past the text", "abc", "c", 7, 99, -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(sjis::find(c.text, c.needle, c.start, c.end), c.expected) << c.name;
}

// The fifth argument is a run of lead values that comes before the text. With 1, the first '\\' is
// the trail of that carried lead, so the next '\\' at 2 is found. With 2 the run pairs up and
// position 0 starts a character again.
TEST(SjisFind, RunBeforeTheTextDecidesTheFirstByte)
{
    EXPECT_EQ(sjis::find("\\a\\", "\\", 0, 3, 0), 0);
    EXPECT_EQ(sjis::find("\\a\\", "\\", 0, 3, 1), 2);
    EXPECT_EQ(sjis::find("\\a\\", "\\", 0, 3, 2), 0);
    // The carried run joins a run of lead values at the start of the text.
    EXPECT_EQ(sjis::find("\x88\x9F", "\x9F", 0, 2, 0), -1);
    // Carried run 1 plus the 88 gives a run of two, so 88 is a trail and 9F at 1 starts a
    // character.
    EXPECT_EQ(sjis::find("\x88\x9F", "\x9F", 0, 2, 1), 1);
}

TEST(SjisFind, LongRunOfLeadValuesWithManyRejectedCandidates)
{
    // Every "9F 88" inside the run starts on a trail byte; the only real match
    // follows the ASCII byte.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "\x88\x9F";
    // The run is 40000 bytes and 'A' sits at 40000, so "9F 88" is at 40001.
    const size_t expected = text.size() + 1;
    text += "A\x9F\x88";
    EXPECT_EQ(sjis::find(text, "\x9F\x88", 0, text.size()), static_cast<int64_t>(expected));
    // Restarting inside the run must give the same answer.
    EXPECT_EQ(sjis::find(text, "\x9F\x88", 777, text.size()), static_cast<int64_t>(expected));
}

TEST(SjisFind, AgreesWithAReferenceOnRandomText)
{
    std::mt19937 rng(7);
    // The alphabet mixes lead values (88, 9F, 95, 83), bytes that are also trails (5C, 41) and a
    // half-width kana, so trail status changes often.
    const std::string alphabet = "a\\\x88\x9F\x95\x5C\xB1\x83\x41";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += alphabet[rng() % alphabet.size()];
        std::string needle;
        for (size_t i = 0, n = 1 + rng() % 3; i < n; ++i)
            needle += alphabet[rng() % alphabet.size()];
        // `start` may exceed `end`. The reference loop then runs zero times, so -1 is expected.
        const size_t start = rng() % 61, end = rng() % 61;

        int64_t expected = -1;
        // The reference tries every position and accepts a byte-equal match whose first byte
        // `classify` does not mark 'T' in the whole text.
        for (size_t p = start; p + needle.size() <= end && expected < 0; ++p)
            if (text.compare(p, needle.size(), needle) == 0 && classify(text)[p] != 'T')
                expected = static_cast<int64_t>(p);
        ASSERT_EQ(sjis::find(text, needle, start, end), expected) << "round " << round;
    }
}

// The plain byte search under every search: any needle length, any start
// and length of the text, and texts made of the needle's own bytes, where
// nearly every place is a candidate.
TEST(SjisFindBytes, AgreesWithAPlainSearch)
{
    const auto plain = [](std::string_view hay, std::string_view needle) -> int64_t {
        const auto hit = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
        return hit == hay.end() ? -1 : hit - hay.begin();
    };
    const auto found = [](std::string_view hay, std::string_view needle) -> int64_t {
        // `findBytes` gives a pointer into the haystack, or null when there is no hit.
        const char* hit = sjis::detail::findBytes(hay.data(), hay.size(), needle);
        return hit ? hit - hay.data() : -1;
    };
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        // Odd rounds use only 'a' and 'b', so almost every place is a candidate. Even rounds add
        // bytes that are not ASCII plus line ends.
        const std::string alphabet = round % 2 ? "ab" : "ab\x82\xA0\r\n";
        std::string text;
        for (size_t i = 0, n = rng() % 200; i < n; ++i)
            text += alphabet[rng() % alphabet.size()];
        std::string needle;
        for (size_t i = 0, n = 1 + rng() % 40; i < n; ++i)
            needle += alphabet[rng() % alphabet.size()];
        // Every third round cuts the needle from the text, so a hit usually exists. `substr`
        // shortens a cut that would run past the end.
        if (round % 3 == 0 && !text.empty()) { // one that is there
            const size_t at = rng() % text.size();
            needle = text.substr(at, 1 + rng() % 24);
        }
        const size_t from = text.empty() ? 0 : rng() % text.size();
        // Searching a suffix that starts at a random offset also moves the haystack's start
        // address relative to any wide reads.
        const std::string_view hay = std::string_view(text).substr(from);
        ASSERT_EQ(found(hay, needle), plain(hay, needle)) << "round " << round;
    }

    struct Case {
        const char* name;
        std::string hay;
        std::string needle;
    };
    const std::vector<Case> cases = {
        {"every place a candidate, the hit at the end", std::string(100000, 'a') + "aba", "aba"},
        {"every place a candidate, no hit", std::string(100000, 'a'), "abba"},
        {"the hit straddles the last sixteen places", std::string(40, 'x') + "needle", "needle"},
        {"needle as long as the text", "needle", "needle"},
        {"needle longer than the text", "need", "needle"},
        {"empty needle", "abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.hay, c.needle), plain(c.hay, c.needle)) << c.name;
}

TEST(SjisUpper, KeepsLengthAndTouchesOnlyLetters)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Only letters change, and pairs keep their bytes. In "\x83\x61a" the 61 of ヂ stays while the
    // lone 'a' after it becomes 'A'. The undecodable pair 85 61 is also kept whole, and its
    // following 'b' is upper-cased.
    const std::vector<Case> cases = {
        {"ascii", "abz AZ 09 [`{", "ABZ AZ 09 [`{"},
        {"full-width latin", sjis::fromUtf8("ａｂｚ"), sjis::fromUtf8("ＡＢＺ")},
        {"greek and cyrillic", sjis::fromUtf8("αωдя"), sjis::fromUtf8("ΑΩДЯ")},
        {"roman numerals, both codes of ⅰ", "\xFA\x40\xEE\xEF", "\x87\x54\x87\x54"},
        {"half-width katakana", sjis::fromUtf8("ｱｲｳ"), sjis::fromUtf8("ｱｲｳ")},
        {"trail byte 'a' of ヂ stays", "\x83\x61" "a", "\x83\x61" "A"},
        {"trail byte 'z' of 窘 stays", "\xE2\x7A", "\xE2\x7A"},
        {"kanji and kana", sjis::fromUtf8("日本語かな"), sjis::fromUtf8("日本語かな")},
        {"lone lead byte at the end", "a\x88", "A\x88"},
        {"undecodable pair", "\x85\x61" "b", "\x85\x61" "B"},
    };
    // Confirms that ヂ really ends in the byte for 'a', so that case tests a trail byte.
    ASSERT_EQ(sjis::fromUtf8("ヂ"), "\x83\x61");
    for (const Case& c : cases)
        EXPECT_EQ(sjis::toUpperKeepLength(c.in), c.out) << c.name;
}

// Properties checked on random bytes: the length is unchanged, every byte keeps its kind, a second
// pass changes nothing, and any byte outside a pair that changed was 'a' to 'z'.
TEST(SjisUpper, RandomBytesKeepCharacterBoundaries)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::string in;
        for (int i = 0; i < 200; ++i)
            in += static_cast<char>(rng() % 256);
        const std::string out = sjis::toUpperKeepLength(in);
        ASSERT_EQ(out.size(), in.size());
        // Equal classifications mean no character boundary moved. A changed pair must still start
        // with a lead value.
        ASSERT_EQ(classify(out), classify(in));
        ASSERT_EQ(sjis::toUpperKeepLength(out), out);
        const std::string kinds = classify(in);
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] == out[i] || kinds[i] == 'L' || kinds[i] == 'T')
                continue;
            ASSERT_TRUE(in[i] >= 'a' && in[i] <= 'z') << "byte " << i << " of round " << round;
        }
    }
}

TEST(SjisConvert, KnownCodes)
{
    EXPECT_EQ(sjis::fromUtf8("表"), "\x95\x5C");
    EXPECT_EQ(sjis::fromUtf8("～"), "\x81\x60");
    EXPECT_EQ(sjis::fromUtf8("①"), "\x87\x40");
    EXPECT_EQ(sjis::fromUtf8("\xEE\x80\x80"), "\xF0\x40"); // U+E000, user-defined area
    EXPECT_EQ(sjis::fromUtf8("ｱ"), "\xB1");
    EXPECT_EQ(sjis::toUtf8("\x95\x5C"), "表");
    EXPECT_EQ(sjis::toUnicode("\x88\x9F"), u"亜");
}

TEST(SjisConvert, RoundTripOfJapaneseText)
{
    const std::string utf8 = "日本語のテキスト、ｶﾀｶﾅ ABC\\~ ①Ⅰ～\r\n表示";
    const std::string bytes = sjis::fromUtf8(utf8);
    EXPECT_EQ(sjis::toUtf8(bytes), utf8);
    EXPECT_EQ(sjis::fromUnicode(sjis::toUnicode(bytes)), bytes);
}

// All 128 values below 0x80 map to themselves both ways, including 5C and 7E.
TEST(SjisConvert, EveryAsciiByteIncludingControlsIsItself)
{
    std::string bytes;
    std::u16string units;
    for (int b = 0; b < 0x80; ++b) {
        bytes += static_cast<char>(b);
        units += static_cast<char16_t>(b);
    }
    EXPECT_EQ(sjis::toUnicode(bytes), units);
    EXPECT_EQ(sjis::fromUnicode(units), bytes);
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(sjis::decodeSingle(static_cast<unsigned char>(b)), static_cast<char16_t>(b)) << b;
}

TEST(SjisConvert, CharactersWithoutShiftJisCodeBecomeQuestionMarks)
{
    // One '?' is written per character, not per byte: the four-byte emoji gives one mark.
    EXPECT_EQ(sjis::fromUtf8("a\xC4\x81" "b"), "a?b");           // U+0101
    EXPECT_EQ(sjis::fromUtf8("\xF0\x9F\x98\x80"), "?");          // one emoji, one mark
    EXPECT_EQ(sjis::fromUtf8("\xE2\x82\xAC" "1"), "?1");         // euro sign
    EXPECT_EQ(sjis::fromUnicode(u"x\xD800y"), "x?y");            // unpaired surrogate
    EXPECT_EQ(sjis::fromUtf8("\xFF" "a"), "?a");                 // invalid UTF-8
}

// Look-alike code points used by other Japanese encodings map onto the same codes that code page
// 932 gives its own characters. U+00A5 and U+203E become single ASCII bytes.
TEST(SjisConvert, JisVariantsTypedOnOtherSystemsTakeTheirCodePage932Codes)
{
    struct Case { std::u16string in; std::string out; };
    const Case cases[] = {
        {u"\u301C", "\x81\x60"}, // wave dash
        {u"\u2016", "\x81\x61"}, // double vertical line
        {u"\u2212", "\x81\x7C"}, // minus sign
        {u"\u2014", "\x81\x5C"}, // em dash
        {u"\u00A2\u00A3\u00AC", "\x81\x91\x81\x92\x81\xCA"},
        {u"\u00A5", "\\"},
        {u"\u203E", "~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sjis::fromUnicode(c.in), c.out);
}

TEST(SjisConvert, UndecodableBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(sjis::toUnicode("\x80"), u"\uFFFD");
    EXPECT_EQ(sjis::toUnicode("\x85\x40"), u"\uFFFD");      // unassigned pair
    // The lead 81 gives U+FFFD and the 20 after it decodes on its own as a space. This differs
    // from `classify`, which counts the pair "81 20" as one character.
    EXPECT_EQ(sjis::toUnicode("\x81\x20" "b"), u"\uFFFD b"); // bad trail byte is kept
    EXPECT_EQ(sjis::toUnicode("a\x88"), u"a\uFFFD");         // lead byte at the end
    // An embedded NUL passes through, which is why the lengths are given explicitly.
    EXPECT_EQ(sjis::toUnicode(std::string("\0a", 2)), std::u16string(u"\0a", 2));
}

TEST(SjisDecode, SingleBytes)
{
    EXPECT_EQ(sjis::decodeSingle('A'), u'A');
    EXPECT_EQ(sjis::decodeSingle(0x5C), u'\\');
    EXPECT_EQ(sjis::decodeSingle(0x1A), u'\x1A');
    EXPECT_EQ(sjis::decodeSingle(0xB1), u'\uFF71');
    EXPECT_EQ(sjis::decodeSingle(0xDF), u'\uFF9F');
    // `decodeSingle` returns 0 for lead values (81, E0) and for the bytes with no single-byte
    // character (80, A0, FD–FF).
    for (unsigned char b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x81, 0xE0})
        EXPECT_EQ(sjis::decodeSingle(b), 0) << int(b);
}

TEST(SjisDecode, PairsMatchTheConverterAndStayInTheBmp)
{
    EXPECT_EQ(sjis::decodePair(0x95, 0x5C), u'表');
    EXPECT_EQ(sjis::decodePair(0xF0, 0x40), u'\uE000');
    EXPECT_EQ(sjis::decodePair(0x85, 0x40), 0);
    EXPECT_EQ(sjis::decodePair(0x81, 0x20), 0);

    int decodable = 0;
    // Tries every lead value with all 256 trail bytes and checks `decodePair` against the full
    // converter.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!sjis::isLeadValue(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const char16_t c = sjis::decodePair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string viaConverter = sjis::toUnicode(bytes);
            if (c == 0) {
                // When `decodePair` gives 0, the converter must not yield a single real character.
                // It may yield U+FFFD or split the pair into two units.
                EXPECT_TRUE(viaConverter.size() != 1 || viaConverter[0] == 0xFFFD) << lead << ' ' << trail;
                continue;
            }
            ++decodable;
            // Every decodable pair maps to one UTF-16 unit, never part of a surrogate pair.
            ASSERT_FALSE(c >= 0xD800 && c <= 0xDFFF);
            ASSERT_EQ(viaConverter, std::u16string(1, c));
            // Duplicate codes (NEC and IBM rows) may encode back to their twin,
            // which decodes to the same character.
            ASSERT_EQ(sjis::toUnicode(sjis::fromUnicode(viaConverter)), viaConverter);
        }
    }
    // Code page 932: 7,724 assigned double-byte codes plus the 1,880
    // user-defined ones.
    EXPECT_EQ(decodable, 9604);
}
