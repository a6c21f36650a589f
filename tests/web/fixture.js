// What each browser test file starts from: the site as ./web builds it, served for the file's
// tests, one browser for them, and a new visitor for each test.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, PHONE } from './browser.js';
import { Game } from './game.js';
import { SiteServer } from './site_server.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.ROOMESCAPE_SITE || path.join(root, 'build-web/site');

// Serves the site and starts the browser before the file's tests and stops both after them.
// `site.server` is the server (its address, the requests it saw, its switches).
export function servedSite() {
  const site = {
    server: null,
    browser: null,
    // A new visitor: a browser profile of its own (empty storage, no service worker yet).
    async visitor() {
      const context = await site.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(PHONE);
      return { context, page, game: new Game(page) };
    },
  };
  before(async () => {
    assert.ok(fs.existsSync(path.join(siteDir, 'game.wasm')), `no site in ${siteDir}: ./web build makes it`);
    site.server = await new SiteServer(siteDir).start();
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.stop();
  });
  return site;
}
