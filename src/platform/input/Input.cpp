/*
 * Turns injected key, pointer and scroll changes into a per-frame state that game code can poll.
 * Those changes apply at once while the frame boundary is open and are queued otherwise;
 * BeginFrame drops the last frame's edges, then drains the queues. Device keys pass through a map
 * built from the chosen bindings, are joined with the game keys held directly, and the joined set
 * before and after a change gives the edges. Axis overrides, the stick, the screen size, the pad's
 * attack button and captures skip the queue. The getters and setters reach the shared state
 * through Attached, which ties it to the current engine when needed.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <glm/common.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Indexed by the value of Key, so the order here must follow that enum; an entry out of place
// would silently rename keys in both KeyFromName and KeyName.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "tab", "backspace",
    "left", "right", "up", "down",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

// Indexes the override arrays; kAxisCount is their size, and AxisFromName answers -1 for a name
// that has no slot.
enum AxisIndex { kHorizontal, kVertical, kAxisCount };

// Indexed by KeyAction, in the same order as kDefaultKeys below.
constexpr std::array<std::string_view, kKeyActionCount> kActionNames = {"up", "down", "left", "right", "attack"};
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {"a", "b", "x", "y", "leftshoulder", "rightshoulder",
                                                             "start"};

using KeySet = std::bitset<kKeyCount>;

// The defaults of each action; the first is the key the game reads for it.
constexpr std::array<std::array<Key, 2>, kKeyActionCount> kDefaultKeys = {{
    {Key::W, Key::Up}, {Key::S, Key::Down}, {Key::A, Key::Left}, {Key::D, Key::Right}, {Key::Space, Key::J}}};

constexpr std::size_t Bit(Key key) { return static_cast<std::size_t>(key); }

// One queued or immediate change. The source decides which held set it touches; a Bindings change
// touches neither and only asks for the map to be rebuilt, so its key is None.
struct KeyChange {
  enum class Source : std::uint8_t { Game, Device, Bindings };
  Key key;
  bool down;
  Source source = Source::Game;
};

using KeyMap = std::array<KeySet, kKeyCount>;

// What each device key holds under `chosen` (see Input.h).
KeyMap MapFor(const std::array<Key, kKeyActionCount>& chosen) {
  // Each key starts by holding itself. Index 0 is Key::None and stays empty, which is why the key
  // loops start at 1.
  KeyMap map;
  for (int i = 1; i < kKeyCount; ++i) map[static_cast<std::size_t>(i)].set(static_cast<std::size_t>(i));
  map[Bit(Key::J)].set(Bit(Key::Space));
  // Takes an action's game keys away from its default device keys once a key is chosen for it.
  // With K chosen for the attack, space loses space, and J loses both space and J, so neither does
  // anything now.
  for (int a = 0; a < kKeyActionCount; ++a) {
    if (chosen[a] == Key::None) continue;
    for (Key d : kDefaultKeys[a])
      for (Key read : kDefaultKeys[a]) map[Bit(d)].reset(Bit(read));
  }
  // Runs after the defaults are emptied, because the chosen key can be one of them: with W chosen
  // for up, the loop above clears W and the up arrow, and this gives W back to W alone. Clearing
  // the key first also drops its own meaning, so K chosen for the attack holds space and no longer
  // K.
  for (int a = 0; a < kKeyActionCount; ++a) {
    if (chosen[a] == Key::None) continue;
    map[Bit(chosen[a])].reset();
    map[Bit(chosen[a])].set(Bit(kDefaultKeys[a][0]));
  }
  return map;
}

// The map with nothing chosen, built once and copied into each new state.
const KeyMap& DefaultMap() {
  static const KeyMap map = MapFor({});
  return map;
}

struct InputState {
  // `held` is what the game reads: the game keys held directly, and what the device keys
  // held through `map`.
  KeySet held, wentDown, wentUp, gameHeld, deviceHeld;
  // Follows `chosen` only when a Bindings change is applied, so the two can differ until the next
  // frame boundary.
  KeyMap map = DefaultMap();
  std::array<Key, kKeyActionCount> chosen{};
  PadButton padAttack = PadButton::A;
  Input::Capture capture;
  bool capturePad = false;
  std::vector<KeyChange> pending;
  // Open from this frame's PlatformEvents step to its UiDispatch step: changes made then
  // belong to this frame, later ones to the next.
  bool boundaryOpen = false;
  // A value here counts only while its flag in `hasOverride` is set; clearing an override leaves
  // the old number behind.
  std::array<float, kAxisCount> axisOverride{};
  std::array<bool, kAxisCount> hasOverride{};
  std::optional<glm::vec2> pointerStick;
  std::set<std::string, std::less<>> unknownAxesLogged;
  std::vector<PointerSample> pointers, frameSamples, pendingSamples;
  glm::vec2 frameScroll{0.f}, pendingScroll{0.f};
  glm::vec2 screenSize{1280.f, 720.f};
  // Lives in the engine's frame hooks: expires with the engine the state is attached to.
  std::weak_ptr<int> attachment;
  // Compared by address in Attach, and only while `attachment` shows that the engine's hooks still
  // exist.
  const Engine* engine = nullptr;
};

InputState& State() {
  static InputState state;
  return state;
}

// Records the change in its own set, then recomputes everything the game reads. Edges come from
// the joined result, not from the key itself: with space and J both down, releasing J leaves space
// held and gives no up edge.
void Apply(InputState& s, KeyChange change) {
  using Source = KeyChange::Source;
  if (change.source == Source::Game) s.gameHeld[Bit(change.key)] = change.down;
  if (change.source == Source::Device) s.deviceHeld[Bit(change.key)] = change.down;
  // Uses the bindings as they stand now, not as they were when the change was queued, so several
  // queued binding changes all lead to the latest map.
  if (change.source == Source::Bindings) s.map = MapFor(s.chosen);
  KeySet now = s.gameHeld;
  for (int i = 1; i < kKeyCount; ++i)
    if (s.deviceHeld[static_cast<std::size_t>(i)]) now |= s.map[static_cast<std::size_t>(i)];
  const KeySet changed = now ^ s.held;
  // Edges are added up, not replaced, so a press and a release applied in the same frame leave
  // both set while `held` ends up clear.
  s.wentDown |= changed & now;
  s.wentUp |= changed & s.held;
  s.held = now;
}

// Applies a change at once or queues it for the next BeginFrame, keeping arrival order in both
// cases.
void Push(InputState& s, KeyChange change) {
  if (s.boundaryOpen)
    Apply(s, change);
  else
    s.pending.push_back(change);
}

// Keeps each sample in the frame's list, but only the newest one per pointer id in `pointers`.
void Apply(InputState& s, const PointerSample& sample) {
  s.frameSamples.push_back(sample);
  for (PointerSample& p : s.pointers) {
    if (p.pointerId == sample.pointerId) {
      p = sample;
      return;
    }
  }
  s.pointers.push_back(sample);
}

// The edges and samples of the last frame must be cleared before the queues are applied, or they
// would be lost or seen twice. The boundary opens last, so later changes in this step go straight
// into the frame.
void BeginFrame() {
  InputState& s = State();
  s.wentDown.reset();
  s.wentUp.reset();
  for (const KeyChange& change : s.pending) Apply(s, change);
  s.pending.clear();
  s.frameSamples.clear();
  for (const PointerSample& sample : s.pendingSamples) Apply(s, sample);
  s.pendingSamples.clear();
  s.frameScroll = s.pendingScroll;
  // Without this the same wheel turn would be read again in the next frame.
  s.pendingScroll = glm::vec2(0.f);
  s.boundaryOpen = true;
}

// After an engine has gone, the first call here attaches to the current one and so starts from a
// fresh state.
InputState& Attached() {
  InputState& s = State();
  if (s.attachment.expired()) Input::Attach(Engine::Current());
  return s;
}

int AxisFromName(std::string_view name) {
  if (name == "Horizontal") return kHorizontal;
  if (name == "Vertical") return kVertical;
  return -1;
}

// Checks the key as well as converting it; the setters call it for the check alone.
std::size_t Index(Key key) {
  PLATFORM_ASSERT(key != Key::None && key < Key::Count, "Input: not a key");
  return static_cast<std::size_t>(key);
}

}  // namespace

void Input::Attach(Engine& engine) {
  InputState& s = State();
  if (!s.attachment.expired() && s.engine == &engine) return;
  // Drops everything from the previous engine, including bindings, captures, queued changes and
  // the list of logged axis names.
  s = InputState{};
  auto token = std::make_shared<int>(0);
  s.attachment = token;
  s.engine = &engine;
  // Both hooks hold the token, so the weak pointer in the state expires when the engine destroys
  // them. A hook that did not capture it would leave the state looking unattached.
  engine.AddFrameHook(FrameStep::PlatformEvents, [token] { BeginFrame(); });
  engine.AddFrameHook(FrameStep::UiDispatch, [token] { State().boundaryOpen = false; });
}

bool Input::GetKey(Key key) { return Attached().held[Index(key)]; }
bool Input::GetKeyDown(Key key) { return Attached().wentDown[Index(key)]; }
bool Input::GetKeyUp(Key key) { return Attached().wentUp[Index(key)]; }

float Input::GetAxis(std::string_view axisName) {
  InputState& s = Attached();
  const int axis = AxisFromName(axisName);
  if (axis < 0) {
    // The insert succeeds only for a name not seen before, which limits the log to one line per
    // name even if it is polled each frame.
    if (s.unknownAxesLogged.insert(std::string(axisName)).second)
      Log::Write("Input: no axis named '" + std::string(axisName) + "' (reads 0)");
    return 0.f;
  }
  if (s.hasOverride[axis]) return s.axisOverride[axis];
  if (s.pointerStick) return axis == kHorizontal ? s.pointerStick->x : s.pointerStick->y;
  auto held = [&s](Key k) { return s.held[static_cast<std::size_t>(k)]; };
  const bool negative = axis == kHorizontal ? held(Key::A) || held(Key::Left)
                                            : held(Key::S) || held(Key::Down);
  const bool positive = axis == kHorizontal ? held(Key::D) || held(Key::Right)
                                            : held(Key::W) || held(Key::Up);
  return static_cast<float>(positive) - static_cast<float>(negative);
}

// Leaves `key` untouched when no name matches; "none" is not accepted, as the search starts at 1.
bool Input::KeyFromName(std::string_view name, Key& key) {
  for (int i = 1; i < kKeyCount; ++i) {
    if (kKeyNames[static_cast<std::size_t>(i)] == name) {
      key = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

std::string_view Input::KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("none");
}

// Refers to the live list: a SetPointer call while the boundary is open can add to it, so don't
// inject while walking it.
const std::vector<PointerSample>& Input::Pointers() { return Attached().pointers; }

const std::vector<PointerSample>& Input::FramePointerSamples() {
  return Attached().frameSamples;
}

glm::vec2 Input::FrameScroll() { return Attached().frameScroll; }

glm::vec2 Input::ScreenSize() { return Attached().screenSize; }

void Input::AddScroll(glm::vec2 notches) {
  InputState& s = Attached();
  (s.boundaryOpen ? s.frameScroll : s.pendingScroll) += notches;
}

void Input::SetPointer(int pointerId, glm::vec2 screenPosition, bool down) {
  InputState& s = Attached();
  const PointerSample sample{pointerId, screenPosition, down};
  if (s.boundaryOpen)
    Apply(s, sample);
  else
    s.pendingSamples.push_back(sample);
}

// The floor of 1 keeps both sides above zero, so a 0 × 0 area reads as 1 × 1.
void Input::SetScreenSize(glm::vec2 pixels) { Attached().screenSize = glm::max(pixels, glm::vec2(1.f)); }

void Input::SetKeyState(Key key, bool down) {
  InputState& s = Attached();
  Index(key);
  Push(s, {key, down, KeyChange::Source::Game});
}

void Input::SetDeviceKeyState(Key key, bool down) {
  InputState& s = Attached();
  Index(key);
  // Only presses are captured, and at once, without waiting for the frame boundary. A taken press
  // is never recorded as held, so its later release changes nothing and gives no up edge. A
  // gamepad capture lets keyboard keys through.
  if (down && s.capture.state == Capture::State::Waiting && !s.capturePad) {
    // Tested before the reserved keys, since Escape is one of them and would otherwise pass by
    // like Enter.
    if (key == Key::Escape) {
      s.capture.state = Capture::State::Cancelled;
      return;
    }
    if (!IsReservedKey(key)) {
      s.capture.state = Capture::State::Taken;
      s.capture.key = key;
      return;
    }
  }
  Push(s, {key, down, KeyChange::Source::Device});
}

bool Input::IsReservedKey(Key key) {
  return key == Key::None || key == Key::Enter || key == Key::Escape || key == Key::F11 || key >= Key::Count;
}

// `chosen` changes right away, so BoundKey and KeysOf answer with the new key before the game
// feels it at the boundary. If K was chosen for up and is now bound to the attack, up falls back
// to None and so to its defaults.
bool Input::BindKey(KeyAction action, Key key) {
  InputState& s = Attached();
  const auto a = static_cast<std::size_t>(action);
  PLATFORM_ASSERT(a < kKeyActionCount, "Input: not a key action");
  if (key != Key::None && IsReservedKey(key)) return false;
  if (s.chosen[a] == key) return true;
  if (key != Key::None)
    for (Key& other : s.chosen)
      if (other == key) other = Key::None;
  s.chosen[a] = key;
  Push(s, {Key::None, false, KeyChange::Source::Bindings});
  return true;
}

Key Input::BoundKey(KeyAction action) { return Attached().chosen[static_cast<std::size_t>(action)]; }

// A default chosen for another action is left out: with S chosen for up, down lists only the down
// arrow. The list is empty when both defaults are taken.
std::vector<Key> Input::KeysOf(KeyAction action) {
  const InputState& s = Attached();
  const auto a = static_cast<std::size_t>(action);
  if (s.chosen[a] != Key::None) return {s.chosen[a]};
  std::vector<Key> out;
  for (Key d : kDefaultKeys[a])
    if (std::find(s.chosen.begin(), s.chosen.end(), d) == s.chosen.end()) out.push_back(d);
  return out;
}

void Input::ResetKeyBindings() {
  InputState& s = Attached();
  if (s.chosen == std::array<Key, kKeyActionCount>{}) return;
  s.chosen = {};
  Push(s, {Key::None, false, KeyChange::Source::Bindings});
}

std::string_view Input::ActionName(KeyAction action) {
  const auto a = static_cast<std::size_t>(action);
  return a < kActionNames.size() ? kActionNames[a] : std::string_view("none");
}

PadButton Input::PadAttackButton() { return Attached().padAttack; }

bool Input::SetPadAttackButton(PadButton button) {
  // Start is refused here because OfferPadButton uses it to cancel a capture.
  if (button == PadButton::Start || static_cast<std::size_t>(button) >= kPadButtonNames.size()) return false;
  Attached().padAttack = button;
  return true;
}

std::string_view Input::PadButtonName(PadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view("none");
}

bool Input::PadButtonFromName(std::string_view name, PadButton& button) {
  for (std::size_t i = 0; i < kPadButtonNames.size(); ++i) {
    if (kPadButtonNames[i] == name) {
      button = static_cast<PadButton>(i);
      return true;
    }
  }
  return false;
}

void Input::CaptureNextKey() {
  InputState& s = Attached();
  // Replaces any earlier capture, finished or waiting, and resets its key and button to their
  // defaults.
  s.capture = {.state = Capture::State::Waiting};
  s.capturePad = false;
}

void Input::CaptureNextPadButton() {
  InputState& s = Attached();
  s.capture = {.state = Capture::State::Waiting};
  s.capturePad = true;
}

Input::Capture Input::CaptureResult() { return Attached().capture; }

void Input::EndCapture() { Attached().capture = {}; }

// Also true when Start cancels, so the caller drops that press too. False means the press keeps
// its usual meaning.
bool Input::OfferPadButton(PadButton button) {
  InputState& s = Attached();
  if (s.capture.state != Capture::State::Waiting || !s.capturePad) return false;
  if (button == PadButton::Start) {
    s.capture.state = Capture::State::Cancelled;
  } else {
    s.capture.state = Capture::State::Taken;
    s.capture.button = button;
  }
  return true;
}

bool Input::SetAxisOverride(std::string_view axisName, float value) {
  InputState& s = Attached();
  const int axis = AxisFromName(axisName);
  if (axis < 0) {
    Log::Write("Input: cannot override unknown axis '" + std::string(axisName) + "'");
    return false;
  }
  // Takes effect immediately, even between frames, unlike key changes.
  s.axisOverride[axis] = std::clamp(value, -1.f, 1.f);
  s.hasOverride[axis] = true;
  return true;
}

void Input::SetPointerStick(std::optional<glm::vec2> direction) {
  // Clamps each component by itself without normalising: (2, 0.5) becomes (1, 0.5), and a full
  // diagonal (1, 1) passes as it is.
  if (direction) direction = glm::clamp(*direction, glm::vec2(-1.f), glm::vec2(1.f));
  Attached().pointerStick = direction;
}

void Input::ClearAxisOverride(std::string_view axisName) {
  InputState& s = Attached();
  if (const int axis = AxisFromName(axisName); axis >= 0) s.hasOverride[axis] = false;
}

std::optional<float> Input::AxisOverride(std::string_view axisName) {
  const InputState& s = Attached();
  const int axis = AxisFromName(axisName);
  if (axis < 0 || !s.hasOverride[axis]) return std::nullopt;
  return s.axisOverride[axis];
}

void Input::ReleaseAll() {
  InputState& s = Attached();
  // The state the pending changes lead to decides which keys still need a release.
  KeySet game = s.gameHeld, device = s.deviceHeld;
  // A press still in the queue counts as held here, so its release is queued behind it and the
  // next frame sees both edges. A key whose release is already queued gets no second one.
  for (const KeyChange& c : s.pending) {
    if (c.source == KeyChange::Source::Game) game[Bit(c.key)] = c.down;
    if (c.source == KeyChange::Source::Device) device[Bit(c.key)] = c.down;
  }
  for (int i = 1; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    if (game[Bit(key)]) Push(s, {key, false, KeyChange::Source::Game});
    if (device[Bit(key)]) Push(s, {key, false, KeyChange::Source::Device});
  }
  s.hasOverride = {};
  // A copy, because SetPointer below can write to `pointers` during the loop. Queued samples are
  // laid over it so that each release happens at the pointer's latest position.
  std::vector<PointerSample> last = s.pointers;
  for (const PointerSample& p : s.pendingSamples) {
    auto it = std::find_if(last.begin(), last.end(),
                           [&p](const PointerSample& q) { return q.pointerId == p.pointerId; });
    if (it == last.end())
      last.push_back(p);
    else
      *it = p;
  }
  for (const PointerSample& p : last)
    if (p.down) SetPointer(p.pointerId, p.position, false);
}

}  // namespace platform
