#pragma once
#include <string_view>

namespace NALVEX::Gumbrawl {

/// The names of the two input axes, shared by the keyboard and the on-screen joystick.
class Axis {
 public:
  Axis() = default;

  static constexpr std::string_view HorizontalAxis = "Horizontal";
  static constexpr std::string_view VerticalAxis = "Vertical";
};

}  // namespace NALVEX::Gumbrawl
