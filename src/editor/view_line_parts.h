// Where the parts of very long lines end (see splitIntoParts), kept per line
// so that drawing or moving the caret does not split the whole line again,
// with what is known of each part's rows (word wrap) or width (one row).
// An edit inside a line splits it again only from the part it touches until
// the new cuts meet the old ones; the parts the edit did not touch keep what
// was known of them. Lines of at most kPartMaxBytes are one part and are not
// kept.
#pragma once

#include "editor/line_width.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace yb {

class TextBuffer;

class LinePartIndex {
public:
    struct Line {
        std::vector<size_t> cuts; // within the line: first 0, last the line's length
        std::vector<int> rows;    // rows of each part once laid out; -1 unknown
        // Without word wrap: each part's width once measured, and where the
        // parts start (1/64 pixel) as far as they were added up.
        std::vector<PieceWidth> widths;
        std::vector<bool> measured;
        std::vector<int64_t> starts{0};
        qreal width = -1; // of the whole row, or an estimate of it
        uint64_t used = 0;

        // From part k on, the starts are to be added up again.
        void startsChangedAfter(size_t k)
        {
            if (starts.size() > k + 1)
                starts.resize(k + 1);
        }
        void setWidth(size_t k, const PieceWidth& w)
        {
            if (measured[k] && widths[k] == w)
                return;
            widths[k] = w;
            measured[k] = true;
            startsChangedAfter(k);
        }
    };

    // The parts of a line longer than kPartMaxBytes.
    std::shared_ptr<Line> get(const TextBuffer& buf, int64_t line);

    // After an edit inside one line that added or removed no line end: at
    // offset `at` of the line `removed` bytes were replaced by `inserted`.
    void lineEdited(const TextBuffer& buf, int64_t line, int64_t at, int64_t removed, int64_t inserted);
    // After any other edit: the old lines first..last were replaced, the
    // lines after them moved by `delta`.
    void linesReplaced(int64_t first, int64_t last, int64_t delta);
    void clear() { lines_.clear(); }
    // The row counts and widths depend on the font and the wrap width.
    void forgetLayout();

    size_t size() const { return lines_.size(); }
    // The widest of the lines' widths (without word wrap).
    qreal widest() const;

private:
    static constexpr size_t kMaxLines = 64;

    std::map<int64_t, std::shared_ptr<Line>> lines_;
    uint64_t clock_ = 0;
};

} // namespace yb
