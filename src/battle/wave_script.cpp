/*
 * Turns a level's script into zombies and wind gusts for one tick. A first pass draws periods and
 * counts, a second checks which elements are due and calls the sink. Nothing is kept between
 * ticks: the outcome rests on the script, the two clocks and the random numbers, so the order of
 * draws is part of the behaviour.
 */
#include "battle/wave_script.hpp"

#include <algorithm>
#include <vector>

#include "platform/random.hpp"

namespace hg {
namespace {

// Battle time up to which the base type is always the plain zombie.
constexpr int kPlainZombiesUntil = 40;

// What the draws of the tick decided for one element. Period 0 means every tick.
struct Planned {
    int period = 0;
    int count = 0;
};

// Equal bounds use up no random number, so widening a fixed value into a range shifts the draws
// after it.
int drawValue(const DrawRange& range) {
    if (range.lo == range.hi) return range.lo;
    return Random::range(range.lo, range.hi);
}

// With growthTicks 30 and a range of 1 to 2, tick 65 gives 65 / 30 = 2 plus the draw, so 3 or 4.
int drawCount(const WaveCount& count, int t) {
    int grown = count.growthTicks > 0 ? t / count.growthTicks : 0;
    return grown + drawValue(count.range);
}

int drawPeriod(const WavePeriod& period, int t) {
    switch (period.rule) {
        case PeriodRule::EveryTick:
            return 0;
        case PeriodRule::Drawn:
            return drawValue(period.range);
        case PeriodRule::Giant:
            return giantPeriod(t);
    }
    return 0;
}

Planned plan(const WaveElement& element, const WaveCount& baseCount, int t) {
    Planned planned;
    switch (element.kind) {
        case ElementKind::BaseStream:
            planned.count = drawCount(baseCount, t);
            break;
        case ElementKind::Wave:
            planned.period = drawPeriod(element.period, t);
            planned.count = drawCount(element.count, t);
            break;
        case ElementKind::Wind:
            planned.period = drawPeriod(element.period, t);
            break;
    }
    return planned;
}

// Tick 0 is excluded because it is a multiple of every period. Drawn periods change from tick to
// tick: with a range of 5 to 7, tick 35 fires on a 5 or a 7 but not on a 6.
bool isDue(const Planned& planned, int t) {
    return t >= 1 && planned.period > 0 && t % planned.period == 0;
}

int drawType(const ZombieTypeRule& rule, int battleSeconds) {
    switch (rule.rule) {
        case TypeRule::Fixed:
            return rule.members[0];
        case TypeRule::OneToThree:
            return Random::range(1, 3);
        case TypeRule::BaseType:
            return battleSeconds <= kPlainZombiesUntil ? 1 : Random::range(1, 3);
        case TypeRule::Pool: {
            // The clamp keeps the index inside the array when memberCount is too large; an empty
            // pool yields 0.
            int size = std::min(rule.memberCount, static_cast<int>(rule.members.size()));
            if (size <= 0) return 0;
            return rule.members[static_cast<std::size_t>(Random::range(0, size - 1))];
        }
    }
    return 0;
}

float offsetOf(const WaveOffset& offset, int index) {
    switch (offset.rule) {
        case OffsetRule::None:
            return 0.0f;
        case OffsetRule::Step:
            // Index 0 stays put; with amount 0.5 the next two move by 0.5 and 1.0.
            return static_cast<float>(index) * offset.amount;
        case OffsetRule::Fixed:
            return offset.amount;
    }
    return 0.0f;
}

void spawnGroup(const WaveElement& element, int count, int battleSeconds, WaveSink& sink) {
    for (int i = 0; i < count; ++i) {
        int zombieType = drawType(element.type, battleSeconds);
        sink.spawnZombie(zombieType, offsetOf(element.offset, i));
    }
}

void runElement(const WaveElement& element, const Planned& planned, const WaveClock& clock,
                WaveSink& sink) {
    int t = clock.nGameTime;
    switch (element.kind) {
        case ElementKind::BaseStream:
            spawnGroup(element, planned.count, clock.timeelaspe, sink);
            break;
        case ElementKind::Wave:
            if (isDue(planned, t) && planned.count >= 1)
                spawnGroup(element, planned.count, clock.timeelaspe, sink);
            break;
        case ElementKind::Wind:
            if (isDue(planned, t)) sink.sendWind();
            break;
    }
}

}  // namespace

// Whole-number division gives steps of 20 ticks: tick 45 gives 20 - 2 * 2 = 16, tick 140 gives 6,
// and from tick 160 on the minimum of 5 holds.
int giantPeriod(int nGameTime) { return std::max(5, 20 - 2 * (nGameTime / 20)); }

void runWaveScript(const LevelWaves& level, const WaveClock& clock, WaveSink& sink) {
    const WaveScript& script = level.script;
    if (script.elements == nullptr || script.size <= 0) return;

    // Entry i belongs to script element i, so both loops must walk the script in the same order.
    std::vector<Planned> planned;
    planned.reserve(static_cast<std::size_t>(script.size));
    for (int i = 0; i < script.size; ++i)
        planned.push_back(plan(script.elements[i], level.baseCount, clock.nGameTime));

    for (int i = 0; i < script.size; ++i)
        runElement(script.elements[i], planned[static_cast<std::size_t>(i)], clock, sink);
}

}  // namespace hg
