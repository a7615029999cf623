#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_bindings.hpp"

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
    struct Token {
        std::string text;
        bool quoted = false;
    };
    struct Failure {
        int code = 0;
        std::string message;
    };
    Failure execute(const std::vector<Token>& t);
    Failure commandFrames(const std::vector<Token>& t);
    Failure commandClick(const std::vector<Token>& t);
    Failure commandSend(const std::vector<Token>& t);
    Failure commandPref(const std::vector<Token>& t);
    Failure commandSet(const std::vector<Token>& t);
    Failure commandSpawn(const std::vector<Token>& t);
    Failure commandExpect(const std::vector<Token>& t);
    Failure commandPrint(const std::vector<Token>& t);
    bool probeObject(const std::string& kind, const std::string& path, ScenarioValue& out,
                     std::string& error) const;
    static std::vector<Token> tokenize(const std::string& line, std::string& error);
    void runFrames(int count);

    Runtime& rt_;
    ScenarioBindings bindings_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace hg
