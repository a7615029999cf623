#include "platform/sdl/turned_pictures.hpp"

#include <gtest/gtest.h>

namespace hg {
namespace {

// A 40 × 30 picture, half opaque and half see-through, that counts how often it is asked for.
struct CountedSource : TurnedPictures::Pixels {
    mutable int asked = 0;
    std::vector<std::uint32_t> argb(const TurnedPictures::Source&) const override {
        ++asked;
        std::vector<std::uint32_t> px(40 * 30);
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = (i % 40 < 20 ? 0xff000000u : 0x80000000u) | 0x4080c0u;
        return px;
    }
    TurnedPictures::Source source() const {
        TurnedPictures::Source s;
        s.name = "crate";
        s.width = 40;
        s.height = 30;
        s.pixels = this;
        return s;
    }
};

TEST(TurnedPicturesTest, AnAngleDrawnAgainReusesItsPicture) {
    TurnedPictures turned;
    CountedSource crate;
    const TurnedPictures::Turned* first = turned.get(crate.source(), 30, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->picture.empty());
    // A quarter-turned 40 × 30 rectangle is about 45 × 48 and reaches outside the rectangle.
    EXPECT_LT(first->x, 0);
    EXPECT_GT(first->picture.width, 40);
    EXPECT_EQ(turned.get(crate.source(), 30, 0), first);
    EXPECT_EQ(turned.madeCount(), 1u);
    EXPECT_NE(turned.get(crate.source(), 30.5, 0), first);
    EXPECT_NE(turned.get(crate.source(), 30, 1), first);  // mirrored
    EXPECT_EQ(turned.madeCount(), 3u);
    EXPECT_EQ(turned.size(), 3u);
    EXPECT_EQ(crate.asked, 1);  // one source for all its turns
    EXPECT_EQ(turned.sourceBytes(), 40u * 30 * 4);
}

TEST(TurnedPicturesTest, TheHeldBytesStayUnderTheLimitDroppingTheLeastRecentlyDrawn) {
    TurnedPictures probe;
    CountedSource crate;
    const std::size_t one = probe.get(crate.source(), 45, 0)->picture.bytes();
    TurnedPictures turned(one * 5 / 2);  // room for two quarter-ish turns
    for (double angle : {45.0, 135.0, 45.0, 225.0, 45.0}) {
        ASSERT_TRUE(turned.get(crate.source(), angle, 0));
        EXPECT_LE(turned.bytes(), one * 5 / 2);
    }
    EXPECT_EQ(turned.madeCount(), 3u);  // 225 took the place of 135, the least recently drawn
    EXPECT_EQ(turned.size(), 2u);       // 45 and 225
    turned.get(crate.source(), 225, 0);
    EXPECT_EQ(turned.madeCount(), 3u);
    turned.get(crate.source(), 135, 0);  // dropped before: made again
    EXPECT_EQ(turned.madeCount(), 4u);
}

// The kept copies are about what the last frames showed: a turn left out for a few frames is
// drawn from its copy when it comes back, one left out for a second is turned anew.
TEST(TurnedPicturesTest, ATurnBackAfterAFewFramesIsReusedAndAfterASecondMadeAgain) {
    struct Case {
        int framesAway;
        std::size_t madeAgain;
    };
    const Case cases[] = {{1, 0}, {10, 0}, {25, 0}, {60, 1}, {200, 1}};
    for (const Case& c : cases) {
        TurnedPictures turned;
        CountedSource crate;
        ASSERT_TRUE(turned.get(crate.source(), 10, 0));
        turned.endFrame();
        for (int frame = 0; frame < c.framesAway; ++frame) {
            turned.get(crate.source(), 20, 0);  // something else is drawn meanwhile
            turned.endFrame();
        }
        std::size_t made = turned.madeCount();
        ASSERT_TRUE(turned.get(crate.source(), 10, 0));
        EXPECT_EQ(turned.madeCount() - made, c.madeAgain) << c.framesAway;
    }
}

TEST(TurnedPicturesTest, PicturesUnusedForAWhileAreDropped) {
    TurnedPictures turned;
    CountedSource crate;
    ASSERT_TRUE(turned.get(crate.source(), 10, 0));
    ASSERT_TRUE(turned.get(crate.source(), 20, 0));
    for (int frame = 0; frame < 700; ++frame) {
        turned.get(crate.source(), 20, 0);
        turned.endFrame();
    }
    EXPECT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned.madeCount(), 2u);
    for (int frame = 0; frame < 700; ++frame) turned.endFrame();
    EXPECT_EQ(turned.size(), 0u);
    EXPECT_EQ(turned.bytes(), 0u);
    EXPECT_EQ(turned.sourceBytes(), 0u);  // the source went with its last turn
}

TEST(TurnedPicturesTest, PicturesTooLargeOrEmptyAreNotKept) {
    TurnedPictures turned;
    CountedSource crate;
    TurnedPictures::Source big = crate.source();
    big.width = TurnedPictures::kMaxSide + 1;
    EXPECT_EQ(turned.get(big, 10, 0), nullptr);
    TurnedPictures::Source none = crate.source();
    none.width = 0;
    EXPECT_EQ(turned.get(none, 10, 0), nullptr);
    EXPECT_EQ(crate.asked, 0);
}

// A turn first drawn through SDL is kept once it is drawn again the next frame; both ways give
// the same pixels over a busy background, also where the turn reaches past the edges.
TEST(TurnedPicturesTest, ATurnDrawnTheFrameAfterIsKeptAndDrawsTheSamePixels) {
    TurnedPictures turned;
    CountedSource crate;
    auto background = [] {
        std::vector<std::uint32_t> px(100 * 80);
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<std::uint32_t>(i * 2654435761u) | (i % 3 ? 0xff000000u : 0);
        return px;
    };
    struct Place {
        int x, y;
        double degrees;
    };
    for (auto [x, y, degrees] : {Place{30, 25, 33}, Place{-15, -10, 200}, Place{75, 60, -71.5}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::size_t keptBefore = turned.size();
        std::vector<std::uint32_t> through = background(), blended = background();
        ASSERT_TRUE(turned.draw(PixelTarget{through.data(), 100, 80, 100}, crate.source(), degrees,
                                1, x, y));
        EXPECT_EQ(turned.size(), keptBefore);  // seen once: not kept
        turned.endFrame();
        ASSERT_TRUE(turned.draw(PixelTarget{blended.data(), 100, 80, 100}, crate.source(), degrees,
                                1, x, y));
        EXPECT_EQ(turned.size(), keptBefore + 1);
        EXPECT_NE(through, background());
        EXPECT_EQ(through, blended);
    }
}

}  // namespace
}  // namespace hg
