// Plays the browser build (make web) in Debian's headless Chromium on a phone's
// screen with touch: the first load is at most 8 MB over the wire and its
// first frame comes within 3 s; the first tap starts the sound; a second
// finger presses nothing; taps answer the consent, wait out the roll and start
// the race; the race is raced by tapping the form the ground ahead wants; the
// race and the results look as on the desktop; the race's events are kept in
// memory; a reload keeps the level and the coins; a hidden page stops the
// game; a damaged store is moved aside. A player at level 3 walks the zoo's
// keeper with a finger on the stick, which a second finger neither lets go
// nor overrides, and a second finger on another button presses nothing while
// the first presses start.
//
//   make test (after the suites), make web-test, or node --test tests/web/ after make web
//
// FORMDASH_WEB_DIR names the page's folder (default build/web),
// FORMDASH_CHROMIUM the browser (default /usr/bin/chromium), and
// FORMDASH_TEST_SHOTS a folder that keeps the pictures.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const webDir = process.env.FORMDASH_WEB_DIR || path.join(root, "build/web");
const chromium = process.env.FORMDASH_CHROMIUM || "/usr/bin/chromium";

// A 9:16 phone at twice the pixels: the canvas is 720×1280, the desktop
// window's 540×960 times 4/3, so the desktop pictures' boxes scale by that.
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SCALE = (PHONE.width * PHONE.deviceScaleFactor) / 540;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, predicate, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

// `make web-serve`'s server on a free port of this machine only.
async function serve() {
  const server = spawn("/usr/bin/python3", [path.join(root, "scripts/web-serve.py"), "--dir", webDir,
    "--bind", "127.0.0.1", "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`web-serve.py exited with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

async function launch() {
  // This machine has no GPU and no network: software WebGL, nothing fetched.
  const args = ["--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
    `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), "formdash-chromium-"))}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}

// The game's page: its state, taps at its buttons, its pictures.
class GamePage {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on("console", (message) => this.log.push(message.text()));
    page.on("pageerror", (error) => this.log.push(`pageerror: ${error.message}`));
  }

  async open(url) {
    await this.page.goto(url);
    return until("the first frame", () => this.page.evaluate(() => window.Module && Module.formdashFirstFrame), 20000);
  }

  state() { return this.page.evaluate(() => Module.formdashState()); }

  // A button's centre in the page's CSS pixels (the game gives canvas pixels).
  async centreOf(name) {
    const state = await this.state();
    const button = state.buttons.find((b) => b.name === name);
    if (!button) return null;
    const box = await this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const rect = canvas.getBoundingClientRect();
      return { left: rect.left, top: rect.top, scale: rect.width / canvas.width };
    });
    return { x: box.left + (button.x + button.w / 2) * box.scale, y: box.top + (button.y + button.h / 2) * box.scale };
  }

  async tap(name) {
    const at = await this.centreOf(name);
    if (!at) return false;
    await this.page.touchscreen.tap(at.x, at.y);
    return true;
  }

  // Taps the consent card's button until the card goes, as a player would:
  // a tap that falls while the boot scene gives way to the race's is lost.
  async answerConsent(timeoutMs) {
    await until("the consent tap", () => this.tap("Consent"), timeoutMs);
    await until("the consent card to go", async () => {
      if (!(await this.state()).consent) return true;
      await sleep(1000);
      if ((await this.state()).consent) await this.tap("Consent");
      return false;
    }, 10000, 100);
  }

  async picture(name) {
    const png = PNG.sync.read(Buffer.from(await this.page.screenshot({ type: "png" })));
    if (process.env.FORMDASH_TEST_SHOTS) fs.writeFileSync(path.join(process.env.FORMDASH_TEST_SHOTS, name), PNG.sync.write(png));
    return png;
  }
}

// The share of a box's pixels (desktop 540×960 coordinates, top row first)
// that pass the test.
function share(png, [x0, y0, x1, y1], passes) {
  let hits = 0, all = 0;
  for (let y = Math.round(y0 * SCALE); y < Math.round(y1 * SCALE); ++y)
    for (let x = Math.round(x0 * SCALE); x < Math.round(x1 * SCALE); ++x, ++all) {
      const i = 4 * (y * png.width + x);
      hits += passes(png.data[i], png.data[i + 1], png.data[i + 2]) ? 1 : 0;
    }
  return all ? hits / all : 0;
}

// How many pixels of a box (desktop coordinates) pass the test, counted in
// desktop pixels; the test gets desktop coordinates too.
function count(png, [x0, y0, x1, y1], passes) {
  let hits = 0;
  for (let y = Math.round(y0 * SCALE); y < Math.round(y1 * SCALE); ++y)
    for (let x = Math.round(x0 * SCALE); x < Math.round(x1 * SCALE); ++x) {
      const i = 4 * (y * png.width + x);
      hits += passes(x / SCALE, y / SCALE, png.data[i], png.data[i + 1], png.data[i + 2]) ? 1 : 0;
    }
  return hits / (SCALE * SCALE);
}

// A lit or shaded pixel of this colour, at any brightness above the dark.
function shade([r, g, b], tolerance = 0.12) {
  const top = Math.max(r, g, b);
  const tone = [r / top, g / top, b / top];
  return (pr, pg, pb) => {
    const t = Math.max(pr, pg, pb);
    return t > 40 && Math.hypot(pr / t - tone[0], pg / t - tone[1], pb / t - tone[2]) < tolerance;
  };
}

// A phone's browser of its own (its storage starts empty) on the page's server.
async function startPhone(t) {
  assert.ok(fs.existsSync(path.join(webDir, "index.html")), `no ${webDir}/index.html: run make web`);
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.stop(); });
  const game = new GamePage(await browser.newPage());
  await game.page.emulate({ viewport: PHONE, userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) Mobile Safari/537.36" });
  return { server, game };
}

test("a phone plays level 1 to the results with touch, and keeps its progress over a reload", { timeout: 300000 }, async (t) => {
  const { server, game } = await startPhone(t);

  const firstFrame = await game.open(server.url);
  console.log(`first frame ${Math.round(firstFrame)} ms after the page's navigation start`);
  assert.ok(firstFrame <= 3000, `first frame after ${Math.round(firstFrame)} ms, more than 3 s`);
  // What the first load sent over the wire, compressed as a web host sends it.
  const sent = await game.page.evaluate(() => [...performance.getEntriesByType("navigation"),
    ...performance.getEntriesByType("resource")].reduce((sum, entry) => sum + entry.transferSize, 0));
  console.log(`first load ${(sent / 1048576).toFixed(2)} MB over the wire`);
  assert.ok(sent > 0 && sent <= 8 * 1048576, `the first load sent ${sent} bytes, more than 8 MB`);
  const canvas = await game.state();
  assert.deepEqual([canvas.width, canvas.height], [720, 1280], "the canvas fills the phone at its pixel ratio");

  // A fresh player: the consent card first.
  await until("the consent card", async () => (await game.state()).consent, 10000);
  const audioState = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // A phone's browser starts sound suspended until a tap; headless Chromium
  // lets it play, so it is suspended here as a phone would have it.
  await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(), "suspended");
  await game.answerConsent(10000);
  await until("sound after the first tap", async () => (await audioState()) === "running", 5000);

  // The roll ends in the start button.
  await until("the start button", () => game.centreOf("BtnStart"), 40000, 200);
  // A second finger never presses: one finger rests on the sky while another
  // taps start; nothing starts.
  const start = await game.centreOf("BtnStart");
  const resting = await game.page.touchscreen.touchStart(start.x, 120);
  const second = await game.page.touchscreen.touchStart(start.x, start.y);
  await sleep(200);
  await second.end();
  await resting.end();
  await sleep(1000);
  assert.equal((await game.state()).racing, false, "a second finger's tap started the race");
  await until("the race to start", async () => (await game.tap("BtnStart"), await sleep(500), (await game.state()).racing), 15000);

  // The race: the player reads the track and taps the form that suits the
  // ground ahead (as the game tells a script: the form an attentive player
  // would want), and follows the tutorial hand when it shows. The picture
  // waits until the player has run a while on one form, so that it is not
  // hidden in the puff of a change.
  // The browser's animation frames are counted beside the game's own.
  await game.page.evaluate(() => {
    window.formdashAnimationFrames = 0;
    const count = () => { ++window.formdashAnimationFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const framesAtStart = (await game.state()).frames;
  const raceStart = Date.now();
  let lastTap = raceStart;
  let racePicture = null;
  const rates = [];
  await until("the results", async () => {
    const state = await game.state();
    if (state.results) return true;
    if (state.racing) rates.push(state.fps);
    const wanted = state.hint >= 0 ? state.hint : state.suited;
    if (wanted >= 0 && wanted !== state.form) {
      await game.tap(`BtnAnimal${wanted}`);
      lastTap = Date.now();
    } else if (!racePicture && state.racing && Date.now() - raceStart > 2500 && Date.now() - lastTap > 1500) {
      racePicture = await game.picture("web-race.png");
    }
    return false;
  }, 150000, 100);
  const raceSeconds = (Date.now() - raceStart) / 1000;
  const animationFrames = await game.page.evaluate(() => window.formdashAnimationFrames);
  const gameFrames = (await game.state()).frames - framesAtStart;
  const fps = rates.slice(5).reduce((a, b) => a + b, 0) / Math.max(1, rates.length - 5);
  console.log(`frame rate in the race: ${fps.toFixed(1)} fps by the game's frame stats, ` +
    `${(gameFrames / raceSeconds).toFixed(1)} drawn and ${(animationFrames / raceSeconds).toFixed(1)} animation ` +
    `frames a second over ${raceSeconds.toFixed(0)} s (software WebGL, ${PHONE.width * 2}×${PHONE.height * 2} canvas)`);
  assert.ok(racePicture, "the player ran on one form for 1.5 s at least once");

  // The race as on the desktop: the player in the middle under its green
  // pointer, each racer a horse or a fish. A player who taps late runs
  // behind the bots, so they are looked for on either half of the track
  // around the player, above the form buttons.
  const isHorse = shade([0x9b, 0x6b, 0x3d]), isFish = shade([0xff, 0x7a, 0x2a]), isFin = shade([0xff, 0xb0, 0x3a]);
  const racer = (r, g, b) => isHorse(r, g, b) || isFish(r, g, b) || isFin(r, g, b);
  const playerBox = [200, 450, 340, 730];
  // Counted in desktop pixels: the follow camera frames the racers small.
  const inPlayerBox = (test) => count(racePicture, playerBox, (x, y, r, g, b) => test(r, g, b));
  assert.ok(inPlayerBox(racer) > 400, "the player in the middle");
  assert.ok(inPlayerBox(shade([51, 217, 77])) > 12, "its pointer");
  const outsidePlayer = (x0, x1) => (x, y, r, g, b) =>
    x >= x0 && x < x1 && !(x >= playerBox[0] && x < playerBox[2] && y >= playerBox[1]) && racer(r, g, b);
  assert.ok(count(racePicture, [0, 250, 270, 730], outsidePlayer(0, 270)) > 150, "a bot on the left");
  assert.ok(count(racePicture, [270, 250, 540, 730], outsidePlayer(270, 540)) > 150, "a bot on the right");

  // The results: the cream panel, the title banner in its colours and the
  // monkey, unlocked by level 1, in its colour once its progress has filled.
  // The page runs on the real clock at whatever rate the software renderer
  // gives, so the picture is taken until the unlock shows (at most 15 s). An
  // interstitial may come first (its timer runs on the page's clock): close
  // it as a player would.
  const cream = (r, g, b) => r > 120 && r >= g && g >= b && r - b > 20;
  const monkey = shade([0x8a, 0x5a, 0x30], 0.2);
  let results = null;
  await until("the unlocked monkey on the results", async () => {
    if ((await game.state()).ad) {
      await game.tap("Close");
      return false;
    }
    results = await game.picture("web-results.png");
    return share(results, [215, 330, 325, 440], monkey) > 0.12;
  }, 15000, 300);
  assert.ok(share(results, [60, 300, 480, 820], cream) > 0.7, "the panel");
  // The banner is a winner's: a software renderer on a busy machine can
  // leave the tapping player behind the bots.
  const { rank } = await game.state();
  assert.ok(rank >= 1 && rank <= 3, `the player finished (place ${rank})`);
  if (rank === 1) {
    assert.ok(share(results, [50, 125, 110, 165], shade([255, 94, 91])) > 0.5, "banner: red");
    assert.ok(share(results, [240, 125, 300, 165], shade([76, 195, 90])) > 0.3, "banner: green");
    assert.ok(share(results, [335, 125, 395, 165], shade([95, 184, 232])) > 0.3, "banner: blue");
  } else {
    console.log(`the player finished in place ${rank}: no winner's banner to check`);
  }

  // Take the coins and go on; the next level loads.
  await until("no thanks", () => game.tap("BtnNoThanks"), 15000, 500);
  await until("the results to close", async () => !(await game.state()).results, 15000);
  const saved = await game.state();
  assert.equal(saved.level, 2, "level 1 won moves the player to level 2");
  assert.ok(saved.coin > 0, "the race paid coins");

  // The race's analytics events are in the page's log, which lives in memory.
  assert.ok(saved.events.kept > 0 && saved.events.newest >= saved.events.kept, JSON.stringify(saved.events));

  // A reload keeps the level and the coins, and asks for consent no more; the
  // event log begins anew.
  await game.open(server.url + "?verbose");
  const reloaded = await game.state();
  assert.deepEqual([reloaded.level, reloaded.coin], [saved.level, saved.coin]);
  assert.ok(reloaded.events.newest < saved.events.newest, "the event log outlived the page");
  await sleep(1500);
  assert.equal((await game.state()).consent, false, "consent was kept");

  // A hidden page is the game going to the background: it stops, and comes back.
  const setHidden = (hidden) => game.page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  const hiddenFrames = (await game.state()).frames;
  await sleep(1000);
  assert.equal((await game.state()).frames, hiddenFrames, "the game drew while its page was hidden");
  await setHidden(false);
  await until("frames again", async () => (await game.state()).frames > hiddenFrames + 5, 10000);
  assert.ok(game.log.some((line) => line.includes("App State changed to : Background")), "background reported");
  await until("foreground reported", () => game.log.some((line) => line.includes("App State changed to : Foreground")), 5000);

  // A damaged store is moved aside, not deleted, and the game starts afresh.
  await game.page.evaluate(() => localStorage.setItem("formdash.prefs", "{\"Coin\": 12"));
  game.log.length = 0;
  await game.open(server.url);
  const fresh = await game.state();
  assert.deepEqual([fresh.level, fresh.coin], [1, 0]);
  assert.equal(await game.page.evaluate(() => localStorage.getItem("formdash.prefs.corrupt-1")), "{\"Coin\": 12");
  assert.equal(game.log.filter((line) => line.includes("preference store")).length, 1, "one log line about it");
  assert.deepEqual(game.log.filter((line) => line.startsWith("pageerror")), []);
});

// The direction, in degrees, between two screen vectors.
function angleBetween([ax, ay], [bx, by]) {
  const cos = (ax * bx + ay * by) / (Math.hypot(ax, ay) * Math.hypot(bx, by));
  return (Math.acos(Math.min(1, Math.max(-1, cos))) * 180) / Math.PI;
}

test("in the zoo the keeper walks where a finger drags, and a second finger presses nothing", { timeout: 300000 }, async (t) => {
  const { server, game } = await startPhone(t);
  // A player at level 3 with coins to feed: the save is written on the
  // site's storage from another page of the site, before the game starts.
  await game.page.goto(server.url + "no-such-page");
  await game.page.evaluate(() => localStorage.setItem("formdash.prefs", JSON.stringify({ CurrentLevel: 3, Coin: 1500 })));
  await game.open(server.url);
  assert.equal((await game.state()).level, 3);
  await game.answerConsent(20000);
  // Level 3 opens the zoo: its tip points at the zoo button, which takes the tap.
  await until("the zoo button", () => game.centreOf("BtnZoo"), 40000, 200);
  await until("the zoo", async () => {
    const state = await game.state();
    if (state.scene === 2) return true;
    if (state.ad) await game.tap("Close");  // the launch's app-open ad
    else await game.tap("BtnZoo");
    await sleep(500);
    return false;
  }, 20000);
  const keeperNow = async () => {
    const { zoo } = await game.state();
    return zoo && zoo.keeper && zoo.screenX ? zoo : null;
  };
  await until("the keeper", keeperNow, 15000);
  await sleep(1000);  // the zoo's camera settles behind the keeper

  // A finger lands on the lawn and drags right, then left, then up the path
  // (short of the gift box), without lifting. Each time the keeper walks that
  // way on the screen.
  const press = { x: PHONE.width * 0.3, y: PHONE.height * 0.62 };
  const walked = async (from) => {
    const to = await keeperNow();
    const dx = to.keeper[0] - from.keeper[0], dz = to.keeper[1] - from.keeper[1];
    return { zoo: to, ground: Math.hypot(dx, dz),
      screen: [dx * to.screenX[0] + dz * to.screenZ[0], dx * to.screenX[1] + dz * to.screenZ[1]] };
  };
  const finger = await game.page.touchscreen.touchStart(press.x, press.y);
  for (const [name, offset] of [["right", [60, 0]], ["left", [-60, 0]], ["up", [0, -60]]]) {
    for (let step = 1; step <= 5; ++step) {  // a finger moves through the points between
      await finger.move(press.x + (offset[0] * step) / 5, press.y + (offset[1] * step) / 5);
      await sleep(30);
    }
    await sleep(300);  // the keeper turns to the new way
    const from = await keeperNow();
    assert.equal(from.held, true, "the stick holds the finger");
    await sleep(1000);
    const walk = await walked(from);
    assert.ok(walk.ground > 0.4, `dragged ${name}, the keeper walked ${walk.ground.toFixed(2)} units`);
    assert.ok(angleBetween(walk.screen, offset) < 25,
      `dragged ${name}, the keeper went ${JSON.stringify(walk.screen.map((v) => Math.round(v)))} on the screen ` +
      `(from ${JSON.stringify(from)} to ${JSON.stringify(walk.zoo)})`);
  }

  // A second finger taps the back button while the first holds the stick:
  // the zoo stays, and the keeper still walks where the first finger says.
  await until("the back button", () => game.centreOf("BtnBack"), 10000);
  const back = await game.centreOf("BtnBack");
  const second = await game.page.touchscreen.touchStart(back.x, back.y);
  await sleep(200);
  await second.end();
  const before = await keeperNow();
  await sleep(1000);
  const still = await walked(before);
  assert.equal((await game.state()).scene, 2, "a second finger's tap left the zoo");
  assert.equal(still.zoo.held, true, "a second finger let go of the stick");
  assert.ok(still.ground > 0.3 && angleBetween(still.screen, [0, -60]) < 25, 
    `the keeper kept walking the first finger's way: ${JSON.stringify(before)} to ${JSON.stringify(still.zoo)}`);

  // Lifting the finger stops the keeper.
  await finger.end();
  await sleep(300);
  const stopped = await keeperNow();
  assert.equal(stopped.held, false);
  await sleep(700);
  assert.ok((await walked(stopped)).ground < 0.05, "the keeper walked on after the finger lifted");

  // Back in the race, one finger presses start while a second lands on and
  // leaves the zoo button: the race starts, and the zoo is not entered.
  await until("the race scene", async () => {
    const state = await game.state();
    if (state.ad) await game.tap("Close");
    else if (state.scene === 2 && !(await game.tap("BtnClose"))) await game.tap("BtnBack");  // a popup first
    return state.scene === 1;
  }, 20000, 500);
  // The interstitial of leaving the zoo comes a moment after the race scene:
  // the start screen counts once nothing has come over it for 2 s.
  let quietSince = Date.now();
  await until("the start and zoo buttons", async () => {
    const state = await game.state();
    const names = state.buttons.map((b) => b.name);
    if (state.ad || names.includes("TutorialZoo") || !names.includes("BtnStart") || !names.includes("BtnZoo")) {
      if (state.ad) await game.tap("Close");
      else await game.tap("TutorialZoo");  // the zoo's tip, tapped away
      quietSince = Date.now();
      return false;
    }
    return Date.now() - quietSince > 2000;
  }, 40000, 300);
  const start = await game.centreOf("BtnStart"), zooButton = await game.centreOf("BtnZoo");
  const first = await game.page.touchscreen.touchStart(start.x, start.y);
  await sleep(100);
  const other = await game.page.touchscreen.touchStart(zooButton.x, zooButton.y);
  await sleep(200);
  await other.end();
  await sleep(800);
  let state = await game.state();
  assert.deepEqual([state.scene, state.racing], [1, false], "the second finger pressed the zoo button");
  await first.end();
  await until("the race to start from the first finger's press", async () => (await game.state()).racing, 5000);
  await sleep(1000);
  state = await game.state();
  assert.equal(state.scene, 1, "the zoo was entered");
  assert.deepEqual(game.log.filter((line) => line.startsWith("pageerror")), []);
});
