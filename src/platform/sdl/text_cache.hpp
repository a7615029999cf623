#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/font_set.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace hg {

// Captions rendered once into textures, in their colour, and reused while they stay on screen:
// a label that does not change costs one unscaled copy a frame.
class TextCache {
public:
    using Align = FontSet::Align;
    using Rgb = FontSet::Rgb;
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, FontChoice font);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return fonts_.hasFont(); }

    // The caption in `colour`, set out by FontSet::layOut for a label `wrapWidth` wide (0: one
    // line per line feed) and at most `maxHeight` high (0: no limit): balanced lines, drawn
    // smaller rather than overflowing, aligned as asked. nullptr for an empty text or when no
    // font could be opened.
    const Label* get(const std::string& text, int pixelSize, int wrapWidth, Align align,
                     Rgb colour = {}, int maxHeight = 0);
    // Ends a frame: drops labels that were not drawn for a while, so that the cache holds about
    // what the screen showed lately.
    void endFrame();
    std::size_t labelCount() const { return labels_.size(); }
    // Bytes the labels' pixels take, at four bytes a pixel.
    std::size_t pixelBytes() const;
    // Code points of `utf8` that no installed font can draw (spaces and controls left out).
    std::vector<char32_t> missingGlyphs(const std::string& utf8);
    std::size_t size() const { return labels_.size(); }

private:
    using Key = std::tuple<std::string, int, int, int, int, Rgb>;
    void drop(std::map<Key, Label>::iterator it);

    SDL_Renderer* renderer_;
    FontSet fonts_;
    std::map<Key, Label> labels_;
    std::int64_t frame_ = 0;
};

}  // namespace hg
