/*
 * Forwards a behaviour's routine calls to the run's scheduler, with the behaviour as owner, and
 * its messages to its own object. The stop and query calls use Runtime::current() without checking
 * first, so they need a runtime.
 */
#include "platform/behaviour.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {

const MessageTable& Behaviour::messages() const {
    static const MessageTable none;
    return none;
}

void Behaviour::startRoutine(const std::string& name, Routine routine) {
    // Routines of inactive objects do not start, as they would end at once.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Runtime::current().routines().start(this, name, std::move(routine));
}

void Behaviour::stopRoutine(const std::string& name) {
    Runtime::current().routines().stop(this, name);
}

void Behaviour::stopAllRoutines() { Runtime::current().routines().stopAll(this); }

bool Behaviour::isRoutineRunning(const std::string& name) const {
    return Runtime::current().routines().isRunning(this, name);
}

void Behaviour::sendMessage(const std::string& name, MessageArg arg, Receiver receiver) {
    // Without an object the message is dropped silently, even when a receiver is required.
    if (gameObject()) gameObject()->sendMessage(name, std::move(arg), receiver);
}

}  // namespace hg
