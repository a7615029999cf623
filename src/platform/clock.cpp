/*
 * Reads the system clock as 100-nanosecond ticks, breaks ticks down into local calendar fields,
 * and packs them into a marked 64-bit form. Clock::toLocal lets the system convert what
 * std::time_t can hold and otherwise uses toLocalFar, which borrows a zone offset and does the
 * calendar arithmetic here. The only mutable state is the test offset, which affects "now" but not
 * the conversions.
 */
#include "platform/clock.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

namespace hg {
namespace {
double offsetSeconds = 0;
constexpr std::uint64_t kLocalMark = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years: -1 falls in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For that date era is 4 and doe
    // 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The proleptic Gregorian date and time of day of a count of seconds since 1970-01-01.
LocalDateTime civilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t ofDay = seconds % 86400;
    // Division truncates toward zero, so moments before 1970 need a borrowed day: -1 becomes day
    // -1 at second 86399, that is 23:59:59.
    if (ofDay < 0) {
        ofDay += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day 306 of such a year gives mp = 10, which is January, and the
    // year below then gains one.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
    return {static_cast<int>(year),
            static_cast<int>(month),
            static_cast<int>(day),
            static_cast<int>(ofDay / 3600),
            static_cast<int>(ofDay / 60 % 60),
            static_cast<int>(ofDay % 60)};
}

LocalDateTime systemLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::int64_t secondsSinceEpoch(std::int64_t utcTicks) {
    return (utcTicks - Clock::kUnixEpochTicks) / Clock::kTicksPerSecond;
}
}  // namespace

// Applies no zone: the fields are taken as they stand, which lets toLocalFar turn local fields
// back into seconds.
std::int64_t Clock::ticksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return kUnixEpochTicks + seconds * kTicksPerSecond;
}

std::int64_t Clock::nowUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            since);
    return kUnixEpochTicks + hundredNs.count() +
           static_cast<std::int64_t>(offsetSeconds * kTicksPerSecond);
}

// Where std::time_t holds the moment, the system's own rules convert it; a 32-bit time_t (the
// browser build's) holds only 1901..2038, and farther moments take toLocalFar.
LocalDateTime Clock::toLocal(std::int64_t utcTicks) {
    const std::int64_t seconds = secondsSinceEpoch(utcTicks);
    // A 64-bit time_t holds every value of seconds, so neither test can then be true.
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max())
        return toLocalFar(utcTicks);
    return systemLocalTime(static_cast<std::time_t>(seconds));
}

LocalDateTime Clock::toLocalFar(std::int64_t utcTicks) {
    const std::int64_t seconds = secondsSinceEpoch(utcTicks);
    // Clamps to 32 bits whatever the width of time_t, so the result does not depend on the
    // platform's type.
    const std::int64_t nearest =
        std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    const LocalDateTime local = systemLocalTime(static_cast<std::time_t>(nearest));
    const std::int64_t localSeconds = (ticksFromCivil(local.year, local.month, local.day,
                                                      local.hour, local.minute, local.second) -
                                       kUnixEpochTicks) /
                                      kTicksPerSecond;
    // The difference is the zone's offset, 7200 for a zone two hours ahead. Adding it first lets
    // civilFromSeconds, which knows no zones, yield local fields.
    return civilFromSeconds(seconds + (localSeconds - nearest));
}

LocalDateTime Clock::nowLocal() { return toLocal(nowUtcTicks()); }

std::int64_t Clock::toBinary(std::int64_t utcTicks) {
    // The mask clears the top two bits before the mark is set, so the result is negative as a
    // signed number.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(utcTicks) & kTicksMask) |
                                     kLocalMark);
}

bool Clock::fromBinary(std::int64_t binary, std::int64_t& utcTicks) {
    auto bits = static_cast<std::uint64_t>(binary);
    // Bit 63 must be set and bit 62 clear; otherwise utcTicks is left unchanged.
    if ((bits & kLocalMark) == 0 || (bits & 0x4000000000000000ULL) != 0) return false;
    utcTicks = static_cast<std::int64_t>(bits & kTicksMask);
    return true;
}

// Replaces the earlier offset instead of adding to it; 0 returns to the real clock.
void Clock::setOffsetSeconds(double seconds) { offsetSeconds = seconds; }

}  // namespace hg
