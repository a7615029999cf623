#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>

// Zombie wave scripts as data, and the one interpreter that runs them on a spawning tick.
// A script is a list of elements (the base stream, timed waves, wind gusts); which of them
// fire on a tick is decided by the tick counter and by random draws made afresh on every tick.
namespace hg {

// What a script asks of the battle. The wave generator implements it.
struct WaveSink {
    virtual ~WaveSink() = default;
    // Clone one zombie of the given type (1..7) at the enemy base, then move it by xOffset along
    // its own x axis (+x points away from the house).
    virtual void spawnZombie(int zombieType, float xOffset) = 0;
    // Send "startMove" to the gust "wind".
    virtual void sendWind() = 0;
};

// The two clocks a script reads during one tick.
struct WaveClock {
    int nGameTime = 0;   // index of the tick, 0 on the first
    int timeelaspe = 0;  // battle time in whole seconds
};

// A uniform random integer from lo to hi, drawn on every tick; a plain number (no draw) when
// lo equals hi.
struct DrawRange {
    int lo = 0;
    int hi = 0;
};

enum class PeriodRule { EveryTick, Drawn, Giant };

struct WavePeriod {
    PeriodRule rule = PeriodRule::EveryTick;
    DrawRange range;  // used by Drawn only
};

// floor(t / growthTicks) + a draw of range; no growth term when growthTicks is 0.
struct WaveCount {
    int growthTicks = 0;
    DrawRange range;
};

enum class TypeRule {
    Fixed,       // members[0]
    OneToThree,  // uniform 1..3 per zombie
    Pool,        // a uniformly chosen member per zombie
    BaseType,    // 1 up to 40 s of battle time, uniform 1..3 per zombie from 41 s on
};

struct ZombieTypeRule {
    TypeRule rule = TypeRule::Fixed;
    std::array<int, 3> members{1, 0, 0};
    int memberCount = 1;
};

enum class OffsetRule {
    None,   // not moved
    Step,   // the i-th zombie of the group by i * amount
    Fixed,  // every zombie of the group by amount
};

struct WaveOffset {
    OffsetRule rule = OffsetRule::None;
    float amount = 0.0f;
};

enum class ElementKind { BaseStream, Wave, Wind };

// One row of a script. The base stream takes its count from the level (LevelWaves::baseCount);
// a wind gust uses its period only.
struct WaveElement {
    ElementKind kind = ElementKind::Wave;
    WavePeriod period;
    WaveCount count;
    ZombieTypeRule type;
    WaveOffset offset;
};

struct WaveScript {
    const WaveElement* elements = nullptr;
    int size = 0;
};

// What one level spawns: its script and the size of its base stream.
struct LevelWaves {
    WaveScript script;
    WaveCount baseCount;
};

// max(5, 20 - 2 * floor(t / 20)): the giants come more often as the battle goes on.
int giantPeriod(int nGameTime);

// One tick of a level's script. First every period and count of the tick is drawn, element by
// element in script order (period before count); then the elements run in script order (a
// script opens with its base stream), each group from its first zombie on. A random type is
// drawn just before its zombie is handed to the sink.
void runWaveScript(const LevelWaves& level, const WaveClock& clock, WaveSink& sink);

// Builders that let a script table read like its design table.
namespace waves {

constexpr DrawRange n(int value) { return {value, value}; }
constexpr DrawRange n(int lo, int hi) { return {lo, hi}; }

constexpr WavePeriod every(DrawRange ticks) { return {PeriodRule::Drawn, ticks}; }
constexpr WavePeriod giantTicks() { return {PeriodRule::Giant, {}}; }

constexpr WaveCount count(DrawRange range) { return {0, range}; }
constexpr WaveCount grownEvery(int ticks, DrawRange range) { return {ticks, range}; }

constexpr ZombieTypeRule type(int zombieType) { return {TypeRule::Fixed, {zombieType, 0, 0}, 1}; }
constexpr ZombieTypeRule oneToThree() { return {TypeRule::OneToThree, {1, 2, 3}, 3}; }
constexpr ZombieTypeRule baseType() { return {TypeRule::BaseType, {1, 2, 3}, 3}; }
constexpr ZombieTypeRule pool(std::initializer_list<int> members) {
    ZombieTypeRule rule{TypeRule::Pool, {0, 0, 0}, 0};
    for (int member : members) {
        if (rule.memberCount == static_cast<int>(rule.members.size())) break;
        rule.members[static_cast<std::size_t>(rule.memberCount++)] = member;
    }
    return rule;
}

constexpr WaveOffset none() { return {OffsetRule::None, 0.0f}; }
constexpr WaveOffset step(float amount) { return {OffsetRule::Step, amount}; }
constexpr WaveOffset fixedBy(float amount) { return {OffsetRule::Fixed, amount}; }

constexpr WaveElement baseStream(ZombieTypeRule type, WaveOffset offset) {
    return {ElementKind::BaseStream, {}, {}, type, offset};
}
constexpr WaveElement wave(WavePeriod period, DrawRange count, ZombieTypeRule type,
                           WaveOffset offset) {
    return {ElementKind::Wave, period, {0, count}, type, offset};
}
constexpr WaveElement wind(WavePeriod period) { return {ElementKind::Wind, period, {}, {}, {}}; }

template <std::size_t N>
constexpr WaveScript script(const WaveElement (&elements)[N]) {
    return {elements, static_cast<int>(N)};
}

}  // namespace waves
}  // namespace hg
