#pragma once
#include <string>

namespace platform {

/// What goes to the share sheet. Every field may be empty.
struct ShareContent {
  /// The message, as the player will send it.
  std::string text;
  std::string subject;
  /// The picture, by sprite name (the renderer resolves it); empty: no picture.
  std::string imageSprite;
  /// The file name the picture travels under.
  std::string imageFileName;
};

}  // namespace platform
