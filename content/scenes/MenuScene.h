#pragma once

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// The menu scene the game starts in, built in code for a 1280 × 720 reference screen:
///
///   Canvas            title with the share picture, "PlayButton" (loads the game scene),
///                     the sound switch, "ShareButton", "PrivacyPolicyButton",
///                     "MoreGamesButton", "InterstitialButton", the wallet
///   Canvas/SceneLoader  the LevelManager and its hidden "LoadingScreen" ("LoadingBar",
///                     "ContinueButton" calling TapToContinue); last under Canvas
///   Canvas/AdLoading  hidden: the ad manager's loading indicator
///   Managers          AudioManager, SettingsManager, AdManager, CoinManager
///
/// The managers (and the loader) are filled while inactive and switched on together, so each
/// one's creation sees its scene values. The outside addresses are scene values below.
class MenuScene {
 public:
  static constexpr const char* kName = "MenuScene";

  static constexpr const char* kShareMessage = "Fight your way through the docks and the desert in Gumbrawl!";
  static constexpr const char* kShareAndroid = "https://example.com/gumbrawl/android";
  static constexpr const char* kShareIos = "https://example.com/gumbrawl/ios";
  static constexpr const char* kPrivacyAndroid = "https://example.com/gumbrawl/privacy/android";
  static constexpr const char* kPrivacyIos = "https://example.com/gumbrawl/privacy";
  static constexpr const char* kMoreGamesAndroid = "https://example.com/games/android";
  static constexpr const char* kMoreGamesIos = "https://example.com/games";

  /// Registers the scene's builder under kName (and the toast template its managers use).
  static void Register();
  /// Fills the empty `scene` with the menu.
  static void Build(platform::Scene& scene);
};

}  // namespace NALVEX::Gumbrawl
