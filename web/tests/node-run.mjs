// Runs a browser build's program under node (gumbrawl_node.js, gumbrawl_tests.js) with the
// navigation module loaded first, as the page does:   node node-run.mjs PROGRAM_JS ARGS...
// The navigation module: GUMBRAWL_WEB_NAV_JS, else where scripts/setup-web-nav puts it.
import { createRequire } from 'module';
import { homedir } from 'os';
import { join } from 'path';
import { pathToFileURL } from 'url';
import { loadNavigation } from '../../src/platform/nav/web/navigation.js';

const [program, ...args] = process.argv.slice(2);
const recast = process.env.GUMBRAWL_WEB_NAV_JS ||
  join(homedir(), '.cache/gumbrawl/web-nav/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm-compat.js');
await loadNavigation((await import(pathToFileURL(recast).href)).default);
// The program takes its arguments from process.argv and runs main as it loads; it exits the process itself.
process.argv = [process.argv[0], program, ...args];
createRequire(import.meta.url)(program);
