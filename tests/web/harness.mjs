// The page's test harness: the built page served on 127.0.0.1 with the
// isolation headers, and Debian's Chromium driven headless by playwright-core.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pageDir = process.env.STUNTLINE_WEB_DIR || path.join(root, 'build', 'web');

// Chromium from STUNTLINE_CHROMIUM, else the first on PATH.
function chromiumPath() {
  if (process.env.STUNTLINE_CHROMIUM) return process.env.STUNTLINE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (tools/install-deps --web installs it)');
}

export async function serve() {
  if (!existsSync(path.join(pageDir, 'index.html'))) throw new Error(`no page in ${pageDir}`);
  const server = spawn('python3', [path.join(root, 'tools', 'web', 'serve'), pageDir, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return { address, close: () => server.kill() };
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           // A page in a background tab or window still gets its frames in a test.
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows'],
  });
}

// Waits are on what the page shows, never on the clock, and their bounds fit
// a slow two-core machine drawing WebGL in software (a page there loads in
// tens of seconds): a bound reached is a fault, not a slow machine.
export const kLoadTimeout = 300000;

// Opens the page with the given query; collects its console lines. The run's
// end is window.stuntlineExit (the exit code).
export async function open(context, address, query, options = {}) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(address + (query ? '?' + query : ''), { timeout: kLoadTimeout });
  return { page, lines };
}

export async function ended(page, timeout = kLoadTimeout) {
  await page.waitForFunction(() => window.stuntlineExit !== undefined, null, { timeout, polling: 100 });
  return page.evaluate(() => window.stuntlineExit);
}

// The game's code and data are in and its run has stepped `frames` frames.
export async function running(page, frames = 1) {
  await page.waitForFunction((n) => window.Module && Module.calledRun && Module._stuntline_page_frames() >= n,
                             frames, { timeout: kLoadTimeout, polling: 50 });
}

// The report a report=console run printed: the console line that is a JSON object with a scene.
export function report(lines) {
  for (const line of lines) {
    if (!line.startsWith('{')) continue;
    try {
      const r = JSON.parse(line);
      if (r.scene !== undefined) return r;
    } catch {}
  }
  return null;
}

export function pref(r, key) {
  return r && r.prefs[key] ? r.prefs[key].value : undefined;
}

// The part of a run's report the suites hold to the bit (tests/support/StoredResult): the frames
// run, the bike's state and the lifetime counters.
export function storedResult(r) {
  const counters = {};
  for (const key of ['TotalBackFlip', 'TotalFrontFlip', 'BestAirTime', 'OneWheelDriveTime'])
    counters[key] = r.prefs[key] ?? null;
  return { frames: r.frames, bike: r.bike, counters };
}
