// A replay file as --replay reads it. Properties: a refused file names its line; an accepted
// one writes a text that reads back as the same replay, and its inputs' steps never go back.
#include "fuzz_support.hpp"
#include "state/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    Replay replay;
    std::string error;
    if (!parseReplay(fuzz::text(data, size), "f", replay, error)) {
        fuzz::check(error.rfind("f:", 0) == 0, "a refusal names the file and line");
        return 0;
    }
    std::int64_t last = 0;
    for (const ReplayInput& in : replay.inputs) {
        fuzz::check(in.step >= last && in.step <= replay.steps, "inputs are in step order");
        fuzz::check(in.control.empty() != in.key.empty(), "an input is a control or a key");
        last = in.step;
    }
    const std::string text = replayText(replay);
    Replay again;
    fuzz::check(parseReplay(text, "f", again, error), "a written replay reads back");
    fuzz::check(replayText(again) == text, "a written replay reads back the same");
    return 0;
}
