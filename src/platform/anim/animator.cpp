/*
 * Moves an object through the states of its controller and calls the functions its clips name. A
 * fixed step first tries the transitions, then moves the clip time on and sends the events passed
 * on the way. The controller data is shared and read-only; entry points that use it call
 * ensureLoaded() first, which fetches it again when the controller name has changed. The settled
 * flag and the remembered next event time spare quiet steps a search, and enter() resets both.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>

#include "platform/anim/anim_library.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"

namespace hg {

// Const, with mutable fields, so that getters such as pose() can load on first use.
void Animator::load() const {
    data_ = Runtime::current().system<AnimationLibrary>().get(controller);
    loadedName_ = controller;
    settled_ = false;
    // The file gives starting values; parameters the game already set keep theirs.
    for (const auto& [name, value] : data_->parameters) {
        if (!findInteger(name)) ints_.push_back({name, value});
    }
    enter(data_->defaultState);
}

const AnimController& Animator::data() const {
    ensureLoaded();
    return *data_;
}

void Animator::enter(int state) const {
    state_ = state;
    time_ = 0;
    settled_ = false;
    nextEventKnown_ = false;
}

void Animator::setTrigger(const std::string& name) {
    if (!triggers_.findIf([&](const std::string& t) { return t == name; }))
        triggers_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) {
    triggers_.eraseIf([&](const std::string& t) { return t == name; });
}

int* Animator::findInteger(const std::string& name) const {
    IntParameter* p = ints_.findIf([&](const IntParameter& each) { return each.first == name; });
    return p ? &p->second : nullptr;
}

void Animator::setInteger(const std::string& name, int value) {
    ensureLoaded();
    int* held = findInteger(name);
    // A new parameter starts at 0, the value conditionHolds assumes for a missing one, so setting
    // it to 0 changes no condition and leaves settled_ as it is.
    if (!held) held = &ints_.push_back({name, 0}).second;
    if (*held != value) settled_ = false;
    *held = value;
}

int Animator::getInteger(const std::string& name) const {
    ensureLoaded();
    const int* held = findInteger(name);
    return held ? *held : 0;
}

// Naming the current state restarts its clip. Pending triggers are kept, so the next step may
// already move on.
bool Animator::play(const std::string& state) {
    int index = data().stateIndex(state);
    if (index < 0) return false;
    enter(index);
    return true;
}

const std::string& Animator::currentState() const {
    ensureLoaded();
    return data_->states[state_].name;
}

double Animator::stateTime() const {
    ensureLoaded();
    return time_;
}

float Animator::playbackRate() const { return speed * data().speed; }

Pose Animator::pose() const {
    ensureLoaded();
    return data_->states[state_].poseAt(time_);
}

void Animator::onEnable() {
    // Re-enabled objects start over from the default state, as a fresh clone does.
    triggers_.clear();
    // With nothing loaded yet, the first use enters the default state. Integer parameters keep
    // their values.
    if (data_) enter(data_->defaultState);
}

void Animator::fixedUpdate() {
    ensureLoaded();
    applyTransitions();
    advance(static_cast<double>(Time::deltaTime()) * (speed * data_->speed));  // playbackRate()
}

bool Animator::conditionHolds(const AnimTransition& t) const {
    if (!t.trigger.empty() &&
        !triggers_.findIf([&](const std::string& each) { return each == t.trigger; }))
        return false;
    if (t.parameter.empty()) return true;
    const int* held = findInteger(t.parameter);
    return (held ? *held : 0) == t.equals;
}

void Animator::applyTransitions() {
    if (settled_ && triggers_.empty()) return;
    for (const AnimTransition& t : data_->transitions) {
        // A transition into the current state is passed over, so a repeated "attack" does not
        // restart the clip, and a later entry may fire instead.
        if ((t.from >= 0 && t.from != state_) || t.to == state_ || !conditionHolds(t)) continue;
        enter(t.to);
        triggers_.clear();
        // One transition per step at most; settled_ is still false after enter(), so the next step
        // looks again from the new state.
        return;
    }
    // Nothing fired: with no trigger, nothing will until the state or a parameter changes.
    settled_ = true;
    triggers_.clear();
}

void Animator::advance(double clipSeconds) {
    if (clipSeconds <= 0) return;
    const AnimState& now = data_->states[state_];
    if (!nextEventKnown_) {
        nextEventAt_ = now.nextEventAt(time_);
        nextEventKnown_ = true;
    }
    std::vector<const AnimEvent*>& due = due_;
    due.clear();
    // From 0.40, a step of 0.02 ends at 0.42, before an event at 0.45, and skips the search; from
    // 0.44 it ends at 0.46 and searches.
    if (!(time_ + clipSeconds <= nextEventAt_)) now.eventsBetween(time_, time_ + clipSeconds, due);
    if (due.empty()) {
        time_ += clipSeconds;
        bool ended = !now.loop && time_ >= now.length;
        if (ended) time_ = now.length;
        // Time beyond the end is dropped: the next state starts at 0.
        if (ended && now.next >= 0) enter(now.next);
        return;
    }
    nextEventKnown_ = false;  // the events now played were the known next one
    // The pointers in `due` and the reference `s` lead into this controller, so it must outlive a
    // reload during dispatch.
    std::shared_ptr<const AnimController> keep = data_;  // handlers may switch the file
    const AnimState& s = keep->states[state_];
    int playing = state_;
    // Moved before the handlers run, so that a state entered by one of them keeps its time of 0.
    time_ += clipSeconds;
    bool ended = !s.loop && time_ >= s.length;
    if (ended) time_ = s.length;
    bool carriedOn = dispatch(due, playing);
    due.clear();  // so that a clone copies none
    if (!carriedOn) return;
    if (ended && s.next >= 0 && state_ == playing) enter(s.next);
}

// Sends the events in order; stops when a handler ends this animator's play or changes state.
bool Animator::dispatch(const std::vector<const AnimEvent*>& events, int state) {
    ObjectHandle self(gameObject());
    for (const AnimEvent* e : events) {
        self->sendMessage(e->function, e->argument, Receiver::Optional);
        if (!self || !isActiveAndEnabled() || state_ != state || loadedName_ != controller)
            return false;
    }
    return true;
}

}  // namespace hg
