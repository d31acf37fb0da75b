#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// Where a text label's lines sit inside its rectangle.
enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// A text label: the string shown, its font size in reference pixels, colour and alignment.
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  std::string text;
  float fontSize = 14.f;
  Color color{0.f, 0.f, 0.f, 1.f};
  TextAlignment alignment = TextAlignment::UpperLeft;
  /// Whether the label takes pointers (a label on a button usually does not need to).
  bool raycastTarget = true;

  /// Replaces the string shown.
  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
};

}  // namespace platform
