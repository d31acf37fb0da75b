#pragma once

namespace platform {

/// While one lives, the leak checker of sanitizer builds does not count what this thread
/// allocates; elsewhere it does nothing. The GL driver (Mesa, loaded by SDL) keeps what it
/// allocates while starting and while compiling shaders for its draws for the life of the
/// process, in code without frame pointers that is unloaded before the check, so no
/// suppression can name it: only the calls into the driver are wrapped, never our own work.
class DriverAllocationScope {
 public:
  DriverAllocationScope();
  ~DriverAllocationScope();
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace platform
