// Decoding on several threads gives exactly toUnicode's text (and its UTF-8)
// wherever the batches, the pieces and the parts are cut: parts begin right
// after a byte below 0x40, which texts may lack for long stretches, and a
// lead byte may end a batch or the whole text.
#include "sjis/parallel_decoder.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using yb::testing::J;

struct Layout {
    std::vector<size_t> batchEnds; // where batches end (the text's end implied)
    size_t pieceBytes = 1 << 16;   // each batch cut into pieces of this size
    unsigned threads = 4;
    size_t minPartBytes = 64;
};

// Decodes `text` in batches and pieces as `layout` says, each piece in an
// allocation of its own (a read past its end shows under the sanitizers).
// `maxParts` gets the most parts any batch was cut into.
template <class Unit>
std::basic_string<Unit> decodeInParallel(const std::string& text, const Layout& layout, size_t* maxParts = nullptr)
{
    sjis::ParallelDecoder<Unit> decoder(layout.threads, layout.minPartBytes);
    std::basic_string<Unit> out;
    size_t from = 0, most = 0;
    std::vector<size_t> ends = layout.batchEnds;
    ends.push_back(text.size());
    for (size_t batchEnd : ends) {
        std::vector<std::vector<char>> storage;
        for (size_t at = from; at < batchEnd; at += layout.pieceBytes) {
            const size_t to = std::min(batchEnd, at + layout.pieceBytes);
            storage.emplace_back(text.begin() + static_cast<ptrdiff_t>(at), text.begin() + static_cast<ptrdiff_t>(to));
        }
        std::vector<std::string_view> pieces;
        for (const std::vector<char>& s : storage)
            pieces.emplace_back(s.data(), s.size());
        const size_t room = decoder.plan(pieces);
        most = std::max(most, decoder.partCount());
        // Exactly the room asked for, so a write past it shows too.
        std::vector<Unit> buffer(room);
        const size_t written = decoder.decode(buffer.data());
        EXPECT_LE(written, room);
        out.append(buffer.data(), written);
        from = batchEnd;
    }
    std::vector<Unit> last(3);
    out.append(last.data(), decoder.finish(last.data()));
    if (maxParts)
        *maxParts = most;
    return out;
}

// Where two long results first differ, rather than both whole.
template <class Text>
std::string firstDifference(const Text& got, const Text& want)
{
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at.first - got.begin());
}

void expectExact(const std::string& text, const Layout& layout, const std::string& what, size_t minParts = 1)
{
    size_t parts16 = 0, parts8 = 0;
    const std::u16string utf16 = decodeInParallel<char16_t>(text, layout, &parts16), wantUtf16 = sjis::toUnicode(text);
    ASSERT_TRUE(utf16 == wantUtf16) << what << " (UTF-16): " << firstDifference(utf16, wantUtf16);
    const std::string utf8 = decodeInParallel<char>(text, layout, &parts8), wantUtf8 = sjis::toUtf8(text);
    ASSERT_TRUE(utf8 == wantUtf8) << what << " (UTF-8): " << firstDifference(utf8, wantUtf8);
    EXPECT_GE(parts16, minParts) << what;
    EXPECT_EQ(parts8, parts16) << what;
}

std::string repeat(const std::string& unit, size_t bytes)
{
    std::string out;
    while (out.size() < bytes)
        out += unit;
    out.resize(bytes);
    return out;
}

} // namespace

TEST(SjisParallelDecoder, NamedCases)
{
    const std::string kanji = J("漢字表示"), kana = J("ｶﾀｶﾅ");
    // Characters of two UTF-8 bytes (Greek, Cyrillic, the multiplication
    // sign): the measured bound is above what such a part writes.
    const std::string twoByteUtf8 = J("αβγДЖ×÷±°");
    const std::string lines = repeat(kanji + "abc\r\n", 13 * 3000);
    struct Case {
        const char* name;
        std::string text;
        Layout layout;
        size_t minParts;
    };
    const Case cases[] = {
        {"lines, one batch", lines, {}, 4},
        {"lines in batches of odd sizes", lines, {{1001, 1002, 5000, 9999}, 333}, 4},
        {"no byte below 0x40 at all", repeat(kanji + kana, 20000), {}, 1},
        {"one byte below 0x40 in a long stretch", repeat(kanji, 9000) + "\n" + repeat(kanji, 9001), {}, 2},
        {"only at the very start and end", "\n" + repeat(kanji, 20000) + "\n", {}, 1},
        {"runs of lead values pairing across parts", repeat("\x88", 5001) + "\n" + repeat("\x88", 5000) + "\n" +
                                                         repeat("\x88\x40", 3000), {{}, 97}, 2},
        {"a lone lead byte at the very end", lines + "\x88", {}, 4},
        {"a lone lead byte at the end of each batch", lines.substr(0, 4000) + "\x88" + "\x9f" + lines.substr(4000),
         {{4001}, 500}, 4},
        {"a lead at a batch's end, no trail after it", lines.substr(0, 4000) + "\x88" + "\n" + lines,
         {{4001}, 4001}, 4},
        {"two-byte UTF-8 in every part", repeat(twoByteUtf8 + "\n", 30000), {{}, 1000, 5, 64}, 5},
        {"two-byte UTF-8 in the first part only", twoByteUtf8 + "\n" + lines, {}, 4},
        {"undecodable bytes", repeat(std::string("\x81\x20|\x85\x40|\xFD\xFE\xFF|\xA0|\x80\0\r", 15) + kanji, 30000),
         {{}, 4096, 3, 100}, 3},
        {"one thread", lines, {{1000}, 4096, 1, 1}, 1},
        {"empty", "", {}, 1},
    };
    for (const Case& c : cases)
        expectExact(c.text, c.layout, c.name, c.minParts);
}

// Parts are cut right after a byte below 0x40 at or past an even share of
// the batch: such bytes put at and around every block end of 64 bytes, at
// and around every piece end, with parts of every small size.
TEST(SjisParallelDecoder, CutsAtBlockAndPieceEnds)
{
    const std::string kanji = J("漢字");
    for (size_t low = 62; low <= 66; ++low)
        for (size_t pieceBytes : {64, 65, 128, 1000})
            for (size_t minPart = 50; minPart <= 140; minPart += 9) {
                std::string text;
                while (text.size() < 4000) {
                    std::string stretch = repeat(kanji, low);
                    stretch += '\n';
                    text += stretch;
                }
                Layout layout{{}, pieceBytes, 5, minPart};
                expectExact(text, layout,
                            "low byte every " + std::to_string(low + 1) + ", pieces " + std::to_string(pieceBytes) +
                                ", parts from " + std::to_string(minPart),
                            5);
            }
}

// Random texts of every kind of byte, with stretches lacking any byte below
// 0x40, in random batches, pieces, threads and part sizes.
TEST(SjisParallelDecoder, RandomTexts)
{
    std::mt19937 rng(5);
    const auto pick = [&](int lo, int hi) { return static_cast<char>(lo + static_cast<int>(rng() % (hi - lo + 1))); };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const size_t length = rng() % 20000;
        while (text.size() < length) {
            switch (rng() % 9) {
            case 0: case 1: text += {pick(0x81, 0x9f), pick(0x40, 0xfc)}; break;
            case 2: text += {pick(0xe0, 0xfc), pick(0x40, 0xfc)}; break;
            case 3: text += pick(0xa1, 0xdf); break;
            case 4: text += std::string(1 + rng() % 40, pick(0x20, 0x7e)); break;
            case 5: text += pick(0x00, 0x3f); break;
            case 6: // a long stretch with nothing below 0x40
                for (size_t n = rng() % 3000; n > 0; --n)
                    text += pick(0x40, 0xff);
                break;
            default: text += static_cast<char>(rng()); break;
            }
        }
        Layout layout;
        for (size_t at = 0; (at += 1 + rng() % 9000) < text.size();)
            layout.batchEnds.push_back(at);
        layout.pieceBytes = 1 + rng() % 2000;
        layout.threads = 1 + rng() % 5;
        layout.minPartBytes = 1 + rng() % 3000;
        expectExact(text, layout, "round " + std::to_string(round));
    }
}
