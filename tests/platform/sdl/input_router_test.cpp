#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/input_router.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// Notes the name of every button that reaches it.
class Clicks : public Cloneable<Clicks, Behaviour> {
public:
    std::vector<std::string> names;
    void OnClick(const std::string& name) { names.push_back(name); }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"OnClick", &Clicks::OnClick}};
        return table;
    }
};

// A canvas with buttons on a panel and a main camera, in scene "Field" (which pans).
struct Stage {
    Clicks* clicks = nullptr;
    GameObject* camera = nullptr;
};

GameObject* addButton(Runtime& rt, GameObject* parent, const std::string& name, Vec2 pos,
                      GameObject* target) {
    GameObject* o = rt.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->position = pos;
    r->size = {100, 60};
    o->addComponent<Image>();
    o->addComponent<Button>()->target = target;
    return o;
}

Stage buildStage(Runtime& rt) {
    Stage s;
    s.camera = rt.createObject("Main Camera");
    s.camera->addComponent<Camera>()->orthographicSize = 4;  // half width 7.11 on the 16:9 canvas
    s.camera->transform.setLocalPosition({0, 1, -10});
    GameObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<Canvas>();
    s.clicks = canvas->addComponent<Clicks>();
    // Canvas centre (640, 360): "h1" covers x 490..590, y 330..390 on the canvas.
    addButton(rt, canvas, "h1", {-100, 0}, canvas);
    addButton(rt, canvas, "s1", {200, 0}, canvas)->getComponent<Button>()->interactable = false;
    addButton(rt, canvas, "btnGameMenu", {0, -300}, canvas);
    return s;
}

InputRouter::Config config() {
    InputRouter::Config c;
    c.shortcuts = {{WindowKey::Digit1, "h1"},
                   {WindowKey::Q, "s1"},
                   {WindowKey::Digit5, "h5"},
                   {WindowKey::Space, "btnGameMenu"}};
    c.panScenes = {"Field"};
    c.limits = {-7.5f, 7.5f, 1.5f};
    return c;
}

class InputRouterTest : public testing::Test {
protected:
    void SetUp() override {
        rt.registerScene("Field", [this](Runtime& r) { stage = buildStage(r); });
        rt.registerScene("Menu", [this](Runtime& r) { stage = buildStage(r); });
        rt.loadSceneNow("Field");
    }
    void TearDown() override {
        UiEvents::setTapListener({});
        UiEvents::release();
    }
    float cameraX() const { return stage.camera->transform.position().x; }

    Runtime rt;
    Stage stage;
    InputRouter router{config()};
};

struct TapCase {
    Vec2 window;       // window size in pixels
    Vec2 at;           // where the tap lands, window pixels
    const char* hits;  // the button reached, "" for none
};

// 1600 × 720 leaves bars of 160 px at the sides (scale 1); 1280 × 1440 bars of 360 px above
// and below; 2560 × 1440 doubles everything.
const TapCase tapCases[] = {
    {{1280, 720}, {540, 360}, "h1"},
    {{1280, 720}, {595, 360}, ""},  // just right of it
    {{1600, 720}, {700, 360}, "h1"},
    {{1600, 720}, {540, 360}, ""},  // where h1 would be without the bar
    {{1600, 720}, {100, 360}, ""},  // on the bar
    {{1280, 1440}, {540, 720}, "h1"},
    {{1280, 1440}, {540, 395}, ""},  // above it, inside the canvas
    {{2560, 1440}, {1080, 720}, "h1"},
    {{2560, 1440}, {1190, 720}, ""},
    {{1280, 720}, {840, 360}, ""},  // s1 cannot be pressed
    {{1280, 720}, {640, 60}, "btnGameMenu"},
};

TEST_F(InputRouterTest, TapReachesTheButtonUnderItAndNothingBeside) {
    for (const TapCase& c : tapCases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.x << "x" << c.window.y << " at " << c.at.x << "," << c.at.y);
        stage.clicks->names.clear();
        router.setWindowSize(c.window);
        router.pointerDown(c.at);
        router.pointerUp(c.at);
        std::vector<std::string> expected;
        if (*c.hits) expected.push_back(c.hits);
        EXPECT_EQ(stage.clicks->names, expected);
    }
}

TEST_F(InputRouterTest, APressThatMovesIsADragThatPansAndTapsNothing) {
    router.setWindowSize({1280, 720});  // 90 pixels per world unit at size 4
    router.pointerDown({540, 360});
    router.pointerMove({495, 360});
    router.pointerUp({450, 360});  // 90 px to the left: the view moves one unit right
    EXPECT_TRUE(stage.clicks->names.empty());
    EXPECT_NEAR(cameraX(), 1.0f, 1e-4f);
    EXPECT_NEAR(stage.camera->transform.position().y, 1.0f, 1e-6f);  // only x pans
    // A small wobble stays a tap.
    router.pointerDown({540, 360});
    router.pointerMove({545, 363});
    router.pointerUp({544, 362});
    EXPECT_EQ(stage.clicks->names, std::vector<std::string>{"h1"});
    EXPECT_NEAR(cameraX(), 1.0f, 1e-4f);
}

// The button under a press is held (drawn pressed) until the finger lifts or the press turns
// into a drag; a button that cannot act is never held.
TEST_F(InputRouterTest, APressHoldsTheButtonUnderItUntilReleaseOrDrag) {
    router.setWindowSize({1280, 720});
    GameObject* h1 = GameObject::find("h1");
    router.pointerDown({540, 360});
    EXPECT_EQ(UiEvents::heldObject(), h1);
    router.pointerMove({546, 362});  // a wobble: still a tap
    EXPECT_EQ(UiEvents::heldObject(), h1);
    router.pointerUp({546, 362});
    EXPECT_EQ(UiEvents::heldObject(), nullptr);
    EXPECT_EQ(stage.clicks->names, std::vector<std::string>{"h1"});

    router.pointerDown({540, 360});
    router.pointerMove({480, 360});  // a drag
    EXPECT_EQ(UiEvents::heldObject(), nullptr);
    router.pointerUp({480, 360});
    router.pointerDown({840, 360});  // s1 cannot be pressed
    EXPECT_EQ(UiEvents::heldObject(), nullptr);
    router.releaseAll();
    router.pointerDown({540, 360});
    router.releaseAll();  // focus lost
    EXPECT_EQ(UiEvents::heldObject(), nullptr);
}

// The tap listener (the game plays its click there) hears the player's taps and key presses,
// after the handler ran; not a quiet button's, and not a scripted click.
TEST_F(InputRouterTest, TheTapListenerHearsThePlayersTapsAndKeysButNotQuietButtonsOrScripts) {
    std::vector<std::string> heard;
    UiEvents::setTapListener([&](GameObject& control) {
        heard.push_back(control.name() + " after " + std::to_string(stage.clicks->names.size()));
    });
    router.setWindowSize({1280, 720});
    router.pointerDown({540, 360});
    router.pointerUp({540, 360});
    router.keyDown(WindowKey::Space, false);
    router.keyDown(WindowKey::Q, false);  // s1 cannot be pressed: nothing to hear
    EXPECT_EQ(heard, (std::vector<std::string>{"h1 after 1", "btnGameMenu after 2"}));
    GameObject::find("h1")->getComponent<Button>()->quiet = true;
    router.pointerDown({540, 360});
    router.pointerUp({540, 360});
    UiEvents::click(*GameObject::find("btnGameMenu"));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(stage.clicks->names.size(), 4u);
}

TEST_F(InputRouterTest, PanStopsWhereEitherBaseIsStillInView) {
    // Half width 64/9 = 7.111: centres from -7.5 - 1.5 + 7.111 to the mirror value.
    const float limit = 9.0f - 64.0f / 9.0f;
    router.wheel(100);
    EXPECT_NEAR(cameraX(), limit, 1e-4f);
    router.keyDown(WindowKey::Left, false);
    router.update(10.0f);
    EXPECT_NEAR(cameraX(), -limit, 1e-4f);
    router.keyUp(WindowKey::Left);
    router.update(1.0f);
    EXPECT_NEAR(cameraX(), -limit, 1e-4f);
    router.keyDown(WindowKey::Right, false);
    router.update(0.1f);  // 6 units a second
    EXPECT_NEAR(cameraX(), -limit + 0.6f, 1e-4f);
}

TEST_F(InputRouterTest, AViewWiderThanTheFieldAndOtherScenesDoNotPan) {
    stage.camera->getComponent<Camera>()->orthographicSize = 6;  // half width 10.7 > 7.5 + 1.5
    EXPECT_FALSE(router.pan(1.0f));
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
    rt.loadSceneNow("Menu");
    EXPECT_FALSE(router.pan(1.0f));
    router.wheel(3);
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
}

TEST_F(InputRouterTest, ShortcutsPressButtonsAsATapWould) {
    router.keyDown(WindowKey::Digit1, false);
    router.keyDown(WindowKey::Digit1, true);   // held key repeats press nothing more
    router.keyDown(WindowKey::Q, false);       // "s1" is not interactable
    router.keyDown(WindowKey::Digit5, false);  // "h5" does not exist
    router.keyDown(WindowKey::Space, false);
    router.keyDown(WindowKey::W, false);  // no shortcut
    const std::vector<std::string> expected = {"h1", "btnGameMenu"};
    EXPECT_EQ(stage.clicks->names, expected);
}

TEST_F(InputRouterTest, ShortcutsDoNothingWhileAPanelCoversTheButton) {
    GameObject* canvas = GameObject::find("Canvas");
    GameObject* panel = rt.createObject("PanelGameMenu", canvas);
    auto* rect = panel->addComponent<UiRect>();
    rect->size = {1280, 720};
    panel->addComponent<Image>();                     // its background catches taps
    addButton(rt, panel, "btnNo", {0, 200}, canvas);  // the panel's own button
    router.keyDown(WindowKey::Digit1, false);
    router.keyDown(WindowKey::Space, false);
    EXPECT_TRUE(stage.clicks->names.empty());
    router.pointerDown({540, 360});
    router.pointerUp({540, 360});
    EXPECT_TRUE(stage.clicks->names.empty());  // the same as a tap there
    panel->setActive(false);
    router.keyDown(WindowKey::Digit1, false);
    EXPECT_EQ(stage.clicks->names, std::vector<std::string>{"h1"});
}

// The number keys are the game's own keys too (the effect preview reads them), besides any
// shortcut they press; a repeat of a held key presses nothing.
TEST_F(InputRouterTest, NumberKeysAreTheGamesDigitKeysForOneFrame) {
    Input::endFrame();  // keys an earlier test pressed without running a frame
    const WindowKey keys[] = {WindowKey::Digit1, WindowKey::Digit2, WindowKey::Digit3,
                              WindowKey::Digit4, WindowKey::Digit5, WindowKey::Digit6};
    for (int i = 0; i < 6; ++i) {
        router.keyDown(keys[i], false);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(Input::getKeyDown(digitKey(n)), n == i + 1) << "key " << i + 1;
        rt.frame();
        EXPECT_FALSE(Input::getKeyDown(digitKey(i + 1)));
    }
    router.keyDown(WindowKey::Digit3, true);
    EXPECT_FALSE(Input::getKeyDown(Key::Digit3));
    router.keyDown(WindowKey::Q, false);
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(Input::getKeyDown(digitKey(n)));
    EXPECT_EQ(digitKey(0), Key::Count);
    EXPECT_EQ(digitKey(7), Key::Count);
    EXPECT_FALSE(Input::getKeyDown(Key::Count));
}

TEST_F(InputRouterTest, EscapeIsTheBackKeyForOneFrame) {
    router.keyDown(WindowKey::Escape, false);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    rt.frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
}

// Whatever the player does with the window counts as an action (the battle's opening glide
// ends on one), held keys and their repeats once.
TEST_F(InputRouterTest, PressesWheelTurnsAndKeysCountAsPlayerActions) {
    router.setWindowSize({1280, 720});
    struct ActionCase {
        const char* what;
        std::function<void()> act;
        long long counted;
    };
    auto tapAt = [&](Vec2 at) {
        router.pointerDown(at);
        router.pointerUp(at);
    };
    const ActionCase cases[] = {
        {"a tap on a button",
         [&] {
             tapAt({540, 360});
         },
         2},  // the press and the click it gives
        {"a tap on the field",
         [&] {
             tapAt({300, 300});
         },
         1},
        {"a drag",
         [&] {
             router.pointerDown({300, 300});
             router.pointerUp({100, 300});
         },
         1},
        {"a wheel turn", [&] { router.wheel(1); }, 1},
        {"an arrow key held",
         [&] {
             router.keyDown(WindowKey::Right, false);
             router.keyDown(WindowKey::Right, true);
             router.keyUp(WindowKey::Right);
         },
         1},
        {"the back key", [&] { router.keyDown(WindowKey::Escape, false); }, 1},
    };
    for (const ActionCase& c : cases) {
        long long before = Input::playerActions();
        c.act();
        EXPECT_EQ(Input::playerActions() - before, c.counted) << c.what;
    }
    long long before = Input::playerActions();
    router.pointerMove({10, 10});  // moving without a press does nothing
    EXPECT_EQ(Input::playerActions(), before);
}

}  // namespace
}  // namespace hg
