#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/message.hpp"

namespace hg {

// A call made when playback passes a clip time: the named message goes, receiver optional, to
// the behaviours of the animated object (the hit frame calls "attackTrigger" this way).
struct AnimEvent {
    float time = 0;        // seconds into the clip, at playback speed 1
    std::string function;  // message name
    MessageArg argument;   // none, a whole number or a text
};

// One key of the part pose: where the drawing sits (world units, x forward, y up) and how far
// it leans (degrees, counter-clockwise) at a clip time.
struct PoseKey {
    float time = 0;
    Vec2 offset;
    float angle = 0;
};

// What a renderer shows of the clip at one moment.
struct Pose {
    int frame = 0;  // sprite frame index, 0..frames-1
    Vec2 offset;    // added to the drawing's position; x mirrors with the sprite's flip
    float angle = 0;
};

// One state of a controller and the clip it plays.
struct AnimState {
    std::string name;
    float length = 1;  // clip length in seconds at playback speed 1
    bool loop = true;
    int frames = 1;
    std::vector<PoseKey> keys;      // by time
    std::vector<AnimEvent> events;  // by time
    int next = -1;  // non-looping clip: the state that follows its end; -1 holds the last pose

    Pose poseAt(double clipTime) const;
    // Events played in the interval [from, to) of time spent in this state (over all loops).
    // A non-looping clip also plays an event at its very end once `to` reaches it.
    void eventsBetween(double from, double to, std::vector<const AnimEvent*>& out) const;
    // A looping clip: the earliest time at or after `from` at which eventsBetween would play an
    // event, so that no interval [from, to) with to at most that plays one; infinity when none
    // ever plays. Any other clip: -infinity (ask eventsBetween).
    double nextEventAt(double from) const;
};

// A state change: from one state (or any, from = -1) to another, taken at the first update
// where its trigger is set and its integer condition holds. A state never transitions to itself.
struct AnimTransition {
    int from = -1;
    int to = 0;
    std::string trigger;    // empty: no trigger needed
    std::string parameter;  // empty: no integer condition
    int equals = 0;
};

// The states, transitions and parameters of one kind's animation file.
struct AnimController {
    std::string name;
    float speed = 1;  // playback speed of the file; multiplies the Animator's own
    int defaultState = 0;
    std::map<std::string, int> parameters;  // integer parameters and their starting values
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    int stateIndex(const std::string& name) const;  // -1 when absent
};

}  // namespace hg
