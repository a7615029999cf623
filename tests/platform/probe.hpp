/*
 * A behaviour for tests that appends one line of the form label:hook to a journal owned by the
 * test for each hook or message it receives. Several probes can share one journal, which then
 * shows the order of calls between them, and count() looks a probe's own lines up again.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.hpp"

namespace hg::test {

// Records the hooks and messages it receives, in order, into a shared log.
class Probe : public Cloneable<Probe, Behaviour> {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int value = 0;  // a plain field, to check that clones copy it

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void ping() { note("ping"); }
    void hurt(int amount) {
        value -= amount;
        note("hurt " + std::to_string(amount));
    }
    void say(const std::string& text) { note("say " + text); }
    const MessageTable& messages() const override {
        static const MessageTable table = {
            {"ping", &Probe::ping}, {"hurt", &Probe::hurt}, {"say", &Probe::say}};
        return table;
    }

    // The whole line must match: after hurt(3), count("hurt 3") finds "probe:hurt 3" but
    // count("hurt") finds nothing.
    int count(const std::string& hook) const {
        int n = 0;
        if (!journal) return 0;
        for (const auto& line : *journal) n += line == label + ":" + hook;
        return n;
    }

private:
    // Without a journal nothing is recorded, though hurt() still lowers value.
    void note(const std::string& hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

}  // namespace hg::test
