/*
 * Passes failed assertions to one process-wide hook, or logs and aborts while that hook is empty.
 */
#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {
Assert::Hook& CurrentHook() {
  static Assert::Hook hook;
  return hook;
}
}  // namespace

Assert::Hook Assert::SetHook(Hook hook) {
  Hook previous = std::move(CurrentHook());
  CurrentHook() = std::move(hook);
  return previous;
}

void Assert::Fail(std::string_view message, const char* file, int line) {
  if (auto& hook = CurrentHook()) {
    // When the hook returns, Fail returns too, and the asserting code carries on past its broken
    // condition.
    hook(message, file, line);
    return;
  }
  Log::Write(std::string("assertion failed: ") + std::string(message) + " (" + file + ":" +
             std::to_string(line) + ")");
  std::abort();
}

}  // namespace platform
