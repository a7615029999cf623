/*
 * Plays clips through the runtime's audio system on an SDL back end and checks the voices and
 * gains that result. SetUp moves the back end into the system and keeps a raw pointer for the
 * queries. Tests start a source, step frames so that the change reaches the mixer, then ask the
 * mixer or the source.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/sdl_audio_backend.hpp"

namespace hg {
namespace {

// The back end on SDL's dummy sound driver: real voices and volumes, no speaker, and no sound
// card needed.
class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the back end opens, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        auto backend = SdlAudioBackend::open(reason);
        if (!backend) GTEST_SKIP() << "no sound device: " << reason;
        mixer = backend.get();
        rt.system<AudioSystem>().setBackend(std::move(backend));
        GameObject* camera = rt.createObject("Main Camera");
        camera->addComponent<Camera>();
    }
    AudioSource* source(const std::string& name, const std::string& clip, Vec3 at, bool loop) {
        GameObject* o = rt.createObject(name);
        o->transform.setLocalPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->clip = loadAudioClip("sound\\" + clip);
        s->loop = loop;
        return s;
    }

    Runtime rt;
    // Not owned: the audio system inside rt holds the back end, so this is valid only as long as
    // rt.
    SdlAudioBackend* mixer = nullptr;
};

struct DistanceCase {
    float distance;
    float volume;  // mixer gain
};

TEST_F(SdlAudioTest, VolumeFallsLinearlyBetweenMinAndMaxDistance) {
    // Between 1 and 50 the gain is (50 - distance) / 49: 25.5 gives 24.5 / 49 = 0.5 and 44.875
    // gives 5.125 / 49 = 0.1046. A source out of earshot still counts as playing.
    const DistanceCase cases[] = {{0.5f, 1.0f},       {1.0f, 1.0f},  {25.5f, 0.5f},
                                  {44.875f, 0.1046f}, {50.0f, 0.0f}, {80.0f, 0.0f}};
    for (const DistanceCase& c : cases) {
        AudioSource* s = source("music", "bgmusic", {c.distance, 0, 0}, true);
        s->play();
        rt.frame();
        EXPECT_TRUE(s->isPlaying()) << c.distance;
        EXPECT_NEAR(mixer->volumeOf(*s), c.volume, 1e-3) << c.distance;
        s->stop();
        EXPECT_FALSE(s->isPlaying()) << c.distance;
    }
}

TEST_F(SdlAudioTest, MusicKeepsPlayingThroughAFloodOfEffects) {
    AudioSource* music = source("music", "bgmusic", {}, true);
    music->play();
    AudioSource* fx = source("fx", "explosion", {}, false);
    auto coin = loadAudioClip("sound\\coin");
    ASSERT_TRUE(coin);
    // Sixty effects plus the music exceed the 40 voices allowed, so some must be dropped, and the
    // music must not be among them.
    for (int i = 0; i < 60; ++i) fx->playOneShot(coin);
    rt.frame();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_LE(mixer->voiceCount(), 40);  // the oldest effects gave way
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SdlAudioTest, RestartingTheMainClipKeepsOneVoiceAndDestroyingTheSourceEndsIt) {
    AudioSource* s = source("tank", "tank", {}, true);
    s->play();
    s->play();
    rt.frame();
    EXPECT_EQ(mixer->voiceCount(), 1);
    rt.destroy(s->gameObject());
    rt.frame();
    rt.frame();
    EXPECT_EQ(mixer->voiceCount(), 0);
}

}  // namespace
}  // namespace hg
