#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/blend_picture.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace hg {

// Turned sprite pictures for software renderers, drawn on a pixel buffer exactly as SDL's own
// turning draws them. A turn seen for the first time is drawn by SDL on a scratch surface
// holding a copy of the pixels under it, which then goes back. A turn drawn again the next
// frame (debris at rest, the same turn frame after frame) is turned once and kept, and then
// costs only a blend: SDL would turn it anew every time. The kept copies stay under a byte
// limit; the least recently drawn go first, and any unused for a while.
class TurnedPictures {
public:
    struct Source;
    // Gives a source's pixels, width × height straight ARGB, when a copy is made. A plain
    // pointer rather than a callable holding a copy of the name: sources are made for every
    // turned sprite of every frame, and each copy was a block on the heap.
    class Pixels {
    public:
        virtual ~Pixels() = default;
        virtual std::vector<std::uint32_t> argb(const Source& source) const = 0;
    };
    // What to turn: the picture's pixels are asked for only when the copy is made.
    struct Source {
        std::string name;  // with the size, tint and smoothing: which picture it is
        int width = 0, height = 0;
        std::uint32_t tint = 0xffffffffu;
        bool smooth = false;             // the texture's scale mode is linear, not nearest
        const Pixels* pixels = nullptr;  // outlives the frame the source is drawn in
    };
    struct Turned {
        BlendPicture picture;
        int x = 0, y = 0;           // of the picture from the unturned rectangle's top left corner
        std::int64_t lastUsed = 0;  // frame
        std::uint64_t lastDrawn = 0;  // order of use, to drop the least recently drawn first
    };
    static constexpr int kMaxSide = 512;  // larger pictures are not kept turned

    explicit TurnedPictures(std::size_t maxBytes = 16u << 20) : maxBytes_(maxBytes) {}
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // The source turned clockwise by `degrees` about its centre after mirroring by `flip` (SDL's
    // flip flags), as SDL_RenderCopyEx draws it into a rectangle of the source's size. nullptr
    // when it cannot be had.
    const Turned* get(const Source& source, double degrees, int flip);
    // Draws that turn on `target` with the unturned rectangle's top left corner at (x, y): from
    // a kept copy, one made now when the turn was drawn the frame before, else through SDL.
    // false when it cannot be drawn.
    bool draw(const PixelTarget& target, const Source& source, double degrees, int flip, int x,
              int y);
    // Ends a frame: drops copies and sources unused for a while.
    void endFrame();
    // Bytes the kept copies take (at most the limit) and the sources they are made from.
    std::size_t bytes() const { return bytes_; }
    std::size_t sourceBytes() const { return sourceBytes_; }
    std::size_t size() const { return turned_.size(); }
    // How many copies were made so far.
    std::size_t madeCount() const { return made_; }

private:
    using Key = std::tuple<std::string, int, int, std::uint32_t, bool, double, int>;
    using SourceKey = std::tuple<std::string, int, int, std::uint32_t, bool>;
    struct Kept {
        Turned turned;
        std::list<const Key*>::iterator order;  // its place in drawOrder_
    };
    struct SourceTexture {
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    bool make(const Source& source, double degrees, int flip, Turned& out);
    // Where a turn of the source lands on the scratch surface: the unturned rectangle and its
    // turned bounds (with a margin).
    struct Box {
        int x, y, w, h;
    };
    struct ScratchPlace {
        Box dst, area;
    };
    bool turnOnScratch(const Source& source, double degrees, int flip, const ScratchPlace& at);
    static ScratchPlace placeOnScratch(const Source& source, double degrees);
    bool drawThrough(const PixelTarget& target, const Source& source, double degrees, int flip,
                     int x, int y);
    SDL_Texture* sourceTexture(const Source& source);
    bool scratchFor(int side);
    void dropSources();
    void evictOver(std::size_t limit);
    void erase(std::map<Key, Kept>::iterator it);

    std::size_t maxBytes_;
    std::size_t bytes_ = 0, sourceBytes_ = 0;
    std::map<Key, Kept> turned_;
    std::list<const Key*> drawOrder_;             // most recently drawn first
    std::map<SourceKey, SourceTexture> sources_;  // on the scratch renderer
    std::set<Key> seenNow_, seenBefore_;          // turns drawn this frame and the one before
    SDL_Surface* scratch_ = nullptr;              // turned pictures are drawn here, then read back
    SDL_Renderer* scratchRenderer_ = nullptr;
    std::int64_t frame_ = 0;
    std::size_t made_ = 0;
};

}  // namespace hg
