/*
 * Lets coroutine routines nest. Awaiting a child links it to its parent, Innermost follows those
 * links down to the routine suspended on a wait, and Resume continues that one. When a child ends,
 * its final suspend jumps to the parent. Destroying a frame runs its promise's destructor, which
 * destroys the child it owns.
 */
#include "platform/time/Routine.h"

#include <cstddef>

#include "platform/core/RecycledBlocks.h"

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

void* Routine::promise_type::operator new(std::size_t size) { return RecycledBlocks::Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  RecycledBlocks::Give(frame, size);
}

Routine::promise_type::~promise_type() {
  if (ownedChild) ownedChild.destroy();
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
  // The parent owns the child from here, so stopping the parent ends the child too.
  if (ownedChild) ownedChild.destroy();
  // Emptying the argument keeps its destructor from destroying the frame taken over here.
  ownedChild = std::exchange(child.handle, {});
  return ChildAwaiter{ownedChild};
}

void Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  parent.promise().child = child;
  child.promise().parent = parent;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
  // A finished child passes control straight back to its parent in the same step.
  if (Handle parent = self.promise().parent) {
    parent.promise().child = {};
    self.promise().parent = {};
    return parent;
  }
  // With no parent, control returns to whoever started or resumed the routine.
  return std::noop_coroutine();
}

Routine::promise_type* Routine::Innermost() const {
  if (!handle || handle.done()) return nullptr;
  promise_type* p = &handle.promise();
  while (p->child && !p->child.done()) p = &p->child.promise();
  return p;
}

void Routine::Resume() {
  promise_type* p = Innermost();
  if (!p) return;
  // Cleared before resuming, because the body records its next wait while it runs.
  p->wait = {};
  Handle::from_promise(*p).resume();
}

}  // namespace platform
