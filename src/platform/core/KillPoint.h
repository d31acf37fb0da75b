#pragma once
#include <string_view>

namespace platform {

/// A seam for durability tests, out of the player's way: the environment variable
/// `GUMBRAWL_KILL_AT` names a chain of events, `name[#n],name[#n],...` (n: the n-th time, 1 by
/// default); when the last one is reached after the others in order, the process ends at once
/// by SIGKILL, as a phone kills an app. Unset, every call is a test of one flag.
class KillPoint {
 public:
  /// Marks that `event` happened now. Main thread only.
  static void Reached(std::string_view event);

  /// Reaches `event` when made and `event` + "-done" when it ends, so a chain can kill before
  /// an operation, inside the saves it makes ("purchase,save"), or right after it.
  class Scope {
   public:
    explicit Scope(std::string_view event);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::string_view event;
  };
};

}  // namespace platform
