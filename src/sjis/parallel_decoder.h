// Shift-JIS (code page 932) decoded on several threads at once, for long
// texts (the clipboard's copy of a whole document). Plain C++, no Qt.
//
// The text comes in batches of pieces (see sjis::Decoder for pieces). A
// batch is cut into parts that each begin a character without looking back:
// right after a byte below 0x40, which is neither a lead nor a trail byte, a
// new character always begins. The parts are measured at once on a few
// threads, each taking the next part left (sjis::DecodedLength: exact in
// UTF-16, an upper bound in UTF-8 that is exact but for the few characters
// of two UTF-8 bytes), so each gets its own place in the one output, and
// then decoded there by the ordinary decoders the same way. The output is
// exactly what they give for the whole text in one piece.
//
// Use: plan(batch) -> room; make room at dst; decode(dst) -> written; the
// next batch likewise; finish(dst) after the last batch. The pieces' bytes
// must stay put from plan() to the end of decode(); nothing else is kept.
#pragma once

#include "sjis/sjis.h"
#include "sjis/utf8_decoder.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sjis {

// Unit is char (UTF-8) or char16_t (UTF-16).
template <class Unit>
class ParallelDecoder {
public:
    // A part is no shorter than this unless told (below it starting a
    // thread costs more than it saves).
    static constexpr size_t kMinPartBytes = size_t(1) << 20;
    // Parts per thread at most.
    static constexpr size_t kPartsPerThread = 4;

    // Threads to use: unless told, the machine's cores that the load of the
    // last minute left idle (at least one).
    explicit ParallelDecoder(unsigned threads = 0, size_t minPartBytes = kMinPartBytes);

    // Cuts the batch into parts and measures them. Returns the room (in
    // units) decode() needs.
    size_t plan(std::span<const std::string_view> pieces);
    // Decodes the batch planned last to dst, which has the room plan() gave.
    // Returns the units written.
    size_t decode(Unit* dst);
    // Ends the text: a lead byte that ended it becomes U+FFFD. Needs room for
    // one character (three units); returns the units written.
    size_t finish(Unit* dst);

    // Parts of the batch planned last (1 when it is decoded on this thread
    // alone).
    size_t partCount() const { return parts_.size(); }

private:
    using Serial = std::conditional_t<std::is_same_v<Unit, char>, Utf8Decoder, Decoder>;
    // Bytes [begin, end) of the batch, as offsets into its pieces.
    struct Position {
        size_t piece = 0;
        size_t offset = 0;
    };
    struct Part {
        Position begin, end;
        size_t at = 0;   // where its output goes
        size_t room = 0; // units it may write
        size_t written = 0;
    };
    template <class Fn>
    void forEachRun(const Part& part, Fn&& fn) const;
    size_t measure(const Part& part, bool first) const;
    void decodePart(Part& part, Serial& decoder, Unit* dst) const;

    unsigned threads_;
    size_t minPartBytes_;
    Serial carry_; // the decoder of the first part, which continues the last batch
    std::vector<std::string_view> pieces_;
    std::vector<Part> parts_;
};

extern template class ParallelDecoder<char>;
extern template class ParallelDecoder<char16_t>;

} // namespace sjis
