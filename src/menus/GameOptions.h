#pragma once
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Scene;
class Settings;
}  // namespace platform

namespace NALVEX::Gumbrawl {

/// The player's options (controls, seeing, hearing), each under a stored key of its own beside
/// the game's nine keys, which they never touch. Every option is read by itself: a row that is
/// absent, of a storage type that does not hold the value exactly, out of range or an unknown
/// name reads as that option's default (logged once) and is left as it is in the file. A set is
/// the player's change: it is range-checked, written and flushed at once. The defaults are the
/// game as it plays without options.
class GameOptions {
 public:
  GameOptions() = delete;

  // Keys, one per option.
  static constexpr const char* LeftHanded = "OptionLeftHanded";
  static constexpr const char* ControlsSize = "OptionControlsSize";
  static constexpr const char* ControlsOpacity = "OptionControlsOpacity";
  static constexpr const char* KeyUp = "OptionKeyUp";
  static constexpr const char* KeyDown = "OptionKeyDown";
  static constexpr const char* KeyLeft = "OptionKeyLeft";
  static constexpr const char* KeyRight = "OptionKeyRight";
  static constexpr const char* KeyAttack = "OptionKeyAttack";
  static constexpr const char* PadAttack = "OptionPadAttack";
  static constexpr const char* TextSize = "OptionTextSize";
  static constexpr const char* HighContrastSign = "OptionHighContrastSign";
  static constexpr const char* ReducedFlashing = "OptionReducedFlashing";
  static constexpr const char* EffectsVolume = "OptionEffectsVolume";
  static constexpr const char* MusicVolume = "OptionMusicVolume";
  static constexpr const char* WarningCue = "OptionWarningCue";

  enum class Kind {
    Toggle,     // int 0 or 1
    Percent,    // int within [min, max]
    KeyName,    // text: a keyboard key's lowercase name (platform::Input::KeyName), "" = default keys
    PadButton,  // text: a gamepad button name (platform::Input::PadButtonName), "" = A
  };

  struct Info {
    const char* key;
    Kind kind;
    int defaultValue;  // ints only; text options default to ""
    int min;
    int max;
  };

  /// Every option, in the order the options screen lists them.
  static std::span<const Info> All();
  /// The option stored under `key`, or nullptr.
  static const Info* Find(std::string_view key);

  /// The value of int option `key`; its default when unusable. An unknown key reads 0 (logged).
  static int Int(const platform::Settings& store, std::string_view key);
  /// The value of text option `key`; "" (the default) when unusable.
  static std::string Text(const platform::Settings& store, std::string_view key);
  /// Int option `key` as a 0..1 factor (volumes, opacity, sizes in percent).
  static float Fraction(const platform::Settings& store, std::string_view key) {
    return static_cast<float>(Int(store, key)) / 100.0f;
  }

  /// The player sets int option `key` to `value`: false (logged, nothing written) when the key is
  /// not an int option or the value is out of its range; else written and flushed, unless the
  /// stored row already holds exactly that value. True when the option now reads `value`.
  static bool SetInt(platform::Settings& store, std::string_view key, int value);
  /// The same for a text option; "" brings back the default.
  static bool SetText(platform::Settings& store, std::string_view key, std::string_view value);
  /// What is wrong with setting `key` from `word` (see SetFromText); "" when it would do.
  static std::string CheckWord(std::string_view key, std::string_view word);
  /// Sets `key` from a script or command-line word: a number for int options, a name (or "" /
  /// "default") for text options. False with `error` set when it cannot.
  static bool SetFromText(platform::Settings& store, std::string_view key, std::string_view word,
                          std::string& error);
  /// Every option that does not read its default is set back to it, in one flush. Rows that
  /// already read as the default (absent or unusable) are left alone.
  static void ResetToDefaults(platform::Settings& store);
  /// True when every option reads its default.
  static bool AllDefault(const platform::Settings& store);

  /// Puts the key options and the gamepad's attack button into effect in the input layer, from
  /// its default keys up.
  static void ApplyKeys(const platform::Settings& store);
  /// The player chooses keyboard key `name` for key option `key`: the input layer binds it, and
  /// an action that had the key gives it up there and gets its defaults back in the store too.
  /// Another option, or a name that is not a key, is set as SetText sets it. True when stored.
  static bool ChooseKey(platform::Settings& store, std::string_view key, std::string_view name);

  /// Puts the hearing options into effect in `scene`: the effects and music volumes on its
  /// sound players' mixes. The sound switch stays above them: off is silent at any volume.
  static void ApplyHearing(const platform::Settings& store, platform::Scene& scene);

 private:
  static bool Accepts(const Info& info, std::string_view text);
  static std::string Choices(const Info& info);
  // A script word read for an option: the value it sets, or what is wrong with it.
  struct Word {
    const Info* info = nullptr;
    int number = 0;
    std::string_view name;  // text options; "" for "default"
    std::string error;
  };
  static Word ReadWord(std::string_view key, std::string_view word);
  static bool Write(platform::Settings& store, const Info& info, int number, std::string_view text);
};

}  // namespace NALVEX::Gumbrawl
