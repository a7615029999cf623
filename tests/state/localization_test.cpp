/*
 * Exercises the Localization component: selecting a language, looking up keys, telling
 * subscribers, sharing one instance across scenes, and picking the language at start-up. Tests of
 * the component itself write small language files and attach it to a new object. The files are
 * parsed at the first selection, which a look-up makes by itself when no table is current. The
 * start-up tests use addLocalizationObject() and let GameManager::getInstance() select, so
 * override, stored choice and locale must be in place before that call.
 */
#include "state/localization.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/state_fixture.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Adds helpers for language files and components to StateTest, which supplies the runtime and the
// folder used here.
class LocalizationTest : public test::StateTest {
protected:
    // Writes a language file into the test's folder and returns its path.
    std::string languageFile(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // Binary mode keeps the line ends as given. The stream closes as the function returns, so
        // the caller gets the path of a finished file. A folder named inside `name` must exist
        // already.
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }
    // Seven small files whose "who" key names the language id.
    std::vector<std::string> sevenFiles() {
        std::vector<std::string> files;
        for (int id = 0; id < 7; ++id) {
            // File 3, for example, holds "who = language 3" and "only3 = here". The second key
            // exists in that file alone, which lets a test see that look-ups do not reach into
            // other languages.
            files.push_back(languageFile(std::to_string(id) + "_l.txt",
                                         "who = language " + std::to_string(id) + "\nonly" +
                                             std::to_string(id) + " = here\n"));
        }
        return files;
    }
    // The name matters to tests that create more than one object and must tell them apart.
    Localization* addLocalization(std::vector<std::string> files,
                                  const std::string& name = "Localization") {
        return runtime->createObject(name)->addComponent<Localization>(std::move(files), false);
    }
};

TEST_F(LocalizationTest, LookUpBeforeAnySelectionSelectsLanguageZero) {
    Localization* l = addLocalization(sevenFiles());
    int raised = 0;
    l->addOnLocalize([&] { ++raised; });
    // Adding the component parses nothing: both pointers stay null until something needs a table.
    EXPECT_EQ(l->data(), nullptr);
    EXPECT_EQ(l->CurrentData(), nullptr);
    // This look-up makes the selection itself, and subscribers hear of it as they would after
    // SetLanguage(), hence the count of one below.
    EXPECT_EQ(l->GetString("who"), "language 0");
    EXPECT_EQ(raised, 1);
    ASSERT_NE(l->data(), nullptr);
    EXPECT_EQ(l->data()->size(), 7u);  // every file is parsed at the first selection
    EXPECT_EQ(l->GetString("missing key"), "missing key");
}

TEST_F(LocalizationTest, SetLanguageSelectsByPositionAndIgnoresIdsBeyondTheList) {
    Localization* l = addLocalization(sevenFiles());
    int raised = 0;
    // The returned id is the handle that removeOnLocalize() takes further down.
    const int id = l->addOnLocalize([&] { ++raised; });
    l->SetLanguage(6);
    EXPECT_EQ(l->GetString("who"), "language 6");
    EXPECT_EQ(l->GetString("only6"), "here");
    EXPECT_EQ(l->GetString("only0"), "only0");  // a key of another language shows itself
    EXPECT_EQ(raised, 1);
    // With seven files the valid ids are 0 to 6. One past the end and one below the start both
    // leave the language as it is and raise no notice.
    l->SetLanguage(7);
    l->SetLanguage(-1);
    EXPECT_EQ(l->GetString("who"), "language 6");
    EXPECT_EQ(raised, 1);
    l->SetLanguage(2);
    EXPECT_EQ(l->GetString("who"), "language 2");
    EXPECT_EQ(raised, 2);
    l->removeOnLocalize(id);
    // The language does change here, but the subscriber has been removed and the count stays at 2.
    l->SetLanguage(3);
    EXPECT_EQ(raised, 2);
}

TEST_F(LocalizationTest, SetLanguageBeyondTheListStillBuildsTheTables) {
    Localization* l = addLocalization(sevenFiles());
    // The files are parsed even though id 7 selects none of them. As no table is current
    // afterwards, the next look-up falls back to language 0.
    l->SetLanguage(7);
    EXPECT_NE(l->data(), nullptr);
    EXPECT_EQ(l->CurrentData(), nullptr);
    EXPECT_EQ(l->GetString("who"), "language 0");
}

TEST_F(LocalizationTest, CurrentDataCanBeReplaced) {
    Localization* l = addLocalization(sevenFiles());
    // Sets the table without any selection. GetString() selects language 0 only when no table is
    // current, so the files are left alone.
    l->setCurrentData(std::make_shared<const LanguageTable>(LanguageTable{{"who", "replaced"}}));
    EXPECT_EQ(l->GetString("who"), "replaced");
    EXPECT_EQ(l->data(), nullptr);  // a current table set by hand needs no parsing
}

TEST_F(LocalizationTest, NoLanguageFileBoundAnswersWithTheKey) {
    // With no files even the fallback to language 0 has nothing to select. The current table stays
    // null and the key is the answer.
    Localization* l = addLocalization({});
    EXPECT_EQ(l->GetString("menu"), "menu");
    EXPECT_EQ(l->CurrentData(), nullptr);
}

TEST_F(LocalizationTest, DuplicateKeyStopsThatFileOnlyAndIsReportedOnce) {
    const std::string bad = languageFile("1_bad.txt", "who = first\nwho = second\nafter = never\n");
    const std::string good = languageFile("2_good.txt", "who = good\nafter = read\n");
    // The position in this list is the language id: base is 0, bad is 1 and good is 2.
    Localization* l = addLocalization({languageFile("0_base.txt", "who = base\n"), bad, good});
    const int errors = log::errorCount();
    CaptureStderr();
    l->SetLanguage(1);
    const std::string report = GetCapturedStderr();
    // All three files are parsed by this one selection, yet only the repeated key adds an error.
    EXPECT_EQ(log::errorCount(), errors + 1) << report;
    EXPECT_NE(report.find("1_bad.txt"), std::string::npos) << report;
    EXPECT_NE(report.find("line 2"), std::string::npos) << report;
    EXPECT_NE(report.find("\"who\""), std::string::npos) << report;
    EXPECT_EQ(l->GetString("who"), "first");  // the earlier value stays
    // The line that sets `after` follows the repeat and was not read, so the key shows itself.
    EXPECT_EQ(l->GetString("after"), "after");
    l->SetLanguage(2);
    EXPECT_EQ(l->GetString("after"), "read");  // the other files are built
}

TEST_F(LocalizationTest, MissingLanguageFileWarnsAndCaptionsShowTheirKeys) {
    // Only the path is formed; no such file is written.
    const std::string absent = (folder / "5_none.txt").string();
    Localization* l = addLocalization({languageFile("0_base.txt", "who = base\n"), absent});
    const int warnings = log::warningCount();
    CaptureStderr();
    l->SetLanguage(1);
    const std::string report = GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), warnings + 1) << report;
    EXPECT_NE(report.find(absent), std::string::npos) << report;
    // The missing file still holds position 1, with a table that has no keys. Were no table
    // current, the look-up would select language 0 and answer "base".
    EXPECT_EQ(l->GetString("who"), "who");
}

TEST_F(LocalizationTest, TwoFilesOfTheSameNameAreADataError) {
    std::filesystem::create_directories(folder / "other");
    const std::string first = languageFile("0_x.txt", "who = first\n");
    // Tables are stored under the file name without folder and extension, so both files claim the
    // name 0_x.
    const std::string second = languageFile("other/0_x.txt", "who = second\n");
    Localization* l = addLocalization({first, second});
    const int errors = log::errorCount();
    CaptureStderr();
    l->SetLanguage(1);
    const std::string report = GetCapturedStderr();
    EXPECT_EQ(log::errorCount(), errors + 1) << report;
    EXPECT_EQ(l->data()->size(), 1u);
    // Position 1 leads to the name 0_x as well, and so to the table of the first file.
    EXPECT_EQ(l->GetString("who"), "first");  // the later file never replaces the earlier one
}

TEST_F(LocalizationTest, LanguageFileNameIsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(Localization::languageFileName("/a/b/6_zh.txt"), "6_zh");
    EXPECT_EQ(Localization::languageFileName("0_en"), "0_en");
    // The folder has to be cut off before the extension: the only dot here belongs to the folder,
    // and cutting at it first would leave "dir".
    EXPECT_EQ(Localization::languageFileName("dir.d/x"), "x");
    // A backslash separates folders too, on whatever platform the test runs.
    EXPECT_EQ(Localization::languageFileName("C:\\lang\\1_fr.txt"), "1_fr");
}

TEST_F(LocalizationTest, TheShippedFilesServeEveryKeyInEveryLanguage) {
    Localization* l = runtime->createObject("Localization")
                          ->addComponent<Localization>(Localization::defaultLanguageFiles(), false);
    ASSERT_EQ(l->languages.size(), 7u);
    l->SetLanguage(6);
    EXPECT_NE(l->GetString(textkey::btnStart), textkey::btnStart);  // Chinese, not the key
    // Taken after the first selection, which parsed the files, so the count covers just the
    // switches and look-ups that follow. None of them may report anything.
    const int problems = log::errorCount() + log::warningCount();
    for (int id = 0; id < 7; ++id) {
        l->SetLanguage(id);
        for (const std::string& key : textkey::allTextKeys()) {
            // An ASSERT, because the next line goes through the pointer and a null would crash the
            // whole run.
            ASSERT_NE(l->CurrentData(), nullptr);
            const auto it = l->CurrentData()->find(key);
            ASSERT_NE(it, l->CurrentData()->end()) << "language " << id << " lacks the key " << key;
            EXPECT_EQ(l->GetString(key), it->second);
        }
    }
    EXPECT_EQ(log::errorCount() + log::warningCount(), problems);
    EXPECT_EQ(l->GetString(textkey::levelName(60)), textkey::levelName(60));  // no such level name
}

// --- The singleton -----------------------------------------------------------------------------

TEST_F(LocalizationTest, InstanceFindsTheObjectAndWarnsWhenThereIsNone) {
    EXPECT_FALSE(Localization::IsInstance());
    const int warnings = log::warningCount();
    CaptureStderr();
    EXPECT_EQ(Localization::Instance(), nullptr);
    // The static look-up works without an object and answers with the key.
    EXPECT_EQ(Localization::Get("menu"), "menu");
    const std::string report = GetCapturedStderr();
    // Instance() and Get() each report the missing object, hence two warnings.
    EXPECT_EQ(log::warningCount(), warnings + 2);
    EXPECT_NE(report.find("An instance of Localization is needed in the scene, but there is none."),
              std::string::npos);

    Localization* l = addLocalization(sevenFiles());
    EXPECT_TRUE(Localization::IsInstance());  // registered when it awoke
    EXPECT_EQ(Localization::Instance(), l);
    EXPECT_EQ(Localization::Get("who"), "language 0");
}

TEST_F(LocalizationTest, InstanceSearchesTheScenesWhenTheRegisteredObjectIsGone) {
    Localization* first = addLocalization(sevenFiles(), "first");
    EXPECT_EQ(Localization::Instance(), first);
    runtime->destroy(first->gameObject());
    // An object marked by destroy() goes away when the frame runs, so the registration is checked
    // only after it.
    runtime->frame();
    EXPECT_FALSE(Localization::IsInstance());
    // An object that awoke while the other was registered has given way; a new one registers.
    Localization* second = addLocalization(sevenFiles(), "second");
    EXPECT_EQ(Localization::Instance(), second);
    // Drops the registration while the object lives on, which leaves searching the scenes as the
    // only way to find it.
    Localization::forgetInstance();
    EXPECT_EQ(Localization::Instance(), second);  // found again by searching the scenes
}

TEST_F(LocalizationTest, TheObjectThatAwakesSecondDestroysItsOwnSceneObject) {
    // The builder captures `this` because it calls the fixture's sevenFiles(). Both components
    // therefore read the same seven paths.
    runtime->registerScene("two", [this](Runtime& rt) {
        rt.createObject("first")->addComponent<Localization>(sevenFiles(), false);
        rt.createObject("second")->addComponent<Localization>(sevenFiles(), false);
    });
    runtime->loadSceneNow("two");
    runtime->frame();
    EXPECT_NE(runtime->find("first"), nullptr);
    // The whole object is gone and not just its component, once the frame has carried out the
    // destruction.
    EXPECT_EQ(runtime->find("second"), nullptr);
    EXPECT_EQ(Localization::Instance()->gameObject(), runtime->find("first"));
}

// The real set-up: every scene builder adds the object; the first one lives through scene
// loads, so the language chosen at the first use of the game service holds in both scenes.
TEST_F(LocalizationTest, OneObjectForTheWholeRunKeepsTheStartUpSelection) {
    runtime->registerScene("MainMenu", [](Runtime& rt) { addLocalizationObject(rt); });
    runtime->registerScene("Game", [](Runtime& rt) { addLocalizationObject(rt); });
    runtime->loadSceneNow("MainMenu");
    Localization* kept = Localization::Instance();
    ASSERT_NE(kept, nullptr);
    // The first call creates the game service, and that selects the start-up language.
    GameManager::getInstance();
    const std::string chinese = kept->GetString("btnStart");
    // If the key itself came back, the comparisons after each scene load would prove nothing.
    ASSERT_NE(chinese, "btnStart");

    // Goes back and forth so that each scene is also entered with an object already alive from
    // before.
    for (const char* scene : {"Game", "MainMenu", "Game"}) {
        runtime->loadScene(scene);
        runtime->frame();  // loads the scene at the end of the frame
        runtime->frame();  // the new copy is removed at the end of this one
        EXPECT_EQ(runtime->activeSceneName(), scene);
        EXPECT_EQ(Localization::Instance(), kept) << scene;
        EXPECT_EQ(Localization::Get("btnStart"), chinese) << scene;
        int objects = 0;
        // The surviving object need not belong to the active scene, so all loaded scenes are
        // searched.
        for (const Scene* s : runtime->loadedScenes()) {
            s->visit(
                [&](GameObject& o) {
                    objects += o.getComponent<Localization>() != nullptr;
                    return true;
                },
                false);
        }
        EXPECT_EQ(objects, 1) << scene;
    }
}

TEST_F(LocalizationTest, StartUpSelectsLanguageSixByDefault) {
    addLocalizationObject(*runtime);
    GameManager::getInstance();
    Localization* l = Localization::Instance();
    // Compares pointers: the current table must be the very one stored under 6_zh and not merely
    // an equal copy.
    EXPECT_EQ(l->CurrentData(), l->data()->at("6_zh"));
}

TEST_F(LocalizationTest, LanguageOverrideReplacesTheStartUpSelection) {
    // Three candidates compete: the override 1, the stored choice 3 and the default 6. The
    // override must win, and the other two must come through unchanged.
    Localization::setLanguageOverride(1);
    prefs().setInt(prefkey::language, 3);  // a choice made in the game gives way for this run
    addLocalizationObject(*runtime);
    GameManager::getInstance();
    Localization* l = Localization::Instance();
    EXPECT_EQ(l->CurrentData(), l->data()->at("1_fr"));
    EXPECT_EQ(l->CurrentLanguage(), 1);
    EXPECT_EQ(GameData::getInstance().GetSystemLaguage(), 6);  // the default itself is unchanged
    EXPECT_EQ(prefs().getInt(prefkey::language, -1), 3);       // and so is the stored choice
}

// The start-up language: the one chosen in the game, else the system's when the game has it,
// else Chinese (6). A stored store without the key starts as the system says.
struct StartUpCase {
    // Given to the LC_ALL environment variable.
    const char* locale;
    int stored;  // -1: no choice stored
    // The key in data(), which is the name of the language file without its extension.
    const char* table;
};
// Portuguese is not among the seven languages and "C" names none, so both end at 6_zh. With a
// German locale and a stored 0 the result is 0_en, because 0 is a real choice and must not be
// taken for "nothing stored".
const StartUpCase startUpCases[] = {
    {"de_DE.UTF-8", -1, "2_de"}, {"ja_JP.UTF-8", -1, "4_ja"}, {"pt_BR.UTF-8", -1, "6_zh"},
    {"C", -1, "6_zh"},           {"de_DE.UTF-8", 0, "0_en"},  {"C", 5, "5_ko"},
    {"en_GB", 6, "6_zh"},
};

TEST_F(LocalizationTest, StartUpTakesTheStoredChoiceElseTheSystemLanguageElseChinese) {
    for (const StartUpCase& c : startUpCases) {
        SCOPED_TRACE(std::string(c.locale) + " stored " + std::to_string(c.stored));
        // The selection is made at the first use of the game service, so each case needs a start
        // of its own.
        restart();
        test::ScopedEnv locale("LC_ALL", c.locale);
        // For -1 the key is not written at all, which differs from storing -1: the next test
        // expects a warning for that.
        if (c.stored >= 0) prefs().setInt(prefkey::language, c.stored);
        addLocalizationObject(*runtime);
        GameManager::getInstance();
        Localization* l = Localization::Instance();
        EXPECT_EQ(l->CurrentData(), l->data()->at(c.table));
    }
}

TEST_F(LocalizationTest, AStoredChoiceOutsideTheLanguagesWarnsAndIsPassedOver) {
    // 7 is the first id past the seven languages, and -1 is here a value that really is stored.
    for (int stored : {7, -1, 99}) {
        SCOPED_TRACE(stored);
        restart();
        test::ScopedEnv locale("LC_ALL", "fr_FR.UTF-8");
        prefs().setInt(prefkey::language, stored);
        addLocalizationObject(*runtime);
        const int warnings = log::warningCount();
        CaptureStderr();
        GameManager::getInstance();
        const std::string report = GetCapturedStderr();
        EXPECT_EQ(log::warningCount(), warnings + 1) << report;
        Localization* l = Localization::Instance();
        // The choice passed over gives way to the system's French, not straight to Chinese.
        EXPECT_EQ(l->CurrentData(), l->data()->at("1_fr"));
    }
}

TEST_F(LocalizationTest, LanguageOverrideBeyondTheFilesWarnsAndKeepsTheDefault) {
    Localization::setLanguageOverride(9);
    addLocalizationObject(*runtime);
    const int warnings = log::warningCount();
    CaptureStderr();
    GameManager::getInstance();
    const std::string report = GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), warnings + 1) << report;
    // The report names the id that was asked for.
    EXPECT_NE(report.find("language 9"), std::string::npos) << report;
    Localization* l = Localization::Instance();
    EXPECT_EQ(l->CurrentData(), l->data()->at("6_zh"));
}

TEST_F(LocalizationTest, ACloneCopiesTablesButNotSubscribers) {
    Localization* l = addLocalization(sevenFiles());
    int raised = 0;
    l->addOnLocalize([&] { ++raised; });
    l->SetLanguage(4);
    // Both copies stand alone and are not attached to any object.
    const Localization copy(*l);
    EXPECT_EQ(copy.CurrentData(), l->CurrentData());
    EXPECT_EQ(copy.languages, l->languages);
    Localization other(*l);
    other.SetLanguage(5);
    // The one notice came from SetLanguage(4). Had the copy taken over the subscriber, selecting 5
    // on it would have made this 2.
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace hg
