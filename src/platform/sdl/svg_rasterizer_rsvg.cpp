// librsvg back end of SvgRasterizer: the file is parsed once and drawn into a cairo image.
#include "platform/sdl/svg_rasterizer.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace hg {
namespace {

// Cairo stores premultiplied native-endian ARGB; the interface promises straight RGBA bytes.
void unpremultiply(const unsigned char* src, int stride, RasterImage& out) {
    // The width and height must be set already; rasterize does so through fitRasterSize.
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    std::uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // The stride counts bytes and may exceed width * 4, so each row's start is computed from
        // it.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero, and alpha 255 needs no change. Adding a / 2 rounds to
            // nearest: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            *dst++ = static_cast<std::uint8_t>(r);
            *dst++ = static_cast<std::uint8_t>(g);
            *dst++ = static_cast<std::uint8_t>(b);
            *dst++ = static_cast<std::uint8_t>(a);
        }
    }
}

// The first call fails when the document's width and height cannot be turned into pixels, such as
// percentages. The size of the view box then stands in, and without a usable one there is no size
// to scale from.
bool intrinsicSize(RsvgHandle* handle, double& w, double& h) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    gboolean hasW, hasH, hasBox;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (!hasBox || box.width <= 0 || box.height <= 0) return false;
    w = box.width;
    h = box.height;
    return true;
}

bool draw(RsvgHandle* handle, double w, double h, RasterImage& out, std::string& error) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    // Cairo reports failure through the surface's status, not by a null pointer, and the error
    // surface is still handed back to it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = "cannot allocate a drawing surface";
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // Each axis has its own factor, which is what stretches an exact size of other proportions: 64
    // × 64 drawn into 32 × 48 uses 0.5 and 0.75.
    cairo_scale(cr, out.width / w, out.height / h);
    RsvgRectangle viewport{0, 0, w, h};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok) {
        // The message is copied into the string before the error that owns it is freed.
        error = err ? err->message : "cannot draw the document";
        if (err) g_error_free(err);
    } else {
        // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
        cairo_surface_flush(surface);
        unpremultiply(cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface), out);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

class RsvgRasterizer final : public SvgRasterizer {
public:
    // The steps build on each other: the document's own size is needed to fit the pixel size, and
    // draw allocates by that result. Past the opening of the file, both outcomes reach the one
    // unref at the end.
    bool rasterize(const std::string& path, const RasterSize& size, RasterImage& out,
                   std::string& error) override {
        GError* err = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
        if (!handle) {
            error = err ? err->message : "cannot read the file";
            if (err) g_error_free(err);
            return false;
        }
        double w = 0, h = 0;
        bool ok = intrinsicSize(handle, w, h);
        if (!ok) error = "the picture has no size";
        if (ok) {
            out.baseWidth = static_cast<float>(w);
            out.baseHeight = static_cast<float>(h);
            fitRasterSize(w, h, size, out);
            ok = draw(handle, w, h, out, error);
        }
        g_object_unref(handle);
        return ok;
    }

    // The layout of `unpremultiply` counts too: raise its number when it changes.
    std::string version() const override {
        // These numbers come from the libraries in use at run time, so an upgraded library changes
        // the string without a rebuild.
        return "librsvg " + std::to_string(rsvg_major_version) + "." +
               std::to_string(rsvg_minor_version) + "." + std::to_string(rsvg_micro_version) +
               ", cairo " + cairo_version_string() + ", straight rgba 1";
    }
};

}  // namespace

std::unique_ptr<SvgRasterizer> makeSvgRasterizer() { return std::make_unique<RsvgRasterizer>(); }

}  // namespace hg
