#pragma once
#include <vector>

#include "battle/wave_script.hpp"
#include "battle/wave_tables.hpp"
#include "platform/random.hpp"

namespace hg::wavetest {

constexpr int kWind = 0;  // recorded in place of a zombie type for a wind gust
constexpr int kAny = -1;  // counts every zombie, whatever its type

struct Spawn {
    int type = 0;
    float offset = 0.0f;
    float spread = 0.0f;
};

// Stands in for the wave generator: like createZombie it draws the vertical spread of each
// clone, so the random draws interleave as they do in a battle.
class RecordingSink : public WaveSink {
public:
    std::vector<Spawn> events;

    void spawnZombie(int zombieType, float xOffset) override {
        const ZombieKind* kind = zombieKind(zombieType);
        float spread = kind ? Random::range(-kind->spread, kind->spread) : 0.0f;
        events.push_back({zombieType, xOffset, spread});
    }
    void sendWind() override { events.push_back({kWind, 0.0f, 0.0f}); }

    int countOf(int type) const {
        int n = 0;
        for (const Spawn& s : events)
            n += (s.type == type || (type == kAny && s.type != kWind)) ? 1 : 0;
        return n;
    }
};

}  // namespace hg::wavetest
