#include "platform/sdl/sdl_painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/fill_geometry.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_cache.hpp"

namespace hg {
namespace {

constexpr SDL_Color kCanvasBackdrop{34, 38, 46, 255};  // behind the world where no sprite is

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(const Color& c) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A colour as the sprite cache keys its tints: 0xRRGGBBAA.
std::uint32_t packed(const SDL_Color& c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

void tint(SDL_Texture* texture, const Color& c) {
    SDL_Color s = toSdl(c);
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
}

// Opaque pictures drawn fully opaque are plain copies, which software renderers do far faster.
void blendFor(SDL_Texture* texture, const Color& c, const SpriteTextures& sprites) {
    bool copy = sprites.isOpaque(texture) && toSdl(c).a == 255;
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_FRect centredRect(const Vec2& centre, const Vec2& size) {
    return SDL_FRect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Whole pixels, so that a texture of exactly that size copies one to one.
SDL_Rect pixelRect(const Vec2& centre, const Vec2& size) {
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    return SDL_Rect{static_cast<int>(std::lround(centre.x - static_cast<float>(w) * 0.5f)),
                    static_cast<int>(std::lround(centre.y - static_cast<float>(h) * 0.5f)), w, h};
}

SDL_Rect canvasArea(const Viewport& v) {
    Vec2 size = v.canvasSizeInWindow();
    return SDL_Rect{static_cast<int>(std::lround(v.origin.x)),
                    static_cast<int>(std::lround(v.origin.y)),
                    static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
}

// Maps points of the unit square onto a rectangle: one vertex per point, texture coordinates
// equal to the point.
std::vector<SDL_Vertex> unitToRect(const std::vector<Vec2>& points, const SDL_FRect& r,
                                   SDL_Color color) {
    std::vector<SDL_Vertex> out;
    out.reserve(points.size());
    for (const Vec2& p : points) {
        out.push_back(
            SDL_Vertex{SDL_FPoint{r.x + p.x * r.w, r.y + p.y * r.h}, color, SDL_FPoint{p.x, p.y}});
    }
    return out;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SpriteTextures& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts), canvas_(renderer) {
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    sprites_.keepForBlending(software_);
}

// An opaque fill is a plain store; blending it would cost a software renderer several times more.
void SdlPainter::fillRect(const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
}

// Black around the canvas: the bars above and below it, then left and right of it.
void SdlPainter::fillBars(const SDL_Rect& area) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const SDL_Color black{0, 0, 0, 255};
    const SDL_Rect bars[4] = {{0, 0, w, area.y},
                              {0, area.y + area.h, w, h - area.y - area.h},
                              {0, area.y, area.x, area.h},
                              {area.x + area.w, area.y, w - area.x - area.w, area.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) fillRect(bar, black);
    }
}

// Whether the first world sprite covers the canvas with opaque pixels, so that the backdrop
// under it need not be filled.
bool SdlPainter::coversCanvas(const SpriteDraw& d, const SDL_Rect& area) {
    if (!software_ || d.sprite.empty() || d.angle != 0 || toSdl(d.color).a != 255) return false;
    SDL_Rect dst = pixelRect(d.centre, d.size);
    const SpriteTextures::Cut* cut =
        straightCut(spriteName(d.sprite, d.frame), dst, d.color, flipOf(d));
    return cut && cut->texture && sprites_.isOpaque(cut->texture) && cut->x == 0 && cut->y == 0 &&
           cut->width == dst.w && cut->height == dst.h && dst.x <= area.x && dst.y <= area.y &&
           dst.x + dst.w >= area.x + area.w && dst.y + dst.h >= area.y + area.h;
}

void SdlPainter::draw(const DrawList& list) {
    composed_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect area = canvasArea(list.viewport);
    if (list.viewport.scale <= 0 || !software_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    } else {
        fillBars(area);  // a software renderer would clear the canvas only to fill it again
    }
    if (list.viewport.scale <= 0) return;
    SDL_RenderSetClipRect(renderer_, &area);
    if (!software_ || !composeWorld(list, area)) {
        if (list.sprites.empty() || !coversCanvas(list.sprites.front(), area))
            fillRect(area, kCanvasBackdrop);
        for (const SpriteDraw& d : list.sprites) drawSprite(d);
    }
    for (const UiDraw& d : list.ui) {
        if (d.kind == UiDraw::Kind::Text)
            drawText(d);
        else
            drawQuad(d);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.endFrame();
    sprites_.endFrame();
    turned_.endFrame();
}

// The battlefield composed on the canvas, when every sprite has its prepared picture (else
// false, and the renderer draws it as usual).
bool SdlPainter::composeWorld(const DrawList& list, const SDL_Rect& area) {
    placed_.clear();
    turns_.clear();
    for (const SpriteDraw& d : list.sprites) {
        if (!place(d, area)) return false;
    }
    if (!canvas_.begin(area.w, area.h)) return false;
    const Placed* first = placed_.empty() ? nullptr : &placed_.front();
    bool covered = first && first->picture && first->picture->opaque && first->x <= 0 &&
                   first->y <= 0 && first->x + first->picture->width >= area.w &&
                   first->y + first->picture->height >= area.h;
    if (!covered) {
        const SDL_Color c = kCanvasBackdrop;
        canvas_.fill(std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 |
                     c.b);
    }
    for (const Placed& p : placed_) {
        if (p.picture) {
            canvas_.draw(*p.picture, p.x, p.y);
            continue;
        }
        const Turn& t = turns_[static_cast<std::size_t>(p.turn)];
        turned_.draw(canvas_.pixels(), t.source, t.degrees, t.flip, p.x, p.y);
    }
    canvas_.finish(area.x, area.y);
    composed_ = true;
    return true;
}

// Adds the prepared picture of a sprite to the frame's battlefield; false: it has none.
bool SdlPainter::place(const SpriteDraw& d, const SDL_Rect& area) {
    if (d.sprite.empty() || d.color.a <= 0) return true;
    SDL_Rect dst = pixelRect(d.centre, d.size);
    if (dst.w <= 0 || dst.h <= 0) return true;
    int flip = flipOf(d);
    const std::string& name = spriteName(d.sprite, d.frame);
    if (d.angle == 0) {
        const SpriteTextures::Cut* cut = straightCut(name, dst, d.color, flip);
        if (!cut) return false;
        if (!cut->texture) return true;  // nothing visible
        if (cut->picture.empty()) return false;
        placed_.push_back({&cut->picture, dst.x + cut->x - area.x, dst.y + cut->y - area.y});
        return true;
    }
    return placeTurn(name, dst, d, area);
}

// A turned sprite is drawn from the exact-size picture, tinted, as SDL would turn it. false:
// that picture is not to be had.
bool SdlPainter::placeTurn(const std::string& name, const SDL_Rect& dst, const SpriteDraw& d,
                           const SDL_Rect& area) {
    const std::uint32_t tint = packed(toSdl(d.color));
    SDL_Texture* texture = sprites_.exact(name, dst.w, dst.h, tint);
    if (!texture || dst.w > TurnedPictures::kMaxSide || dst.h > TurnedPictures::kMaxSide)
        return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &mode);
    Turn turn;
    turn.source.name = name;
    turn.source.width = dst.w;
    turn.source.height = dst.h;
    turn.source.tint = tint;
    turn.source.smooth = mode != SDL_ScaleModeNearest;
    turn.source.pixels = &spritePixels_;
    // The draw list turns counter-clockwise on screen; SDL turns clockwise. Whole degrees (half
    // a pixel at most at a sprite's corner) let a swaying unit or a tumbling piece meet the same
    // turns again, so their kept copies serve instead of a new turn every frame.
    turn.degrees = -static_cast<double>(softwareTurn(d.angle));
    turn.flip = flipOf(d);
    placed_.push_back({nullptr, dst.x - area.x, dst.y - area.y, static_cast<int>(turns_.size())});
    turns_.push_back(std::move(turn));
    return true;
}

std::vector<std::uint32_t> SdlPainter::SpritePixels::argb(
    const TurnedPictures::Source& source) const {
    return sprites_.argbPixels(source.name, source.width, source.height, source.tint);
}

// An animation frame above 0 uses "NAME_FRAME" when such a file exists, else the sprite itself.
std::string SdlPainter::spriteName(const std::string& name, int frame) {
    if (frame <= 0) return name;
    std::string framed = name + "_" + std::to_string(frame);
    return sprites_.exists(framed) ? framed : name;
}

// The texture to copy into `r`: the sprite at exactly that size when it can be had, else the
// shared one, which is then scaled. Software renderers get the tint multiplied into the pixels,
// since they tint very slowly while copying. The texture comes with the colour left to apply.
SDL_Texture* SdlPainter::textureFor(const std::string& name, const SDL_Rect& r, Color& colour) {
    std::uint32_t tint = packed(toSdl(colour));
    if (software_ && tint != 0xffffffffu) {
        if (SDL_Texture* t = sprites_.exact(name, r.w, r.h, tint)) {
            colour = Color{};
            return t;
        }
    }
    if (SDL_Texture* t = sprites_.exact(name, r.w, r.h)) return t;
    return sprites_.get(name).texture;
}

// The picture of a sprite drawn without a turn: the part of its exact-size picture that holds
// ink (software renderers get the tint and mirroring put into the pixels, since they tint and
// mirror very slowly while copying). nullptr: none this frame.
const SpriteTextures::Cut* SdlPainter::straightCut(const std::string& name, const SDL_Rect& dst,
                                                   const Color& colour, int flip) {
    if (software_) return sprites_.inked(name, dst.w, dst.h, packed(toSdl(colour)), flip);
    if (flip == 0) return sprites_.inked(name, dst.w, dst.h);
    return nullptr;
}

// A sprite without a turn as one unscaled copy of its straight picture. false: none to be had.
bool SdlPainter::copyStraight(const std::string& name, const SDL_Rect& dst, const Color& colour,
                              int flip) {
    const SpriteTextures::Cut* cut = straightCut(name, dst, colour, flip);
    if (!cut) return false;
    if (!cut->texture) return true;  // nothing visible
    Color left = software_ ? Color{} : colour;
    tint(cut->texture, left);
    blendFor(cut->texture, left, sprites_);
    SDL_Rect part{dst.x + cut->x, dst.y + cut->y, cut->width, cut->height};
    SDL_RenderCopy(renderer_, cut->texture, nullptr, &part);
    return true;
}

int SdlPainter::flipOf(const SpriteDraw& d) {
    static_assert(SDL_FLIP_HORIZONTAL == SpriteTextures::mirrorX &&
                  SDL_FLIP_VERTICAL == SpriteTextures::mirrorY);
    return (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
}

void SdlPainter::drawSprite(const SpriteDraw& d) {
    if (d.sprite.empty() || d.color.a <= 0) return;
    SDL_Rect dst = pixelRect(d.centre, d.size);
    if (dst.w <= 0 || dst.h <= 0) return;
    int flip = flipOf(d);
    const std::string& name = spriteName(d.sprite, d.frame);
    if (d.angle == 0 && copyStraight(name, dst, d.color, flip)) return;
    Color colour = d.color;
    SDL_Texture* texture = textureFor(name, dst, colour);
    if (!texture) return;
    tint(texture, colour);
    blendFor(texture, colour, sprites_);
    // A software renderer's smooth turn leaves partly clear pixels along the edges even of an
    // opaque picture: blended, as on the canvas, they do not show as a dark fringe.
    if (software_ && d.angle != 0) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (flip == 0 && d.angle == 0) {
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    // The draw list turns counter-clockwise on screen; SDL turns clockwise.
    SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, -d.angle, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::drawQuad(const UiDraw& d) {
    if (d.color.a <= 0) return;
    SDL_Rect dst = pixelRect(d.centre, d.size);
    if (dst.w <= 0 || dst.h <= 0) return;
    Color colour = d.color;
    SDL_Texture* texture = d.sprite.empty() ? nullptr : textureFor(d.sprite, dst, colour);
    if (d.fillMethod != Image::FillMethod::None) {
        drawFilled(d, texture, colour);
        return;
    }
    if (texture) {
        tint(texture, colour);
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    fillRect(dst, toSdl(d.color));
}

// Horizontal fills show the left part of the image; radial fills a pie from twelve o'clock.
void SdlPainter::drawFilled(const UiDraw& d, SDL_Texture* texture, const Color& colour) {
    float amount = std::clamp(d.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (d.fillMethod == Image::FillMethod::Horizontal) {
        SDL_Rect dst = pixelRect(d.centre, d.size);
        int full = dst.w;
        dst.w = static_cast<int>(std::lround(static_cast<float>(full) * amount));
        if (dst.w <= 0) return;
        if (!texture) {
            fillRect(dst, toSdl(d.color));
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const float shown = static_cast<float>(dst.w) / static_cast<float>(full);
        SDL_Rect src{
            0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * shown))), th};
        tint(texture, colour);
        SDL_RenderCopy(renderer_, texture, &src, &dst);
        return;
    }
    std::vector<Vec2> points = radialFillOutline(amount, d.fillClockwise);
    std::vector<int> indices = fanIndices(static_cast<int>(points.size()));
    if (indices.empty()) return;
    if (texture) tint(texture, Color{});  // the vertices carry the colour
    std::vector<SDL_Vertex> vertices =
        unitToRect(points, centredRect(d.centre, d.size), toSdl(colour));
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

const TextCache::Label* SdlPainter::captionOf(TextCache& texts, const UiDraw& d) {
    int pixelSize = static_cast<int>(std::lround(d.fontSize));
    if (d.text.empty() || d.color.a <= 0 || pixelSize < 4) return nullptr;
    auto align = d.alignment == Text::Align::Left    ? TextCache::Align::Left
                 : d.alignment == Text::Align::Right ? TextCache::Align::Right
                                                     : TextCache::Align::Centre;
    int wrap = std::max(1, static_cast<int>(std::floor(d.size.x)));
    int height = std::max(1, static_cast<int>(std::floor(d.size.y)));
    SDL_Color c = toSdl(d.color);
    return texts.get(d.text, pixelSize, wrap, align, TextCache::Rgb{c.r, c.g, c.b}, height);
}

void SdlPainter::drawText(const UiDraw& d) {
    const TextCache::Label* label = captionOf(texts_, d);
    if (!label) return;
    const float width = static_cast<float>(label->width);
    const float height = static_cast<float>(label->height);
    float left = d.centre.x - d.size.x * 0.5f;
    float x = d.alignment == Text::Align::Left    ? left
              : d.alignment == Text::Align::Right ? left + d.size.x - width
                                                  : d.centre.x - width * 0.5f;
    SDL_Rect dst{static_cast<int>(std::lround(x)),
                 static_cast<int>(std::lround(d.centre.y - height * 0.5f)), label->width,
                 label->height};
    SDL_SetTextureAlphaMod(label->texture, toSdl(d.color).a);  // the colour is in the texture
    SDL_RenderCopy(renderer_, label->texture, nullptr, &dst);
}

}  // namespace hg
