/*
 * Builds the Insert menu's date and time texts. number pads digits, weekdayName takes the weekday
 * from std::chrono, and eraOf asks ICU's Japanese calendar for the era name and year; formatMoment
 * joins these with Shift-JIS literals made from UTF-8 by sjis::fromUtf8.
 */
#include "tools/date_format.h"

#include "sjis/sjis.h"

#include <unicode/calendar.h>
#include <unicode/fieldpos.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace yb {

namespace {

const icu::Locale& japaneseCalendarLocale()
{
    static const icu::Locale locale("ja_JP@calendar=japanese");
    return locale;
}

std::string number(int n, int width = 0)
{
    char buf[16];
    // Width 0 gives no padding; width 4 turns year 5 into "0005", width 2 turns minute 7 into
    // "07".
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

std::string fromIcu(const icu::UnicodeString& s)
{
    return sjis::fromUnicode(std::u16string_view(s.getBuffer(), static_cast<size_t>(s.length())));
}

} // namespace

std::string weekdayName(int year, int month, int day)
{
    static const char* const names[] = {"日", "月", "火", "水", "木", "金", "土"};
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // c_encoding gives 0 for Sunday to 6 for Saturday, the order of names.
    return sjis::fromUtf8(names[weekday(sys_days(ymd)).c_encoding()]);
}

EraYear eraOf(int year, int month, int day)
{
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // Noon of that day in UTC, read back in a UTC calendar: no time zone
    // can move the date.
    const double days = sys_days(ymd).time_since_epoch().count();
    // Days since 1970-01-01 become milliseconds of noon: for 1970-01-02, days is 1 and noon is (24
    // + 12) × 3600 × 1000 = 129600000.
    const UDate noon = (days * 24.0 + 12.0) * 3600.0 * 1000.0;

    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes over the cloned GMT zone; on failure the result is an empty name with
    // year 0.
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), japaneseCalendarLocale(), status));
    if (U_FAILURE(status))
        return {};
    cal->setTime(noon, status);
    const int32_t eraYear = cal->get(UCAL_YEAR, status);
    // "GGGG": the era's full name.
    icu::SimpleDateFormat eraFormat(icu::UnicodeString(u"GGGG"), japaneseCalendarLocale(), status);
    icu::UnicodeString name;
    icu::FieldPosition unused;
    eraFormat.format(*cal, name, unused);
    // status runs through setTime, get and format; a failure anywhere gives the empty result
    // rather than a partial one.
    if (U_FAILURE(status))
        return {};
    return {fromIcu(name), eraYear};
}

std::string formatMoment(DatePattern pattern, const LocalMoment& m)
{
    const std::string weekday = sjis::fromUtf8("(") + weekdayName(m.year, m.month, m.day) + sjis::fromUtf8(")");
    switch (pattern) {
    case DatePattern::Western:
        return number(m.year, 4) + "/" + number(m.month) + "/" + number(m.day) + weekday;
    case DatePattern::Era: {
        const EraYear era = eraOf(m.year, m.month, m.day);
        return era.name + number(era.year) + sjis::fromUtf8("年") + number(m.month) + sjis::fromUtf8("月") +
               number(m.day) + sjis::fromUtf8("日") + weekday;
    }
    case DatePattern::Time: {
        // Hours 0 and 12 both read 12: hour 0 gives "AM 12", hour 12 gives "PM 12".
        const int h12 = m.hour % 12 == 0 ? 12 : m.hour % 12;
        return std::string(m.hour < 12 ? "AM " : "PM ") + number(h12) + ":" + number(m.minute, 2);
    }
    }
    return {};
}

} // namespace yb
