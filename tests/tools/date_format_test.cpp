// The three Insert-menu patterns over a table of moments: era boundaries,
// midnight and noon, every weekday, and no leading zeros.
#include "tools/date_format.h"

#include "sjis/sjis.h"

#include <gtest/gtest.h>

namespace {

using yb::DatePattern;
using yb::LocalMoment;

struct Case {
    LocalMoment moment;
    const char* western;
    const char* era;
    const char* time;
};

class DateFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(DateFormatTest, FormatsEveryPattern)
{
    const Case& c = GetParam();
    EXPECT_EQ(sjis::toUtf8(yb::formatMoment(DatePattern::Western, c.moment)), c.western);
    EXPECT_EQ(sjis::toUtf8(yb::formatMoment(DatePattern::Era, c.moment)), c.era);
    EXPECT_EQ(sjis::toUtf8(yb::formatMoment(DatePattern::Time, c.moment)), c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DateFormatTest,
    ::testing::Values(
        Case{{2005, 4, 1, 15, 7}, "2005/4/1(金)", "平成17年4月1日(金)", "PM 3:07"},
        // The last day of Showa and the first of Heisei.
        Case{{1989, 1, 7, 23, 59}, "1989/1/7(土)", "昭和64年1月7日(土)", "PM 11:59"},
        Case{{1989, 1, 8, 0, 0}, "1989/1/8(日)", "平成1年1月8日(日)", "AM 12:00"},
        // The last day of Heisei and the first of Reiwa.
        Case{{2019, 4, 30, 11, 59}, "2019/4/30(火)", "平成31年4月30日(火)", "AM 11:59"},
        Case{{2019, 5, 1, 12, 0}, "2019/5/1(水)", "令和1年5月1日(水)", "PM 12:00"},
        Case{{2006, 3, 5, 0, 30}, "2006/3/5(日)", "平成18年3月5日(日)", "AM 12:30"},
        Case{{2024, 12, 30, 9, 5}, "2024/12/30(月)", "令和6年12月30日(月)", "AM 9:05"},
        Case{{2024, 12, 31, 12, 59}, "2024/12/31(火)", "令和6年12月31日(火)", "PM 12:59"},
        Case{{2025, 1, 1, 13, 0}, "2025/1/1(水)", "令和7年1月1日(水)", "PM 1:00"},
        Case{{2025, 1, 2, 1, 1}, "2025/1/2(木)", "令和7年1月2日(木)", "AM 1:01"},
        Case{{2025, 1, 3, 10, 10}, "2025/1/3(金)", "令和7年1月3日(金)", "AM 10:10"},
        Case{{2025, 1, 4, 22, 45}, "2025/1/4(土)", "令和7年1月4日(土)", "PM 10:45"},
        Case{{1926, 12, 25, 6, 0}, "1926/12/25(土)", "昭和1年12月25日(土)", "AM 6:00"}));

} // namespace
