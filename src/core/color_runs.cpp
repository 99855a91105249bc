/*
 * Keeps a coloring of a text as runs: starts_ holds each run's start plus a final entry for the
 * length, colors_ holds one color per run, and run i covers start(i) up to start(i + 1). Edits
 * that only grow or shrink one run go through shiftAfter, which moves later starts lazily: entries
 * after step_ are stored without the pending stepDelta_. Changes to the shape of the vectors run
 * after normalize has applied that delta, and mergeAt joins equal neighbours at the junctions they
 * make.
 */
#include "core/color_runs.h"

#include <algorithm>

namespace yb {

ColorRuns::ColorRuns(int64_t length)
{
    reset(length);
}

void ColorRuns::reset(int64_t length)
{
    starts_.assign({0, std::max<int64_t>(length, 0)});
    colors_.assign({Default});
    // With step_ at the last entry and no delta, nothing is pending.
    step_ = 1;
    stepDelta_ = 0;
}

int64_t ColorRuns::length() const
{
    return start(starts_.size() - 1);
}

size_t ColorRuns::runAt(int64_t pos) const
{
    size_t lo = 0;
    size_t hi = colors_.size() - 1;
    while (lo < hi) {
        // Rounding mid up keeps lo moving, so the loop ends. With starts {0,5,9,12}, pos 5 gives
        // run 1, pos 4 gives run 0, and any pos past the end gives the last run.
        const size_t mid = (lo + hi + 1) / 2;
        if (start(mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void ColorRuns::shiftAfter(size_t i, int64_t delta)
{
    if (delta == 0)
        return;
    // Entries up to step_ hold true values and later ones lack stepDelta_. For example, from
    // stored {0,5,9,12} with step 3, shiftAfter(1, 2) only records step 1 and delta 2; a following
    // shiftAfter(2, 1) adds 2 to entry 2 and records step 2, delta 3.
    if (stepDelta_ != 0) {
        // Move the step to i, touching only the entries in between.
        if (i >= step_) {
            for (size_t j = step_ + 1; j <= i; ++j)
                starts_[j] += stepDelta_;
        } else {
            for (size_t j = i + 1; j <= step_; ++j)
                starts_[j] -= stepDelta_;
        }
    }
    step_ = i;
    stepDelta_ += delta;
}

void ColorRuns::normalize()
{
    if (stepDelta_ != 0) {
        for (size_t j = step_ + 1; j < starts_.size(); ++j)
            starts_[j] += stepDelta_;
    }
    stepDelta_ = 0;
    step_ = starts_.size() - 1;
}

void ColorRuns::splitAt(int64_t pos)
{
    // There is no split at the text's ends or at an existing boundary, and the new run copies the
    // color of the run it splits. Because step_ is reset to the end without applying a delta,
    // callers normalize first.
    if (pos <= 0 || pos >= length())
        return;
    const size_t r = runAt(pos);
    if (start(r) == pos)
        return;
    starts_.insert(starts_.begin() + r + 1, pos);
    colors_.insert(colors_.begin() + r + 1, colors_[r]);
    step_ = starts_.size() - 1;
}

void ColorRuns::mergeAt(size_t i)
{
    if (i == 0 || i >= colors_.size() || colors_[i - 1] != colors_[i])
        return;
    starts_.erase(starts_.begin() + i);
    colors_.erase(colors_.begin() + i);
    step_ = starts_.size() - 1;
}

void ColorRuns::insert(int64_t pos, int64_t n, Color color)
{
    const int64_t len = length();
    if (n <= 0)
        return;
    pos = std::clamp<int64_t>(pos, 0, len);
    // An empty text has one empty run, which takes the new color and grows.
    if (len == 0) {
        colors_[0] = color;
        shiftAfter(0, n);
        return;
    }
    // Growing a neighbouring run of the same color needs no new run, only shifted starts; the run
    // before pos is tried first.
    if (pos > 0) {
        const size_t a = runAt(pos - 1);
        if (colors_[a] == color) {
            shiftAfter(a, n);
            return;
        }
    }
    if (pos < len) {
        const size_t b = runAt(pos);
        if (start(b) == pos && colors_[b] == color) {
            shiftAfter(b, n);
            return;
        }
    }
    // Otherwise a new run goes in. With starts {0,5,9} and colors {A,B}, insert(7, 2, C) splits to
    // {0,5,7,9}, inserts to get {0,5,7,7,9} with {A,B,C,B}, and the shift gives {0,5,7,9,11}.
    normalize();
    splitAt(pos);
    size_t k = colors_.size();
    if (pos < len)
        k = runAt(pos); // a run starts exactly at pos now
    starts_.insert(starts_.begin() + k, pos);
    colors_.insert(colors_.begin() + k, color);
    step_ = starts_.size() - 1;
    shiftAfter(k, n);
}

void ColorRuns::erase(int64_t pos, int64_t n)
{
    const int64_t len = length();
    pos = std::clamp<int64_t>(pos, 0, len);
    n = std::min(n, len - pos);
    if (n <= 0)
        return;
    const int64_t end = pos + n;
    const size_t a = runAt(pos);
    const size_t b = runAt(end - 1);
    if (a == b) {
        const bool whole = start(a) == pos && start(a + 1) == end;
        shiftAfter(a, -n);
        // When the erase emptied the whole run, its entry goes and the two runs that now meet may
        // merge; the only run is kept even when it becomes empty.
        if (whole && colors_.size() > 1) {
            normalize();
            starts_.erase(starts_.begin() + a);
            colors_.erase(colors_.begin() + a);
            step_ = starts_.size() - 1;
            mergeAt(a);
        }
        return;
    }
    normalize();
    const int64_t headStart = start(a);
    const int64_t tailEnd = start(b + 1);
    const Color headColor = colors_[a];
    const Color tailColor = colors_[b];
    const bool keepHead = headStart < pos;
    const bool keepTail = tailEnd > end;
    // Runs a..b are replaced by what the erase leaves of them: the head of run a and the tail of
    // run b, which now begins at pos. With starts {0,5,9,12} and colors {A,B,C}, erase(3, 7) gives
    // {0,3,5} and {A,C}.
    starts_.erase(starts_.begin() + a, starts_.begin() + b + 1);
    colors_.erase(colors_.begin() + a, colors_.begin() + b + 1);
    size_t at = a;
    if (keepHead) {
        starts_.insert(starts_.begin() + at, headStart);
        colors_.insert(colors_.begin() + at, headColor);
        ++at;
    }
    if (keepTail) {
        starts_.insert(starts_.begin() + at, pos);
        colors_.insert(colors_.begin() + at, tailColor);
        ++at;
    }
    for (size_t j = at; j < starts_.size(); ++j)
        starts_[j] -= n;
    // A single empty run of the head color is put back, so the object still has a run.
    if (colors_.empty()) { // the whole text went
        starts_.insert(starts_.begin(), 0);
        colors_.push_back(headColor);
    }
    step_ = starts_.size() - 1;
    mergeAt(keepHead ? a + 1 : a); // the one junction the erase made
}

void ColorRuns::setColor(int64_t from, int64_t to, Color color)
{
    const int64_t len = length();
    from = std::clamp<int64_t>(from, 0, len);
    to = std::clamp<int64_t>(to, 0, len);
    if (from >= to)
        return;
    normalize();
    // After both splits, runs i..j-1 cover exactly from..to and collapse into run i.
    splitAt(from);
    splitAt(to);
    const size_t i = runAt(from);
    // runAt(len) would name the last run, not the end past it.
    const size_t j = to == len ? colors_.size() : runAt(to);
    starts_.erase(starts_.begin() + i + 1, starts_.begin() + j);
    colors_.erase(colors_.begin() + i + 1, colors_.begin() + j);
    colors_[i] = color;
    step_ = starts_.size() - 1;
    // Merging at i + 1 first keeps index i valid for the second merge.
    mergeAt(i + 1);
    mergeAt(i);
}

void ColorRuns::assign(int64_t length, const std::vector<TextColorRange>& ranges)
{
    length = std::max<int64_t>(length, 0);
    starts_.clear();
    colors_.clear();
    auto append = [this](int64_t from, Color color) {
        if (!colors_.empty() && colors_.back() == color)
            return;
        starts_.push_back(from);
        colors_.push_back(color);
    };
    int64_t pos = 0;
    for (const TextColorRange& r : ranges) {
        // Clamping from to pos drops the part of a range that overlaps the one before, and ranges
        // lying behind pos vanish. Length 10 with {2,4,A} and {3,6,B} gives starts {0,2,4,6,10}
        // and colors {Default,A,B,Default}.
        const int64_t from = std::clamp<int64_t>(r.from, pos, length);
        const int64_t to = std::clamp<int64_t>(r.to, 0, length);
        if (from >= to)
            continue;
        if (from > pos)
            append(pos, Default);
        append(from, r.color);
        pos = to;
    }
    if (pos < length || colors_.empty())
        append(pos, Default);
    starts_.push_back(length);
    step_ = starts_.size() - 1;
    stepDelta_ = 0;
}

void ColorRuns::insertRuns(int64_t pos, int64_t n, const std::vector<TextColorRange>& ranges)
{
    if (n <= 0)
        return;
    const int64_t len = length();
    pos = std::clamp<int64_t>(pos, 0, len);
    normalize();
    std::vector<int64_t> starts;
    std::vector<Color> colors;
    starts.reserve(starts_.size() + 2 * ranges.size() + 2);
    colors.reserve(colors_.size() + 2 * ranges.size() + 2);
    auto append = [&](int64_t from, Color color) {
        if (!colors.empty() && starts.back() == from) { // the run before was empty
            starts.pop_back();
            colors.pop_back();
        }
        if (!colors.empty() && colors.back() == color)
            return;
        starts.push_back(from);
        colors.push_back(color);
    };
    size_t i = 0;
    for (; i < colors_.size() && starts_[i] < pos; ++i)
        append(starts_[i], colors_[i]);
    const int64_t end = pos + n;
    int64_t at = pos;
    for (const TextColorRange& r : ranges) {
        // Ranges are positions in the text after insertion, clipped to pos..pos+n; any gaps
        // between them get Default.
        const int64_t from = std::clamp<int64_t>(r.from, at, end);
        const int64_t to = std::clamp<int64_t>(r.to, 0, end);
        if (from >= to)
            continue;
        if (from > at)
            append(at, Default);
        append(from, r.color);
        at = to;
    }
    if (at < end)
        append(at, Default);
    // With starts {0,5,9} and colors {A,B}, insertRuns(5, 2, {{5,7,A}}) merges the new A into run
    // 0 and resumes B at 7, giving {0,7,11} and {A,B}.
    if (pos < len) {
        // The run that held pos goes on behind the inserted bytes.
        append(end, colors_[i < colors_.size() && starts_[i] == pos ? i : i - 1]);
        for (; i < colors_.size(); ++i)
            if (starts_[i] > pos)
                append(starts_[i] + n, colors_[i]);
    }
    starts.push_back(len + n);
    starts_ = std::move(starts);
    colors_ = std::move(colors);
    step_ = starts_.size() - 1;
    stepDelta_ = 0;
}

std::vector<TextColorRange> ColorRuns::runsIn(int64_t from, int64_t to) const
{
    std::vector<TextColorRange> out;
    forEach(from, to, [&](int64_t a, int64_t b, Color c) { out.push_back({a, b, c}); });
    return out;
}

ColorRuns::Color ColorRuns::colorAt(int64_t pos) const
{
    // A position at or past the end gives the last run's color, and a negative one gives the first
    // run's color.
    if (pos >= length())
        return colors_.back();
    return colors_[runAt(std::max<int64_t>(pos, 0))];
}

} // namespace yb
