// The texts the Insert menu puts into the document for a moment of local
// time: the Western date "2005/4/1(金)", the era date "平成17年4月1日(金)" and
// the time "PM 3:07". The results are Japanese whatever the system's locale:
// weekday names 日 to 土, era names from ICU's Japanese calendar (any era
// ICU knows), "AM"/"PM" with the 12-hour clock (0 o'clock reads 12). Plain
// C++; results are Shift-JIS bytes, ready for the editor.
#pragma once

#include <string>

namespace yb {

// A moment of the local calendar and clock, as the clock read it.
struct LocalMoment {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
};

// The items' tags choose the pattern.
enum class DatePattern { Western = 0, Era = 1, Time = 2 };

// Shift-JIS bytes of the moment in the pattern.
std::string formatMoment(DatePattern pattern, const LocalMoment& moment);

// "日" for Sunday to "土" for Saturday, as Shift-JIS bytes.
std::string weekdayName(int year, int month, int day);

struct EraYear {
    std::string name;  // Shift-JIS bytes, e.g. "平成"; empty if ICU has none
    int year = 0;      // year within the era, from 1
};
// The era of a date of the Gregorian calendar.
EraYear eraOf(int year, int month, int day);

} // namespace yb
