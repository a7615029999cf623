/*
 * Checks which taps on a button play the click sound, by counting the audio sources that carry the
 * clip's name. The fixture puts one button in the centre of a canvas and installs the sound hook.
 * The test then walks through quiet, muted and uninstalled states in a single run, so the source
 * count has to stay at one while the button's own click count keeps rising.
 */
#include "audio/tap_click.hpp"

#include <gtest/gtest.h>

#include "audio/sound_fixture.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// Counts the button's clicks.
class Taps : public Cloneable<Taps, Behaviour> {
public:
    int count = 0;
    void OnClick(const std::string&) { ++count; }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"OnClick", &Taps::OnClick}};
        return table;
    }
};

class TapClickTest : public test::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        GameObject* canvas = runtime->createObject("Canvas");
        canvas->addComponent<Canvas>();
        button = runtime->createObject("btn", canvas);
        button->addComponent<UiRect>()->size = {200, 80};  // at the canvas centre
        button->addComponent<Image>();
        button->addComponent<Button>();  // reports to its own object
        taps = button->addComponent<Taps>();
        tapclick::install();
    }
    void TearDown() override {
        tapclick::uninstall();
        SoundTest::TearDown();
    }
    GameObject* button = nullptr;
    Taps* taps = nullptr;
};

TEST_F(TapClickTest, APlayersTapClicksUnlessTheButtonIsQuietOrEffectsAreMuted) {
    ASSERT_TRUE(UiEvents::tap({640, 360}));
    EXPECT_EQ(sourcesNamed(tapclick::kClip), 1u);
    UiEvents::click(*button);  // a scripted click makes no sound
    EXPECT_EQ(sourcesNamed(tapclick::kClip), 1u);
    button->getComponent<Button>()->quiet = true;
    ASSERT_TRUE(UiEvents::tap({640, 360}));
    EXPECT_EQ(sourcesNamed(tapclick::kClip), 1u);
    button->getComponent<Button>()->quiet = false;
    data().isSfxOn = 1;  // effects muted
    ASSERT_TRUE(UiEvents::tap({640, 360}));
    EXPECT_EQ(sourcesNamed(tapclick::kClip), 1u);
    tapclick::uninstall();
    // Effects go back on before the last tap, so its silence can only come from the uninstalled
    // hook.
    data().isSfxOn = 0;
    ASSERT_TRUE(UiEvents::tap({640, 360}));
    EXPECT_EQ(sourcesNamed(tapclick::kClip), 1u);
    // Four taps and one scripted click all reached the button, so a silent click is still a
    // delivered one.
    EXPECT_EQ(taps->count, 5);
}

}  // namespace
}  // namespace hg
