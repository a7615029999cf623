// Renders an SVG picture to a square PNG with the game's own rasteriser; the build makes the
// desktop icons from the house picture with it, so they look like the window's icon.
//   houseguard_iconpng IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/svg_rasterizer.hpp"

namespace {

constexpr long kLargestSide = 4096;  // what the rasteriser draws at most

// The side in pixels, or 0 when the text is not a whole number from 1 to kLargestSide.
int parseSide(const char* text) {
    char* end = nullptr;
    const long side = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || side < 1 || side > kLargestSide) return 0;
    return static_cast<int>(side);
}

bool writePng(hg::RasterImage& image, const char* path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return error = SDL_GetError(), false;
    const bool ok = IMG_SavePNG(surface, path) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc == 4 ? parseSide(argv[2]) : 0;
    if (side == 0) {
        std::fprintf(stderr, "usage: houseguard_iconpng IN.svg SIZE OUT.png (SIZE 1..%ld)\n",
                     kLargestSide);
        return 2;
    }
    hg::RasterSize size;
    size.width = size.height = side;
    hg::RasterImage image;
    std::string error;
    if (!hg::makeSvgRasterizer()->rasterize(argv[1], size, image, error) ||
        !writePng(image, argv[3], error)) {
        std::fprintf(stderr, "houseguard_iconpng: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
