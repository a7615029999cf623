#pragma once
// The strike vehicles as the scene builds them, on a field with ground, house, enemy base and
// its bar, and an explosion template that records where every blast appeared.
#include <string>
#include <vector>

#include "support/plane.hpp"
#include "support/support_fixture.hpp"
#include "support/support_scene.hpp"
#include "support/tank.hpp"
#include "support/wind.hpp"

namespace hg::test {

// Rides on the explosion template: each clone notes where it appeared.
class BlastProbe : public Cloneable<BlastProbe, Behaviour> {
public:
    std::vector<Vec3>* blasts = nullptr;
    void onEnable() override {
        if (blasts) blasts->push_back(transform().position());
    }
};

class StrikeTest : public SupportTest {
protected:
    void populate() override {
        SupportTest::populate();
        box(object("ground"), {0, -0.5f, 0}, {60, 1, 4}, physics::Layer::Ground);
        house = object("basement", {-7.5f, 0, 0});
        house->setTag("Player");
        object("enemy", {7.5f, 0, 0});
        bar = object("enemyhppbr")->addComponent<NameHurtRecorder>();
        GameObject* templates = findIncludingInactive("templates");
        GameObject* blast = object("explode", {60, 0, 0}, templates);
        blast->addComponent<BlastProbe>()->blasts = &blasts;
        buildSupportObjects(*runtime, nullptr);
        steps(1);  // the vehicles and templates start
        blasts.clear();
        plane = GameObject::find("plane")->getComponent<Plane>();
        tank = GameObject::find("tank")->getComponent<Tank>();
        wind = GameObject::find("wind")->getComponent<Wind>();
    }

    int sfx(const std::string& name) const { return sound->count("sfx " + name); }
    int stops(const std::string& name) const { return sound->count("stopMusic " + name); }

    // Root objects named like clones of `name`.
    int clonesOf(const std::string& name) const {
        int n = 0;
        const Scene* s = runtime->loadedScenes()[0];
        for (std::size_t i = 0; i < s->rootCount(); ++i) {
            GameObject* o = s->rootAt(i);
            n += !o->isDestroyed() && o->name() == name + " (Clone)" ? 1 : 0;
        }
        return n;
    }

    Vec3 at(const Behaviour* b) const { return b->gameObject()->transform.position(); }

    GameObject* house = nullptr;
    NameHurtRecorder* bar = nullptr;
    std::vector<Vec3> blasts;
    Plane* plane = nullptr;
    Tank* tank = nullptr;
    Wind* wind = nullptr;
};

}  // namespace hg::test
