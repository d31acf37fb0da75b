#pragma once

namespace NALVEX::Gumbrawl {

class PlayerController;

/// Interim: the few members of the match controller that the fighters, the rage meter and
/// the rage camera use, kept in one place until match/GameController is in the tree; then
/// the callers use it directly and this goes.
class MatchLink {
 public:
  static bool IsGameOver();
  static PlayerController* Player();
  static void RaiseEnemyKilled();
  static void RageCam(float positionDamping);
  static void ResetRageCam();
};

}  // namespace NALVEX::Gumbrawl
