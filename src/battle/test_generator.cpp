/*
 * Runs one battle from setup to result, driven by messages. At start it fits the camera, looks up
 * the scene objects and picks the music. People and coin growth waits for the start message, while
 * test mode skips it and clones heroes on a timer. People and coins live in the shared GameData,
 * so changing them here is followed by a refresh message to the top bar. Winning and losing share
 * one latch, so the first ending shuts out the other.
 */
#include "battle/test_generator.hpp"

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {
constexpr float kNarrowScreenRatio = 1.3411459f;  // below this the field is zoomed in
constexpr float kHeroSpread = 0.05f;              // vertical spread of a new hero
constexpr int kPeopleStep = 5;
constexpr int kPeopleGapStep = 20;
constexpr int kCoinPeriod = 5;
constexpr int kCoinStep = 2;
constexpr double kAutoHeroPeriod = 4.0;
}  // namespace

// Ties message names to methods. The table is static: built on the first call, then shared by all
// instances.
const MessageTable& TestGenerator::messages() const {
    static const MessageTable table = {
        {msgname::gameWin, &TestGenerator::gameWin},
        {msgname::gameFailed, &TestGenerator::gameFailed},
        {"resetPos", &TestGenerator::resetPos},
        {msgname::startBattle, &TestGenerator::startBattle},
    };
    return table;
}

void TestGenerator::start() {
    GameManager& manager = GameManager::getInstance();  // loads stored progress on first use
    fitCamera();
    // Up one level in the hierarchy, staying where it is in the world.
    if (GameObject* parent = gameObject()->parent())
        gameObject()->setParent(parent->parent(), true);
    panelTopBar = GameObject::find(objname::PanelTopBar);
    manager.CacheInterestial();
    manager.CacheVideo();
    chooseMusic();
    bg = GameObject::find(objname::bg);
    if (bg) bgStartPos = bg->transform.position();
    if (!isTesting) return;
    // The hero routine starts here and does not wait for startBattle.
    GameData::getInstance().cLevel = -1;
    startRoutine("autoHero", autoHero());
}

void TestGenerator::startBattle() {
    if (battleStarted_) return;
    battleStarted_ = true;
    if (!isTesting) startRoutine("testGenerator", testGenerator());  // test mode grows nothing
    GameObject* bar = GameObject::find("PanelTopBar");
    if (bar) bar->sendMessage(msgname::startClock, {}, Receiver::Optional);
}

// The casts matter: whole-number division would give 1 for both 4:3 and 16:9. A 1024x768 screen
// has ratio 1.333 and gets size 4; 1920x1080 has 1.778 and gets 5.
float TestGenerator::cameraSizeFor(int width, int height) {
    if (height <= 0) return 5.0f;
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    return ratio < kNarrowScreenRatio ? 4.0f : 5.0f;
}

void TestGenerator::fitCamera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    // Without a usable height the camera keeps its size instead of taking the 5 that cameraSizeFor
    // would return.
    if (Screen::height() <= 0) return;
    camera->orthographicSize = cameraSizeFor(Screen::width(), Screen::height());
}

void TestGenerator::chooseMusic() {
    GameManager& manager = GameManager::getInstance();
    const std::string& scene = Runtime::current().activeSceneName();
    if (scene == scenename::Game) {
        manager.playMusic("bgmusic", true);
        manager.showBanner();
        manager.hideBanner(false);
    } else if (scene == scenename::MainMenu) {
        manager.playMusic("bgsound", false);
        manager.hideBanner(true);
    }
}

void TestGenerator::refreshTopBar() {
    if (panelTopBar) panelTopBar->sendMessage(msgname::refreshView);
}

Routine TestGenerator::testGenerator() {
    co_await wait(1.0);
    for (;;) {
        GameData& data = GameData::getInstance();
        ++nTime;
        // The gap grows by 20 with each raise, and so does the time of the next hit: from a gap of
        // 20, people rise by 5 at 20, 40 and 60 seconds, until the level's cap is reached. The gap
        // must be above 0 for the modulo to be defined.
        if (nTime > 0 && addPopuGap > 0 && nTime % addPopuGap == 0 &&
            data.people < levelEntry(maxPeople, data.cLevel)) {
            data.people += kPeopleStep;
            refreshTopBar();
            addPopuGap += kPeopleGapStep;
        }
        if (nTime % kCoinPeriod == 0) {
            data.coin += kCoinStep;
            refreshTopBar();
        }
        // Hands control back each round; without a wait the endless loop would never yield.
        co_await wait(1.0);
    }
}

Routine TestGenerator::autoHero() {
    co_await wait(kAutoHeroPeriod);
    for (;;) {
        createHero(Random::range(1, 5) == 5 ? 2 : 1);  // a pistolman one time in five
        co_await wait(kAutoHeroPeriod);
    }
}

GameObject* TestGenerator::createHero(int heroType) {
    const HeroKind* kind = heroKind(heroType);
    // Both early returns come before the price is taken, so a failed clone costs nothing.
    if (!kind) return nullptr;
    GameObject* original = GameObject::find(kind->templateName);
    if (!original) return nullptr;
    float r = Random::range(-kHeroSpread, kHeroSpread);
    Vec3 at = transform().position() + Vec3{0, r, 0};
    GameObject* hero = Runtime::current().instantiate(*original, at, Quat::identity());
    hero->sendMessage(msgname::startMove, {}, Receiver::Optional);
    hero->setName(kind->cloneName);
    GameData::getInstance().coin -= kind->price;  // affordability is the deploy button's test
    hero->setTag(tagname::Player);
    refreshTopBar();
    return hero;
}

bool TestGenerator::claimEnding() {
    // The enemy base bar repeats its win on every later hit, and two hits on the house can land
    // in one frame: without this, crystals and the unlock would be paid again.
    if (endingHandled_) return false;
    endingHandled_ = true;
    return true;
}

void TestGenerator::gameWin() {
    GameData& data = GameData::getInstance();
    // The shared flag bars a win after a loss; the latch below also bars a second win.
    if (data.isFail) return;
    if (!claimEnding()) return;
    GameManager::getInstance().playSfx("WIN");
    // With levelPassed at 4, winning level 3 pays 1 crystal and winning level 4 pays 3. This must
    // run before the unlock below, or a first win would count as a replay.
    data.nCrystal =
        grown(data.nCrystal, data.cLevel < data.levelPassed ? 1 : 3);  // replays pay less
    storedprogress::writeCrystals();
    activateResult();
    data.isWin = true;
    data.isFail = false;
    refreshResult();  // the result screen reads levelPassed before the unlock below
    shakeCamera();
    if (data.cLevel == data.levelPassed) {
        data.levelPassed = grown(data.levelPassed, 1, prefkey::kMaxLevelPassed);
        storedprogress::writeLevelPassed();
    }
    storedprogress::requestSave();  // a game closed on the result screen keeps the win
    GameManager::getInstance().ShowInterestitial();
}

// Follows gameWin without crystals or an unlock. The flags are set before the panel is refreshed,
// so the refresh finds the final outcome.
void TestGenerator::gameFailed() {
    GameData& data = GameData::getInstance();
    if (data.isWin) return;
    if (!claimEnding()) return;
    activateResult();
    data.isWin = false;
    data.isFail = true;
    refreshResult();
    shakeCamera();
    storedprogress::requestSave();
    GameManager::getInstance().ShowInterestitial();
}

void TestGenerator::activateResult() {
    if (panelGameOver) panelGameOver->setActive(true);
}

void TestGenerator::refreshResult() {
    if (panelGameOver) panelGameOver->sendMessage(msgname::refreshView);
}

// The shake runs along x alone and is skipped without a main camera.
void TestGenerator::shakeCamera() {
    Camera* camera = Camera::main();
    if (camera) ShakePosition::shake(*camera->gameObject(), Vec3{1, 0, 0}, 1.0f);
}

void TestGenerator::resetPos() {
    if (bg) bg->transform.setPosition(bgStartPos);
}

}  // namespace hg
