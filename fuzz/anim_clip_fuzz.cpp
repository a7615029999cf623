// An animation file. Properties: every index the controller holds points into its states, and a
// pose at any clip time shows a frame the clip has.
#include <cmath>

#include "fuzz_support.hpp"
#include "platform/anim/anim_loader.hpp"

namespace {

// Parses the input as an animation controller, returns early when the parser reports an error, and
// otherwise checks the default state, each state through checkState and each transition; the first
// broken property aborts the run.
bool validState(int index, const hg::AnimController& c) {
    return index >= 0 && index < static_cast<int>(c.states.size());
}

void checkState(const hg::AnimState& s, const hg::AnimController& c) {
    using hg::fuzz::check;
    check(s.length > 0 && std::isfinite(s.length), "a clip lasts a finite time above 0");
    check(s.frames >= 1, "a clip has a frame");
    check(s.next == -1 || validState(s.next, c), "the state after a clip exists");
    // With a length of 2 the times are 0, 1, 2, 7.4, -1 and 1e9, so poses are also asked for
    // before the start and far past the end.
    for (double t : {0.0, 0.5 * s.length, 1.0 * s.length, 3.7 * s.length, -1.0, 1e9}) {
        const hg::Pose pose = s.poseAt(t);
        check(pose.frame >= 0 && pose.frame < s.frames, "a pose shows a frame of the clip");
    }
    std::vector<const hg::AnimEvent*> events;
    s.eventsBetween(0, 2.5 * s.length, events);
    // Each pointer must lie inside s.events itself, so an event copied elsewhere fails.
    for (const hg::AnimEvent* e : events)
        check(e >= s.events.data() && e < s.events.data() + s.events.size(),
              "events are the clip's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    AnimController c;
    if (!parseAnimController(fuzz::text(data, size), c).empty()) return 0;
    fuzz::check(validState(c.defaultState, c), "the default state exists");
    for (const AnimState& s : c.states) checkState(s, c);
    for (const AnimTransition& t : c.transitions) {
        // A source of -1 names no state and is accepted, but the target must be a real index.
        fuzz::check(t.from == -1 || validState(t.from, c),
                    "a transition leaves a state that exists");
        fuzz::check(validState(t.to, c), "a transition reaches a state that exists");
    }
    return 0;
}
