// The game in a real browser at a phone's size: Debian's chromium, touches through its DevTools
// protocol, the site as ./web builds it (build-web/site), and the desktop build's headless game
// (build/roomescape) for the frames to compare with.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, PHONE } from './browser.js';
import { Game } from './game.js';
import { comparePictures } from './pictures.js';
import { SiteServer } from './site_server.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const siteDir = process.env.ROOMESCAPE_SITE || path.join(root, 'build-web/site');
const desktopBuild = process.env.ROOMESCAPE_BUILD || path.join(root, 'build');
const scenario = (name) => fs.readFileSync(path.join(root, 'tests/scenarios', name + '.script'), 'utf8');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let browser;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'game.wasm')), `no site in ${siteDir}: ./web build makes it`);
  server = await new SiteServer(siteDir).start();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// A new visitor: a browser profile of its own (empty storage, no service worker yet).
async function visitor() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  return { context, page, game: new Game(page) };
}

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
    await game.open(server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await game.play(scenario('rooms/level1_solve'));
    assert.equal((await game.settings()).lastLevelOpened, 2);
    await game.flushed();

    await game.reload();
    await game.waitFor({ event: 'scene', name: 'menu' });
    await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 110 135\n#> {"event":"scene","name":"level2"}');
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

test('the rating alert of the 202nd menu is the page\'s dialog, and "Later" starts the count again', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(server.url);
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
    const later = await dialog.$('button:nth-child(2)');
    const box = await later.boundingBox();
    const saves = game.events.length;
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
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

test('the browser draws the menu and a room as the headless game does', TIMEOUT, async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-frames-'));
  const { context, page, game } = await visitor();
  try {
    const w = PHONE.width * PHONE.deviceScaleFactor;
    const h = PHONE.height * PHONE.deviceScaleFactor;
    const script = path.join(scratch, 'frames.script');
    fs.writeFileSync(script, ['wait 2000', `shot ${scratch}/menu.png`, 'tap 160 260', 'tap 55 135', 'wait 2000',
      `shot ${scratch}/room.png`, ''].join('\n'));
    execFileSync(path.join(desktopBuild, 'roomescape'), ['--headless', '--screen', `${w}x${h}`, '--script', script,
      '--data-dir', path.join(scratch, 'data'), '--assets', desktopBuild], { stdio: ['ignore', 'ignore', 'inherit'] });

    await game.open(server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await sleep(2000);
    const menu = await page.screenshot({ type: 'png' });
    await game.play('tap 160 260\ntap 55 135\n#> {"event":"scene","name":"level1"}\nwait 2000');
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

test('after one visit the game starts and opens a room with the network cut', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
      Module.page.sceneReady('level1') && Module.page.kept('level1'), { timeout: 60000, polling: 100 });

    await server.stop();
    await page.setOfflineMode(true);
    try {
      await game.reload();
      await game.waitFor({ event: 'scene', name: 'menu' });
      await game.play('tap 160 260\n#> {"event":"scene","name":"levels"}\ntap 55 135\n#> {"event":"scene","name":"level1"}');
      assert.deepEqual(await page.evaluate(() => Module.page.missing('level1')), [], "the room's files came from the store");
    } finally {
      await page.setOfflineMode(false);
      await server.start();
    }
  } finally {
    await context.close();
  }
});

test('a reload in the middle of a save leaves a whole settings file', TIMEOUT, async () => {
  const { context, page, game } = await visitor();
  try {
    await game.open(server.url);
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
