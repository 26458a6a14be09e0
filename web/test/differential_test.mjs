// The page runs the same program as the terminal: random key sequences go to
// the native binary (in a pseudo-terminal made by script(1), its output drawn
// by xterm.js in a page of its own) and to the page's game, and after every
// key the two screens must agree cell for cell, in the characters and in the
// PC colours the cells show. The loop (Silmukka) is left out: where it stops
// depends on timing.
//
//   ZENTILO_NATIVE: the native program (default: the zentilo binary beside
//   the browser build's folder); the test is skipped without it.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser, serveSite, siteDirectory, sourceDirectory } from './harness.mjs';
import { highlightedItem, readScreen, waitingAtMenu } from './zentilo_page.mjs';

const siteDir = siteDirectory();
const native = process.env.ZENTILO_NATIVE || path.resolve(siteDir, '../../zentilo');
const haveNative = fs.existsSync(native) && spawnSync('script', ['--version']).status === 0;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The sixteen PC colours, and the xterm 256-colour palette, as RGB.
const kPc = ['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
  '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff'].map((h) => parseInt(h, 16));
const kAnsiToPc = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15];
function paletteRgb(index) {
  if (index < 16) return kPc[kAnsiToPc[index]];
  if (index < 232) {
    const level = [0, 95, 135, 175, 215, 255];
    const i = index - 16;
    return (level[Math.floor(i / 36)] << 16) | (level[Math.floor(i / 6) % 6] << 8) | level[i % 6];
  }
  const grey = 8 + 10 * (index - 232);
  return (grey << 16) | (grey << 8) | grey;
}
// The PC colour nearest an RGB value: the terminal build draws the palette in
// 256 colours as their nearest entries.
function nearestPc(rgb) {
  let best = 0;
  let bestDistance = Infinity;
  kPc.forEach((pc, i) => {
    const d = [16, 8, 0].reduce((sum, shift) => sum + (((pc >> shift) & 255) - ((rgb >> shift) & 255)) ** 2, 0);
    if (d < bestDistance) [best, bestDistance] = [i, d];
  });
  return best;
}

// Every cell as its glyph and PC colours; a blank shows no text colour.
async function cellsOf(page) {
  const raw = await page.evaluate(() => {
    const term = window.zentilo.terminal;
    const buffer = term.buffer.active;
    const cell = buffer.getNullCell();
    const colour = (isDefault, isPalette, value) => (isDefault ? ['d'] : isPalette ? ['p', value] : ['r', value]);
    const rows = [];
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      for (let x = 0; x < term.cols; ++x) {
        line.getCell(x, cell);
        rows.push([cell.getChars() || ' ', colour(cell.isFgDefault(), cell.isFgPalette(), cell.getFgColor()),
          colour(cell.isBgDefault(), cell.isBgPalette(), cell.getBgColor()), cell.isInverse() ? 1 : 0]);
      }
    }
    return { rows, cursor: [buffer.cursorX + 1, buffer.cursorY + 1] };
  });
  const pcOf = ([kind, value], fallback) => (kind === 'd' ? fallback : nearestPc(kind === 'p' ? paletteRgb(value) : value));
  return {
    cursor: raw.cursor,
    cells: raw.rows.map(([ch, fg, bg, inverse]) => {
      let f = pcOf(fg, 7);
      let b = pcOf(bg, 0);
      if (inverse) [f, b] = [b, f];
      const blank = ch === ' ' || ch === '\u00a0' || f === b;
      return blank ? ` /${b}` : `${ch}${f}/${b}`;
    }),
  };
}

function differences(a, b) {
  const found = [];
  for (let i = 0; i < a.cells.length && found.length < 5; ++i) {
    if (a.cells[i] !== b.cells[i]) found.push(`(${(i % 80) + 1},${Math.floor(i / 80) + 1}): terminal ${a.cells[i]}, page ${b.cells[i]}`);
  }
  if (a.cursor.join() !== b.cursor.join()) found.push(`cursor: terminal ${a.cursor}, page ${b.cursor}`);
  return found;
}

// The keys the sequences are made of; Enter on the loop's item is skipped.
const kKeys = ['ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Enter', 'Escape',
  '1', '2', '3', '4', '5', 'k', 'e', ' ', 'x'];

// A seeded generator, so a failing sequence can be run again.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

let site;
let browser;
before(async () => {
  if (!haveNative) return;
  site = await serveSite(siteDir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// The native program on a pseudo-terminal of 80 x 25, drawn by xterm.js in
// a page; its keys are what that xterm.js sends for the pressed keys.
async function startNative(context) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-native-'));
  fs.copyFileSync(path.join(sourceDirectory(), 'zentilo.txt'), path.join(dir, 'zentilo.txt'));
  const page = await context.newPage();
  await page.goto(site.url + 'xterm.css');  // in the site's origin, for its scripts
  await page.setContent(`<!doctype html><link rel="stylesheet" href="${site.url}xterm.css"><div id="t"></div>
    <script src="${site.url}xterm.js"></script>`);
  const child = spawn('script', ['-qfec', `stty rows 25 cols 80 -echo; exec ${JSON.stringify(native)}`, '/dev/null'], {
    cwd: dir, env: { ...process.env, TERM: 'xterm-256color', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', COLORTERM: '' },
  });
  let lastOutput = Date.now();
  await page.exposeFunction('toNative', (data) => { child.stdin.write(data); });
  await page.evaluate(() => {
    const term = new Terminal({ cols: 80, rows: 25, scrollback: 0 });
    term.open(document.getElementById('t'));
    term.onData((data) => window.toNative(data));
    term.focus();
    window.zentilo = { terminal: term };
  });
  child.stdout.on('data', (chunk) => {
    lastOutput = Date.now();
    page.evaluate((b64) => new Promise((resolve) => {
      window.zentilo.terminal.write(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)), resolve);
    }), chunk.toString('base64')).catch(() => {});
  });
  return { page, child, quietFor: () => Date.now() - lastOutput, dir };
}

// Waits until both screens have stopped changing.
async function settle(nativeSide, game) {
  let last = '';
  for (const end = Date.now() + 3000; Date.now() < end;) {
    await sleep(40);
    const now = JSON.stringify([await cellsOf(nativeSide.page), await cellsOf(game)]);
    if (now === last && nativeSide.quietFor() > 150) return;
    last = now;
  }
}

// The differences left once the two agree or the time is up: a busy machine
// may hold one side's last output back past the settling.
async function agreement(nativeSide, game) {
  let found;
  for (const end = Date.now() + 2500; ; await sleep(100)) {
    found = differences(await cellsOf(nativeSide.page), await cellsOf(game));
    if (found.length === 0 || Date.now() > end) return found;
  }
}

describe('the page and the terminal program', { skip: haveNative ? false : `no native program at ${native}` }, () => {
  for (const seed of [1, 2, 3, 4, 5, 6]) {
    test(`show the same screen after every key of random sequence ${seed}`, async () => {
      const context = await browser.createBrowserContext();
      const nativeSide = await startNative(context);
      try {
        const game = await context.newPage();
        await game.goto(site.url);
        await settle(nativeSide, game);
        assert.deepEqual(await agreement(nativeSide, game), [], 'the first screen');
        const next = random(seed);
        const pressed = [];
        for (let i = 0; i < 40; ++i) {
          let key = kKeys[Math.floor(next() * kKeys.length)];
          const screen = await readScreen(game);
          if (key === 'Enter' && waitingAtMenu(screen) && highlightedItem(screen) === 2) key = 'ArrowDown';
          pressed.push(key);
          await nativeSide.page.keyboard.press(key);
          await game.keyboard.press(key);
          await settle(nativeSide, game);
          assert.deepEqual(await agreement(nativeSide, game), [], `after the keys ${pressed.join(' ')}`);
          if (await game.evaluate(() => window.zentilo.exitStatus !== undefined)) break;
        }
      } finally {
        nativeSide.child.kill();
        await context.close();
        fs.rmSync(nativeSide.dir, { recursive: true, force: true });
      }
    });
  }
});
