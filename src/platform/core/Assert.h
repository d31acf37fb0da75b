#pragma once
#include <functional>
#include <source_location>
#include <string_view>

namespace platform {

/// Programmer errors (a broken contract, never bad data) go through one replaceable hook.
/// The default hook logs the message with its place and aborts.
class Assert {
 public:
  using Hook = std::function<void(std::string_view message, const std::source_location& where)>;
  static Hook SetHook(Hook hook);
  static void Fail(std::string_view message,
                   const std::source_location& where = std::source_location::current());
};

}  // namespace platform

#define PLATFORM_ASSERT(cond, message)                       \
  do {                                                       \
    if (!(cond)) ::platform::Assert::Fail(message);          \
  } while (0)
