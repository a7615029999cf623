#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "battle/level_waves.hpp"
#include "battle/wave_test_sink.hpp"
#include "platform/random.hpp"

namespace hg {
namespace {

using namespace wavetest;

std::vector<Spawn> runLevel(int level, int t, int seconds) {
    RecordingSink sink;
    runLevelScript(level, {t, seconds}, sink);
    return sink.events;
}

// ---- The level tables, written out again row by row, and a reader that checks a tick's
// spawns against them.

constexpr int kGiant = -1;     // period: the giant period
constexpr int kBaseType = -2;  // type: 1 up to 40 s of battle time, then 1..3
const std::vector<int> kBase = {kBaseType};
const std::vector<int> kOneToThree = {1, 2, 3};
const std::vector<int> kGust = {kWind};

struct Row {
    const char* name;
    int periodLo;  // 0: every tick
    int periodHi;
    int growth;  // the count grows by one every this many ticks; 0: no growth
    int countLo;
    int countHi;
    std::vector<int> types;
    float step;  // the i-th zombie stands at i * step + fixed
    float fixed;
};

std::vector<Row> standardRows(int baseLo, int baseHi) {
    return {{"base", 0, 0, 10, baseLo, baseHi, kBase, 0.1f, 0.0f},
            {"A", 5, 11, 0, 6, 7, {1}, 0.1f, 0.0f},
            {"B", 10, 29, 0, 10, 19, kOneToThree, 0.1f, 0.0f},
            {"wind", 10, 14, 0, 1, 1, kGust, 0.0f, 0.0f},
            {"C", 4, 9, 0, 1, 4, {4, 5, 6}, 0.1f, 0.0f},
            {"giant", kGiant, kGiant, 0, 1, 2, {7}, 0.1f, 0.0f}};
}

const std::map<int, std::vector<Row>> expectedLevels = {
    {0,
     {{"base", 0, 0, 0, 1, 1, {1}, 0.0f, 0.0f},
      {"A", 10, 19, 0, 1, 3, {1}, -0.1f, 0.0f},
      {"B", 8, 11, 0, 1, 2, {2}, 0.0f, 0.0f}}},
    {1,
     {{"base", 0, 0, 0, 1, 2, {1}, 0.0f, 0.0f},
      {"A", 8, 11, 0, 8, 11, {1}, 0.1f, 0.0f},
      {"B", 4, 7, 0, 1, 3, {2, 3}, 0.1f, 0.0f},
      {"C", 6, 14, 0, 1, 2, {3}, 0.1f, 0.0f}}},
    {2,
     {{"base", 0, 0, 0, 1, 2, kBase, 0.0f, 0.0f},
      {"A", 5, 11, 0, 5, 7, {1}, 0.1f, 0.0f},
      {"B", 15, 29, 0, 15, 19, kOneToThree, 0.1f, 0.0f},
      {"C", 6, 7, 0, 1, 1, {4}, 0.1f, 0.0f}}},
    {3,
     {{"base", 0, 0, 20, 1, 2, kBase, 0.0f, 0.1f},
      {"A", 5, 11, 0, 5, 7, {1}, 0.1f, 0.0f},
      {"B", 15, 29, 0, 15, 19, kOneToThree, 0.1f, 0.0f},
      {"C", 6, 7, 0, 1, 3, {3, 4}, 0.1f, 0.0f},
      {"D", 5, 5, 0, 2, 3, {5}, 0.1f, 0.0f},
      {"giant", kGiant, kGiant, 0, 1, 1, {7}, 0.1f, 0.0f}}},
    {4,
     {{"base", 0, 0, 10, 2, 3, kBase, 0.1f, 0.0f},
      {"A", 5, 11, 0, 6, 7, {1}, 0.1f, 0.0f},
      {"B", 15, 29, 0, 15, 19, kOneToThree, 0.1f, 0.0f},
      {"C", 6, 11, 0, 1, 3, {3, 4}, 0.1f, 0.0f},
      {"D", 4, 9, 0, 1, 1, {6}, 0.1f, 0.0f},
      {"giant", kGiant, kGiant, 0, 1, 2, {7}, 0.1f, 0.0f}}},
    {5, standardRows(2, 3)},
    {9, standardRows(2, 4)},
    {22, standardRows(2, 3)},
    {29, standardRows(1, 3)},
    {30, standardRows(1, 4)},
    {-1, {{"base", 0, 0, 0, 5, 6, {1}, 0.3f, 0.0f}}},
};

int expectedGiantPeriod(int t) { return std::max(5, 20 - 2 * (t / 20)); }

bool mayFire(const Row& row, int t) {
    if (row.periodLo == 0) return true;
    if (t < 1) return false;
    if (row.periodLo == kGiant) return t % expectedGiantPeriod(t) == 0;
    for (int p = row.periodLo; p <= row.periodHi; ++p)
        if (t % p == 0) return true;
    return false;
}

bool mustFire(const Row& row, int t) {
    return mayFire(row, t) &&
           (row.periodLo == 0 || row.periodLo == kGiant || row.periodLo == row.periodHi);
}

bool typeAllowed(const Row& row, int type, int seconds) {
    if (row.types == kBase) return seconds <= 40 ? type == 1 : (type >= 1 && type <= 3);
    return std::find(row.types.begin(), row.types.end(), type) != row.types.end();
}

struct Reading {
    const std::vector<Row>& rows;
    const std::vector<Spawn>& events;
    int t;
    int seconds;
    std::vector<int> counts;           // per row, -1 when it did not fire
    std::vector<std::set<int>> types;  // per row, the types of its group
    int splits = 0;                    // how many ways the tick reads, stopping at two
    std::vector<int> foundCounts;      // the first way
    std::vector<std::set<int>> foundTypes;
};

bool groupMatches(const Reading& r, const Row& row, std::size_t first, int count) {
    if (first + static_cast<std::size_t>(count) > r.events.size()) return false;
    for (int i = 0; i < count; ++i) {
        const Spawn& s = r.events[first + static_cast<std::size_t>(i)];
        float offset = static_cast<float>(i) * row.step + row.fixed;
        if (!typeAllowed(row, s.type, r.seconds) || std::fabs(s.offset - offset) > 1e-5f)
            return false;
    }
    return true;
}

// Splits the tick's spawns into the rows' groups in table order and counts the ways it fits.
void readRows(Reading& r, std::size_t row, std::size_t first) {
    if (r.splits > 1) return;
    if (row == r.rows.size()) {
        if (first != r.events.size()) return;
        if (r.splits++ == 0) {
            r.foundCounts = r.counts;
            r.foundTypes = r.types;
        }
        return;
    }
    const Row& expected = r.rows[row];
    if (mayFire(expected, r.t)) {
        int grown = expected.growth > 0 ? r.t / expected.growth : 0;
        for (int n = grown + expected.countHi; n >= grown + expected.countLo; --n) {
            if (!groupMatches(r, expected, first, n)) continue;
            r.counts[row] = n - grown;
            r.types[row].clear();
            for (int i = 0; i < n; ++i)
                r.types[row].insert(r.events[first + static_cast<std::size_t>(i)].type);
            readRows(r, row + 1, first + static_cast<std::size_t>(n));
        }
    }
    r.counts[row] = -1;
    r.types[row].clear();
    if (!mustFire(expected, r.t)) readRows(r, row + 1, first);
}

// What the seeds showed of each row of a level, from the ticks that read only one way.
struct RowsSeen {
    std::vector<std::set<int>> firedAt;
    std::vector<std::set<int>> counts;
    std::vector<std::set<int>> types;

    explicit RowsSeen(std::size_t rows) : firedAt(rows), counts(rows), types(rows) {}

    void record(const Reading& reading) {
        if (reading.splits != 1) return;  // a lone group two rows could have brought
        for (std::size_t i = 0; i < firedAt.size(); ++i) {
            if (reading.foundCounts[i] < 0) continue;
            firedAt[i].insert(reading.t);
            counts[i].insert(reading.foundCounts[i]);
            types[i].insert(reading.foundTypes[i].begin(), reading.foundTypes[i].end());
        }
    }
};

void expectEveryRowSeen(int level, const std::vector<Row>& rows, const RowsSeen& seen, int ticks) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        for (int t = 0; t < ticks; ++t)
            EXPECT_EQ(seen.firedAt[i].count(t) == 1, mayFire(row, t))
                << "level " << level << " row " << row.name << " t " << t;
        std::set<int> allCounts;
        for (int n = row.countLo; n <= row.countHi; ++n) allCounts.insert(n);
        EXPECT_EQ(seen.counts[i], allCounts) << "level " << level << " row " << row.name;
        std::set<int> allTypes(row.types.begin(), row.types.end());
        if (row.types == kBase) allTypes = {1, 2, 3};
        EXPECT_EQ(seen.types[i], allTypes) << "level " << level << " row " << row.name;
    }
}

// Over the first four minutes every tick of these levels must read as its table, and over the
// seeds every row must come on every tick its period allows, with both ends of its count and
// every type it may bring.
TEST(LevelWaves, TheFirstMinutesReadAsTheLevelTables) {
    const int ticks = 48;
    for (const auto& [level, rows] : expectedLevels) {
        RowsSeen seen(rows.size());
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            Random::seed(seed);
            for (int t = 0; t < ticks; ++t) {
                int seconds = 5 * (t + 1);
                std::vector<Spawn> events = runLevel(level, t, seconds);
                Reading reading{rows,
                                events,
                                t,
                                seconds,
                                std::vector<int>(rows.size(), -1),
                                std::vector<std::set<int>>(rows.size()),
                                0,
                                {},
                                {}};
                readRows(reading, 0, 0);
                ASSERT_GE(reading.splits, 1) << "level " << level << " t " << t;
                seen.record(reading);
            }
        }
        expectEveryRowSeen(level, rows, seen, ticks);
    }
}

// ---- Edge cases the level tables imply.

TEST(LevelWaves, GiantsComeOnTheTicksOfTheGiantPeriod) {
    const std::set<int> giantTicks = {36,  48,  70,  84,  96,  100, 110, 120,
                                      128, 136, 144, 150, 156, 160, 165, 170};
    Random::seed(3);
    for (int t = 0; t <= 170; ++t) {
        RecordingSink sink;
        runLevelScript(3, {t, 5 * (t + 1)}, sink);
        EXPECT_EQ(sink.countOf(7), giantTicks.count(t) == 1 ? 1 : 0) << "t " << t;
    }
}

// How many zombies of a type (kWind: gusts, kAny: all zombies) one tick brings, from min to
// max; both ends must occur over the seeds.
struct LevelTickCase {
    const char* name;
    int level;
    int t;
    int seconds;
    int type;
    int min;
    int max;
};

const LevelTickCase levelTickCases[] = {
    {"ghosts on a fifth tick", 3, 5, 30, 5, 2, 3},
    {"ghosts on a tenth tick", 3, 10, 55, 5, 2, 3},
    {"no ghosts off a fifth tick", 3, 6, 35, 5, 0, 0},
    {"plain base stream at 40 s", 2, 7, 40, 2, 0, 0},
    {"mixed base stream from 41 s", 2, 7, 41, 2, 0, 2},
    {"mixed base stream from 41 s", 2, 7, 41, 3, 0, 2},
    {"test level", -1, 0, 5, kAny, 5, 6},
    {"no gust on the first tick", 30, 0, 5, kWind, 0, 0},
    {"one gust at most", 30, 12, 65, kWind, 0, 1},
};

TEST(LevelWaves, EdgeTicksSpawnWhatTheLevelTableAllows) {
    for (const LevelTickCase& c : levelTickCases) {
        std::set<int> seen;
        for (std::uint64_t seed = 1; seed <= 500; ++seed) {
            Random::seed(seed);
            RecordingSink sink;
            runLevelScript(c.level, {c.t, c.seconds}, sink);
            int got = sink.countOf(c.type);
            ASSERT_GE(got, c.min) << c.name;
            ASSERT_LE(got, c.max) << c.name;
            seen.insert(got);
        }
        EXPECT_EQ(seen.count(c.min), 1u) << c.name;
        EXPECT_EQ(seen.count(c.max), 1u) << c.name;
    }
}

// The base stream opens every tick; its size is the run of leading clones placed by its
// offset rule (the next group starts afresh at offset 0).
struct BaseCase {
    int level;
    int t;
    float step;
    float fixed;
    int min;
    int max;
};

const BaseCase baseCases[] = {
    {3, 0, 0.0f, 0.1f, 1, 2},     {3, 41, 0.0f, 0.1f, 3, 4},  {3, 60, 0.0f, 0.1f, 4, 5},
    {4, 25, 0.1f, 0.0f, 4, 5},    {5, 25, 0.1f, 0.0f, 4, 5},  {10, 0, 0.1f, 0.0f, 2, 4},
    {17, 99, 0.1f, 0.0f, 11, 12}, {30, 47, 0.1f, 0.0f, 5, 8}, {-1, 0, 0.3f, 0.0f, 5, 6},
};

TEST(LevelWaves, BaseStreamGrowsAndStandsAsTheLevelTableSays) {
    for (const BaseCase& c : baseCases) {
        std::set<int> sizes;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Random::seed(seed);
            std::vector<Spawn> got = runLevel(c.level, c.t, 5 * (c.t + 1));
            std::size_t size = 0;
            while (size < got.size() &&
                   std::fabs(got[size].offset - (static_cast<float>(size) * c.step + c.fixed)) <
                       1e-5f)
                ++size;
            sizes.insert(static_cast<int>(size));
        }
        std::set<int> expected;
        for (int k = c.min; k <= c.max; ++k) expected.insert(k);
        EXPECT_EQ(sizes, expected) << "level " << c.level << " t " << c.t;
    }
}

TEST(LevelWaves, LevelsWithoutAScriptSpawnNothing) {
    for (int level : {-2, 31, 35, 40, 45, 59, 1000}) {
        RecordingSink sink;
        EXPECT_FALSE(runLevelScript(level, {10, 55}, sink)) << "level " << level;
        EXPECT_TRUE(sink.events.empty()) << "level " << level;
        EXPECT_EQ(levelWaves(level), nullptr) << "level " << level;
    }
}

}  // namespace
}  // namespace hg
