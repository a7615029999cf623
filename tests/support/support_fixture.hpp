#pragma once
// A small battle scene for the deploy buttons and the strikes: the battle controller on
// "GameMain" with hero templates, message recorders standing in for the top bar, the tip panel,
// the super support panel and the enemy base bar, and one physics step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "battle/test_generator.hpp"
#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/random.hpp"
#include "platform/ui/widgets.hpp"
#include "support/icon_hero.hpp"
#include "support/support_lookup.hpp"

namespace hg::test {

// Stands in for the tip panel: records the tips it is asked to show.
class TipRecorder : public Cloneable<TipRecorder, Behaviour> {
public:
    std::vector<std::string> tips;  // "PeopleReachLimit" or "notUnlocked N"
    void PeopleReachLimit() { tips.push_back("PeopleReachLimit"); }
    void notUnlocked(int level) { tips.push_back("notUnlocked " + std::to_string(level)); }
    const MessageTable& messages() const override {
        static const MessageTable table = {
            {"PeopleReachLimit", &TipRecorder::PeopleReachLimit},
            {"notUnlocked", &TipRecorder::notUnlocked},
        };
        return table;
    }
};

// Stands in for the enemy base bar: records the names that hurt it.
class NameHurtRecorder : public Cloneable<NameHurtRecorder, Behaviour> {
public:
    std::vector<std::string> names;
    void hurt(const std::string& name) { names.push_back(name); }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"hurt", &NameHurtRecorder::hurt}};
        return table;
    }
};

class SupportTest : public BattleTest {
protected:
    static constexpr float kStep = 0.02f;  // a frame of this length runs exactly one physics step

    void populate() override {
        log::resetCounts();  // errors are counted per test
        Random::seed(11);
        topBar = listener("PanelTopBar");
        tip = object("PanelTip")->addComponent<TipRecorder>();
        tip->gameObject()->setActive(false);
        supportPanel = listener("PanelConfirmSupport");
        supportPanel->gameObject()->setActive(false);
        GameObject* templates = object("templates", {0, -50, 0});
        float x = 0;
        for (const char* name : {"blademan", "pistolman", "bombman", "gunman", "sawman"}) {
            object(name, {x, 0, 0}, templates)->addComponent<Listener>();
            x += 4;
        }
        object("GameMain", {-6.6f, 0, 0})->addComponent<TestGenerator>();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(kStep);
    }

    // A deploy button as the scene builds it: image, cool-down mask, click bound to touchme.
    IconHero* button(const std::string& name) {
        GameObject* b = object(name);
        b->addComponent<UiRect>();
        b->addComponent<Image>();
        Image* mask = object("iconmask", {}, b)->addComponent<Image>();
        mask->fillMethod = Image::FillMethod::Radial360;
        b->addComponent<Button>()->message = "touchme";
        return b->addComponent<IconHero>();
    }
    static float fill(const IconHero* b) { return b->maskImage->fillAmount; }
    static float alpha(const IconHero* b) { return b->img->color.a; }
    static bool press(IconHero* b) { return UiEvents::click(*b->gameObject()); }

    int heroesNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* o : GameObject::findObjectsWithTag("Player"))
            n += o->name() == name ? 1 : 0;
        return n;
    }
    std::vector<GameObject*> heroes(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* o : GameObject::findObjectsWithTag("Player")) {
            if (o->name() == name) out.push_back(o);
        }
        return out;
    }

    static void box(GameObject* o, const Vec3& center, const Vec3& size, physics::Layer layer) {
        physics::ColliderDesc c;
        c.shape = physics::ShapeKind::Box;
        c.center = center;
        c.size = size;
        c.layer = layer;
        Collider::add(*o, c);
    }

    // Something standing in the lane with a unit-sized collider, recording the hits it takes.
    Listener* standIn(const std::string& tag, float x) {
        Listener* l = listener("standIn", {x, 0, 0});
        l->gameObject()->setTag(tag);
        box(l->gameObject(), {0, 0.5f, 0}, {0.75f, 1.0f, 0.4f}, physics::Layer::Unit);
        return l;
    }

    Listener* topBar = nullptr;
    TipRecorder* tip = nullptr;
    Listener* supportPanel = nullptr;
};

}  // namespace hg::test
