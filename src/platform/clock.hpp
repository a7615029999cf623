#pragma once
#include <cstdint>
#include <string>

namespace hg {

// A local date and time of day.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The wall clock. Moments are counted in 100-nanosecond ticks since 0001-01-01 00:00:00 UTC;
// the 64-bit binary form of a local time is those ticks with bit 63 set (the local-time mark).
class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 UTC

    static std::int64_t nowUtcTicks();
    static LocalDateTime nowLocal();
    static LocalDateTime toLocal(std::int64_t utcTicks);
    // The local time of a moment that a 32-bit time_t cannot hold (before 1901, after 2038):
    // its date and time of day shifted by the zone's offset at the nearest moment it can hold.
    static LocalDateTime toLocalFar(std::int64_t utcTicks);

    static std::int64_t toBinary(std::int64_t utcTicks);
    // Reads a binary form back; false when it is not the form of a local time.
    static bool fromBinary(std::int64_t binary, std::int64_t& utcTicks);

    // Shifts "now" for tests and scripts (seconds added to the real clock).
    static void setOffsetSeconds(double seconds);

    static std::int64_t ticksFromCivil(int year, int month, int day, int hour, int minute,
                                       int second);
};

}  // namespace hg
