#include "tools/tag_colour_ranges.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <array>
#include <string>

namespace yb {

namespace {

// One pass as a state machine fed every position where a character starts,
// in order: an open range waits for its closing delimiter; a new opening
// delimiter before it takes over.
class PairPass {
public:
    PairPass(std::string_view open, std::string_view close, uint32_t color)
        : open_(open), close_(close), color_(color)
    {
    }

    bool caresAbout(unsigned char b) const
    {
        return b == static_cast<unsigned char>(open_[0]) || b == static_cast<unsigned char>(close_[0]);
    }

    // The bytes from pos on begin with `here` (which holds at least as many
    // bytes as the longer delimiter, unless the text ends sooner).
    void at(int64_t pos, std::string_view here)
    {
        if (openAt_ >= 0 && here.starts_with(close_)) {
            ranges_.push_back({openAt_, pos + static_cast<int64_t>(close_.size()), color_});
            openAt_ = -1;
        } else if (here.starts_with(open_)) {
            openAt_ = pos;
        }
    }

    std::vector<TextColorRange> take() { return std::move(ranges_); }
    size_t lookahead() const { return std::max(open_.size(), close_.size()); }

private:
    std::string_view open_;
    std::string_view close_;
    uint32_t color_;
    int64_t openAt_ = -1;
    std::vector<TextColorRange> ranges_;
};

// Walks pieces of a text in order, telling the passes about every byte that
// starts a character and may start one of their delimiters.
template <size_t N>
class Walker {
public:
    explicit Walker(std::array<PairPass*, N> passes) : passes_(passes)
    {
        for (PairPass* p : passes_)
            lookahead_ = std::max(lookahead_, p->lookahead());
        for (int b = 0; b < 256; ++b)
            for (PairPass* p : passes_)
                if (p->caresAbout(static_cast<unsigned char>(b)))
                    wanted_[b] = true;
    }

    size_t lookahead() const { return lookahead_; }

    // Positions [base, base + count) of the text; piece holds them and as
    // many bytes after them as there are, up to the lookahead.
    void walk(std::string_view piece, size_t count, int64_t base)
    {
        for (size_t i = 0; i < count; ++i) {
            const auto b = static_cast<unsigned char>(piece[i]);
            if (trailNext_) {
                trailNext_ = false;
                continue;
            }
            if (sjis::isLeadValue(b)) {
                trailNext_ = true;
                continue;
            }
            if (!wanted_[b])
                continue;
            const std::string_view here = piece.substr(i, lookahead_);
            for (PairPass* p : passes_)
                if (p->caresAbout(b))
                    p->at(base + static_cast<int64_t>(i), here);
        }
    }

private:
    std::array<PairPass*, N> passes_;
    std::array<bool, 256> wanted_{};
    size_t lookahead_ = 1;
    bool trailNext_ = false; // the next byte is the second of a double-byte character
};

struct ThreePasses {
    PairPass tags{"<", ">", tagcolour::Tag};
    PairPass quoted{"\"", "\"", tagcolour::Quoted};
    PairPass comments{"<!--", "-->", tagcolour::Comment};
    Walker<3> walker{{&tags, &quoted, &comments}};

    std::vector<TextColorRange> result()
    {
        return paintOver(paintOver(tags.take(), quoted.take()), comments.take());
    }
};

void append(std::vector<TextColorRange>& out, const TextColorRange& r)
{
    if (r.from >= r.to)
        return;
    if (!out.empty() && out.back().to == r.from && out.back().color == r.color)
        out.back().to = r.to;
    else
        out.push_back(r);
}

} // namespace

std::vector<TextColorRange> pairedRanges(std::string_view text, std::string_view open, std::string_view close,
                                         uint32_t color)
{
    if (open.empty() || close.empty())
        return {};
    PairPass pass(open, close, color);
    Walker<1> walker({&pass});
    walker.walk(text, text.size(), 0);
    return pass.take();
}

std::vector<TextColorRange> paintOver(const std::vector<TextColorRange>& base,
                                      const std::vector<TextColorRange>& top)
{
    std::vector<TextColorRange> out;
    out.reserve(base.size() + top.size());
    size_t j = 0;
    for (const TextColorRange& r : base) {
        int64_t a = r.from;
        while (a < r.to) {
            // Top ranges wholly before a come first.
            while (j < top.size() && top[j].to <= a)
                append(out, top[j++]);
            if (j < top.size() && top[j].from < r.to) {
                append(out, {a, std::max(a, top[j].from), r.color});
                a = top[j].to; // covered up to there
            } else {
                append(out, {a, r.to, r.color});
                a = r.to;
            }
        }
    }
    while (j < top.size())
        append(out, top[j++]);
    return out;
}

std::vector<TextColorRange> tagColourRanges(std::string_view text)
{
    ThreePasses passes;
    passes.walker.walk(text, text.size(), 0);
    return passes.result();
}

std::vector<TextColorRange> tagColourRanges(const TextBuffer& text)
{
    ThreePasses passes;
    const size_t extra = passes.walker.lookahead() - 1;
    constexpr int64_t kPiece = 1 << 20;
    const int64_t length = text.length();
    std::string piece;
    for (int64_t pos = 0; pos < length; pos += kPiece) {
        const int64_t count = std::min(kPiece, length - pos);
        piece = text.substr(pos, count + static_cast<int64_t>(extra));
        passes.walker.walk(piece, static_cast<size_t>(count), pos);
    }
    return passes.result();
}

} // namespace yb
