#include "platform/routine.hpp"

#include <exception>

#include "platform/log.hpp"
#include "platform/time.hpp"

namespace hg {

void Routine::promise_type::unhandled_exception() {
    log::error("a routine threw an exception; the game does not use exceptions");
    std::terminate();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitingFrame = false;
    h.promise().resumeAt = Time::time() + seconds;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().waitingFrame = true; }

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

void RoutineScheduler::start(Behaviour* owner, const std::string& name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    entries_.push_back({owner, name, h, frame_});
    // Run at once up to the first wait; the entry may move if the routine starts another.
    std::size_t index = entries_.size() - 1;
    resume(entries_[index]);
}

void RoutineScheduler::resume(Entry& e) {
    e.running = true;
    Routine::Handle h = e.handle;
    h.resume();
    // The entry vector may have grown during the resume; find the entry again by its handle.
    for (Entry& after : entries_) {
        if (after.handle != h) continue;
        after.running = false;
        if (h.done() || after.dead) kill(after);
        break;
    }
}

void RoutineScheduler::kill(Entry& e) {
    e.dead = true;
    if (e.running || !e.handle) return;
    e.handle.destroy();
    e.handle = nullptr;
}

void RoutineScheduler::stop(Behaviour* owner, const std::string& name) {
    for (Entry& e : entries_) {
        if (e.owner == owner && e.name == name && !e.dead) kill(e);
    }
    compact();
}

void RoutineScheduler::stopAll(Behaviour* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner && !e.dead) kill(e);
    }
    compact();
}

bool RoutineScheduler::isRunning(const Behaviour* owner, const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.owner == owner && e.name == name && !e.dead) return true;
    }
    return false;
}

void RoutineScheduler::runDue(double gameTime, long long frame) {
    frame_ = frame;
    walking_ = true;
    std::size_t count = entries_.size();  // routines started during this walk wait for the next frame
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || !e.handle || e.startFrame == frame) continue;
        const auto& p = e.handle.promise();
        bool due = p.waitingFrame || gameTime + 1e-9 >= p.resumeAt;
        if (due) resume(entries_[i]);
    }
    walking_ = false;
    compact();
}

void RoutineScheduler::compact() {
    if (walking_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead && !e.running) {
            if (e.handle) e.handle.destroy();
            continue;
        }
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.resize(out);
}

}  // namespace hg
