#include "platform/clock.hpp"

#include <chrono>
#include <ctime>

namespace hg {
namespace {
double offsetSeconds = 0;
constexpr std::uint64_t kLocalMark = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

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

LocalDateTime Clock::toLocal(std::int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime Clock::nowLocal() { return toLocal(nowUtcTicks()); }

std::int64_t Clock::toBinary(std::int64_t utcTicks) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(utcTicks) & kTicksMask) |
                                     kLocalMark);
}

bool Clock::fromBinary(std::int64_t binary, std::int64_t& utcTicks) {
    auto bits = static_cast<std::uint64_t>(binary);
    if ((bits & kLocalMark) == 0 || (bits & 0x4000000000000000ULL) != 0) return false;
    utcTicks = static_cast<std::int64_t>(bits & kTicksMask);
    return true;
}

void Clock::setOffsetSeconds(double seconds) { offsetSeconds = seconds; }

}  // namespace hg
