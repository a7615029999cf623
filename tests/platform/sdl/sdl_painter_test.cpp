/*
 * Draws lists of sprites, interface shapes and captions on an off-screen renderer and checks the
 * pixels that come back. The basic fixture writes small SVG files, builds the sprite and caption
 * caches over them and hands both to the painter; its tests save a frame as PNG and measure the
 * share of some colour in chosen areas. The derived fixture is stricter: it draws the same cases
 * with the painter and with plain SDL calls, and wants equal bytes. Caches and painter are tied to
 * one renderer, so they must be released before it is.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "platform/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/font_finder.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/sdl_test_support.hpp"
#include "platform/sdl/sdl_video.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/svg_rasterizer.hpp"
#include "platform/sdl/text_cache.hpp"

namespace hg {
namespace {
using test::Rgba;

// One flat colour lets a single pixel prove the picture was drawn, and the uneven 40 × 20 size
// shows up swapped width and height.
const char* const kGoodSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20' width='40' height='20'>"
    "<rect width='40' height='20' fill='#2080ff'/></svg>";

// An off-screen 1280 × 720 target with the sprite and caption caches over a sprite folder.
class PainterTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        SdlVideo::Config c;
        c.offscreen = true;
        video = SdlVideo::open(c, error);
        // A fatal failure here leaves SetUp and keeps the test body from running, so the lines
        // below can use the renderer without a check.
        ASSERT_TRUE(video) << error;
        std::ofstream(folder.path("good.svg")) << kGoodSvg;
        // Cut off inside an attribute, so the file exists but cannot be parsed.
        std::ofstream(folder.path("broken.svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4";
        sprites = std::make_unique<SpriteTextures>(video->renderer(), *rasterizer, folder.path());
        texts = std::make_unique<TextCache>(video->renderer(), findCaptionFont());
        painter = std::make_unique<SdlPainter>(video->renderer(), *sprites, *texts);
    }
    // Takes the frame through a PNG file and back, so the checks see what a saved picture holds.
    // The file is overwritten by each call.
    RasterImage paint(const DrawList& list) {
        painter->draw(list);
        std::string error;
        RasterImage img;
        EXPECT_TRUE(video->savePng(folder.path("frame.png"), error)) << error;
        EXPECT_TRUE(readImageFile(folder.path("frame.png"), img, error)) << error;
        return img;
    }
    static UiDraw quad(Vec2 centre, Vec2 size, Color color) {
        UiDraw d;
        d.centre = d.canvasCentre = centre;
        d.size = d.canvasSize = size;
        d.color = color;
        return d;
    }

    // Members are destroyed from the last to the first: the painter, then the caches with their
    // textures, then the rasterizer, the video with its renderer, and the folder. Declaring video
    // below the caches would free their textures after their renderer had gone.
    test::TempFolder folder{"painter"};
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<SvgRasterizer> rasterizer = makeSvgRasterizer();
    std::unique_ptr<SpriteTextures> sprites;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<SdlPainter> painter;
};

// The limits are loose so that rounding and slightly blended edge pixels still count as the
// colour.
bool isRed(const Rgba& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool isGreen(const Rgba& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool isMagenta(const Rgba& p) { return p.r > 230 && p.g < 30 && p.b > 230; }
bool isBright(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST_F(PainterTest, BrokenAndMissingSpritesWarnOnceAndDrawAsMagentaBoxes) {
    // The warning count is shared by the whole process, so earlier tests must not leak into it.
    log::resetCounts();
    const SpriteTextures::Sprite& good = sprites->get("good");
    EXPECT_FALSE(good.placeholder);
    EXPECT_FLOAT_EQ(good.baseWidth, 40);
    EXPECT_FLOAT_EQ(good.baseHeight, 20);
    EXPECT_EQ(log::warningCount(), 0);
    for (const char* name : {"broken", "absent"}) {
        SCOPED_TRACE(name);
        int before = log::warningCount();
        EXPECT_TRUE(sprites->get(name).placeholder);
        // A placeholder still has a texture, so drawing code can treat it like any other sprite.
        EXPECT_TRUE(sprites->get(name).texture);
        EXPECT_TRUE(sprites->warnedAbout(name));
        EXPECT_EQ(log::warningCount(), before + 1);  // the second get stays quiet
    }
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    SpriteDraw missing;
    missing.sprite = "absent";
    missing.centre = {300, 300};
    missing.size = {160, 160};
    list.sprites.push_back(missing);
    SpriteDraw fine = missing;
    fine.sprite = "good";
    fine.centre = {800, 300};
    fine.size = {200, 100};
    list.sprites.push_back(fine);
    RasterImage img = paint(list);
    EXPECT_FALSE(painter->composedOnCanvas());  // the placeholder is drawn scaled by SDL
    // The 160-pixel box around x 300 spans 220 to 380. The share is only 0.6 because the box need
    // not be magenta throughout.
    EXPECT_GT(test::shareOf(img, 220, 220, 380, 380, isMagenta), 0.6);
    EXPECT_EQ(test::shareOf(img, 700, 250, 900, 350, isMagenta), 0.0);
    Rgba blue = test::pixelAt(img, 800, 300);
    EXPECT_NEAR(blue.r, 0x20, 4);
    EXPECT_NEAR(blue.g, 0x80, 4);
    EXPECT_NEAR(blue.b, 0xff, 4);
}

TEST_F(PainterTest, ExactSizesAreMadeWithinTheFrameBudgetAndDroppedWhenUnused) {
    // The budget limits how many new exact-size pictures a frame may make, and a request beyond it
    // gets null.
    sprites->setFrameBudget(0);  // nothing new this frame: callers draw the shared texture scaled
    EXPECT_EQ(sprites->exact("good", 80, 40), nullptr);
    EXPECT_TRUE(sprites->get("good").texture);
    // A negative budget lifts the limit.
    sprites->setFrameBudget(-1);
    SDL_Texture* exact = sprites->exact("good", 80, 40);
    ASSERT_TRUE(exact);
    EXPECT_NE(exact, sprites->get("good").texture);
    EXPECT_EQ(sprites->exact("good", 80, 40), exact);  // made once
    // The tint is packed as red, green, blue, alpha from the top byte down, so this is opaque red.
    // It is part of what identifies a copy: same sprite and size, another texture.
    SDL_Texture* red = sprites->exact("good", 80, 40, 0xff0000ffu);
    ASSERT_TRUE(red);
    EXPECT_NE(red, exact);
    EXPECT_EQ(sprites->exact("absent", 80, 40), nullptr);  // placeholders are drawn scaled
    EXPECT_EQ(sprites->exact("good", 0, 40), nullptr);
    // Only the plain and the red copy count; the refused requests left no entry behind.
    EXPECT_EQ(sprites->exactCount(), 2u);
    // endFrame is what ages the copies. The loop only has to last longer than an unused copy is
    // kept, and the red one is not requested in it.
    for (int f = 0; f < 700; ++f) {
        EXPECT_EQ(sprites->exact("good", 80, 40), exact);  // drawn every frame: kept
        sprites->endFrame();
    }
    EXPECT_EQ(sprites->exactCount(), 1u);  // the red copy went unused and was dropped
}

TEST_F(PainterTest, SpritesAreTintedMirroredAndTurned) {
    // Written after the cache was built, which works because a sprite's file is read when the
    // sprite is first asked for.
    std::ofstream(folder.path("half.svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20' width='40' height='20'>"
           "<rect width='20' height='20' fill='#ffffff'/></svg>";  // white left half only
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    SpriteDraw d;
    d.sprite = "half";
    d.size = {200, 100};
    d.color = {1, 0, 0, 1};
    d.centre = {300, 200};
    list.sprites.push_back(d);  // plain: red on the left
    d.centre = {800, 200};
    d.flipX = true;
    list.sprites.push_back(d);  // mirrored: red on the right
    d.centre = {300, 500};
    // The same draw is changed and pushed again, so the mirroring must be switched off before the
    // turn is tested alone.
    d.flipX = false;
    d.angle = 90;
    list.sprites.push_back(d);  // a quarter turn counter-clockwise: the left half goes down
    RasterImage img = paint(list);
    // The sampled areas stay 10 pixels inside each half, clear of soft edges. The first sprite
    // covers x 200 to 400, so its red half is 200 to 300. The turned one becomes 100 wide and 200
    // tall around (300, 500), which puts its red half at y 500 to 600.
    EXPECT_GT(test::shareOf(img, 210, 160, 290, 240, isRed), 0.95);
    EXPECT_EQ(test::shareOf(img, 310, 160, 390, 240, isRed), 0.0);
    EXPECT_EQ(test::shareOf(img, 710, 160, 790, 240, isRed), 0.0);
    EXPECT_GT(test::shareOf(img, 810, 160, 890, 240, isRed), 0.95);
    EXPECT_GT(test::shareOf(img, 260, 510, 340, 590, isRed), 0.95);
    EXPECT_EQ(test::shareOf(img, 260, 410, 340, 490, isRed), 0.0);
}

// Software renderers get sprites drawn from pictures with the tint and mirroring already in
// their pixels, cut to their ink, turned once and kept, and blended on a canvas of the
// painter's own; the frame must equal drawing the whole exact-size picture with the renderer's
// own mirroring, turning, tint and blending, pixel for pixel, alpha included.
class PreparedPicturesTest : public PainterTest {
protected:
    // Colour channels run from 0 to 1 and the angle is in degrees, counter-clockwise.
    struct Case {
        const char* sprite;
        Vec2 centre, size;
        bool flipX, flipY;
        Color color;
        float angle;
    };
    void SetUp() override {
        PainterTest::SetUp();
        // The figure differs from its mirror image both ways, has empty margins and a
        // part-transparent body, so a wrong flip, cut or blend changes pixels. The block below is
        // solid from edge to edge and exercises the path without blending.
        std::ofstream(folder.path("figure.svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 40' width='30' "
               "height='40'>"
               "<circle cx='12' cy='10' r='7' fill='#e0a070'/>"
               "<rect x='4' y='18' width='14' height='20' fill='#3050c0' fill-opacity='0.7'/>"
               "<path d='M18 20 L29 27 L18 30 Z' fill='#206020'/></svg>";
        std::ofstream(folder.path("block.svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10' width='10' "
               "height='10'><rect width='10' height='10' fill='#806040'/></svg>";  // opaque
    }
    // The cases drawn by the painter and by the renderer itself differ in no pixel.
    void expectRenderersOwnPixels() {
        // The large block comes first, so many later sprites blend over it and over each other
        // instead of over a plain backdrop. The figure at (40, 700) hangs over the left and bottom
        // edges, which tests clipping of a turned picture.
        std::vector<Case> cases = {
            {"block", {640, 360}, {900, 500}, false, false, {1, 1, 1, 1}, 0},
            {"figure", {300, 300}, {61, 83}, false, false, {1, 1, 1, 1}, 0},
            {"figure", {330, 310}, {61, 83}, true, false, {1, 1, 1, 1}, 0},
            {"figure", {500, 420}, {90, 120}, true, true, {1, 0.5f, 0.5f, 1}, 0},
            {"figure", {520, 430}, {45, 60}, false, true, {1, 1, 1, 0.5f}, 0},
            {"block", {800, 200}, {33, 21}, true, false, {0.2f, 0.9f, 0.4f, 1}, 0},
            {"block", {810, 205}, {33, 21}, false, false, {1, 1, 1, 0.3f}, 0},
            {"figure", {700, 500}, {61, 83}, false, false, {1, 1, 1, 1}, 33},
            {"figure", {720, 510}, {61, 83}, true, false, {1, 1, 1, 0.5f}, -117.5f},
            {"figure", {40, 700}, {90, 120}, false, true, {0.3f, 1, 0.6f, 1}, 271},
            {"block", {900, 400}, {40, 30}, false, false, {1, 1, 1, 1}, 45},
            {"block", {910, 410}, {40, 30}, true, false, {1, 1, 1, 0.4f}, 10},
        };
        // The angles go from 0 to 15 × 23.7 = 355.5 degrees. The remainders give each mirroring:
        // none at k = 1, across at 3, upright at 5 and both at 0 and 15.
        for (int k = 0; k < 16; ++k) {  // turns all round, odd and even sizes
            Vec2 size = k % 2 ? Vec2{47, 63} : Vec2{60, 80};
            Vec2 at{100.0f + 70.0f * static_cast<float>(k), 100.0f + 9.0f * static_cast<float>(k)};
            cases.push_back({"figure",
                             at,
                             size,
                             k % 3 == 0,
                             k % 5 == 0,
                             {1, 1, 1, 1},
                             23.7f * static_cast<float>(k)});
        }
        DrawList list;
        list.viewport = Viewport::fit(1280, 720);
        for (const Case& c : cases) {
            SpriteDraw d;
            d.sprite = c.sprite;
            d.centre = c.centre;
            d.size = c.size;
            d.flipX = c.flipX;
            d.flipY = c.flipY;
            d.color = c.color;
            d.angle = c.angle;
            list.sprites.push_back(d);
        }
        // With a limit, some sprites would be drawn from the shared texture scaled, and those
        // pixels would not match the reference.
        sprites->setFrameBudget(-1);
        // The first frame turns through SDL, the second keeps the turns, the third blends them.
        std::vector<RasterImage> frames;
        for (int f = 0; f < 3; ++f) {
            painter->draw(list);
            // Makes sure the frame went through the painter's own canvas; otherwise SDL would be
            // compared with itself.
            EXPECT_TRUE(painter->composedOnCanvas());
            frames.push_back(frame());
        }
        // Drawn over the same target, which is fine since the painter's frames were already copied
        // out.
        RasterImage reference = drawnByTheRenderer(cases);
        for (const RasterImage& prepared : frames) {
            ASSERT_EQ(prepared.rgba.size(), reference.rgba.size());
            // Counting the differing bytes gives one failure with its extent instead of one for
            // each byte.
            std::size_t differing = 0;
            for (std::size_t i = 0; i < prepared.rgba.size(); ++i)
                differing += prepared.rgba[i] != reference.rgba[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u);
        }
        const RasterImage& prepared = frames.front();
        EXPECT_GT(test::distinctColours(prepared), 20u);  // the sprites are there
    }
    // Makes the reference picture: the backdrop, then each whole exact-size picture, with SDL
    // doing the mirroring, turning and blending.
    RasterImage drawnByTheRenderer(const std::vector<Case>& cases) {
        SDL_Renderer* r = target;
        // A clip left over from the painter's frame would cut the reference short.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 34, 38, 46, 255);
        SDL_RenderFillRect(r, nullptr);
        for (const Case& c : cases) {
            // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. The packed tint has
            // to match the painter's to the last step or the pixels differ.
            auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
            std::uint32_t tint = channel(c.color.r) << 24 | channel(c.color.g) << 16 |
                                 channel(c.color.b) << 8 | channel(c.color.a);
            int w = static_cast<int>(std::lround(c.size.x)),
                h = static_cast<int>(std::lround(c.size.y));
            // The corner comes from the rounded size and is then rounded itself: a width of 61
            // around x 300 starts at 269.5, which becomes 270.
            SDL_Rect dst{static_cast<int>(std::lround(c.centre.x - static_cast<float>(w) * 0.5f)),
                         static_cast<int>(std::lround(c.centre.y - static_cast<float>(h) * 0.5f)),
                         w, h};
            SDL_Texture* t = sprites->exact(c.sprite, w, h, tint);
            EXPECT_TRUE(t);
            if (!t) continue;
            // The tint and its alpha are already in the picture's pixels, so modulation left on
            // the texture would apply them twice.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            bool opaque = sprites->isOpaque(t) && c.angle == 0;  // turned: edges blend
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            // SDL turns clockwise for positive angles while the draw list turns counter-clockwise,
            // hence the minus. softwareTurn supplies the angle the painter draws with, and the
            // null centre turns the picture about the middle of dst.
            SDL_RenderCopyEx(r, t, nullptr, &dst, -SdlPainter::softwareTurn(c.angle), nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        return frame();
    }
    // Draws on `renderer` from now on, with caches of its own.
    void useRenderer(SDL_Renderer* renderer) {
        // The painter refers to both caches, so it goes first. The caches must also let go of
        // their textures while the old renderer still exists.
        painter.reset();
        texts.reset();
        sprites = std::make_unique<SpriteTextures>(renderer, *rasterizer, folder.path());
        texts = std::make_unique<TextCache>(renderer, findCaptionFont());
        painter = std::make_unique<SdlPainter>(renderer, *sprites, *texts);
        target = renderer;
    }
    // The target's pixels as RGBA bytes.
    RasterImage frame() {
        RasterImage img;
        SDL_GetRendererOutputSize(target, &img.width, &img.height);
        img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
        SDL_RenderFlush(target);
        // RGBA32 means the bytes lie as red, green, blue, alpha on any machine, and the rows are
        // packed without padding.
        EXPECT_EQ(SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                                       img.width * 4),
                  0)
            << SDL_GetError();
        return img;
    }
    // Not owned. It must be set before a frame is read or the reference is drawn.
    SDL_Renderer* target = nullptr;
};

TEST_F(PreparedPicturesTest, DrawTheRenderersOwnPixels) {
    target = video->renderer();
    expectRenderersOwnPixels();
}

// A window's surface (XRGB here) gets a canvas of its own layout.
TEST_F(PreparedPicturesTest, DrawTheRenderersOwnPixelsOnAWindow) {
    // SDL reads this hint when video starts, so it comes before the init; the dummy driver gives a
    // window without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("painter", 0, 0, 1280, 720, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    EXPECT_EQ(SDL_GetWindowPixelFormat(window), SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_TRUE(r) << SDL_GetError();
    useRenderer(r);
    expectRenderersOwnPixels();
    useRenderer(video->renderer());  // the window's textures go with its renderer
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A unit swaying by fractions of a degree is drawn at whole degrees: the frames of one degree
// are the same picture, from one kept copy, and the next degree is another.
TEST_F(PreparedPicturesTest, SwayWithinADegreeDrawsOneKeptTurn) {
    target = video->renderer();
    sprites->setFrameBudget(-1);
    // Draws one figure at the given angle and returns the frame's bytes. Only the angle varies, so
    // a difference between frames comes from the turn.
    auto frameAt = [&](float angle) {
        DrawList list;
        list.viewport = Viewport::fit(1280, 720);
        SpriteDraw d;
        d.sprite = "figure";
        d.centre = {400, 300};
        d.size = {61, 83};
        d.angle = angle;
        list.sprites.push_back(d);
        painter->draw(list);
        EXPECT_TRUE(painter->composedOnCanvas());
        return frame().rgba;
    };
    // 32.6 is drawn as 33, as are 32.8, 33.2 and 33.45, while 34 is the next whole degree.
    std::vector<std::uint8_t> first = frameAt(32.6f);
    // The comma draws the second frame first, drops its bytes and then reads how much is kept; the
    // order matters, as the turn is kept only on that frame.
    std::size_t keptAfterTwo = (frameAt(32.8f), painter->turnedBytes());
    EXPECT_GT(keptAfterTwo, 0u);  // seen two frames running: kept
    for (float angle : {33.0f, 33.2f, 33.45f}) EXPECT_EQ(frameAt(angle), first) << angle;
    EXPECT_EQ(painter->turnedBytes(), keptAfterTwo);  // nothing new was made
    EXPECT_NE(frameAt(34.0f), first);
}

// Textures made under the window's smoothing hint are turned with interpolation.
TEST_F(PreparedPicturesTest, DrawTheRenderersOwnPixelsWhenTurnedSmoothly) {
    // SDL applies the hint to textures as they are created, so it is set before any sprite is
    // asked for. A failed assertion in the helper only leaves the helper, so the hint is still
    // cleared for later tests.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    target = video->renderer();
    expectRenderersOwnPixels();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

TEST_F(PainterTest, FillsDrawOnlyTheirPart) {
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    UiDraw radial = quad({300, 300}, {200, 200}, {1, 0, 0, 1});
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.fillAmount = 0.25f;  // twelve to three o'clock: the top right quarter
    list.ui.push_back(radial);
    UiDraw bar = quad({800, 300}, {400, 40}, {0, 1, 0, 1});
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    list.ui.push_back(bar);
    // An amount of zero must draw nothing at all, not a thin wedge.
    UiDraw empty = quad({800, 500}, {200, 200}, {1, 0, 0, 1});
    empty.fillMethod = Image::FillMethod::Radial360;
    empty.fillAmount = 0;
    list.ui.push_back(empty);
    RasterImage img = paint(list);
    EXPECT_GT(test::shareOf(img, 305, 205, 395, 295, isRed), 0.99);  // top right
    for (auto [x0, y0] : {std::pair{205, 205}, std::pair{205, 305}, std::pair{305, 305}})
        EXPECT_EQ(test::shareOf(img, x0, y0, x0 + 90, y0 + 90, isRed), 0.0) << x0 << "," << y0;
    // The bar spans x 600 to 1000, so half of it ends at 800; the samples stop 2 pixels short of
    // that edge on both sides.
    EXPECT_GT(test::shareOf(img, 602, 282, 798, 318, isGreen), 0.99);
    EXPECT_EQ(test::shareOf(img, 802, 282, 998, 318, isGreen), 0.0);
    EXPECT_EQ(test::shareOf(img, 700, 400, 900, 600, isRed), 0.0);
}

TEST_F(PainterTest, WorldAndUiStayInsideTheLetterboxedCanvas) {
    // A 1280 × 720 target holding a 1280 × 360 window's worth: the canvas is 640 × 360, centred.
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    list.viewport.scale = 0.5f;
    list.viewport.origin = {320, 180};
    UiDraw cover = quad({640, 360}, {1280, 720}, {0, 1, 0, 1});  // would fill the whole target
    list.ui.push_back(cover);
    RasterImage img = paint(list);
    // The canvas covers x 320 to 960 and y 180 to 540, and the samples keep 10 pixels away from
    // its border.
    EXPECT_GT(test::shareOf(img, 330, 190, 950, 530, isGreen), 0.99);
    EXPECT_EQ(test::shareOf(img, 0, 0, 310, 720, isGreen), 0.0);
    EXPECT_EQ(test::shareOf(img, 330, 0, 950, 170, isGreen), 0.0);
    // The bars outside the canvas are plain black, not the backdrop colour.
    Rgba bar = test::pixelAt(img, 100, 100);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
}

TEST_F(PainterTest, TheInterfaceIsDrawnOverTheBattlefieldWhateverItsLayer) {
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    // The piece covers y 500 to 700 and the bar 608 to 720, so they overlap from 608 to 700. One
    // check samples inside the overlap, the other above it.
    SpriteDraw piece;
    piece.sprite = "white";  // shows the tint
    piece.size = {200, 200};
    piece.centre = {640, 600};
    piece.color = {1, 0, 0, 1};
    piece.sortingLayer = 1000;  // the topmost layer of the battlefield
    list.sprites.push_back(piece);
    list.ui.push_back(quad({640, 664}, {1280, 112}, {0, 1, 0, 1}));  // a bar along the bottom
    std::ofstream(folder.path("white.svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 20' width='20' height='20'>"
           "<rect width='20' height='20' fill='#ffffff'/></svg>";
    RasterImage img = paint(list);
    EXPECT_GT(test::shareOf(img, 560, 620, 720, 690, isGreen), 0.99) << "the bar covers it";
    EXPECT_GT(test::shareOf(img, 560, 520, 720, 590, isRed), 0.95) << "above the bar it shows";
}

TEST_F(PainterTest, TextIsDrawnInItsColourAndAlignment) {
    // Without a font no ink would appear, so the test stops here with a clear cause.
    ASSERT_TRUE(texts->hasFont());
    DrawList list;
    list.viewport = Viewport::fit(1280, 720);
    UiDraw left = quad({640, 200}, {1000, 80}, {1, 1, 1, 1});
    left.kind = UiDraw::Kind::Text;
    // Mixes Chinese and Latin letters.
    left.text = "升级英雄 Upgrade";
    left.fontSize = 48;
    left.alignment = Text::Align::Left;
    list.ui.push_back(left);
    UiDraw right = left;
    right.centre = {640, 500};
    right.alignment = Text::Align::Right;
    list.ui.push_back(right);
    RasterImage img = paint(list);
    // Left-aligned ink starts at x 140; right-aligned ink ends at x 1140.
    EXPECT_GT(test::shareOf(img, 140, 170, 400, 230, isBright), 0.05);
    // The caption is much shorter than its 1000-pixel box, so the empty far side is what tells one
    // alignment from the other.
    EXPECT_EQ(test::shareOf(img, 800, 160, 1140, 240, isBright), 0.0);
    EXPECT_GT(test::shareOf(img, 880, 470, 1140, 530, isBright), 0.05);
    EXPECT_EQ(test::shareOf(img, 140, 460, 480, 540, isBright), 0.0);
    std::size_t cached = texts->size();
    paint(list);
    EXPECT_EQ(texts->size(), cached);  // the same captions reuse their textures
}

}  // namespace
}  // namespace hg
