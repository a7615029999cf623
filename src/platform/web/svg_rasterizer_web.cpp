// Browser back end of SvgRasterizer: the page decodes every sprite before the game starts
// (web/pre.js, Module.hgSprites by file path) and this draws the decoded picture into a canvas
// at the asked size, reading the pixels back.
#include <emscripten.h>

#include "platform/sdl/svg_rasterizer.hpp"

namespace hg {
namespace {

// clang-format off
EM_JS(int, hg_svg_size, (const char* path, double* width, double* height), {
    const image = Module.hgSprites && Module.hgSprites[UTF8ToString(path)];
    if (!image || !image.naturalWidth || !image.naturalHeight) return 0;
    HEAPF64[width >> 3] = image.naturalWidth;
    HEAPF64[height >> 3] = image.naturalHeight;
    return 1;
});

// Canvas pixels read back as straight (not premultiplied) RGBA, the interface's own layout.
EM_JS(int, hg_svg_draw, (const char* path, int width, int height, unsigned char* out), {
    const image = Module.hgSprites && Module.hgSprites[UTF8ToString(path)];
    if (!image) return 0;
    if (!Module.hgSvgCanvas) Module.hgSvgCanvas = document.createElement("canvas");
    const canvas = Module.hgSvgCanvas;
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d", {willReadFrequently: true});
    if (!context) return 0;
    context.clearRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, out);
    return 1;
});
// clang-format on

class BrowserSvgRasterizer final : public SvgRasterizer {
public:
    // The page keeps no rasterised pictures between visits, so this only names the decoder.
    std::string version() const override { return "browser canvas"; }
    bool rasterize(const std::string& path, const RasterSize& size, RasterImage& out,
                   std::string& error) override {
        double w = 0, h = 0;
        if (!hg_svg_size(path.c_str(), &w, &h)) {
            error = "the page has not decoded this picture";
            return false;
        }
        out.baseWidth = static_cast<float>(w);
        out.baseHeight = static_cast<float>(h);
        fitRasterSize(w, h, size, out);
        out.rgba.assign(
            static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
        if (!hg_svg_draw(path.c_str(), out.width, out.height, out.rgba.data())) {
            error = "the browser could not draw the picture";
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<SvgRasterizer> makeSvgRasterizer() {
    return std::make_unique<BrowserSvgRasterizer>();
}

}  // namespace hg
