#pragma once
#include <functional>
#include <string_view>

namespace platform {

/// Programmer errors (a broken contract, never bad data) go through one replaceable hook.
/// The default hook logs the message with its place and aborts.
class Assert {
 public:
  using Hook = std::function<void(std::string_view message, const char* file, int line)>;
  static Hook SetHook(Hook hook);
  static void Fail(std::string_view message, const char* file, int line);
};

}  // namespace platform

#define PLATFORM_ASSERT(cond, message)                              \
  do {                                                              \
    if (!(cond)) ::platform::Assert::Fail(message, __FILE__, __LINE__); \
  } while (0)
