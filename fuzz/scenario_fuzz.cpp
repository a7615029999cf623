// A scenario script, run by the scenario runner on a small scene of its own (a canvas with a
// panel, a button and a label, an enemy and the templates). Property: every script ends with
// one of the runner's exit codes. Scripts that ask for long runs (frames, steps or wait beyond
// a few hundred) are skipped, as they would only spend the fuzzer's time.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/scenario_runner.hpp"
#include "fuzz_support.hpp"
#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"

namespace {

using namespace hg;

void buildScene(Runtime& rt) {
    GameObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* panel = rt.createObject("Panel", canvas);
    panel->addComponent<UiRect>();
    rt.createObject("TextCount", panel)->addComponent<Text>()->text = "0";
    GameObject* button = rt.createObject("btnPlus", panel);
    button->addComponent<UiRect>();
    button->addComponent<Image>();
    button->addComponent<Button>()->target = panel;
    rt.createObject("Label", button)->addComponent<Text>()->text = "+";
    GameObject* zombie = rt.createObject("zombie1");
    zombie->setTag("enemy");
    rt.createObject("zombie1", rt.createObject("templates"))->setTag("enemy");
}

// The run-time commands with a count, and whether `line` asks for more than the limit.
bool asksForALongRun(const std::string& line) {
    std::istringstream words(line);
    std::string command, count;
    words >> command >> count;
    if (command != "frames" && command != "steps" && command != "wait") return false;
    char* end = nullptr;
    const double n = std::strtod(count.c_str(), &end);
    return !(n >= -1 && n <= 300);
}

bool skipped(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (asksForALongRun(line)) return true;
    }
    return false;
}

// A scratch data folder for the whole run, removed when it ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "houseguard-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Each script starts from an empty store, so that a run does not depend on the ones before.
const std::string& emptyDataFolder() {
    static ScratchFolder folder;
    std::error_code ec;
    std::filesystem::remove(folder.path + "/prefs.json", ec);
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script = fuzz::text(data, size);
    if (skipped(script)) return 0;
    // Saves go to a scratch folder; syncing each of them to disk would only slow the fuzzer.
    FileCalls noSync;
    noSync.syncFile = [](int) { return 0; };
    noSync.syncFolder = [](int) { return 0; };
    ScopedFileCalls calls(noSync);
    log::setQuiet(true);
    Runtime rt;
    rt.prefs().open(emptyDataFolder());
    rt.registerScene("Test", buildScene);
    std::ostringstream out, err;
    ScenarioRunner runner(rt, {}, out, err);
    const int code = runner.runText(script, "fuzz");
    fuzz::check(code == 0 || code == 1 || code == 2, "a script ends with the runner's exit codes");
    return 0;
}
