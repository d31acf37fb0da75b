/*
 * Carries out the menu's outside links. The constructor registers the three operations by name.
 * Share puts both store addresses into one text, whereas the other two let AddressFor pick the
 * address for the running platform and hand it to the system.
 */
#include "menus/SettingsManager.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/os/CompositeFormat.h"
#include "platform/os/Os.h"
#include "platform/os/ShareContent.h"

namespace NALVEX::Gumbrawl {

namespace {
constexpr std::string_view kAndroid = "Android";
}  // namespace

SettingsManager::SettingsManager() {
  RegisterCall("Share", &SettingsManager::Share);
  RegisterCall("PrivacyPolicy", &SettingsManager::PrivacyPolicy);
  RegisterCall("MoreGames", &SettingsManager::MoreGames);
}

void SettingsManager::Share() {
  // The message joins the format before filling, so its own braces are placeholders too.
  const std::string format = shareMessage + std::string(kShareFormat);
  // The order of the list matters: {0} takes the Android address and {1} the iOS one, also where
  // `shareMessage` itself contains them.
  const platform::CompositeFormat::Result filled =
      platform::CompositeFormat::Format(format, {url_share_android, url_share_iOS});
  if (!filled) {
    platform::Log::Write("SettingsManager: no share, the share text does not format: " + filled.error);
    return;
  }
  platform::ShareContent content;
  content.text = filled.text;
  content.subject = "";
  // An unset picture does not stop the share; the sprite name is then empty.
  content.imageSprite = shareImage ? shareImage->sprite : std::string();
  content.imageFileName = std::string(platform::Os::ProductName());
  platform::Os::Share(content);
}

// The result refers to one of the two arguments, so it must not be kept longer than they live. The
// match is exact: "android" in lower case gets the iOS address.
const std::string& SettingsManager::AddressFor(std::string_view platformName, const std::string& android,
                                               const std::string& iOS) {
  return platformName == kAndroid ? android : iOS;
}

void SettingsManager::PrivacyPolicy() {
  // The outcome is the system's: Os logs a refused or unopenable address.
  platform::Os::OpenUrl(AddressFor(platform::Os::PlatformName(), url_privacy_android, url_privacy_iOS));
}

void SettingsManager::MoreGames() {
  platform::Os::OpenUrl(AddressFor(platform::Os::PlatformName(), url_moreGames_android, url_moreGames_iOS));
}

}  // namespace NALVEX::Gumbrawl
