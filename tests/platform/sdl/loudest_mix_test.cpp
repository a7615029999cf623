#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/asset_folder.hpp"
#include "platform/audio/voice_mixer.hpp"
#include "platform/sdl/sdl_audio_backend.hpp"
#include "platform/sdl/wav_decoder.hpp"

namespace hg {
namespace {

struct Clip {
    std::string name;
    std::shared_ptr<const PcmSamples> pcm;
    float peak = 0;
};

float peakOf(const PcmSamples& pcm) {
    float p = 0;
    for (float x : pcm.samples) p = std::max(p, std::fabs(x));
    return p;
}

// Every clip of the game, decoded as the window build decodes it, loudest first.
std::vector<Clip> gameClipsLoudestFirst(int sampleRate) {
    std::vector<Clip> clips;
    for (const auto& entry : std::filesystem::directory_iterator(assetPath("sound"))) {
        if (entry.path().extension() != ".wav") continue;
        std::string error;
        auto pcm = decodeWav(entry.path().string(), sampleRate, error);
        EXPECT_TRUE(pcm) << entry.path() << ": " << error;
        if (pcm) clips.push_back({entry.path().stem().string(), pcm, peakOf(*pcm)});
    }
    std::sort(clips.begin(), clips.end(),
              [](const Clip& a, const Clip& b) { return a.peak > b.peak; });
    return clips;
}

const Clip& named(const std::vector<Clip>& clips, const std::string& name) {
    static const Clip none;
    for (const Clip& c : clips) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no clip " << name;
    return none;
}

// How the effect voices are filled in the worst case.
struct LoudestCase {
    const char* what;
    int clipsInTurn;    // effect voice i plays the (i mod this)-th loudest clip
    int staggerFrames;  // effect voice i starts i × this many frames late
};

// The window build's mixer with its whole voice pool sounding at full gain: the battle music
// and the loudest loops on the loop voices, the loudest effects on every other voice, started
// together so that their peaks meet. The 16-bit output the device gets must stay under full
// scale, while the same voices summed without the limiter would clip many times over.
TEST(LoudestMix, EveryVoicePlayingTheLoudestClipsWithMusicOnNeverClips) {
    const VoiceMixer::Config config = SdlAudioBackend::mixerConfig();
    const std::vector<Clip> clips = gameClipsLoudestFirst(config.sampleRate);
    ASSERT_GE(clips.size(), 3u);
    const LoudestCase cases[] = {
        {"the loudest clip on every effect voice, in step", 1, 0},
        {"the three loudest clips in turn, in step", 3, 0},
        {"the loudest clip, each voice 3 ms later", 1, 132},
    };
    for (const LoudestCase& c : cases) {
        VoiceMixer mixer(config);
        std::vector<const Clip*> playing = {&named(clips, "bgmusic"), &named(clips, "wind"),
                                            &named(clips, "tank"), &named(clips, "plane")};
        float rawPeak = 0;
        for (const Clip* loop : playing) mixer.start(loop->pcm, true, 1.0f);
        for (int i = 0; i < config.effectVoices; ++i) {
            const Clip& clip = clips[static_cast<std::size_t>(i % c.clipsInTurn)];
            auto late = std::make_shared<PcmSamples>();
            late->samples.assign(static_cast<std::size_t>(i * c.staggerFrames), 0.0f);
            late->samples.insert(late->samples.end(), clip.pcm->samples.begin(),
                                 clip.pcm->samples.end());
            mixer.start(late, false, 1.0f);
            rawPeak += clip.peak;
        }
        ASSERT_EQ(mixer.voicesPlaying(), mixer.voiceCapacity()) << c.what;
        EXPECT_GT(rawPeak * config.mixGain, 4.0f) << c.what;  // truly a case that would clip

        std::vector<std::int16_t> out(2 * 1024);
        int peak = 0;
        const int seconds = 3;
        for (int block = 0; block < seconds * config.sampleRate / 1024; ++block) {
            mixer.mixStereo16(out.data(), 1024);
            for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(peak, 32767) << c.what;
        EXPECT_LE(peak, static_cast<int>(std::ceil(config.ceiling * 32767))) << c.what;
        EXPECT_GT(peak, 20000) << c.what;  // the limiter holds the level, it does not mute
    }
}

// One voice alone, the music, is mixed at the mix gain and nothing more: the limiter does not
// touch an ordinary moment of the battle.
TEST(LoudestMix, TheMusicAloneIsNotLimited) {
    const VoiceMixer::Config config = SdlAudioBackend::mixerConfig();
    std::string error;
    auto music = decodeWav(assetPath("sound/bgmusic.wav"), config.sampleRate, error);
    ASSERT_TRUE(music) << error;
    VoiceMixer mixer(config);
    mixer.start(music, true, 1.0f);
    const int frames = 4 * config.sampleRate;
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames);
    for (int i = 0; i < frames; i += 97) {
        ASSERT_NEAR(out[static_cast<std::size_t>(i)],
                    music->samples[static_cast<std::size_t>(i)] * config.mixGain, 1e-6)
            << i;
    }
}

}  // namespace
}  // namespace hg
