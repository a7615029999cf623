#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/blend_picture.hpp"
#include "platform/sdl/svg_rasterizer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace hg {

// The game's SVG sprites as textures. Every sprite is rasterised once for the window's scale
// (again only when the scale changes a lot); in addition, sprites are rasterised at exactly the
// pixel size they are drawn at, so the common case is an unscaled copy, which is sharp and,
// with a software renderer, several times faster than a scaled one. New exact sizes are made
// within a time budget per frame; past it the shared texture is drawn scaled for that frame.
// A sprite that is missing or cannot be read is reported once by file name and drawn as a
// magenta box, so a broken asset never stops the game.
class SpriteTextures {
public:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        float baseWidth = 64;  // the SVG's own size in pixels (the placeholder's: 64 × 64)
        float baseHeight = 64;
        bool placeholder = false;
    };

    SpriteTextures(SDL_Renderer* renderer, SvgRasterizer& rasterizer, std::string folder);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Rasterises every .svg of the folder at `scale`; returns how many loaded.
    int preloadAll(float scale);
    // Sets the scale sprites are rasterised at, before any is loaded.
    void setScale(float scale) { scale_ = scale; }
    // Loads sprites of the folder that are not loaded yet, one or more, until `milliseconds`
    // have passed; returns whether any are left.
    bool preloadSome(double milliseconds);
    // Re-rasterises everything when `scale` differs from the current one by more than a quarter.
    // Returns whether it did.
    bool rescale(float scale);
    float scale() const { return scale_; }

    // The sprite by name (file name without ".svg"), loading it on first use.
    const Sprite& get(const std::string& name);
    // Mirrorings that exact() can put into the pixels (flags, combined with |).
    static constexpr int mirrorX = 1, mirrorY = 2;
    // The sprite rasterised at exactly width × height pixels, or nullptr (a placeholder, a size
    // out of range, or this frame's budget spent): then draw get(name) scaled. A tint other than
    // opaque white (0xRRGGBBAA) is multiplied into the pixels, and `mirror` flips them, for
    // renderers that are slow at tinting or mirroring while they copy.
    SDL_Texture* exact(const std::string& name, int width, int height,
                       std::uint32_t tint = 0xffffffffu, int mirror = 0);
    // Part of an exact-size picture: its texture goes at (x, y) of the width × height rectangle.
    struct Cut {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        BlendPicture picture;  // the same pixels ready for blending, when kept for blending
    };
    // What exact() gives, cut to the pixels that are not wholly transparent: copying the cut to
    // its place blends the same picture with fewer pixels to read. nullptr where exact() gives
    // nullptr; a cut without texture for a wholly transparent picture.
    const Cut* inked(const std::string& name, int width, int height,
                     std::uint32_t tint = 0xffffffffu, int mirror = 0);
    // Whether cuts also keep their pixels as a BlendPicture, for painters that blend them
    // themselves.
    void keepForBlending(bool keep) { keepForBlending_ = keep; }
    // The exact-size picture with the tint multiplied in, as straight ARGB pixels, row after
    // row; empty when exact() would give nullptr.
    std::vector<std::uint32_t> argbPixels(const std::string& name, int width, int height,
                                          std::uint32_t tint = 0xffffffffu);
    // Milliseconds per frame that new exact sizes may take; below 0: no limit.
    void setFrameBudget(double milliseconds) { budgetMs_ = milliseconds; }
    // Ends a frame: renews the budget and drops exact sizes that went unused for a while.
    void endFrame();
    std::size_t exactCount() const { return exact_.size(); }
    // Bytes the kept blend pictures take (besides their textures).
    std::size_t blendBytes() const;
    // Bytes the exact sizes' pixels and textures take, at four bytes a pixel.
    std::size_t exactBytes() const;

    // Whether a texture of this cache has no transparent pixel at all (it can be copied without
    // blending).
    bool isOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
    // Whether NAME.svg is in the folder, without loading or warning (remembered per name).
    bool exists(const std::string& name);
    bool warnedAbout(const std::string& name) const { return warned_.count(name) > 0; }

private:
    struct Exact {
        Cut cut;  // the texture and where it goes; plain pictures are uploaded when first asked
        std::int64_t lastUsed = 0;
        std::vector<std::uint8_t> rgba;  // plain pictures: their pixels, to make copies from
    };
    // Name, size, tint and how it is made from the plain picture (mirrorings, cut).
    using ExactKey = std::tuple<std::string, int, int, std::uint32_t, int>;
    static constexpr int kCut = 4;
    Sprite load(const std::string& name);
    SDL_Texture* upload(const RasterImage& image);
    void destroy(SDL_Texture* texture);
    Exact* plain(const std::string& name, int width, int height);
    const Exact* variant(const ExactKey& key);
    const Exact& derive(const ExactKey& key, const Exact& plain);
    bool overBudget() const { return budgetMs_ >= 0 && spentMs_ >= budgetMs_; }
    SDL_Texture* placeholderTexture();
    void releaseAll();

    SDL_Renderer* renderer_;
    SvgRasterizer& rasterizer_;
    std::string folder_;
    float scale_ = 1.0f;
    std::map<std::string, Sprite> sprites_;
    std::map<ExactKey, Exact> exact_;
    std::set<std::string> warned_;
    std::map<std::string, bool> exists_;
    std::vector<std::string> unlisted_;  // preloadSome: the folder's names still to load
    bool listed_ = false;
    std::set<SDL_Texture*> opaque_;
    bool keepForBlending_ = false;
    SDL_Texture* placeholder_ = nullptr;
    double budgetMs_ = 4.0;
    double spentMs_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace hg
