#pragma once

namespace NALVEX::Gumbrawl {

/// Puts every scene of the game into platform::SceneRegistry, and the player's options where
/// scripts set them (`option NAME VALUE`, ScriptedInput::SetOptionHandler). Called by main() and by tests
/// before a command line is checked: a static library drops objects nobody refers to, so
/// self-registering statics in content would silently vanish. Safe to call again.
void RegisterScenes();

}  // namespace NALVEX::Gumbrawl
