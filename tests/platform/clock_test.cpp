#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace hg {
namespace {

// Sets the process's time zone for one test and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

struct ZoneCase {
    const char* zone;
    int offsetSeconds;  // local time minus UTC; the zones have no summer time
};
const ZoneCase zones[] = {{"UTC0", 0}, {"XST-3", 3 * 3600}, {"YST+9:30", -(9 * 3600 + 1800)}};

// Local dates, the far ones beyond what a 32-bit time_t holds (1901-12-13 .. 2038-01-19).
const LocalDateTime dates[] = {
    {1, 1, 1, 0, 0, 0},      {1600, 2, 29, 12, 30, 0},   {1901, 12, 13, 20, 45, 52},
    {1970, 1, 1, 0, 0, 0},   {2000, 2, 29, 23, 59, 59},  {2024, 12, 31, 8, 5, 9},
    {2038, 1, 19, 3, 14, 7}, {2038, 1, 19, 3, 14, 8},    {2100, 3, 1, 0, 0, 0},
    {2400, 2, 29, 6, 0, 1},  {9999, 12, 31, 23, 59, 59},
};

std::string text(const LocalDateTime& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) +
           " " + std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" +
           std::to_string(d.second);
}

// Both conversions give back the local date a moment was made from, in every zone and for far
// dates too; the browser build (32-bit time_t) takes toLocalFar for the far ones.
TEST(Clock, LocalTimeOfNearAndFarMoments) {
    for (const ZoneCase& zone : zones) {
        ZoneGuard guard(zone.zone);
        for (const LocalDateTime& d : dates) {
            const std::int64_t utc =
                Clock::ticksFromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second) -
                std::int64_t{zone.offsetSeconds} * Clock::kTicksPerSecond;
            EXPECT_EQ(text(Clock::toLocalFar(utc)), text(d)) << zone.zone;
            EXPECT_EQ(text(Clock::toLocal(utc)), text(d)) << zone.zone;
        }
    }
}

// The stored "LastTime" of a far date reads back as the same moment.
TEST(Clock, BinaryFormKeepsFarDates) {
    for (const LocalDateTime& d : dates) {
        const std::int64_t ticks =
            Clock::ticksFromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second);
        std::int64_t back = 0;
        ASSERT_TRUE(Clock::fromBinary(Clock::toBinary(ticks), back)) << text(d);
        EXPECT_EQ(back, ticks) << text(d);
    }
}

}  // namespace
}  // namespace hg
