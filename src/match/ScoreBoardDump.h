#pragma once

namespace NALVEX::Gumbrawl {

class GameController;

/// The headless state dump's `scoreBoard` section (`shown`, `earned`, `final`, `claimShown`,
/// `nextWaveShown`) and `coins` (the wallet balance). The match controller of a game scene
/// registers them when it is created and removes them when it is destroyed; they read the
/// running controller and wallet, and a part that is missing reads null.
class ScoreBoardDump {
 public:
  /// Adds both sections on behalf of `owner`; they stay until that controller removes them.
  static void Register(const GameController& owner);
  /// Removes both sections if `owner` registered them; any other controller changes nothing.
  static void Unregister(const GameController& owner);
};

}  // namespace NALVEX::Gumbrawl
