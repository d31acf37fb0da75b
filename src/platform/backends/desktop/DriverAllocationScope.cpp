/*
 * Switches LeakSanitizer's tracking off for the scope's lifetime in address-sanitizer builds, and
 * compiles to nothing elsewhere.
 */
#include "platform/backends/desktop/DriverAllocationScope.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro, while Clang answers through __has_feature, tested in a nested #if
// because other preprocessors cannot parse it.
#define GUMBRAWL_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUMBRAWL_LEAK_CHECKER 1
#endif
#endif

#ifdef GUMBRAWL_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

#ifdef GUMBRAWL_LEAK_CHECKER
// The calls count per thread, so scopes may nest.
DriverAllocationScope::DriverAllocationScope() { __lsan_disable(); }
DriverAllocationScope::~DriverAllocationScope() { __lsan_enable(); }
#else
DriverAllocationScope::DriverAllocationScope() = default;
DriverAllocationScope::~DriverAllocationScope() = default;
#endif

}  // namespace platform
