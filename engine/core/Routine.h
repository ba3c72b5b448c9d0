#pragma once

// Routines: timed C++20 coroutines on game time.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Tolvane::Engine {

// A timed routine written as a C++20 coroutine:
//
//     Routine MainGameController::TimerRoutine() {
//         while (true) {
//             m_levelSeconds += Time().DeltaTime();
//             co_await NextFrame{};
//         }
//     }
//
// Start it with Component::StartRoutine. It runs at once up to its first wait,
// then resumes in the frame's routine step (or after rendering, for
// EndOfFrame). Waits: WaitSeconds (game time; 0 means the next frame),
// NextFrame, EndOfFrame, WaitUntil(predicate), and co_await of another Routine
// (runs it to its end first). A routine dies with its owner component: when
// the owner is destroyed or its object deactivated, it never resumes again.
//
// Routines are member functions of their owner; do not write coroutine
// lambdas with captures (the captures would dangle).
class Routine {
public:
    enum class WaitKind { None, Seconds, Frame, EndOfFrame, Until, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;
        std::function<bool()> waitUntil;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine from another routine runs it to its end first.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().waitKind = WaitKind::Child;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) {
            DestroyChain(m_handle);
            m_handle = {};
        }
    }

public:
    // Destroys a coroutine frame and any child routine it was waiting on.
    static void DestroyChain(Handle handle) {
        while (handle) {
            Handle child = handle.promise().child;
            handle.promise().child = {};
            handle.destroy();
            handle = child;
        }
    }

private:
    Handle m_handle{};
};

struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = Routine::WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitKind = Routine::WaitKind::Frame; }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = Routine::WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().waitKind = Routine::WaitKind::Until;
        h.promise().waitUntil = predicate;
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped or tested.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

} // namespace Tolvane::Engine
