#pragma once

namespace NALVEX::Gumbrawl {

/// Adds the game's sections to the headless state dump: `match`, `player`, `enemies`,
/// `camera`, `environment`, `levelInfo`, `toasts` (texts on screen, oldest first), `os`
/// (shares and opened addresses), `loading` (screen, bar, continue button) and `audioPaused`
/// (the global audio pause), `ui` (each interface element drawn or taking pointers: path, kind,
/// pixel rectangle from the top-left, y down). Vectors are `[x, y, z]`, colours `[r, g, b, a]`
/// floats. A section whose manager is not in the scene reads null. Idempotent.
void RegisterGameStateSections();
/// Removes them again (a run that registered them ends).
void UnregisterGameStateSections();

}  // namespace NALVEX::Gumbrawl
