#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/blend_picture.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace hg {

// Turned copies of sprite pictures for software renderers, kept for the angles that are drawn
// again (debris at rest, the same turn frame after frame). SDL turns a picture anew on every
// turned copy; here it is turned once, by SDL's own turning on a scratch surface, so that the
// copy blends exactly the pixels SDL would have drawn. The copies are kept under a byte limit;
// the least recently drawn go first, and any unused for a while.
class TurnedPictures {
public:
    // What to turn: the picture's pixels are asked for only when the copy is made.
    struct Source {
        std::string name;  // with the size, tint and smoothing: which picture it is
        int width = 0, height = 0;
        std::uint32_t tint = 0xffffffffu;
        bool smooth = false;  // the texture's scale mode is linear, not nearest
        std::function<std::vector<std::uint32_t>()> argb;  // width × height straight ARGB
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
    SDL_Surface* scratch_ = nullptr;              // turned pictures are drawn here, then read back
    SDL_Renderer* scratchRenderer_ = nullptr;
    std::int64_t frame_ = 0;
    std::size_t made_ = 0;
};

}  // namespace hg
