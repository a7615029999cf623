#include "state/system_language.hpp"

#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hg {

int languageIdForLocale(const std::string& locale) {
    std::string language;
    for (char ch : locale) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;  // "fr_FR.UTF-8" → "fr"
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    static const char* const codes[] = {"en", "fr", "de", "es", "ja", "ko", "zh"};
    for (int id = 0; id < 7; ++id) {
        if (language == codes[id]) return id;
    }
    return -1;
}

#ifdef __EMSCRIPTEN__
// In the browser the page's language ("de-DE", "ja", ...) stands for the locale; under node
// (the headless web build) there is none.
int querySystemLanguage() {
    const char* language =
        emscripten_run_script_string("(typeof navigator === 'object' && navigator.language) || ''");
    return language ? languageIdForLocale(language) : -1;
}
#else
int querySystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return languageIdForLocale(value);
    }
    return -1;
}
#endif

}  // namespace hg
