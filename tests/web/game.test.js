// The browser build in a real browser: the first run played by touch on a phone, the autoplayed
// missions, progress kept across reloads and browser profiles, a damaged store moved aside, a second
// tab that does not save, and screenshots of the menu and a mission.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const b = require('./browser.js');

// Pictures are kept for docs/screenshots when BRAKENFELL_SCREENSHOTS names a folder, as the native
// picture tests do (e.g. `BRAKENFELL_SCREENSHOTS=$PWD/docs/screenshots ./run web test`).
const SHOTS = process.env.BRAKENFELL_SCREENSHOTS || fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'bf-web-shots-'));
const STORE = '/userdata/brakenfell/prefs.sqlite';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Consent, a name typed (on a phone's on-screen keyboard, which sends text without keys, or on a
// physical one), the first skin, as a player does by touch.
async function firstRunMenu(page, name, onScreenKeyboard = false) {
  await b.tap(page, 'MenuCanvas/Overlays/PrivacyPolicyPanel/Box/Accept', 60000);
  // The field has the focus once the page's keyboard field has it (the same frame turns on SDL's text
  // input). A panel still coming in lets a tap through to nothing: the player taps again.
  for (let attempt = 1; ; ++attempt) {
    await b.tap(page, 'MenuCanvas/Overlays/PlayerNamePanel/Box/PlayerName');
    const focused = await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard',
      { timeout: 4000 }).then(() => true, () => false);
    if (focused) break;
    assert.ok(attempt < 4, 'the name field takes the focus when it is tapped');
  }
  if (onScreenKeyboard) {
    await page.keyboard.sendCharacter(name + 'x');
    await sleep(200);
    await page.keyboard.press('Backspace');  // a phone's backspace comes as a key of its own too
  } else {
    await page.keyboard.type(name, { delay: 40 });
  }
  await b.tap(page, 'MenuCanvas/Overlays/PlayerNamePanel/Box/Confirm');
  await b.tap(page, 'MenuCanvas/Screens/WolfTexturePanel/Confirm');
}

async function screenshot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, name) });
}

// The stored files as IndexedDB holds them (the data folder's copy), read from a page of the origin.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/userdata/brakenfell');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
      const req = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      req.onsuccess = () => { db.close(); resolve(req.result.map(String)); };
      req.onerror = () => reject(req.error);
    };
  }));
}

// Puts a file into the browser's copy of the data folder, as a page of the game's origin could.
function storeFile(page, file, bytes) {
  return page.evaluate((file, bytes) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/userdata/brakenfell', 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, file);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), file, Array.from(bytes));
}

test('the first run by touch on a phone reaches the mission, the stick and Bite play it, a hidden tab stands still', async () => {
  await b.withServer(async (url) => {
    const { browser } = await b.launch();
    try {
      const { page, lines } = await b.openGame(browser, url, b.PHONE);
      // The canvas fills the window in device pixels, and follows it when it turns or resizes.
      const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(await canvasSize(), [844 * 2, 390 * 2]);
      await page.setViewport({ ...b.PHONE, width: 740, height: 360 });
      await page.waitForFunction(() => Module.canvas.width === 1480 && Module.canvas.height === 720, { timeout: 5000 });
      await page.setViewport(b.PHONE);
      await page.waitForFunction(() => Module.canvas.width === 1688, { timeout: 5000 });
      await firstRunMenu(page, 'Ruth', true);
      await b.tap(page, 'MenuCanvas/Screens/MainMenuPanels/Button0_PLAY');
      await screenshot(page, 'web-menu-levels.png');
      const slot = 'MenuCanvas/Overlays/LevelSelection/FirstMode/Grid/Content/LevelSlot0';
      const button = (await b.ask(page, 'bf_web_children', slot)).split('\n').filter(Boolean)[0];
      assert.ok(button, 'level 1 has its button');
      await b.tap(page, `${slot}/${button}`);
      await b.tap(page, 'MenuCanvas/Overlays/LevelSelection/FirstMode/ButtonRace');
      await b.tap(page, 'MissionObjectivePanel/Panel/ContinueButton', 90000);
      assert.equal(await page.evaluate(() => Module.ccall('bf_web_scene', 'number', [], [])), 2);
      await b.clearAdverts(page);

      // The stick pushed up for two seconds walks the animal away from where it stood.
      const before = (await b.ask(page, 'bf_web_player', '')).split(',').map(Number);
      const stick = await b.widget(page, 'MobileCanvas/Joystick');
      assert.ok(stick && stick.shown && stick.top, 'the on-screen stick is shown');
      await page.touchscreen.touchStart(stick.cx, stick.cy);
      for (let i = 1; i <= 8; ++i) { await page.touchscreen.touchMove(stick.cx, stick.cy - 8 * i); await sleep(30); }
      await sleep(2000);
      await screenshot(page, 'web-mission.png');
      await page.touchscreen.touchEnd();
      const after = (await b.ask(page, 'bf_web_player', '')).split(',').map(Number);
      const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
      assert.ok(moved > 1, `the animal moved ${moved} m with the stick`);
      await b.tap(page, 'MobileCanvas/BiteButton');
      await sleep(500);

      // Another tab in front: the game's tab is hidden and the game stands still until it is back.
      const frames = () => page.evaluate(() => Module.ccall('bf_web_frames', 'number', [], []));
      const other = await browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, { timeout: 10000 });
      const hiddenAt = await frames();
      await sleep(1000);
      assert.ok(await frames() <= hiddenAt + 1, 'no frames run while the tab is hidden');
      await page.bringToFront();
      await page.waitForFunction(() => !document.hidden, { timeout: 10000 });
      await sleep(1000);
      assert.ok(await frames() > hiddenAt + 2, 'the game goes on when the tab is shown again');
      await other.close();
      assert.equal(await b.pref(page, 'PlayerName'), 'Ruth');
      assert.deepEqual(lines.filter((l) => l.startsWith('pageerror')), []);
    } finally {
      await browser.close();
    }
  });
});

test('?autoplay=2 finishes two missions with the lines the desktop prints', async () => {
  const desktop = execFileSync(path.join(b.ROOT, 'build', 'release', 'brakenfell'),
    ['--headless', '--autoplay', '--missions', '2', '--data-dir', b.freshProfile()], { encoding: 'utf8' })
    .split('\n').filter((l) => /^mission \d+:/.test(l));
  assert.equal(desktop.length, 2);
  await b.withServer(async (url) => {
    const { browser } = await b.launch();
    try {
      const { page, lines } = await b.openGame(browser, url + '?autoplay=2', b.DESKTOP);
      await b.waitForLine(page, lines, /^brakenfell: the game ended/, 280000);
      assert.equal(await page.evaluate(() => Module.bfExitCode), 0);
      const web = lines.filter((l) => /^mission \d+:/.test(l));
      // Game time follows the browser's frame times, so it may differ in its last digit.
      const shape = (l) => l.replace(/game time [\d.]+ s/, 'game time _ s');
      assert.deepEqual(web.map(shape), desktop.map(shape));
    } finally {
      await browser.close();
    }
  });
});

test('progress is kept across a reload and in a copy of the browser profile; a second tab does not save', async () => {
  await b.withServer(async (url) => {
    const { browser, profile } = await b.launch();
    let copy;
    try {
      const { page } = await b.openGame(browser, url, b.PHONE);
      await firstRunMenu(page, 'Kept');
      assert.equal(await b.pref(page, 'PlayerName'), 'Kept');
      await sleep(1000);  // each write reaches IndexedDB within a second
      assert.ok(await page.evaluate(() => Module.bfSaved()), 'everything written is in IndexedDB');
      assert.equal(await b.pref(page, 'PrivacyPolicyAcceptance'), '1');

      // Another tab of the same game is told, and plays without saving.
      const second = await b.openGame(browser, url, b.PHONE);
      await b.waitForLine(second.page, second.lines, /progress is kept by the game open in another tab/);
      assert.equal(await second.page.evaluate(() => Module.bfSaving()), false);
      assert.equal(await page.evaluate(() => Module.bfSaving()), true);
      assert.equal(await b.pref(second.page, 'PlayerName'), 'Kept');  // it sees the progress
      await second.page.close();

      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => Module.bfFirstFrame, { timeout: 60000 });
      assert.equal(await b.pref(page, 'PlayerName'), 'Kept');
      assert.equal(await b.pref(page, 'FirstRun'), '1');
      await page.close();  // a closed tab
    } finally {
      await browser.close();
    }
    copy = b.freshProfile();
    fs.cpSync(profile, copy, { recursive: true });
    const again = await b.launch(copy);  // a browser restarted on a copy of the profile
    try {
      const { page } = await b.openGame(again.browser, url, b.PHONE);
      assert.equal(await b.pref(page, 'PlayerName'), 'Kept');
      assert.equal(await b.pref(page, 'FirstRun'), '1');
    } finally {
      await again.browser.close();
    }
  });
});

test('a malformed option in the address stops with the desktop\'s message', async () => {
  await b.withServer(async (url) => {
    const { browser } = await b.launch();
    try {
      const page = await browser.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.goto(url + '?autoplay=lots');
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.bfExitCode !== undefined, { timeout: 60000 });
      assert.equal(await page.evaluate(() => Module.bfExitCode), 2);
      assert.ok(lines.some((l) => /--missions needs a whole number/.test(l)), lines.join('\n'));
      assert.match(await page.$eval('#status', (e) => e.textContent), /The game stopped/);
    } finally {
      await browser.close();
    }
  });
});

// A file that is no database, and a sound database of another program: both are moved aside.
const damaged = [
  ['a damaged stored database', () => Buffer.from('SQLite format 3\0' + 'x'.repeat(5000))],
  ['a foreign stored database', () => {
    const file = path.join(b.freshProfile(), 'other.sqlite');
    execFileSync('sqlite3', [file, 'CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES (\'mine\');']);
    return fs.readFileSync(file);
  }],
];
for (const [what, bytes] of damaged) {
  test(`${what} is moved aside and the game starts fresh`, async () => {
    await b.withServer(async (url) => {
      const { browser } = await b.launch();
      try {
        const page = await browser.newPage();
        await page.goto(url + 'nothing-here');  // a page of the game's origin without the game
        await storeFile(page, STORE, bytes());
        const game = await b.openGame(browser, url, b.PHONE, page);
        await b.waitForLine(game.page, game.lines, /Preference store .*moved it aside to .*prefs\.sqlite\.corrupt-/);
        await b.tap(game.page, 'MenuCanvas/Overlays/PrivacyPolicyPanel/Box/Accept', 60000);  // a first run
        await b.saved(game.page);
        const files = await storedFiles(game.page);
        assert.ok(files.includes(STORE), files.join(', '));
        assert.ok(files.some((f) => /prefs\.sqlite\.corrupt-/.test(f)), `kept aside: ${files.join(', ')}`);
        assert.equal(await b.pref(game.page, 'PrivacyPolicyAcceptance'), '1');
      } finally {
        await browser.close();
      }
    });
  });
}

// Also reports the figures kept in docs/performance.md (they are measured here, not checked).
test('the frame-time overlay is shown in the browser; the menu screenshot', async (t) => {
  const zlib = require('node:zlib');
  const sizes = ['brakenfell.wasm', 'brakenfell.data', 'brakenfell.js', 'index.html']
    .map((f) => zlib.gzipSync(fs.readFileSync(path.join(b.WEB, f)), { level: 9 }).length);
  t.diagnostic(`download, gzip as served: ${(sizes.reduce((a, n) => a + n, 0) / 1e6).toFixed(2)} MB ` +
               `(wasm ${(sizes[0] / 1e6).toFixed(2)}, data ${(sizes[1] / 1e6).toFixed(2)}, js ${(sizes[2] / 1e6).toFixed(2)})`);
  await b.withServer(async (url) => {
    const { browser } = await b.launch();
    try {
      const { page } = await b.openGame(browser, url + '?stats', b.DESKTOP);
      t.diagnostic(`first frame ${Math.round(await page.evaluate(() => Module.bfFirstFrame))} ms after the page started loading`);
      await firstRunMenu(page, 'Ruth');
      await b.clearAdverts(page);
      const overlay = await page.evaluate(() => Module.ccall('bf_web_stats', 'string', [], []));
      assert.match(overlay, /\d+(\.\d+)? ms +\d+ fps/);
      t.diagnostic(`overlay in the menu at 1280x720: ${overlay}`);
      await screenshot(page, 'web-menu.png');
    } finally {
      await browser.close();
    }
  });
});
