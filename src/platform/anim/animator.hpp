#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/anim_clip.hpp"
#include "platform/anim/short_list.hpp"
#include "platform/behaviour.hpp"

namespace hg {

// Plays one kind's animation file on its object (a unit's child "body"). Triggers and integer
// parameters move it between states; clip events call named functions on the object's own
// behaviours (the hit frame calls "attackTrigger" of attackDetecetor). Playback advances on
// every physics step, in lockstep with the units' movement: a hit lands on the same step at every
// game speed, and playback stands still while the time scale is 0.
class Animator final : public Cloneable<Animator, Behaviour> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Animator;
    ComponentKind kind() const override { return kKind; }
    explicit Animator(std::string controllerName = "") : controller(std::move(controllerName)) {}

    std::string controller;  // file assets/anim/<controller>.json, read on first use
    float speed = 1.0f;      // playback speed; multiplies the file's own speed

    // A trigger is consumed by the next step, whether or not a transition takes it.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;  // 0 for a parameter never set
    // Jumps to a state from the start of its clip; false when the file has no such state.
    bool play(const std::string& state);

    const std::string& currentState() const;
    double stateTime() const;    // clip seconds played in the current state, over all loops
    float playbackRate() const;  // speed × the file's speed
    Pose pose() const;           // what the renderer shows now
    const AnimController& data() const;

    void onEnable() override;
    void fixedUpdate() override;

private:
    // Loads the file when none is loaded or `controller` names another one (the names are
    // compared inline: this runs at every step of every animator).
    void ensureLoaded() const {
        if (!data_ || loadedName_.size() != controller.size() ||
            !std::equal(controller.begin(), controller.end(), loadedName_.begin()))
            load();
    }
    void load() const;
    void enter(int state) const;
    void applyTransitions();
    bool conditionHolds(const AnimTransition& t) const;
    void advance(double clipSeconds);
    bool dispatch(const std::vector<const AnimEvent*>& events, int state);

    mutable std::shared_ptr<const AnimController> data_;
    mutable std::string loadedName_;
    mutable int state_ = -1;
    mutable double time_ = 0;
    // No transition can fire until a trigger is set, a parameter changes or the state changes:
    // the last look found none for the state and parameters as they still are.
    mutable bool settled_ = false;
    // The clip time of the state's next event (AnimState::nextEventAt), while known.
    mutable double nextEventAt_ = 0;
    mutable bool nextEventKnown_ = false;
    std::vector<const AnimEvent*> due_;  // advance's events of a step, kept for its room
    // The triggers set since the last step (a unit sets one at a time), and the integer
    // parameters (a handful per controller), both kept inside the animator.
    ShortList<std::string, 2> triggers_;
    using IntParameter = std::pair<std::string, int>;
    mutable ShortList<IntParameter, 2> ints_;
    int* findInteger(const std::string& name) const;
};

}  // namespace hg
