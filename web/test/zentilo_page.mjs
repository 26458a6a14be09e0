// The program's screen as the browser tests look at it: the main menu, the
// field's levels by their colours, the keys, and the rule the step follows.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { pc, readScreen, waitForScreen, openSite } from './harness.mjs';
// Where the field's cells and the menu's items stand, made by the build from
// the program's layout.
import { kMenuColumn, menuItemRow, kFirstColumn, kLastColumn, kFirstRow, kLastRow, kFieldColumns, kFieldRows }
  from '../generated/field_geometry.mjs';

export { kMenuColumn, menuItemRow, kFirstColumn, kLastColumn, kFirstRow, kLastRow, kFieldColumns, kFieldRows };

export const kMenuItems = [
  ' Uusi sukupolvi ', ' Silmukka       ', ' Rajat          ', ' Viive          ',
  ' Valinnat       ', ' Editori        ', ' Generaattori   ', ' Palauta        ',
  ' Lataa          ', ' Apua!!!        ', ' Lopetus        ',
];

// Level 1 to 5 of a cell, by the colour it is painted in on blue.
export const kLevelColours = [pc.blue, pc.darkGrey, pc.lightGrey, pc.white, pc.lightCyan];

// How cells should look: fg null matches any; a blank's text colour and
// blink never count, and a glyph in its own background colour is met by a
// blank or any glyph in that colour.
export function cellProblem(screen, column, row, glyph, look) {
  const cell = screen.cell(column, row);
  const where = `cell (${column},${row})`;
  const problems = [];
  const fg = look.fg ?? null;
  const bg = look.bg ?? pc.black;
  const blank = (ch) => ch === ' ' || ch === '\u00a0';
  if (fg !== null && fg === bg) {
    if (!blank(cell.ch) && cell.fg !== bg) problems.push(`"${cell.ch}" in colour ${cell.fg} where nothing shows`);
  } else {
    if (cell.ch !== glyph) problems.push(`"${cell.ch}" instead of "${glyph}"`);
    if (!blank(glyph) && fg !== null && cell.fg !== fg) problems.push(`text colour ${cell.fg} instead of ${fg}`);
    if (!blank(glyph) && cell.blink !== Boolean(look.blink)) problems.push(cell.blink ? 'blinks' : 'does not blink');
  }
  if (cell.bg !== bg) problems.push(`background ${cell.bg} instead of ${bg}`);
  return problems.length ? `${where}: ${problems.join('; ')}; row ${row} reads "${screen.rowText(row)}"` : '';
}

// The first problem of the cells from (column, row) showing text, or ''.
export function cellsProblem(screen, column, row, text, look) {
  const glyphs = Array.from(text);
  for (let i = 0; i < glyphs.length; ++i) {
    const problem = cellProblem(screen, column + i, row, glyphs[i], look);
    if (problem) return problem;
  }
  return '';
}

export function areaProblem(screen, left, top, right, bottom, glyph, look) {
  for (let row = top; row <= bottom; ++row) {
    for (let column = left; column <= right; ++column) {
      const problem = cellProblem(screen, column, row, glyph, look);
      if (problem) return problem;
    }
  }
  return '';
}

export function outlineProblem(screen, left, top, right, bottom, glyph, look) {
  for (let column = left; column <= right; ++column) {
    const problem = cellProblem(screen, column, top, glyph, look) || cellProblem(screen, column, bottom, glyph, look);
    if (problem) return problem;
  }
  for (let row = top; row <= bottom; ++row) {
    const problem = cellProblem(screen, left, row, glyph, look) || cellProblem(screen, right, row, glyph, look);
    if (problem) return problem;
  }
  return '';
}

// The one item on brown; 0 when none is, -1 when more than one is.
export function highlightedItem(screen) {
  let found = 0;
  for (let item = 1; item <= 11; ++item) {
    if (screen.cell(kMenuColumn, menuItemRow(item)).bg === pc.brown) found = found === 0 ? item : -1;
  }
  return found;
}

export function menuProblem(screen, highlighted) {
  for (let item = 1; item <= 11; ++item) {
    const look = { fg: pc.white, bg: item === highlighted ? pc.brown : pc.blue };
    const problem = cellsProblem(screen, kMenuColumn, menuItemRow(item), kMenuItems[item - 1], look);
    if (problem) return `menu item ${item}: ${problem}`;
  }
  return '';
}

// The main loop waits for a key: "Valikko" shown, the cursor parked.
export function waitingAtMenu(screen) {
  return screen.text(25, 24, 7) === 'Valikko' && screen.cursor[0] === 1 && screen.cursor[1] === 1;
}

export function waitForMenuAt(page, item) {
  return waitForScreen(page, (s) => waitingAtMenu(s) && highlightedItem(s) === item && !menuProblem(s, item),
    `the menu waiting with item ${item} highlighted`);
}

// The field's levels in the save file's order: down each column in turn.
export function fieldLevels(screen) {
  const levels = new Uint8Array(kFieldColumns * kFieldRows);
  for (let x = 0; x < kFieldColumns; ++x) {
    for (let y = 0; y < kFieldRows; ++y) {
      const cell = screen.cell(x + kFirstColumn, y + kFirstRow);
      let level = 0;  // not a field cell's look
      if (cell.bg === pc.blue) {
        const blank = cell.ch === ' ' || cell.ch === '\u00a0' || cell.fg === pc.blue;
        level = blank ? 1 : cell.ch === '@' ? kLevelColours.indexOf(cell.fg) + 1 : 0;
      }
      levels[x * kFieldRows + y] = level;
    }
  }
  return levels;
}

// How many cells of each level 1 to 5 the field holds.
export function levelTotals(levels) {
  const totals = [0, 0, 0, 0, 0];
  for (const level of levels) if (level >= 1 && level <= 5) totals[level - 1] += 1;
  return totals;
}

// The settings record's bytes as named fields.
export function settingsOf(bytes) {
  return {
    limits: [bytes[0], bytes[1], bytes[2], bytes[3]], countSelf: bytes[7], joinLeftRight: bytes[8], joinTopBottom: bytes[9],
  };
}
export const kDefaultSettings = Uint8Array.from([0x09, 0x0e, 0x12, 0x16, 0, 0, 0, 0, 1, 1]);

// One generation of the five-level rule, cell by cell, written from its
// definition: a cell's total is the sum of the levels around it (and its
// own when countSelf is 1); across an edge a neighbour counts only when that
// edge is joined, and then the opposite edge's cell is taken. Below the first
// limit the level falls, below the second it stays, below the third it
// rises, below the fourth it stays, and from the fourth it falls; it stays
// within 1 to 5.
export function nextGeneration(levels, settingsBytes) {
  const s = settingsOf(settingsBytes);
  const at = (x, y) => levels[x * kFieldRows + y];
  const next = new Uint8Array(levels.length);
  for (let x = 0; x < kFieldColumns; ++x) {
    for (let y = 0; y < kFieldRows; ++y) {
      let total = 0;
      for (let dx = -1; dx <= 1; ++dx) {
        for (let dy = -1; dy <= 1; ++dy) {
          if (dx === 0 && dy === 0 && s.countSelf !== 1) continue;
          let nx = x + dx;
          let ny = y + dy;
          if (nx < 0 || nx >= kFieldColumns) {
            if (s.joinLeftRight !== 1) continue;
            nx = (nx + kFieldColumns) % kFieldColumns;
          }
          if (ny < 0 || ny >= kFieldRows) {
            if (s.joinTopBottom !== 1) continue;
            ny = (ny + kFieldRows) % kFieldRows;
          }
          total = (total + at(nx, ny)) & 0xff;
        }
      }
      const p = at(x, y);
      const [l1, l2, l3, l4] = s.limits;
      let level = total < l1 ? p - 1 : total < l2 ? p : total < l3 ? p + 1 : total < l4 ? p : p - 1;
      next[x * kFieldRows + y] = Math.min(5, Math.max(1, level));
    }
  }
  return next;
}

// The pixels of a screenshot of the page (the PNG's bytes) in a rectangle
// of device pixels, decoded by the browser itself: { width, height, rgba }
// with width x height pixels of four bytes from the rectangle's top left.
export async function screenshotPixels(page, png, rect) {
  return page.evaluate(async (data, { x, y, width, height }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context2d = canvas.getContext('2d');
    context2d.drawImage(image, 0, 0);
    return { width, height, rgba: Array.from(context2d.getImageData(x, y, width, height).data) };
  }, Buffer.from(png).toString('base64'), rect);
}

// The colour at the middle of a screen cell in a screenshot of the page (the
// PNG's bytes), as '#RRGGBB'.
export async function pixelAtCell(page, png, column, row) {
  const at = await page.evaluate((column, row) => {
    const rect = window.zentilo.terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      x: Math.round((rect.left + (column - 0.5) * rect.width / 80) * ratio),
      y: Math.round((rect.top + (row - 0.5) * rect.height / 25) * ratio),
    };
  }, column, row);
  const { rgba } = await screenshotPixels(page, png, { ...at, width: 1, height: 1 });
  return '#' + rgba.slice(0, 3).map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase();
}

// Opens the site in the context and waits for the first menu pass.
export async function startAtMenu(context, url) {
  const opened = await openSite(context, url);
  await waitForMenuAt(opened.page, 1);
  await opened.page.evaluate(() => window.zentilo.settled());
  return opened;
}

export async function pressKeys(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// Moves the highlight from one item to another with the down arrow.
export async function goToItem(page, from, to) {
  const downs = (to - from + 11) % 11;
  for (let i = 0; i < downs; ++i) await page.keyboard.press('ArrowDown');
  await waitForMenuAt(page, to);
}

export { readScreen, waitForScreen };

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const hex = (bytes) => Buffer.from(bytes).toString('hex');

// The save set the browser stores now, as { name: hex }.
export async function storedFiles(page) {
  return page.evaluate(async () => {
    const found = await window.zentilo.storedSet();
    const out = {};
    for (const [name, bytes] of Object.entries(found)) {
      out[name] = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  });
}

// Runs Generaattori from the item highlighted; returns the screen after it.
export async function generate(page, from) {
  await goToItem(page, from, 7);
  await page.keyboard.press('Enter');
  await waitForMenuAt(page, 7);
  return readScreen(page);
}

// Esc and Esc: the quit prompt confirmed; waits for the run's end.
export async function quitAndWait(page) {
  await page.keyboard.press('Escape');
  await waitForScreen(page, (s) => s.text(60, 3, 16) === 'LOPETETAANKO ???', 'the quit prompt');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.zentilo.exitStatus !== undefined, { timeout: 5000 });
}

// Lataa from the item highlighted, waiting until the field shows the levels
// (hex) and the counter the text; the load reads the browser's storage first,
// so the menu may wait a moment before it shows them.
export async function loadAndWait(page, from, levelsHex, counter) {
  await goToItem(page, from, 9);
  await page.keyboard.press('Enter');
  return waitForScreen(page, (s) => waitingAtMenu(s) && highlightedItem(s) === 9 &&
    Buffer.from(fieldLevels(s)).toString('hex') === levelsHex && s.text(12, 24, 4) === counter,
  `the loaded field at generation ${counter}`);
}

// Chooses the files { name: bytes } in Import's dialog; resolves to what the
// page said.
export async function importThrough(page, files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-import-'));
  const paths = Object.entries(files).map(([name, bytes]) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    return file;
  });
  await page.$eval('#files', (e) => { e.textContent = ''; });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import-button')]);
  await chooser.accept(paths);
  await page.waitForFunction(() => document.getElementById('files').textContent !== '', { timeout: 5000 });
  return page.$eval('#files', (e) => e.textContent);
}

// The page's downloads, from now on, go to a fresh directory of their own,
// which this returns.
export async function downloadsInto(page, context, prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, browserContextId: context.id });
  return dir;
}

// The path of the named download once it is there (or after 5 s), given a
// moment more to be written whole.
export async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (const end = Date.now() + 5000; Date.now() < end && !fs.existsSync(file); await sleep(50));
  await sleep(100);
  return file;
}
