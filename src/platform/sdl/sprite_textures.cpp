#include "platform/sdl/sprite_textures.hpp"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/log.hpp"

namespace hg {
namespace {

constexpr int kMaxExactSide = 4096;
constexpr std::int64_t kExactIdleFrames = 600;  // about ten seconds unused: dropped

std::string svgPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / (name + ".svg")).string();
}

// Straight RGBA bytes to packed ARGB, the software renderer's own layout.
std::vector<Uint32> toArgb(const RasterImage& image) {
    std::vector<Uint32> px(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < px.size(); ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        px[i] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | Uint32{p[2]};
    }
    return px;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, SvgRasterizer& rasterizer,
                               std::string folder)
    : renderer_(renderer), rasterizer_(rasterizer), folder_(std::move(folder)) {}

SpriteTextures::~SpriteTextures() {
    releaseAll();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void SpriteTextures::releaseAll() {
    for (auto& entry : sprites_) {
        if (!entry.second.placeholder) destroy(entry.second.texture);
    }
    sprites_.clear();
    for (auto& entry : exact_) destroy(entry.second.texture);
    exact_.clear();
}

int SpriteTextures::preloadAll(float scale) {
    scale_ = scale;
    std::error_code ec;
    int loaded = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder_, ec)) {
        if (file.path().extension() != ".svg") continue;
        if (!get(file.path().stem().string()).placeholder) ++loaded;
    }
    if (ec) log::warn("cannot list the sprite folder " + folder_ + ": " + ec.message());
    return loaded;
}

bool SpriteTextures::rescale(float scale) {
    if (scale <= 0 || std::fabs(scale / scale_ - 1.0f) <= 0.25f) return false;
    std::set<std::string> names;
    for (const auto& entry : sprites_) names.insert(entry.first);
    releaseAll();
    scale_ = scale;
    for (const auto& name : names) get(name);
    return true;
}

const SpriteTextures::Sprite& SpriteTextures::get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    return sprites_.emplace(name, load(name)).first->second;
}

bool SpriteTextures::exists(const std::string& name) {
    auto it = exists_.find(name);
    if (it != exists_.end()) return it->second;
    std::error_code ec;
    bool found = std::filesystem::is_regular_file(svgPath(folder_, name), ec);
    exists_.emplace(name, found);
    return found;
}

SDL_Texture* SpriteTextures::upload(const RasterImage& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return nullptr;
    std::vector<Uint32> px = toArgb(image);
    SDL_UpdateTexture(texture, nullptr, px.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    bool opaque = true;
    for (std::size_t i = 3; opaque && i < image.rgba.size(); i += 4) opaque = image.rgba[i] == 255;
    if (opaque) opaque_.insert(texture);
    return texture;
}

void SpriteTextures::destroy(SDL_Texture* texture) {
    if (!texture) return;
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

SpriteTextures::Sprite SpriteTextures::load(const std::string& name) {
    std::string path = svgPath(folder_, name);
    RasterImage image;
    std::string error;
    SDL_Texture* texture = nullptr;
    RasterSize size;
    size.scale = scale_;
    if (rasterizer_.rasterize(path, size, image, error)) {
        texture = upload(image);
        if (!texture) error = std::string("cannot create its texture: ") + SDL_GetError();
    }
    if (texture) return Sprite{texture, image.baseWidth, image.baseHeight, false};
    if (warned_.insert(name).second)
        log::warn("sprite " + path + " is drawn as a placeholder: " + error);
    return Sprite{placeholderTexture(), 64, 64, true};
}

// The untinted exact-size entry, made (within the budget) when missing; nullptr if it fails.
SpriteTextures::Exact* SpriteTextures::untinted(const ExactKey& key) {
    auto it = exact_.find(key);
    if (it != exact_.end()) return &it->second;
    const std::string& name = std::get<0>(key);
    if (get(name).placeholder || overBudget()) return nullptr;
    auto began = std::chrono::steady_clock::now();
    RasterImage image;
    std::string error;
    RasterSize size;
    size.width = std::get<1>(key);
    size.height = std::get<2>(key);
    Exact made;
    if (rasterizer_.rasterize(svgPath(folder_, name), size, image, error)) {
        made.texture = upload(image);
        made.rgba = std::move(image.rgba);
    }
    spentMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    made.lastUsed = frame_;
    return &(exact_[key] = std::move(made));  // a failure is remembered too, so it is not retried
}

SDL_Texture* SpriteTextures::exact(const std::string& name, int width, int height,
                                   std::uint32_t tint) {
    if (width <= 0 || height <= 0 || width > kMaxExactSide || height > kMaxExactSide)
        return nullptr;
    ExactKey key{name, width, height, tint};
    auto it = exact_.find(key);
    if (it != exact_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Exact* plain = untinted(ExactKey{name, width, height, 0xffffffffu});
    if (!plain || !plain->texture) return nullptr;
    plain->lastUsed = frame_;
    if (tint == 0xffffffffu) return plain->texture;
    if (overBudget()) return nullptr;
    auto began = std::chrono::steady_clock::now();
    RasterImage image;
    image.width = width;
    image.height = height;
    image.rgba = plain->rgba;
    const unsigned mul[4] = {tint >> 24, (tint >> 16) & 0xff, (tint >> 8) & 0xff, tint & 0xff};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(image.rgba[i] * mul[i % 4] / 255);
    }
    Exact tinted;
    tinted.texture = upload(image);
    tinted.lastUsed = frame_;
    spentMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return (exact_[key] = std::move(tinted)).texture;
}

void SpriteTextures::endFrame() {
    ++frame_;
    spentMs_ = 0;
    for (auto it = exact_.begin(); it != exact_.end();) {
        if (frame_ - it->second.lastUsed <= kExactIdleFrames) {
            ++it;
            continue;
        }
        destroy(it->second.texture);
        it = exact_.erase(it);
    }
}

// A magenta square with a dark frame and a cross, unmistakable on screen.
SDL_Texture* SpriteTextures::placeholderTexture() {
    if (placeholder_) return placeholder_;
    const int n = 16;
    std::uint32_t pixels[n * n];
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1 || x == y || x == n - 1 - y;
            pixels[y * n + x] = edge ? 0xff200020u : 0xffff00ffu;
        }
    }
    placeholder_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    if (placeholder_) {
        SDL_UpdateTexture(placeholder_, nullptr, pixels, n * 4);
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    }
    return placeholder_;
}

}  // namespace hg
