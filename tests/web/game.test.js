// The game in a real browser at a phone's size: Debian's chromium, touches through its DevTools
// protocol, the site as ./web builds it (build-web/site), and the desktop build's headless game
// (build/roomescape) for the frames to compare with.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE } from './browser.js';
import { servedSite, siteDir } from './fixture.js';
import { toPage } from './game.js';
import { comparePictures } from './pictures.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktopBuild = process.env.ROOMESCAPE_BUILD || path.join(root, 'build');
const scenario = (name) => fs.readFileSync(path.join(root, 'tests/scenarios', name + '.script'), 'utf8');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const site = servedSite();
const visitor = site.visitor;

// Writes a settings file into the game's storage, as a save would leave it.
async function giveSettings(page, settings) {
  await page.evaluate((text) => new Promise((resolve, reject) => {
    Module.FS.writeFile(Module.storage.folder + '/settings.json', text);
    Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
  }), JSON.stringify(settings));
}

const TIMEOUT = { timeout: 180000 };

test('the menu, the level select and level 1 played by touches open level 2, kept over a reload', TIMEOUT, async () => {
  const { context, game } = await visitor();
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await game.play(scenario('rooms/level1_solve'));
    assert.equal((await game.settings()).lastLevelOpened, 2);
    await game.flushed();

    await game.reload();
    await game.waitFor({ event: 'scene', name: 'menu' });
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 110 135\n#> {"event":"scene","name":"level2"}');
    assert.deepEqual(game.problems, []);
    // Each scene started with its pictures in: the menu with the few its first frame draws, the
    // level select and the rooms with the shared ones that come after it.
    assert.deepEqual(game.console.filter((line) => line.includes('missing picture')), []);

    // This phone's screen asks for the @2x pictures: no others were downloaded.
    const sizes = JSON.parse(fs.readFileSync(path.join(siteDir, 'site.json'), 'utf8')).sizes;
    const pictures = site.server.requests.filter((r) => /^\/assets\/.*\.(png|jpg)$/.test(r));
    assert.ok(pictures.length > 0);
    const others = pictures.filter((r) => !r.includes('@2x.') && r.slice(1).replace(/\.(png|jpg)$/, '@2x.$1') in sizes);
    assert.deepEqual(others.concat(pictures.filter((r) => r.includes('@4x.'))), []);
  } finally {
    await context.close();
  }
});

test('the rating alert of the 202nd menu is the page\'s dialog, and "Later" starts the count again', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await giveSettings(page, { ...(await game.settings()), ratedUsCount: 199 });
    await game.reload();  // the 200th showing
    await game.waitFor({ event: 'scene', name: 'menu' });
    // The 201st, then the 202nd showing, back from the level select by the Back key.
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\nback\n#> {"event":"scene","name":"menu"}');
    assert.equal(await page.$('.dialog'), null, 'no alert before the 202nd showing');
    const since = game.events.length;
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\nback');
    await game.waitFor({ event: 'alert', title: 'Rate our game' }, { since });

    const dialog = await page.waitForSelector('.dialog');
    const shown = await dialog.evaluate((d) => ({
      title: d.querySelector('h2').textContent,
      message: d.querySelector('p').textContent,
      buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
    }));
    assert.deepEqual(shown, {
      title: 'Rate our game',
      message: 'Take a second to rate our game! Thank you :)',
      buttons: ['Sure', 'Later', 'Never'],
    });
    const saves = game.events.length;
    await game.touch(await dialog.$('button:nth-child(2)'));
    await game.waitFor({ event: 'save', file: 'settings.json' }, { since: saves });
    assert.equal(await page.$('.dialog'), null, 'the dialog is gone once answered');
    await game.flushed();

    await game.reload();
    await game.waitFor({ event: 'scene', name: 'menu' });
    const kept = await game.settings();
    assert.equal(kept.ratedUsCount, 1, 'reset to 0 by "Later", then this showing');
    assert.equal(kept.ratedUsOnAppStore, 'No');
  } finally {
    await context.close();
  }
});

// The room is entered after a second on the level select, which wants its pictures next: the
// browser has decoded them ahead, and they are drawn as the headless game decodes them.
test('the browser draws the menu and a room as the headless game does, the room decoded ahead by the browser', TIMEOUT, async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-frames-'));
  const { context, page, game } = await visitor();
  try {
    const w = PHONE.width * PHONE.deviceScaleFactor;
    const h = PHONE.height * PHONE.deviceScaleFactor;
    const script = path.join(scratch, 'frames.script');
    fs.writeFileSync(script, ['wait 2000', `shot ${scratch}/menu.png`, 'tap 160 260', 'wait 1000', 'tap 55 135',
      'wait 2000', `shot ${scratch}/room.png`, ''].join('\n'));
    execFileSync(path.join(desktopBuild, 'roomescape'), ['--headless', '--screen', `${w}x${h}`, '--script', script,
      '--data-dir', path.join(scratch, 'data'), '--assets', desktopBuild], { stdio: ['ignore', 'ignore', 'inherit'] });

    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await sleep(2000);
    const menu = await page.screenshot({ type: 'png' });
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\nwait 1000');
    const ahead = await page.evaluate(() => (Module.pictures ? Module.pictures.decoded : []));
    assert.ok(ahead.some((f) => /rooms\/room1\/room_1_closed@2x\.jpg$/.test(f)), `the browser decoded ahead: ${ahead.join(', ')}`);
    await game.play('tap 55 135\n#> {"event":"scene","name":"level1"}\nwait 2000');
    const room = await page.screenshot({ type: 'png' });

    for (const [name, shot] of [['menu', menu], ['room', room]]) {
      const headless = fs.readFileSync(path.join(scratch, name + '.png'));
      const d = await comparePictures(page, shot, headless, 64);
      fs.writeFileSync(path.join(scratch, name + '-browser.png'), shot);
      assert.equal(d.width, w, `${name}: the browser's frame is ${d.width}x${d.height}`);
      assert.equal(d.height, h);
      // Text is smoothed, and scaled pictures are sampled, a little differently by the two
      // renderers: at the edges only. A picture wrong, missing or out of place differs widely.
      assert.ok(d.differing < 0.01 && d.mean < 4, `${name}: ${(d.differing * 100).toFixed(2)}% of the pixels differ ` +
        `(mean difference ${d.mean.toFixed(2)}); the frames are in ${scratch}`);
    }
    fs.rmSync(scratch, { recursive: true, force: true });
  } finally {
    await context.close();
  }
});

// Each text's touch area is its measured size: the browser's text library (built without a
// shaper) and the desktop's must measure alike, to the quarter unit the log shows.
test('every text measures in the browser as in the headless game: the menu, the level select, rooms', TIMEOUT, async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-texts-'));
  const { context, page, game } = await visitor();
  const rooms = [1, 11, 13, 16, 29];
  const cell = (n) => `${55 + 55 * ((n - 1) % 5)} ${135 + 55 * Math.floor((n - 1) / 5)}`;
  const texts = (events) => events.filter((e) => e.event === 'state').map((e) => ({
    scene: e.scene,
    texts: e.objects.filter((o) => o.type === 'text').map((o) => [o.text, o.x, o.y, o.w, o.h]),
  }));
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    const settings = { ...(await game.settings()), lastLevelOpened: 50 };
    await giveSettings(page, settings);
    await game.reload();
    await game.waitFor({ event: 'scene', name: 'menu' });
    const since = game.events.length;
    const stateNow = async () => {
      const at = game.events.length;
      await page.evaluate(() => Module._web_log_state());
      await game.waitFor({ event: 'state' }, { since: at });
    };
    await stateNow();
    for (const n of rooms) {
      await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}');
      await stateNow();
      await game.play(`tap ${cell(n)}\n#> {"event":"scene","name":"level${n}"}`);
      await stateNow();
      const at = game.events.length;
      await game.back();
      await game.waitFor({ event: 'scene', name: 'menu' }, { since: at });
    }
    const browser = texts(game.events.slice(since));

    const script = ['state'];
    for (const n of rooms) script.push('tap 160 260', 'state', `tap ${cell(n)}`, 'state', 'back');
    fs.mkdirSync(path.join(scratch, 'data'));
    fs.writeFileSync(path.join(scratch, 'data', 'settings.json'), JSON.stringify(settings));
    fs.writeFileSync(path.join(scratch, 'texts.script'), script.join('\n') + '\n');
    const log = execFileSync(path.join(desktopBuild, 'roomescape'), ['--headless', '--script',
      path.join(scratch, 'texts.script'), '--data-dir', path.join(scratch, 'data'), '--assets', desktopBuild],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
    const headless = texts(log.trim().split('\n').map((line) => JSON.parse(line)));

    assert.deepEqual(browser.map((s) => s.scene), ['menu', ...rooms.flatMap((n) => ['levels', `level${n}`])]);
    assert.ok(browser.every((s) => s.texts.length > 0), 'every screen shows some text');
    assert.deepEqual(browser, headless);
    fs.rmSync(scratch, { recursive: true, force: true });
  } finally {
    await context.close();
  }
});

// The code, its list and the font are fetched as their gzip copies, which the page unpacks
// itself; a host may unpack them on the way instead, and a browser that cannot unpack gets the
// plain files. Whichever way, the game gets the site's own bytes.
const PACKED_FILES = ['site.json', 'game.wasm', 'game.js', 'assets/fonts/DejaVuSans.ttf'];
for (const { way, encodingHost, noUnpacking } of [
  { way: 'from a plain server' },
  { way: 'from a host that sends them gzip-encoded', encodingHost: true },
  { way: 'as the plain files where the browser cannot unpack gzip', noUnpacking: true },
]) {
  test(`the code, its list and the font come compressed, ${way}`, TIMEOUT, async () => {
    const { context, page, game } = await visitor();
    try {
      site.server.gzEncoded = Boolean(encodingHost);
      if (noUnpacking) await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
      await game.open(site.server.url);
      await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}');
      assert.deepEqual(game.problems, []);

      const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((e) => new URL(e.name)).filter((u) => u.protocol.startsWith('http')).map((u) => u.pathname.slice(1)));
      for (const file of PACKED_FILES) {
        const [wanted, unwanted] = noUnpacking ? [file, file + '.gz'] : [file + '.gz', file];
        assert.ok(fetched.includes(wanted) && !fetched.includes(unwanted), `${wanted} fetched, not ${unwanted}: ${fetched}`);
      }
      const font = 'assets/fonts/DejaVuSans.ttf';
      const inGame = await page.evaluate(async (file) => {
        const digest = await crypto.subtle.digest('SHA-256', Module.FS.readFile('/' + file));
        return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
      }, font);
      const onSite = crypto.createHash('sha256').update(fs.readFileSync(path.join(siteDir, font))).digest('hex');
      assert.equal(inGame, onSite, 'the game reads the site\'s font, byte for byte');
    } finally {
      site.server.gzEncoded = false;
      await context.close();
    }
  });
}

test('after one visit the game starts and opens a room with the network cut', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
      Module.page.sceneReady('level1') && Module.page.kept('level1') && Module.page.kept('shared') &&
      Module.page.kept('sounds'), { timeout: 60000, polling: 100 });

    await site.server.stop();
    await page.setOfflineMode(true);
    try {
      await game.reload();
      await game.waitFor({ event: 'scene', name: 'menu' });
      await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}');
      assert.deepEqual(await page.evaluate(() => Module.page.missing('level1')), [], "the room's files came from the store");
    } finally {
      await page.setOfflineMode(false);
      await site.server.start();
    }
  } finally {
    await context.close();
  }
});

test('a reload in the middle of a save leaves a whole settings file', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    for (const delay of [0, 1, 3, 8, 15, 30]) {
      const before = await game.settings();
      // The sound icon saves the settings; the page goes while the save is on its way to storage.
      const since = game.events.length;
      await game.tap(28, 392);
      await game.waitFor({ event: 'save', file: 'settings.json' }, { since });
      await sleep(delay);
      await game.reload();
      await game.waitFor({ event: 'scene', name: 'menu' });
      const kept = await game.settings();
      assert.equal(typeof kept, 'object', `after a reload ${delay} ms into a save: ${kept}`);
      assert.ok(kept !== null, 'the settings file is there');
      assert.ok(kept.soundOn === before.soundOn || kept.soundOn === !before.soundOn);
      assert.equal(typeof kept.lastLevelOpened, 'number');
      const files = await game.savedFiles();
      assert.deepEqual(files.filter((f) => f.includes('damaged')), [], 'nothing was set aside as damaged');
    }
  } finally {
    await context.close();
  }
});

// Records the links the page opens instead of opening them (this machine has no network).
function recordLinks() {
  window.roomescapeOpened = [];
  window.open = (address) => {
    window.roomescapeOpened.push(String(address));
    return null;
  };
  HTMLAnchorElement.prototype.click = function () {
    window.roomescapeOpened.push(this.href);
  };
}

test('on an Android phone: its sounds, pop-ups as links, the guide in its frame, its store page', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/126.0.0.0 Mobile Safari/537.36');
    await page.evaluateOnNewDocument(recordLinks);
    await game.open(site.server.url);
    await game.waitFor({ event: 'sound', sound: 'music', action: 'play', file: 'assets/audio/music.ogg' });

    // Share by e-mail: the alert is the page's dialog, the e-mail a mailto: link.
    await game.tap(160, 340);
    await game.touch(await page.waitForSelector('.dialog button:nth-child(1)'));
    await game.waitFor({ event: 'popup', kind: 'email' });
    // The music plays once a touch has come, as browsers ask: what the game mixes is not silence.
    const loudest = await page.evaluate(() => new Promise((resolve) => {
      const context = Module.SDL2.audioContext;
      const listen = context.createAnalyser();
      Module.SDL2.audio.scriptProcessorNode.connect(listen);
      const samples = new Float32Array(listen.fftSize);
      let most = 0;
      const timer = setInterval(() => {
        listen.getFloatTimeDomainData(samples);
        for (const v of samples) most = Math.max(most, Math.abs(v));
      }, 50);
      setTimeout(() => { clearInterval(timer); resolve({ state: context.state, most }); }, 1500);
    }));
    assert.equal(loudest.state, 'running');
    assert.ok(loudest.most > 0.01, `the loudest sample is ${loudest.most}`);

    // The guide: its page in a frame over the pop-up's rectangle, the game's Close above it.
    await game.tap(160, 385);
    await game.waitFor({ event: 'popup', kind: 'web' });
    const frame = await page.waitForSelector('iframe#guide');
    const where = await frame.evaluate((f) => ({ src: f.src, box: f.getBoundingClientRect().toJSON() }));
    assert.equal(where.src, 'https://ourstudio.invalid/roomescape/walkthrough');
    const topLeft = toPage(20, 50);
    const bottomRight = toPage(300, 450);
    assert.ok(Math.abs(where.box.x - topLeft.x) < 1 && Math.abs(where.box.y - topLeft.y) < 1, JSON.stringify(where.box));
    assert.ok(Math.abs(where.box.right - bottomRight.x) < 1 && Math.abs(where.box.bottom - bottomRight.y) < 1);
    await game.tap(95, 30);
    await game.waitFor({ event: 'popup', kind: 'web-close' });
    assert.equal(await page.$('iframe#guide'), null);

    // More games: Android's store page, on the web since a browser cannot open the store app.
    await game.tap(28, 325);
    await game.touch(await page.waitForSelector('.dialog button:nth-child(1)'));
    await game.waitFor({ event: 'popup', kind: 'store' });
    const opened = await page.evaluate(() => window.roomescapeOpened);
    assert.equal(opened.length, 2, opened.join(' '));
    assert.match(opened[0], /^mailto:\?subject=Game%20Recommendation&body=Fifty%20locked/);
    assert.match(opened[1], /^https:\/\/play\.google\.com\/store\/apps\/details\?id=invalid\.ourstudio\.secondgame/);
  } finally {
    await context.close();
  }
});

test('the browser\'s Back is the phone\'s: a room goes to the menu, the menu leaves the page; the mouse plays too', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await page.goto(site.server.url + 'manifest.webmanifest');
    await game.open(site.server.url);
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}');
    const since = game.events.length;
    await page.goBack();
    await game.waitFor({ event: 'scene', name: 'menu' }, { since });
    assert.match(page.url(), /#log$/, 'the game claimed that Back: the page stays');
    await game.click(160, 260);  // the mouse is a finger too
    await game.waitFor({ event: 'scene', name: 'levels' }, { since });
    await game.back();  // Escape
    await game.waitFor({ event: 'scene', name: 'menu' }, { since: game.events.length - 1 });
    await page.goBack();
    for (let i = 0; i < 100 && !page.url().endsWith('manifest.webmanifest'); i++) await sleep(50);
    assert.match(page.url(), /manifest\.webmanifest$/, 'an unclaimed Back on the menu leaves, as the browser does');
  } finally {
    await context.close();
  }
});

test('a damaged saved file is kept aside, and a picture missing on the server is drawn as on the desktop', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  const gone = '/assets/rooms/room1/room_1_closed@2x.jpg';
  try {
    site.server.refused.add(gone);
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await page.evaluate(() => new Promise((resolve, reject) => {
      Module.FS.writeFile(Module.storage.folder + '/settings.json', '{"soundOn": tru');
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    await game.reload();
    await game.waitFor({ event: 'scene', name: 'menu' });
    assert.ok((await game.savedFiles()).includes('settings.json.damaged'));
    assert.equal((await game.settings()).lastLevelOpened, 1);
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}' +
      '\ntap 270 135\n#> {"event":"sound","sound":"touch","action":"play"}');
    assert.deepEqual(await page.evaluate(() => Module.page.missing('level1')), [gone.slice(1)]);
  } finally {
    site.server.refused.delete(gone);
    await context.close();
  }
});

test('with its storage refused the game plays on and says so once', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    // A private window or a full disk: the browser gives no storage.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    });
    await game.open(site.server.url);
    await game.play('tap 28 392\n#> {"event":"save","file":"settings.json"}\ntap 28 392\n#> {"event":"save","file":"settings.json"}' +
      '\ntap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}');
    const said = game.console.filter((t) => t.includes('refused its storage'));
    assert.equal(said.length, 1, said.join('\n'));
    assert.equal((await game.settings()).soundOn, true, 'the settings live on in memory');
  } finally {
    await context.close();
  }
});

// The loudest sample the game mixes over `ms`.
function loudness(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const listen = Module.SDL2.audioContext.createAnalyser();
    Module.SDL2.audio.scriptProcessorNode.connect(listen);
    const samples = new Float32Array(listen.fftSize);
    let most = 0;
    const timer = setInterval(() => {
      listen.getFloatTimeDomainData(samples);
      for (const v of samples) most = Math.max(most, Math.abs(v));
    }, 50);
    setTimeout(() => {
      clearInterval(timer);
      Module.SDL2.audio.scriptProcessorNode.disconnect(listen);
      resolve(most);
    }, ms);
  }), ms);
}

test('a hidden page is an app in the background: its time stands still and its music stops', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(site.server.url);
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}');
    const before = game.find({ event: 'scene', name: 'levels' }).t;
    assert.ok(await loudness(page, 1000) > 0.01, 'the music plays');

    const other = await context.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    assert.ok(await loudness(page, 3000) < 0.001, 'no sound from a page in the background');
    await page.bringToFront();
    await other.close();

    const since = game.events.length;
    await game.back();
    const after = (await game.waitFor({ event: 'scene', name: 'menu' }, { since })).t;
    assert.ok(after - before < 3000, `the game's clock went on ${after - before} ms, the page was hidden 3 s of it`);
    assert.ok(await loudness(page, 1000) > 0.01, 'the music plays again');
  } finally {
    await context.close();
  }
});
