// Decoding a text handed over in pieces gives exactly what toUnicode gives
// for the whole, wherever the pieces are cut; the measured lengths fit.
#include "sjis/sjis.h"
#include "sjis/utf8_decoder.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using yb::testing::J;

// Decodes the pieces of `text` cut at `cuts` into a buffer of exactly the
// measured UTF-16 length.
std::u16string decodeInPieces(const std::string& text, const std::vector<size_t>& cuts, size_t* measured = nullptr,
                              size_t* utf8Bound = nullptr)
{
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (size_t cut : cuts) {
        pieces.push_back(std::string_view(text).substr(from, cut - from));
        from = cut;
    }
    pieces.push_back(std::string_view(text).substr(from));
    sjis::DecodedLength n;
    for (std::string_view p : pieces)
        n.add(p);
    std::u16string out(n.utf16(), u'\0');
    char16_t* dst = out.data();
    sjis::Decoder decoder;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const char* src = pieces[i].data();
        EXPECT_TRUE(decoder.decode(src, src + pieces[i].size(), dst, out.data() + out.size(), i + 1 == pieces.size()))
            << "more than measured";
        EXPECT_EQ(src, pieces[i].data() + pieces[i].size());
    }
    if (measured)
        *measured = n.utf16();
    if (utf8Bound)
        *utf8Bound = n.utf8();
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

} // namespace

TEST(SjisDecoder, EveryTwoByteSequenceCutOrNot)
{
    std::string all;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            const std::u16string expected = sjis::toUnicode(two);
            size_t measured = 0;
            ASSERT_EQ(decodeInPieces(two, {}, &measured), expected) << std::hex << a << " " << b;
            ASSERT_EQ(measured, expected.size()) << std::hex << a << " " << b;
            ASSERT_EQ(decodeInPieces(two, {1}), expected) << std::hex << a << " " << b << " cut between";
        }
}

TEST(SjisDecoder, RandomTextInRandomPieces)
{
    std::mt19937 rng(1);
    const std::string words[] = {J("日本語"), J("ｶﾅ"), "abc\r\n", std::string("\x81", 1),
                                 std::string("\x85\x40", 2), std::string("\x1a\x1c\x7f", 3)};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0, n = static_cast<int>(rng() % 200); i < n; ++i)
            text += rng() % 3 ? words[rng() % std::size(words)] : std::string(1, static_cast<char>(rng()));
        std::vector<size_t> cuts;
        for (size_t at = 0; text.size() > 1 && (at += 1 + rng() % 7) < text.size();)
            cuts.push_back(at);
        const std::u16string expected = sjis::toUnicode(text);
        size_t measured = 0, utf8 = 0;
        const std::u16string got = decodeInPieces(text, cuts, &measured, &utf8);
        ASSERT_EQ(got, expected) << "round " << round;
        EXPECT_EQ(measured, expected.size());
        std::string asUtf8(3 * got.size(), '\0');
        asUtf8.resize(static_cast<size_t>(sjis::writeUtf8(got, asUtf8.data()) - asUtf8.data()));
        EXPECT_EQ(asUtf8, sjis::toUtf8(text));
        EXPECT_LE(asUtf8.size(), utf8);
    }
}

TEST(SjisDecoder, AFullOutputIsResumed)
{
    const std::string text = J("日本語のテキスト") + "abc" + "\x88";
    const std::u16string expected = sjis::toUnicode(text);
    std::u16string out;
    sjis::Decoder decoder;
    const char* src = text.data();
    char16_t unit[1];
    for (bool done = false; !done;) {
        char16_t* dst = unit;
        done = decoder.decode(src, text.data() + text.size(), dst, unit + 1, true);
        out.append(unit, static_cast<size_t>(dst - unit));
    }
    EXPECT_EQ(out, expected);
}

TEST(SjisUtf8, SurrogatesAndLoneSurrogates)
{
    const std::u16string text = u"a\u00e9\u65e5\U0001F600" + std::u16string(1, char16_t(0xD800)) + u"z";
    std::string out(3 * text.size(), '\0');
    out.resize(static_cast<size_t>(sjis::writeUtf8(text, out.data()) - out.data()));
    EXPECT_EQ(out, "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xEF\xBF\xBDz");
}

namespace {

// The pieces of `text` cut at `cuts`, each in an allocation of its own (so
// that reading past a piece's end shows under the sanitizers).
std::vector<std::vector<char>> piecesOf(const std::string& text, const std::vector<size_t>& cuts)
{
    std::vector<std::vector<char>> pieces;
    size_t from = 0;
    for (size_t cut : cuts) {
        pieces.emplace_back(text.begin() + static_cast<ptrdiff_t>(from), text.begin() + static_cast<ptrdiff_t>(cut));
        from = cut;
    }
    pieces.emplace_back(text.begin() + static_cast<ptrdiff_t>(from), text.end());
    return pieces;
}

// Decodes `text` straight to UTF-8 in pieces cut at `cuts`, into an output
// that has `room` bytes at a time (resumed when it fills).
std::string utf8InPieces(const std::string& text, const std::vector<size_t>& cuts, size_t room = 1 << 16)
{
    const std::vector<std::vector<char>> pieces = piecesOf(text, cuts);
    std::string out;
    std::vector<char> buffer(room);
    sjis::Utf8Decoder decoder;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const char* src = pieces[i].data();
        const char* const end = pieces[i].data() + pieces[i].size();
        for (bool done = false; !done;) {
            char* dst = buffer.data();
            done = decoder.decode(src, end, dst, buffer.data() + buffer.size(), i + 1 == pieces.size());
            out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
        }
    }
    return out;
}

} // namespace

// The one-pass UTF-8 decoder gives exactly ICU's UTF-8 of the text: for
// every one- and two-byte sequence, cut or not, and for runs of ASCII of
// every length around the sixteen-byte steps, with a full output resumed.
TEST(SjisUtf8Decoder, EveryTwoByteSequenceAndAsciiRuns)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            const std::string expected = sjis::toUtf8(two);
            ASSERT_EQ(utf8InPieces(two, {}), expected) << std::hex << a << " " << b;
            ASSERT_EQ(utf8InPieces(two, {1}), expected) << std::hex << a << " " << b << " cut between";
        }
    const std::string kanji = J("漢字");
    for (size_t n = 0; n < 40; ++n)
        for (const std::string& around : {kanji, std::string("\x88"), std::string("\xB1")}) {
            const std::string text = around + std::string(n, 'a') + around + std::string(n % 17, '\n') + around;
            ASSERT_EQ(utf8InPieces(text, {}), sjis::toUtf8(text)) << n;
            ASSERT_EQ(utf8InPieces(text, {}, 4), sjis::toUtf8(text)) << n << " with room for one character";
        }
}

TEST(SjisUtf8Decoder, RandomTextInRandomPieces)
{
    std::mt19937 rng(7);
    const std::string words[] = {J("日本語"), J("ｶﾅ"), "abc\r\n", std::string("\x81", 1),
                                 std::string("\x85\x40", 2), std::string("\x1a\x1c\x7f", 3),
                                 "plain ascii text of some length "};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0, n = static_cast<int>(rng() % 200); i < n; ++i)
            text += rng() % 3 ? words[rng() % std::size(words)] : std::string(1, static_cast<char>(rng()));
        std::vector<size_t> cuts;
        for (size_t at = 0; text.size() > 1 && (at += 1 + rng() % 37) < text.size();)
            cuts.push_back(at);
        ASSERT_EQ(utf8InPieces(text, cuts, 4 + rng() % 64), sjis::toUtf8(text)) << "round " << round;
    }
}

namespace {

// Decodes `text` to UTF-16 in pieces cut at `cuts`, into an output that has
// `room` code units at a time (resumed when it fills).
std::u16string utf16InPieces(const std::string& text, const std::vector<size_t>& cuts, size_t room)
{
    const std::vector<std::vector<char>> pieces = piecesOf(text, cuts);
    std::u16string out;
    std::vector<char16_t> buffer(room);
    sjis::Decoder decoder;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const char* src = pieces[i].data();
        const char* const end = pieces[i].data() + pieces[i].size();
        for (bool done = false; !done;) {
            char16_t* dst = buffer.data();
            done = decoder.decode(src, end, dst, buffer.data() + buffer.size(), i + 1 == pieces.size());
            out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
        }
    }
    return out;
}

// Both decoders give toUnicode's text (and its UTF-8) for `text` cut at
// `cuts`, with the output room given.
void expectBothDecodersMatch(const std::string& text, const std::vector<size_t>& cuts, size_t utf16Room,
                             size_t utf8Room, const std::string& what)
{
    const std::u16string expected = sjis::toUnicode(text);
    ASSERT_EQ(utf16InPieces(text, cuts, utf16Room), expected) << what << " (UTF-16, room " << utf16Room << ")";
    ASSERT_EQ(utf8InPieces(text, cuts, utf8Room), sjis::toUtf8(text)) << what << " (UTF-8, room " << utf8Room << ")";
}

} // namespace

// The decoders take long texts in blocks and find where pairs begin from the
// whole block at once: a run of bytes that are both lead and trail values
// pairs off from its first byte, wherever the run starts and ends against
// the block and piece boundaries, and whatever follows it.
TEST(SjisDecoders, RunsOfLeadValuesAcrossBlocks)
{
    const std::string runBytes[] = {"\x81", "\x9f", "\xe0", "\xfc", "\x88\xe4"};
    const std::string after[] = {"", "a", "\x40", "\xfd", "\xb1", "\x80"};
    for (const std::string& unit : runBytes)
        for (size_t prefix = 0; prefix < 68; ++prefix)
            for (size_t run = 1; run < 140; run += 1 + run / 40)
                for (const std::string& tail : after) {
                    std::string text(prefix, 'a');
                    while (text.size() < prefix + run)
                        text += unit;
                    text.resize(prefix + run);
                    text += tail + std::string(70, 'z');
                    const std::string what = "prefix " + std::to_string(prefix) + ", run " + std::to_string(run) +
                                             " of " + std::to_string(static_cast<unsigned char>(unit[0]));
                    expectBothDecodersMatch(text, {}, 1 << 12, 1 << 12, what);
                    // Cut inside the run, and with the output nearly full.
                    expectBothDecodersMatch(text, {prefix + run / 2}, 64 + run % 3, 193 + run % 5, what + " cut");
                }
}

// Long random texts of every kind of byte (pairs, lone and final leads,
// half-width katakana, control codes, runs of ASCII), cut into pieces long
// and short, decoded into outputs from the smallest room up.
TEST(SjisDecoders, LongRandomTextsInRandomPiecesAndRoom)
{
    std::mt19937 rng(11);
    const auto pick = [&](int lo, int hi) { return static_cast<char>(lo + static_cast<int>(rng() % (hi - lo + 1))); };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const size_t length = rng() % 4000;
        while (text.size() < length) {
            switch (rng() % 8) {
            case 0: case 1: text += {pick(0x81, 0x9f), pick(0x40, 0xfc)}; break; // mostly pairs
            case 2: text += {pick(0xe0, 0xfc), pick(0x40, 0xfc)}; break;
            case 3: text += pick(0xa1, 0xdf); break;                              // half-width katakana
            case 4: text += std::string(1 + rng() % 40, pick(0x20, 0x7e)); break; // an ASCII run
            case 5: text += pick(0x00, 0x1f); break;                              // control codes
            default: text += static_cast<char>(rng()); break;                     // anything
            }
        }
        std::vector<size_t> cuts;
        const size_t longest = rng() % 2 ? 300 : 8;
        for (size_t at = 0; text.size() > 1 && (at += 1 + rng() % longest) < text.size();)
            cuts.push_back(at);
        const size_t rooms16[] = {1, 63, 64, 65, 1000};
        const size_t rooms8[] = {4, 192, 193, 196, 4000};
        expectBothDecodersMatch(text, cuts, rooms16[rng() % 5], rooms8[rng() % 5], "round " + std::to_string(round));
    }
}
