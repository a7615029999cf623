#pragma once
#include <string>

#include "state/scene_names.hpp"
#include "ui/ui_kit.hpp"

// The builders of the single panels, shared by the two scene-level builders.
namespace hg::screens::layout {

using ui::Box;

inline const Color kLight{1, 1, 1, 1};
inline const Color kGold{0.98f, 0.84f, 0.35f, 1};

// A full-screen object that dims what lies behind it and swallows its taps.
GameObject* shadedPanel(Runtime& rt, GameObject* canvas, const std::string& name);
// The centre of the title band of a dialog plate this high: the band covers 16..68 of the
// sprite's 320, and stretches with it.
inline float bandCentre(float dialogHeight) { return dialogHeight * (42.0f / 320.0f - 0.5f); }

// A dialog plate on `panel`.
GameObject* dialog(Runtime& rt, GameObject* panel, const Box& box);
// A button whose caption comes from a key when it starts.
Button* captionedButton(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
                        const std::string& sprite, const std::string& key, GameObject* target,
                        const std::string& message = msgname::OnClick);
// A label whose text comes from a key when it starts.
Text* captionedText(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
                    const std::string& key, int fontSize, const Color& color = ui::kInk);
// The caption label "Text" that ui::button gives a button.
Text* buttonLabel(Button* button);

GameObject* buildGameMenu(Runtime& rt, GameObject* canvas);
GameObject* buildGameOver(Runtime& rt, GameObject* canvas);
GameObject* buildConfirmSupport(Runtime& rt, GameObject* canvas);
GameObject* buildTutorial(Runtime& rt, GameObject* canvas);
// The tip plate, centred at height `y`: in the battle above the dialogs, so that a tip never
// covers a panel's title; on the title screen below its buttons, clear of the game's name.
GameObject* buildTip(Runtime& rt, GameObject* canvas, float y);
GameObject* buildUpgrade(Runtime& rt, GameObject* canvas);
GameObject* buildWatchVideo(Runtime& rt, GameObject* canvas);
GameObject* buildLevelGrid(Runtime& rt, GameObject* canvas);
GameObject* buildTitleMenu(Runtime& rt, GameObject* canvas);
GameObject* buildShop(Runtime& rt, GameObject* canvas);
GameObject* buildExit(Runtime& rt, GameObject* canvas);

}  // namespace hg::screens::layout
