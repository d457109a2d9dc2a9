#include "platform/system_time.h"

#include <ctime>

namespace platform {

SystemTime SystemTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    // Normalise so that the fraction is never negative.
    seconds += nanoseconds / 1'000'000'000;
    nanoseconds %= 1'000'000'000;
    if (nanoseconds < 0) {
        nanoseconds += 1'000'000'000;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (gmtime_r(&t, &fields) == nullptr) {
        return {};
    }
    const long long year = static_cast<long long>(fields.tm_year) + 1900;
    if (year < 1601 || year > 30827) {
        return {};
    }
    SystemTime st;
    st.wYear = static_cast<std::uint16_t>(year);
    st.wMonth = static_cast<std::uint16_t>(fields.tm_mon + 1);
    st.wDayOfWeek = static_cast<std::uint16_t>(fields.tm_wday);
    st.wDay = static_cast<std::uint16_t>(fields.tm_mday);
    st.wHour = static_cast<std::uint16_t>(fields.tm_hour);
    st.wMinute = static_cast<std::uint16_t>(fields.tm_min);
    // A leap second is reported as 60 by some C libraries; the handheld has no such second.
    st.wSecond = static_cast<std::uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    st.wMilliseconds = static_cast<std::uint16_t>(nanoseconds / 1'000'000);
    return st;
}

}  // namespace platform
