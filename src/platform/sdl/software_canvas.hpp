#pragma once
#include <cstdint>

#include "platform/sdl/blend_picture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace hg {

// The battlefield composed in pixels of our own, for software renderers: a streaming texture the
// size of the canvas that the painter's pictures are copied and blended into directly, then put
// on screen with one plain copy. Blending there is several times faster than the renderer's own
// pixel-by-pixel blits and gives the same pixels.
class SoftwareCanvas {
public:
    explicit SoftwareCanvas(SDL_Renderer* renderer);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Starts a picture of width × height pixels; false when no texture can be had.
    bool begin(int width, int height);
    // Every pixel set to `argb`.
    void fill(std::uint32_t argb);
    // A picture with its top left corner at (x, y) of the canvas.
    void draw(const BlendPicture& picture, int x, int y) { blendOnto(target_, picture, x, y); }
    // The pixels being drawn, between begin and finish.
    const PixelTarget& pixels() const { return target_; }
    // Puts the picture on the renderer's target with its top left corner at (x, y).
    void finish(int x, int y);

private:
    SDL_Renderer* renderer_;
    std::uint32_t format_;  // the target's own layout where it is ARGB or XRGB: a plain copy
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;  // of the texture
    PixelTarget target_;          // while a picture is being made
};

}  // namespace hg
