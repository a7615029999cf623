/*
 * Caches textures at two levels: sprites_ holds one picture per name at the common scale, exact_
 * holds pictures made for one pixel size, tint, mirroring and cut. A request for an exact size
 * goes through variant, which looks in exact_, then has plain rasterise the untouched picture and
 * derive make a changed copy from its kept bytes. Both add their time to spentMs_, and new work is
 * refused once the budget is used up, until endFrame resets it. Textures made by upload are
 * released through destroy, which keeps opaque_ in step.
 */
#include "platform/sdl/sprite_textures.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/log.hpp"

namespace hg {
namespace {

// fitRasterSize would quietly clamp a longer side, and the pixels would then no longer match the
// width and height in the key, by which transformed and derive index them. So variant refuses such
// sizes first.
constexpr int kMaxExactSide = 4096;
// Compared with frame_, which endFrame advances, so the real time depends on the frame rate.
constexpr std::int64_t kExactIdleFrames = 600;  // about ten seconds unused: dropped

std::string svgPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / (name + ".svg")).string();
}

// Straight RGBA bytes to packed ARGB, the software renderer's own layout.
std::vector<Uint32> toArgb(const RasterImage& image) {
    std::vector<Uint32> px(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < px.size(); ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        // The bytes 10 20 30 ff (hex) become 0xff102030. Building the value with shifts gives the
        // same number on any byte order.
        px[i] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | Uint32{p[2]};
    }
    return px;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, SvgRasterizer& rasterizer,
                               std::string folder)
    : renderer_(renderer), rasterizer_(rasterizer), folder_(std::move(folder)) {}

SpriteTextures::~SpriteTextures() {
    releaseAll();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void SpriteTextures::releaseAll() {
    for (auto& entry : sprites_) {
        // Placeholder entries share the one texture in placeholder_, which the destructor frees
        // once. Destroying it per entry would free it several times and leave placeholder_
        // dangling.
        if (!entry.second.placeholder) destroy(entry.second.texture);
    }
    sprites_.clear();
    for (auto& entry : exact_) destroy(entry.second.cut.texture);
    exact_.clear();
}

namespace {
std::vector<std::string> svgNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code the iterator does not throw when the folder cannot be opened: it equals
    // the end, the loop is skipped, and the warning below reports why the list is empty.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (file.path().extension() == ".svg") names.push_back(file.path().stem().string());
    }
    if (ec) log::warn("cannot list the sprite folder " + folder + ": " + ec.message());
    return names;
}
}  // namespace

int SpriteTextures::preloadAll(float scale) {
    scale_ = scale;
    int loaded = 0;
    for (const std::string& name : svgNames(folder_)) {
        if (!get(name).placeholder) ++loaded;
    }
    return loaded;
}

// The folder is listed on the first call only, and later calls work through what is left from the
// back. The time is checked after a sprite has been loaded, so even a limit of 0 makes progress by
// one sprite a call. Names that get has loaded in the meantime are passed over without looking at
// the clock.
bool SpriteTextures::preloadSome(double milliseconds) {
    if (!listed_) {
        unlisted_ = svgNames(folder_);
        listed_ = true;
    }
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count();
    };
    while (!unlisted_.empty()) {
        bool loaded = sprites_.count(unlisted_.back()) > 0;
        if (!loaded) get(unlisted_.back());
        // Popped after get, which takes the name by reference to this very element.
        unlisted_.pop_back();
        if (!loaded && spent() >= milliseconds) break;
    }
    return !unlisted_.empty();
}

bool SpriteTextures::rescale(float scale) {
    // From scale 1.0, a change to 1.25 or 0.75 is still ignored, while 1.3 or 0.7 reloads.
    if (scale <= 0 || std::fabs(scale / scale_ - 1.0f) <= 0.25f) return false;
    // The names are copied out because releaseAll empties sprites_. It also destroys the exact
    // sizes, so sprite references, textures and cuts handed out earlier are invalid after a
    // rescale that returns true. Names that had a placeholder are tried again too.
    std::set<std::string> names;
    for (const auto& entry : sprites_) names.insert(entry.first);
    releaseAll();
    scale_ = scale;
    for (const auto& name : names) get(name);
    return true;
}

const SpriteTextures::Sprite& SpriteTextures::get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // Map entries do not move when others are added, so the returned reference holds until
    // releaseAll clears the map.
    return sprites_.emplace(name, load(name)).first->second;
}

// The answer is kept whether yes or no, so a file added or removed after the first question goes
// unnoticed.
bool SpriteTextures::exists(const std::string& name) {
    auto it = exists_.find(name);
    if (it != exists_.end()) return it->second;
    std::error_code ec;
    bool found = std::filesystem::is_regular_file(svgPath(folder_, name), ec);
    exists_.emplace(name, found);
    return found;
}

SDL_Texture* SpriteTextures::upload(const RasterImage& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return nullptr;
    std::vector<Uint32> px = toArgb(image);
    SDL_UpdateTexture(texture, nullptr, px.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    bool opaque = true;
    // Looks at the alpha bytes, at 3, 7, 11 and so on, and stops at the first that is not 255.
    for (std::size_t i = 3; opaque && i < image.rgba.size(); i += 4) opaque = image.rgba[i] == 255;
    if (opaque) opaque_.insert(texture);
    return texture;
}

void SpriteTextures::destroy(SDL_Texture* texture) {
    if (!texture) return;
    // The set is keyed by address. A later texture may get the same address, and would pass for
    // opaque if the old entry stayed.
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

SpriteTextures::Sprite SpriteTextures::load(const std::string& name) {
    std::string path = svgPath(folder_, name);
    RasterImage image;
    std::string error;
    SDL_Texture* texture = nullptr;
    // Width and height stay 0, which makes fitRasterSize go by the scale.
    RasterSize size;
    size.scale = scale_;
    if (rasterizer_.rasterize(path, size, image, error)) {
        texture = upload(image);
        if (!texture) error = std::string("cannot create its texture: ") + SDL_GetError();
    }
    if (texture) return Sprite{texture, image.baseWidth, image.baseHeight, false};
    // insert reports true only for a name not yet in the set, so reloading a broken sprite after a
    // rescale does not warn again.
    if (warned_.insert(name).second)
        log::warn("sprite " + path + " is drawn as a placeholder: " + error);
    return Sprite{placeholderTexture(), 64, 64, true};
}

// The plain exact-size picture, rasterised (within the budget) when missing; nullptr when it
// cannot be had. A failure is remembered too (no pixels), so it is not retried.
SpriteTextures::Exact* SpriteTextures::plain(const std::string& name, int width, int height) {
    // The key of an untouched picture: opaque white tint, no mirroring, no cut.
    ExactKey key{name, width, height, 0xffffffffu, 0};
    auto it = exact_.find(key);
    if (it == exact_.end()) {
        // The budget is checked before the work and not during it: with 4 ms allowed and 3.9
        // spent, a picture that takes 10 ms is still made, and the next new one is refused.
        if (get(name).placeholder || overBudget()) return nullptr;
        auto began = std::chrono::steady_clock::now();
        RasterImage image;
        std::string error;
        RasterSize size;
        size.width = width;
        size.height = height;
        Exact made;
        if (rasterizer_.rasterize(svgPath(folder_, name), size, image, error))
            made.rgba = std::move(image.rgba);
        spentMs_ +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        it = exact_.emplace(std::move(key), std::move(made)).first;
    }
    Exact& e = it->second;
    // Refreshed also when the picture merely serves as the source of a copy. A hit on a finished
    // copy does not come through here, so the source can expire before its copies do.
    e.lastUsed = frame_;
    if (e.rgba.empty()) return nullptr;
    // If the upload failed, the texture is still null and the next call tries again from the kept
    // bytes. The bytes are copied, not moved, because derive and argbPixels need them later.
    if (!e.cut.texture) {
        RasterImage image;
        image.width = width;
        image.height = height;
        image.rgba = e.rgba;
        e.cut = Cut{upload(image), 0, 0, width, height, {}};
    }
    return e.cut.texture ? &e : nullptr;
}

// The picture of `key`: the plain one, or a copy of it made within the budget.
const SpriteTextures::Exact* SpriteTextures::variant(const ExactKey& key) {
    const int width = std::get<1>(key), height = std::get<2>(key);
    if (width <= 0 || height <= 0 || width > kMaxExactSide || height > kMaxExactSide)
        return nullptr;
    auto it = exact_.find(key);
    // A hit can be a remembered failure or a wholly transparent cut. Both have a null texture,
    // which exact passes on as nullptr.
    if (it != exact_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Exact* base = plain(std::get<0>(key), width, height);
    if (!base) return nullptr;
    if (std::get<3>(key) == 0xffffffffu && std::get<4>(key) == 0) return base;
    // plain may just have used up the budget. Its picture stays cached, so a later frame has only
    // the copy left to make.
    if (overBudget()) return nullptr;
    return &derive(key, *base);
}

SDL_Texture* SpriteTextures::exact(const std::string& name, int width, int height,
                                   std::uint32_t tint, int mirror) {
    // The mask keeps stray bits of `mirror` out of the key; bit 4 would otherwise select the cut
    // picture.
    const Exact* e = variant(ExactKey{name, width, height, tint, mirror & (mirrorX | mirrorY)});
    return e ? e->cut.texture : nullptr;
}

const SpriteTextures::Cut* SpriteTextures::inked(const std::string& name, int width, int height,
                                                 std::uint32_t tint, int mirror) {
    const Exact* e =
        variant(ExactKey{name, width, height, tint, (mirror & (mirrorX | mirrorY)) | kCut});
    return e ? &e->cut : nullptr;
}

namespace {

// The smallest rectangle holding every pixel whose alpha is not 0; width 0 when there is none.
struct InkBox {
    int x = 0, y = 0, width = 0, height = 0;
};
// Starts with an inverted box that the first inked pixel sets right; if right is still -1, there
// was none. Ink in columns 3 to 5 gives x 3 and width 5 - 3 + 1 = 3. Rows are visited downwards,
// so the latest inked row is the bottom.
InkBox inkBox(const RasterImage& image) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

RasterImage cropped(const RasterImage& image, const InkBox& box) {
    RasterImage out;
    out.width = box.width;
    out.height = box.height;
    out.rgba.resize(static_cast<std::size_t>(box.width) * box.height * 4);
    for (int y = 0; y < box.height; ++y) {
        const std::uint8_t* from =
            &image.rgba[(static_cast<std::size_t>(box.y + y) * image.width + box.x) * 4];
        std::copy(from, from + static_cast<std::size_t>(box.width) * 4,
                  &out.rgba[static_cast<std::size_t>(y) * box.width * 4]);
    }
    return out;
}

// The plain pixels with a tint multiplied in and mirrored as `how` says.
RasterImage transformed(const std::vector<std::uint8_t>& plain, int width, int height,
                        std::uint32_t tint, int how) {
    RasterImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(plain.size());
    // In the byte order of the pixels, R G B A, from a tint of 0xRRGGBBAA. A factor of 255 leaves
    // a byte unchanged; 128 turns 200 into 200 * 128 / 255 = 100, rounded down.
    const unsigned mul[4] = {tint >> 24, (tint >> 16) & 0xff, (tint >> 8) & 0xff, tint & 0xff};
    for (int y = 0; y < height; ++y) {
        int fromY = (how & SpriteTextures::mirrorY) ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            // In a row 5 wide, x 0 reads from column 4 and x 4 from column 0.
            int fromX = (how & SpriteTextures::mirrorX) ? width - 1 - x : x;
            const std::uint8_t* from =
                &plain[(static_cast<std::size_t>(fromY) * width + fromX) * 4];
            std::uint8_t* to = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint8_t>(from[c] * mul[c] / 255);
        }
    }
    return image;
}

}  // namespace

// A tinted, mirrored or cut copy of the plain pixels.
const SpriteTextures::Exact& SpriteTextures::derive(const ExactKey& key, const Exact& plain) {
    auto began = std::chrono::steady_clock::now();
    const int width = std::get<1>(key), height = std::get<2>(key), how = std::get<4>(key);
    RasterImage image = transformed(plain.rgba, width, height, std::get<3>(key), how);
    Exact made;
    made.lastUsed = frame_;
    InkBox box{0, 0, width, height};
    // Measured after tinting and mirroring, so x and y already fit the mirrored picture, and a
    // tint with alpha 0 leaves an empty box.
    if (how & kCut) box = inkBox(image);
    // An empty box still gets an entry, without texture, so the transparent picture is not worked
    // out again at the next request.
    if (box.width > 0) {
        // A box as large as the picture lets the pixels be moved instead of copied.
        bool whole = box.width == width && box.height == height;
        RasterImage part = whole ? std::move(image) : cropped(image, box);
        made.cut = Cut{upload(part), box.x, box.y, box.width, box.height, {}};
        if (keepForBlending_ && (how & kCut)) {
            std::vector<Uint32> argb = toArgb(part);
            made.cut.picture =
                blendPictureFromArgb(argb.data(), part.width, part.height, part.width);
        }
    }
    spentMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // Adding to the map leaves `plain`, itself an entry of it, where it is.
    return exact_[key] = std::move(made);
}

std::vector<std::uint32_t> SpriteTextures::argbPixels(const std::string& name, int width,
                                                      int height, std::uint32_t tint) {
    // Brings in the range check and the failure cases of exact. The source is then fetched through
    // plain, because tinted copies keep no bytes of their own.
    if (!exact(name, width, height, tint)) return {};
    Exact* base = plain(name, width, height);
    if (!base) return {};
    return toArgb(transformed(base->rgba, width, height, tint, 0));
}

std::size_t SpriteTextures::blendBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : exact_) bytes += entry.second.cut.picture.bytes();
    return bytes;
}

// A plain picture counts twice, for its kept bytes and for its texture: 10 × 10 pixels make 400 +
// 400. Copies count their texture alone, at the size of the cut.
std::size_t SpriteTextures::exactBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : exact_) {
        const Cut& cut = entry.second.cut;
        bytes += entry.second.rgba.size();
        if (cut.texture) bytes += static_cast<std::size_t>(cut.width) * cut.height * 4;
    }
    return bytes;
}

void SpriteTextures::endFrame() {
    ++frame_;
    spentMs_ = 0;
    for (auto it = exact_.begin(); it != exact_.end();) {
        // A picture last used in frame 5 is kept through frame 605 and destroyed when frame_
        // reaches 606. Pointers from exact and inked should therefore be asked for anew each
        // frame.
        if (frame_ - it->second.lastUsed <= kExactIdleFrames) {
            ++it;
            continue;
        }
        destroy(it->second.cut.texture);
        it = exact_.erase(it);
    }
}

// A magenta square with a dark frame and a cross, unmistakable on screen.
SDL_Texture* SpriteTextures::placeholderTexture() {
    if (placeholder_) return placeholder_;
    const int n = 16;
    std::uint32_t pixels[n * n];
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1 || x == y || x == n - 1 - y;
            pixels[y * n + x] = edge ? 0xff200020u : 0xffff00ffu;
        }
    }
    placeholder_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    if (placeholder_) {
        SDL_UpdateTexture(placeholder_, nullptr, pixels, n * 4);
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    }
    return placeholder_;
}

}  // namespace hg
