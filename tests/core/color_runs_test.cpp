// Colour runs beside the text: edits shift and trim them, colouring splits
// and merges them. Checked against a plain per-byte model.
#include "core/color_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using yb::ColorRuns;

namespace {

constexpr ColorRuns::Color Red = 0xFFFF0000;
constexpr ColorRuns::Color Blue = 0xFF0000FF;
constexpr ColorRuns::Color Black = ColorRuns::Default;

std::vector<ColorRuns::Color> expand(const ColorRuns& runs)
{
    std::vector<ColorRuns::Color> out;
    runs.forEach(0, runs.length(), [&](int64_t s, int64_t e, ColorRuns::Color c) {
        for (int64_t i = s; i < e; ++i)
            out.push_back(c);
    });
    return out;
}

TEST(ColorRunsTest, EditsShiftTrimAndInheritColours)
{
    ColorRuns runs(10);
    runs.setColor(3, 6, Red);
    EXPECT_EQ(runs.runCount(), 3u);
    runs.insert(0, 2, Black); // before: the run moves
    EXPECT_EQ(runs.colorAt(4), Black);
    EXPECT_EQ(runs.colorAt(5), Red);
    runs.insert(8, 1, Red); // at the run's end, red: the run grows
    EXPECT_EQ(runs.colorAt(8), Red);
    EXPECT_EQ(runs.runCount(), 3u);
    runs.erase(4, 3); // trims the run's head
    EXPECT_EQ(expand(runs), (std::vector<ColorRuns::Color>{Black, Black, Black, Black, Red, Red, Black, Black,
                                                           Black, Black}));
    runs.erase(4, 2); // the whole run goes; its neighbours merge
    EXPECT_EQ(runs.runCount(), 1u);
    EXPECT_EQ(runs.length(), 8);
}

TEST(ColorRunsTest, ColouringSplitsAndMergesRuns)
{
    ColorRuns runs(12);
    runs.setColor(2, 4, Red);
    runs.setColor(6, 8, Red);
    runs.setColor(4, 6, Red);
    EXPECT_EQ(runs.runCount(), 3u) << "three red pieces became one run";
    runs.setColor(3, 7, Blue);
    EXPECT_EQ(expand(runs), (std::vector<ColorRuns::Color>{Black, Black, Red, Blue, Blue, Blue, Blue, Red, Black,
                                                           Black, Black, Black}));
    runs.setColor(0, 12, Black);
    EXPECT_EQ(runs.runCount(), 1u);
}

TEST(ColorRunsTest, EmptyTextAndWholeTextEdits)
{
    ColorRuns runs(0);
    EXPECT_EQ(runs.colorAt(0), Black);
    runs.insert(0, 3, Red);
    EXPECT_EQ(runs.length(), 3);
    EXPECT_EQ(runs.colorAt(2), Red);
    runs.erase(0, 3);
    EXPECT_EQ(runs.length(), 0);
    runs.insert(0, 1, Blue);
    EXPECT_EQ(runs.colorAt(0), Blue);
    runs.erase(0, 100); // clamped
    EXPECT_EQ(runs.length(), 0);
}

// Random edits far apart and close together (exercising the lazy shift in
// both directions) agree with a per-byte model.
TEST(ColorRunsTest, RandomEditsMatchAByteModel)
{
    std::mt19937 rng(7);
    const ColorRuns::Color palette[] = {Black, Red, Blue};
    ColorRuns runs(200);
    std::vector<ColorRuns::Color> model(200, Black);
    int64_t cursor = 100;
    for (int step = 0; step < 4000; ++step) {
        const auto len = static_cast<int64_t>(model.size());
        const int op = static_cast<int>(rng() % 10);
        if (rng() % 4 == 0)
            cursor = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
        const ColorRuns::Color c = palette[rng() % 3];
        if (op < 4) {
            const int64_t n = 1 + rng() % 5;
            runs.insert(cursor, n, c);
            model.insert(model.begin() + cursor, n, c);
            cursor += n;
        } else if (op < 7) {
            const int64_t n = std::min<int64_t>(1 + rng() % 6, len - cursor);
            runs.erase(cursor, n);
            if (n > 0)
                model.erase(model.begin() + cursor, model.begin() + cursor + n);
        } else {
            const int64_t a = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
            const int64_t b = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
            runs.setColor(std::min(a, b), std::max(a, b), c);
            std::fill(model.begin() + std::min(a, b), model.begin() + std::max(a, b), c);
        }
        ASSERT_EQ(runs.length(), static_cast<int64_t>(model.size())) << "step " << step;
        if (step % 50 == 0) {
            ASSERT_EQ(expand(runs), model) << "step " << step;
            for (int64_t i = 0; i < static_cast<int64_t>(model.size()); i += 7)
                ASSERT_EQ(runs.colorAt(i), model[i]);
        }
        cursor = std::min<int64_t>(cursor, static_cast<int64_t>(model.size()));
    }
    EXPECT_EQ(expand(runs), model);
    // Neighbouring runs always differ in colour.
    ColorRuns::Color prev = 0;
    bool first = true;
    runs.forEach(0, runs.length(), [&](int64_t, int64_t, ColorRuns::Color c) {
        EXPECT_TRUE(first || c != prev);
        first = false;
        prev = c;
    });
}

// Assigning many ranges at once gives what colouring them one by one over a
// black text gives, merges touching ranges of one colour, and leaves runs
// that later edits shift like any others.
TEST(ColorRunsTest, AssignMatchesColouringOneByOne)
{
    const std::vector<yb::TextColorRange> ranges = {
        {0, 2, Red}, {2, 4, Red}, {4, 5, Blue}, {7, 9, Black}, {9, 12, Blue}, {15, 40, Red}};
    ColorRuns one(30);
    for (const yb::TextColorRange& r : ranges)
        one.setColor(r.from, r.to, r.color);
    ColorRuns all(5);
    all.setColor(1, 3, Blue); // replaced whole
    all.assign(30, ranges);
    EXPECT_EQ(all.length(), 30);
    EXPECT_EQ(expand(all), expand(one));
    EXPECT_EQ(all.runCount(), one.runCount());
    all.insert(3, 2, Red);
    all.erase(10, 4);
    one.insert(3, 2, Red);
    one.erase(10, 4);
    EXPECT_EQ(expand(all), expand(one));

    all.assign(6, {{2, 4, Red}, {3, 5, Blue}}); // the overlap is cut off the later range
    EXPECT_EQ(expand(all), (std::vector<ColorRuns::Color>{Black, Black, Red, Red, Blue, Black}));
    all.assign(0, {{0, 3, Red}});
    EXPECT_EQ(all.length(), 0);
    EXPECT_EQ(all.colorAt(0), Black);
}

} // namespace

namespace {

// Inserting bytes with colours of their own, anywhere, among edits of the
// other kinds, against the byte model; runsIn reads back what it holds.
TEST(ColorRunsTest, InsertedRunsMatchAByteModel)
{
    std::mt19937 rng(11);
    const ColorRuns::Color palette[] = {Black, Red, Blue};
    ColorRuns runs(0);
    std::vector<ColorRuns::Color> model;
    for (int step = 0; step < 3000; ++step) {
        const auto len = static_cast<int64_t>(model.size());
        const int64_t pos = static_cast<int64_t>(rng() % (len + 1));
        if (rng() % 3 == 0 && len > 0) {
            const int64_t n = std::min<int64_t>(1 + rng() % 8, len - pos);
            runs.erase(pos, n);
            model.erase(model.begin() + pos, model.begin() + pos + n);
        } else {
            const int64_t n = 1 + rng() % 12;
            std::vector<yb::TextColorRange> ranges;
            std::vector<ColorRuns::Color> inserted(static_cast<size_t>(n), Black);
            for (int64_t at = pos; at < pos + n;) {
                const int64_t to = std::min<int64_t>(pos + n, at + 1 + rng() % 4);
                if (rng() % 2) {
                    const ColorRuns::Color c = palette[rng() % 3];
                    ranges.push_back({at, to, c});
                    std::fill(inserted.begin() + (at - pos), inserted.begin() + (to - pos), c);
                }
                at = to + static_cast<int64_t>(rng() % 2); // gaps take black
            }
            runs.insertRuns(pos, n, ranges);
            model.insert(model.begin() + pos, inserted.begin(), inserted.end());
        }
        ASSERT_EQ(runs.length(), static_cast<int64_t>(model.size())) << "step " << step;
        if (step % 25 == 0)
            ASSERT_EQ(expand(runs), model) << "step " << step;
    }
    EXPECT_EQ(expand(runs), model);
    ColorRuns::Color prev = 0;
    bool first = true;
    runs.forEach(0, runs.length(), [&](int64_t, int64_t, ColorRuns::Color c) {
        EXPECT_TRUE(first || c != prev) << "neighbouring runs differ";
        first = false;
        prev = c;
    });
    // runsIn covers exactly the range asked for, in the model's colours.
    const int64_t from = runs.length() / 3, to = 2 * runs.length() / 3;
    int64_t at = from;
    for (const yb::TextColorRange& r : runs.runsIn(from, to)) {
        EXPECT_EQ(r.from, at);
        for (int64_t i = r.from; i < r.to; ++i)
            ASSERT_EQ(model[static_cast<size_t>(i)], r.color);
        at = r.to;
    }
    EXPECT_EQ(at, to);
}

} // namespace
