// Tap to play: a whole game by taps alone on a 360 x 640 phone, and beside
// it the same game by the keys those taps stand for in another browser;
// after every tap both screens are the same, cell by cell.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { KnownDevices } from 'puppeteer-core';

import { eachTestInItsOwnContext, readScreen, waitForScreen } from './harness.mjs';
import { fieldLevels, hex, storedFiles, waitForMenuAt } from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();
const kPhone = {
  viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent: KnownDevices['Pixel 5'].userAgent,
};

async function open(context) {
  const page = await context.newPage();
  await page.emulate(kPhone);
  await page.goto(env.site.url);
  await waitForMenuAt(page, 1);
  await page.evaluate(() => window.zentilo.settled());
  return page;
}

// Where a cell's middle is in the viewport.
function cellMiddle(page, column, row) {
  return page.evaluate((column, row) => {
    const box = document.querySelector('#screen .xterm-screen').getBoundingClientRect();
    return { x: box.left + (column - 0.5) * box.width / 80, y: box.top + (row - 0.5) * box.height / 25 };
  }, column, row);
}
async function tapCell(page, column, row) {
  const at = await cellMiddle(page, column, row);
  await page.touchscreen.tap(at.x, at.y);
}
async function tapElement(page, selector) {
  const at = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(at.x, at.y);
}

// The screen as text and colours, and the cursor; the cell under the
// cursor counts by its background alone, since the editor's idle paint
// shows there in turn a white "_" and the cell's own "@", and a page may
// be caught at either.
async function look(page) {
  const screen = await readScreen(page);
  const [column, row] = screen.cursor;
  return screen.rows.map((cells, y) => cells.map((c, x) => (x === column - 1 && y === row - 1
    ? `cursor,${c.bg}` : `${c.ch}${c.fg},${c.bg}`)).join('|')).join('\n') + `\n${screen.cursor}`;
}

// Waits until both pages show the same screen; returns it, or fails with
// the two.
async function sameScreens(tapped, keyed, what) {
  const end = Date.now() + 5000;
  for (;;) {
    const [a, b] = [await look(tapped), await look(keyed)];
    if (a === b) return readScreen(tapped);
    if (Date.now() > end) {
      assert.fail(`after ${what} the screens differ:\n${(await readScreen(tapped)).dump()}\n---\n${(await readScreen(keyed)).dump()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 60));
  }
}

const menuRow = (item) => 2 * item + 1;

describe('tap to play', () => {
  test('a whole game by taps on a 360 x 640 phone gives the screens the same keys give', async () => {
    const elsewhere = await env.browser.createBrowserContext();
    try {
      const tapped = await open(env.context);
      const keyed = await open(elsewhere);
      let highlighted = 1;
      // A step: taps in one page, the keys they stand for in the other.
      async function step(what, tap, keys) {
        await tap();
        for (const key of keys) await keyed.keyboard.press(key);
        return sameScreens(tapped, keyed, what);
      }
      const toItem = (item) => new Array((item - highlighted + 11) % 11).fill('ArrowDown');
      async function chooseItem(item) {
        const keys = [...toItem(item), 'Enter'];
        // The menu as the player sees it, its highlight in place.
        await waitForMenuAt(tapped, highlighted);
        highlighted = item;
        return step(`menu item ${item}`, () => tapCell(tapped, 62, menuRow(item)), keys);
      }
      async function keyBar(name, key) {
        return step(`the key bar's ${name}`, () => tapElement(tapped, `#keys button[data-key="${name}"]`), [key]);
      }

      // Generaattori, then a step and another.
      await chooseItem(7);
      await chooseItem(1);
      await chooseItem(1);
      // The screens each item opens, left with the key bar's Esc; the
      // options answered with its E and K.
      for (const item of [3, 4, 10]) {
        await chooseItem(item);
        await keyBar('Escape', 'Escape');
      }
      await chooseItem(5);
      await keyBar('E', 'e');
      await keyBar('K', 'k');
      await keyBar('K', 'k');
      // Palauta.
      await chooseItem(8);
      // The editor: cells chosen by taps, levels from the legend.
      await chooseItem(6);
      const cells = [[10, 6, 5], [11, 6, 4], [30, 15, 2], [56, 21, 3], [2, 4, 5]];
      let cursor = [2, 4];
      for (const [column, row, level] of cells) {
        const moves = [
          ...new Array(Math.abs(column - cursor[0])).fill(column > cursor[0] ? 'ArrowRight' : 'ArrowLeft'),
          ...new Array(Math.abs(row - cursor[1])).fill(row > cursor[1] ? 'ArrowDown' : 'ArrowUp'),
        ];
        await step(`the cell (${column}, ${row})`, () => tapCell(tapped, column, row), moves);
        cursor = [column, row];
        await step(`level ${level} from the legend`, () => tapElement(tapped, `#tap-overlay button[data-level="${level}"]`), [String(level)]);
      }
      await keyBar('Escape', 'Escape');
      // Lopetus, cancelled by its button; then the quit prompt again, and Quit.
      await chooseItem(11);
      await step('Cancel', () => tapElement(tapped, '#tap-overlay .tap-cancel'), ['Space']);
      const edited = fieldLevels(await chooseItem(11));
      await step('Quit', () => tapElement(tapped, '#tap-overlay .tap-quit'), ['Escape']);
      await tapped.waitForFunction(() => window.zentilo.exitStatus === 0, { timeout: 5000 });
      const stored = await storedFiles(tapped);
      assert.equal(stored['zensave.fld'], hex(edited));
      assert.deepEqual(stored, await storedFiles(keyed));

      // A tap starts the next run; Lataa brings the game back.
      await step('a tap after the end', () => tapCell(tapped, 40, 12), ['Space']);
      highlighted = 1;
      const loaded = await chooseItem(9);
      assert.equal(hex(fieldLevels(loaded)), hex(edited));
      // Silmukka runs until a tap stops it (no screen to match: it runs as
      // fast as each browser goes).
      await tapCell(tapped, 62, menuRow(2));
      await waitForScreen(tapped, (s) => s.text(25, 24, 8) === 'Silmukka' && s.text(12, 24, 4) > '0010', 'the loop running');
      await tapCell(tapped, 30, 10);
      const stopped = await waitForMenuAt(tapped, 2);
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.equal((await readScreen(tapped)).text(12, 24, 4), stopped.text(12, 24, 4), 'the loop stopped');
    } finally {
      await elsewhere.close();
    }
  });
});
