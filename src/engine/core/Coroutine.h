#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "engine/core/CoroutineSupport.h"

namespace Engine {

class Component;
class World;

// What a suspended routine waits for. The scheduler reads it each frame.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;  // ScaledTime / RealTime: clock value to reach
    int64_t frame = 0;   // NextFrame: resume on a later frame than this
    std::function<bool()> predicate;
    int64_t childId = 0;  // Child: id of the nested routine

    // Waits for something other than a predicate. Every resume and most
    // waits come through here, so an empty predicate is left as it is
    // rather than assigned again.
    void Set(Kind waitKind, double waitUntil, int64_t waitFrame, int64_t waitChild = 0) {
        kind = waitKind;
        until = waitUntil;
        frame = waitFrame;
        childId = waitChild;
        if (predicate) predicate = nullptr;
    }
};

// The return type of a timed routine: `Routine Foo() { co_await WaitForSeconds(1); }`.
// Member functions are the intended form; never use a capturing lambda.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // The world that runs it and its id there, once started.
        World* scheduler = nullptr;
        int64_t id = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

private:
    Handle _handle;
};

// `co_await OtherRoutine()` runs the nested routine under the same owner and
// resumes when it has finished.
struct ChildRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};
inline ChildRoutineAwaiter operator co_await(Routine&& child) {
    return ChildRoutineAwaiter{std::move(child)};
}

// The handle returned by StartCoroutine; empty when the start failed.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(int64_t id) : _id(id) {}
    int64_t id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

private:
    int64_t _id = 0;
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time: stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled real time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes on the first frame the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait.kind = RoutineWait::Kind::Until;
        h.promise().wait.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
