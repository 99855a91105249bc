// Text colours of the editor as runs over byte positions, kept beside the
// buffer and never written to files. Plain C++, no Qt.
//
// The runs partition the whole text: run i covers [start(i), start(i + 1)).
// An edit moves every later boundary, so the boundaries after the last edit
// carry a pending shift that is applied lazily (only as far as the next
// edit needs): typing in one place costs the same whatever the number of
// runs behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yb {

// One coloured range [from, to) for ColorRuns::assign; colour as 0xAARRGGBB.
struct TextColorRange {
    int64_t from;
    int64_t to;
    uint32_t color;
};

class ColorRuns {
public:
    using Color = uint32_t;                      // 0xAARRGGBB
    static constexpr Color Default = 0xFF000000; // black

    explicit ColorRuns(int64_t length = 0);

    // All text in the default colour.
    void reset(int64_t length);
    int64_t length() const;
    size_t runCount() const { return colors_.size(); }

    // Inserted text takes `color`; it joins a neighbouring run of that colour.
    void insert(int64_t pos, int64_t n, Color color);
    void erase(int64_t pos, int64_t n);
    void setColor(int64_t from, int64_t to, Color color);
    // All of a text of `length` bytes in the default colour, then each range
    // in its colour, at once: time linear in the number of ranges. The
    // ranges are sorted and do not overlap; a range reaching back over an
    // earlier one is cut to begin where that one ends, and ranges are
    // clamped to the text.
    void assign(int64_t length, const std::vector<TextColorRange>& ranges);

    // Inserts n bytes at pos coloured by `ranges` (in positions after the
    // insertion, sorted, not overlapping; bytes they leave out take the
    // default colour), at once: time linear in the number of runs.
    void insertRuns(int64_t pos, int64_t n, const std::vector<TextColorRange>& ranges);
    // The runs overlapping [from, to), clipped to it.
    std::vector<TextColorRange> runsIn(int64_t from, int64_t to) const;

    // Colour of the byte at pos; at the end of the text, that of the last byte.
    Color colorAt(int64_t pos) const;

    // Calls f(start, end, color) for each run overlapping [from, to), clipped
    // to it, in order.
    template <class F>
    void forEach(int64_t from, int64_t to, F&& f) const
    {
        if (from >= to)
            return;
        for (size_t r = runAt(from); r < colors_.size(); ++r) {
            const int64_t s = start(r);
            if (s >= to)
                break;
            const int64_t e = start(r + 1);
            f(s < from ? from : s, e > to ? to : e, colors_[r]);
        }
    }

private:
    int64_t start(size_t i) const { return starts_[i] + (i > step_ ? stepDelta_ : 0); }
    size_t runAt(int64_t pos) const;
    void shiftAfter(size_t i, int64_t delta);
    void normalize();
    void splitAt(int64_t pos);
    void mergeAt(size_t i); // merges run i into run i - 1 when their colours match

    // starts_ has one entry per run plus the text length at the end. Entries
    // after index step_ still lack stepDelta_.
    std::vector<int64_t> starts_;
    std::vector<Color> colors_;
    size_t step_ = 0;
    int64_t stepDelta_ = 0;
};

} // namespace yb
