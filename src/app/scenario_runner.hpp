#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_bindings.hpp"
#include "app/scenario_syntax.hpp"

namespace hg {

class GameObject;
class Runtime;

// Runs a scenario script headless: one command a line, checks with `expect`.
// Exit codes: 0 every expectation held, 1 an expectation failed, 2 a script error.
class ScenarioRunner {
public:
    ScenarioRunner(Runtime& runtime, ScenarioBindings bindings, std::ostream& out,
                   std::ostream& err);

    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& fileName);

    // Objects matching a path ("name", "a/b/name" matched from the end, or "tag:TAG"), over the
    // loaded scenes, active or not, templates left out; in scene order.
    std::vector<GameObject*> match(const std::string& path) const;
    GameObject* pick(const std::string& path) const;  // first active match, else first match
    // Reads a probe as `expect` does ("scene", "coin", "pref:KEY", ...); false with `error` for
    // an unknown one.
    bool probe(const std::string& name, ScenarioValue& out, std::string& error) const;

private:
    using Tokens = std::vector<ScriptToken>;  // the command word, then its arguments
    struct Failure {
        int code = 0;  // the exit code: 1 a failed expectation, 2 a script error
        std::string message;
    };
    struct Command {
        const char* name;
        Failure (ScenarioRunner::*run)(const Tokens& t);
    };
    static const std::vector<Command>& commands();  // every command a script may use

    Failure runLine(const std::string& line);
    Failure execute(const Tokens& t);
    Failure commandSeed(const Tokens& t);
    Failure commandLoad(const Tokens& t);
    Failure commandLevel(const Tokens& t);
    Failure commandFrames(const Tokens& t);
    Failure commandSteps(const Tokens& t);
    Failure commandWait(const Tokens& t);
    Failure commandClick(const Tokens& t);
    Failure commandKey(const Tokens& t);
    Failure commandScreenshot(const Tokens& t);
    Failure commandSend(const Tokens& t);
    Failure commandPref(const Tokens& t);
    Failure commandSet(const Tokens& t);
    Failure commandTimescale(const Tokens& t);
    Failure commandSpawn(const Tokens& t);
    Failure commandExpect(const Tokens& t);
    Failure commandPrint(const Tokens& t);
    Failure commandAutoplay(const Tokens& t);
    void runFrames(int count);

    Runtime& rt_;
    ScenarioBindings bindings_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace hg
