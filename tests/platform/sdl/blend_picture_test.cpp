#include "platform/sdl/blend_picture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <random>

namespace hg {
namespace {

SDL_Surface* argbSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

std::uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

// Random colours with every alpha, the wholly clear and wholly opaque ones among them, and runs
// of each so that whole groups of pixels take the quick ways too.
void fillRandom(SDL_Surface* s, std::mt19937& rng) {
    std::uniform_int_distribution<std::uint32_t> any;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            std::uint32_t c = any(rng);
            int run = (x / 8 + y) % 4;
            if (run == 1) c &= 0x00ffffffu;
            if (run == 2) c |= 0xff000000u;
            row(s, y)[x] = c;
        }
    }
}

// The picture blended at each place must equal SDL's own blit of the straight pixels with
// per-pixel alpha, for every pixel, alpha included, also where the picture is cut by the edges,
// with every way of blending this machine has.
class BlendPictureKernelTest : public testing::TestWithParam<BlendKernel> {
protected:
    void SetUp() override {
        const std::vector<BlendKernel> here = availableBlendKernels();
        if (std::find(here.begin(), here.end(), GetParam()) == here.end())
            GTEST_SKIP() << "not on this machine";
        useBlendKernel(GetParam());
    }
    void TearDown() override { useBlendKernel(availableBlendKernels().back()); }
};

INSTANTIATE_TEST_SUITE_P(Kernels, BlendPictureKernelTest,
                         testing::Values(BlendKernel::Portable, BlendKernel::Sse2,
                                         BlendKernel::Avx2));

TEST_P(BlendPictureKernelTest, BlendsExactlyAsTheSoftwareRenderersAlphaBlit) {
    struct Place {
        int width, height, x, y;
    };
    const Place places[] = {{257, 130, 3, 5}, {61, 83, -7, -9}, {33, 21, 290, 190}, {1, 1, 10, 10},
                            {5, 300, 100, 0}, {300, 200, 0, 0}, {64, 64, -70, 20}};
    std::mt19937 rng(7);
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message()
                     << p.width << "x" << p.height << " at " << p.x << "," << p.y);
        SDL_Surface* src = argbSurface(p.width, p.height);
        SDL_Surface* expected = argbSurface(300, 200);
        SDL_Surface* actual = argbSurface(300, 200);
        ASSERT_TRUE(src && expected && actual);
        fillRandom(src, rng);
        fillRandom(expected, rng);
        SDL_SetSurfaceBlendMode(expected, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(expected, nullptr, actual, nullptr);  // both start alike
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_Rect at{p.x, p.y, p.width, p.height};
        ASSERT_EQ(SDL_BlitSurface(src, nullptr, expected, &at), 0);
        BlendPicture picture = blendPictureFromArgb(row(src, 0), p.width, p.height, src->pitch / 4);
        blendOnto(PixelTarget{row(actual, 0), 300, 200, actual->pitch / 4}, picture, p.x, p.y);
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) differing += row(expected, y)[x] != row(actual, y)[x];
        }
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(src);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(actual);
    }
}

TEST(BlendPictureTest, OpaquePicturesAreMarkedSoThatTheyAreCopied) {
    const std::uint32_t solid[4] = {0xff102030u, 0xff405060u, 0xffffffffu, 0xff000000u};
    const std::uint32_t partly[4] = {0xff102030u, 0xfe405060u, 0xffffffffu, 0xff000000u};
    EXPECT_TRUE(blendPictureFromArgb(solid, 2, 2, 2).opaque);
    EXPECT_FALSE(blendPictureFromArgb(partly, 2, 2, 2).opaque);
    EXPECT_TRUE(blendPictureFromArgb(solid, 0, 2, 2).empty());
}

// A kept picture takes what bytes() says: its spans hold no spare room, however many rows and
// runs it has, and a large picture made before does not change the next one's spans.
TEST(BlendPictureTest, APictureHoldsItsSpansWithoutSpareRoom) {
    const int sides[] = {1, 7, 64, 300};
    for (int side : sides) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(side) * side);
        for (std::size_t i = 0; i < argb.size(); ++i)  // opaque, clear and partly clear runs
            argb[i] = (i / 5 % 3 == 0   ? 0xff000000u
                       : i / 5 % 3 == 1 ? 0u
                                        : 0x80000000u) |
                      0x123456u;
        BlendPicture picture = blendPictureFromArgb(argb.data(), side, side, side);
        EXPECT_EQ(picture.spans.capacity(), picture.spans.size()) << side;
        EXPECT_EQ(picture.rowSpans.size(), static_cast<std::size_t>(side) + 1) << side;
        EXPECT_EQ(picture.rowSpans.back(), picture.spans.size()) << side;
        EXPECT_EQ(picture.bytes(), argb.size() * 4 +
                                       picture.spans.size() * sizeof(BlendPicture::Span) +
                                       picture.rowSpans.size() * 4)
            << side;
    }
    const std::uint32_t one[1] = {0xff000000u};
    BlendPicture small = blendPictureFromArgb(one, 1, 1, 1);
    ASSERT_EQ(small.spans.size(), 1u);
    EXPECT_EQ(small.spans[0].start, 0);
    EXPECT_EQ(small.spans[0].count, 1);
}

}  // namespace
}  // namespace hg
