#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/sdl/software_canvas.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/turned_pictures.hpp"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace hg {

// Draws a frame's DrawList with an SDL renderer: black bars around the letterboxed canvas, the
// world sprites inside it (turned, mirrored, tinted), then the UI on top, with fills drawn as
// partial quads (horizontal) or pies (radial). With a software renderer the battlefield is
// composed in a canvas of its own from prepared pictures whenever every sprite has one, which
// draws the same pixels several times faster.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SpriteTextures& sprites, TextCache& texts);
    void draw(const DrawList& list);
    // The rendered caption of a text item, set out to fit the item's rectangle; nullptr when
    // there is nothing to draw. The caption check uses it to see what the painter would draw.
    static const TextCache::Label* captionOf(TextCache& texts, const UiDraw& d);
    // The turn a composed frame draws for `degrees`: the nearest whole degree.
    static float softwareTurn(float degrees) { return std::round(degrees); }
    // Whether the last frame's battlefield was composed on the software canvas.
    bool composedOnCanvas() const { return composed_; }
    // Bytes the kept turned pictures hold (at most TurnedPictures' limit) and their sources.
    std::size_t turnedBytes() const { return turned_.bytes() + turned_.sourceBytes(); }

private:
    // A prepared picture, or else a turn (turns_[turn]), and where it goes on the canvas.
    struct Placed {
        const BlendPicture* picture;
        int x, y;
        int turn = -1;
    };
    // The exact-size sprite's pixels, tinted, for a turned copy.
    class SpritePixels : public TurnedPictures::Pixels {
    public:
        explicit SpritePixels(SpriteTextures& sprites) : sprites_(sprites) {}
        std::vector<std::uint32_t> argb(const TurnedPictures::Source& source) const override;

    private:
        SpriteTextures& sprites_;
    };
    struct Turn {
        TurnedPictures::Source source;
        double degrees;
        int flip;
    };
    bool composeWorld(const DrawList& list, const SDL_Rect& area);
    bool place(const SpriteDraw& d, const SDL_Rect& area);
    bool placeTurn(const std::string& name, const SDL_Rect& dst, const SpriteDraw& d,
                   const SDL_Rect& area);
    void drawSprite(const SpriteDraw& d);
    void drawQuad(const UiDraw& d);
    void drawFilled(const UiDraw& d, SDL_Texture* texture, const Color& colour);
    void drawText(const UiDraw& d);
    void fillRect(const SDL_Rect& r, SDL_Color c);
    void fillBars(const SDL_Rect& area);
    bool coversCanvas(const SpriteDraw& d, const SDL_Rect& area);
    static int flipOf(const SpriteDraw& d);
    std::string spriteName(const std::string& name, int frame);
    SDL_Texture* textureFor(const std::string& name, const SDL_Rect& rect, Color& colour);
    const SpriteTextures::Cut* straightCut(const std::string& name, const SDL_Rect& dst,
                                           const Color& colour, int flip);
    bool copyStraight(const std::string& name, const SDL_Rect& dst, const Color& colour, int flip);

    SDL_Renderer* renderer_;
    SpriteTextures& sprites_;
    TextCache& texts_;
    bool software_ = false;  // software renderers: tints and mirrorings go into the pixels
    SoftwareCanvas canvas_;
    TurnedPictures turned_;
    SpritePixels spritePixels_{sprites_};
    std::vector<Placed> placed_;  // this frame's battlefield, while it is composed
    std::vector<Turn> turns_;
    bool composed_ = false;
};

}  // namespace hg
