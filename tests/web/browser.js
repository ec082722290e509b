// Plays build/web in Debian's Chromium (headless, software WebGL 2 through SwiftShader), driven by
// puppeteer-core: a fresh profile folder per browser, the page served on a free loopback port.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { startServer } = require('./serve.js');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB = path.join(ROOT, 'build', 'web');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone held sideways.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const DESKTOP = { width: 1280, height: 720, deviceScaleFactor: 1 };

function freshProfile() { return fs.mkdtempSync(path.join(os.tmpdir(), 'brakenfell-chromium-')); }

async function launch(profile = freshProfile()) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    `--user-data-dir=${profile}`, '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check', '--autoplay-policy=user-gesture-required',
    // Frames keep coming for a page that no window shows.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, protocolTimeout: 300000 });
  return { browser, profile };
}

// Opens the game; `lines` collects what it prints (the desktop's standard output and error).
async function openGame(browser, url, viewport = DESKTOP, page = null) {
  page = page || await browser.newPage();
  await page.setViewport(viewport);
  const lines = page.bfLines || [];
  if (!page.bfLines) {
    page.bfLines = lines;
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  }
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.bfFirstFrame, { timeout: 60000 });
  return { page, lines };
}

async function waitForLine(page, lines, pattern, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const found = lines.find((l) => pattern.test(l));
    if (found) return found;
    if (Date.now() - start > timeout)
      throw new Error(`no line like ${pattern} within ${timeout} ms; the last lines:\n${lines.slice(-25).join('\n')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const ask = (page, fn, arg) => page.evaluate((f, a) => Module.ccall(f, 'string', ['string'], [a]), fn, arg);

// The widget at `path` in CSS pixels of the page (null when absent).
async function widget(page, p) {
  const raw = await ask(page, 'bf_web_widget', p);
  const w = JSON.parse(raw);
  if (!w) return null;
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  return { ...w, cx: (w.x + w.w / 2) * scale, cy: (w.y + w.h / 2) * scale, scale };
}

// A finger's tap: down, a tenth of a second, up.
async function fingerTap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, 100));
  await page.touchscreen.touchEnd();
}

// A full-screen advert is closed with its button, as a player does, once it can be closed. True
// when one was shown.
async function closeAdvert(page) {
  const raw = await ask(page, 'bf_web_advert', '');
  const ad = JSON.parse(raw);
  if (!ad) return false;
  if (ad.closable) {
    const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
    await fingerTap(page, (ad.x + ad.w / 2) * scale, (ad.y + ad.h / 2) * scale);
  }
  await new Promise((r) => setTimeout(r, 300));
  return true;
}

// Waits until no advert covers the game (closing any), at most `timeout` ms.
async function clearAdverts(page, settle = 1500, timeout = 30000) {
  const start = Date.now();
  let quiet = 0;
  while (quiet < settle && Date.now() - start < timeout) {
    if (await closeAdvert(page)) quiet = 0;
    else { quiet += 150; await new Promise((r) => setTimeout(r, 150)); }
  }
}

// Waits until the widget is shown and on top (closing adverts in the way), then taps its centre
// with a finger.
async function tap(page, p, timeout = 30000) {
  const start = Date.now();
  for (;;) {
    if (await closeAdvert(page)) continue;
    const w = await widget(page, p);
    if (w && w.shown && w.top) {
      await fingerTap(page, w.cx, w.cy);
      await new Promise((r) => setTimeout(r, 400));  // the panel's answer
      return w;
    }
    if (Date.now() - start > timeout) throw new Error(`${p} is not shown on top within ${timeout} ms (${JSON.stringify(w)})`);
    await new Promise((r) => setTimeout(r, 150));
  }
}

const pref = (page, key) => ask(page, 'bf_web_pref', key);
const saved = (page) => page.waitForFunction(() => Module.bfSaved(), { timeout: 10000 });

async function withServer(fn) {
  const server = await startServer(WEB);
  try { return await fn(server.url); } finally { await server.close(); }
}

module.exports = { closeAdvert, clearAdverts, ROOT, WEB, PHONE, DESKTOP, freshProfile, launch, openGame, waitForLine, widget, tap, ask, pref, saved, withServer };
