#pragma once
#include <string>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A text label: the string shown, its font, font size (layout units), colour and where its
/// lines sit in the rectangle.
class Text : public Graphic {
 public:
  Text() { color = ColorFromBytes(50, 50, 50); }
  explicit Text(std::string initial) : Text() { text = std::move(initial); }

  std::string text;
  /// Font name; empty: the default font.
  std::string font;
  float fontSize = 14.f;
  Alignment alignment = Alignment::UpperLeft;
  /// A black outline around the glyphs this wide (layout units; 0: none), fading with the text.
  float outlineWidth = 0.f;

  /// The interface text size the player chose, as a factor of every label's `fontSize`
  /// (and outline), process-wide like the audio pause; 1 until set. Clamped to [0.5, 2].
  static void SetSizeScale(float factor);
  static float SizeScale();
  /// The font size drawn: `fontSize` times SizeScale (layout units).
  float DrawnFontSize() const { return fontSize * SizeScale(); }
  /// The outline drawn, scaled alike (layout units).
  float DrawnOutlineWidth() const { return outlineWidth * SizeScale(); }

  /// Replaces the string shown.
  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
};

}  // namespace platform
