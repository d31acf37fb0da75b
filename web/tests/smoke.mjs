// The browser build played as a phone would: headless Chromium (software WebGL) emulating a
// 390 × 844 touch phone opens the page, taps to start, taps through the menu and the loading
// screen into a wave, then holds the joystick and the attack control with two fingers at once,
// then turns the phone, and opens the page anew to find what it saved.
// Fails on any page error. Writes screenshots and prints the frame rate.
//   node web/tests/smoke.mjs BUILD_WEB_DIR OUT_DIR
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, readFileSync, statSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { chromium } from "playwright-core";

const [buildDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!buildDir || !outDir) {
  console.error("usage: smoke.mjs BUILD_WEB_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// The browser: GUMBRAWL_CHROMIUM, else chromium on PATH.
function findChromium() {
  if (process.env.GUMBRAWL_CHROMIUM) return process.env.GUMBRAWL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  console.error("smoke: no chromium on PATH (Debian: chromium; or set GUMBRAWL_CHROMIUM)");
  process.exit(2);
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = createServer((request, response) => {
  const path = join(buildDir, decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html");
  try {
    if (!path.startsWith(buildDir) || !statSync(path).isFile()) throw new Error("not found");
    response.writeHead(200, { "content-type": types[extname(path)] || "application/octet-stream" });
    response.end(readFileSync(path));
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const address = `http://127.0.0.1:${server.address().port}/`;

const problems = [];
let browser;
const width = 390, height = 844, ratio = 2;

async function run() {
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // A fresh profile each run (Playwright's); nothing in the background may try the network.
    // WebGL on SwiftShader.
    args: ["--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
           "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  // The share goes to the clipboard (this page is on this machine, so the browser allows it), and
  // the link buttons open tabs: answered here, so nothing leaves the machine.
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: address });
  await context.route("https://example.com/**", (route) => route.fulfill({ contentType: "text/html", body: "<p>link</p>" }));
  const page = await context.newPage();
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => { if (message.type() === "error") problems.push(`console error: ${message.text()}`); });
  const touch = await context.newCDPSession(page);

  const state = () => page.evaluate(() => {
    const text = Module.UTF8ToString(Module._gumbrawl_state_json());
    return JSON.parse(text);
  });
  const check = () => { if (problems.length) throw new Error(problems.join("\n")); };
  async function until(what, test, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      check();
      const now = await state();
      const found = now && test(now);
      if (found) return found;
      if (Date.now() > end) {
        const shown = ((now && now.ui) || []).filter((e) => e.pointer).map((e) => e.path).join(", ");
        throw new Error(`gave up waiting for ${what} (scene ${now && now.scene}; taking taps: ${shown || "nothing"})`);
      }
      await page.waitForTimeout(100);
    }
  }
  // The centre of a widget in CSS pixels: the dump's rectangles are drawable pixels from the top left.
  const centre = (element) => ({ x: (element.rect[0] + element.rect[2] / 2) / ratio, y: (element.rect[1] + element.rect[3] / 2) / ratio });
  const widget = (name) => (now) => (now.ui || []).find((e) => e.pointer && (e.path === name || e.path.endsWith("/" + name)));
  async function tapWidget(name) {
    const element = await until(name, widget(name));
    const { x, y } = centre(element);
    await page.touchscreen.tap(x, y);
    return element;
  }
  const points = (list) => list.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 }));
  const fingers = (type, list) => touch.send("Input.dispatchTouchEvent", { type, touchPoints: points(list) });

  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("status").textContent === "Tap to play", null, { timeout: 60000 });
  await page.tap("#start");
  await until("the menu", (now) => now.scene === "MenuScene");
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(outDir, "web-menu.png") });
  // A switch the game saves at once: it must be there again when the page is opened anew (below).
  await tapWidget("SoundOnButton");
  await until("the sound switched off and saved", (now) => now.settings && now.settings.Sound === 0, 10);
  await tapWidget("ShareButton");
  await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text.includes("Gumbrawl")), null,
                             { timeout: 10000, polling: 200 });
  const shared = await page.evaluate(() => navigator.clipboard.readText());
  console.log(`smoke: the share is on the clipboard: "${shared.split("\n")[0].slice(0, 60)}"`);
  const [tab] = await Promise.all([context.waitForEvent("page", { timeout: 10000 }), tapWidget("PrivacyPolicyButton")]);
  await tab.waitForURL(/^https:\/\/example\.com\//, { timeout: 10000 });
  console.log(`smoke: the privacy button opened a tab on ${tab.url()}`);
  await tab.close();
  await page.bringToFront();
  await tapWidget("PlayButton");
  await until("the loading screen's continue button", widget("ContinueButton"), 60);
  await page.screenshot({ path: join(outDir, "web-loading.png") });
  await tapWidget("ContinueButton");
  await until("the game scene", (now) => now.scene === "SampleScene", 60);
  await page.waitForTimeout(500);
  await tapWidget("PlayButton");
  await until("a wave", (now) => now.match && now.enemies && now.enemies.length > 0 && !widget("PlayButton")(now), 30);
  const before = await state();

  // Two fingers at once: one drags the joystick up, the other holds the attack control.
  const stick = await until("the joystick", (now) => (now.ui || []).find((e) => e.kind === "joystick"));
  const attack = await until("the attack control", (now) => (now.ui || []).find((e) => e.kind === "control"));
  const s = centre(stick), a = centre(attack);
  await fingers("touchStart", [[1, s.x, s.y]]);
  await fingers("touchMove", [[1, s.x, s.y - 40]]);
  await fingers("touchStart", [[1, s.x, s.y - 40], [2, a.x, a.y]]);
  const frameStart = await page.evaluate(() => performance.now());
  const framesBefore = (await state()).frame;
  for (let i = 0; i < 20; ++i) {
    await page.waitForTimeout(100);
    await fingers("touchMove", [[1, s.x, s.y - 40 - (i % 2)], [2, a.x, a.y]]);
    if (i === 6) await page.screenshot({ path: join(outDir, "web-wave.png") });
  }
  const held = await state();
  const seconds = ((await page.evaluate(() => performance.now())) - frameStart) / 1000;
  const fps = (held.frame - framesBefore) / seconds;
  await fingers("touchEnd", []);
  check();

  // The phone turned: the canvas follows the window and the screens lay out for the new shape.
  await page.setViewportSize({ width: height, height: width });
  const turned = await until("the landscape layout", (now) => {
    const control = (now.ui || []).find((e) => e.kind === "control");
    return control && centre(control).x > width && centre(control).y < width ? control : null;
  }, 10);
  await page.screenshot({ path: join(outDir, "web-landscape.png") });
  console.log(`smoke: turned to ${height}x${width}: the attack control moved to (${centre(turned).x.toFixed(0)}, ${centre(turned).y.toFixed(0)})`);
  check();

  // Opened anew, as after a closed tab: the saves come back from the browser's storage.
  await page.reload();
  await page.waitForFunction(() => document.getElementById("status").textContent === "Tap to play", null, { timeout: 60000 });
  await page.tap("#start");
  const reopened = await until("the menu after a reload", (now) => now.scene === "MenuScene" && now);
  if (!reopened.settings || reopened.settings.Sound !== 0)
    throw new Error(`the sound switch was not kept across a reload: ${JSON.stringify(reopened.settings)}`);
  console.log("smoke: a reloaded page has the saved sound switch back");
  check();

  const moved = Math.hypot(held.player.position[0] - before.player.position[0], held.player.position[2] - before.player.position[2]);
  const attacking = held.player.currentMove !== undefined && (held.player.currentMove > 0 || held.player.moveNumber > 0);
  console.log(`smoke: wave reached; the fighter moved ${moved.toFixed(2)} m with the joystick; attack ${attacking ? "held" : "not seen"}`);
  console.log(`smoke: ${fps.toFixed(1)} frames a second over ${seconds.toFixed(1)} s at ${width}x${height} css px, ratio ${ratio}`);
  if (moved < 0.5) throw new Error("the joystick did not move the fighter");
  if (!attacking) throw new Error("the attack control held by a second finger did not attack");
}

let status = 0;
try {
  await run();
  console.log("1 passed, 0 failed");
} catch (error) {
  console.error(`smoke: ${error.message}`);
  console.log("0 passed, 1 failed");
  status = 1;
} finally {
  if (browser) await browser.close();
  server.close();
}
process.exit(status);
