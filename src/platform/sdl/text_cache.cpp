/*
 * Keeps rendered text as textures, one for each combination of text, size, limits, alignment and
 * colour. get returns a stored label or lays the text out, renders it and uploads it, stamping it
 * with the current frame. endFrame advances that frame count and now and then drops labels whose
 * stamp is old, so a returned pointer should not be kept across frames.
 */
#include "platform/sdl/text_cache.hpp"

#include <SDL.h>

#include <algorithm>

namespace hg {
namespace {
// A label not drawn for about two seconds is dropped: captions whose text changes (counts,
// scores) would otherwise leave a trail of textures nothing shows. Looked for every few frames.
constexpr std::int64_t kIdleFrames = 120;
// A label last used in frame 10 is too old from frame 131 on, and goes at the next sweep, in frame
// 150.
constexpr std::int64_t kSweepFrames = 30;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontChoice font)
    : renderer_(renderer), fonts_(std::move(font)) {}

TextCache::~TextCache() {
    while (!labels_.empty()) drop(labels_.begin());
}

const TextCache::Label* TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                       Align align, Rgb colour, int maxHeight) {
    if (text.empty() || !hasFont() || !renderer_) return nullptr;
    // Negative limits share a key with 0. The size is the one asked for, though the layout may
    // settle on another.
    Key key{
        text,  pixelSize, std::max(0, wrapWidth), std::max(0, maxHeight), static_cast<int>(align),
        colour};
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const FontSet::Layout layout = fonts_.layOut(text, pixelSize, wrapWidth, maxHeight);
    std::string lines;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        lines += (i > 0 ? "\n" : "") + layout.lines[i];
    // The wrap width is 0 because the layout has already broken the lines, now joined by newlines.
    SDL_Surface* surface = fonts_.render(lines, layout.pixelSize, 0, align, colour);
    if (!surface) return nullptr;
    Label label;
    label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    label.width = surface->w;
    label.height = surface->h;
    label.lastUsed = frame_;
    // Freed before the texture is checked, so both ways out release it.
    SDL_FreeSurface(surface);
    if (!label.texture) return nullptr;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return &labels_.emplace(std::move(key), label).first->second;
}

void TextCache::drop(std::map<Key, Label>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    labels_.erase(it);
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % kSweepFrames != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // Taken first, because drop erases the entry and invalidates its iterator.
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > kIdleFrames) drop(it);
        it = next;
    }
}

std::size_t TextCache::pixelBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : labels_)
        bytes += static_cast<std::size_t>(entry.second.width) * entry.second.height * 4;
    return bytes;
}

// Control characters and the listed spaces need no glyph and are skipped. A character that occurs
// twice is reported twice, in text order.
std::vector<char32_t> TextCache::missingGlyphs(const std::string& utf8) {
    std::vector<char32_t> missing;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp <= 0x20 || cp == 0x7f || cp == 0x3000 || cp == 0xa0) continue;
        if (fonts_.faceFor(cp) < 0) missing.push_back(cp);
    }
    return missing;
}

}  // namespace hg
