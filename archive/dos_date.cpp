#include "archive/dos_date.h"

namespace archive {

tm_unz DecodeDosDateTime(uLong dosDate) {
    tm_unz date{};
    date.tm_sec = static_cast<uInt>((dosDate & 0x1F) * 2);
    date.tm_min = static_cast<uInt>((dosDate >> 5) & 0x3F);
    date.tm_hour = static_cast<uInt>((dosDate >> 11) & 0x1F);
    date.tm_mday = static_cast<uInt>((dosDate >> 16) & 0x1F);
    date.tm_mon = static_cast<uInt>((dosDate >> 21) & 0x0F);
    date.tm_year = static_cast<uInt>(((dosDate >> 25) & 0x7F) + 1980);
    return date;
}

}  // namespace archive
