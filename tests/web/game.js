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
// Sleeps until `ms` after `start` (performance.now()): the time a touch takes to send counts.
const sleepUntil = (start, ms) => sleep(start + ms - performance.now());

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
        // The log since the wait began (its last lines: a whole game's log would bury the fault).
        const log = this.events.slice(since).slice(-40);
        reject(new Error(`no event ${JSON.stringify(fields)} within ${timeout} ms; the log: ` +
          log.map((e) => JSON.stringify(e)).join('\n')));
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
    const start = performance.now();
    await this.touchPoint('touchStart', x, y);
    await sleepUntil(start, 50);
    await this.touchPoint('touchEnd', x, y);
    await sleepUntil(start, 100);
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

  // A finger down, moved and lifted, as the script's `press`, `move` and `release` give them.
  async touchPoint(type, x, y) {
    const session = await this.session();
    const p = toPage(x, y);
    const points = type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 0, radiusX: 1, radiusY: 1, force: 1 }];
    await session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // The script's `drag`: down at the first point, moved in steps of at most 5 units 16 ms apart,
  // lifted at the second.
  async drag(x1, y1, x2, y2) {
    const steps = Math.max(1, Math.ceil(Math.hypot(x2 - x1, y2 - y1) / 5));
    const start = performance.now();
    await this.touchPoint('touchStart', x1, y1);
    for (let i = 1; i <= steps; i++) {
      await sleepUntil(start, 16 * i);
      await this.touchPoint('touchMove', x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    }
    await this.touchPoint('touchEnd', x2, y2);
  }

  // Answers the topmost open alert, the page's dialog, with its button `n` (from 1).
  async answer(n) {
    const dialog = await this.page.waitForSelector('.dialog-shade:last-child .dialog', { timeout: 20000 });
    const button = await dialog.$(`button:nth-child(${n})`);
    if (!button) throw new Error(`the dialog has no button ${n}`);
    await this.touch(button);
  }

  // The input lines of a scenario script (tap, press, move, release, drag, wait, back, answer),
  // played with real touches. Its expectations "#> {...}" are waited for in order, and a room's
  // pictures with its scene. What the page cannot replay is passed over: `state` and the `state`
  // entries it would print, `shot`, and the other check lines (#drawn, #notdrawn, #no, ...).
  // `where` names the script in a failure, `firstLine` the number of its first line there.
  async play(script, { where = 'the script', firstLine = 1 } = {}) {
    let since = this.events.length;
    const lines = script.split('\n');
    for (let i = 0; i < lines.length; i++) {
      try {
        since = await this.step(lines[i].trim(), since);
      } catch (error) {
        error.message = `${where}, line ${firstLine + i} "${lines[i].trim()}": ${error.message}`;
        throw error;
      }
    }
  }

  // One line of a script; `since` is where the log is read from, returned past what it matched.
  async step(line, since) {
    if (line.startsWith('#> ')) {
      const fields = JSON.parse(line.slice(3));
      if (fields.event === 'state') return since;
      const event = await this.waitFor(fields, { since });
      if (event.event === 'scene') {
        await this.page.waitForFunction((name) => Module.page.sceneReady(name), { polling: 20 }, event.name);
      }
      return this.events.indexOf(event) + 1;
    }
    if (!line || line.startsWith('#')) return since;
    const [command, ...args] = line.split(/\s+/);
    const n = args.map(Number);
    if (command === 'tap') await this.tap(n[0], n[1]);
    else if (command === 'press') await this.touchPoint('touchStart', n[0], n[1]);
    else if (command === 'move') await this.touchPoint('touchMove', n[0], n[1]);
    else if (command === 'release') await this.touchPoint('touchEnd', n[0], n[1]);
    else if (command === 'drag') await this.drag(n[0], n[1], n[2], n[3]);
    else if (command === 'wait') await sleep(n[0]);
    else if (command === 'back') await this.back();
    else if (command === 'answer') await this.answer(n[0]);
    else if (command !== 'state' && command !== 'shot') throw new Error('the browser tests do not play "' + line + '"');
    return since;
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
