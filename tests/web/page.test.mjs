// The web build as a player and the runner's checks meet it, in headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { serve, launch, open, ended, running, report, pref, root, pageDir, kLoadTimeout } from './harness.mjs';

let server, browser;
const rides = path.join(pageDir, 'test-rides');

before(async () => {
  // The timelines the runs below read, beside the page as a player's would be.
  mkdirSync(rides, { recursive: true });
  copyFileSync(path.join(root, 'assets/courses/proofs/0.timeline'), path.join(rides, 'proof-0.timeline'));
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const small = { viewport: { width: 480, height: 270 } };

test('a malformed option stops the run with the desktop\'s error, on the console and on the page', async () => {
  const context = await browser.newContext(small);
  const { page, lines } = await open(context, server.address, 'scene=TestTrack&frames=abc');
  assert.equal(await ended(page), 2);
  // The desktop build's first line for the same option, word for word.
  const line = 'stuntline: --frames expects a whole number, got "abc"';
  assert.ok(lines.includes(line), lines.join('\n'));
  assert.ok((await page.textContent('#message')).startsWith(line + '\n'));
  await context.close();
});

test('a missing input timeline is named as on the desktop', async () => {
  const context = await browser.newContext(small);
  const { page } = await open(context, server.address, 'headless&scene=TestTrack&input=test-rides/none.timeline');
  assert.equal(await ended(page), 2);
  assert.match(await page.textContent('#message'), /^stuntline: .*none\.timeline/);
  await context.close();
});

test('a saved value outlives the tab: set, tab closed mid-run, page opened again', async () => {
  const context = await browser.newContext(small);
  const first = await open(context, server.address, 'scene=TestTrack&set=Coin=777');
  // The store commits the preset before the first frame; the page copies each
  // commit to the browser's storage.
  await running(first.page);
  await first.page.waitForFunction(() => window.stuntlineSaves >= 1, null, { timeout: kLoadTimeout, polling: 100 });
  await first.page.close();
  const second = await open(context, server.address, 'headless&scene=TestTrack&frames=5&report=console');
  assert.equal(await ended(second.page), 0, second.lines.join('\n'));
  assert.equal(pref(report(second.lines), 'Coin'), 777);
  await context.close();
});

test('touch rides TestTrack: GAS and LEAN held by two fingers at once', async () => {
  // A small screen: the software GL draws it fast, the HUD scales to it.
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true });
  // 240 frames at the display's rate: at least four seconds, so the fingers
  // land early in the ride, and at least four seconds of the game's time
  // however slowly a machine draws them (a frame's time is capped, not fixed).
  const { page, lines } = await open(context, server.address, 'scene=TestTrack&frames=240&report=console');
  // The course and its HUD are loaded before the first frame.
  await running(page, 5);
  const cdp = await context.newCDPSession(page);
  // GAS at the bottom right, LEAN back at the bottom left (the HUD's layout at 640x360).
  const gas = { x: 580, y: 295, id: 1 }, lean = { x: 60, y: 300, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [gas] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [gas, lean] });
  assert.equal(await ended(page), 0, lines.join('\n'));
  const r = report(lines);
  assert.ok(r && r.bike, lines.join('\n'));
  assert.equal(r.bike.accelerate, true, 'GAS is held');
  assert.equal(r.bike.left, true, 'LEAN is held beside it');
  assert.ok(r.bike.position[0] > 5, `the bike rode on: x ${r.bike.position[0]}`);
  await context.close();
});

// The tutorial's kept run ridden through the page, as the desktop suite rides it:
// every prompt answered by its button, it ends the tutorial.
test('the tutorial\'s kept run ends the tutorial on the page as on the desktop', async () => {
  const context = await browser.newContext(small);
  const { page, lines } = await open(context, server.address, 'headless&level=0&input=test-rides/proof-0.timeline&report=console');
  assert.equal(await ended(page, 3 * kLoadTimeout), 0, lines.join('\n'));
  const r = report(lines);
  assert.ok(r, lines.join('\n'));
  assert.equal(r.statics.BikeController.crash, false, 'the kept run ends in one piece');
  assert.equal(pref(r, 'lvl_complete'), 1);
  assert.equal(pref(r, 'Tutorial'), 1);
  assert.equal(pref(r, 'Coin'), 0);
  await context.close();
});
