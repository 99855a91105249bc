#include "editor/keyboard_editing.h"

#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

constexpr char kFullWidthSpace[] = "\x81\x40";
constexpr char kHorizontal[] = "\x84\x9f";  // ─
constexpr char kVertical[] = "\x84\xa0";    // │

// Two half-width spaces put in front of every line of a block (indent), or
// at most two taken from the front of every line (unindent), fed the block
// run by run; a line ends at CR LF, a lone CR or a lone LF, as in the text
// buffer, and a run may end anywhere, also between CR and LF.
class BlockShift {
public:
    BlockShift(bool indent, size_t size) : indent_(indent) { out_.reserve(indent ? size + 16 : size); }

    void feed(std::string_view run)
    {
        size_t i = 0;
        while (i < run.size()) {
            if (afterCr_) {
                afterCr_ = false;
                if (run[i] == '\n') { // the LF of a CR LF
                    out_ += '\n';
                    ++i;
                    continue;
                }
            }
            if (lineStart_)
                startLine();
            for (; dropLeft_ > 0 && i < run.size() && run[i] == ' '; ++i)
                --dropLeft_;
            if (i == run.size())
                return;
            dropLeft_ = 0;
            const size_t end = run.find_first_of("\r\n", i);
            if (end == std::string_view::npos) {
                out_.append(run.substr(i));
                return;
            }
            out_.append(run.substr(i, end + 1 - i));
            lineStart_ = true;
            afterCr_ = run[end] == '\r';
            i = end + 1;
        }
    }

    // The block's last line has no line end and may be empty.
    std::string finish()
    {
        if (lineStart_)
            startLine();
        return std::move(out_);
    }

private:
    void startLine()
    {
        lineStart_ = false;
        if (indent_)
            out_ += "  ";
        else
            dropLeft_ = 2;
    }

    bool indent_;
    std::string out_;
    bool lineStart_ = true; // the next byte starts a line
    bool afterCr_ = false;  // the last byte was a CR
    int dropLeft_ = 0;      // leading spaces still to take from this line
};

std::string_view twoBytesAt(std::string_view line, int64_t x)
{
    if (x < 0 || x >= static_cast<int64_t>(line.size()))
        return {};
    return line.substr(static_cast<size_t>(x), 2);
}

} // namespace

std::string autoIndent(std::string_view previousLine, int64_t enterCol, bool byteInsMode,
                       int byteIns)
{
    if (byteInsMode)
        return std::string(static_cast<size_t>(std::clamp(byteIns, 0, kMaxSpacesPerKey)), ' ');
    const std::string_view l = previousLine;
    if (l.empty())
        return {};
    std::string indent;
    if (sjis::isLeadValue(static_cast<unsigned char>(l[0]))) {
        // A line that starts full-width gets only full-width spaces.
        for (int64_t j = 0; j + 1 < enterCol && j + 1 < static_cast<int64_t>(l.size()); j += 2) {
            if (l.substr(static_cast<size_t>(j), 2) != kFullWidthSpace)
                break;
            indent += kFullWidthSpace;
        }
        return indent;
    }
    if (enterCol <= 0)
        return {};
    const size_t count = l.find_first_not_of(" \t");
    const size_t n = std::min<int64_t>(count == std::string_view::npos ? l.size() : count, enterCol);
    return std::string(l.substr(0, n));
}

BlockLines blockLineRange(int64_t startLine, int64_t endLine, int64_t endCol)
{
    // A selection that ends at the start of a line does not take that line;
    // it always takes the line it starts on.
    const int64_t last = (endCol == 0 && endLine > startLine) ? endLine - 1 : endLine;
    return {startLine, last};
}

std::string blockIndent(std::string_view block)
{
    BlockShift shift(true, block.size());
    shift.feed(block);
    return shift.finish();
}

std::string blockUnindent(std::string_view block)
{
    BlockShift shift(false, block.size());
    shift.feed(block);
    return shift.finish();
}

std::string blockIndent(const TextSnapshot& block)
{
    BlockShift shift(true, size_t(block.size()));
    block.forEachRun([&](std::string_view run) { shift.feed(run); });
    return shift.finish();
}

std::string blockUnindent(const TextSnapshot& block)
{
    BlockShift shift(false, size_t(block.size()));
    block.forEachRun([&](std::string_view run) { shift.feed(run); });
    return shift.finish();
}

BoxNeighbours boxNeighbours(std::optional<std::string_view> lineAbove, std::string_view line,
                            std::optional<std::string_view> lineBelow, int64_t x)
{
    BoxNeighbours n;
    if (x > 0 && x <= static_cast<int64_t>(line.size())) {
        const int64_t from = std::max<int64_t>(0, x - 2);
        n.before = std::string(line.substr(static_cast<size_t>(from), static_cast<size_t>(x - from)));
    }
    n.at = std::string(twoBytesAt(line, x));
    if (lineAbove)
        n.up = std::string(twoBytesAt(*lineAbove, x));
    if (lineBelow)
        n.down = std::string(twoBytesAt(*lineBelow, x));
    return n;
}

std::string boxDrawingChar(BoxArrow arrow, const BoxNeighbours& n)
{
    const bool b = n.before == kHorizontal;
    const bool a = n.at == kHorizontal;
    switch (arrow) {
    case BoxArrow::Left:
        return "\x84\xa7";                        // ┤
    case BoxArrow::Up:
        if (b && a) return "\x84\xa8";            // ┴
        if (b) return "\x84\xa3";                 // ┘
        if (a) return "\x84\xa4";                 // └
        return "\x84\xa5";                        // ├
    case BoxArrow::Right:
        if (n.up == kVertical && n.down == kVertical)
            return b ? "\x84\xa9" : "\x84\xa5";   // ┼ or ├
        if (n.up == kVertical) return "\x84\xa4"; // └
        return kHorizontal;                       // ─
    case BoxArrow::Down:
        if (b && a) return "\x84\xa6";            // ┬
        if (b) return "\x84\xa2";                 // ┐
        if (a) return "\x84\xa1";                 // ┌
        return kVertical;                         // │
    }
    return {};
}

} // namespace yb
