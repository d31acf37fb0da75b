#include "combat/MatchLink.h"

namespace NALVEX::Gumbrawl {

// No match controller exists yet: a match is never over, there is no player, and the camera
// hooks have nothing to switch.
bool MatchLink::IsGameOver() { return false; }
PlayerController* MatchLink::Player() { return nullptr; }
void MatchLink::RaiseEnemyKilled() {}
void MatchLink::RageCam(float positionDamping) { (void)positionDamping; }
void MatchLink::ResetRageCam() {}

}  // namespace NALVEX::Gumbrawl
