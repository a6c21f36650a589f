// The whole game played through in the browser at a phone's size: from a first visit, the menu,
// the level select and every room through its door, to the menu after level 50. Each room is
// played by its own solving script (tests/scenarios/rooms/level<N>_solve*.script, the first by
// name, from entering the room to entering the next), as the desktop's walkthrough chains them,
// with real touches; its expected events are waited for on the page's log. Halfway the page is
// reloaded, and the walk goes on from the level select with the progress the browser kept.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { servedSite } from './fixture.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const roomScripts = path.join(root, 'tests/scenarios/rooms');

const LEVELS = 50;
const RELOAD_AFTER = 25;  // the page is reloaded once this room's door has opened the next

const sceneLine = (name) => `#> {"event":"scene","name":"${name}"}`;
const nextScene = (n) => (n === LEVELS ? 'menu' : `level${n + 1}`);
// The level select's cell of a room, on its first screen (rooms 1 to 30).
const cell = (n) => `${55 + 55 * ((n - 1) % 5)} ${135 + 55 * Math.floor((n - 1) / 5)}`;

// The lines of room n's solving script from entering it to entering the next scene, with the
// number of the first of them in the file.
function roomSteps(n) {
  const name = fs.readdirSync(roomScripts).filter((f) => f.startsWith(`level${n}_solve`) && f.endsWith('.script')).sort()[0];
  assert.ok(name, `level ${n} has no solving script in ${roomScripts}`);
  const lines = fs.readFileSync(path.join(roomScripts, name), 'utf8').split('\n');
  const from = lines.findIndex((l) => l.startsWith(sceneLine(`level${n}`)));
  const to = lines.findIndex((l, i) => i > from && l.startsWith(sceneLine(nextScene(n))));
  assert.ok(from >= 0 && to > from, `${name} does not walk from level${n} into ${nextScene(n)}`);
  return { where: `level ${n} (tests/scenarios/rooms/${name})`, script: lines.slice(from + 1, to).join('\n'), firstLine: from + 2 };
}

const site = servedSite();

test('every room from level 1 to the menu after level 50 is played through, the progress kept over a reload', { timeout: 900000 }, async () => {
  const { context, page, game } = await site.visitor();
  try {
    await game.open(site.server.url);
    await game.waitFor({ event: 'scene', name: 'menu' });
    await game.play(`tap 160 260\n${sceneLine('levels')}\ntap ${cell(1)}\n${sceneLine('level1')}`,
      { where: 'the way into level 1' });
    for (let n = 1; n <= LEVELS; n++) {
      const entered = game.events.length;
      const steps = roomSteps(n);
      await game.play(`${steps.script}\n${sceneLine(nextScene(n))}`, steps);

      // The door led straight to the next scene, and saved the progress on its way.
      const left = game.events.findIndex((e, i) => i >= entered && e.event === 'scene');
      assert.equal(game.events[left].name, nextScene(n), `level ${n} went to ${game.events[left].name} before its door`);
      const inRoom = game.events.slice(entered, left);
      if (n < LEVELS) {
        assert.ok(inRoom.some((e) => e.event === 'save'), `level ${n}'s door saved nothing`);
        assert.equal((await game.settings()).lastLevelOpened, n + 1, `level ${n}'s door saved the progress`);
      }

      if (n === RELOAD_AFTER) {
        await game.flushed();
        await game.reload();
        await game.waitFor({ event: 'scene', name: 'menu' });
        assert.equal((await game.settings()).lastLevelOpened, n + 1, 'the progress is kept over the reload');
        await game.play(`tap 160 260\n${sceneLine('levels')}\ntap ${cell(n + 1)}\n${sceneLine(`level${n + 1}`)}`,
          { where: `the way back into level ${n + 1} after the reload` });
      }
    }

    // The last room's door leads to the menu with the rating alert over it, as the page's dialog,
    // which a touch answers.
    const dialog = await page.waitForSelector('.dialog');
    assert.equal(await dialog.$eval('h2', (h) => h.textContent), 'Rate our game');
    await game.play('answer 2\n#> {"event":"answer","button":2}', { where: 'the rating alert after level 50' });
    assert.equal(await page.$('.dialog'), null, 'the dialog is gone once answered');
    assert.equal((await game.settings()).lastLevelOpened, LEVELS);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});
