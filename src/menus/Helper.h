#pragma once
#include <string>

namespace NALVEX::Gumbrawl {

/// Small services for any menu code.
class Helper {
 public:
  Helper() = delete;

  /// Shows a toast with `message` over the interface for 3 scaled seconds: a copy of the
  /// "Notification" template, made the last child of the scene object "Canvas". Each call
  /// makes its own toast; toasts neither replace nor wait for one another.
  static void Notification(std::string message);
};

}  // namespace NALVEX::Gumbrawl
