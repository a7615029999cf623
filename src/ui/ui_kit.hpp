#pragma once
#include <string>

#include "platform/math.hpp"
#include "platform/ui/widgets.hpp"

// The one kit of builders for screen-space UI, shared by every game folder that lays out a
// canvas, on the 1280 x 720 reference canvas. Positions are centres relative to the parent's
// centre, y downwards.
namespace hg {

class GameObject;
class Runtime;

namespace ui {

inline const Color kWhite{1, 1, 1, 1};
inline const Color kInk{0.18f, 0.14f, 0.22f, 1};        // dark outline colour of the sprites
inline const Color kPaper{0.97f, 0.94f, 0.86f, 0.94f};  // light panels: black text stays readable
inline const Color kShade{0, 0, 0, 0.55f};              // dims the field behind a menu

struct Box {
    Vec2 position;
    Vec2 size;
};

// An empty placed object (a group).
GameObject* group(Runtime& rt, GameObject* parent, const std::string& name, const Box& box);
// The root of a UI tree.
GameObject* canvas(Runtime& rt, const std::string& name, int sortOrder);
// An image: a sprite, or a plain colour when the sprite is empty.
Image* image(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
             const std::string& sprite, const Color& color = kWhite);
// A label; labels never catch taps.
Text* text(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
           const std::string& caption, int fontSize, const Color& color = kInk,
           Text::Align align = Text::Align::Centre);
// A button drawn with `sprite` and a centred caption label "Text"; a tap sends `message` with
// the button's name to `target`.
Button* button(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
               const std::string& sprite, const std::string& caption, GameObject* target,
               const std::string& message = "OnClick");
// A switch with an icon child "Background" and a crossed-out check mark shown while it is on.
Toggle* toggle(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
               const std::string& icon, GameObject* target, const std::string& message);
// A horizontal bar: a dark track, the fill image (named `fillName`) and the frame over it.
Image* bar(Runtime& rt, GameObject* parent, const std::string& fillName, const Box& box,
           const Color& fillColor);

}  // namespace ui
}  // namespace hg
