#pragma once
#include <string>

#include "platform/math.hpp"
#include "platform/ui/widgets.hpp"

// The few canvas pieces the service screens are made of, on the 1280 x 720 reference canvas
// (centres relative to the parent's centre, y downwards).
namespace hg {

class GameObject;
class Runtime;

namespace servicewidgets {

inline const Color kInk{0.18f, 0.14f, 0.22f, 1};

// An empty object with a placement.
GameObject* placed(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
                   const Vec2& size);
// A label that never catches taps.
Text* label(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
            const Vec2& size, const std::string& caption, int fontSize,
            Text::Align align = Text::Align::Centre);
// A sprite (or a plain colour without one).
Image* picture(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
               const Vec2& size, const std::string& sprite, const Color& color = Color{1, 1, 1, 1});
// A button with a caption; a tap sends "OnClick" with the button's name to `target`.
Button* button(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
               const Vec2& size, const std::string& caption, GameObject* target);

}  // namespace servicewidgets
}  // namespace hg
