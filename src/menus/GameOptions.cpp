/*
 * Holds the player's options as a fixed table of keys, kinds and ranges, and carries their values
 * between the settings store, script words, the input layer and the audio mixes. Reads go through
 * Int or Text, which put the default in place of an unusable row; single changes are checked first
 * and then handed to Write. Storing a value does not put it into effect: ApplyKeys and
 * ApplyHearing do that from the store, while ChooseKey binds a key first and then stores what the
 * input layer made of it.
 */
#include "menus/GameOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace {
using Kind = GameOptions::Kind;

// All() hands out this order. The name kinds leave the three numbers at 0: their default is the
// empty text, and Int turns such keys away before it reads a default or a range. A number option's
// default must lie within its own range, because Int checks the fallback for an absent row like
// any stored value.
constexpr std::array kOptions{
    GameOptions::Info{GameOptions::LeftHanded, Kind::Toggle, 0, 0, 1},
    GameOptions::Info{GameOptions::ControlsSize, Kind::Percent, 100, 60, 160},
    GameOptions::Info{GameOptions::ControlsOpacity, Kind::Percent, 100, 20, 100},
    GameOptions::Info{GameOptions::KeyUp, Kind::KeyName, 0, 0, 0},
    GameOptions::Info{GameOptions::KeyDown, Kind::KeyName, 0, 0, 0},
    GameOptions::Info{GameOptions::KeyLeft, Kind::KeyName, 0, 0, 0},
    GameOptions::Info{GameOptions::KeyRight, Kind::KeyName, 0, 0, 0},
    GameOptions::Info{GameOptions::KeyAttack, Kind::KeyName, 0, 0, 0},
    GameOptions::Info{GameOptions::PadAttack, Kind::PadButton, 0, 0, 0},
    GameOptions::Info{GameOptions::TextSize, Kind::Percent, 100, 100, 150},
    GameOptions::Info{GameOptions::HighContrastSign, Kind::Toggle, 0, 0, 1},
    GameOptions::Info{GameOptions::ReducedFlashing, Kind::Toggle, 0, 0, 1},
    GameOptions::Info{GameOptions::EffectsVolume, Kind::Percent, 100, 0, 100},
    GameOptions::Info{GameOptions::MusicVolume, Kind::Percent, 100, 0, 100},
    GameOptions::Info{GameOptions::WarningCue, Kind::Toggle, 0, 0, 1},
};

bool IsText(Kind kind) { return kind == Kind::KeyName || kind == Kind::PadButton; }

bool InRange(const GameOptions::Info& info, int value) { return value >= info.min && value <= info.max; }

std::string Range(const GameOptions::Info& info) {
  return std::to_string(info.min) + ".." + std::to_string(info.max);
}
}  // namespace

std::span<const GameOptions::Info> GameOptions::All() { return kOptions; }

const GameOptions::Info* GameOptions::Find(std::string_view key) {
  // Compares the text, not the pointer, so a key typed in a script matches as well as the
  // constants do; upper and lower case must agree.
  for (const Info& info : kOptions)
    if (key == info.key) return &info;
  return nullptr;
}

namespace {
// The option `key` names when it is of the wanted sort (a name when `text`, else a number);
// otherwise the caller's mistake is logged.
const GameOptions::Info* FindSort(std::string_view key, bool text) {
  const GameOptions::Info* info = GameOptions::Find(key);
  // An unknown key and a key of the other sort end alike, logged and with nullptr. Int on KeyUp
  // therefore gives 0, and Text on MusicVolume gives an empty string.
  if (info && IsText(info->kind) == text) return info;
  platform::Log::Write("options: " + platform::Log::Excerpt(key) +
                       (text ? " is not a name option" : " is not a number option"));
  return nullptr;
}
}  // namespace

// For the two name kinds only: whatever is not a PadButton is looked up as a keyboard key. Empty
// text passes because it stands for the default, which also lets an absent row through Text
// without a log line.
bool GameOptions::Accepts(const Info& info, std::string_view text) {
  if (text.empty()) return true;
  // What the input layer lets the player choose: Enter, Escape and F11 keep their meaning, and
  // so does the gamepad's Start.
  if (info.kind == Kind::PadButton) {
    platform::PadButton button = platform::PadButton::A;
    return platform::Input::PadButtonFromName(text, button) && button != platform::PadButton::Start;
  }
  platform::Key key = platform::Key::None;
  return platform::Input::KeyFromName(text, key) && !platform::Input::IsReservedKey(key);
}

namespace {
// "a, b and c", or with `last` ", " a plain list.
std::string Listed(const std::vector<std::string_view>& names, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last separator is chosen by position: with two names and " and ", i = 1 is already the
    // final one and gives "a and b"; a single name gets no separator.
    if (i > 0) out += i + 1 == names.size() ? last : ", ";
    out += names[i];
  }
  return out;
}
}  // namespace

// Gamepad buttons are listed by what is allowed, keys by what is reserved. Both lists rest on the
// tests that Accepts makes, so a change there shows in the message too.
std::string GameOptions::Choices(const Info& info) {
  // Named from the input layer's own lists, so the message follows what it lets the player choose.
  std::vector<std::string_view> names;
  if (info.kind == Kind::PadButton) {
    for (int i = 0; i < platform::kPadButtonCount; ++i)
      if (const auto name = platform::Input::PadButtonName(static_cast<platform::PadButton>(i)); Accepts(info, name))
        names.push_back(name);
    return "a gamepad button (" + Listed(names, ", ") + ")";
  }
  for (int i = 1; i < platform::kKeyCount; ++i)
    if (const auto key = static_cast<platform::Key>(i); platform::Input::IsReservedKey(key))
      names.push_back(platform::Input::KeyName(key));
  return "a key name other than " + Listed(names, " and ");
}

int GameOptions::Int(const platform::Settings& store, std::string_view key) {
  const Info* info = FindSort(key, false);
  if (!info) return 0;
  const int value = store.GetInt(key, info->defaultValue);
  // A value out of range is replaced, not clamped: an opacity stored as 10, with the range
  // 20..100, reads 100 and not 20.
  if (InRange(*info, value)) return value;
  store.LogUnusable(key, "holds " + std::to_string(value) + ", outside " + Range(*info));
  return info->defaultValue;
}

std::string GameOptions::Text(const platform::Settings& store, std::string_view key) {
  const Info* info = FindSort(key, true);
  if (!info) return {};
  std::string value = store.GetString(key, "");
  if (Accepts(*info, value)) return value;
  store.LogUnusable(key, "holds " + platform::Log::Excerpt(value) + ", not a name this option takes");
  return {};
}

// Expects a value that has already been checked, as SetInt, SetText and SetFromText do. The kind
// decides whether `number` or `text` counts; callers fill the other with 0 or empty text.
bool GameOptions::Write(platform::Settings& store, const Info& info, int number, std::string_view text) {
  if (IsText(info.kind)) {
    if (Text(store, info.key) == text) return true;
    store.SetString(info.key, std::string(text));
  } else {
    if (Int(store, info.key) == number) return true;
    store.SetInt(info.key, number);
  }
  // Flushed at once: a game killed right after the change comes back with it.
  store.Save();
  return true;
}

bool GameOptions::SetInt(platform::Settings& store, std::string_view key, int value) {
  const Info* info = FindSort(key, false);
  if (!info) return false;
  // A value out of range is refused rather than clamped: ControlsSize 170 logs the range 60..160
  // and returns false.
  if (!InRange(*info, value)) {
    platform::Log::Write("options: " + std::string(info->key) + " takes " + Range(*info) + ", not " +
                         std::to_string(value));
    return false;
  }
  return Write(store, *info, value, {});
}

bool GameOptions::SetText(platform::Settings& store, std::string_view key, std::string_view value) {
  const Info* info = FindSort(key, true);
  if (!info) return false;
  if (!Accepts(*info, value)) {
    platform::Log::Write("options: " + std::string(info->key) + " cannot take " + platform::Log::Excerpt(value));
    return false;
  }
  return Write(store, *info, 0, value);
}

// Parses and checks without touching the store, so CheckWord and SetFromText reach the same
// verdict. An empty `error` means that `info` is set and that the number or name fits it. `name`
// is a view into `word`, so the caller's text must outlive the result.
GameOptions::Word GameOptions::ReadWord(std::string_view key, std::string_view word) {
  Word read;
  read.info = Find(key);
  if (!read.info) {
    read.error = "no option is called " + platform::Log::Excerpt(key);
    return read;
  }
  const Info& info = *read.info;
  if (IsText(info.kind)) {
    // "default" turns into the empty text, which is how the store spells a name option's default.
    read.name = word == "default" ? std::string_view() : word;
    if (!Accepts(info, read.name))
      read.error = std::string(info.key) + " takes " + Choices(info) + " or default, not " + platform::Log::Excerpt(word);
    return read;
  }
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), read.number);
  // The whole word must be the number: for a volume "80" is taken, but "80%" stops at the percent
  // sign and is refused. A number too large for int sets `ec` and is refused too.
  if (ec != std::errc() || end != word.data() + word.size() || !InRange(info, read.number))
    read.error = std::string(info.key) + " takes a whole number " + Range(info) + ", not " + platform::Log::Excerpt(word);
  return read;
}

std::string GameOptions::CheckWord(std::string_view key, std::string_view word) { return ReadWord(key, word).error; }

bool GameOptions::SetFromText(platform::Settings& store, std::string_view key, std::string_view word,
                              std::string& error) {
  const Word read = ReadWord(key, word);
  error = read.error;
  // The test on `error` must come first: for an unknown key `read.info` is null, and only the
  // short circuit keeps it from being dereferenced.
  return error.empty() && Write(store, *read.info, read.number, read.name);
}

// Writes only the store; ApplyKeys and ApplyHearing are what carry the values on to the input
// layer and the mixes.
void GameOptions::ResetToDefaults(platform::Settings& store) {
  bool changed = false;
  for (const Info& info : kOptions) {
    if (IsText(info.kind)) {
      if (Text(store, info.key).empty()) continue;
      store.SetString(info.key, "");
    } else {
      if (Int(store, info.key) == info.defaultValue) continue;
      store.SetInt(info.key, info.defaultValue);
    }
    changed = true;
  }
  if (changed) store.Save();
}

bool GameOptions::AllDefault(const platform::Settings& store) {
  // Judged by what each option reads, so an absent or unusable row counts as default.
  for (const Info& info : kOptions)
    if (IsText(info.kind) ? !Text(store, info.key).empty() : Int(store, info.key) != info.defaultValue) return false;
  return true;
}

namespace {
struct KeyOption {
  platform::KeyAction action;
  const char* key;
};
// Each key action needs its row here: std::array accepts too few rows and would fill the rest with
// null keys, which the lookups below cannot compare. The order matters as well, since ApplyKeys
// binds from top to bottom.
constexpr std::array<KeyOption, platform::kKeyActionCount> kKeyOptions = {{
    {platform::KeyAction::Up, GameOptions::KeyUp},
    {platform::KeyAction::Down, GameOptions::KeyDown},
    {platform::KeyAction::Left, GameOptions::KeyLeft},
    {platform::KeyAction::Right, GameOptions::KeyRight},
    {platform::KeyAction::Attack, GameOptions::KeyAttack},
}};
}  // namespace

void GameOptions::ApplyKeys(const platform::Settings& store) {
  // From the defaults up, so a key the store no longer names lets go of its action.
  platform::Input::ResetKeyBindings();
  for (const KeyOption& option : kKeyOptions) {
    const std::string name = Text(store, option.key);
    platform::Key key = platform::Key::None;
    // Text has already dropped unknown and reserved names, so an empty name here means that the
    // action keeps its default keys.
    if (name.empty() || !platform::Input::KeyFromName(name, key)) continue;
    // Two rows naming one key (a file edited by hand): the later action has it, as if chosen last.
    if (!platform::Input::BindKey(option.action, key))
      platform::Log::Write("options: " + name + " cannot be chosen for " +
                           std::string(platform::Input::ActionName(option.action)));
  }
  platform::PadButton button = platform::PadButton::A;
  const std::string pad = Text(store, PadAttack);
  // Set on every call, so clearing the option brings A back; A is assigned again here in case a
  // failed lookup changed `button`.
  if (pad.empty() || !platform::Input::PadButtonFromName(pad, button)) button = platform::PadButton::A;
  platform::Input::SetPadAttackButton(button);
}

bool GameOptions::ChooseKey(platform::Settings& store, std::string_view key, std::string_view name) {
  const auto option = std::find_if(kKeyOptions.begin(), kKeyOptions.end(),
                                   [key](const KeyOption& o) { return key == o.key; });
  platform::Key chosen = platform::Key::None;
  // SetText takes over whatever is not a keyboard choice, so a wrong option key or name is refused
  // and logged there.
  if (option == kKeyOptions.end() || !platform::Input::KeyFromName(name, chosen)) return SetText(store, key, name);
  // The input layer decides which action gives the key up; the options store what it did.
  ApplyKeys(store);
  // The snapshot is taken after the stored keys are applied, so the differences found below come
  // from this one choice and not from bindings that were out of step with the store.
  std::array<platform::Key, kKeyOptions.size()> before{};
  for (std::size_t i = 0; i < kKeyOptions.size(); ++i) before[i] = platform::Input::BoundKey(kKeyOptions[i].action);
  if (!platform::Input::BindKey(option->action, chosen)) return SetText(store, key, name);
  for (std::size_t i = 0; i < kKeyOptions.size(); ++i) {
    const platform::Key now = platform::Input::BoundKey(kKeyOptions[i].action);
    // Only actions whose key changed are stored. If Up takes the key that Attack held, Up's row
    // gets the new name, and if Attack now reports None its row becomes empty, its default.
    if (now != before[i])
      SetText(store, kKeyOptions[i].key, now == platform::Key::None ? std::string_view() : platform::Input::KeyName(now));
  }
  return true;
}

void GameOptions::ApplyHearing(const platform::Settings& store, platform::Scene& scene) {
  auto& audio = scene.Service<platform::AudioSystem>();
  // Percent becomes a factor, so 80 sets the bus to 0.8. Only bus volumes are set here, never the
  // global pause, so the sound switch keeps its state.
  audio.SetBusVolume(platform::AudioBus::Effects, Fraction(store, EffectsVolume));
  audio.SetBusVolume(platform::AudioBus::Music, Fraction(store, MusicVolume));
}

}  // namespace NALVEX::Gumbrawl
