#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/game_app.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

// Sets an environment variable for one scope and restores the old value after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Temporary folders that cannot be made: one that does not exist, one that takes no new folder.
const char* const unusableTempFolders[] = {"/proc", "/nonexistent-houseguard-tmp"};

// The headless demo keeps the player's progress apart in a temporary folder; when none can be
// made it stops with an error instead of playing in the player's own data folder.
TEST(GameApp, HeadlessDemoWithoutATemporaryFolderStopsAndLeavesThePlayersDataAlone) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("hg-demo-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ScopedEnv data("XDG_DATA_HOME", home.c_str());
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const char* tmp : unusableTempFolders) {
        ScopedEnv tmpdir("TMPDIR", tmp);
        test::StateTest::forgetSingletons();
        Options options;
        options.headless = true;
        options.maxSeconds = 1;
        EXPECT_EQ(runGame(options), 1) << tmp;
        EXPECT_FALSE(std::filesystem::exists(home / "houseguard")) << tmp;
        std::filesystem::remove_all(home / "houseguard");
    }
    test::StateTest::forgetSingletons();
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace hg
