#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "state/game_data.hpp"
#include "state/sound_seam.hpp"
#include "state/state_fixture.hpp"

namespace hg::test {

// Records what the game asks of the sound playback: "sfx NAME", "music NAME force",
// "stopBGMusic", "stopAllSFX".
class SoundSpy : public SoundPlayback {
public:
    std::vector<std::string> calls;

    AudioSource* playSfx(GameManager&, const std::string& str) override {
        calls.push_back("sfx " + str);
        return nullptr;
    }
    void playMusic(GameManager&, const std::string& str, bool isforce) override {
        calls.push_back("music " + str + (isforce ? " forced" : ""));
    }
    void stopBGMusic(GameManager&) override { calls.push_back("stopBGMusic"); }
    void stopAllSFX(GameManager&) override { calls.push_back("stopAllSFX"); }
    void stopMusic(GameManager&, const std::string& name) override {
        calls.push_back("stopMusic " + name);
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

// Stands in for a unit, a panel or the battle controller: counts the messages it receives.
class Listener : public Cloneable<Listener, Behaviour> {
public:
    int startMoves = 0;
    int refreshes = 0;
    int wins = 0;
    int fails = 0;
    int showLevels = 0;
    int clockStarts = 0;
    std::vector<int> hurts;
    std::vector<int> returnCodes;

    void startMove() { ++startMoves; }
    void refreshView() { ++refreshes; }
    void gameWin() { ++wins; }
    void gameFailed() { ++fails; }
    void showLevel() { ++showLevels; }
    void startClock() { ++clockStarts; }
    void hurt(int amount) { hurts.push_back(amount); }
    void returnTitle(int code) { returnCodes.push_back(code); }

    const MessageTable& messages() const override {
        static const MessageTable table = {
            {"startMove", &Listener::startMove},     {"refreshView", &Listener::refreshView},
            {"gameWin", &Listener::gameWin},         {"gameFailed", &Listener::gameFailed},
            {"showLevel", &Listener::showLevel},     {"hurt", &Listener::hurt},
            {"returnTitle", &Listener::returnTitle}, {"startClock", &Listener::startClock},
        };
        return table;
    }
};

// A runtime with a fresh data folder and fresh singletons, a sound spy, and helpers to build
// the few scene objects a battle behaviour looks up and to let game time pass.
class BattleTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        sound = std::make_shared<SoundSpy>();
        startGameState();
        populate();
    }

    // The objects every test of a suite needs; built again by freshBattle.
    virtual void populate() {}

    // A new run on the same data folder: new runtime, singletons and objects, no sound calls.
    void freshBattle() {
        restart();
        sound->calls.clear();
        startGameState();
        populate();
    }

    // A localization object without language files (captions show their keys), the sound spy,
    // the game service and a fresh battle record.
    void startGameState() {
        runtime->createObject("Localization")->addComponent<Localization>();
        setSoundPlayback(sound);
        GameManager::getInstance();
        data().init();
    }

    static GameData& data() { return GameData::getInstance(); }

    GameObject* object(const std::string& name, const Vec3& at = {}, GameObject* parent = nullptr) {
        GameObject* o = runtime->createObject(name, parent);
        o->transform.setLocalPosition(at);
        return o;
    }
    Listener* listener(const std::string& name, const Vec3& at = {}) {
        return object(name, at)->addComponent<Listener>();
    }

    // Runs frames of 1/60 s until `seconds` more of game time have passed (none while paused:
    // then it runs as many frames as the same time would take).
    void runFor(double seconds) {
        int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
        for (int i = 0; i < frames; ++i) runtime->frame(1.0f / 60.0f);
    }

    std::shared_ptr<SoundSpy> sound;
};

}  // namespace hg::test
