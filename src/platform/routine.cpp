#include "platform/routine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/behaviour.hpp"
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

namespace {
constexpr double kDueSlack = 1e-9;  // a wait ends at the frame whose time reaches it within this

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // In start order, as they were kept.
    std::vector<Ticket> live;
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].handle) live.push_back({entries_[slot].order, slot});
    }
    std::sort(live.begin(), live.end(),
              [](const Ticket& a, const Ticket& b) { return a.order < b.order; });
    for (const Ticket& t : live) {
        Routine::Handle h = entries_[t.slot].handle;
        entries_[t.slot].handle = nullptr;
        if (h) h.destroy();
    }
}

std::uint32_t RoutineScheduler::allocate() {
    if (!freeSlots_.empty()) {
        std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    entries_.emplace_back();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

bool RoutineScheduler::current(const Ticket& t) const {
    const Entry& e = entries_[t.slot];
    return e.order == t.order && !e.dead && e.handle;
}

void RoutineScheduler::start(Behaviour* owner, const std::string& name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    std::uint32_t slot = allocate();
    Entry& e = entries_[slot];
    e.owner = owner;
    e.name = name;
    e.handle = h;
    e.startStep = step_;
    e.order = nextOrder_++;
    byOwner_[owner].push_back(slot);
    ++live_;
    resume(slot);  // at once, up to the first wait
}

// The entry stays in place while the routine runs, even when it starts others.
void RoutineScheduler::resume(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.running = true;
    Routine::Handle h = e.handle;
    h.resume();
    e.running = false;
    if (h.done() || e.dead) {
        kill(slot);
        return;
    }
    queue(slot);
}

// Ends a routine; one that is running ends when it next suspends.
void RoutineScheduler::kill(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.dead = true;
    if (e.running) return;
    release(slot);
}

// Frees the slot first and destroys the routine last, so that whatever its locals do as they
// go sees the scheduler in order.
void RoutineScheduler::release(std::uint32_t slot) {
    Entry& e = entries_[slot];
    Routine::Handle h = e.handle;
    auto owned = byOwner_.find(e.owner);
    if (owned != byOwner_.end()) {
        std::vector<std::uint32_t>& slots = owned->second;
        slots.erase(std::find(slots.begin(), slots.end(), slot));
        if (slots.empty()) byOwner_.erase(owned);
    }
    e = Entry{};
    freeSlots_.push_back(slot);
    --live_;
    if (h) h.destroy();
}

// After a suspension: into the next-frame list or the heap, by what the routine waits for.
void RoutineScheduler::queue(std::uint32_t slot) {
    const Entry& e = entries_[slot];
    const Routine::promise_type& p = e.handle.promise();
    Ticket t{e.order, slot};
    if (p.waitingFrame) {
        nextFrame_.push_back({static_cast<double>(frame_), t});  // the frame it waits from
        return;
    }
    double at = p.resumeAt == p.resumeAt ? p.resumeAt : INFINITY;  // a NaN time never comes
    timed_.push({at, t});
}

std::vector<RoutineScheduler::Ticket> RoutineScheduler::ticketsOf(const Behaviour* owner) const {
    std::vector<Ticket> out;
    auto owned = byOwner_.find(owner);
    if (owned == byOwner_.end()) return out;
    for (std::uint32_t slot : owned->second) out.push_back({entries_[slot].order, slot});
    return out;
}

void RoutineScheduler::stop(Behaviour* owner, const std::string& name) {
    if (byOwner_.find(owner) == byOwner_.end()) return;
    for (const Ticket& t : ticketsOf(owner)) {
        if (current(t) && entries_[t.slot].name == name) kill(t.slot);
    }
}

void RoutineScheduler::stopAll(Behaviour* owner) {
    if (byOwner_.find(owner) == byOwner_.end()) return;
    for (const Ticket& t : ticketsOf(owner)) {
        if (current(t)) kill(t.slot);
    }
}

bool RoutineScheduler::isRunning(const Behaviour* owner, const std::string& name) const {
    auto owned = byOwner_.find(owner);
    if (owned == byOwner_.end()) return false;
    for (std::uint32_t slot : owned->second) {
        const Entry& e = entries_[slot];
        if (!e.dead && e.name == name) return true;
    }
    return false;
}

// The routines whose wake-up time the step reached.
void RoutineScheduler::collectTimed(double gameTime) {
    due_.clear();
    timed_.takeDue(gameTime + kDueSlack, due_);
    sortDue();
}

// Those that began to wait in an earlier frame; the others stay for the next one.
void RoutineScheduler::collectNextFrame(long long frame) {
    due_.clear();
    std::size_t kept = 0;
    for (const Wake& w : nextFrame_) {
        if (w.at < static_cast<double>(frame))
            due_.push_back(w.ticket);
        else
            nextFrame_[kept++] = w;
    }
    nextFrame_.resize(kept);
    sortDue();
}

// Routines that waited alike come due together, taken in the order they began to wait, which
// is mostly their start order already: a list in order is only checked.
void RoutineScheduler::sortDue() {
    auto earlier = [](const Ticket& a, const Ticket& b) { return a.order < b.order; };
    if (!std::is_sorted(due_.begin(), due_.end(), earlier))
        std::sort(due_.begin(), due_.end(), earlier);
}

// Routines started in this step wait for the next one, even when their wait is over; those
// started while the due ones run are not among them.
void RoutineScheduler::runDueOnStep(double gameTime, long long step) {
    step_ = step;
    collectTimed(gameTime);
    bool prefetch = due_.size() >= kPrefetchFrom;
    for (std::size_t i = 0; i < due_.size(); ++i) {
        if (prefetch) prefetchDue(i);
        const Ticket& t = due_[i];
        if (!current(t)) continue;
        if (entries_[t.slot].startStep == step)
            queue(t.slot);
        else
            resume(t.slot);
    }
    dropStaleWakes();
}

// In three stages, each reading only what an earlier one asked for: a due routine's entry, then
// its frame and its behaviour, then what the behaviour says its routines read. In a crowd a step resumes hundreds of routines whose frames and
// behaviours lie all over memory; asked for ahead, their reads overlap instead of waiting in turn.
// A step with fewer due finds them at hand, and is not asked for anything.
void RoutineScheduler::prefetchDue(std::size_t next) const {
    constexpr std::size_t entryAhead = 8, frameAhead = 4, ownerAhead = 2;
    if (next + entryAhead < due_.size())
        __builtin_prefetch(&entries_[due_[next + entryAhead].slot]);
    if (next + frameAhead < due_.size()) {
        const Entry& e = entries_[due_[next + frameAhead].slot];
        if (e.handle) __builtin_prefetch(e.handle.address());
        __builtin_prefetch(e.owner);
    }
    // The owner of a routine that has not ended exists: it asks for what it will read.
    if (next + ownerAhead < due_.size() && current(due_[next + ownerAhead]))
        entries_[due_[next + ownerAhead].slot].owner->prefetchForRoutines();
}

// A routine that began to wait for the next frame in this one (in its steps, its update, or
// started in it) goes on in the next frame.
void RoutineScheduler::runNextFrame(long long frame) {
    frame_ = frame;
    collectNextFrame(frame);
    for (const Ticket& t : due_) {
        if (current(t)) resume(t.slot);
    }
}

// Ended routines leave their wakes queued until those come due; when they pile up (long waits
// stopped early), the queue is made again without them.
void RoutineScheduler::dropStaleWakes() {
    if (timed_.size() <= 2 * live_ + 64) return;
    timed_.keepIf([this](const Ticket& t) { return current(t); });
}

}  // namespace hg
