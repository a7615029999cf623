#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "state/game_manager.hpp"
#include "state/game_service_seam.hpp"
#include "state/localization.hpp"
#include "state/scoped_env.hpp"
#include "state/sound_seam.hpp"

namespace hg::test {

// A fresh runtime whose preference store is opened on an empty temporary data folder, with the
// process-wide singletons and seams of the game state forgotten before and after each test. The
// locale reads as none of the game's languages, so that the start-up language is Chinese (6)
// whatever the machine's own locale; a test that wants a system language sets LC_ALL.
class StateTest : public ::testing::Test {
public:
    static void forgetSingletons() {
        GameManager::resetForTests();
        Localization::resetForTests();
        setGameService(nullptr);
        setSoundPlayback(nullptr);
    }

protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("hg-state-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        forgetSingletons();
        neutralLocale = std::make_unique<ScopedEnv>("LC_ALL", "C");
        runtime = std::make_unique<Runtime>();
        runtime->prefs().open(folder.string());
    }
    void TearDown() override {
        runtime.reset();
        forgetSingletons();
        neutralLocale.reset();
        std::filesystem::remove_all(folder);
    }

    // A new run of the game on the same data folder: new runtime, store read from the file.
    void restart() {
        runtime.reset();
        forgetSingletons();
        runtime = std::make_unique<Runtime>();
        runtime->prefs().open(folder.string());
    }

    void writePrefsFile(const std::string& text) const {
        std::ofstream out(folder / "prefs.json", std::ios::binary);
        out << text;
    }

    Prefs& prefs() { return runtime->prefs(); }

    std::filesystem::path folder;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ScopedEnv> neutralLocale;
};

}  // namespace hg::test
