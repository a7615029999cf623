#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/anim/anim_clip.hpp"
#include "platform/runtime.hpp"

namespace hg {

// The animation files of one run, read once each from assets/anim/NAME.json. A file that is
// missing or malformed is reported once, naming the file and the field, and its users play the
// default clips instead, so the unit still walks and attacks.
class AnimationLibrary : public RuntimeSystem {
public:
    std::shared_ptr<const AnimController> get(const std::string& name);
    // The file a controller name is read from.
    static std::string pathOf(const std::string& name);

private:
    std::map<std::string, std::shared_ptr<const AnimController>> cache_;
};

}  // namespace hg
