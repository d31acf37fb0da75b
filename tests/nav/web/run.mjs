// Runs navcheck (built by scripts/nav-web-check) under node with the navigation library loaded
// first, as the page does:   node run.mjs RECAST_JS NAVCHECK_CJS NAVCHECK_ARGS...
import { readFileSync } from 'fs';
import { createRequire } from 'module';
import { resolve } from 'path';
import { pathToFileURL } from 'url';
import { loadNavigation } from '../../../src/platform/nav/web/navigation.js';

const [recastJs, navcheckArg, ...args] = process.argv.slice(2);
const navcheck = resolve(navcheckArg);
const Recast = (await import(pathToFileURL(resolve(recastJs)).href)).default;
await loadNavigation(Recast);
const createNavCheck = createRequire(import.meta.url)(navcheck);
let status = 0;
// The wasm handed over as bytes: this emscripten would fetch it, and node's fetch takes no paths.
const wasmBinary = readFileSync(navcheck.replace(/\.cjs$/, '.wasm'));
await createNavCheck({ arguments: args, wasmBinary, onExit: (code) => { status = code; } });
process.exitCode = status;
