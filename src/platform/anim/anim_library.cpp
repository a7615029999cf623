/*
 * Hands out animation controllers by name, read from a JSON file on the first request and from the
 * cache afterwards. An empty name, an unreadable file or a parse error is logged and answered with
 * the default controller.
 */
#include "platform/anim/anim_library.hpp"

#include "platform/anim/anim_loader.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

std::shared_ptr<const AnimController> fallback(const std::string& name) {
    // A separate copy, so setting the name does not touch other fallbacks.
    auto c = std::make_shared<AnimController>(defaultAnimController());
    c->name = name;
    return c;
}

}  // namespace

std::string AnimationLibrary::pathOf(const std::string& name) {
    return assetPath("anim/" + name + ".json");
}

std::shared_ptr<const AnimController> AnimationLibrary::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<const AnimController> result;
    std::string text;
    const std::string path = pathOf(name);
    if (name.empty()) {
        log::error("animation: an Animator names no clip file; playing the default clip");
        result = fallback(name);
    } else if (!readTextFile(path, text)) {
        log::error("animation clip file \"" + path +
                   "\" is missing or unreadable; playing the default clip");
        result = fallback(name);
    } else {
        // Parsed into its own object, so a partly filled controller is dropped on failure.
        auto c = std::make_shared<AnimController>();
        c->name = name;
        std::string problem = parseAnimController(text, *c);
        if (!problem.empty()) {
            log::error("animation clip file \"" + path + "\": " + problem +
                       "; playing the default clip");
            result = fallback(name);
        } else {
            result = c;
        }
    }
    // Fallbacks are cached too, so a bad file is read and logged once per name while its entry
    // stays.
    cache_[name] = result;
    return result;
}

}  // namespace hg
