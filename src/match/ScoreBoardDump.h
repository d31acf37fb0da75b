#pragma once

namespace NALVEX::Gumbrawl {

class GameController;

/// The headless state dump's `scoreBoard` section (`shown`, `earned`, `final`, `claimShown`,
/// `nextWaveShown`). The match controller of a game scene registers it when it is created and
/// removes it when it is destroyed; it reads the running controller, and a part that is missing
/// reads null.
class ScoreBoardDump {
 public:
  /// Adds the section on behalf of `owner`; it stays until that controller removes it.
  static void Register(const GameController& owner);
  /// Removes the section if `owner` registered it; any other controller changes nothing.
  static void Unregister(const GameController& owner);
};

}  // namespace NALVEX::Gumbrawl
