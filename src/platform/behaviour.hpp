#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/message.hpp"
#include "platform/routine.hpp"

namespace hg {

class Collider;
class GameObject;

// What a behaviour learns when its object's collider starts touching another.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    Vec3 point;                        // a contact point in world space
};

// Game logic attached to an object. The runtime calls only the per-step hooks a class overrides.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy (for a clone) is a new behaviour: started afresh, registered afresh.
    Behaviour(const Behaviour& other) : Component(other), skipHooks_(other.skipHooks_) {}

    Behaviour* asBehaviour() override { return this; }

    // Messages this class answers (see MessageTable); the default answers none.
    virtual const MessageTable& messages() const;

    // Per-step hooks.
    virtual void start() {}
    virtual void fixedUpdate() { skipHooks_ |= kFixedUpdate; }
    virtual void update() { skipHooks_ |= kUpdate; }
    virtual void lateUpdate() { skipHooks_ |= kLateUpdate; }
    // Contacts and events.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onApplicationQuit() {}

    // Asks the memory for what this behaviour's routines read when they go on, reading nothing
    // that decides anything: in a crowd the scheduler calls it a few routines ahead, so that
    // their reads overlap instead of waiting in turn. The default asks for nothing.
    virtual void prefetchForRoutines() const {}

    // Timed routines, owned by this behaviour and ended with its object's activation.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // Convenience: messages to this behaviour's own object.
    void sendMessage(const std::string& name, MessageArg arg = {},
                     Receiver receiver = Receiver::Required);

private:
    friend class Runtime;
    enum : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    unsigned skipHooks_ = 0;
    bool started_ = false;
    int registryIndex_ = -1;
    int hookIndex_[3] = {-1, -1, -1};  // place in the runtime's list of each per-step hook
};

}  // namespace hg
