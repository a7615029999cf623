#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/block_pool.hpp"
#include "platform/coroutine.hpp"
#include "platform/handle.hpp"
#include "platform/wake_queue.hpp"

namespace hg {

class Behaviour;

// A timed routine: a member function returning Routine that uses `co_await wait(s)` and
// `co_await nextFrame()`. It belongs to the behaviour that starts it.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;        // game time at which a wait ends
        bool waitingFrame = false;  // resumed at the next frame regardless of time
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool, beside the behaviours that start them all battle:
        // a crowd's detection routines are resumed many per step, and a frame the heap put
        // anywhere is one more scattered read.
        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::release(frame, size);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (not advancing while the time scale is 0).
inline WaitSeconds wait(double seconds) { return {seconds}; }
// Waits until the next frame.
inline WaitFrame nextFrame() { return {}; }

// Runs routines once their waits have elapsed. Waits in game time end on the physics step whose
// game time reaches them, so a routine sees the same steps at every game speed; waits for the
// next frame end in the frame's own pass after update. Waiting routines sit in a queue by wake-up
// time (and in a list when they wait for the next frame), so a pass looks only at the routines
// due in it; those run in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void start(Behaviour* owner, const std::string& name, Routine routine);
    void stop(Behaviour* owner, const std::string& name);
    void stopAll(Behaviour* owner);
    bool isRunning(const Behaviour* owner, const std::string& name) const;
    // The frame, and the physics step, that routines started from now on count as their start.
    void beginFrame(long long frame) { frame_ = frame; }
    void beginStep(long long step) { step_ = step; }
    // At the end of physics step `step`: the routines whose waits end by `gameTime`.
    void runDueOnStep(double gameTime, long long step);
    // After update in frame `frame`: the routines that waited for the next frame.
    void runNextFrame(long long frame);
    std::size_t size() const { return live_; }

private:
    struct Entry {
        Behaviour* owner = nullptr;
        std::string name;
        Routine::Handle handle;
        long long startStep = 0;  // the physics step it was started in (or after)
        std::uint64_t order = 0;  // start order, unique; 0 marks a free slot
        bool dead = false;
        bool running = false;
    };
    // A routine named by its slot and start order: a ticket whose order no longer matches its
    // slot's (the routine ended, the slot was reused) is passed over.
    struct Ticket {
        std::uint64_t order;
        std::uint32_t slot;
    };
    // A routine waiting in the next-frame list (`at`: the frame in which it began to wait).
    struct Wake {
        double at;
        Ticket ticket;
    };
    std::uint32_t allocate();
    void resume(std::uint32_t slot);
    void kill(std::uint32_t slot);
    void release(std::uint32_t slot);
    void queue(std::uint32_t slot);
    void collectTimed(double gameTime);
    void collectNextFrame(long long frame);
    void sortDue();
    static constexpr std::size_t kPrefetchFrom = 64;  // due routines: a crowd's step
    void prefetchDue(std::size_t next) const;         // reads nothing that decides anything
    void dropStaleWakes();
    bool current(const Ticket& t) const;
    std::vector<Ticket> ticketsOf(const Behaviour* owner) const;

    std::deque<Entry> entries_;  // slots; a deque keeps an entry in place while others are added
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const Behaviour*, std::vector<std::uint32_t>>
        byOwner_;                  // slots, in start order
    WakeQueue<Ticket> timed_;      // routines waiting for a game time
    std::vector<Wake> nextFrame_;  // routines waiting for the next frame
    std::vector<Ticket> due_;      // this pass's due routines, sorted by start order
    std::uint64_t nextOrder_ = 1;
    std::size_t live_ = 0;
    long long frame_ = 0;
    long long step_ = 0;
};

}  // namespace hg
