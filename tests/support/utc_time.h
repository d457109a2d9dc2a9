#pragma once

// A point in time from its UTC calendar fields (month 1 for January), for tests that set or
// expect file times.

#include <ctime>

namespace test_support {

inline std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return ::timegm(&fields);
}

}  // namespace test_support
