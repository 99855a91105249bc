/*
 * Writes and reads the bytes of a recovery record and replays its edits. encodeHeader and
 * encodeEditHead build what the writer stores: varint fields framed by the magic, a length and a
 * CRC-32, and edit heads whose CRC also covers the inserted bytes. RecordReader reads the header,
 * then edits one after another through a buffer it refills at file offsets, checking every number
 * against the file's size and the text's length, so a cut or damaged tail ends the reading and
 * offset() stays at the end of the last sound item. PieceList holds the replayed text as pieces
 * grouped in chunks, and normalEdits folds it into the fewest edits of the base text.
 */
#include "core/recovery_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace yb::recovery {

namespace {

// CRC-32 eight bytes at a step (slicing by 8): inserted text can be large.
struct CrcTables {
    // t[0] holds the CRC of each single byte value; t[s] holds the same byte followed by s zero
    // bytes, so crc32 can fold eight bytes in one step.
    std::array<std::array<uint32_t, 256>, 8> t{};
    CrcTables()
    {
        // The bitwise CRC of one byte value, shifting right (reflected order) once for each of its
        // eight bits.
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // Each table pushes the one before it through one more zero byte: the low byte is shifted
        // out and folded back in through t[0].
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

// Built once, on first use; a function-local static is initialized thread-safely in C++11 and
// later.
const CrcTables& crcTables()
{
    static const CrcTables tables;
    return tables;
}

// Unsigned LEB128: seven bits to a byte, low bits first, with the high bit set on every byte but
// the last. For example, 300 gives 0xAC 0x02.
void putVarint(std::string& out, uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// The same encoding into a raw buffer, which needs room for up to ten bytes for a 64-bit value;
// returns the count written.
size_t putVarint(char* out, uint64_t v)
{
    size_t n = 0;
    while (v >= 0x80) {
        out[n++] = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<char>(v);
    return n;
}

// Zig-zag maps 0, -1, 1, -2 to 0, 1, 2, 3, so a small negative value stays short instead of taking
// ten varint bytes.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Bytes are taken from the last to the first, so p[0] ends up in the low byte.
uint32_t littleEndian32(const char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A cursor over a header body.
struct BodyReader {
    // rest shrinks as fields are taken. ok turns false at the first short or overlong field and
    // stays false, while each failed read returns 0 or an empty view.
    std::string_view rest;
    bool ok = true;

    uint64_t varint()
    {
        uint64_t v = 0;
        // At most ten bytes; a varint whose tenth byte still has its high bit set is rejected.
        for (int shift = 0; shift < 64; shift += 7) {
            if (rest.empty()) {
                ok = false;
                return 0;
            }
            const auto b = static_cast<unsigned char>(rest.front());
            rest.remove_prefix(1);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
    std::string_view bytes(uint64_t n)
    {
        // The length comes from the file, so it is checked against what remains rather than
        // trusted.
        if (n > rest.size()) {
            ok = false;
            return {};
        }
        const std::string_view out = rest.substr(0, n);
        rest.remove_prefix(n);
        return out;
    }
};

// kMaxHeader caps a header body at 1 MiB. kReadChunk is the usual read size and also the size from
// which take reads straight into the caller's memory. A chunk growing past twice kChunkPieces is
// cut back to kChunkPieces.
constexpr size_t kMaxHeader = 1 << 20;
constexpr size_t kReadChunk = 1 << 16;
constexpr size_t kChunkPieces = 256;

bool isPatternLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// An 'X' in the pattern takes any ASCII letter or digit, and every other byte must match exactly.
// For example, "record-a1B2c3.ybrec" matches kRecordPattern.
bool matchesPattern(const std::string& name, std::string_view pattern)
{
    if (name.size() != pattern.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == 'X' ? !isPatternLetter(name[i]) : name[i] != pattern[i])
            return false;
    }
    return true;
}

} // namespace

bool isRecordName(const std::string& name) { return matchesPattern(name, kRecordPattern); }
bool isCompactionName(const std::string& name) { return matchesPattern(name, kCompactionPattern); }

// Takes and returns a finished CRC, so calls chain: crc32(crc32(0, a), b) equals the CRC of a
// followed by b, because the inversion on entry undoes the last call's final inversion.
uint32_t crc32(uint32_t crc, std::string_view bytes)
{
    const auto& t = crcTables().t;
    crc = ~crc;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    // The first four bytes are XORed with the running CRC and looked up in the tables of most zero
    // bytes; the last four bytes are looked up alone.
    while (n >= 8) {
        const uint32_t a = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][p[4]]
              ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    // What is left, fewer than eight bytes, goes one byte at a time.
    while (n--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void appendLittleEndian32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The field order must match readHeader exactly. The CRC covers only the body; readHeader bounds
// the length word before it with kMaxHeader and fits.
std::string encodeHeader(const RecoveryBase& base)
{
    std::string body;
    const std::string path = base.path.string();
    putVarint(body, path.size());
    body += path;
    putVarint(body, base.identity.device);
    putVarint(body, base.identity.fileNumber);
    putVarint(body, static_cast<uint64_t>(base.identity.size));
    putVarint(body, zigzag(base.identity.modifiedNanoseconds));
    // edgeHash is stored as eight fixed little-endian bytes, not as a varint.
    for (int i = 0; i < 8; ++i)
        body.push_back(static_cast<char>((base.edgeHash >> (8 * i)) & 0xFF));
    putVarint(body, static_cast<uint64_t>(base.length));

    std::string out(kMagic);
    appendLittleEndian32(out, static_cast<uint32_t>(body.size()));
    out += body;
    appendLittleEndian32(out, crc32(0, body));
    return out;
}

// out needs kEditHeadRoom bytes. nextEdit re-encodes the numbers it decoded through this same
// function to start the edit's CRC, so a head stored with padded varints fails the check.
size_t encodeEditHead(char* out, int64_t position, int64_t removed, int64_t inserted)
{
    size_t n = 0;
    out[n++] = static_cast<char>(kEditTag);
    n += putVarint(out + n, static_cast<uint64_t>(position));
    n += putVarint(out + n, static_cast<uint64_t>(removed));
    n += putVarint(out + n, static_cast<uint64_t>(inserted));
    return n;
}

// ---- reading ------------------------------------------------------------------

bool RecordReader::fill(size_t wanted)
{
    // Makes at least `wanted` unread bytes available, or returns false when the file ends first.
    if (buffer_.size() - pos_ >= wanted)
        return true;
    // Consumed bytes are dropped and cursor_ moves on by as much, keeping cursor_ the file offset
    // of buffer_[0], and so of buffer_[pos_] once pos_ is 0.
    buffer_.erase(0, pos_);
    cursor_ += static_cast<int64_t>(pos_);
    pos_ = 0;
    while (buffer_.size() < wanted) {
        const size_t have = buffer_.size();
        // Each read asks for at least kReadChunk bytes; a short or failed read trims the buffer
        // back to what actually arrived.
        const size_t chunk = std::max(wanted - have, kReadChunk);
        buffer_.resize(have + chunk);
        const int64_t n = file_.readAt(cursor_ + static_cast<int64_t>(have), buffer_.data() + have, chunk);
        buffer_.resize(have + static_cast<size_t>(std::max<int64_t>(n, 0)));
        if (n <= 0)
            return false;
    }
    return true;
}

bool RecordReader::take(void* out, size_t n)
{
    char* dst = static_cast<char*>(out);
    const size_t k = std::min(n, buffer_.size() - pos_);
    std::memcpy(dst, buffer_.data() + pos_, k);
    pos_ += k;
    dst += k;
    n -= k;
    if (n == 0)
        return true;
    if (n >= kReadChunk) {
        // Large inserted text goes straight to its place.
        const int64_t at = cursor_ + static_cast<int64_t>(pos_);
        if (!readAllAt(file_, dst, n, at))
            return false;
        // After a direct read the buffer is empty and cursor_ points just past those bytes, so
        // cursor_ + pos_ is still the read position.
        buffer_.clear();
        pos_ = 0;
        cursor_ = at + static_cast<int64_t>(n);
        return true;
    }
    if (!fill(n))
        return false;
    std::memcpy(dst, buffer_.data() + pos_, n);
    pos_ += n;
    return true;
}

// Tries the cached size first and asks the file only once more, since the record may have grown
// since it was last asked. fileSize_ starts at -1, so the first call always asks.
bool RecordReader::fits(uint64_t n)
{
    const int64_t at = cursor_ + static_cast<int64_t>(pos_);
    for (int ask = 0; ask < 2; ++ask) {
        if (fileSize_ >= at && n <= static_cast<uint64_t>(fileSize_ - at))
            return true;
        if (ask > 0)
            return false;
        const std::optional<FileIdentity> now = file_.identity();
        if (!now)
            return false;
        fileSize_ = now->size;
    }
    return false;
}

bool RecordReader::readVarint(uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        unsigned char b;
        if (!take(&b, 1))
            return false;
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

bool RecordReader::readHeader(RecoveryBase& base)
{
    char magic[kMagic.size()];
    char four[4];
    if (!take(magic, sizeof magic) || std::string_view(magic, sizeof magic) != kMagic || !take(four, 4))
        return false;
    const uint32_t n = littleEndian32(four);
    // n + 4 covers the body and its CRC. The check comes before the body is allocated, so a
    // damaged length cannot allocate more than the file holds.
    if (n > kMaxHeader || !fits(n + 4))
        return false;
    std::string body(n, '\0');
    if (!take(body.data(), n) || !take(four, 4) || littleEndian32(four) != crc32(0, body))
        return false;

    // BodyReader returns zeros after a failure, so every field is read regardless and r.ok is
    // checked once at the end.
    BodyReader r{body};
    const uint64_t pathLength = r.varint();
    base.path = std::string(r.bytes(pathLength));
    base.identity.device = r.varint();
    base.identity.fileNumber = r.varint();
    base.identity.size = static_cast<int64_t>(r.varint());
    base.identity.modifiedNanoseconds = unzigzag(r.varint());
    const std::string_view hash = r.bytes(8);
    base.edgeHash = 0;
    for (size_t i = 0; i < hash.size(); ++i)
        base.edgeHash |= static_cast<uint64_t>(static_cast<unsigned char>(hash[i])) << (8 * i);
    base.length = static_cast<int64_t>(r.varint());
    if (!r.ok || base.length < 0)
        return false;
    // length_ starts as the base text's length; nextEdit then updates it edit by edit.
    length_ = base.length;
    offset_ = cursor_ + static_cast<int64_t>(pos_);
    return true;
}

bool RecordReader::nextEdit(int64_t& position, int64_t& removed, int64_t& insertedLength, int64_t& insertedOffset,
                            std::string* inserted)
{
    unsigned char tag;
    if (!take(&tag, 1) || tag != kEditTag)
        return false;
    uint64_t p, r, n;
    if (!readVarint(p) || !readVarint(r) || !readVarint(n))
        return false;
    // With p <= length checked first, r > length - p rejects r running past the text without p + r
    // overflowing.
    const uint64_t length = static_cast<uint64_t>(length_);
    // Numbers a damaged edit may hold: outside the text, or more inserted
    // bytes than the file has.
    if (p > length || r > length - p || !fits(n + 4))
        return false;
    char head[kEditHeadRoom];
    uint32_t crc = crc32(0, std::string_view(head, encodeEditHead(head, int64_t(p), int64_t(r), int64_t(n))));

    // Taken before the inserted bytes are consumed: this is the record-file offset that a recorded
    // piece uses as its start.
    insertedOffset = cursor_ + static_cast<int64_t>(pos_);
    if (inserted) {
        inserted->resize(static_cast<size_t>(n));
        if (!take(inserted->data(), inserted->size()))
            return false;
        crc = crc32(crc, *inserted);
    } else {
        // Without a string, the inserted bytes are only checksummed in the buffer, kReadChunk at a
        // time, so a large insertion needs no memory of its size.
        for (uint64_t left = n; left > 0;) {
            const size_t step = static_cast<size_t>(std::min<uint64_t>(left, kReadChunk));
            if (!fill(step))
                return false;
            crc = crc32(crc, std::string_view(buffer_.data() + pos_, step));
            pos_ += step;
            left -= step;
        }
    }
    char four[4];
    if (!take(four, 4) || littleEndian32(four) != crc)
        return false;
    position = static_cast<int64_t>(p);
    removed = static_cast<int64_t>(r);
    insertedLength = static_cast<int64_t>(n);
    // length_ and offset_ change only after the CRC matches, so a damaged edit leaves textLength()
    // and offset() at the last sound edit.
    length_ += insertedLength - removed;
    offset_ = cursor_ + static_cast<int64_t>(pos_);
    return true;
}

// ---- pieces -----------------------------------------------------------------------

PieceList::PieceList(int64_t baseLength) : length_(baseLength)
{
    // There is always at least one chunk, even for an empty text; splitAt indexes chunks_[c]
    // without checking.
    chunks_.emplace_back();
    if (baseLength > 0) {
        chunks_[0].pieces.push_back({0, baseLength, false});
        chunks_[0].bytes = baseLength;
    }
}

// Walks the chunks by their byte counts, then the pieces of one chunk. For example, a piece {0,10}
// at position 4 becomes {0,4} and {4,6}, and index 1 is returned.
std::pair<size_t, size_t> PieceList::splitAt(int64_t position)
{
    int64_t before = 0;
    size_t c = 0;
    // c + 1 < size keeps the last chunk as the target for a position at or past the text's end.
    while (c + 1 < chunks_.size() && position >= before + chunks_[c].bytes) {
        before += chunks_[c].bytes;
        ++c;
    }
    std::vector<Piece>& pieces = chunks_[c].pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (position == before)
            return {c, i};
        if (position < before + pieces[i].length) {
            Piece tail = pieces[i];
            const int64_t cut = position - before;
            pieces[i].length = cut;
            tail.start += cut;
            tail.length -= cut;
            pieces.insert(pieces.begin() + static_cast<ptrdiff_t>(i) + 1, tail);
            return {c, i + 1};
        }
        before += pieces[i].length;
    }
    return {c, pieces.size()};
}

void PieceList::erase(int64_t position, int64_t length)
{
    auto [c, i] = splitAt(position);
    // Removes from piece i onward, passing to the next chunk when one runs out; a piece only
    // partly covered is trimmed from its front.
    while (length > 0 && c < chunks_.size()) {
        Chunk& chunk = chunks_[c];
        if (i >= chunk.pieces.size()) {
            ++c;
            i = 0;
            continue;
        }
        Piece& p = chunk.pieces[i];
        const int64_t cut = std::min(p.length, length);
        chunk.bytes -= cut;
        length_ -= cut;
        length -= cut;
        if (cut == p.length) {
            chunk.pieces.erase(chunk.pieces.begin() + static_cast<ptrdiff_t>(i));
        } else {
            p.start += cut;
            p.length -= cut;
        }
    }
    // Emptied chunks are dropped, but one empty chunk is kept so that chunks_ is never empty.
    std::erase_if(chunks_, [](const Chunk& ch) { return ch.pieces.empty(); });
    if (chunks_.empty())
        chunks_.emplace_back();
}

void PieceList::insert(int64_t position, const Piece& piece)
{
    auto [c, i] = splitAt(position);
    Chunk& chunk = chunks_[c];
    chunk.bytes += piece.length;
    length_ += piece.length;
    // Bytes recorded right behind the piece in front of them (an edit read
    // in parts) make that piece longer.
    if (i > 0) {
        Piece& prev = chunk.pieces[i - 1];
        if (prev.recorded == piece.recorded && prev.start + prev.length == piece.start) {
            prev.length += piece.length;
            return;
        }
    }
    chunk.pieces.insert(chunk.pieces.begin() + static_cast<ptrdiff_t>(i), piece);
    // A chunk past twice kChunkPieces pieces keeps its first kChunkPieces, and the rest move to a
    // new chunk after it, with both byte counts adjusted.
    if (chunk.pieces.size() > 2 * kChunkPieces) {
        Chunk second;
        second.pieces.assign(chunk.pieces.begin() + kChunkPieces, chunk.pieces.end());
        chunk.pieces.resize(kChunkPieces);
        for (const Piece& p : second.pieces)
            second.bytes += p.length;
        chunk.bytes -= second.bytes;
        chunks_.insert(chunks_.begin() + static_cast<ptrdiff_t>(c) + 1, std::move(second));
    }
}

// Erasing first means the insert lands at `position` of the text without the removed bytes.
void PieceList::replace(int64_t position, int64_t removed, const Piece& inserted)
{
    if (removed > 0)
        erase(position, removed);
    if (inserted.length > 0)
        insert(position, inserted);
}

std::vector<NormalEdit> normalEdits(const PieceList& pieces, int64_t baseLength)
{
    // Bytes of the base text stay in their order (edits only take them out
    // or put recorded bytes between them), so the text is the base with
    // each gap between the kept stretches replaced by the recorded pieces
    // that stand there.
    std::vector<NormalEdit> edits;
    int64_t out = 0;        // position in the edited text
    int64_t baseCursor = 0; // end of the base bytes kept so far
    NormalEdit run;
    bool running = false;
    // Ends a run at the next kept base byte, recording the base bytes skipped. For example, base
    // length 10 with pieces base{0,3}, recorded R{2}, base{5,5} gives one edit: position 3,
    // removed 2, inserted R. A gap with no recorded run yields an edit that only removes.
    auto close = [&](int64_t nextBase) {
        if (!running && nextBase == baseCursor)
            return;
        if (!running)
            run.position = out;
        run.removed = nextBase - baseCursor;
        edits.push_back(std::move(run));
        run = {};
        running = false;
    };
    pieces.forEach([&](const PieceList::Piece& p) {
        if (p.recorded) {
            if (!running) {
                running = true;
                run.position = out;
            }
            run.inserted.push_back(p);
            out += p.length;
            return;
        }
        close(p.start);
        out += p.length;
        baseCursor = p.start + p.length;
    });
    close(baseLength);
    return edits;
}

bool readAllAt(const os::File& file, char* bytes, size_t size, int64_t offset)
{
    // readAt reads short only at the end of the file.
    return file.readAt(offset, bytes, size) == static_cast<int64_t>(size);
}

} // namespace yb::recovery
