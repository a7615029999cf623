#pragma once
#include <string>

#include "platform/sdl/svg_rasterizer.hpp"

namespace hg {

// Reads a PNG (or any format SDL2_image knows) into straight RGBA bytes; the base size is the
// pixel size. For checking screenshots.
bool readImageFile(const std::string& path, RasterImage& out, std::string& error);

}  // namespace hg
