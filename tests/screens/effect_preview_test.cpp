#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/preview_scene.hpp"
#include "screens/effect_preview.hpp"
#include "state/state_fixture.hpp"

namespace hg::test {
namespace {

class EffectPreviewTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        Input::endFrame();  // keys an earlier test pressed without running a frame
    }
    // Two effects of the real clip file: a hop that always shows, and a burst that replaces
    // its bomb only while it plays.
    void buildTwoEffects() {
        GameObject* root = runtime->createObject("EffectPreview");
        preview = root->addComponent<EffectPreview>();
        preview->effects.push_back(effect("jump", "jump", false, nullptr));
        GameObject* bomb = runtime->createObject("bomb");
        SpriteRenderer::addTo(*bomb, "bomb", {1, 1}, 0);
        preview->effects.push_back(effect("explosion", "explosion", true, bomb));
        frames(1);
    }
    PreviewEffect effect(const std::string& name, const std::string& sound, bool hidden,
                         GameObject* prop) {
        GameObject* actor = runtime->createObject("fx_" + name);
        SpriteRenderer::addTo(*actor, "explode", {1, 1}, 0);
        actor->addComponent<Animator>("preview");
        PreviewEffect e;
        e.key = digitKey(static_cast<int>(preview->effects.size()) + 1);
        e.name = name;
        e.sound = sound;
        e.actor = actor;
        e.hiddenAtRest = hidden;
        e.restProp = prop;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
    }
    void press(int number) {
        Input::pressKey(digitKey(number));
        frames(1);
    }
    std::string clip(int index) const { return preview->animatorOf(index)->currentState(); }
    bool drawn(const char* name) const {
        return runtime->find(name)->getComponent<SpriteRenderer>()->isActiveAndEnabled();
    }
    // Voices the headless back end keeps for the source of effect `index`.
    int voicesOf(int index) const {
        auto& backend =
            static_cast<HeadlessAudioBackend&>(runtime->system<AudioSystem>().backend());
        int n = 0;
        for (const auto& voice : backend.voices()) n += voice.source == preview->soundOf(index);
        return n;
    }

    EffectPreview* preview = nullptr;
};

TEST_F(EffectPreviewTest, EachNumberKeyPlaysItsOwnEffectAndSound) {
    buildTwoEffects();
    press(2);
    EXPECT_EQ(preview->lastPlayed, 1);
    EXPECT_EQ(clip(1), "explosion");
    EXPECT_EQ(clip(0), EffectPreview::kRestState);
    EXPECT_TRUE(preview->soundOf(1)->isPlaying());
    EXPECT_EQ(preview->soundOf(1)->clip->name, "explosion");
    EXPECT_FALSE(preview->soundOf(0)->isPlaying());
    press(1);
    EXPECT_EQ(clip(0), "jump");
    EXPECT_EQ(preview->soundOf(0)->clip->name, "jump");
    EXPECT_EQ(preview->plays, 2);
    press(3);  // no third effect
    press(6);
    EXPECT_EQ(preview->plays, 2);
    EXPECT_EQ(preview->lastPlayed, 0);
}

TEST_F(EffectPreviewTest, ABurstShowsOnlyWhileItPlaysAndItsBombOnlyAtRest) {
    buildTwoEffects();
    EXPECT_FALSE(drawn("fx_explosion"));
    EXPECT_TRUE(drawn("bomb"));
    EXPECT_TRUE(drawn("fx_jump"));  // shown at rest too
    press(2);
    EXPECT_TRUE(drawn("fx_explosion"));
    EXPECT_FALSE(drawn("bomb"));
    frames(120);  // the one-second clip has ended and gone back to rest
    EXPECT_EQ(clip(1), EffectPreview::kRestState);
    EXPECT_FALSE(drawn("fx_explosion"));
    EXPECT_TRUE(drawn("bomb"));
}

TEST_F(EffectPreviewTest, ButtonsPlayByNumberAndAKeyAgainRestartsItsOneSource) {
    buildTwoEffects();
    for (const char* name : {"fx0", "fx3", "fx9", "btnOK", "fx", "fx12"}) preview->OnClick(name);
    EXPECT_EQ(preview->plays, 0);
    preview->OnClick("fx2");
    EXPECT_EQ(clip(1), "explosion");
    frames(20);
    const double movedBefore = preview->animatorOf(1)->stateTime();
    press(2);
    EXPECT_LT(preview->animatorOf(1)->stateTime(), movedBefore);  // from the clip's start
    EXPECT_EQ(voicesOf(1), 1);  // restarted, not a second voice beside the first
}

// The real scene: six effects on the keys 1 to 6, each with a sound file, a clip of its own
// name that ends back at rest, and a button that says which key plays it.
TEST_F(EffectPreviewTest, TheSceneOffersSixEffectsOnTheKeysOneToSix) {
    runtime->registerScene("Preview", buildPreviewScene);
    runtime->loadSceneNow("Preview");
    frames(1);
    GameObject* root = runtime->find("EffectPreview");
    ASSERT_NE(root, nullptr);
    preview = root->getComponent<EffectPreview>();
    const char* expected[] = {"jump", "explosion", "coin", "powerup", "gameover", "laser"};
    ASSERT_EQ(preview->effects.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const PreviewEffect& e = preview->effects[i];
        EXPECT_EQ(e.name, expected[i]);
        EXPECT_EQ(e.key, digitKey(i + 1)) << e.name;
        ASSERT_NE(preview->soundOf(i), nullptr) << e.name;
        EXPECT_NE(preview->soundOf(i)->clip, nullptr) << e.name << ": no sound file";
        const AnimController& anim = preview->animatorOf(i)->data();
        const int state = anim.stateIndex(e.name);
        ASSERT_GE(state, 0) << e.name << ": no clip";
        EXPECT_FALSE(anim.states[state].loop) << e.name;
        EXPECT_EQ(anim.states[state].next, anim.stateIndex(EffectPreview::kRestState)) << e.name;
        GameObject* button = runtime->find("fx" + std::to_string(i + 1));
        ASSERT_NE(button, nullptr) << e.name;
        EXPECT_EQ(button->child("KeyBadge")->child("Key")->getComponent<Text>()->text,
                  std::to_string(i + 1));
    }
}

}  // namespace
}  // namespace hg::test
