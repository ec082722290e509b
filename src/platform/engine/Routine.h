// Timed routines: C++20 coroutines owned by a component, resumed by the frame loop after the wait
// they are suspended on. Waits count scaled game time unless they say otherwise.
//
//   Routine LoadingWait() { co_await WaitForSeconds(5); SceneManager::LoadSceneAsync(1); }
//   StartCoroutine(LoadingWait());
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace bf {

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

class RoutineState;

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Other } kind = Kind::None;
  double until = 0;               // game or real time at which the wait is over
  long long frame = 0;            // frame in which the wait began
  std::function<bool()> ready;    // Until: resume once this holds
  std::shared_ptr<RoutineState> other;  // Other: resume once that routine has finished
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
    std::suspend_always await_transform(WaitForEndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    std::suspend_always await_transform(std::shared_ptr<RoutineState> other);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// A started routine. Owned by its component; the frame loop resumes it.
class RoutineState {
 public:
  explicit RoutineState(std::coroutine_handle<Routine::promise_type> h) : handle_(h) {}
  ~RoutineState();
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;

  bool done() const { return finished_ || !handle_ || handle_.done(); }
  bool stopped() const { return stopped_; }
  // Suspended on `co_await` of another routine.
  bool waitingOnRoutine() const { return !done() && handle_.promise().wait.kind == RoutineWait::Kind::Other; }
  // Whether the wait is over at this point of the frame (endOfFrame: the end-of-frame step).
  bool Ready(bool endOfFrame) const;
  // Runs until the next suspension; returns an exception thrown by the routine, if any.
  std::exception_ptr Resume();
  // Ends the routine; safe to call while it runs (it ends at its next suspension).
  void Stop();

 private:
  std::coroutine_handle<Routine::promise_type> handle_;
  bool running_ = false;
  bool stopped_ = false;
  bool finished_ = false;
};

// The handle StartCoroutine returns; pass it to StopCoroutine or co_await it from another routine.
using Coroutine = std::shared_ptr<RoutineState>;

}  // namespace bf
