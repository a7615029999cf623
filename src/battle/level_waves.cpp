/*
 * Holds the wave scripts as constant tables and picks the one to run on a spawning tick.
 * runSpawningTick applies the lock and the live-zombie cap, then runLevelScript looks the level up
 * with levelWaves and passes its entry, the clock and the sink to runWaveScript. Nothing is
 * remembered between ticks here: level, clock and live count come from the caller, and spawns and
 * wind go out through the sink.
 */
#include "battle/level_waves.hpp"

#include <cstddef>

#include "battle/wave_tables.hpp"

namespace hg {
namespace {

using namespace waves;

// Levels 0 to 4 each bring in further zombie kinds; from level 5 on all levels share the
// standard script and differ only in their base stream.

// Plain zombies (1) and fast ones (2).
constexpr WaveElement level0[] = {
    //   period           count      type              offset
    baseStream(type(1), none()),
    wave(every(n(10, 19)), n(1, 3), type(1), step(-0.1f)),
    wave(every(n(8, 11)), n(1, 2), type(2), none()),
};

// Wolves (3).
constexpr WaveElement level1[] = {
    baseStream(type(1), none()),
    wave(every(n(8, 11)), n(8, 11), type(1), step(0.1f)),
    wave(every(n(4, 7)), n(1, 3), pool({2, 3}), step(0.1f)),
    wave(every(n(6, 14)), n(1, 2), type(3), step(0.1f)),
};

// Throwers (4).
constexpr WaveElement level2[] = {
    baseStream(baseType(), none()),
    wave(every(n(5, 11)), n(5, 7), type(1), step(0.1f)),
    wave(every(n(15, 29)), n(15, 19), oneToThree(), step(0.1f)),
    wave(every(n(6, 7)), n(1), type(4), step(0.1f)),
};

// Ghosts (5) and giants (7).
constexpr WaveElement level3[] = {
    baseStream(baseType(), fixedBy(0.1f)),
    wave(every(n(5, 11)), n(5, 7), type(1), step(0.1f)),
    wave(every(n(15, 29)), n(15, 19), oneToThree(), step(0.1f)),
    wave(every(n(6, 7)), n(1, 3), pool({3, 4}), step(0.1f)),
    wave(every(n(5)), n(2, 3), type(5), step(0.1f)),
    wave(giantTicks(), n(1), type(7), step(0.1f)),
};

// Exploders (6).
constexpr WaveElement level4[] = {
    baseStream(baseType(), step(0.1f)),
    wave(every(n(5, 11)), n(6, 7), type(1), step(0.1f)),
    wave(every(n(15, 29)), n(15, 19), oneToThree(), step(0.1f)),
    wave(every(n(6, 11)), n(1, 3), pool({3, 4}), step(0.1f)),
    wave(every(n(4, 9)), n(1), type(6), step(0.1f)),
    wave(giantTicks(), n(1, 2), type(7), step(0.1f)),
};

// Levels 5 to 30 all point at this array, so changing one row changes 26 levels at once. To tune a
// single level, edit the second field of its entry in the levels table, or give it an array of its
// own.
constexpr WaveElement standard[] = {
    baseStream(baseType(), step(0.1f)),
    wave(every(n(5, 11)), n(6, 7), type(1), step(0.1f)),
    wave(every(n(10, 29)), n(10, 19), oneToThree(), step(0.1f)),
    wind(every(n(10, 14))),
    wave(every(n(4, 9)), n(1, 4), pool({4, 5, 6}), step(0.1f)),
    wave(giantTicks(), n(1, 2), type(7), step(0.1f)),
};

// Five or six plain zombies in a row on every tick.
constexpr WaveElement testLevel[] = {
    baseStream(type(1), step(0.3f)),
};

// Shorthand for the rows that grow with a first argument of 10; level 3 uses 20 and therefore
// calls grownEvery directly.
constexpr WaveCount grown10(int lo, int hi) { return grownEvery(10, n(lo, hi)); }

// Indexed by level 0..30.
constexpr LevelWaves levels[] = {
    {script(level0), count(n(1))},              // 0
    {script(level1), count(n(1, 2))},           // 1
    {script(level2), count(n(1, 2))},           // 2
    {script(level3), grownEvery(20, n(1, 2))},  // 3
    {script(level4), grown10(2, 3)},            // 4
    {script(standard), grown10(2, 3)},          // 5
    {script(standard), grown10(2, 3)},          // 6
    {script(standard), grown10(2, 3)},          // 7
    {script(standard), grown10(2, 3)},          // 8
    {script(standard), grown10(2, 4)},          // 9
    {script(standard), grown10(2, 4)},          // 10
    {script(standard), grown10(2, 3)},          // 11
    {script(standard), grown10(2, 3)},          // 12
    {script(standard), grown10(2, 3)},          // 13
    {script(standard), grown10(2, 3)},          // 14
    {script(standard), grown10(2, 3)},          // 15
    {script(standard), grown10(2, 3)},          // 16
    {script(standard), grown10(2, 3)},          // 17
    {script(standard), grown10(2, 3)},          // 18
    {script(standard), grown10(2, 3)},          // 19
    {script(standard), grown10(2, 3)},          // 20
    {script(standard), grown10(2, 3)},          // 21
    {script(standard), grown10(2, 3)},          // 22
    {script(standard), grown10(2, 3)},          // 23
    {script(standard), grown10(2, 3)},          // 24
    {script(standard), grown10(2, 3)},          // 25
    {script(standard), grown10(2, 3)},          // 26
    {script(standard), grown10(2, 3)},          // 27
    {script(standard), grown10(2, 3)},          // 28
    {script(standard), grown10(1, 3)},          // 29
    {script(standard), grown10(1, 4)},          // 30
};

// Kept apart from the levels table because the test level's number is not an index into it;
// levelWaves picks it by comparing with kTestLevel.
constexpr LevelWaves testWaves = {script(testLevel), count(n(5, 6))};

// Counted from the table, so the bounds check in levelWaves follows its length. The cast to int
// keeps the comparison with a level signed.
constexpr int kScriptedLevels = static_cast<int>(sizeof(levels) / sizeof(levels[0]));
// Adding or removing a row stops the build here until the expected count is changed too, which
// catches a row lost by accident.
static_assert(kScriptedLevels == 31, "levels 0 to 30 have wave scripts");

}  // namespace

// The test level is matched first, since its number is negative and the range check below would
// reject it. Level 30 gives the last row and level 31 gives nullptr. The result points into
// constant tables that last as long as the program, so callers may keep it and must not free it.
const LevelWaves* levelWaves(int level) {
    if (level == kTestLevel) return &testWaves;
    if (level < 0 || level >= kScriptedLevels) return nullptr;
    return &levels[static_cast<std::size_t>(level)];
}

// True means that a script was run, not that it spawned something: a tick on which no wave is due
// still returns true.
bool runLevelScript(int level, const WaveClock& clock, WaveSink& sink) {
    const LevelWaves* entry = levelWaves(level);
    if (entry == nullptr) return false;
    runWaveScript(*entry, clock, sink);
    return true;
}

// The live count is taken by the caller before the tick and is not updated while the script runs.
// With a cap of 20, 19 live zombies let the whole script run, while 20 stop it before it starts. A
// false result does not tell a locked battle from a full field or a level without a script.
bool runSpawningTick(int level, bool isLock, int liveZombies, const WaveClock& clock,
                     WaveSink& sink, const std::array<int, 40>& caps) {
    if (isLock) return false;
    if (liveZombies >= liveZombieCap(level, caps)) return false;
    return runLevelScript(level, clock, sink);
}

}  // namespace hg
