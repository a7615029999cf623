#pragma once
#include <string>

namespace hg {

class GameObject;
class Runtime;

// The built-in player. On every physics step it looks at the game record and at what the screen
// shows (which buttons are active and interactable, the deploy buttons' alpha and cool-down fill,
// the house bar's fill) and presses at most one real button through UiEvents::click, so that it
// plays the same battle at every game speed; while the game is paused, when no step runs, it
// looks once before each frame instead. It pages
// through the tutorial and plays, resumes a paused battle from the pause menu, answers the super
// support panel (yes with a box, else no; never the video), opens a super box when the house is
// in danger or when its coins can be spent at once, calls the tank first and the other strikes
// while the tank cools down, and deploys the preferred hero it can afford, holding back the
// frail ones while the gust blows.
class Autoplay {
public:
    // The house bar's fill below which a super box is opened.
    static constexpr float kHouseDanger = 0.5f;
    // Below this many coins (a bomb thrower's price) and with at least kBoxRoom free people
    // slots, a super box is opened to spend its coins.
    static constexpr int kBoxCoinShort = 100;
    static constexpr int kBoxRoom = 10;
    // The gust counts as blowing from its rest beyond the enemy base (more than kWindRest past
    // it) until it is kWindReach past the point where heroes appear.
    static constexpr float kWindRest = 2.0f;
    static constexpr float kWindReach = 1.0f;

    Autoplay() = default;
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays in this runtime from its next physics step on.
    void install(Runtime& runtime);
    // Called before every frame: one decision while the game is paused, none otherwise.
    void beforeFrame();
    // One decision; does nothing before install, while switched off or once the battle is over.
    void tick();

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Name of the last button pressed ("" before the first press), for logs and tests.
    const std::string& lastPress() const { return lastPress_; }

private:
    bool answerTutorial();
    bool answerPauseMenu();
    bool answerSupportPanel();
    bool openSuperBox();
    bool callStrike();
    bool deployHero();
    bool windBlowing() const;
    bool press(GameObject* button);
    bool pressIfReady(const std::string& name, int price, bool coins);

    void uninstall();

    Runtime* runtime_ = nullptr;
    int stepListener_ = 0;
    bool enabled_ = true;
    std::string lastPress_;
};

}  // namespace hg
