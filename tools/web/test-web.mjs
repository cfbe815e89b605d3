// The web build in headless Chromium, as a player meets it: the page loads and draws, the bot
// plays a race (?autoplay=1), the payout reaches the balance and the browser's storage, and a
// reload shows the same balance. Run by tools/test-web (node --test), which builds web/dist
// first. Screenshots and the figures (download size, start-up, frame times) go to
// $TR_WEB_SHOTS (default build/web/test-web).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Chromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const dist = process.env.TR_WEB_DIST || join(root, 'web/dist');
const shots = resolve(process.env.TR_WEB_SHOTS || join(root, 'build/web/test-web'));
const Payouts = [300, 100, 50, 10, 5]; // by rank, what the result screen pays

// The hook's values the checks use, in one round trip.
const Snapshot = `JSON.stringify(window.gameHook && {
  phase: gameHook.phase, failure: gameHook.failure, frames: gameHook.frames,
  loadedAt: gameHook.loadedAt, firstFrameAt: gameHook.firstFrameAt, race: gameHook.race,
  storage: gameHook.storage, events: gameHook.events, log: gameHook.log.slice(-20)})`;

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((s, v) => s + v, 0) / sorted.length;
  return { count: sorted.length, mean: +mean.toFixed(2), p50: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +sorted.at(-1).toFixed(2) };
}

describe('the game in headless Chromium', { concurrency: false }, () => {
  let site, browser, page;
  const figures = {};
  const snapshot = async () => JSON.parse(await page.evaluate(Snapshot));
  // Waits for `check(snapshot)` to give a truthy value; a page that failed ends the wait.
  async function until(what, check, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const s = await snapshot();
      if (s && s.phase === 'failed') assert.fail(`the page failed while waiting for ${what}: ${s.failure}\n${s.log.join('\n')}`);
      const found = s && check(s);
      if (found) return found;
      if (Date.now() > deadline) assert.fail(`no ${what} within ${seconds} s; the hook shows ${JSON.stringify({ ...s, events: s?.events.slice(-8) })}`);
      await new Promise((ok) => setTimeout(ok, 250));
    }
  }
  const shoot = async (name) => writeFileSync(join(shots, name), await page.screenshot());
  const raceEvents = (s) => s.events.filter((e) => e.key === 'race').map((e) => ({ t: e.t, ...e.value }));

  before(async () => {
    mkdirSync(shots, { recursive: true });
    site = await serve(dist);
    browser = await Chromium.launch();
    page = await browser.newPage({ size: [540, 960] });
  });
  after(async () => {
    if (page) writeFileSync(join(shots, 'console.txt'), page.console.map((c) => `${c.type}: ${c.text}`).join('\n') + '\n');
    writeFileSync(join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    await browser?.close();
    await site?.close();
  });

  it('loads, reports WebGL 2 and draws its first frame', async () => {
    await page.goto(`${site.url}index.html?autoplay=1&seed=19`);
    const s = await until('first frame', (s) => s.phase === 'running' && s.frames > 0 && s, 60);
    figures.downloadBytes = site.sent();
    figures.loadedAtMs = Math.round(s.loadedAt);
    figures.firstFrameAtMs = Math.round(s.firstFrameAt);
    const shown = await page.evaluate(`(() => { const c = document.querySelector('#canvas');
      return {width: c.width, height: c.height, covered: !document.getElementById('loading').hidden}; })()`);
    assert.ok(shown.width > 0 && shown.height > 0, 'the canvas has no drawing buffer');
    assert.equal(shown.covered, false, 'the loading screen still covers the canvas');
    figures.canvas = `${shown.width} x ${shown.height}`;
  });

  it('lets the bot play a race to its end and pays the reward', async () => {
    const racing = await until('race start (runners running)', (s) => raceEvents(s).find((e) => e.subState === 20), 60);
    figures.raceStartAtMs = Math.round(racing.t);
    const before = racing.storedMoney;
    // Frame rate and each frame's work while the runners run.
    const rate = `JSON.stringify({frames: gameHook.frames, at: performance.now()})`;
    const from = JSON.parse(await page.evaluate(rate));
    await new Promise((ok) => setTimeout(ok, 5000));
    const to = JSON.parse(await page.evaluate(rate));
    figures.framesPerSecond = +((to.frames - from.frames) / ((to.at - from.at) / 1000)).toFixed(1);
    const work = JSON.parse(await page.evaluate('JSON.stringify(gameHook.frameMs)'));
    figures.frameWorkMs = stats(work.slice(-(to.frames - from.frames)));
    await shoot('race.png');
    const finished = await until('finish of the player', (s) => raceEvents(s).find((e) => e.subState === 50), 240);
    figures.playerFinishedAtMs = Math.round(finished.t);
    // The result screen stands only until the bot taps its button: keep the last picture
    // taken before the payout.
    const payout = (s) => raceEvents(s).find((e) => e.t > finished.t && e.storedMoney !== before);
    let result = null;
    for (const deadline = Date.now() + 60000; Date.now() < deadline; ) {
      const picture = await page.screenshot();
      if (payout(await snapshot())) break;
      result = picture;
    }
    if (result) writeFileSync(join(shots, 'result.png'), result);
    const paid = await until('payout', payout, 10);
    const reward = paid.storedMoney - before;
    assert.ok(Payouts.includes(reward), `the balance moved by ${reward}, which no rank pays`);
    assert.equal(paid.money, paid.storedMoney, 'the balance shown differs from the one stored');
    figures.reward = reward;
    figures.balance = paid.storedMoney;
    figures.paidAtMs = Math.round(paid.t);
    figures.raceEvents = raceEvents(await snapshot()).map(
      (e) => `${Math.round(e.t)} ms: state ${e.gameState}/${e.subState}, arrived ${e.raceRank}, money ${e.money} (stored ${e.storedMoney})`,
    );
  });

  it('keeps the balance in the browser storage across a reload', async () => {
    const s = await until('the payout written to IndexedDB', (s) => s.storage.syncs > 0 && !s.storage.pending && s, 30);
    assert.equal(s.storage.error, null, `the browser storage failed: ${s.storage.error}`);
    const balance = s.race.storedMoney;
    await page.goto(`${site.url}index.html?seed=19`);
    const reloaded = await until('balance after the reload', (s) => s.phase === 'running' && s.race && s.race.money >= 0 && s.race, 60);
    assert.equal(reloaded.storedMoney, balance, 'the stored balance did not survive the reload');
    assert.equal(reloaded.money, balance, 'the balance shown after the reload is not the stored one');
    await new Promise((ok) => setTimeout(ok, 3000));
    await shoot('reloaded.png');
  });

  it('takes the mouse and the first finger as the one pointer, at the right screen pixels', async () => {
    // On the road of the race that runs after the reload, where a tap changes nothing.
    const mouse = [135, 240], finger = [405, 720], moved = [380, 700], second = [60, 900];
    const seen = async () => (await snapshot()).events.filter((e) => e.key === 'pointer').map((e) => e.value);
    const before = (await seen()).length;
    for (const type of ['mousePressed', 'mouseReleased'])
      await page.send('Input.dispatchMouseEvent', { type, x: mouse[0], y: mouse[1], button: 'left', clickCount: 1 });
    const touch = (type, points) =>
      page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await touch('touchStart', [finger]);
    await touch('touchStart', [finger, second]); // a second finger comes down: ignored
    await touch('touchMove', [moved, second]);
    await touch('touchEnd', []); // both lift; a browser would now make mouse events of the touch
    await new Promise((ok) => setTimeout(ok, 500));

    const got = (await seen()).slice(before);
    figures.pointerEvents = got.map((e) => `${e.kind} ${e.x},${e.y} of ${e.screen.join(' x ')}`);
    assert.equal(got.length, 4, `pointer events: ${JSON.stringify(got)}`);
    const [w, h] = got[0].screen;
    // CSS pixels of the 540 x 960 canvas, top-left origin, to screen pixels from the bottom-left.
    const expected = [
      ['press', mouse],
      ['release', mouse],
      ['press', finger],
      ['release', moved],
    ];
    expected.forEach(([kind, [x, y]], i) => {
      assert.equal(got[i].kind, kind, `event ${i}: ${JSON.stringify(got[i])}`);
      assert.ok(Math.abs(got[i].x - (x / 540) * w) <= 1.5, `event ${i} x: ${got[i].x}, not ${(x / 540) * w}`);
      assert.ok(Math.abs(got[i].y - (1 - y / 960) * h) <= 1.5, `event ${i} y: ${got[i].y}, not ${(1 - y / 960) * h}`);
    });
  });

  // What stops the start, and what the page must name: a scene that is not there, and the
  // content tools, which the browser's build leaves out.
  for (const [query, named, shot] of [
    ['scene=scenes/none.json', /scenes\/none\.json/, 'failure.png'],
    ['check', /^--check: .*no content files/, null],
  ])
    it(`shows why it cannot start with ?${query}, naming ${named}`, async () => {
      await page.goto(`${site.url}index.html?${query}`);
      const failure = await page.waitFor('the failure', `window.gameHook && gameHook.phase === 'failed' && gameHook.failure`, { seconds: 60 });
      assert.match(failure, named, `the failure does not name it: ${failure}`);
      const shown = await page.evaluate(`(() => { const m = document.getElementById('message');
        return {hidden: m.hidden, detail: m.querySelector('.detail').textContent}; })()`);
      assert.equal(shown.hidden, false, 'the page shows no message');
      assert.equal(shown.detail, failure);
      if (shot) await shoot(shot);
    });
});
