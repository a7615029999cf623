#pragma once
// A small battlefield for unit tests: ground, the two bases, the bar and top bar as message
// recorders, the item-drop object and the equipped templates, stepped one physics step a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/sound_seam.hpp"
#include "units/unit_physics.hpp"
#include "units/unit_templates.hpp"

namespace hg::test {

// Stands in for the enemy base bar and the top bar: records what reaches it.
class BarRecorder : public Cloneable<BarRecorder, Behaviour> {
public:
    std::vector<std::string> hurtNames;
    int refreshes = 0;
    void hurt(const std::string& name) { hurtNames.push_back(name); }
    void refreshView() { ++refreshes; }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"hurt", &BarRecorder::hurt},
                                           {"refreshView", &BarRecorder::refreshView}};
        return table;
    }
};

// Something that can be hit: records every "hurt" amount.
class HitRecorder : public Cloneable<HitRecorder, Behaviour> {
public:
    std::vector<int> hits;
    void hurt(int amount) { hits.push_back(amount); }
    int total() const {
        int sum = 0;
        for (int h : hits) sum += h;
        return sum;
    }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"hurt", &HitRecorder::hurt}};
        return table;
    }
};

// Records the sound effects played, by name.
class SoundLog : public SoundPlayback {
public:
    std::vector<std::string> played;
    AudioSource* playSfx(GameManager&, const std::string& str) override {
        played.push_back(str);
        return nullptr;
    }
    void playMusic(GameManager&, const std::string&, bool) override {}
    void stopBGMusic(GameManager&) override {}
    void stopAllSFX(GameManager&) override {}
    void stopMusic(GameManager&, const std::string&) override {}
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& p : played) n += p == name;
        return n;
    }
};

class UnitField : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // one frame of this length runs one physics step

    std::unique_ptr<Runtime> rt;
    GameObject* templates = nullptr;
    BarRecorder* bar = nullptr;
    BarRecorder* topBar = nullptr;
    GameObject* house = nullptr;
    HitRecorder* houseHits = nullptr;
    std::shared_ptr<SoundLog> sounds;

    void SetUp() override {
        GameManager::resetForTests();
        sounds = std::make_shared<SoundLog>();
        setSoundPlayback(sounds);
        rt = std::make_unique<Runtime>();
        Random::seed(7);
        GameData::getInstance().init();
        buildField();
        frames(1);  // templates start
    }

    void TearDown() override {
        rt.reset();
        setSoundPlayback(nullptr);
        GameManager::resetForTests();
    }

    static GameData& data() { return GameData::getInstance(); }

    GameObject* placed(const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
        GameObject* o = rt->createObject(name, parent);
        o->transform.setLocalPosition(at);
        return o;
    }

    static void box(GameObject* o, const Vec3& center, const Vec3& size, physics::Layer layer) {
        physics::ColliderDesc c;
        c.shape = physics::ShapeKind::Box;
        c.center = center;
        c.size = size;
        c.layer = layer;
        addCollider(o, c);
    }

    void buildField() {
        box(placed("ground", {0, 0, 0}), {0, -0.5f, 0}, {60, 1, 4}, physics::Layer::Ground);
        placed("enemy", {7.5f, 0, 0});
        bar = placed("enemyhppbr", {0, 0, 0})->addComponent<BarRecorder>();
        topBar = placed("PanelTopBar", {0, 0, 0})->addComponent<BarRecorder>();
        house = placed("basement", {-7.5f, 0, 0});
        house->setTag("Player");
        // On the units' layer: found by queries and rays, not in the way of falling missiles.
        box(house, {0, 1.25f, 0}, {2.5f, 2.5f, 2.5f}, physics::Layer::Unit);
        houseHits = house->addComponent<HitRecorder>();
        // Beyond the house's own box, so that a burst can reach the one without the other.
        GameObject* detect = placed("houseDetect", {-2, 0, 0}, house);
        detect->setTag("Player");
        box(detect, {0, 0.5f, 0}, {0.5f, 1, 0.5f}, physics::Layer::Unit);
        placed("DropItem", {0, 0, 0});
        templates = placed("templates", {0, -50, 0});
        placed("housedestroy", {0, 0, 0}, house);
        equipUnitTemplates(*rt);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

    GameObject* templ(const std::string& kind) const { return templates->child(kind); }

    // A deployed hero as the battle controller makes it: cloned, started, named, tagged.
    GameObject* spawnHero(const std::string& kind, float x) {
        GameObject* hero = rt->instantiate(*templ(kind), {x, 0, 0});
        hero->sendMessage("startMove", {}, Receiver::Optional);
        hero->setName("new_" + kind);
        hero->setTag("Player");
        return hero;
    }

    // A zombie as the wave generator makes it: cloned, started, tagged.
    GameObject* spawnZombie(const std::string& kind, float x) {
        GameObject* zombie = rt->instantiate(*templ(kind), {x, 0, 0});
        zombie->sendMessage("startMove");
        zombie->setTag("enemy");
        return zombie;
    }

    // A hittable stand-in with the given tag and a unit-sized collider.
    HitRecorder* dummy(const std::string& tag, float x, float width = 0.4f) {
        GameObject* o = placed("dummy", {x, 0, 0});
        o->setTag(tag);
        box(o, {0, 0.45f, 0}, {width, 0.9f, 0.4f}, physics::Layer::Unit);
        return o->addComponent<HitRecorder>();
    }

    // Objects at the scene root whose name starts with `prefix`.
    int countNamed(const std::string& prefix) const {
        int n = 0;
        for (const Scene* s : rt->loadedScenes()) {
            for (std::size_t i = 0; i < s->rootCount(); ++i)
                n += s->rootAt(i)->name().rfind(prefix, 0) == 0;
        }
        return n;
    }
    GameObject* firstNamed(const std::string& prefix) const {
        for (const Scene* s : rt->loadedScenes()) {
            for (std::size_t i = 0; i < s->rootCount(); ++i) {
                if (s->rootAt(i)->name().rfind(prefix, 0) == 0) return s->rootAt(i);
            }
        }
        return nullptr;
    }
};

}  // namespace hg::test
