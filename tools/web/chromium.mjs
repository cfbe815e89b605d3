// Headless Chromium driven over its DevTools protocol through a pipe (--remote-debugging-pipe):
// no port, no extra packages. The browser gets a profile and a temporary folder of its own,
// both removed by close().
//
//   const browser = await Chromium.launch();
//   const page = await browser.newPage();
//   await page.goto(url);
//   const value = await page.evaluate('document.title');
//   await browser.close();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// The browser to run: $CHROMIUM, else chromium (or chromium-browser, google-chrome) on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'])
    for (const dir of (process.env.PATH || '').split(delimiter))
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  return null;
}

export class Chromium {
  // Starts the browser. `size` is the window in CSS pixels.
  static async launch({ size = [540, 960], extraArgs = [] } = {}) {
    const executable = findChromium();
    if (!executable) throw new Error('no Chromium found: install it (tools/bootstrap --web) or set CHROMIUM');
    const scratch = mkdtempSync(join(tmpdir(), 'tr-chromium-'));
    const args = [
      '--headless=new',
      '--remote-debugging-pipe',
      `--user-data-dir=${join(scratch, 'profile')}`,
      `--window-size=${size[0]},${size[1]}`,
      // WebGL 2 without a GPU.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      // Nothing but the page: this machine's network is closed and each attempt is refused.
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      '--disable-default-apps',
      '--disable-extensions',
      // The game's sound may start without a tap; headless there is nothing to hear.
      '--autoplay-policy=no-user-gesture-required',
      '--mute-audio',
      ...extraArgs,
    ];
    // Chromium refuses to start as root with its sandbox on.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const child = spawn(executable, [...args, 'about:blank'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      env: { ...process.env, TMPDIR: scratch },
    });
    const browser = new Chromium(child, scratch);
    try {
      await browser.send('Target.setDiscoverTargets', { discover: false });
    } catch (e) {
      await browser.close();
      throw new Error(`Chromium did not start: ${e.message}\n${browser.stderr.slice(-2000)}`);
    }
    return browser;
  }

  constructor(child, scratch) {
    this.child = child;
    this.scratch = scratch;
    this.stderr = '';
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.exited = new Promise((ok) => child.once('exit', ok));
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => {
      this.stderr = (this.stderr + text).slice(-20000);
    });
    this.writer = child.stdio[3];
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0; ) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.once('exit', (code, signal) => {
      for (const { fail } of this.pending.values())
        fail(new Error(`Chromium exited (${signal || code})`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.fail(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.ok(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // One protocol command; resolves to its result. `sessionId` addresses a page.
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((ok, fail) => {
      if (this.child.exitCode !== null) return fail(new Error('Chromium is not running'));
      this.pending.set(id, { ok, fail, method });
      this.writer.write(JSON.stringify(message) + '\0');
    });
  }

  // Calls listener(message) for every event (method, params, sessionId); returns the remover.
  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // A new tab; `size` fixes its viewport in CSS pixels (a phone's, for screenshots).
  async newPage({ size } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    if (size)
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: size[0],
        height: size[1],
        deviceScaleFactor: 1,
        mobile: false,
      });
    return page;
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await this.exited;
      clearTimeout(timer);
    }
    rmSync(this.scratch, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = []; // [{type, text}] of the page's console and uncaught errors
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled')
        this.console.push({
          type: m.params.type,
          text: m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '),
        });
      else if (m.method === 'Runtime.exceptionThrown')
        this.console.push({ type: 'exception', text: m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text });
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Navigates and waits for the load event.
  async goto(url) {
    const loaded = new Promise((ok) => {
      const off = this.browser.on((m) => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
          off();
          ok();
        }
      });
    });
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` every `every` ms until it gives a truthy value (returned) or `seconds`
  // pass (an error naming `what`, with the last value seen).
  async waitFor(what, expression, { seconds = 60, every = 200 } = {}) {
    const deadline = Date.now() + seconds * 1000;
    let last;
    for (;;) {
      last = await this.evaluate(expression);
      if (last) return last;
      if (Date.now() > deadline) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await new Promise((ok) => setTimeout(ok, every));
    }
  }

  // A PNG of what the page shows.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
