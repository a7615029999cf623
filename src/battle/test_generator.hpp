#pragma once
#include <array>

#include "battle/battle_tables.hpp"
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;

// Runs one battle from "GameMain": fits the camera, picks the music, grows the people limit and
// the coins over time, clones heroes on request and handles victory and defeat. Its test mode
// plays the test level and deploys heroes by itself.
class TestGenerator : public Cloneable<TestGenerator, Behaviour> {
public:
    Handle<GameObject> panelTopBar;                  // "PanelTopBar", found at start
    Handle<GameObject> bg;                           // the battle background "bg", found at start
    Vec3 bgStartPos;                                 // where bg stood at start
    bool isTesting = false;                          // scene setting: play the test level by itself
    int nTime = 0;                                   // seconds counted by the growth routine
    std::array<int, 60> maxPeople = maxPeopleTable;  // people cap by level
    int addPopuGap = 20;                             // current people growth period in seconds
    Handle<GameObject> panelTip;                     // scene setting; unused here
    Handle<GameObject> panelGameOver;                // scene setting: the result panel

    // Clones a hero of type 1..5 (or the free copies 1111, 1112) at this object, tagged "Player",
    // and takes its price; nullptr for any other type or a missing template.
    GameObject* createHero(int heroType);
    void gameWin();
    void gameFailed();
    void resetPos();  // puts bg back where it stood at start
    // The battle begins (the waves start): the growth and the top bar's clock start now, not
    // while the start menu waits. Once per battle.
    void startBattle();

    const MessageTable& messages() const override;
    void start() override;

    // Orthographic size for a screen of this shape: 4 on narrow (4:3-like) screens, else 5.
    static float cameraSizeFor(int width, int height);

private:
    Routine testGenerator();  // people and coin growth, once per second
    Routine autoHero();       // test mode: a hero every 4 s
    void fitCamera();
    void chooseMusic();
    void refreshTopBar();
    void activateResult();
    void refreshResult();
    static void shakeCamera();
    // The first ending of a battle is the only one handled (see gameWin).
    bool claimEnding();

    bool endingHandled_ = false;
    bool battleStarted_ = false;
};

}  // namespace hg
