// The page's figures in headless Chromium (software WebGL): from the address
// to the first frame a player can touch, the time a frame takes on TestTrack at
// 1280x720, and the page's memory over a ride of RIDE_SECONDS (default 300):
// the game's heap in use, the page's JS heap and the browser processes' resident memory.
//   node bench/web/page-bench.mjs            (after ./play --web --no-serve)
import { execFileSync } from 'node:child_process';
import { serve, launch, open, ended, running } from '../../tests/web/harness.mjs';

const rideSeconds = Number(process.env.RIDE_SECONDS || 300);
const server = await serve();
const browser = await launch();

// The resident memory of the browser's renderer and GPU processes (the page
// and its WebGL), from ps: this benchmark's own descendants only.
function residentMiB() {
  const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=,args='], { encoding: 'utf8' }).trim().split('\n')
    .map((l) => l.trim().split(/\s+/)).map(([pid, ppid, rss, ...args]) => ({ pid, ppid, rss: Number(rss), args: args.join(' ') }));
  const mine = new Set([String(process.pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const r of rows) if (!mine.has(r.pid) && mine.has(r.ppid)) { mine.add(r.pid); grew = true; }
  }
  const sum = (type) => rows.filter((r) => mine.has(r.pid) && r.args.includes(`--type=${type}`)).reduce((a, r) => a + r.rss, 0) / 1024;
  return { renderer: sum('renderer'), gpu: sum('gpu-process') };
}
const viewport = { width: 1280, height: 720 };
try {
  {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(server.address + '?scene=TestTrack');
    // The loading bar goes when the game's code and data are in; its first frame follows.
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null, { timeout: 120000, polling: 'raf' });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    console.log(`load to first interactive frame: ${Date.now() - start} ms`);
    await context.close();
  }
  {
    const frames = 600;
    const context = await browser.newContext({ viewport });
    const { page } = await open(context, server.address, `headless&scene=TestTrack&frames=${frames}`);
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null, { timeout: 120000 });
    const start = Date.now();
    await ended(page, 600000);
    console.log(`TestTrack frame, headless page at 1280x720: ${((Date.now() - start) / frames).toFixed(2)} ms`);
    await context.close();
  }
  {
    // A drawn page: the frames the browser's display loop gets through in ten
    // seconds of riding (a headless page's frames leave the drawing out).
    const context = await browser.newContext({ viewport });
    const { page } = await open(context, server.address, 'scene=TestTrack');
    await running(page, 60);
    const count = () => page.evaluate(() => [Module._stuntline_page_frames(), performance.now()]);
    const [f0, t0] = await count();
    await page.waitForTimeout(10000);
    const [f1, t1] = await count();
    console.log(`TestTrack frame, drawn page at 1280x720: ${((t1 - t0) / (f1 - f0)).toFixed(2)} ms (no faster than the display's 16.7 ms)`);
    await context.close();
  }
  {
    const context = await browser.newContext({ viewport, hasTouch: true });
    const { page } = await open(context, server.address, 'scene=TestTrack');
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null, { timeout: 120000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    // The game's heap in use, the page's WebAssembly memory and its JS heap, once a minute.
    const sample = async (t) => {
      const m = await cdp.send('Performance.getMetrics');
      const js = m.metrics.find((x) => x.name === 'JSHeapUsedSize').value;
      const wasm = await page.evaluate(() => ({ heap: Module._stuntline_page_heap_in_use(), memory: Module.HEAP8.buffer.byteLength }));
      const mib = (b) => (b / 1048576).toFixed(1);
      const rss = residentMiB();
      console.log(`after ${t} s of riding: game heap in use ${mib(wasm.heap)} MiB, wasm memory ${mib(wasm.memory)} MiB, ` +
                  `JS heap ${mib(js)} MiB; resident: renderer ${rss.renderer.toFixed(0)} MiB, GPU process ${rss.gpu.toFixed(0)} MiB`);
    };
    await sample(0);
    // GAS held, LEAN pressed now and then: a ride that keeps crashing and respawning.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 1160, y: 590, id: 1 }] });
    for (let t = 0; t < rideSeconds; t += 5) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 1160, y: 590, id: 1 }, { x: 120, y: 600, id: 2 }] });
      await page.waitForTimeout(2500);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: 1160, y: 590, id: 1 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 1160, y: 590, id: 1 }] });
      await page.waitForTimeout(2500);
      if ((t + 5) % 60 === 0 || t + 5 >= rideSeconds) await sample(t + 5);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
