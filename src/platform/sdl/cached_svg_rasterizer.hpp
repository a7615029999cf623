#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/svg_rasterizer.hpp"

namespace hg {

// Keeps what another rasteriser makes in a folder of files, one per picture and size, so that
// the next start reads pixels instead of drawing them again. An entry is found by a hash of the
// SVG's bytes, the size asked for and the rasteriser's version, and holds all three, so a
// changed picture or a new rasteriser never gets old pixels. An entry that cannot be read
// whole (cut short, another program's file, a checksum that does not match) is ignored and
// made again; entries are written to a temporary file and renamed, so a reader never sees half
// of one. A folder that cannot be written only costs the time: pictures are still made.
class CachedSvgRasterizer final : public SvgRasterizer {
public:
    CachedSvgRasterizer(std::unique_ptr<SvgRasterizer> inner, std::string folder);

    bool rasterize(const std::string& path, const RasterSize& size, RasterImage& out,
                   std::string& error) override;
    std::string version() const override { return inner_->version(); }

    // The file an entry of this key is kept in.
    std::string entryPath(const std::string& key) const;
    // The key of a picture whose file holds `svg`, asked at `size`.
    std::string keyOf(const std::string& svg, const RasterSize& size) const;
    int made() const { return made_; }  // pictures the inner rasteriser had to draw
    int read() const { return read_; }  // pictures read from the folder

    // $XDG_CACHE_HOME/houseguard, else ~/.cache/houseguard.
    static std::string defaultFolder();

private:
    bool readEntry(const std::string& key, RasterImage& out) const;
    bool readEntryFrom(std::FILE* f, const std::string& key, RasterImage& out) const;
    void writeEntry(const std::string& key, const RasterImage& image);

    std::unique_ptr<SvgRasterizer> inner_;
    std::string folder_;
    int made_ = 0;
    int read_ = 0;
    bool warned_ = false;  // about a folder that cannot be written
};

}  // namespace hg
