#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "state/language_table.hpp"
#include "state/singleton.hpp"

// Captions by text key in the table of the current language. One Localization
// object serves the whole run: addLocalizationObject puts it into every scene, the first one
// registers and survives scene loads, and the copy of a later scene gives way to it. The game
// service selects the language once, when it is first used (GameManager::initLocalize).
namespace hg {

class Runtime;

class Localization : public Cloneable<Localization, Singleton<Localization>> {
public:
    static constexpr const char* kSingletonName = "Localization";
    using Callback = std::function<void()>;

    // --- Fields, in declared order ---------------------------------------------------------
    // onLocalize: raised after each change of the current table (addOnLocalize below).
    std::vector<std::string>
        languages;  // language files bound in the scene; the id is the position
    // data: all tables by language file name; none until the first language selection (data()).
    // CurrentData: the current table; none until a language is selected (CurrentData()).
    bool keepAcrossScenes = false;  // scene set-up: the registered object survives scene loads

    Localization() = default;
    Localization(std::vector<std::string> languageFiles, bool keepAcrossScenes);
    Localization(const Localization& other);  // copies files and tables, not the subscribers

    // The text of `key` in the current table, or `key` itself when the table lacks it. Selects
    // language 0 first when no table is current and at least one file is bound.
    std::string GetString(const std::string& key);
    // GetString(key) of Instance(); `key` itself when there is no localization object.
    static std::string Get(const std::string& key);
    // Makes the table of language file `id` current and raises onLocalize; an id outside the
    // list changes nothing and raises nothing. Parses every file on the first call.
    void SetLanguage(int id);
    // The id of the current table's language file; -1 while none is current.
    int CurrentLanguage() const;
    // Parses every language file into data, in list order. A file whose name was seen before is
    // reported and skipped; a missing file gives an empty table (its captions show their keys).
    void Generate();

    // onLocalize: subscribe (returns an id for removal) and unsubscribe; safe from any thread.
    int addOnLocalize(Callback callback);
    void removeOnLocalize(int id);

    // CurrentData: read (nullptr: none) or replace the current table.
    std::shared_ptr<const LanguageTable> CurrentData() const { return currentData_; }
    void setCurrentData(std::shared_ptr<const LanguageTable> table) {
        currentData_ = std::move(table);
    }
    // data: nullptr until Generate has run.
    using TableMap = std::map<std::string, std::shared_ptr<const LanguageTable>>;
    const TableMap* data() const { return data_ ? &*data_ : nullptr; }

    // The table name of a language file: its file name without folder and extension.
    static std::string languageFileName(const std::string& path);
    // The game's seven language files in id order: assets/lang/0_en.txt .. 6_zh.txt.
    static std::vector<std::string> defaultLanguageFiles();

    // --- Start-up language override (the --lang option) ---------------------------------------
    // When set, GameManager::initLocalize selects this id instead of GetSystemLaguage's.
    static void setLanguageOverride(int id) { languageOverride_ = id; }
    static void clearLanguageOverride() { languageOverride_.reset(); }
    static std::optional<int> languageOverride() { return languageOverride_; }

    // Test support: forgets the registered object and the override.
    static void resetForTests();

    void awake() override;

private:
    void raiseOnLocalize();

    std::optional<TableMap> data_;
    std::shared_ptr<const LanguageTable> currentData_;
    std::mutex subscribersMutex_;
    std::map<int, Callback> onLocalize_;
    int nextSubscriberId_ = 1;
    static inline std::optional<int> languageOverride_;
};

// Creates the scene object "Localization" with the game's seven language files, kept across
// scene loads. Every scene builder calls it, first, so that the object exists before any
// behaviour asks for the game service; in the second scene the new copy gives way to the kept one.
GameObject* addLocalizationObject(Runtime& runtime);

}  // namespace hg
