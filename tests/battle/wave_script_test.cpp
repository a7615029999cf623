/*
 * Runs wave scripts one tick at a time, from single elements up to the gated spawning tick, with a
 * recording sink standing where the battle would be. The case tables fix the tick and the battle
 * time, and the tests compare what the sink recorded with what the table expects. Script and sink
 * draw from the same Random stream, so tests that depend on drawn values seed it first. Two of
 * them also draw one number after the run, to see whether the stream stands where it should.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "battle/level_waves.hpp"
#include "battle/wave_script.hpp"
#include "battle/wave_tables.hpp"
#include "battle/wave_test_sink.hpp"
#include "platform/random.hpp"

namespace hg {
namespace {

using namespace waves;
using namespace wavetest;

std::vector<Spawn> runOnce(const LevelWaves& level, int t, int seconds) {
    RecordingSink sink;
    runWaveScript(level, {t, seconds}, sink);
    return sink.events;
}

// The pairs sit on both sides of each step. The period is 20 less 2 for every full 20 ticks: tick
// 139 has six of them, giving 20 - 12 = 8, and tick 140 has seven, giving 6. At tick 160 the sum
// would give 4, so the floor of 5 takes over.
TEST(GiantPeriod, ShortensEveryTwentyTicksDownToFive) {
    const int cases[][2] = {{0, 20},  {19, 20}, {20, 18}, {39, 18}, {40, 16},
                            {139, 8}, {140, 6}, {159, 6}, {160, 5}, {1000, 5}};
    for (const auto& c : cases) EXPECT_EQ(giantPeriod(c[0]), c[1]) << "t=" << c[0];
}

// Elements without random numbers, so each tick has exactly one outcome.
struct TimingCase {
    const char* name;
    WaveElement element;
    // Set just for the base stream cases, as a wave carries its own count.
    WaveCount baseCount;
    int t;
    // Spreads are left out here and not compared, because the sink draws them at random.
    std::vector<Spawn> expected;
};

// Giants at 36: one full 20 ticks makes the period 18, and 36 is a multiple of it, while 20 leaves
// a remainder of 2. The grown base stream at tick 25 has 25 / 10 = 2 extra on top of 2, so four
// zombies.
const TimingCase timingCases[] = {
    {"wave never on the first tick", wave(every(n(5)), n(2), type(4), step(0.1f)), {}, 0, {}},
    {"wave on a multiple",
     wave(every(n(5)), n(2), type(4), step(0.1f)),
     {},
     10,
     {{4, 0.0f}, {4, 0.1f}}},
    {"wave off a multiple", wave(every(n(5)), n(2), type(4), step(0.1f)), {}, 7, {}},
    {"wave with no zombies", wave(every(n(5)), n(0), type(4), step(0.1f)), {}, 5, {}},
    {"wave standing in front",
     wave(every(n(1)), n(3), type(1), step(-0.1f)),
     {},
     1,
     {{1, 0.0f}, {1, -0.1f}, {1, -0.2f}}},
    {"wave not moved", wave(every(n(2)), n(2), type(2), none()), {}, 4, {{2, 0.0f}, {2, 0.0f}}},
    {"wind on a multiple", wind(every(n(3))), {}, 6, {{kWind, 0.0f}}},
    {"wind never on the first tick", wind(every(n(3))), {}, 0, {}},
    {"wind off a multiple", wind(every(n(3))), {}, 4, {}},
    {"giant at 36", wave(giantTicks(), n(1), type(7), step(0.1f)), {}, 36, {{7, 0.0f}}},
    {"no giant at 20", wave(giantTicks(), n(1), type(7), step(0.1f)), {}, 20, {}},
    {"base stream on the first tick",
     baseStream(type(1), fixedBy(0.1f)),
     count(n(3)),
     0,
     {{1, 0.1f}, {1, 0.1f}, {1, 0.1f}}},
    {"base stream grown",
     baseStream(type(1), step(0.1f)),
     grownEvery(10, n(2)),
     25,
     {{1, 0.0f}, {1, 0.1f}, {1, 0.2f}, {1, 0.3f}}},
};

TEST(WaveElement, FiresOnTheTicksItsPeriodAndCountAllow) {
    for (const TimingCase& c : timingCases) {
        const WaveElement elements[] = {c.element};
        std::vector<Spawn> got = runOnce({script(elements), c.baseCount}, c.t, 100);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(got[i].offset, c.expected[i].offset) << c.name << " #" << i;
        }
    }
}

struct TypeCase {
    const char* name;
    ZombieTypeRule rule;
    int seconds;
    std::set<int> types;
};

// The base type changes between 40 s and 41 s, so both seconds are listed to hold the boundary in
// place.
const TypeCase typeCases[] = {
    {"fixed", type(6), 100, {6}},
    {"one to three", oneToThree(), 0, {1, 2, 3}},
    {"pool of two", pool({3, 4}), 0, {3, 4}},
    {"pool of three", pool({4, 5, 6}), 0, {4, 5, 6}},
    {"base type at the start", baseType(), 0, {1}},
    {"base type at 40 s", baseType(), 40, {1}},
    {"base type from 41 s", baseType(), 41, {1, 2, 3}},
};

// Three hundred zombies from one base stream make it practically certain that every type a rule
// allows turns up, so the sets can be compared for equality. The seed is set once for the whole
// table: adding or moving a case changes the draws of those after it.
TEST(WaveElement, DrawsEachZombieTypeFromItsRule) {
    Random::seed(5);
    for (const TypeCase& c : typeCases) {
        const WaveElement elements[] = {baseStream(c.rule, none())};
        std::set<int> seen;
        for (const Spawn& s : runOnce({script(elements), count(n(300))}, 0, c.seconds))
            seen.insert(s.type);
        EXPECT_EQ(seen, c.types) << c.name;
    }
}

// Replays by hand the draws one tick must make, in order: every count and period first, then
// per zombie its type and the spread the generator draws; the run must match it draw for draw.
TEST(WaveScript, DrawsInAFixedOrderSoASeededRunRepeats) {
    // The elements are constexpr, so the builder functions must stay usable in constant
    // expressions.
    constexpr WaveElement elements[] = {
        baseStream(baseType(), step(0.1f)),
        wave(every(n(1)), n(2, 3), pool({4, 5}), fixedBy(0.2f)),
        wind(every(n(1, 3))),
        wave(every(n(2, 9)), n(1, 4), type(7), step(-0.1f)),
    };
    const LevelWaves level{script(elements), grownEvery(4, n(1, 2))};
    const int t = 6;
    // Makes one draw per call, as the sink does for each zombie. It reads the kind without a null
    // check, so it may be called only for types that have one.
    auto spread = [](int type) {
        float s = zombieKind(type)->spread;
        return Random::range(-s, s);
    };
    const int members[] = {4, 5};
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Random::seed(seed);
        // Growth adds 6 / 4 = 1 to the drawn 1 or 2, so the stream has two or three zombies.
        int baseCount = t / 4 + Random::range(1, 2);
        int poolCount = Random::range(2, 3);
        int windPeriod = Random::range(1, 3);
        // The period comes before the count, and the count is drawn even when the wave then stays
        // away. Drawing it only on a firing tick would shift every later number.
        int lastPeriod = Random::range(2, 9);
        int giantCount = Random::range(1, 4);
        std::vector<Spawn> expected;
        for (int i = 0; i < baseCount; ++i) {
            // At 50 s the base type is already mixed, so each zombie costs a type draw before its
            // spread.
            int type = Random::range(1, 3);
            expected.push_back({type, static_cast<float>(i) * 0.1f, spread(type)});
        }
        for (int i = 0; i < poolCount; ++i) {
            int type = members[Random::range(0, 1)];
            expected.push_back({type, 0.2f, spread(type)});
        }
        // Tick 6 is a multiple of 1, 2 and 3, so the gust comes with every seed; the last wave
        // comes only for periods 2, 3 and 6.
        if (t % windPeriod == 0) expected.push_back({kWind, 0.0f, 0.0f});
        if (t % lastPeriod == 0)
            for (int i = 0; i < giantCount; ++i)
                expected.push_back({7, static_cast<float>(i) * -0.1f, spread(7)});
        // One more draw marks where the stream stands after the tick. A run that took one draw too
        // many or too few would almost surely give another number here.
        int after = Random::range(0, 1000000);

        Random::seed(seed);
        std::vector<Spawn> got = runOnce(level, t, 50);
        // Has to come straight after the run, before anything else draws.
        EXPECT_EQ(Random::range(0, 1000000), after) << "seed " << seed;
        ASSERT_EQ(got.size(), expected.size()) << "seed " << seed;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, expected[i].type) << "seed " << seed << " #" << i;
            // Exact equality is intended: the offsets come from the same float products and the
            // spreads from the same draws.
            EXPECT_EQ(got[i].offset, expected[i].offset) << "seed " << seed << " #" << i;
            EXPECT_EQ(got[i].spread, expected[i].spread) << "seed " << seed << " #" << i;
        }
    }
}

// Levels outside the table, such as 40 and -2, get a cap of 0, while -1 has a cap of its own.
TEST(LiveZombieCap, FollowsTheLevelTableAndNeverReadsPastIt) {
    const int cases[][2] = {{-1, 20},  {0, 10},   {1, 20},  {3, 40},  {5, 50},
                            {8, 60},   {12, 70},  {18, 80}, {28, 90}, {29, 100},
                            {38, 100}, {39, 120}, {40, 0},  {59, 0},  {-2, 0}};
    for (const auto& c : cases) EXPECT_EQ(liveZombieCap(c[0]), c[1]) << "level " << c[0];
}

struct TickCase {
    int level;
    bool isLock;
    int liveZombies;
    bool runs;
};

// The cap itself is already too many: level 0 runs with 9 live zombies and not with 10. Level 31
// does not run even on an empty field.
const TickCase tickCases[] = {
    {0, false, 9, true},    {0, false, 10, false}, {0, true, 0, false},     {-1, false, 19, true},
    {-1, false, 20, false}, {30, false, 99, true}, {30, false, 100, false}, {31, false, 0, false},
    {35, false, 0, false},  {45, false, 0, false}, {-2, false, 0, false},
};

TEST(SpawningTick, RunsTheScriptOnlyWhenUnlockedAndUnderTheCap) {
    for (const TickCase& c : tickCases) {
        Random::seed(77);
        int fresh = Random::range(0, 1000000);
        Random::seed(77);
        RecordingSink sink;
        // On tick 0 no wave can fire, but the base stream of each level that runs here brings at
        // least one zombie, so an empty sink means the script did not run.
        bool ran = runSpawningTick(c.level, c.isLock, c.liveZombies, {0, 5}, sink);
        EXPECT_EQ(ran, c.runs) << "level " << c.level << " live " << c.liveZombies;
        EXPECT_EQ(!sink.events.empty(), c.runs) << "level " << c.level;
        if (!c.runs) {  // a skipped tick draws nothing, so later ticks are not shifted
            EXPECT_EQ(Random::range(0, 1000000), fresh) << "level " << c.level;
        }
    }
}

}  // namespace
}  // namespace hg
