#pragma once

// The click a player hears on tapping a button or switch whose action makes no sound of its
// own (quiet buttons, such as the deploy buttons, stay silent). It is an effect like the
// others: the effects switch mutes it. Scripted clicks and the built-in player make none.
namespace hg::tapclick {

inline constexpr const char* kClip = "click";  // assets/sound/click.wav

// Makes every tap of the player click, from now on.
void install();
// No more clicks.
void uninstall();

}  // namespace hg::tapclick
