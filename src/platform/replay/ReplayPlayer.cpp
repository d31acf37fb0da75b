/*
 * Drives an engine through a recorded run one frame at a time. Step prepares the ad service,
 * performs what happened before the frame and calls Engine::Frame; during that call the hook from
 * the constructor brings in the frame's input through FeedInput. The current and fed fields carry
 * the frame from Step to the hook and the hold test. The recording is held by reference and must
 * outlive the player.
 */
#include "platform/replay/ReplayPlayer.h"

#include <string>

#include "platform/ads/Ads.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/os/Os.h"
#include "platform/replay/ReplayAdService.h"
#include "platform/scene/Engine.h"

namespace platform {

ReplayPlayer::ReplayPlayer(Engine& engine, const Recording& recording)
    : engine(engine), recording(recording), token(std::make_shared<int>(0)) {
  Input::Attach(engine);
  Input::SetScreenSize(recording.header.screen);
  Os::OverrideNetworkReachability(recording.header.network);
  auto service = std::make_unique<ReplayAdService>();
  ads = service.get();
  Ads::Install(std::move(service));
  // Recorded ad ids start at 1, so this offset maps them to ids made from now on: with 4 already
  // issued, recorded ad 1 becomes 5.
  adBase = Ads::IdsIssued();

  // The engine keeps both lambdas after the player is gone. Each tests the token before touching
  // this, and the token expires with the player.
  std::weak_ptr<int> alive = token;
  engine.AddFrameHook(FrameStep::PlatformEvents, [this, alive] {
    if (!alive.expired()) FeedInput();
  });
  engine.AddFrameHold([this, alive] { return !alive.expired() && current && current->held; });
}

ReplayPlayer::~ReplayPlayer() {
  Os::OverrideNetworkReachability(std::nullopt);
  // A service installed by someone else in the meantime is left in place.
  if (Ads::Service() == ads) Ads::Install(nullptr);
}

std::unique_ptr<Settings> ReplayPlayer::StartingSettings(const Recording& recording) {
  std::unique_ptr<Settings> settings = Settings::InMemory();
  for (const auto& [key, value] : recording.header.settings) {
    if (const int* number = std::get_if<int>(&value))
      settings->SetInt(key, *number);
    else
      settings->SetString(key, std::get<std::string>(value));
  }
  return settings;
}

// The ad answers are set first, so they are ready when the frame updates the service. An AdReset
// in before clears loaded ads but not these answers.
bool ReplayPlayer::Step() {
  if (next >= recording.frames.size()) return false;
  current = &recording.frames[next];
  std::vector<AdNotification> delivered = current->ads;
  for (AdNotification& n : delivered) n.ad += adBase;
  std::optional<SimulatedAdScreen> screen = current->adScreen;
  if (screen) screen->ad += adBase;
  ads->Play(std::move(delivered), std::move(screen));
  for (const ReplayEvent& e : current->before) Perform(e);
  fed = false;
  engine.Frame(current->delta);
  // Moved on after the frame, so next + 1 in the messages below is the recorded number of the
  // frame being played.
  ++next;
  return true;
}

void ReplayPlayer::FeedInput() {
  // Feeds once per Step, even if the hook runs again in the same frame.
  if (!current || fed) return;
  fed = true;
  for (const ReplayEvent& e : current->input) Perform(e);
}

void ReplayPlayer::Perform(const ReplayEvent& e) {
  using Kind = ReplayEvent::Kind;
  switch (e.kind) {
    case Kind::Key: Input::SetKeyState(e.key, e.down); break;
    case Kind::Axis:
      if (e.value)
        Input::SetAxisOverride(e.text, *e.value);
      else
        Input::ClearAxisOverride(e.text);
      break;
    case Kind::Pointer: Input::SetPointer(e.pointerId, e.at, e.down); break;
    case Kind::Scroll: Input::AddScroll(e.at); break;
    case Kind::Screen: Input::SetScreenSize(e.at); break;
    case Kind::Network: Os::OverrideNetworkReachability(e.network); break;
    case Kind::AdReset: ads->Forget(); break;
    case Kind::Click: {
      std::string error;
      if (!ScriptedInput::Click(engine, e.text, error)) {
        // A failed click or option is counted and logged, and the replay goes on.
        ++failures;
        Log::Write("replay: frame " + std::to_string(next + 1) + ": " + error);
      }
      break;
    }
    case Kind::Option: {
      std::string error;
      if (!ScriptedInput::SetOption(engine, e.text, e.option, error)) {
        ++failures;
        Log::Write("replay: frame " + std::to_string(next + 1) + ": " + error);
      }
      break;
    }
  }
}

}  // namespace platform
