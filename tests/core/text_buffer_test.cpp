/*
 * Checks TextBuffer, which keeps its bytes in blocks of a chosen size, against plain std::string
 * models. The checks cover the line table, edits that split or join CR LF, random edits, the block
 * writer, find, loading and saving, and load and save errors. Most tests run over several block
 * sizes, so the same text lands on block joins in different places. expectSameAsModel is the
 * common oracle: it takes line starts and ends from the reference line model and the trail-byte
 * status from sjis::isTrailByte. TempDir gives each file test its own folder and removes it
 * afterwards.
 */
#include "core/file_io.h"
#include "core/text_buffer.h"
#include "sjis/sjis.h"
#include "support/line_model.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using yb::TextBuffer;

using yb::testing::referenceLineEnd;
using yb::testing::referenceLineStarts;

namespace {

using yb::testing::J;

// Compares every line query and every position of the buffer with the model.
void expectSameAsModel(const TextBuffer& buf, const std::string& model, const std::string& where)
{
    ASSERT_EQ(buf.length(), static_cast<int64_t>(model.size())) << where;
    ASSERT_EQ(buf.text(), model) << where;
    const std::vector<int64_t> starts = referenceLineStarts(model);
    ASSERT_EQ(buf.lineCount(), static_cast<int64_t>(starts.size())) << where;
    for (size_t i = 0; i < starts.size(); ++i) {
        ASSERT_EQ(buf.lineStart(static_cast<int64_t>(i)), starts[i]) << where << " line " << i;
        ASSERT_EQ(buf.lineEnd(static_cast<int64_t>(i)), referenceLineEnd(model, starts, i)) << where << " line " << i;
    }
    // p runs up to and including model.size(), so lineFromPosition is also checked at the end of
    // the text; at() and isTrailByte are only asked about real bytes.
    for (size_t p = 0; p <= model.size(); ++p) {
        // The line of p is the last start not after p. For "a\r\nb", starts are {0,3}. At p=2,
        // between CR and LF, upper_bound points at 3 (index 1), so the line is 0. At p=3 it points
        // past the end (index 2), so the line is 1.
        const int64_t expectedLine = std::upper_bound(starts.begin(), starts.end(), static_cast<int64_t>(p)) - starts.begin() - 1;
        ASSERT_EQ(buf.lineFromPosition(static_cast<int64_t>(p)), expectedLine) << where << " pos " << p;
        if (p < model.size()) {
            ASSERT_EQ(buf.at(static_cast<int64_t>(p)), model[p]) << where << " pos " << p;
            // The reference judges each byte from the start of the whole model, so the buffer must
            // also see a trail byte whose lead sits in an earlier block.
            ASSERT_EQ(buf.isTrailByte(static_cast<int64_t>(p)), sjis::isTrailByte(model, p)) << where << " pos " << p;
        }
    }
}

// mkdtemp fills in the XXXXXX in place, which is why the template is a mutable string passed
// through data(). The destructor removes the folder and everything written into it.
struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "yb-buffer-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

void writeRaw(const fs::path& p, const std::string& bytes)
{
    // Binary mode writes CR, LF and NUL bytes unchanged. The temporary stream closes at the end of
    // the statement, so the file is complete before any test reads it.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Blocks of 4 and 5 bytes put CR LF pairs and two-byte characters across block joins. At 4096,
// each small case fits in one block.
const std::vector<size_t> kBlockSizes = {4, 5, 16, 4096};

} // namespace

TEST(TextBufferLines, LineTable)
{
    struct Case {
        std::string text;
        std::vector<int64_t> starts;
        std::vector<int64_t> ends;
    };
    // A line's end excludes its line-end bytes. "\r\r\n\n" is a lone CR, then CR LF, then a lone
    // LF, and then an empty last line, giving starts {0,1,3,4}. "\n\r" is LF followed by CR, which
    // counts as two line ends, not one pair.
    const std::vector<Case> cases = {
        {"", {0}, {0}},
        {"a", {0}, {1}},
        {"a\r\n", {0, 3}, {1, 3}},
        {"a\r\nb", {0, 3}, {1, 4}},
        {"a\rb", {0, 2}, {1, 3}},
        {"a\nb", {0, 2}, {1, 3}},
        {"\r\r\n\n", {0, 1, 3, 4}, {0, 1, 3, 4}},
        {"\n\r", {0, 1, 2}, {0, 1, 2}},
        {"ab\r\n\r\ncd", {0, 4, 6}, {2, 4, 8}},
        {"\x95\x5C\r\n\x88\x9F", {0, 4}, {2, 6}},
    };
    for (size_t blockSize : kBlockSizes) {
        for (const Case& c : cases) {
            TextBuffer buf(blockSize);
            buf.assign(c.text);
            ASSERT_EQ(buf.lineCount(), static_cast<int64_t>(c.starts.size()));
            for (size_t i = 0; i < c.starts.size(); ++i) {
                EXPECT_EQ(buf.lineStart(static_cast<int64_t>(i)), c.starts[i]);
                EXPECT_EQ(buf.lineEnd(static_cast<int64_t>(i)), c.ends[i]);
                // line(i) must return exactly the bytes between lineStart and lineEnd.
                EXPECT_EQ(buf.line(static_cast<int64_t>(i)), c.text.substr(c.starts[i], c.ends[i] - c.starts[i]));
            }
            expectSameAsModel(buf, c.text, "block size " + std::to_string(blockSize));
        }
    }
}

TEST(TextBufferLines, PositionBetweenCrAndLfBelongsToTheCrLine)
{
    TextBuffer buf;
    buf.assign("ab\r\ncd");
    EXPECT_EQ(buf.lineFromPosition(2), 0);
    EXPECT_EQ(buf.lineFromPosition(3), 0);
    EXPECT_EQ(buf.lineFromPosition(4), 1);
}

TEST(TextBufferEdit, EditsThatSplitOrJoinCrLf)
{
    struct Case {
        const char* name;
        std::string initial;
        bool insert;
        int64_t pos;
        std::string bytes; // inserted
        int64_t len;       // erased
        std::string expected;
        int64_t lines;
    };
    // The first two cases undo each other: "x" at 4 splits the pair into a lone CR and a lone LF,
    // giving 3 lines, and erasing it gives 2 again. In the last case, erasing 3 bytes at 2 removes
    // LF, b and CR, so the remaining CR at 1 and LF at 2 become one pair.
    const std::vector<Case> cases = {
        {"text between CR and LF splits the line end", "abc\r\ndef", true, 4, "x", 0, "abc\rx\ndef", 3},
        {"erasing it joins them again", "abc\rx\ndef", false, 4, "", 1, "abc\r\ndef", 2},
        {"CR before an LF", "abc\ndef", true, 3, "\r", 0, "abc\r\ndef", 2},
        {"LF after a lone CR", "abc\rdef", true, 4, "\n", 0, "abc\r\ndef", 2},
        {"erasing the LF leaves a lone CR", "abc\r\ndef", false, 4, "", 1, "abc\rdef", 2},
        {"erasing the CR leaves a lone LF", "abc\r\ndef", false, 3, "", 1, "abc\ndef", 2},
        {"erasing the byte between them joins CR and LF", "ab\rx\ncdef", false, 3, "", 1, "ab\r\ncdef", 2},
        {"erasing brings CR and LF of two line ends together", "a\r\nb\r\nc", false, 2, "", 3, "a\r\nc", 2},
    };
    for (size_t blockSize : kBlockSizes) {
        for (const Case& c : cases) {
            TextBuffer buf(blockSize);
            buf.assign(c.initial);
            if (c.insert)
                buf.insert(c.pos, c.bytes);
            else
                buf.erase(c.pos, c.len);
            const std::string where = std::string(c.name) + ", block size " + std::to_string(blockSize);
            // Look near the edit first, as the view does right after it.
            const std::vector<int64_t> starts = referenceLineStarts(c.expected);
            // Neighbours outside the expected text are skipped, so pos-1 at 0 and pos+1 past the
            // end are never asked.
            for (int64_t p : {c.pos, c.pos - 1, c.pos + 1}) {
                if (p < 0 || p >= static_cast<int64_t>(c.expected.size()))
                    continue;
                EXPECT_EQ(buf.at(p), c.expected[p]) << where << " pos " << p;
                EXPECT_EQ(buf.lineFromPosition(p), std::upper_bound(starts.begin(), starts.end(), p) - starts.begin() - 1)
                    << where << " pos " << p;
            }
            EXPECT_EQ(buf.lineCount(), c.lines) << where;
            expectSameAsModel(buf, c.expected, where);
        }
    }
}

TEST(TextBufferEdit, RandomEditsMatchAStringModel)
{
    // CR LF appears twice to weight line ends. The lead-value bytes and the backslash let
    // characters form and break as edits move bytes together.
    const std::string alphabet = "ab\r\n\r\n\x88\x9F\x95\\ ";
    for (size_t blockSize : {4, 7, 64, 4096}) {
        // Seeding with the block size makes each run repeat exactly.
        std::mt19937 rng(static_cast<unsigned>(blockSize));
        TextBuffer buf(blockSize);
        std::string model;
        auto randomText = [&](size_t maxLen) {
            std::string s;
            for (size_t i = 0, n = rng() % (maxLen + 1); i < n; ++i)
                s += alphabet[rng() % alphabet.size()];
            return s;
        };
        // Positions next to line ends are where block joins go wrong.
        auto randomPos = [&]() -> int64_t {
            if (!model.empty() && rng() % 3 == 0) {
                // A position at a line-end byte or just after it. Since p is less than the size,
                // p+1 stays within the text.
                const size_t p = model.find_first_of("\r\n", rng() % model.size());
                if (p != std::string::npos)
                    return static_cast<int64_t>(p + rng() % 2);
            }
            return static_cast<int64_t>(rng() % (model.size() + 1));
        };
        for (int step = 0; step < 1500; ++step) {
            // Ops 0 to 4 insert (always when the model is empty), 5 to 8 erase, and 9 only reads.
            const unsigned op = rng() % 10;
            int64_t lastPos = 0;
            if (op < 5 || model.empty()) {
                const int64_t pos = lastPos = randomPos();
                // One insert in twenty is up to 300 bytes long, enough to span many small blocks.
                const std::string s = randomText(rng() % 20 == 0 ? 300 : 12);
                buf.insert(pos, s);
                model.insert(static_cast<size_t>(pos), s);
            } else if (op < 9) {
                const int64_t pos = lastPos = randomPos();
                const int64_t room = static_cast<int64_t>(model.size()) - pos;
                // len is clamped to room so an erase never runs past the end.
                const int64_t len = std::min<int64_t>(room, rng() % 20 == 0 ? rng() % 400 : rng() % 6);
                buf.erase(pos, len);
                model.erase(static_cast<size_t>(pos), static_cast<size_t>(len));
            } else {
                const int64_t pos = randomPos();
                const int64_t len = rng() % 8;
                // pos may equal the size and pos+len may pass it; the buffer must cut the result
                // short just as std::string::substr does.
                ASSERT_EQ(buf.substr(pos, len), model.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
            }
            const std::string where = "block size " + std::to_string(blockSize) + ", step " + std::to_string(step);
            // Query at the edit first, before other look-ups move the cursor
            // the buffer keeps into its blocks.
            if (lastPos < static_cast<int64_t>(model.size())) {
                ASSERT_EQ(buf.at(lastPos), model[static_cast<size_t>(lastPos)]) << where;
                const std::vector<int64_t> starts = referenceLineStarts(model);
                ASSERT_EQ(buf.lineFromPosition(lastPos),
                          std::upper_bound(starts.begin(), starts.end(), lastPos) - starts.begin() - 1) << where;
            }
            // The full per-position comparison is slow, so it runs every 25th step, or every step
            // for the tiniest blocks; other steps compare the text only.
            if (step % 25 == 0 || blockSize == 4)
                expectSameAsModel(buf, model, where);
            else
                ASSERT_EQ(buf.text(), model) << where;
            // Shrinking must not leave a trail of tiny blocks behind.
            ASSERT_LE(buf.blockCount(), 2 + 8 * buf.length() / static_cast<int64_t>(blockSize)) << where;
            // A failed ASSERT inside expectSameAsModel returns only from that helper, so the test
            // checks here and stops.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// A BlockWriter gathers appended pieces; finish() returns them as a TextSnapshot and resets the
// writer to empty.
TEST(TextBufferEdit, BlocksWrittenAheadGoInAsTheirBytes)
{
    // Bytes gathered in pieces of every size (CR LF falling on the writer's
    // block ends among them) and inserted anywhere: the same text and lines
    // as inserting the bytes themselves, and the blocks go in shared.
    const std::string alphabet = "ab\r\n\r\n\x88\x9F ";
    for (size_t blockSize : {4, 5, 16, 4096}) {
        std::mt19937 rng(static_cast<unsigned>(blockSize) + 11);
        TextBuffer buf(blockSize);
        std::string model = "x\r\ny\rz\n";
        buf.insert(0, model);
        for (int step = 0; step < 60; ++step) {
            TextBuffer::BlockWriter writer(buf);
            std::string bytes;
            for (int piece = 0, n = static_cast<int>(rng() % 12); piece < n; ++piece) {
                std::string s;
                // One piece in four is up to 3*blockSize-1 bytes, so it runs over the writer's
                // blocks; the others are 0 to 3 bytes long.
                for (size_t i = 0, len = rng() % (rng() % 4 == 0 ? 3 * blockSize : 4); i < len; ++i)
                    s += alphabet[rng() % alphabet.size()];
                writer.append(s);
                bytes += s;
            }
            ASSERT_EQ(writer.size(), static_cast<int64_t>(bytes.size()));
            const yb::TextSnapshot written = writer.finish();
            ASSERT_TRUE(written == bytes);
            EXPECT_EQ(writer.size(), 0) << "the writer starts anew";
            const auto pos = static_cast<int64_t>(rng() % (model.size() + 1));
            // The snapshot is inserted at a random position, including 0 and the end.
            buf.insert(pos, written);
            model.insert(static_cast<size_t>(pos), bytes);
            expectSameAsModel(buf, model, "block size " + std::to_string(blockSize) + ", step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(TextBufferEdit, ShrinkingByManySmallErasesMergesBlocks)
{
    // Each of the 2000 pieces is CR LF when i%7 is 0, otherwise a two-byte character with a
    // backslash trail when i%5 is 0, otherwise eight letters.
    std::mt19937 rng(5);
    std::string model;
    for (int i = 0; i < 2000; ++i)
        model += (i % 7 == 0) ? "\r\n" : (i % 5 == 0 ? "\x95\x5C" : "abcdefgh");
    for (size_t blockSize : {16, 64}) {
        TextBuffer buf(blockSize);
        std::string m = model;
        buf.assign(m);
        // Erases of 1 to 6 bytes continue until at most 300 bytes remain, and the block bound is
        // checked after every one.
        while (m.size() > 300) {
            const size_t pos = rng() % m.size();
            const size_t len = std::min<size_t>(m.size() - pos, 1 + rng() % 6);
            buf.erase(static_cast<int64_t>(pos), static_cast<int64_t>(len));
            m.erase(pos, len);
            ASSERT_LE(buf.blockCount(), 2 + 8 * buf.length() / static_cast<int64_t>(blockSize)) << m.size();
        }
        expectSameAsModel(buf, m, "block size " + std::to_string(blockSize));

        // Thinning keeps every twelfth byte, a little of every block.
        buf.assign(model);
        m = model;
        // Each pass erases up to 11 bytes at pos and then moves pos on by one, so the survivors
        // are original bytes 11, 23, 35 and so on.
        for (size_t pos = 0; pos < m.size(); ++pos) {
            const size_t len = std::min<size_t>(m.size() - pos, 11);
            buf.erase(static_cast<int64_t>(pos), static_cast<int64_t>(len));
            m.erase(pos, len);
        }
        EXPECT_LE(buf.blockCount(), 2 + 8 * buf.length() / static_cast<int64_t>(blockSize));
        expectSameAsModel(buf, m, "thinned, block size " + std::to_string(blockSize));
    }
}

TEST(TextBufferEdit, LargeInsertAndEraseAcrossManyBlocks)
{
    std::string model;
    for (int i = 0; i < 3000; ++i)
        model += "line " + std::to_string(i) + "\r\n";
    TextBuffer buf(64);
    buf.assign(model);
    const std::string paste(20000, 'x');
    buf.insert(1234, paste);
    model.insert(1234, paste);
    // The 30000 bytes from 500 cover all of the 20000-byte paste at 1234 and much of the text
    // after it.
    buf.erase(500, 30000);
    model.erase(500, 30000);
    expectSameAsModel(buf, model, "after paste and erase");
    buf.erase(0, buf.length());
    EXPECT_EQ(buf.length(), 0);
    EXPECT_EQ(buf.lineCount(), 1);
    // An emptied buffer keeps one empty line and no blocks.
    EXPECT_EQ(buf.blockCount(), 0);
}

TEST(TextBufferFind, AgreesWithSjisFindAcrossBlockJoins)
{
    // 表 has a backslash trail byte and 亜 two lead-value bytes; with tiny
    // blocks every character and run straddles a join somewhere.
    const std::string text = J("a表\\亜亜b表表\\x亜") + "\x88\x9F\x88\x9F" "\\\x95\x5C";
    // Some needles begin or end in the middle of a character, and "zz" never occurs; in every case
    // the expected result is whatever sjis::find returns.
    const std::vector<std::string> needles = {"\\", "\x5C\x95", "\x9F\x88", "\x88\x9F", J("表\\"),
                                              J("亜亜"), "b", "\x95\x5C\x95", "zz"};
    for (size_t blockSize : {4, 5, 6, 4096}) {
        TextBuffer buf(blockSize);
        buf.assign(text);
        // end goes up to one past the text's size, so a range that runs too far must be handled as
        // sjis::find handles it.
        for (const std::string& needle : needles)
            for (size_t start = 0; start <= text.size(); ++start)
                for (size_t end = start; end <= text.size() + 1; ++end)
                    ASSERT_EQ(buf.find(needle, static_cast<int64_t>(start), static_cast<int64_t>(end)),
                              sjis::find(text, needle, start, end))
                        << "block size " << blockSize << " start " << start << " end " << end;
    }
}

TEST(TextBufferFind, AfterEditsInALongRunOfLeadValues)
{
    TextBuffer buf(8);
    std::string model;
    for (int i = 0; i < 400; ++i)
        model += "\x88\x9F";
    buf.assign(model);
    // 301 is odd, so "A" lands between the two bytes of one pair and changes which bytes follow
    // each other after it.
    buf.insert(301, "A");
    model.insert(301, "A");
    for (int64_t start : {0, 1, 2, 299, 300, 302})
        ASSERT_EQ(buf.find("\x9F\x88", start, buf.length()), sjis::find(model, "\x9F\x88", start, model.size())) << start;
}

TEST(TextBufferFile, ByteExactRoundTripOfRandomBytes)
{
    TempDir dir;
    std::mt19937 rng(3);
    // The sizes cover an empty file, a single byte, and files just below, at and just above 4096
    // bytes.
    for (size_t size : {0, 1, 4095, 4096, 4097, 100000}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() % 8 == 0 ? "\r\n\0"[rng() % 3] : rng() % 256);
        const fs::path in = dir.path / "in.txt";
        const fs::path out = dir.path / "out.txt";
        writeRaw(in, bytes);
        for (size_t blockSize : {5, 4096}) {
            TextBuffer buf(blockSize);
            buf.loadFromFile(in);
            const std::string where = "size " + std::to_string(size) + ", block size " + std::to_string(blockSize);
            // The full check costs grow with the size, so the 100000-byte file only compares text
            // and line count.
            if (size <= 5000)
                expectSameAsModel(buf, bytes, where);
            else
                ASSERT_EQ(buf.text(), bytes) << where;
            ASSERT_EQ(buf.lineCount(), static_cast<int64_t>(referenceLineStarts(bytes).size())) << where;
            buf.saveToFile(out);
            // readWholeFile must return the original bytes exactly, with no line-end conversion in
            // either direction.
            ASSERT_EQ(yb::readWholeFile(out), bytes) << where;
        }
    }
}

TEST(TextBufferFile, CrLfOnTheReadBoundaryIsOneLineEnd)
{
    TempDir dir;
    for (size_t blockSize : {16, 4096}) {
        // The CR is the last byte of the first read chunk, the LF the first of the next.
        std::string bytes(blockSize - 1, 'a');
        bytes += "\r\n";
        bytes += std::string(blockSize, 'b');
        bytes += "\r";
        writeRaw(dir.path / "f.txt", bytes);
        TextBuffer buf(blockSize);
        buf.loadFromFile(dir.path / "f.txt");
        EXPECT_EQ(buf.lineCount(), 3);
        EXPECT_EQ(buf.lineFromPosition(static_cast<int64_t>(blockSize)), 0); // between CR and LF
        EXPECT_EQ(buf.lineStart(1), static_cast<int64_t>(blockSize + 1));
        expectSameAsModel(buf, bytes, "block size " + std::to_string(blockSize));
    }
}

TEST(TextBufferFile, FailedLoadKeepsTheContent)
{
    TempDir dir;
    TextBuffer buf;
    buf.assign("keep me\r\n");
    // Both a missing file and a folder must fail with kind Open, and the earlier text and line
    // count must stay as they were.
    for (const fs::path& bad : {dir.path / "missing.txt", dir.path}) {
        try {
            buf.loadFromFile(bad);
            FAIL() << "no error for " << bad;
        } catch (const yb::FileError& e) {
            EXPECT_EQ(e.kind(), yb::FileError::Kind::Open);
            EXPECT_EQ(e.path(), bad);
            EXPECT_FALSE(e.reason().empty());
        }
        EXPECT_EQ(buf.text(), "keep me\r\n");
        EXPECT_EQ(buf.lineCount(), 2);
    }
}

TEST(TextBufferFile, FailedSaveReportsCreateError)
{
    TempDir dir;
    writeRaw(dir.path / "file", "x");
    TextBuffer buf;
    buf.assign("text");
    // A path below a regular file cannot be created, and a missing parent folder must report kind
    // Create.
    EXPECT_THROW(buf.saveToFile(dir.path / "file" / "below.txt"), yb::FileError);
    try {
        buf.saveToFile(dir.path / "no-such-folder" / "a.txt");
        FAIL();
    } catch (const yb::FileError& e) {
        EXPECT_EQ(e.kind(), yb::FileError::Kind::Create);
    }
}
