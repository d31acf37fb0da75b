// The browser build's path finding: Detour compiled to wasm (npm @recast-navigation/wasm,
// pinned in package.json beside this file). It is a module of its own that loads asynchronously,
// so the page awaits this before it starts the game's main:
//   import Recast from './recast-navigation.wasm-compat.js';
//   import { loadNavigation } from './navigation.js';
//   await loadNavigation(Recast);
//   Module.callMain(args);   // the game is built with noInitialRun
// The game's side of the bridge is src/platform/nav/NavQueryWeb.cpp.
export async function loadNavigation(factory) {
  globalThis.gumbrawlRecast = await factory();
  return globalThis.gumbrawlRecast;
}
