#pragma once
// Timed routines: C++20 coroutines that run between frames.
//
//   platform::Routine Foo(int n);        // a member of a component
//   host.StartRoutine(Foo(3));           // runs at once to its first wait
//   co_await platform::Wait::Seconds(0.5);
//
// A Routine belongs to the component that started it and stops (its frame is
// destroyed) when that component is destroyed or deactivated. A Task belongs
// to no component: it is awaited by a routine (it then runs inside it) or
// spawned on the scene's scheduler. Either can be awaited inside the other.
// Routines and tasks start suspended: one that is neither started nor
// awaited never runs, hence [[nodiscard]].
//
// Pass arguments by value: a routine outlives the caller's stack.

#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/core/life.h"
#include "platform/routine/frame_allocator.h"

namespace platform {

class Scheduler;
class Component;

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, Until, RealTime };

// One running chain of routines (a started routine and whatever it awaits).
struct Strand {
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
    Component* host = nullptr;
    LifeId hostLife{};
    std::uint64_t serial = 0;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t waitFrame = 0;
    bool (*check)(void*) = nullptr;
    void* checkContext = nullptr;
    int running = 0;  // nesting depth of resumes now on the stack
    bool finished = false;
    bool stopRequested = false;
};

struct PromiseBase {
    Strand* strand = nullptr;
    std::coroutine_handle<> continuation;

    static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        FrameAllocator::Free(frame, size);
    }

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> done) noexcept {
            PromiseBase& promise = done.promise();
            if (promise.continuation) {
                promise.strand->resumePoint = promise.continuation;
                return promise.continuation;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept;
};

// Records the wait on the strand of the suspending coroutine.
template <class P>
Strand& SuspendOn(std::coroutine_handle<P> suspending) {
    PromiseBase& promise = suspending.promise();
    promise.strand->resumePoint = suspending;
    return *promise.strand;
}

double GameNow();
double RealNow();
std::int64_t FrameNow();

template <class Tag>
class [[nodiscard]] Coroutine {
public:
    struct promise_type : PromiseBase {
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (_handle) _handle.destroy();
    }

    // Awaiting runs this coroutine inside the awaiting one's strand.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        PromiseBase& child = _handle.promise();
        child.strand = awaiting.promise().strand;
        child.continuation = awaiting;
        child.strand->resumePoint = _handle;
        return _handle;
    }
    void await_resume() const noexcept {}

    // Scheduler only: takes ownership of the frame.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Coroutine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

struct RoutineTag {};
struct TaskTag {};

}  // namespace detail

using Routine = detail::Coroutine<detail::RoutineTag>;
using Task = detail::Coroutine<detail::TaskTag>;

// Identifies one started routine; stays valid (reads not running) after the
// routine ends or its strand is reused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(detail::Strand* strand, std::uint64_t serial)
        : _strand(strand), _serial(serial) {}
    bool IsRunning() const {
        return _strand && _strand->serial == _serial && !_strand->finished &&
               !_strand->stopRequested;
    }

private:
    friend class Scheduler;
    detail::Strand* _strand = nullptr;
    std::uint64_t _serial = 0;
};

namespace detail {

struct SecondsAwaiter {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        Strand& s = SuspendOn(h);
        s.wait = WaitKind::Seconds;
        s.until = GameNow() + seconds;
        s.waitFrame = FrameNow();
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        Strand& s = SuspendOn(h);
        s.wait = WaitKind::NextFrame;
        s.waitFrame = FrameNow();
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct UntilAwaiter {
    Predicate predicate;
    static bool Check(void* self) { return static_cast<UntilAwaiter*>(self)->predicate(); }
    bool await_ready() { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        Strand& s = SuspendOn(h);
        s.wait = WaitKind::Until;
        s.waitFrame = FrameNow();
        s.check = &UntilAwaiter::Check;
        s.checkContext = this;
    }
    void await_resume() const noexcept {}
};

struct RealTimeAwaiter {
    int milliseconds = 0;
    bool await_ready() const noexcept { return milliseconds <= 0; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        Strand& s = SuspendOn(h);
        s.wait = WaitKind::RealTime;
        s.until = RealNow() + milliseconds / 1000.0;
        s.waitFrame = FrameNow();
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// What a routine can wait for. Each co_await stands in a statement of its own.
class Wait {
public:
    // Game seconds; always until a later frame, even for s <= 0. Resumes in
    // the first frame whose game time has reached now + s.
    static detail::SecondsAwaiter Seconds(double seconds) { return {seconds}; }

    // Resumes in the routine phase of the next frame.
    static detail::NextFrameAwaiter NextFrame() { return {}; }

    // Checks at once, then once per frame in the routine phase. The predicate
    // is kept inside the routine's frame (no allocation).
    template <class Predicate>
    static detail::UntilAwaiter<Predicate> Until(Predicate predicate) {
        return {std::move(predicate)};
    }

    // Until something that reports IsPlaying() (a tween, a sequence) has
    // stopped playing: completed or killed.
    template <class Playing>
    static auto Completion(Playing playing) {
        return Until([playing] { return !playing.IsPlaying(); });
    }

    // Background wait in whole milliseconds of real time (the time scale does
    // not apply). It resumes on the main thread between frames, before the
    // frame's other work; 0 ms (or less) completes without suspending.
    static detail::RealTimeAwaiter RealMilliseconds(int milliseconds) { return {milliseconds}; }
    // Seconds rounded to whole milliseconds.
    static detail::RealTimeAwaiter RealSeconds(double seconds) {
        return {static_cast<int>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5))};
    }
};

}  // namespace platform
