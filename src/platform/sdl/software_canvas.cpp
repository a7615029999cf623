/*
 * Keeps one streaming texture locked from begin to finish, so that the pixels can be written
 * directly through target_. begin sets target_, fill and draw write through it, and finish clears
 * it again, so a null target_.pixels means that no picture is under way. The texture is reused
 * while the size stays the same.
 */
#include "platform/sdl/software_canvas.hpp"

#include <SDL.h>

#include <algorithm>

namespace hg {

// A window's surface is often XRGB; blending there gives the same colours, and a canvas of the
// same layout is put on it with a row-by-row copy instead of a conversion.
SoftwareCanvas::SoftwareCanvas(SDL_Renderer* renderer)
    : renderer_(renderer), format_(SDL_PIXELFORMAT_ARGB8888) {
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    if (window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
        format_ = SDL_PIXELFORMAT_RGB888;
}

SoftwareCanvas::~SoftwareCanvas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool SoftwareCanvas::begin(int width, int height) {
    target_ = PixelTarget{};
    if (width <= 0 || height <= 0) return false;
    if (!texture_ || width != width_ || height != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width, height);
        // A failed creation leaves 0 × 0 here, so the recorded size matches the lack of a texture
        // and the next begin tries again.
        width_ = texture_ ? width : 0;
        height_ = texture_ ? height : 0;
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    // SDL gives the pitch in bytes, PixelTarget counts in pixels: 400 bytes become 100.
    target_ = PixelTarget{static_cast<std::uint32_t*>(pixels), width, height, pitch / 4};
    return true;
}

// A locked streaming texture need not hold its earlier pixels, so whatever is not painted over has
// to be filled. Without a begun picture the height is 0 and nothing is written.
void SoftwareCanvas::fill(std::uint32_t argb) {
    for (int y = 0; y < target_.height; ++y) {
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch;
        std::fill(row, row + target_.width, argb);
    }
}

void SoftwareCanvas::finish(int x, int y) {
    if (!target_.pixels) return;
    // Unlocking hands the written pixels to SDL, so it has to come before the copy.
    SDL_UnlockTexture(texture_);
    target_ = PixelTarget{};
    SDL_Rect dst{x, y, width_, height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

}  // namespace hg
