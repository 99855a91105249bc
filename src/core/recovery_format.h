// The bytes of a recovery record, shared by its reader and its writer.
// Plain C++, no Qt.
//
//   record = magic header edit*
//   magic  = "YBRECOV1"
//   header = u32 n, body[n], u32 crc(body)
//   body   = v pathLength, path, v device, v fileNumber, v size, z modifiedNs,
//            u64 edgeHash, v baseLength
//   edit   = 0xED, v position, v removed, v insertedLength, inserted,
//            u32 crc(from 0xED to the last inserted byte)
//
// u32/u64: little-endian; v: unsigned LEB128; z: a signed number zig-zagged
// into v; crc: CRC-32 (the one of zlib and PNG). An edit replaces `removed`
// bytes at `position` of the text as the edits before it left it.
#pragma once

#include "core/file_access.h"
#include "core/recovery_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yb::recovery {

inline constexpr std::string_view kMagic = "YBRECOV1";
inline constexpr unsigned char kEditTag = 0xED;
// Tag, three numbers of at most 10 bytes each.
inline constexpr size_t kEditHeadRoom = 31;

// Record files are named record-XXXXXX.ybrec (six letters or digits).
bool isRecordName(const std::string& name);
// Temporary files of compactions: compact-XXXXXX.tmp.
bool isCompactionName(const std::string& name);
inline constexpr const char* kRecordPattern = "record-XXXXXX.ybrec";
inline constexpr const char* kCompactionPattern = "compact-XXXXXX.tmp";

uint32_t crc32(uint32_t crc, std::string_view bytes);

// Magic and header.
std::string encodeHeader(const RecoveryBase& base);
// An edit's tag and numbers into `out` (kEditHeadRoom bytes); returns the length.
size_t encodeEditHead(char* out, int64_t position, int64_t removed, int64_t inserted);
void appendLittleEndian32(std::string& out, uint32_t value);

// Reads a record from an open file at offsets, from the start; the file
// stays open while the reader lives.
class RecordReader {
public:
    explicit RecordReader(const os::File& file) : file_(file) {}

    // The magic and the header; false when they are not whole and sound.
    bool readHeader(RecoveryBase& base);

    // The next whole edit that fits the text as the edits before it left it:
    // its numbers, and where its inserted bytes are in the file. With
    // `inserted`, those bytes too. False at the end, at a cut or damaged
    // edit, or at one outside the text.
    bool nextEdit(int64_t& position, int64_t& removed, int64_t& insertedLength, int64_t& insertedOffset,
                  std::string* inserted);

    // Behind the header or the last whole edit read.
    int64_t offset() const { return offset_; }
    // The text's length after the edits read.
    int64_t textLength() const { return length_; }

private:
    bool fill(size_t wanted);
    bool readVarint(uint64_t& value);
    // Whether n more bytes from the present position are in the file.
    bool fits(uint64_t n);
    bool take(void* out, size_t n);

    const os::File& file_;
    int64_t offset_ = 0;      // of the last whole item's end
    int64_t cursor_ = 0;      // file offset of buffer_[pos_]... see fill
    std::string buffer_;
    size_t pos_ = 0;
    int64_t length_ = 0;
    int64_t fileSize_ = -1;   // as last asked
};

// A text as pieces of the base text and of bytes inserted by the record's
// edits (by their offset in the record file), in order. Edits cost time in
// proportion to the pieces of one chunk plus the number of chunks, so long
// records replay quickly.
class PieceList {
public:
    struct Piece {
        int64_t start = 0;      // offset in the base text, or in the record file
        int64_t length = 0;
        bool recorded = false;  // bytes of the record file
    };

    explicit PieceList(int64_t baseLength);
    void replace(int64_t position, int64_t removed, const Piece& inserted);
    int64_t length() const { return length_; }

    template <class Fn>
    void forEach(Fn&& fn) const
    {
        for (const Chunk& c : chunks_)
            for (const Piece& p : c.pieces)
                fn(p);
    }

private:
    struct Chunk {
        std::vector<Piece> pieces;
        int64_t bytes = 0;
    };
    // The chunk and index of the piece that starts at `position`, splitting
    // the one it falls inside; index == size() at the end of a chunk.
    std::pair<size_t, size_t> splitAt(int64_t position);
    void erase(int64_t position, int64_t length);
    void insert(int64_t position, const Piece& piece);

    std::vector<Chunk> chunks_;
    int64_t length_ = 0;
};

// One edit of the shortest form of a record: at `position`, `removed` bytes
// of the base text give way to the recorded pieces.
struct NormalEdit {
    int64_t position = 0;
    int64_t removed = 0;
    std::vector<PieceList::Piece> inserted;
};

// The text as the fewest edits of the base text, in order from its start:
// replayed one after the other they give the same text as the record.
std::vector<NormalEdit> normalEdits(const PieceList& pieces, int64_t baseLength);

// Reads exactly `size` bytes at `offset`; false on failure or end of file.
bool readAllAt(const os::File& file, char* bytes, size_t size, int64_t offset);

} // namespace yb::recovery
