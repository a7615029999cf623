#include "screens/panel_fade.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// A fade panel over a level grid, in a scene that knows the two scenes the fade may load.
class PanelFadeTest : public test::BattleTest {
protected:
    void populate() override {
        PanelFade::returnType = PanelFade::kNoReturn;
        for (const char* name : {"Game", "MainMenu"}) {
            runtime->registerScene(name, [](Runtime& rt) { rt.createObject("loaded"); });
        }
        grid = object("LevelPanel");
        grid->setActive(false);
        GameObject* panel = object("PanelFade");
        black = panel->addComponent<Image>();
        fade = panel->addComponent<PanelFade>();
        fade->LevelPanel = grid;
        runtime->frame();
    }

    // Frames until n more physics steps have run (a frame of 1/60 s runs at most one).
    void steps(int n) {
        std::int64_t target = runtime->fixedStepCount() + n;
        while (runtime->fixedStepCount() < target) runtime->frame(1.0f / 60.0f);
    }

    GameObject* grid = nullptr;
    Image* black = nullptr;
    PanelFade* fade = nullptr;
};

TEST_F(PanelFadeTest, IdleAfterStart) {
    EXPECT_FALSE(black->enabled());
    EXPECT_FALSE(fade->isFadeIn);
    EXPECT_FALSE(fade->isFadeOut);
    EXPECT_EQ(PanelFade::returnType, PanelFade::kNoReturn);
}

TEST_F(PanelFadeTest, LevelGridFadesToBlackResetsAndBack) {
    data().coin = 7;
    fade->gameObject()->sendMessage("returnTitle", 2);
    EXPECT_EQ(PanelFade::returnType, 2);
    EXPECT_EQ(sound->count("stopAllSFX"), 1);
    EXPECT_TRUE(black->enabled());
    steps(25);
    EXPECT_NEAR(black->color.a, 0.5f, 0.03f);
    EXPECT_EQ(black->color.r, 0.0f);
    EXPECT_FALSE(grid->activeSelf());
    steps(25);  // fifty steps: black
    EXPECT_TRUE(grid->activeSelf());
    EXPECT_EQ(data().coin, 200);  // the battle record was reset at full black
    EXPECT_TRUE(fade->isFadeOut);
    EXPECT_FALSE(fade->isFadeIn);
    steps(49);
    EXPECT_TRUE(black->enabled());
    steps(1);  // fifty steps back
    EXPECT_FALSE(black->enabled());
    EXPECT_FALSE(fade->isFadeOut);
    EXPECT_EQ(black->color.a, 0.0f);
    EXPECT_EQ(runtime->activeSceneName(), "");
}

struct ReturnCase {
    int code;
    const char* scene;     // loaded after the fade; "" for none
    int framesAfterBlack;  // frames after the one that reached black, before the scene is there
};

TEST_F(PanelFadeTest, ReturnCodesLoadTheirScene) {
    const ReturnCase cases[] = {
        {-1, "Game", 1}, {1, "MainMenu", 1}, {3, "Game", 0}, {0, "", 0}, {7, "", 0}, {-100, "", 0},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.code);
        freshBattle();
        const std::string before = runtime->activeSceneName();
        fade->gameObject()->sendMessage("returnTitle", c.code);
        steps(50);
        for (int i = 0; i < c.framesAfterBlack; ++i) {
            EXPECT_EQ(runtime->activeSceneName(), before);
            runtime->frame();
        }
        EXPECT_EQ(runtime->activeSceneName(), std::string(*c.scene ? c.scene : before.c_str()));
        if (*c.scene) {
            EXPECT_NE(GameObject::find("loaded"), nullptr);
            EXPECT_EQ(PanelFade::returnType, c.code);  // it survives the load
        } else {
            EXPECT_TRUE(black->enabled());  // stays black
            EXPECT_EQ(black->color.a, 1.0f);
        }
    }
}

TEST_F(PanelFadeTest, PausedFadeStandsStill) {
    runtime->setTimeScale(0);
    fade->returnTitle(2);
    runFor(3);
    EXPECT_EQ(black->color.a, 0.0f);
    EXPECT_FALSE(grid->activeSelf());
    runtime->setTimeScale(1);
    steps(50);
    EXPECT_TRUE(grid->activeSelf());
}

TEST_F(PanelFadeTest, ExitOpensItsPanel) {
    GameObject* exitPanel = object("panelExit");
    exitPanel->setActive(false);
    fade->exit();  // unbound: nothing
    fade->panelExit = exitPanel;
    fade->exit();
    EXPECT_TRUE(exitPanel->activeSelf());
}

}  // namespace
}  // namespace hg
