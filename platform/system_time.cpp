#include "platform/system_time.h"

#include <ctime>

namespace platform {
namespace {

SystemTime FromFields(const std::tm& fields, std::int64_t nanoseconds) {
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

}  // namespace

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
    return FromFields(fields, nanoseconds);
}

SystemTime LocalSystemTime(const SystemTime& utc) {
    if (utc == SystemTime{}) {
        return {};
    }
    std::tm fields{};
    fields.tm_year = utc.wYear - 1900;
    fields.tm_mon = utc.wMonth - 1;
    fields.tm_mday = utc.wDay;
    fields.tm_hour = utc.wHour;
    fields.tm_min = utc.wMinute;
    fields.tm_sec = utc.wSecond;
    const std::time_t t = ::timegm(&fields);
    // The zone is read again each time, so that a change of TZ is seen.
    ::tzset();
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return {};
    }
    return FromFields(local, static_cast<std::int64_t>(utc.wMilliseconds) * 1'000'000);
}

}  // namespace platform
