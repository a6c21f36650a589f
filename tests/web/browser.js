// Starts Debian's chromium headless at a phone's size and drives it through the DevTools
// protocol (puppeteer-core: it never downloads a browser of its own).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The phone the tests play on: 390x844 CSS pixels at three device pixels each, touch on.
export const PHONE = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// CHROMIUM names the browser; else the first chromium on the PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM to the browser to use)');
}

// A fresh browser with an empty profile; close() removes the profile.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-chromium-'));
  const args = [
    '--headless=new',
    `--user-data-dir=${profile}`,
    // WebGL through the software rasteriser: there is no GPU here.
    '--use-gl=swiftshader',
    '--enable-unsafe-swiftshader',
    // This machine's network is closed: no background traffic of the browser's own.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium will not start as root inside its sandbox; users are never root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
    defaultViewport: PHONE,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
