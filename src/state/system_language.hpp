#pragma once
#include <string>

// The device's system language, as the game's language ids number them (design §8):
// 0 English, 1 French, 2 German, 3 Spanish, 4 Japanese, 5 Korean, 6 Chinese.
// GetSystemLaguage asks for it and falls back to Chinese (6) for any other language.
namespace hg {

// The language id of a POSIX locale name such as "fr_FR.UTF-8", "de", "zh_CN" or "ja_JP";
// -1 for "C", "POSIX", an empty name or a language the game has no file for.
int languageIdForLocale(const std::string& locale);

// The language id of the user's locale: the first set of LC_ALL, LC_MESSAGES and LANG (in the
// browser the page's language); -1 when none is set or the language is not one of the seven.
int querySystemLanguage();

}  // namespace hg
