#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/anim/temp_assets.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/control_look.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

Camera* addCamera(Runtime& rt, Vec3 at, float size) {
    GameObject* o = rt.createObject("Main Camera");
    o->transform.setLocalPosition(at);
    auto* c = o->addComponent<Camera>();
    c->orthographicSize = size;
    return c;
}

SpriteRenderer* addSprite(Runtime& rt, const std::string& name, Vec3 at, int layer = 0,
                          int order = 0) {
    GameObject* o = rt.createObject(name);
    o->transform.setLocalPosition(at);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = name;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

std::vector<std::string> names(const DrawList& list) {
    std::vector<std::string> out;
    for (const SpriteDraw& d : list.sprites) out.push_back(d.sprite);
    return out;
}

TEST(DrawList, SpritesSortByLayerThenOrderThenHeightAndOffscreenOnesAreLeftOut) {
    Runtime rt;
    Camera* cam = addCamera(rt, {0, 0, -10}, 5);
    addSprite(rt, "front", {0, -1, 0});
    addSprite(rt, "sky", {0, 3, 0}, -1);
    addSprite(rt, "back", {1, 1, 0});
    addSprite(rt, "weapon", {0, 2, 0}, 0, 1);
    addSprite(rt, "hud", {0, -4, 0}, 2);
    addSprite(rt, "template", {0, -50, 0});  // parked far below the field
    addSprite(rt, "hidden", {0, 0, 0})->setEnabled(false);
    DrawList list = buildDrawList(cam, {1280, 720});
    EXPECT_EQ(names(list), (std::vector<std::string>{"sky", "back", "front", "weapon", "hud"}));
    EXPECT_TRUE(buildDrawList(nullptr, {1280, 720}).sprites.empty());
}

TEST(DrawList, SpritesLandInTheLetterboxedCanvas) {
    Runtime rt;
    Camera* cam = addCamera(rt, {2, 0, -10}, 5);  // 72 canvas pixels per unit
    SpriteRenderer* unit = addSprite(rt, "blademan", {3, 0, 0});
    unit->size = {1, 2};
    unit->pivot = {0.5f, 0};  // feet on the position
    unit->gameObject()->transform.setLocalScale({-1, 1, 1});
    DrawList list = buildDrawList(cam, {1024, 768});  // scale 0.8, bars of 96 above and below
    ASSERT_EQ(list.sprites.size(), 1u);
    const SpriteDraw& d = list.sprites[0];
    EXPECT_NEAR(d.centre.x, (640 + 72) * 0.8f, 1e-3);
    EXPECT_NEAR(d.centre.y, 96 + (360 - 72) * 0.8f, 1e-3);  // centre one unit above the feet
    EXPECT_NEAR(d.size.x, 72 * 0.8f, 1e-3);
    EXPECT_NEAR(d.size.y, 144 * 0.8f, 1e-3);
    EXPECT_TRUE(d.flipX);  // the negative scale mirrors it
    EXPECT_FLOAT_EQ(list.viewport.origin.y, 96);
}

TEST(DrawList, AnimatorPoseMovesTheDrawing) {
    test::TempAssets assets;
    assets.write("anim/lunge.json", R"({"states": [{"name": "attack", "length": 1,
        "keys": [{"time": 0, "x": 0.5, "y": 0.25}]}]})");
    Runtime rt;
    Camera* cam = addCamera(rt, {0, 0, -10}, 5);
    SpriteRenderer* body = addSprite(rt, "zombie1", {1, 0, 0});
    body->gameObject()->addComponent<Animator>("lunge");
    body->flipX = true;  // facing left: forward is -x
    rt.frame(1.0f / 60);
    DrawList list = buildDrawList(cam, {1280, 720});
    ASSERT_EQ(list.sprites.size(), 1u);
    EXPECT_NEAR(list.sprites[0].centre.x, 640 + (1 - 0.5f) * 72, 1e-3);
    EXPECT_NEAR(list.sprites[0].centre.y, 360 - 0.25f * 72, 1e-3);
}

TEST(DrawList, UiFollowsCanvasOrderThenHierarchy) {
    Runtime rt;
    GameObject* top = rt.createObject("Top");
    top->addComponent<Canvas>()->sortOrder = 10;
    GameObject* tip = rt.createObject("tip", top);
    tip->addComponent<UiRect>()->size = {200, 50};
    tip->addComponent<Text>()->text = "tip";
    GameObject* hud = rt.createObject("Hud");
    hud->addComponent<Canvas>();
    GameObject* bar = rt.createObject("bar", hud);
    auto* rect = bar->addComponent<UiRect>();
    rect->position = {-440, -310};
    rect->size = {400, 100};
    Image* frame = bar->addComponent<Image>();
    frame->sprite = "hpbar_frame";
    frame->fillMethod = Image::FillMethod::Horizontal;
    frame->fillAmount = 0.3f;
    GameObject* label = rt.createObject("label", bar);
    Text* text = label->addComponent<Text>();
    text->text = "120";
    text->fontSize = 30;
    GameObject* off = rt.createObject("off", hud);
    off->addComponent<Image>()->setEnabled(false);

    DrawList list = buildDrawList(nullptr, {2560, 1440});  // scale 2
    ASSERT_EQ(list.ui.size(), 3u);
    EXPECT_EQ(list.ui[0].sprite, "hpbar_frame");
    EXPECT_EQ(list.ui[1].text, "120");
    EXPECT_EQ(list.ui[2].text, "tip");
    EXPECT_EQ(list.ui[1].kind, UiDraw::Kind::Text);
    EXPECT_FLOAT_EQ(list.ui[1].fontSize, 60);
    EXPECT_FLOAT_EQ(list.ui[0].canvasCentre.x, 200);
    EXPECT_FLOAT_EQ(list.ui[0].centre.x, 400);
    EXPECT_FLOAT_EQ(list.ui[0].size.x, 800);
    EXPECT_FLOAT_EQ(list.ui[0].fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(list.ui[1].canvasCentre.y, 50);  // the label covers its bar
}

// A button held down is drawn darker and a little smaller about its centre, its caption with
// it; one that cannot act is drawn faded. The widgets themselves keep their colours and sizes.
TEST(DrawList, AHeldButtonIsDrawnPressedAndOneThatCannotActFaded) {
    Runtime rt;
    GameObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* button = rt.createObject("btn", canvas);
    auto* rect = button->addComponent<UiRect>();
    rect->position = {100, 0};  // centre (740, 360) on the canvas
    rect->size = {200, 80};
    Image* face = button->addComponent<Image>();
    face->sprite = "button";
    auto* control = button->addComponent<Button>();
    GameObject* caption = rt.createObject("Text", button);
    auto* captionRect = caption->addComponent<UiRect>();
    captionRect->position = {0, -20};
    captionRect->size = {180, 40};
    Text* label = caption->addComponent<Text>();
    label->text = "Go";
    label->fontSize = 30;
    label->color = Color{0.2f, 0.4f, 0.6f, 1};

    const DrawList normal = buildDrawList(nullptr, {1280, 720});
    ASSERT_EQ(normal.ui.size(), 2u);
    EXPECT_FLOAT_EQ(normal.ui[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(normal.ui[1].canvasCentre.y, 340.0f);

    UiEvents::hold({740, 360});
    ASSERT_EQ(UiEvents::heldObject(), button);
    const DrawList held = buildDrawList(nullptr, {1280, 720});
    const float k = ControlLook::kPressedScale;
    EXPECT_FLOAT_EQ(held.ui[0].color.r, ControlLook::kPressedShade);
    EXPECT_FLOAT_EQ(held.ui[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(held.ui[0].size.x, 200 * k);
    EXPECT_FLOAT_EQ(held.ui[0].canvasCentre.x, 740.0f);
    EXPECT_FLOAT_EQ(held.ui[1].canvasCentre.y, 360.0f - 20 * k);  // pulled towards the centre
    EXPECT_FLOAT_EQ(held.ui[1].fontSize, 30 * k);
    EXPECT_FLOAT_EQ(held.ui[1].color.b, 0.6f * ControlLook::kPressedShade);
    EXPECT_FLOAT_EQ(face->color.r, 1.0f);  // only the picture changed
    EXPECT_FLOAT_EQ(rect->size.x, 200.0f);

    UiEvents::release();
    control->interactable = false;
    const DrawList greyed = buildDrawList(nullptr, {1280, 720});
    EXPECT_FLOAT_EQ(greyed.ui[0].color.r, ControlLook::kGreyedShade);  // white stays neutral
    EXPECT_FLOAT_EQ(greyed.ui[0].color.a, ControlLook::kGreyedAlpha);
    EXPECT_FLOAT_EQ(greyed.ui[0].size.x, 200.0f);
    const Color c = greyed.ui[1].color;
    EXPECT_LT(c.b - c.r, (0.6f - 0.2f) * 0.5f);  // most of the colour is gone
    EXPECT_LT(c.b, 0.6f);
    UiEvents::hold({740, 360});  // what cannot act cannot be held either
    EXPECT_EQ(UiEvents::heldObject(), nullptr);
}

// The draw list reads the runtime's live sprites: it follows what is switched on and off,
// made and destroyed, without a walk of the scenes.
TEST(DrawList, FollowsSpritesAsTheyComeAndGo) {
    Runtime rt;
    Camera* cam = addCamera(rt, {0, 0, -10}, 5);
    SpriteRenderer* a = addSprite(rt, "a", {0, 2, 0});
    SpriteRenderer* b = addSprite(rt, "b", {0, 1, 0});
    GameObject* unit = rt.createObject("unit");
    GameObject* body = rt.createObject("body", unit);
    SpriteRenderer::addTo(*body, "c", {1, 1}, 0);
    body->transform.setLocalPosition({0, 0, 0});
    EXPECT_EQ(names(buildDrawList(cam, {1280, 720})), (std::vector<std::string>{"a", "b", "c"}));
    a->setEnabled(false);
    unit->setActive(false);
    EXPECT_EQ(names(buildDrawList(cam, {1280, 720})), (std::vector<std::string>{"b"}));
    GameObject* clone = rt.instantiate(*b->gameObject(), {0, -1, 0});
    unit->setActive(true);
    a->setEnabled(true);
    EXPECT_EQ(names(buildDrawList(cam, {1280, 720})),
              (std::vector<std::string>{"a", "b", "c", "b"}));
    rt.destroy(b->gameObject());
    rt.destroy(clone);
    rt.frame();
    EXPECT_EQ(names(buildDrawList(cam, {1280, 720})), (std::vector<std::string>{"a", "c"}));
}

// Sprites equal in layer, order and height keep the order in which they became visible.
TEST(DrawList, TiesKeepTheOrderSpritesBecameVisible) {
    Runtime rt;
    Camera* cam = addCamera(rt, {0, 0, -10}, 5);
    SpriteRenderer* first = addSprite(rt, "first", {-1, 0, 0});
    addSprite(rt, "second", {1, 0, 0});
    addSprite(rt, "third", {0, 0, 0});
    DrawList list;
    buildDrawList(cam, {1280, 720}, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"first", "second", "third"}));
    first->setEnabled(false);
    first->setEnabled(true);
    buildDrawList(cam, {1280, 720}, list);  // into the same list, as a window's frame does
    EXPECT_EQ(names(list), (std::vector<std::string>{"second", "third", "first"}));
}

// Canvas roots come from the live canvases: by sortOrder, ties in scene order whatever order
// they were switched on in; a canvas under another canvas is part of that tree.
TEST(DrawList, CanvasRootsTieInSceneOrder) {
    Runtime rt;
    GameObject* first = rt.createObject("first");
    first->setActive(false);
    first->addComponent<Canvas>();
    GameObject* second = rt.createObject("second");
    second->addComponent<Canvas>();
    GameObject* inner = rt.createObject("inner", second);
    inner->addComponent<Canvas>()->sortOrder = -5;
    GameObject* low = rt.createObject("low");
    low->addComponent<Canvas>()->sortOrder = -1;
    first->setActive(true);  // goes live last, yet stands first in the scene
    EXPECT_EQ(uiCanvasRoots(), (std::vector<GameObject*>{low, first, second}));
    second->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(uiCanvasRoots(), (std::vector<GameObject*>{inner, low, first}));
}

}  // namespace
}  // namespace hg
