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

void Assert::Fail(std::string_view message, const std::source_location& where) {
  if (auto& hook = CurrentHook()) {
    hook(message, where);
    return;
  }
  Log::Write(std::string("assertion failed: ") + std::string(message) + " (" + where.file_name() +
             ":" + std::to_string(where.line()) + ")");
  std::abort();
}

}  // namespace platform
