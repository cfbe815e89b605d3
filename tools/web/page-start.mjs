// The browser page's start-up, once: serves web/dist (gzip, as tools/web/serve.mjs does),
// opens index.html in headless Chromium and waits for the first frame. Prints what it took:
//
//   download_bytes=N loaded_ms=N first_frame_ms=N
//
// (bytes sent over the wire; milliseconds from the page's start to the end of its download
// and to the game's first frame). For tools/bench-all; tools/test-web takes the same figures
// along with its checks. With --phases, a second line gives the moments between, in ms from
// the page's start: the marks the page and the game leave on the performance timeline
// (web/page.js, engine/backends/web) and when each file's download ended.
//
//   node tools/web/page-start.mjs [--phases] [DIST]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Chromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const phases = args.includes('--phases');
const dist = resolve(args.find((a) => !a.startsWith('--')) || join(root, 'web/dist'));

const site = await serve(dist);
let browser;
try {
  browser = await Chromium.launch();
  const page = await browser.newPage({ size: [540, 960] });
  await page.goto(`${site.url}index.html?seed=19`);
  const s = JSON.parse(
    await page.waitFor(
      'the first frame',
      `window.gameHook && (gameHook.phase === 'failed' || gameHook.frames > 0) &&
       JSON.stringify({phase: gameHook.phase, failure: gameHook.failure,
                       loadedAt: gameHook.loadedAt, firstFrameAt: gameHook.firstFrameAt})`,
      { seconds: 60, every: 50 },
    ),
  );
  if (s.phase === 'failed') throw new Error(`the page failed: ${s.failure}`);
  console.log(`download_bytes=${site.sent()} loaded_ms=${Math.round(s.loadedAt)} first_frame_ms=${Math.round(s.firstFrameAt)}`);
  if (phases) {
    const moments = JSON.parse(
      await page.evaluate(`JSON.stringify([
        ...performance.getEntriesByType('mark').filter((m) => m.name.startsWith('tr:'))
          .map((m) => [m.name.slice(3), m.startTime]),
        ...performance.getEntriesByType('resource')
          .map((r) => [new URL(r.name).pathname.slice(1) + ' downloaded', r.responseEnd])])`),
    );
    moments.push(['first frame drawn', s.firstFrameAt]);
    moments.sort((a, b) => a[1] - b[1]);
    console.log('phases: ' + moments.map(([name, at]) => `${name} ${Math.round(at)}`).join(', '));
  }
} finally {
  await browser?.close();
  await site.close();
}
