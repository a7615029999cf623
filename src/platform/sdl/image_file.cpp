/*
 * Decodes an image with SDL_image, converts it to one pixel format and packs its rows without
 * gaps; `out` is written only once both steps have succeeded.
 */
#include "platform/sdl/image_file.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace hg {

bool readImageFile(const std::string& path, RasterImage& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 means bytes in R, G, B, A order on any endianness. The conversion makes a new
    // surface, so the loaded one is freed on both paths.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert ") + path + ": " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.baseWidth = static_cast<float>(rgba->w);
    out.baseHeight = static_cast<float>(rgba->h);
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Rows go one by one because `pitch` may include padding: at width 3, row 2 lands at byte 24
    // whatever the pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const unsigned char*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace hg
