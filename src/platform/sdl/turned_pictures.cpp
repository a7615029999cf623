#include "platform/sdl/turned_pictures.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace hg {
namespace {

constexpr std::int64_t kIdleFrames = 30;  // about half a second unused: dropped
// The scratch surface starts as this: white, wholly clear. Each pixel SDL blends there tells
// its alpha A and colour term c·A/256 exactly: the alpha comes out as A − 1 (255 for an opaque
// pixel, copied as it is) and each channel as c·A/256 + 254 − A, while an untouched pixel keeps
// this value, which no blended pixel takes (A = 1 gives alpha 0 with channels of 253).
constexpr std::uint32_t kUntouched = 0x00ffffffu;

// A pixel of the scratch surface as a BlendPicture pixel.
std::uint32_t decoded(std::uint32_t scratch) {
    std::uint32_t drawnAlpha = scratch >> 24;
    if (drawnAlpha == 255) return scratch;
    if (scratch == kUntouched) return 0;
    std::uint32_t alpha = drawnAlpha + 1, under = 254 - alpha;
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((scratch >> shift & 0xffu) - under) << shift;
    return out;
}

std::uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The smallest rectangle of `area` holding every pixel SDL drew.
SDL_Rect drawnBox(SDL_Surface* s, const SDL_Rect& area) {
    int left = area.x + area.w, right = -1, top = area.y + area.h, bottom = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint32_t* row = rowOf(s, y);
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (row[x] == kUntouched) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

TurnedPictures::~TurnedPictures() {
    dropSources();
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
}

const TurnedPictures::Turned* TurnedPictures::get(const Source& source, double degrees, int flip) {
    if (source.width <= 0 || source.height <= 0 || source.width > kMaxSide ||
        source.height > kMaxSide)
        return nullptr;
    Key key{source.name, source.width, source.height, source.tint, source.smooth, degrees, flip};
    auto it = turned_.find(key);
    if (it == turned_.end()) {
        Turned made;
        if (!make(source, degrees, flip, made)) return nullptr;
        ++made_;
        evictOver(maxBytes_ - std::min(maxBytes_, made.picture.bytes()));
        bytes_ += made.picture.bytes();
        it = turned_.emplace(std::move(key), Kept{std::move(made), {}}).first;
        drawOrder_.push_front(&it->first);
        it->second.order = drawOrder_.begin();
    } else {
        drawOrder_.splice(drawOrder_.begin(), drawOrder_, it->second.order);
    }
    it->second.turned.lastUsed = frame_;
    return &it->second.turned;
}

// A scratch surface of at least side × side pixels with its own software renderer.
bool TurnedPictures::scratchFor(int side) {
    if (scratch_ && scratch_->w >= side && scratch_->h >= side) return true;
    dropSources();  // their textures belong to the scratch renderer
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchRenderer_ = nullptr;
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch_) scratchRenderer_ = SDL_CreateSoftwareRenderer(scratch_);
    return scratchRenderer_ != nullptr;
}

void TurnedPictures::dropSources() {
    for (auto& entry : sources_) SDL_DestroyTexture(entry.second.texture);
    sources_.clear();
    sourceBytes_ = 0;
}

// The source's pixels as a texture of the scratch renderer, made once for all its turns.
SDL_Texture* TurnedPictures::sourceTexture(const Source& source) {
    SourceKey key{source.name, source.width, source.height, source.tint, source.smooth};
    auto it = sources_.find(key);
    if (it == sources_.end()) {
        if (!source.pixels) return nullptr;
        std::vector<std::uint32_t> argb = source.pixels->argb(source);
        if (argb.size() != static_cast<std::size_t>(source.width) * source.height) return nullptr;
        SDL_Texture* texture =
            SDL_CreateTexture(scratchRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              source.width, source.height);
        if (!texture) return nullptr;
        SDL_UpdateTexture(texture, nullptr, argb.data(), source.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture,
                                source.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        sourceBytes_ += argb.size() * sizeof(std::uint32_t);
        it = sources_.emplace(std::move(key), SourceTexture{texture, 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

TurnedPictures::ScratchPlace TurnedPictures::placeOnScratch(const Source& source, double degrees) {
    const int w = source.width, h = source.height, side = w + h + 8;  // holds every turn
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const int halfW = std::min(side / 2, static_cast<int>(std::ceil(c * w / 2 + s * h / 2)) + 3);
    const int halfH = std::min(side / 2, static_cast<int>(std::ceil(s * w / 2 + c * h / 2)) + 3);
    return ScratchPlace{Box{side / 2 - w / 2, side / 2 - h / 2, w, h},
                        Box{side / 2 - halfW, side / 2 - halfH, 2 * halfW, 2 * halfH}};
}

// SDL turns the source onto the scratch surface as it is.
bool TurnedPictures::turnOnScratch(const Source& source, double degrees, int flip,
                                   const ScratchPlace& at) {
    SDL_Texture* texture = sourceTexture(source);
    if (!texture) return false;
    const SDL_Rect dst{at.dst.x, at.dst.y, at.dst.w, at.dst.h};
    SDL_RenderCopyEx(scratchRenderer_, texture, nullptr, &dst, degrees, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    SDL_RenderFlush(scratchRenderer_);
    return true;
}

// Draws the turn with SDL on the scratch surface and reads the picture back from what changed.
bool TurnedPictures::make(const Source& source, double degrees, int flip, Turned& out) {
    if (!scratchFor(source.width + source.height + 8)) return false;
    const ScratchPlace at = placeOnScratch(source, degrees);
    const SDL_Rect area{at.area.x, at.area.y, at.area.w, at.area.h};
    SDL_FillRect(scratch_, &area, kUntouched);
    if (!turnOnScratch(source, degrees, flip, at)) return false;
    const SDL_Rect box = drawnBox(scratch_, area);
    out = Turned{};
    out.x = box.x - at.dst.x;
    out.y = box.y - at.dst.y;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(box.w) * box.h);
    for (int y = 0; y < box.h; ++y) {
        const std::uint32_t* from = rowOf(scratch_, box.y + y) + box.x;
        for (int x = 0; x < box.w; ++x)
            pixels[static_cast<std::size_t>(y) * box.w + x] = decoded(from[x]);
    }
    out.picture = blendPictureFromPixels(std::move(pixels), box.w, box.h);
    return true;
}

// The target's pixels under the turn go to the scratch surface, SDL draws the turn there, and
// they come back.
bool TurnedPictures::drawThrough(const PixelTarget& target, const Source& source, double degrees,
                                 int flip, int x, int y) {
    if (!scratchFor(source.width + source.height + 8)) return false;
    const ScratchPlace at = placeOnScratch(source, degrees);
    const int dx = x - at.dst.x, dy = y - at.dst.y;  // from scratch to target
    const int left = std::max(at.area.x, -dx), top = std::max(at.area.y, -dy);
    const int right = std::min(at.area.x + at.area.w, target.width - dx);
    const int bottom = std::min(at.area.y + at.area.h, target.height - dy);
    if (left >= right || top >= bottom) return true;  // wholly outside
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    auto targetRow = [&](int row) {
        return target.pixels + static_cast<std::ptrdiff_t>(row + dy) * target.pitch + left + dx;
    };
    for (int row = top; row < bottom; ++row)
        std::memcpy(rowOf(scratch_, row) + left, targetRow(row), rowBytes);
    if (!turnOnScratch(source, degrees, flip, at)) return false;
    for (int row = top; row < bottom; ++row)
        std::memcpy(targetRow(row), rowOf(scratch_, row) + left, rowBytes);
    return true;
}

bool TurnedPictures::draw(const PixelTarget& target, const Source& source, double degrees, int flip,
                          int x, int y) {
    if (source.width <= 0 || source.height <= 0 || source.width > kMaxSide ||
        source.height > kMaxSide)
        return false;
    Key key{source.name, source.width, source.height, source.tint, source.smooth, degrees, flip};
    if (turned_.count(key) == 0 && seenBefore_.count(key) == 0) {
        seenNow_.insert(std::move(key));
        return drawThrough(target, source, degrees, flip, x, y);
    }
    const Turned* turned = get(source, degrees, flip);
    if (!turned) return false;
    blendOnto(target, turned->picture, x + turned->x, y + turned->y);
    return true;
}

void TurnedPictures::erase(std::map<Key, Kept>::iterator it) {
    bytes_ -= it->second.turned.picture.bytes();
    drawOrder_.erase(it->second.order);
    turned_.erase(it);
}

// Drops the least recently drawn copies until at most `limit` bytes are held.
void TurnedPictures::evictOver(std::size_t limit) {
    while (bytes_ > limit && !drawOrder_.empty()) erase(turned_.find(*drawOrder_.back()));
}

void TurnedPictures::endFrame() {
    ++frame_;
    seenBefore_ = std::move(seenNow_);
    seenNow_.clear();
    // The draw order has the least recently drawn last, so the idle copies are its tail.
    while (!drawOrder_.empty()) {
        auto it = turned_.find(*drawOrder_.back());
        if (frame_ - it->second.turned.lastUsed <= kIdleFrames) break;
        erase(it);
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (frame_ - it->second.lastUsed <= kIdleFrames) {
            ++it;
            continue;
        }
        sourceBytes_ -=
            static_cast<std::size_t>(std::get<1>(it->first)) * std::get<2>(it->first) * 4;
        SDL_DestroyTexture(it->second.texture);
        it = sources_.erase(it);
    }
}

}  // namespace hg
