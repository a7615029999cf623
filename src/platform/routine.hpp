#pragma once
#include <string>
#include <vector>

#include "platform/coroutine.hpp"
#include "platform/handle.hpp"

namespace hg {

class Behaviour;

// A timed routine: a member function returning Routine that uses `co_await wait(s)` and
// `co_await nextFrame()`. It belongs to the behaviour that starts it.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;       // game time at which a wait ends
        bool waitingFrame = false; // resumed at the next frame regardless of time
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (handle_) handle_.destroy(); }

    Handle release() { Handle h = handle_; handle_ = nullptr; return h; }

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

// Runs routines in start order once their waits have elapsed.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    void start(Behaviour* owner, const std::string& name, Routine routine);
    void stop(Behaviour* owner, const std::string& name);
    void stopAll(Behaviour* owner);
    bool isRunning(const Behaviour* owner, const std::string& name) const;
    void beginFrame(long long frame) { frame_ = frame; }
    void runDue(double gameTime, long long frame);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        long long startFrame;
        bool dead = false;
        bool running = false;
    };
    void resume(Entry& e);
    void kill(Entry& e);
    void compact();
    std::vector<Entry> entries_;
    long long frame_ = 0;
    bool walking_ = false;
};

}  // namespace hg
