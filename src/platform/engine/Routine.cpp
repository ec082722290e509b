/*
 * Records what a coroutine waits for and decides when it may go on. Each co_await passes through
 * an await_transform overload, which fills the promise's wait and suspends; Ready tests that
 * record against the engine clock, and Resume runs the body to its next suspension. Resume doesn't
 * look at the wait, so Ready has to be asked first.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

namespace bf {

namespace {
const TimeState& Clock() { return Engine::Get().time; }
}  // namespace

// The deadline is fixed at the moment of suspension: 5 seconds awaited at time 2 give until = 7.
// Clearing wait first drops a predicate or routine held by the previous wait.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Seconds;
  wait.until = Clock().time + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Realtime;
  wait.until = Clock().unscaledTime + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {};
  wait.kind = RoutineWait::Kind::NextFrame;
  wait.frame = Clock().frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
  wait = {};
  wait.kind = RoutineWait::Kind::EndOfFrame;
  wait.frame = Clock().frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Until;
  wait.ready = std::move(w.predicate);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Until;
  auto p = std::move(w.predicate);
  // Negated here so that Ready needs only one predicate case.
  wait.ready = [p = std::move(p)] { return !p(); };
  return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<RoutineState> other) {
  wait = {};
  wait.kind = RoutineWait::Kind::Other;
  wait.other = std::move(other);
  return {};
}

RoutineState::~RoutineState() {
  if (handle_) handle_.destroy();
}

bool RoutineState::Ready(bool endOfFrame) const {
  if (done() || stopped_ || running_) return false;
  const RoutineWait& w = handle_.promise().wait;
  const TimeState& t = Clock();
  // Small tolerance: time is a sum of frame steps and 300 steps of 1/60 s must make 5 s.
  constexpr double kEpsilon = 1e-6;
  if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Seconds: return t.time + kEpsilon >= w.until;
    case RoutineWait::Kind::Realtime: return t.unscaledTime + kEpsilon >= w.until;
    // Strictly later: a wait begun in frame 10 ends in frame 11, so a loop on NextFrame can't run
    // twice in one frame.
    case RoutineWait::Kind::NextFrame: return t.frameCount > w.frame;
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::Until: return !w.ready || w.ready();
    // A stopped routine counts as finished, or whoever awaits it would wait forever.
    case RoutineWait::Kind::Other: return !w.other || w.other->done() || w.other->stopped();
  }
  return false;
}

std::exception_ptr RoutineState::Resume() {
  if (done() || stopped_) return nullptr;
  // While this is set, Stop only raises its flag and leaves the cleanup below to destroy the
  // frame: destroying a coroutine that is executing is undefined behaviour.
  running_ = true;
  handle_.resume();
  running_ = false;
  // Taken out before destroy(), since the promise lives in the coroutine frame.
  std::exception_ptr ex = std::exchange(handle_.promise().exception, nullptr);
  if (handle_.done()) finished_ = true;
  if (stopped_ || finished_) {
    handle_.destroy();
    handle_ = {};
    finished_ = true;
  }
  return ex;
}

void RoutineState::Stop() {
  stopped_ = true;
  if (!running_ && handle_) {
    handle_.destroy();
    handle_ = {};
    finished_ = true;
  }
}

}  // namespace bf
