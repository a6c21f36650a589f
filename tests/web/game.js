// Plays the game in a page as a person would: touches in the content area's units (320x480,
// letterboxed into the canvas as the engine does it), the Back key, and the game's event log,
// which the page prints on the console when its address ends in #log.
import { PHONE } from './browser.js';

export const CONTENT = { width: 320, height: 480 };

// Where a content point lies on the page, in CSS pixels.
export function toPage(x, y, viewport = PHONE) {
  const w = viewport.width * viewport.deviceScaleFactor;
  const h = viewport.height * viewport.deviceScaleFactor;
  const scale = Math.min(w / CONTENT.width, h / CONTENT.height);
  const ox = (w - CONTENT.width * scale) / 2;
  const oy = (h - CONTENT.height * scale) / 2;
  return { x: (ox + x * scale) / viewport.deviceScaleFactor, y: (oy + y * scale) / viewport.deviceScaleFactor };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Game {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.problems = [];
    this.console = [];  // what else the page said
    this.waiters = [];
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('{"t":')) {
        const event = JSON.parse(text);
        this.events.push(event);
        this.waiters = this.waiters.filter((w) => !w(event));
      } else {
        if (message.type() === 'error') this.problems.push(text);
        this.console.push(text);
      }
    });
    page.on('pageerror', (error) => this.problems.push(String(error)));
  }

  // Opens the game and waits for its first frame.
  async open(url) {
    this.events = [];
    await this.page.goto(url + '#log', { waitUntil: 'load' });
    await this.firstFrame();
  }

  async reload() {
    this.events = [];
    await this.page.reload({ waitUntil: 'load' });
    await this.firstFrame();
  }

  async firstFrame(timeout = 60000) {
    await this.page.waitForFunction(() => window.roomescapeFirstFrame !== undefined, { timeout, polling: 50 });
  }

  // The first logged event (from `since` on) that has every field of `fields`.
  find(fields, since = 0) {
    return this.events.slice(since).find((e) => Object.entries(fields).every(([k, v]) => JSON.stringify(e[k]) === JSON.stringify(v)));
  }

  async waitFor(fields, { since = 0, timeout = 20000 } = {}) {
    const found = this.find(fields, since);
    if (found) return found;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no event ${JSON.stringify(fields)} within ${timeout} ms; the log: ` +
          this.events.map((e) => JSON.stringify(e)).join('\n')));
      }, timeout);
      this.waiters.push((event) => {
        if (!Object.entries(fields).every(([k, v]) => JSON.stringify(event[k]) === JSON.stringify(v))) return false;
        clearTimeout(timer);
        resolve(event);
        return true;
      });
    });
  }

  // A quick touch of a finger, as the script's `tap` gives it: down, 50 ms, up, then 50 ms.
  async tap(x, y) {
    const p = toPage(x, y);
    const session = await this.session();
    const point = [{ x: p.x, y: p.y, id: 0, radiusX: 1, radiusY: 1, force: 1 }];
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(50);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(50);
  }

  // A click of the mouse, the desktop's finger.
  async click(x, y) {
    const p = toPage(x, y);
    await this.page.mouse.click(p.x, p.y, { delay: 50 });
    await sleep(50);
  }

  async back() {
    await this.page.keyboard.press('Escape');
  }

  // Touches an element of the page (a button of the dialog) with a finger.
  async touch(element) {
    const box = await element.boundingBox();
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }

  // The input lines of a scenario script (tap, wait, back), played with real touches. Its
  // expectations "#> {...}" are waited for in order, and a room's pictures with its scene.
  async play(script) {
    let since = this.events.length;
    for (const raw of script.split('\n')) {
      const line = raw.trim();
      if (line.startsWith('#> ')) {
        const fields = JSON.parse(line.slice(3));
        const event = await this.waitFor(fields, { since });
        since = this.events.indexOf(event) + 1;
        if (event.event === 'scene') {
          await this.page.waitForFunction((name) => Module.page.sceneReady(name), { polling: 20 }, event.name);
        }
        continue;
      }
      if (!line || line.startsWith('#')) continue;
      const [command, ...args] = line.split(/\s+/);
      const n = args.map(Number);
      if (command === 'tap') await this.tap(n[0], n[1]);
      else if (command === 'wait') await sleep(n[0]);
      else if (command === 'back') await this.back();
      else if (command !== 'state') throw new Error('the browser tests do not play "' + line + '"');
    }
  }

  async session() {
    if (!this._session) this._session = await this.page.createCDPSession();
    return this._session;
  }

  // The saved settings as the game's file system has them now (null when there is none).
  async settings() {
    return this.page.evaluate(() => {
      const folder = Module.storage.folder;
      try {
        return JSON.parse(Module.FS.readFile(folder + '/settings.json', { encoding: 'utf8' }));
      } catch (e) {
        return e instanceof SyntaxError ? 'damaged: ' + e.message : null;
      }
    });
  }

  // The names in the saved game's folder.
  async savedFiles() {
    return this.page.evaluate(() => Module.FS.readdir(Module.storage.folder).filter((n) => n !== '.' && n !== '..'));
  }

  // Waits until every save so far is in the browser's storage.
  async flushed() {
    await this.page.waitForFunction(() => Module.storage && !Module.storage.busy && !Module.storage.again, { polling: 20 });
  }
}
