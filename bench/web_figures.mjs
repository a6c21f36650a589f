// The web build's figures, printed as one table: what is downloaded before the first menu frame,
// the site's size at each picture scale, page load to the first menu frame (cold and warm, on
// the local server and on a throttled phone network), room entry in the browser, and the
// busiest room's frame time. Figures, not tests: nothing here fails on a slow machine.
//
//   bench/web-figures        (builds the site first)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, PHONE } from '../tests/web/browser.js';
import { Game, toPage } from '../tests/web/game.js';
import { SiteServer } from '../tests/web/site_server.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const siteDir = process.env.ROOMESCAPE_SITE || path.resolve(here, '../build-web/site');
const site = JSON.parse(fs.readFileSync(path.join(siteDir, 'site.json'), 'utf8'));

// A phone network: 9 Mbit/s down, 150 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 3e6 / 8 };
const ROOMS_ON_FIRST_SCREEN = 30;  // the level select shows cells 1 to 30 without scrolling
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// What a file costs over the network: its gzip copy where the site has one (the page fetches it).
const networkSize = (file) => site.packed?.[file] ?? site.sizes[file] ?? 0;

// The bytes of the site a visitor at this scale downloads in all: the code, and every picture at
// the best variant the site has for it (and one sound format).
function siteBytes(suffix) {
  const tries = suffix === '@4x' ? ['@4x', '@2x', ''] : suffix === '@2x' ? ['@2x', ''] : [''];
  let total = networkSize('game.wasm') + networkSize('game.js');
  const seen = new Set();
  for (const files of Object.values(site.groups)) {
    for (const file of files) {
      if (seen.has(file) || file.endsWith('.ogg')) continue;
      seen.add(file);
      const m = /^(.*)(\.(png|jpg))$/.exec(file);
      const chosen = m ? tries.map((t) => m[1] + t + m[2]).find((c) => c in site.sizes) : file;
      total += networkSize(chosen);
    }
  }
  return total;
}

// Times every animation frame's work (the game's frame runs inside it).
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.roomescapeFrameTimes = [];
  window.requestAnimationFrame = (callback) => raf((t) => {
    const t0 = performance.now();
    callback(t);
    window.roomescapeFrameTimes.push(performance.now() - t0);
  });
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.roomescapeFirstFrame !== undefined, { timeout: 120000, polling: 20 });
  return page.evaluate(() => {
    const first = window.roomescapeFirstFrame;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const bytes = entries.filter((e) => e.responseEnd <= first).reduce((sum, e) => sum + (e.transferSize || 0), 0);
    return { ms: first, bytes };
  });
}

async function load(browser, server, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await page.goto(server.url, { waitUntil: 'load' });
  const cold = await firstFrame(page);
  // The service worker keeps what the first visit fetched; the next visit comes from it.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null && Module.page.kept('menu'),
    { timeout: 120000, polling: 100 });
  await page.reload({ waitUntil: 'load' });
  const warm = await firstFrame(page);
  await context.close();
  return { cold, warm };
}

// Hides what the browser's decoder needs from the game, which then decodes every picture as it
// is drawn, in WebAssembly: the figures beside it.
function withoutBrowserDecoder() {
  delete window.OffscreenCanvas;
}

// Each room entered from the level select, by a tap on its cell, or by a finger that rests on
// the cell for `restMs` first (the room's pictures are decoded ahead meanwhile, as in the
// seconds a player spends in the room before its door).
async function roomEntries(browser, server, { restMs = 0, browserDecoder = true } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(timeFrames);
  if (!browserDecoder) await page.evaluateOnNewDocument(withoutBrowserDecoder);
  const game = new Game(page);
  await game.open(server.url);
  await game.waitFor({ event: 'scene', name: 'menu' });
  // Every level open, and the rooms' pictures fetched before they are entered.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const file = Module.storage.folder + '/settings.json';
    const settings = JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
    settings.lastLevelOpened = 50;
    Module.FS.writeFile(file, JSON.stringify(settings));
    Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
  }));
  await game.reload();
  await game.waitFor({ event: 'scene', name: 'menu' });
  const entries = [];
  let busiest = { room: 0, ms: 0, frames: 0 };
  for (let n = 1; n <= ROOMS_ON_FIRST_SCREEN; n++) {
    await page.waitForFunction((s) => Module.page.sceneReady(s), { timeout: 120000, polling: 50 }, `level${n}`);
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\nwait 300');
    const x = 55 + 55 * ((n - 1) % 5);
    const y = 135 + 55 * Math.floor((n - 1) / 5);
    await page.evaluate(() => { window.roomescapeFrameTimes = []; });
    const since = game.events.length;
    if (restMs > 0) {
      const session = await game.session();
      const p = toPage(x, y);
      const point = [{ x: p.x, y: p.y, id: 0, radiusX: 1, radiusY: 1, force: 1 }];
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
      await sleep(restMs);
      await page.evaluate(() => { window.roomescapeFrameTimes = []; });
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await game.tap(x, y);
    }
    await game.waitFor({ event: 'scene', name: `level${n}` }, { since });
    await sleep(2500);
    const times = await page.evaluate(() => window.roomescapeFrameTimes);
    // The frame that took the finger's lift left the level select, built the room and drew it:
    // the longest; the frames after it are the room as it stands.
    const entryFrame = times.reduce((best, t, i) => (t > times[best] ? i : best), 0);
    entries.push({ room: n, ms: times[entryFrame] });
    const drawn = times.filter((t, i) => i > entryFrame && t > 0.5);
    const worst = drawn.length ? Math.max(...drawn) : 0;
    if (worst > busiest.ms) busiest = { room: n, ms: worst, frames: drawn.length };
    await game.back();
    await game.waitFor({ event: 'scene', name: 'menu' }, { since });
  }
  await context.close();
  return { entries, busiest };
}

async function main() {
  // A plain static server, and one that compresses as most web hosts do.
  const server = await new SiteServer(siteDir).start();
  const zipping = await new SiteServer(siteDir, { gzip: true }).start();
  const browser = await launch();
  try {
    const local = await load(browser, server, null);
    const phone = await load(browser, server, PHONE_NETWORK);
    const phoneZipped = await load(browser, zipping, PHONE_NETWORK);
    const { entries, busiest } = await roomEntries(browser, server);
    const entryTimes = entries.map((e) => e.ms);
    const rested = (await roomEntries(browser, server, { restMs: 1000 })).entries.map((e) => e.ms);
    const restedAsDrawn = (await roomEntries(browser, server, { restMs: 1000, browserDecoder: false }))
      .entries.map((e) => e.ms);

    const rows = [
      ['Bytes before the first menu frame', `${mb(phone.cold.bytes)} MB`, 'goal at most 4 MB; a plain server'],
      ['Bytes before it, compressed by the host', `${mb(phoneZipped.cold.bytes)} MB`, 'gzip, as most hosts serve'],
      ['Site at 1x (all rooms, code included)', `${mb(siteBytes(''))} MB`, ''],
      ['Site at @2x', `${mb(siteBytes('@2x'))} MB`, `this phone (${PHONE.width}x${PHONE.height} at ${PHONE.deviceScaleFactor}x)`],
      ['Site at @4x', `${mb(siteBytes('@4x'))} MB`, ''],
      ['First menu frame, cold, local server', `${local.cold.ms.toFixed(0)} ms`, ''],
      ['First menu frame, warm, local server', `${local.warm.ms.toFixed(0)} ms`, 'goal 500 ms'],
      ['First menu frame, cold, phone network', `${phone.cold.ms.toFixed(0)} ms`, 'goal 2500 ms (9 Mbit/s, 150 ms)'],
      ['First menu frame, warm, phone network', `${phone.warm.ms.toFixed(0)} ms`, 'goal 500 ms'],
      ['First menu frame, cold, phone network, compressed', `${phoneZipped.cold.ms.toFixed(0)} ms`, 'goal 2500 ms'],
      [`Room entry (its frame), median of levels 1-${ROOMS_ON_FIRST_SCREEN}`, `${median(entryTimes).toFixed(1)} ms`, 'goal 33 ms, pictures fetched'],
      ['Room entry, slowest', `${Math.max(...entryTimes).toFixed(1)} ms`,
        `level ${entries[entryTimes.indexOf(Math.max(...entryTimes))].room}`],
      ['Room entry after a finger rests 1 s on its cell, median', `${median(rested).toFixed(1)} ms`,
        `slowest ${Math.max(...rested).toFixed(1)} ms; pictures decoded ahead by the browser`],
      ['The same, every picture decoded as it is drawn', `${median(restedAsDrawn).toFixed(1)} ms`,
        `slowest ${Math.max(...restedAsDrawn).toFixed(1)} ms; in WebAssembly, on the game's thread`],
      ['Busiest room\'s frame time', `${busiest.ms.toFixed(2)} ms`, `level ${busiest.room}; goal 8 ms`],
    ];
    console.log('| Figure | Value | Note |');
    console.log('|---|---|---|');
    for (const r of rows) console.log(`| ${r.join(' | ')} |`);
  } finally {
    await browser.close();
    await server.stop();
    await zipping.stop();
  }
}

await main();
