#include "tools/tag_colour_ranges.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <array>
#include <string>

namespace yb {

namespace {

// One pass: the position of the opening delimiter waiting for its closing
// one, and the ranges found so far.
class Pass {
public:
    explicit Pass(uint32_t color) : color_(color) {}

    // An opening delimiter takes over from one still waiting.
    void open(int64_t pos) { openAt_ = pos; }
    bool waiting() const { return openAt_ >= 0; }
    // A closing delimiter of closeLength bytes at pos ends the waiting range.
    void close(int64_t pos, int64_t closeLength)
    {
        ranges_.push_back({openAt_, pos + closeLength, color_});
        openAt_ = -1;
    }
    std::vector<TextColorRange> take() { return std::move(ranges_); }

private:
    uint32_t color_;
    int64_t openAt_ = -1;
    std::vector<TextColorRange> ranges_;
};

// The three passes, fed the text piece by piece in one forward walk. Only
// the bytes that may start a delimiter where a character starts are looked
// at: "<" (a tag, perhaps a comment), ">", the double quote, and "-" (the
// end of a comment).
class TagWalker {
public:
    static constexpr size_t Lookahead = 3; // bytes a delimiter reaches past its first

    TagWalker()
    {
        for (int b = 0; b < 256; ++b)
            kind_[b] = sjis::isLeadValue(static_cast<unsigned char>(b)) ? Lead : Plain;
        for (unsigned char b : {'<', '>', '"', '-'})
            kind_[b] = Delimiter;
    }

    // Positions [base, base + count) of the text; piece holds them and up to
    // Lookahead bytes after them, as far as the text goes.
    void walk(std::string_view piece, size_t count, int64_t base)
    {
        size_t i = skipTrail_ ? 1 : 0;
        skipTrail_ = false;
        for (; i < count; ++i) {
            const auto b = static_cast<unsigned char>(piece[i]);
            switch (kind_[b]) {
            case Plain:
                break;
            case Lead:
                // The next byte is this character's second one.
                if (++i == count)
                    skipTrail_ = true;
                break;
            case Delimiter:
                delimiter(b, piece.substr(i, Lookahead + 1), base + static_cast<int64_t>(i));
                break;
            }
        }
    }

    std::vector<TextColorRange> result()
    {
        return paintOver(paintOver(tags_.take(), quoted_.take()), comments_.take());
    }

private:
    enum Kind : unsigned char { Plain, Lead, Delimiter };

    void delimiter(unsigned char b, std::string_view here, int64_t pos)
    {
        switch (b) {
        case '<':
            tags_.open(pos);
            if (here.starts_with("<!--"))
                comments_.open(pos);
            break;
        case '>':
            if (tags_.waiting())
                tags_.close(pos, 1);
            break;
        case '"':
            if (quoted_.waiting())
                quoted_.close(pos, 1);
            else
                quoted_.open(pos);
            break;
        case '-':
            if (comments_.waiting() && here.starts_with("-->"))
                comments_.close(pos, 3);
            break;
        }
    }

    std::array<Kind, 256> kind_{};
    bool skipTrail_ = false; // the piece before ended on a lead byte
    Pass tags_{tagcolour::Tag};
    Pass quoted_{tagcolour::Quoted};
    Pass comments_{tagcolour::Comment};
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
    TagWalker walker;
    walker.walk(text, text.size(), 0);
    return walker.result();
}

std::vector<TextColorRange> tagColourRanges(const TextBuffer& text, const std::function<void(int64_t)>& progress)
{
    TagWalker walker;
    constexpr int64_t kPiece = 1 << 20;
    const int64_t length = text.length();
    std::string piece;
    for (int64_t pos = 0; pos < length; pos += kPiece) {
        const int64_t count = std::min(kPiece, length - pos);
        piece = text.substr(pos, count + static_cast<int64_t>(TagWalker::Lookahead));
        walker.walk(piece, static_cast<size_t>(count), pos);
        if (progress)
            progress(pos + count);
    }
    return walker.result();
}

} // namespace yb
