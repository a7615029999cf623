/*
 * Builds the service screens' canvas pieces in layers: placed makes an object with its rectangle,
 * label and picture each add one component to such an object, and button combines a picture, a
 * caption child and a Button component.
 */
#include "services/service_widgets.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg::servicewidgets {

GameObject* placed(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
                   const Vec2& size) {
    GameObject* object = rt.createObject(name, parent);
    auto* rect = object->addComponent<UiRect>();
    rect->position = at;
    rect->size = size;
    return object;
}

Text* label(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
            const Vec2& size, const std::string& caption, int fontSize, Text::Align align) {
    auto* text = placed(rt, parent, name, at, size)->addComponent<Text>();
    text->text = caption;
    text->fontSize = fontSize;
    text->color = kInk;
    text->alignment = align;
    // Lets a tap on a button's caption pass through to the picture beneath it.
    text->raycastTarget = false;
    return text;
}

Image* picture(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
               const Vec2& size, const std::string& sprite, const Color& color) {
    auto* image = placed(rt, parent, name, at, size)->addComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Button* button(Runtime& rt, GameObject* parent, const std::string& name, const Vec2& at,
               const Vec2& size, const std::string& caption, GameObject* target) {
    // The picture's own object is reused, so the sprite and the Button component sit on the same
    // object.
    GameObject* object = picture(rt, parent, name, at, size, "button_green")->gameObject();
    // Position {0, 0} with the full size lays the caption over the whole picture.
    label(rt, object, "Text", {0, 0}, size, caption, 26);
    auto* btn = object->addComponent<Button>();
    btn->target = target;
    btn->message = "OnClick";
    return btn;
}

}  // namespace hg::servicewidgets
