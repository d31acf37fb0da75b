#pragma once
#include <cstdint>
#include <memory>

#include "platform/replay/Recording.h"

namespace platform {

class Engine;
class ReplayAdService;

/// Plays a Recording into an engine made for it: the same seed, the recorded settings
/// (StartingSettings, in memory: a replay never touches the player's store), the recorded
/// screen and network, and an ad network that answers as the recorded one did. Each Step runs
/// the next recorded frame with its real delta, performs the clicks made before it, holds it
/// if it was held, and feeds its input at the frame's platform-events step, where devices feed
/// theirs; live devices must not feed the engine meanwhile.
///
/// Make it right after the engine, before its first scene and before any frame hook that
/// reads input (the game's shortcuts), so those see the replayed input as they saw the real one.
class ReplayPlayer {
 public:
  ReplayPlayer(Engine& engine, const Recording& recording);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  /// The stored settings the recorded run started from, in a store with no file.
  static std::unique_ptr<Settings> StartingSettings(const Recording& recording);

  /// Runs the next recorded frame; false when all have run.
  bool Step();
  /// Frames played so far.
  std::uint64_t FramesPlayed() const { return next; }
  /// Clicks that found no button (logged): the replay has left the recorded run.
  int Failures() const { return failures; }

 private:
  void Perform(const ReplayEvent& event);
  void FeedInput();

  Engine& engine;
  const Recording& recording;
  ReplayAdService* ads = nullptr;  // owned by the Ads hub
  std::shared_ptr<int> token;
  const ReplayFrame* current = nullptr;
  bool fed = false;
  std::uint64_t next = 0;
  std::uint64_t adBase = 0;
  int failures = 0;
};

}  // namespace platform
