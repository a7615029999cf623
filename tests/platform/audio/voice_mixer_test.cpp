/*
 * Checks a peak limiter by itself and then a voice mixer fed with synthetic sounds. Constant
 * sounds make each mixed sample a sum that can be worked out by hand, while sines serve where
 * peaks matter. start() returns an id that setGain, stop and playing take later, and each mix call
 * moves the voices on by the samples it produces.
 */
#include "platform/audio/voice_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/peak_limiter.hpp"

namespace hg {
namespace {

std::shared_ptr<const PcmSamples> constant(float level, int samples) {
    auto pcm = std::make_shared<PcmSamples>();
    pcm->samples.assign(static_cast<std::size_t>(samples), level);
    return pcm;
}

// The period is counted in samples, so the first crest lies a quarter of it in.
std::shared_ptr<const PcmSamples> sine(float amplitude, int samples, float period) {
    auto pcm = std::make_shared<PcmSamples>();
    for (int i = 0; i < samples; ++i)
        pcm->samples.push_back(amplitude * std::sin(6.2831853f * static_cast<float>(i) / period));
    return pcm;
}

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// One loop voice and two effect voices are few enough to run out of within a test, and a mix gain
// of 1 lets the tests expect plain sums.
VoiceMixer::Config smallPool() {
    VoiceMixer::Config c;
    c.sampleRate = 1000;
    c.loopVoices = 1;
    c.effectVoices = 2;
    c.mixGain = 1.0f;
    return c;
}

TEST(PeakLimiter, QuietSignalPassesUnchanged) {
    PeakLimiter limiter(0.9f, 0.1f, 1000);
    std::vector<float> s = sine(0.5f, 400, 37)->samples;
    // process() works in place, so a copy is needed to compare with. The match must be exact, as a
    // peak of 0.5 is below the ceiling of 0.9.
    std::vector<float> original = s;
    limiter.process(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(s, original);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(PeakLimiter, LoudSignalStaysUnderTheCeilingAndTheGainRecovers) {
    // A peak of 6.0 under a ceiling of 0.9 calls for a gain of about 0.15.
    PeakLimiter limiter(0.9f, 0.05f, 1000);
    std::vector<float> burst = sine(6.0f, 200, 23)->samples;
    limiter.process(burst.data(), static_cast<int>(burst.size()));
    EXPECT_LE(peakOf(burst), 0.9f);
    EXPECT_GT(peakOf(burst), 0.85f);  // limited, not muted
    // After the burst, half a second of a quiet tone comes back to full gain.
    std::vector<float> quiet = sine(0.3f, 500, 23)->samples;
    limiter.process(quiet.data(), static_cast<int>(quiet.size()));
    EXPECT_NEAR(limiter.gain(), 1.0f, 1e-3);
}

TEST(VoiceMixer, SumsVoicesWithTheirGains) {
    VoiceMixer mixer(smallPool());
    mixer.start(constant(0.2f, 10), false, 1.0f);
    // The sum is 0.2 * 1 + 0.4 * 0.5 = 0.4.
    auto b = mixer.start(constant(0.4f, 10), false, 0.5f);
    std::vector<float> out(4);
    mixer.mix(out.data(), 4);
    for (float x : out) EXPECT_NEAR(x, 0.4f, 1e-6);
    // Two blocks of 4 use 8 of the 10 samples, so both sounds still run and the drop to 0.2 comes
    // from the gain alone.
    mixer.setGain(b, 0.0f);
    mixer.mix(out.data(), 4);
    for (float x : out) EXPECT_NEAR(x, 0.2f, 1e-6);
}

TEST(VoiceMixer, OneShotEndsAtItsEndAndALoopWrapsAround) {
    VoiceMixer mixer(smallPool());
    auto shot = mixer.start(constant(0.1f, 5), false, 1.0f);
    auto loop = mixer.start(constant(0.2f, 3), true, 1.0f);
    std::vector<float> out(8);
    // A single block spans both events: the one-shot covers samples 0 to 4, and the loop of 3
    // starts over at samples 3 and 6.
    mixer.mix(out.data(), 8);
    EXPECT_NEAR(out[4], 0.3f, 1e-6);
    EXPECT_NEAR(out[5], 0.2f, 1e-6);  // the one-shot is over, the loop goes on
    EXPECT_FALSE(mixer.playing(shot));
    EXPECT_TRUE(mixer.playing(loop));
    EXPECT_EQ(mixer.voicesPlaying(), 1);
}

TEST(VoiceMixer, EffectsNeverTakeTheLoopVoiceAndTheOldestEffectGivesWay) {
    VoiceMixer mixer(smallPool());
    auto music = mixer.start(constant(0.1f, 100), true, 1.0f);
    auto first = mixer.start(constant(0.1f, 100), false, 1.0f);
    auto second = mixer.start(constant(0.1f, 100), false, 1.0f);
    // The loop voice and both effect voices are taken by now, so this start has to displace a
    // sound.
    auto third = mixer.start(constant(0.1f, 100), false, 1.0f);
    EXPECT_TRUE(mixer.playing(music));
    EXPECT_FALSE(mixer.playing(first));  // its voice went to the third
    EXPECT_TRUE(mixer.playing(second));
    EXPECT_TRUE(mixer.playing(third));
    mixer.stop(first);  // a stale id touches nothing
    EXPECT_TRUE(mixer.playing(third));
    EXPECT_EQ(mixer.voicesPlaying(), 3);
}

TEST(VoiceMixer, AFullPoolOfFullScaleVoicesStaysUnderFullScaleIn16Bits) {
    VoiceMixer::Config c;
    c.sampleRate = 44100;
    VoiceMixer mixer(c);
    // The periods differ by one sample from voice to voice, so the crests drift in and out of step
    // and the sum varies in height.
    for (int i = 0; i < mixer.voiceCapacity(); ++i)
        mixer.start(sine(1.0f, 44100, 100.0f + static_cast<float>(i)), i < c.loopVoices, 1.0f);
    ASSERT_EQ(mixer.voicesPlaying(), mixer.voiceCapacity());
    std::vector<std::int16_t> out(2 * 1024);
    int peak = 0;
    // 40 blocks of 1024 frames are 40960 samples, fewer than the 44100 of each sound, so no
    // one-shot runs out while the peak is measured.
    for (int block = 0; block < 40; ++block) {
        mixer.mixStereo16(out.data(), 1024);
        for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Rounding up allows for the ceiling falling between two 16-bit steps.
    EXPECT_LE(peak, static_cast<int>(std::ceil(c.ceiling * 32767)));
    EXPECT_GT(peak, 25000);  // loud, not silenced
}

}  // namespace
}  // namespace hg
