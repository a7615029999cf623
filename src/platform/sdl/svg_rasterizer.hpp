#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hg {

// A rasterised picture: straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct RasterImage {
    int width = 0;
    int height = 0;
    float baseWidth = 0;  // the picture's own size at scale 1 (its view box in pixels)
    float baseHeight = 0;
    std::vector<std::uint8_t> rgba;
};

// The pixel size asked for: `scale` times the picture's own size, or, when width and height are
// both set, exactly width × height (stretched if the proportions differ).
struct RasterSize {
    float scale = 1.0f;
    int width = 0;
    int height = 0;
};

// Sets out.width and out.height for a request on a picture of w × h at scale 1, kept within
// 4096 pixels on each side (larger textures are refused by many GPUs).
void fitRasterSize(double w, double h, const RasterSize& size, RasterImage& out);

// Turns an SVG file into pixels. The desktop build uses librsvg; a browser build decodes SVG
// its own way, so nothing else in the code knows which library does the work.
class SvgRasterizer {
public:
    virtual ~SvgRasterizer() = default;
    // Renders the file at the asked size. On failure returns false and says why.
    virtual bool rasterize(const std::string& path, const RasterSize& size, RasterImage& out,
                           std::string& error) = 0;
    // Names the library and its version and the way pixels are laid out: pictures kept from
    // one of a different version are not used.
    virtual std::string version() const = 0;
};

// The build's rasteriser.
std::unique_ptr<SvgRasterizer> makeSvgRasterizer();

}  // namespace hg
