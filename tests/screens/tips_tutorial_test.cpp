/*
 * Checks the battle scene's tip and tutorial panels, opened by activation and messages as other
 * panels open them. A tip shows the text for its message and fades by frame count; the tutorial
 * pauses the game, leads through four pages and resumes at the speed kept in GameData. Both
 * fixtures load the battle and step one frame first; the two panels are hidden then and start only
 * once a test opens them.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/panel_tutorial.hpp"
#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

const std::string kPeopleLimit = "peopleLimit";               // the caption key, shown as itself
// Two characters of three UTF-8 bytes each, written as escapes so that the source file's encoding
// does not matter.
const std::string kLevelPrefix = "\xE5\x85\xB3\xE5\x8D\xA1";  // 关卡

class TipTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        frames(1);
    }
    // What a sender does: activate the tip, then send it the message.
    void tell(const std::string& message, const MessageArg& arg = {}) {
        battle.tip->setActive(true);
        battle.tip->sendMessage(message, arg);
    }
    // The plate's alpha measures the fade: 1 when a message arrives, then 0.01 less with each
    // frame.
    float plateOpacity() const { return battle.tip->getComponent<Image>()->color.a; }
};

TEST_F(TipTest, EachMessageShowsItsText) {
    tell("PeopleReachLimit");
    EXPECT_EQ(textOf("PanelTip"), kPeopleLimit);
    tell("notUnlocked", 2);
    EXPECT_EQ(textOf("PanelTip"), "willUnlock 2");
    // "showLevel" carries no argument and takes its number from cLevel, so that is set before the
    // message.
    data().cLevel = 12;
    tell("showLevel");
    EXPECT_EQ(textOf("PanelTip"), kLevelPrefix + "12");  // no such key here: the key shows itself
}

TEST_F(TipTest, ATipFadesAwayInAHundredFramesAlsoWhilePaused) {
    // With game time stopped, a fade that ran on scaled time would never move.
    Time::setTimeScale(0.0f);
    tell("notUnlocked", 2);
    EXPECT_EQ(plateOpacity(), 1.0f);
    EXPECT_EQ(battle.tip->getComponent<Image>()->color, (Color{1, 1, 1, 1}));  // a white plate
    // 50 steps of 0.01 leave 1 - 0.5 = 0.5. The tolerance is there because 0.01 has no exact float
    // value.
    frames(50);
    EXPECT_NEAR(plateOpacity(), 0.5f, 1e-4f);
    EXPECT_NEAR(screens::firstText(battle.tip)->color.a, 0.5f, 1e-4f);  // the text fades with it
    // 99 frames in total: the tip is still up, and the hundredth frame hides it.
    frames(49);
    EXPECT_TRUE(active("PanelTip"));
    frames(1);
    EXPECT_FALSE(active("PanelTip"));
}

TEST_F(TipTest, ANewMessageRestartsTheFade) {
    tell("PeopleReachLimit");
    // Leaves 20 frames of the first fade. Were it not restarted, the tip would be gone 20 frames
    // after the second message, not 100.
    frames(80);
    tell("notUnlocked", 3);
    EXPECT_EQ(plateOpacity(), 1.0f);
    frames(99);
    EXPECT_TRUE(active("PanelTip"));
    EXPECT_EQ(textOf("PanelTip"), "willUnlock 3");
    frames(1);
    EXPECT_FALSE(active("PanelTip"));
}

class TutorialTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        frames(1);
    }
    // Opened at the start of level 0, the game running at `speed`.
    void openAtSpeed(float speed) {
        // Set before the panel opens, because opening stores the current speed and then sets it to
        // 0.
        Time::setTimeScale(speed);
        battle.tutorial->setActive(true);
        frames(1);
    }
    // Gives the one active page, or -1 if there is none. With pages 0 and 1 both active, shown
    // goes from -1 to 0 and then to -2, where it stays whatever follows. tutor4 is not looked at.
    int shownPage() const {
        int shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (active("PanelTutorial/tutor" + std::to_string(i))) shown = shown == -1 ? i : -2;
        }
        return shown;  // -2: more than one
    }
    bool prevInteractable() const {
        return obj("PanelTutorial/btnPrev")->getComponent<Button>()->interactable;
    }
};

TEST_F(TutorialTest, OpeningPausesTheGameAndPlayResumesAtThatSpeed) {
    openAtSpeed(1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(data().timeScale, 1.0f);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(textOf("PanelTutorial/tutor0"), "tutor0");
    EXPECT_EQ(textOf("PanelTutorial/tutor4"), "tutor4");
    EXPECT_EQ(textOf("PanelTutorial/btnNext"), "Next");
    EXPECT_EQ(textOf("PanelTutorial/btnPrev"), "Prev");
    EXPECT_EQ(textOf("PanelTutorial/btnPlay"), "Play");
    EXPECT_FALSE(active("PanelTutorial/btnPlay"));
    EXPECT_FALSE(prevInteractable());
    // Play is hidden until page 3, so three clicks are needed before it can be pressed.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("PanelTutorial/btnNext"));
    ASSERT_TRUE(click("PanelTutorial/btnPlay"));
    EXPECT_FALSE(active("PanelTutorial"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A click and what must hold right after it. The rows build on each other: each starts from the
// page the one before reached.
struct PageStep {
    const char* button;
    int page;
    bool next, play, prev;  // shown, shown, interactable after the step
};

// The pages go 0, 1, 2, 3, 2, 1, 0, 1. Next is missing only on page 3, prev is off only on page 0,
// and play stays from page 3 onwards.
const PageStep pageSteps[] = {
    {"btnNext", 1, true, false, true}, {"btnNext", 2, true, false, true},
    {"btnNext", 3, false, true, true}, {"btnPrev", 2, true, true, true},
    {"btnPrev", 1, true, true, true},  {"btnPrev", 0, true, true, false},
    {"btnNext", 1, true, true, true},
};

TEST_F(TutorialTest, NavigationRunsOverFourPagesAndPlayStaysOnceReached) {
    openAtSpeed(1.0f);
    // Rows repeat the same button, so a failure is reported with its index in the table.
    int step = 0;
    for (const PageStep& s : pageSteps) {
        ASSERT_TRUE(click(std::string("PanelTutorial/") + s.button)) << step;
        EXPECT_EQ(shownPage(), s.page) << step;
        EXPECT_EQ(active("PanelTutorial/btnNext"), s.next) << step;
        EXPECT_EQ(active("PanelTutorial/btnPlay"), s.play) << step;
        EXPECT_EQ(prevInteractable(), s.prev) << step;
        ++step;
    }
    EXPECT_FALSE(active("PanelTutorial/tutor4"));  // the fifth page is never shown
}

TEST_F(TutorialTest, ReopeningStartsAgainAtPageZero) {
    openAtSpeed(1.0f);
    // Leaves page 3 with play showing, the state that reopening has to undo.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("PanelTutorial/btnNext"));
    ASSERT_TRUE(click("PanelTutorial/btnPlay"));
    battle.tutorial->setActive(true);
    battle.tutorial->sendMessage("refresh");
    // No frame has run since the panel was reopened, so the reset must have happened at once.
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(active("PanelTutorial/btnPlay"));
    EXPECT_TRUE(active("PanelTutorial/btnNext"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TutorialTest, ARefreshBeforeStartOnlyPauses) {
    Time::setTimeScale(1.0f);
    battle.tutorial->setActive(true);
    battle.tutorial->sendMessage("refresh");  // before its start, as the pause menu sends it
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(data().timeScale, 1.0f);
    // This frame runs the panel's start, which brings up page 0; before it only the pause and the
    // stored speed are checked.
    frames(1);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(active("PanelTutorial/btnPlay"));
}

}  // namespace
}  // namespace hg::test
