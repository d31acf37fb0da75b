#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace NALVEX::Gumbrawl {

/// The menu's outside links: sharing the game through the share sheet, and opening the
/// privacy policy and the more-games page in the browser, each with an Android and an iOS
/// address. Every address and the share message are settings of the scene; nothing here is
/// built in. The operations are bound to menu buttons; the game learns no outcome.
class SettingsManager : public platform::Component {
 public:
  /// Put after the share message and filled with the two store addresses ({0} Android,
  /// {1} iOS) by composite formatting.
  static constexpr std::string_view kShareFormat = " \n For Android : \n{0}\n For IOS : \n{1}";

  /// The picture that goes with a share. Scene value.
  platform::Ref<platform::Image> shareImage;
  /// The game's store address for Android, put into the share text. Scene value.
  std::string url_share_android;
  /// The game's store address for iOS, put into the share text. Scene value.
  std::string url_share_iOS;
  /// The opening of the share text; its braces are part of the format. Scene value.
  std::string shareMessage;
  /// Privacy policy address used on Android. Scene value.
  std::string url_privacy_android;
  /// Privacy policy address used on every other platform. Scene value.
  std::string url_privacy_iOS;
  /// More-games page address used on Android. Scene value.
  std::string url_moreGames_android;
  /// More-games page address used on every other platform. Scene value.
  std::string url_moreGames_iOS;

  SettingsManager();

  /// Opens the share sheet with the share picture, the product name as its file name, the
  /// filled share text and an empty subject. A malformed format opens nothing (logged).
  void Share();
  /// Opens the privacy policy address of the running platform.
  void PrivacyPolicy();
  /// Opens the more-games address of the running platform.
  void MoreGames();

  /// The address of a pair for `platformName`: `android` on "Android", else `iOS`.
  static const std::string& AddressFor(std::string_view platformName, const std::string& android,
                                       const std::string& iOS);
};

}  // namespace NALVEX::Gumbrawl
