// The page as a site: the offline copy, the message when opened as a file,
// the PC cursor, the keyboard's focus and its cue, the warning before an
// unsaved game is closed, and what keyboard and screen-reader users get.
import { describe, test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { siteDirectory, serveSite, eachTestInItsOwnContext } from './harness.mjs';
import {
  generate, goToItem, pixelAtCell, quitAndWait, readScreen, sleep, startAtMenu, waitForMenuAt, waitForScreen, waitingAtMenu,
} from './zentilo_page.mjs';

const require = createRequire(import.meta.url);
const env = eachTestInItsOwnContext();
// The server comes back for the next test (the shared set-up closes the
// test's context).
afterEach(() => { env.site.setDown(false); });

describe('offline', () => {
  test('after the first visit a reload with no network plays', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    await page.setOfflineMode(true);
    env.site.setDown(true);
    const served = env.site.requests.length;
    await page.reload();
    await waitForMenuAt(page, 1);
    await generate(page, 1);
    assert.equal(env.site.requests.length, served, 'nothing came from the server');
    assert.equal(await page.evaluate(() => window.zentilo.running), true);
  });

  test('a server that takes the requests and never answers delays no reload', async (t) => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    env.site.setHanging(true);
    const started = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 5000 });
    await waitForMenuAt(page, 1);
    const elapsed = Date.now() - started;
    env.site.setHanging(false);
    t.diagnostic(`the menu ${elapsed} ms after the reload`);
    // A few hundred ms from the cache; a worker that waited on the network
    // would take its 10 s limit, or for ever. The bound leaves a busy machine
    // room.
    assert.ok(elapsed < 4000, `the menu came ${elapsed} ms after the reload`);
    await generate(page, 1);
  });
});

// A copy of the built site that a test may change: a file's new contents,
// and the worker restamped as the build would for it (or left as it was).
function copySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-site-'));
  fs.cpSync(siteDirectory(), dir, { recursive: true });
  return dir;
}
function changeFile(dir, name, text, { restamp }) {
  fs.appendFileSync(path.join(dir, name), text);
  if (!restamp) return;
  const worker = path.join(dir, 'service_worker.js');
  const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex');
  const stamped = fs.readFileSync(worker, 'utf8')
    .replace(/const kBuild = '[0-9a-f]+'/, `const kBuild = '${digest.slice(0, 16)}'`)
    .replace(new RegExp(`\\['${name.replace('.', '\\.')}', '[0-9a-f]+'\\]`), `['${name}', '${digest}']`);
  fs.writeFileSync(worker, stamped);
}
// Plays on a copy of the site with its offline copy in place; then
// check(page, dir).
async function onCopiedSite(check) {
  const dir = copySite();
  const site = await serveSite(dir);
  try {
    const { page } = await startAtMenu(env.context, site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    await check(page, dir);
  } finally {
    await site.close();
  }
}
const cssNow = (page) => page.evaluate(() => fetch('zentilo_page.css').then((r) => r.text()));

describe('a new build', () => {
  test('is offered once it has arrived whole, and the reload takes it', () => onCopiedSite(async (page, dir) => {
    changeFile(dir, 'zentilo_page.css', '\n/* build two */\n', { restamp: true });
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 10000 });
    assert.match(await page.$eval('#update', (e) => e.textContent), /A new version is ready: reload/);
    assert.doesNotMatch(await cssNow(page), /build two/, 'the old build serves until the reload');
    await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
    await waitForMenuAt(page, 1);
    assert.match(await cssNow(page), /build two/);
    assert.equal(await page.$eval('#update', (e) => e.hidden), true);
  }));

  test('whose files do not match its worker is never taken: the old build stays whole', () => onCopiedSite(async (page, dir) => {
    // A new worker, but the page's script still of the old build: the site
    // caught halfway through its upload.
    changeFile(dir, 'zentilo_page.css', '\n/* build two */\n', { restamp: true });
    fs.appendFileSync(path.join(dir, 'zentilo_page.css'), '/* and three */');
    const failed = await page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((r) => r.update()).then(() => false, () => true));
    await sleep(500);
    assert.equal(failed || await page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((r) => !r.waiting && !r.installing)), true);
    assert.equal(await page.$eval('#update', (e) => e.hidden), true);
    await page.reload();
    await waitForMenuAt(page, 1);
    assert.doesNotMatch(await cssNow(page), /build two|and three/);
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, `one build's cache: ${caches}`);
  }));
});

describe('opened as a file', () => {
  test('says to serve the folder over HTTP, with the command, and loads nothing that fails', async () => {
    const page = await env.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('requestfailed', (request) => errors.push('failed: ' + request.url()));
    await page.goto('file://' + path.join(siteDirectory(), 'index.html'));
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 });
    const notice = await page.$eval('#notice', (e) => e.textContent);
    assert.match(notice, /web server/);
    assert.match(notice, /python3 -m http\.server/);
    assert.match(notice, /http:\/\/localhost:8000\//);
    assert.equal(await page.$eval('#stage', (e) => e.hidden), true);
    await sleep(300);
    assert.deepEqual(errors, []);
  });
});

describe('the cursor', () => {
  // The pixel at the middle of a cell, from a screenshot.
  async function middleOfCell(page, column, row) {
    return pixelAtCell(page, await page.screenshot(), column, row);
  }

  test("is the PC's blinking underline, so the edited cell's own colour shows under it", async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await goToItem(page, 1, 6);
    await page.keyboard.press('Enter');
    const s = await waitForScreen(page, (x) => x.text(25, 24, 7) === 'Editori', 'the editor');
    const [column, row] = s.cursor;
    assert.deepEqual([column, row], [2, 4], 'the cursor on the first cell');
    const classes = await page.$eval('.xterm-rows .xterm-cursor', (e) => e.className);
    assert.match(classes, /xterm-cursor-underline/);
    assert.doesNotMatch(classes, /xterm-cursor-block/);
    // It blinks: its underline is drawn and hidden in turn.
    const underline = new Set();
    for (let i = 0; i < 12; ++i) {
      underline.add(await page.evaluate(() => getComputedStyle(document.querySelector('.xterm-rows .xterm-cursor')).borderBottomStyle));
      await sleep(60);
    }
    assert.deepEqual([...underline].sort(), ['hidden', 'solid']);
    // A level 1 cell is blue on blue: its middle stays blue in both halves
    // of the blink, where a block cursor would paint it grey.
    const seen = new Set();
    for (let i = 0; i < 6; ++i) {
      seen.add(await middleOfCell(page, column, row));
      await sleep(150);
    }
    assert.deepEqual([...seen], ['#0000AA']);
  });
});

describe('the keyboard', () => {
  test('a cue shows while the screen lacks the keyboard, and a click on the margin gives it back', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const cue = () => page.$eval('#focus-cue', (e) => getComputedStyle(e).visibility);
    assert.equal(await cue(), 'hidden');
    await page.evaluate(() => document.activeElement.blur());
    assert.equal(await cue(), 'visible');
    assert.match(await page.$eval('#focus-cue', (e) => e.textContent), /Click to play/);
    await page.keyboard.press('ArrowDown');
    await sleep(100);
    assert.equal((await readScreen(page)).text(25, 24, 7), 'Valikko');
    await waitForMenuAt(page, 1);

    await page.mouse.click(3, 880);  // the page's margin, below the text
    assert.equal(await cue(), 'hidden');
    await page.keyboard.press('ArrowDown');
    await waitForMenuAt(page, 2);
  });

  test('cancelling the import dialog gives the keyboard back to the screen', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import-button')]);
    await chooser.cancel();
    await page.waitForFunction(() => document.activeElement === window.zentilo.terminal.textarea, { timeout: 5000 });
    await page.keyboard.press('ArrowDown');
    await waitForMenuAt(page, 2);
  });

  test('Tab leaves the screen for the buttons in order, and they work from the keyboard', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const reached = [];
    for (let i = 0; i < 5; ++i) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(reached, ['import-button', 'export', 'share', 'keys-toggle', 'reader-toggle']);
    await waitForMenuAt(page, 1);  // the program saw no Tab
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'export');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /Nothing to export yet/.test(document.getElementById('files').textContent), { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'export', 'the keyboard stays on the button');

    const tree = await page.accessibility.snapshot();
    const buttons = [];
    const walk = (node) => {
      if (node.role === 'button') buttons.push(node.name);
      (node.children || []).forEach(walk);
    };
    walk(tree);
    for (const name of ['Import', 'Export', 'Share', 'On-screen keys', 'Screen reader mode']) assert.ok(buttons.includes(name), name);
  });
});

describe('screen readers', () => {
  test('the screen is Finnish, and the screen-reader mode says each new status line', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    assert.equal(await page.$eval('#screen', (e) => e.lang), 'fi');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the page around it');
    await page.click('#reader-toggle');
    assert.equal(await page.$eval('#reader-toggle', (e) => e.getAttribute('aria-pressed')), 'true');
    assert.equal(await page.evaluate(() => window.zentilo.terminal.options.screenReaderMode), true);
    await page.waitForFunction(() => document.querySelector('#screen .xterm-accessibility-tree') !== null, { timeout: 5000 });
    await goToItem(page, 1, 6);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('announce').textContent === 'Editori', { timeout: 5000 });
    assert.equal(await page.$eval('#announce', (e) => e.getAttribute('aria-live')), 'polite');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('announce').textContent === 'Valikko', { timeout: 5000 });

    await page.click('#reader-toggle');
    assert.equal(await page.evaluate(() => window.zentilo.terminal.options.screenReaderMode), false);
  });
});

describe('closing the tab', () => {
  const cases = [
    { name: 'at the start, nothing to lose', before: async () => {}, asks: false },
    { name: 'after Generaattori, a game not saved', before: async (page) => { await generate(page, 1); }, asks: true },
    { name: 'after quitting with a save', before: async (page) => { await generate(page, 1); await quitAndWait(page); }, asks: false },
  ];
  for (const c of cases) {
    test(`${c.name}: ${c.asks ? 'asks first' : 'closes without asking'}`, async () => {
      const { page } = await startAtMenu(env.context, env.site.url);
      await c.before(page);
      await waitForScreen(page, (s) => waitingAtMenu(s) || s.text(1, 2, 4) === 'Tämä', 'the page at rest');
      let asked = false;
      page.on('dialog', async (dialog) => {
        asked = dialog.type() === 'beforeunload';
        await dialog.accept();
      });
      await page.close({ runBeforeUnload: true });
      for (const end = Date.now() + 3000; !page.isClosed() && Date.now() < end; await sleep(50));
      assert.equal(page.isClosed(), true);
      assert.equal(asked, c.asks);
    });
  }
});

describe('accessibility', () => {
  for (const [name, viewport] of [['desktop', { width: 1280, height: 900 }], ['phone', { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }]]) {
    test(`axe finds nothing to fault on the ${name}`, async () => {
      const page = await env.context.newPage();
      await page.setViewport(viewport);
      await page.goto(env.site.url);
      await waitForMenuAt(page, 1);
      await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
      const violations = await page.evaluate(() => window.axe.run().then((found) => found.violations.map((v) => ({
        id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 5) }))));
      assert.deepEqual(violations, []);
    });
  }
});
