/*
 * Keeps one caption table per language file and answers look-ups from the table that is current.
 * Generate fills the map of tables, SetLanguage picks one of them and then tells the subscribers,
 * and GetString reads from the pick. Tables are shared and constant, so the current one is simply
 * a second pointer to an entry of the map. Loading is lazy: the first SetLanguage call, or the
 * first look-up with no table current, parses the files. Subscribers have their own mutex, while
 * the tables have none.
 */
#include "state/localization.hpp"

#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace hg {

Localization::Localization(std::vector<std::string> languageFiles, bool keep)
    : languages(std::move(languageFiles)), keepAcrossScenes(keep) {}

// Written out because the mutex member cannot be copied. The copied map and current pointer share
// the same tables, so CurrentLanguage gives the same id on the copy.
Localization::Localization(const Localization& other)
    : Cloneable<Localization, Singleton<Localization>>(other),
      languages(other.languages),
      keepAcrossScenes(other.keepAcrossScenes),
      data_(other.data_),
      currentData_(other.currentData_) {}

void Localization::awake() {
    Singleton<Localization>::awake();
    if (keepAcrossScenes && isRegisteredInstance())
        Runtime::current().dontDestroyOnLoad(gameObject());
}

std::string Localization::GetString(const std::string& key) {
    // A first look-up can therefore load files and run the subscribers.
    if (!currentData_ && !languages.empty()) SetLanguage(0);
    if (!currentData_) return key;
    return textOrKey(*currentData_, key);
}

std::string Localization::Get(const std::string& key) {
    Localization* localization = Instance();
    return localization ? localization->GetString(key) : key;
}

void Localization::SetLanguage(int id) {
    // Runs before the id is checked, so even an id outside the list loads the tables.
    if (!data_) Generate();
    if (id < 0 || id >= static_cast<int>(languages.size())) return;
    const auto it = data_->find(languageFileName(languages[static_cast<std::size_t>(id)]));
    // `languages` is public and may have changed since Generate ran; a name without a table leaves
    // the current one in place.
    if (it == data_->end()) return;
    // Set before the raise, so that callbacks already read the new captions.
    currentData_ = it->second;
    raiseOnLocalize();
}

int Localization::CurrentLanguage() const {
    if (!data_ || !currentData_) return -1;
    for (std::size_t id = 0; id < languages.size(); ++id) {
        const auto it = data_->find(languageFileName(languages[id]));
        // Compares pointers, not contents: a table given to setCurrentData that is not in the map
        // yields -1.
        if (it != data_->end() && it->second == currentData_) return static_cast<int>(id);
    }
    return -1;
}

void Localization::Generate() {
    // Starts afresh on a repeated call. The current table stays alive through its own pointer, but
    // matches no new entry until SetLanguage runs again.
    data_ = TableMap{};
    for (const std::string& path : languages) {
        const std::string name = languageFileName(path);
        if (data_->count(name) != 0) {
            log::error("language file " + path + ": a language file named \"" + name +
                       "\" is already bound; this one is not read");
            continue;
        }
        LanguageFile file = loadLanguageFile(path);
        // The load status is dropped, so a file stopped at a repeated key still serves the
        // captions before it.
        data_->emplace(name, std::make_shared<const LanguageTable>(std::move(file.table)));
    }
}

int Localization::addOnLocalize(Callback callback) {
    std::lock_guard<std::mutex> lock(subscribersMutex_);
    onLocalize_.emplace(nextSubscriberId_, std::move(callback));
    return nextSubscriberId_++;
}

void Localization::removeOnLocalize(int id) {
    std::lock_guard<std::mutex> lock(subscribersMutex_);
    onLocalize_.erase(id);
}

// Calls a copy of the list with the mutex released, because a callback that subscribes or
// unsubscribes would otherwise lock the same mutex twice. A callback removed during the raise is
// still called that time.
void Localization::raiseOnLocalize() {
    std::map<int, Callback> subscribers;
    {
        std::lock_guard<std::mutex> lock(subscribersMutex_);
        subscribers = onLocalize_;
    }
    for (auto& entry : subscribers) {
        if (entry.second) entry.second();
    }
}

// "assets/lang/0_en.txt" gives "0_en". A dot in first place is no extension, so ".txt" stays
// whole.
std::string Localization::languageFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    return name;
}

std::vector<std::string> Localization::defaultLanguageFiles() {
    // The position in this list is the language id, so reordering it changes what SetLanguage
    // selects.
    static const char* const files[] = {"0_en.txt", "1_fr.txt", "2_de.txt", "3_es.txt",
                                        "4_ja.txt", "5_ko.txt", "6_zh.txt"};
    std::vector<std::string> paths;
    for (const char* file : files) paths.push_back(assetPath(std::string("lang/") + file));
    return paths;
}

void Localization::resetForTests() {
    forgetInstance();
    clearLanguageOverride();
}

GameObject* addLocalizationObject(Runtime& runtime) {
    GameObject* object = runtime.createObject("Localization");
    object->addComponent<Localization>(Localization::defaultLanguageFiles(), true);
    return object;
}

}  // namespace hg
