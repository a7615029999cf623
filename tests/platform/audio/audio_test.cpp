/*
 * Checks the loading of WAV clips and the playing of sources on the headless backend, which keeps
 * a list of voices that the tests can inspect. Helpers build WAV bytes in memory, and most tests
 * write them to a TempAssets folder, load them by a name such as sound\coin, hand them to sources
 * and advance the Runtime. Results come from the sources or from the backend held by AudioSystem.
 * The casts to HeadlessAudioBackend hold only while the Runtime under test uses that backend.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/temp_assets.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {
using test::TempAssets;

constexpr float kFrame = 1.0f / 60;

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order: 8000 is
// 0x1F40 and becomes 40 1F 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A silent PCM WAV of the given length, optionally with a chunk before the samples.
std::string wav(double seconds, int rate, int channels, bool extraChunk) {
    // Two bytes for each channel's 16-bit sample.
    std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * 2;
    // The cast cuts to whole sample frames before multiplying, so the data never ends inside a
    // frame: 0.5 s at 8000 Hz mono is 4000 frames, 8000 bytes.
    std::uint32_t data = static_cast<std::uint32_t>(seconds * rate) * blockAlign;
    std::string body = "WAVEfmt ";
    put32(body, 16);
    // Format 1 is uncompressed PCM.
    put16(body, 1);
    put16(body, static_cast<std::uint16_t>(channels));
    put32(body, static_cast<std::uint32_t>(rate));
    put32(body, static_cast<std::uint32_t>(rate) * blockAlign);
    put16(body, static_cast<std::uint16_t>(blockAlign));
    put16(body, 16);
    if (extraChunk) {
        body += "LIST";
        put32(body, 5);  // odd size: padded to a word
        // Six bytes follow a size of 5. A reader that skips just the stated size would look for
        // the data chunk one byte too early.
        body += std::string(6, 'x');
    }
    body += "data";
    put32(body, data);
    body += std::string(data, '\0');
    std::string file = "RIFF";
    // The RIFF size counts what follows it, starting with "WAVE", so the body has to be complete
    // first.
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

AudioSource* addSource(Runtime& rt, Vec3 at) {
    GameObject* o = rt.createObject("music");
    o->transform.setLocalPosition(at);
    return o->addComponent<AudioSource>();
}

void frames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
}

TEST(AudioClips, ResourcePathMapsToTheWavAndItsLength) {
    TempAssets assets;
    assets.write("sound/coin.wav", wav(0.5, 8000, 1, false));
    assets.write("sound/tank.wav", wav(1.25, 16000, 2, true));
    // Has no format or samples, so it must be refused although the file exists.
    assets.write("sound/bad.wav", "RIFF\x04\0\0\0WAVE");
    Runtime rt;
    log::resetCounts();
    // Clip names use a backslash and no extension; loading turns them into sound/coin.wav under
    // the asset folder.
    auto coin = loadAudioClip("sound\\coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(coin->path, assets.path("sound/coin.wav"));
    EXPECT_DOUBLE_EQ(coin->length, 0.5);
    auto tank = loadAudioClip("sound\\tank");
    ASSERT_TRUE(tank);
    // The right length here shows that the extra chunk before the samples was skipped and both
    // channels were counted.
    EXPECT_DOUBLE_EQ(tank->length, 1.25);
    EXPECT_EQ(tank->channels, 2);
    EXPECT_EQ(loadAudioClip("sound\\coin"), coin);  // read once
    EXPECT_EQ(log::warningCount(), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadAudioClip("sound\\missing"));
    // Asking for the missing clip again adds no warning: three failed loads give two warnings, one
    // for each name.
    EXPECT_FALSE(loadAudioClip("sound\\missing"));
    EXPECT_FALSE(loadAudioClip("sound\\bad"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 2);  // once per clip
    EXPECT_NE(err.find("sound\\missing"), std::string::npos);
    EXPECT_NE(err.find("sound\\bad"), std::string::npos);
    log::resetCounts();
}

// Overwrites the 32-bit field at `offset` of a file made by wav(): 28 is the byte rate, 34 the
// bits per sample (16 bits), 40 the size of the data chunk.
std::string withField(std::string file, std::size_t offset, std::uint32_t value, int bytes = 4) {
    // Replaces just the given number of bytes, low byte first. The bits per sample need bytes = 2,
    // since four bytes from offset 34 would run into the "data" tag at 36. The offsets hold for
    // files made without the extra chunk.
    for (int i = 0; i < bytes; ++i) file[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return file;
}

struct LyingHeaderCase {
    const char* what;
    std::string file;
    double length;  // seconds; negative: not a playable clip
};

TEST(AudioClips, LyingHeadersGiveTheLengthOfWhatTheFileHolds) {
    const std::string half = wav(0.5, 8000, 1, false);  // 8000 bytes of samples
    // Lengths follow from the bytes present and the sample format: 8000 bytes at 16000 a second
    // give 0.5 s, and 4000 bytes give 0.25 s. The byte rate field is not trusted, as a value of 1
    // would give 8000 s and 0 would divide by zero. With zero bits per sample there is no frame
    // size to count with, so the file is refused.
    const LyingHeaderCase cases[] = {
        {"data size beyond the file", withField(half, 40, 0xFFFFFFFFu), 0.5},
        {"data size cut short", half.substr(0, 44 + 4000), 0.25},
        {"byte rate of 1", withField(half, 28, 1), 0.5},
        {"byte rate of 0", withField(half, 28, 0), 0.5},
        {"zero bits per sample", withField(half, 34, 0, 2), -1},
    };
    TempAssets assets;
    for (const LyingHeaderCase& c : cases) {
        const std::string file = assets.path("sound/lying.wav");
        assets.write("sound/lying.wav", c.file);
        AudioClip clip;
        // Reads the header directly because the path is the same for each case, and loadAudioClip
        // keeps a clip it has read under its name.
        const bool read = readWavHeader(file, clip);
        EXPECT_EQ(read, c.length >= 0) << c.what;
        if (read) {
            EXPECT_DOUBLE_EQ(clip.length, c.length) << c.what;
        }
    }
}

// Uses no temporary folder, so these clips come from the game's own assets.
TEST(AudioClips, TheGameSoundsHaveLengths) {
    Runtime rt;
    for (const char* name : {"bgmusic", "explosion", "zombieattack", "WIN"}) {
        auto clip = loadAudioClip(std::string("sound\\") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length, 0.0) << name;
    }
}

TEST(AudioSource, OneShotsEndAfterTheirClipLengthLoopsDoNot) {
    TempAssets assets;
    assets.write("sound/blade.wav", wav(0.5, 8000, 1, false));
    assets.write("sound/bgmusic.wav", wav(0.2, 8000, 1, false));
    Runtime rt;
    AudioSource* effect = addSource(rt, {});
    effect->clip = loadAudioClip("sound\\blade");
    AudioSource* music = addSource(rt, {});
    music->clip = loadAudioClip("sound\\bgmusic");
    music->loop = true;
    AudioSource* extra = addSource(rt, {});
    effect->play();
    music->play();
    extra->playOneShot(loadAudioClip("sound\\blade"));
    rt.setTimeScale(0);  // a paused game does not pause the sound
    // 29 frames are 0.483 s, just under the 0.5 s clip, and two more make 0.517 s. Checking on
    // both sides avoids frame 30, where rounding could decide.
    frames(rt, 29);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(extra->isPlaying());
    frames(rt, 2);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(extra->isPlaying());
    EXPECT_FALSE(extra->clip);  // a one-shot leaves the source's clip alone
    EXPECT_TRUE(music->isPlaying());
    // After 91 frames, about 1.5 s, the 0.2 s music has passed its length more than seven times.
    frames(rt, 60);
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, StopsWhenDisabledOrDestroyedAndWithoutClipPlaysNothing) {
    TempAssets assets;
    assets.write("sound/tank.wav", wav(2.0, 8000, 1, false));
    Runtime rt;
    AudioSource* a = addSource(rt, {});
    a->play();  // no clip
    EXPECT_FALSE(a->isPlaying());
    a->clip = loadAudioClip("sound\\tank");
    a->play();
    EXPECT_TRUE(a->isPlaying());
    a->gameObject()->setActive(false);
    EXPECT_FALSE(a->isPlaying());
    a->gameObject()->setActive(true);
    // Plays again after the source was disabled, so that destroying the object has a voice to end.
    a->play();
    rt.destroy(a->gameObject());
    // The voices are looked at after a frame has run, once the destroyed object has been dealt
    // with.
    rt.frame(kFrame);
    auto& backend = static_cast<HeadlessAudioBackend&>(rt.system<AudioSystem>().backend());
    EXPECT_TRUE(backend.voices().empty());
}

// A sound output opened late takes over what still sounds: the looping music and a one-shot
// that has not ended, with their volume scales; a one-shot that ended and a destroyed source's
// voice stay behind.
TEST(AudioSource, AnOutputOpenedLaterTakesOverTheVoicesThatStillSound) {
    struct Started {
        const AudioSource* source;
        bool oneShot;
        float volumeScale;
    };
    // Notes each voice it is given and passes the call on to the base class, so the voice really
    // starts and isPlaying can answer for it.
    struct Recorder : HeadlessAudioBackend {
        std::vector<Started> started;
        void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                  float volumeScale) override {
            started.push_back({&source, oneShot, volumeScale});
            HeadlessAudioBackend::play(source, std::move(clip), oneShot, volumeScale);
        }
    };
    TempAssets assets;
    assets.write("sound/blade.wav", wav(0.5, 8000, 1, false));
    assets.write("sound/shot.wav", wav(0.1, 8000, 1, false));
    assets.write("sound/bgmusic.wav", wav(0.2, 8000, 1, false));
    Runtime rt;
    AudioSource* music = addSource(rt, {});
    music->clip = loadAudioClip("sound\\bgmusic");
    music->loop = true;
    music->play();
    AudioSource* effects = addSource(rt, {});
    effects->playOneShot(loadAudioClip("sound\\blade"), 0.5f);
    effects->playOneShot(loadAudioClip("sound\\shot"));
    AudioSource* gone = addSource(rt, {});
    gone->playOneShot(loadAudioClip("sound\\blade"));
    rt.destroy(gone->gameObject());
    // At this point the 0.5 s blade still sounds, the 0.1 s shot is over, and the destroyed
    // source's blade would have time left if its object were still there.
    frames(rt, 12);  // 0.2 s: the music looped, the short shot ended
    const auto& book = static_cast<HeadlessAudioBackend&>(rt.system<AudioSystem>().backend());
    Recorder next;
    book.handOver(next);
    // Two voices remain, in the order they were started: the music, then the blade at half volume.
    ASSERT_EQ(next.started.size(), 2u);
    EXPECT_EQ(next.started[0].source, music);
    EXPECT_FALSE(next.started[0].oneShot);
    EXPECT_EQ(next.started[1].source, effects);
    EXPECT_TRUE(next.started[1].oneShot);
    EXPECT_FLOAT_EQ(next.started[1].volumeScale, 0.5f);
    // Holds straight after the handover, without a frame in between.
    EXPECT_TRUE(next.isPlaying(*music));
}

struct RolloffCase {
    float distance;
    float expected;
};
// With a minimum of 1 and a maximum of 50 the volume between them is (50 - d) / 49: 24.5 / 49 =
// 0.5 at 25.5 and 4.9 / 49 = 0.1 at 45.1. Nearer than 1 it stays at 1, and from 50 on it is 0.
const RolloffCase rolloffCases[] = {{0, 1}, {1, 1}, {25.5f, 0.5f}, {45.1f, 0.1f}, {50, 0}, {80, 0}};

TEST(AudioSource, VolumeFallsLinearlyFromMinToMaxDistance) {
    for (const RolloffCase& c : rolloffCases)
        EXPECT_NEAR(linearRolloff(c.distance, 1, 50), c.expected, 1e-5) << c.distance;

    TempAssets assets;
    assets.write("sound/wind.wav", wav(5.0, 8000, 1, false));
    Runtime rt;
    GameObject* cam = rt.createObject("Main Camera");
    cam->addComponent<Camera>();
    AudioSource* closeBy = addSource(rt, {0.5f, 0, 0});
    AudioSource* distant = addSource(rt, {25.5f, 0, 0});
    for (AudioSource* s : {closeBy, distant}) {
        s->clip = loadAudioClip("sound\\wind");
        s->volume = 0.8f;
        s->play();
    }
    rt.frame(kFrame);
    auto& backend = static_cast<HeadlessAudioBackend&>(rt.system<AudioSystem>().backend());
    // The near source lies within the minimum distance and keeps its own volume of 0.8; the far
    // one, 25.5 away, gets half of that.
    EXPECT_NEAR(backend.volumeOf(*closeBy), 0.8f, 1e-5);
    EXPECT_NEAR(backend.volumeOf(*distant), 0.4f, 1e-5);
    cam->transform.setLocalPosition({25.5f, 0, 0});  // the listener follows the camera
    rt.frame(kFrame);
    // The camera is now 25 away from the near source, so the factor is 25 / 49, written as 1 - 24
    // / 49, and the volume about 0.41. The other source is at distance 0 and back at full volume.
    EXPECT_NEAR(backend.volumeOf(*closeBy), 0.8f * (1 - 24.0f / 49), 1e-5);
    EXPECT_NEAR(backend.volumeOf(*distant), 0.8f, 1e-5);
}

}  // namespace
}  // namespace hg
