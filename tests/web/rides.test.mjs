// The recorded rides through the page: the golden TestTrack ride and every course's kept run end in
// the state the desktop suite holds them to, bit for bit (tests/content/data).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { serve, launch, open, ended, report, storedResult, root, pageDir } from './harness.mjs';

const data = path.join(root, 'tests/content/data');
const proofs = path.join(root, 'assets/courses/proofs');
const rides = path.join(pageDir, 'test-rides');
// The drawing is not what these check: a small page steps the frames faster.
const tiny = { viewport: { width: 160, height: 90 } };

let server, browser;
before(async () => {
  mkdirSync(rides, { recursive: true });
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const runs = [{ name: 'the golden TestTrack ride', timeline: path.join(data, 'golden/TestTrack.timeline'),
                query: 'scene=TestTrack&frames=900', stored: path.join(data, 'golden/TestTrack.golden.json') }];
const kept = readdirSync(proofs).filter((f) => f.endsWith('.timeline')).map((f) => f.slice(0, -'.timeline'.length));
kept.sort((a, b) => Number(a) - Number(b));
for (const n of kept)
  runs.push({ name: `course ${n}'s kept run`, timeline: path.join(proofs, `${n}.timeline`), query: `level=${n}`,
              stored: path.join(data, `proofs/${n}.json`) });

test('every kept course run and the golden ride are found', () => {
  assert.ok(kept.includes('0') && kept.includes('1') && kept.length >= 21, kept.join(' '));
});

test('the recorded rides end on the page where the desktop ends them', { concurrency: 2 }, async (t) => {
  await Promise.all(runs.map((run, i) => t.test(run.name, async () => {
    const file = `ride-${i}.timeline`;
    copyFileSync(run.timeline, path.join(rides, file));
    const context = await browser.newContext(tiny);
    try {
      const { page, lines } = await open(context, server.address,
                                         `headless&${run.query}&input=test-rides/${file}&report=console`);
      assert.equal(await ended(page, 900000), 0, lines.slice(-20).join('\n'));
      const r = report(lines);
      assert.ok(r && r.bike, lines.slice(-20).join('\n'));
      assert.deepStrictEqual(storedResult(r), JSON.parse(readFileSync(run.stored, 'utf8')));
    } finally {
      await context.close();
    }
  })));
});
