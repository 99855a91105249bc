// The document's bytes, exactly as read, with an index of line starts.
// Plain C++, no Qt. Positions are byte offsets; CR LF counts two.
//
// Ranges are handed out and taken back as snapshots (text_snapshot.h) that
// share the buffer's blocks: taking, erasing and re-inserting a range costs
// time and memory in proportion to the blocks it spans, not to its bytes.
//
// Lines: a line ends at CR LF, at a lone CR or at a lone LF. The text
// "a\r\nb" has two lines, "a\r\n" has two (the second empty), "" has one.
#pragma once

#include "core/file_io.h"
#include "core/text_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace yb {

// Not for use from several threads at once: even the const look-ups update
// caches inside.
class TextBuffer {
public:
    TextBuffer();
    // Blocks hold about maxBlockBytes bytes at most (tests use tiny blocks to
    // exercise the joins between them); the value is clamped to 4..60000.
    explicit TextBuffer(size_t maxBlockBytes);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    int64_t length() const;
    int64_t lineCount() const;

    // First position of line i (0 <= i < lineCount()).
    int64_t lineStart(int64_t line) const;
    // Position of the line end of line i (CR, LF, or length() for the last line).
    int64_t lineEnd(int64_t line) const;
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
    // Whether a CR or an LF lies in [pos, pos + len), found through the line
    // index rather than by reading the bytes.
    bool hasLineEnd(int64_t pos, int64_t len) const;
    void assign(std::string_view bytes);
    void clear();

    // Told the number of bytes done so far, now and then during a long walk
    // over the text.
    using Progress = std::function<void(int64_t done)>;

    // Throws FileError. Load replaces the content; save is crash-safe and
    // writes the blocks as they are, without a copy of the whole text (where
    // only an in-place save is possible it keeps a copy and says so, see
    // AtomicFileWriter).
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
