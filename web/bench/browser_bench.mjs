// Figures of the browser build, measured in headless Chromium from a local
// server: the first complete screen after navigation, the size of the .wasm
// and .js and the weight of the whole site, key to screen updated, loop
// generations a second at delay 0 (and how the page keeps up meanwhile), and
// processor time while idle.
//
//   node bench/browser_bench.mjs      (ZENTILO_WEB_DIR: the built site)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, serveSite, siteDirectory } from '../test/harness.mjs';
import { fieldLevels, goToItem, readScreen, startAtMenu, waitForMenuAt } from '../test/zentilo_page.mjs';

const siteDir = siteDirectory();
const site = await serveSite(siteDir);
const browser = await launchBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 1) => value.toFixed(digits);

// In every page from its first script on: the moment (ms after navigation)
// the terminal first holds the whole first screen, read at each frame.
const watchFirstScreen = () => {
  const look = () => {
    const term = window.zentilo && window.zentilo.terminal;
    if (term) {
      const buffer = term.buffer.active;
      const text = (row) => buffer.getLine(row - 1).translateToString(true);
      if (text(24).includes('Valikko') && text(23).includes('Lopetus') && text(25).startsWith('12345')) {
        window.firstScreenAt = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

async function firstScreen() {
  const times = [];
  for (let i = 0; i < 7; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstScreen);
    await page.goto(site.url);
    await page.waitForFunction(() => window.firstScreenAt !== undefined, { timeout: 10000 });
    times.push(await page.evaluate(() => window.firstScreenAt));
    await context.close();
  }
  return { median: median(times), min: Math.min(...times), max: Math.max(...times) };
}

function sizes() {
  const size = (name) => {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  };
  // Every file of the site, each gzipped as a server would send it.
  const all = fs.readdirSync(siteDir, { recursive: true })
    .filter((name) => fs.statSync(path.join(siteDir, name)).isFile())
    .map((name) => ({ name, ...size(name) }));
  const site = all.reduce((sum, file) => ({ raw: sum.raw + file.raw, gzip: sum.gzip + file.gzip }), { raw: 0, gzip: 0 });
  return {
    wasm: size('zentilo.wasm'), js: size('zentilo.js'), data: size('zentilo.data'), xterm: size('xterm.js'),
    site, files: all.length,
  };
}

// From the keydown of an arrow to the terminal's render of the moved
// highlight, for a number of presses.
async function keyToScreen(page) {
  await page.evaluate(() => {
    const term = window.zentilo.terminal;
    window.keyTimes = [];
    let pressedAt = null;
    let highlightBefore = null;
    const highlighted = () => {
      const buffer = term.buffer.active;
      const cell = buffer.getNullCell();
      for (let item = 1; item <= 11; ++item) {
        buffer.getLine(2 * item).getCell(59, cell);
        if (cell.getBgColor() === 3) return item;  // ANSI yellow: PC brown
      }
      return 0;
    };
    document.addEventListener('keydown', () => {
      pressedAt = performance.now();
      highlightBefore = highlighted();
    }, true);
    term.onRender(() => {
      if (pressedAt !== null && highlighted() !== highlightBefore) {
        window.keyTimes.push(performance.now() - pressedAt);
        pressedAt = null;
      }
    });
  });
  for (let i = 0; i < 30; ++i) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await sleep(60);
  }
  const times = await page.evaluate(() => window.keyTimes);
  return { presses: times.length, median: median(times), max: Math.max(...times) };
}

// The loop at delay 0 on the generator's field: generations a second from
// the program's own count of steps (the page adds up its 16-bit counter at
// every turn the loop gives the browser, so nothing wraps), the page's frames
// a second meanwhile, and from a key to the loop stopped with the menu back.
async function loop(page) {
  await goToItem(page, 1, 7);
  await page.keyboard.press('Enter');
  await waitForMenuAt(page, 7);
  await goToItem(page, 7, 2);
  await page.keyboard.press('Enter');
  await sleep(500);
  const count = () => page.evaluate(() => [window.zentilo.generations(), performance.now()]);
  const [c0, t0] = await count();
  await page.evaluate(() => {
    window.frames = 0;
    const count = () => { window.frames += 1; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  await sleep(2000);
  const [c1, t1] = await count();
  const frames = await page.evaluate(() => window.frames);
  const generationsPerSecond = (c1 - c0) / ((t1 - t0) / 1000);
  await page.evaluate(() => {
    const term = window.zentilo.terminal;
    document.addEventListener('keydown', () => { window.stopPressed = performance.now(); }, true);
    term.onRender(() => {
      const line = term.buffer.active.getLine(23).translateToString(true);
      if (window.stopPressed !== undefined && window.stopShown === undefined && line.includes('Valikko')) {
        window.stopShown = performance.now();
      }
    });
  });
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.stopShown !== undefined, { timeout: 5000 });
  const stop = await page.evaluate(() => window.stopShown - window.stopPressed);
  await waitForMenuAt(page, 2);
  return { generationsPerSecond, framesPerSecond: frames / ((t1 - t0) / 1000), keyToStopped: stop };
}

// The page's main-thread task time over some seconds at the menu.
async function idle(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  await sleep(500);
  const before = await metric();
  await sleep(5000);
  const after = await metric();
  const seconds = after.Timestamp - before.Timestamp;
  return {
    taskMsPerSecond: ((after.TaskDuration - before.TaskDuration) * 1000) / seconds,
    scriptMsPerSecond: ((after.ScriptDuration - before.ScriptDuration) * 1000) / seconds,
  };
}

const results = {};
results.firstScreen = await firstScreen();
results.sizes = sizes();
{
  const context = await browser.createBrowserContext();
  const { page } = await startAtMenu(context, site.url);
  results.idle = await idle(page);
  results.key = await keyToScreen(page);
  await waitForMenuAt(page, 1);
  results.loop = await loop(page);
  fieldLevels(await readScreen(page));
  await context.close();
}
await browser.close();
await site.close();

const s = results.sizes;
const kb = (bytes) => fixed(bytes / 1024);
console.log(`first complete screen after navigation: median ${fixed(results.firstScreen.median)} ms ` +
  `(min ${fixed(results.firstScreen.min)}, max ${fixed(results.firstScreen.max)}, 7 loads)`);
console.log(`zentilo.wasm ${kb(s.wasm.raw)} KB + zentilo.js ${kb(s.js.raw)} KB = ${kb(s.wasm.raw + s.js.raw)} KB ` +
  `(gzip ${kb(s.wasm.gzip + s.js.gzip)} KB); help text ${kb(s.data.raw)} KB; xterm.js ${kb(s.xterm.raw)} KB ` +
  `(gzip ${kb(s.xterm.gzip)} KB)`);
console.log(`the whole site: ${s.files} files, ${kb(s.site.raw)} KB, gzip ${kb(s.site.gzip)} KB`);
console.log(`key to screen updated: median ${fixed(results.key.median)} ms, max ${fixed(results.key.max)} ms ` +
  `(${results.key.presses} arrow presses)`);
console.log(`loop at delay 0: ${fixed(results.loop.generationsPerSecond, 0)} generations/s, ` +
  `${fixed(results.loop.framesPerSecond, 0)} frames/s meanwhile, key to loop stopped and menu shown ` +
  `${fixed(results.loop.keyToStopped)} ms`);
console.log(`idle at the menu: ${fixed(results.idle.taskMsPerSecond, 2)} ms of main-thread tasks a second ` +
  `(${fixed(results.idle.scriptMsPerSecond, 2)} ms of script)`);
