/*
 * Unpacks a 32-bit DOS date and time into calendar fields, and turns those fields, read as local
 * time, into seconds. Unpacking accepts any bits, so the range checks sit in the conversion,
 * partly before and partly after mktime.
 */
#include "archive/dos_date.h"

#include <ctime>

namespace archive {

tm_unz DecodeDosDateTime(uLong dosDate) {
    tm_unz date{};
    // Seconds are stored halved in five bits: a raw 29 gives 58, while a raw 30 gives 60, which
    // the conversion refuses.
    date.tm_sec = static_cast<uInt>((dosDate & 0x1F) * 2);
    date.tm_min = static_cast<uInt>((dosDate >> 5) & 0x3F);
    date.tm_hour = static_cast<uInt>((dosDate >> 11) & 0x1F);
    date.tm_mday = static_cast<uInt>((dosDate >> 16) & 0x1F);
    date.tm_mon = static_cast<uInt>((dosDate >> 21) & 0x0F);
    date.tm_year = static_cast<uInt>(((dosDate >> 25) & 0x7F) + 1980);
    return date;
}

std::optional<std::int64_t> DosDateTimeToPosix(uLong dosDate) {
    const tm_unz date = DecodeDosDateTime(dosDate);
    // The day needs no upper test here: five bits stop at 31, and shorter months are caught after
    // mktime.
    if (date.tm_mon < 1 || date.tm_mon > 12 || date.tm_mday < 1 || date.tm_hour > 23 ||
        date.tm_min > 59 || date.tm_sec > 59) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.tm_year) - 1900;
    fields.tm_mon = static_cast<int>(date.tm_mon) - 1;
    fields.tm_mday = static_cast<int>(date.tm_mday);
    fields.tm_hour = static_cast<int>(date.tm_hour);
    fields.tm_min = static_cast<int>(date.tm_min);
    fields.tm_sec = static_cast<int>(date.tm_sec);
    fields.tm_isdst = -1;  // whatever the zone's rule says for that day
    // Saved first because mktime rewrites its argument: 31 April comes back as 1 May and fails the
    // comparison.
    const int day = fields.tm_mday;
    const int month = fields.tm_mon;
    const std::time_t when = std::mktime(&fields);
    // mktime moves a day past the month's end into the next month: no such day was stored.
    if (when == static_cast<std::time_t>(-1) || fields.tm_mday != day || fields.tm_mon != month) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(when);
}

}  // namespace archive
