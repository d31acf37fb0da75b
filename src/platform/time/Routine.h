#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

/// Waits a routine can `co_await`. Keep them plain values: the scheduler turns the relative
/// wait into a deadline on the right clock when the routine suspends.
struct NextFrame {};
/// Scaled game seconds: stretches with the global time scale.
struct WaitSeconds {
  float seconds;
};
/// Real seconds: ignores the global time scale.
struct WaitRealSeconds {
  float seconds;
};

enum class WaitKind : std::uint8_t { None, Frame, Scaled, Real };

/// Identifies a running routine for StopRoutine; reads as ended once the routine is gone.
struct RoutineHandle {
  std::uint64_t id = 0;
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// A timed routine: the return type of a coroutine function. Calling the function runs its
/// body at once up to the first wait; hand the result to Component::StartRoutine, which
/// resumes it in the frame's routine step once the wait is over. `co_await` on another
/// Routine runs that one as a child (owned by this routine) and continues when it ends.
/// Never capture by reference in a routine that outlives the caller: parameters are copied
/// into the routine only when taken by value.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    WaitKind kind = WaitKind::None;
    float amount = 0.f;
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}
  };

  struct WaitAwaiter {
    promise_type* promise;
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept { promise->wait = wait; }
    void await_resume() const noexcept {}
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    Handle parent;       // the routine awaiting this one, if any
    Handle child;        // the routine this one awaits, if any
    Handle ownedChild;   // frame of the awaited child, destroyed with this one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    WaitAwaiter await_transform(NextFrame) noexcept { return {this, {WaitKind::Frame, 0.f}}; }
    WaitAwaiter await_transform(WaitSeconds w) noexcept { return {this, {WaitKind::Scaled, w.seconds}}; }
    WaitAwaiter await_transform(WaitRealSeconds w) noexcept {
      return {this, {WaitKind::Real, w.seconds}};
    }
    ChildAwaiter await_transform(Routine&& child) noexcept;

    // Frames are recycled by size: routines start and end all through a fight, and the heap
    // is asked only when more run at once than ever before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    ~promise_type();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }

  /// The routine whose wait decides when this one goes on (the innermost awaited child).
  promise_type* Innermost() const;
  /// Resumes the innermost routine; finished children hand control back to their parents.
  void Resume();

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

}  // namespace platform
