// The document's bytes, exactly as read, with an index of line starts.
// Plain C++, no Qt. Positions are byte offsets; CR LF counts two.
//
// Ranges are handed out and taken back as snapshots (text_snapshot.h) that
// share the buffer's blocks: taking, erasing and re-inserting a range costs
// time and memory in proportion to the blocks it spans, not to its bytes.
//
// Lines: a line ends at CR LF, at a lone CR or at a lone LF. The text
// "a\r\nb" has two lines, "a\r\n" has two (the second empty), "" has one.
//
// Large files are read lazily (see LazyLoading and file_blocks.h): the
// buffer refers to ranges of the opened file plus the text edits brought
// in, and reads a range when something needs its bytes. Their lines are
// counted in the background, from the first call of takeCountedLines() on
// (the view's, after its first screen) or the first look-up far ahead, so
// that opening and the first screen have the machine to themselves. Every
// line look-up is exact all the same: one
// that needs lines not counted yet waits for them (counting them itself when
// they are near). Callers that must not wait (painting) ask knownLineCount()
// and countedLength() first. Reading a block of a file that another program
// changed since it was opened throws SourceChangedError, from any look-up.
#pragma once

#include "core/file_io.h"
#include "core/text_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// Not for use from several threads at once: even the const look-ups update
// caches inside.
// When and how files are read lazily.
struct LazyLoading {
    // Files of at least this many bytes are read lazily; smaller ones are
    // read whole at once. Chosen by measurement: below it reading the whole
    // file costs less than the first screen of a lazy one.
    int64_t from = int64_t(64) << 20;
    // Bytes of the file per block (at most 65535; page-sized reads suit the
    // system's file cache).
    uint32_t blockBytes = 61440;
    // About this many bytes of the file are held in memory at most.
    size_t cacheBytes = size_t(32) << 20;
    // Bytes the background count reads at a time.
    size_t countChunkBytes = size_t(4) << 20;
    // Whether a thread counts the lines while the document is used (it
    // starts when first asked for, see takeCountedLines()); without it lines
    // are counted when a look-up needs them.
    bool countInBackground = true;
};

class TextBuffer {
public:
    TextBuffer();
    // Blocks hold about maxBlockBytes bytes at most (tests use tiny blocks to
    // exercise the joins between them); the value is clamped to 4..60000.
    explicit TextBuffer(size_t maxBlockBytes, LazyLoading lazy = {});
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    int64_t length() const;
    // Waits for the lines of a file still being counted.
    int64_t lineCount() const;

    // ---- lines while a file is counted -------------------------------------
    // True when every line end is counted (always, but for a file read
    // lazily that is still being counted).
    bool linesCounted() const;
    // Lines are known without waiting in [0, countedLength()).
    int64_t countedLength() const;
    // Lines whose start is known without waiting: lineCount() once every
    // line is counted.
    int64_t knownLineCount() const;
    // Takes in what the background count found since the last call; true
    // when the known lines grew. Cheap; the view calls it on a timer. The
    // first call after opening a file starts the background count.
    bool takeCountedLines() const;
    // Bytes of the file counted so far and in all (equal when done).
    int64_t countedFileBytes() const;
    int64_t fileBytesToCount() const;
    // Counts lines until countedLength() passes `pos` (or every line is
    // counted), for at most `milliseconds` (-1: no limit): near blocks on
    // this thread, far ones by waiting for the background count. For waits
    // that show progress between calls.
    void countLinesTo(int64_t pos, int milliseconds = -1) const;
    // Stops and starts the background count again (it goes on where it
    // stopped); look-ups count what they need meanwhile.
    void pauseCounting();
    void resumeCounting();

    // ---- the file behind a lazy buffer -------------------------------------
    // Whether some of the text still lies in the opened file.
    bool readsFromFile() const;
    // Whether that file changed since it was opened (the parts not read are
    // lost; see SourceChangedError), and whether a private copy protects it.
    bool fileChanged() const;
    bool readsPrivateCopy() const;
    // The file the text still reads from; empty when none.
    std::filesystem::path sourcePath() const;
    // Bytes of the file held in memory now.
    int64_t heldFileBytes() const;
    // Drops every held byte of the file (tests and memory pressure).
    void dropHeldFileBytes();
    // A number that every edit changes by exactly the line ends it adds or
    // removes, and nothing else changes (counting lines does not): the
    // difference around an edit is its change in lines, without waiting
    // for a file still being counted.
    int64_t lineEndBalance() const;

    // First position of line i (0 <= i < lineCount()).
    int64_t lineStart(int64_t line) const;
    // Position of the line end of line i (CR, LF, or length() for the last line).
    int64_t lineEnd(int64_t line) const;
    // Start of the line after line i, or length() when line i is the last:
    // without counting further than line i's end.
    int64_t nextLineStart(int64_t line) const;
    // Line that holds pos (0 <= pos <= length()); a position between CR and LF
    // belongs to the line the CR ends.
    int64_t lineFromPosition(int64_t pos) const;

    char at(int64_t pos) const;
    std::string substr(int64_t pos, int64_t len) const;
    std::string text() const;
    std::string line(int64_t i) const; // without its line end

    void insert(int64_t pos, std::string_view bytes);
    // Inserts the snapshot's bytes; the blocks it holds whole go in shared.
    void insert(int64_t pos, const TextSnapshot& bytes);
    void erase(int64_t pos, int64_t len);
    // The bytes [pos, pos + len) as they are now; later edits leave it as it is.
    TextSnapshot snapshot(int64_t pos, int64_t len) const;
    // Gathers bytes into new blocks shaped as this buffer keeps its own, so
    // that inserting them (the snapshot finish() gives) shares the blocks
    // rather than copying them again: for a large edit built piece by piece,
    // such as a replace-all. The blocks are the writer's alone until then.
    class BlockWriter {
    public:
        explicit BlockWriter(const TextBuffer& buffer);
        void append(std::string_view bytes)
        {
            // Most pieces fit the current block: no call for them.
            if (current_ && target_ - current_->size > bytes.size()) {
                std::memcpy(current_->data + current_->size, bytes.data(), bytes.size());
                current_->size += static_cast<uint32_t>(bytes.size());
                size_ += static_cast<int64_t>(bytes.size());
                return;
            }
            appendAcross(bytes);
        }
        int64_t size() const { return size_; }
        // The bytes appended; the writer starts empty again.
        TextSnapshot finish();

    private:
        void appendAcross(std::string_view bytes);
        void seal(bool last);

        std::shared_ptr<TextBlock> current_;
        std::vector<TextSnapshot::Piece> pieces_;
        std::vector<uint16_t> scratch_;
        uint32_t target_;
        int64_t size_ = 0;
    };
    // Whether a CR or an LF lies in [pos, pos + len), found through the line
    // index rather than by reading the bytes.
    bool hasLineEnd(int64_t pos, int64_t len) const;
    void assign(std::string_view bytes);
    void clear();

    // Told the number of bytes done so far, now and then during a long walk
    // over the text.
    using Progress = std::function<void(int64_t done)>;

    // Throws FileError. Load replaces the content (a large file lazily, see
    // LazyLoading); save is crash-safe and writes the blocks as they are,
    // without a copy of the whole text; the ranges still in the opened file
    // are copied from it through the descriptor held since opening, by the
    // system where it can (FileBlocks::copyTo). A save that
    // would need bytes of a file changed since it was opened throws
    // SourceChangedError and leaves the target as it was. Where only an
    // in-place save is possible it keeps a copy and says so (AtomicFileWriter).
    void loadFromFile(const std::filesystem::path& path, const Progress& progress = {});
    SaveMethod saveToFile(const std::filesystem::path& path, const Progress& progress = {}) const;

    // Double-byte-aware search (see sjis::find) over [start, end); -1 if none.
    int64_t find(std::string_view needle, int64_t start, int64_t end) const;

    // Double-byte rules evaluated on the buffer.
    bool isTrailByte(int64_t pos) const;

    // Number of storage blocks; for tests and diagnostics.
    int64_t blockCount() const;

private:
    struct Impl;
    Impl* d;
};

} // namespace yb
