#include "battle/level_generator.hpp"

#include "battle/level_waves.hpp"
#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

// Hands the clones a script asks for to the generator and moves them along their own x axis.
class GeneratorSink : public WaveSink {
public:
    explicit GeneratorSink(LevelGenerator& generator) : generator_(generator) {}

    void spawnZombie(int zombieType, float xOffset) override {
        GameObject* zombie = generator_.createZombie(zombieType);
        if (!zombie || xOffset == 0.0f) return;
        Transform& t = zombie->transform;
        t.setPosition(t.position() + t.rotation().rotate(Vec3{xOffset, 0, 0}));
    }

    void sendWind() override {
        GameObject* wind = GameObject::find(objname::wind);
        if (wind) wind->sendMessage(msgname::startMove);
    }

private:
    LevelGenerator& generator_;
};

WaveClock clockOf(const LevelGenerator& generator) {
    return {generator.nGameTime, GameData::getInstance().timeelaspe};
}

}  // namespace

void LevelGenerator::start() {
    startRoutine("zombieGenerator", zombieGenerator());
    // The waves begin with the battle; the battle's clock and growth count from the same moment.
    if (GameObject* controller = GameObject::find("GameMain"))
        controller->sendMessage(msgname::startBattle, {}, Receiver::Optional);
}

Routine LevelGenerator::zombieGenerator() {
    co_await wait(genGap);
    for (;;) {
        generate();
        ++nGameTime;  // also after a tick that spawned nothing
        co_await wait(genGap);
    }
}

// The one spawning tick (runSpawningTick), with this generator's own cap table.
void LevelGenerator::generate() {
    const GameData& data = GameData::getInstance();
    static const TagName kZombieTag(tagname::enemy);
    int alive = static_cast<int>(GameObject::countActiveWithTag(kZombieTag));
    GeneratorSink sink(*this);
    runSpawningTick(data.cLevel, data.isLock, alive, clockOf(*this), sink, maxLimits);
}

bool LevelGenerator::generateLevel(int level) {
    if (level < 0) return false;
    GeneratorSink sink(*this);
    return runLevelScript(level, clockOf(*this), sink);
}

GameObject* LevelGenerator::createZombie(int zombieType) {
    const ZombieKind* kind = zombieKind(zombieType);
    if (!kind) return nullptr;
    GameObject* original = GameObject::find(kind->templateName);
    if (!original) return nullptr;
    float r = Random::range(-kind->spread, kind->spread);
    Vec3 at = transform().position() + Vec3{0, r, 0};
    GameObject* zombie = Runtime::current().instantiate(*original, at, Quat::identity());
    zombie->sendMessage(msgname::startMove);
    zombie->setTag(tagname::enemy);
    return zombie;
}

}  // namespace hg
