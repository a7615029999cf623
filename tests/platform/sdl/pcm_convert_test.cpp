#include "platform/sdl/pcm_convert.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hg {
namespace {

struct ConvertCase {
    const char* name;
    int channels;
    int rate;
    int frames;
    std::size_t wanted;  // mono samples at 44.1 kHz
};

// A steady level of 0.25 in every channel: it comes out at the mixer's rate, as long as the
// input lasts (to the last frame) and at the same level to its very end.
TEST(PcmConvert, KeepsTheWholeSoundAtTheMixersRate) {
    const ConvertCase cases[] = {{"mono 22.05 kHz, as the game's sounds", 1, 22050, 22050, 44100},
                                 {"stereo 22.05 kHz", 2, 22050, 11025, 22050},
                                 {"mono 44.1 kHz", 1, 44100, 1000, 1000},
                                 {"stereo 48 kHz", 2, 48000, 4800, 4410},
                                 {"a few frames", 1, 11025, 3, 12}};
    for (const ConvertCase& c : cases) {
        std::vector<std::int16_t> input(static_cast<std::size_t>(c.frames * c.channels), 8192);
        std::vector<float> out;
        ASSERT_TRUE(toMixerSamples(AUDIO_S16SYS, c.channels, c.rate, input.data(),
                                   static_cast<int>(input.size() * sizeof(std::int16_t)), 44100,
                                   out))
            << c.name << ": " << SDL_GetError();
        ASSERT_EQ(out.size(), c.wanted) << c.name;
        // The resampler's filter rounds the first and last few samples off (a sound of a few
        // samples is all edge); the rest, up to just before the end, holds the level.
        const std::size_t edge = 16;
        for (std::size_t i = edge; i + edge < out.size(); ++i)
            ASSERT_NEAR(out[i], 0.25f, 0.01f) << c.name << " at " << i;
    }
}

TEST(PcmConvert, NothingConvertsToNothingAndABadLayoutIsRefused) {
    std::vector<float> out{1, 2, 3};
    EXPECT_TRUE(toMixerSamples(AUDIO_S16SYS, 1, 22050, nullptr, 0, 44100, out));
    EXPECT_TRUE(out.empty());
    const std::int16_t one = 1;
    EXPECT_FALSE(toMixerSamples(AUDIO_S16SYS, 0, 22050, &one, 2, 44100, out));
    EXPECT_FALSE(toMixerSamples(AUDIO_S16SYS, 1, 0, &one, 2, 44100, out));
}

}  // namespace
}  // namespace hg
