// The browser build end to end: the built site served from 127.0.0.1 and run
// in headless Chromium, its terminal read back cell by cell through xterm.js's
// buffer (characters and colours), keys typed as a user types them.
//
//   node --test web/test/browser_test.mjs     (ZENTILO_WEB_DIR: the built site)
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { siteDirectory, pc, eachTestInItsOwnContext } from './harness.mjs';
import {
  areaProblem, cellsProblem, fieldLevels, generate, goToItem, hex, kDefaultSettings, levelTotals, loadAndWait,
  menuProblem, nextGeneration, outlineProblem, pixelAtCell, pressKeys, quitAndWait, readScreen, sleep, startAtMenu,
  storedFiles, waitForMenuAt, waitForScreen, kFieldColumns, kFieldRows,
} from './zentilo_page.mjs';

const siteDir = siteDirectory();
const artifactDir = process.env.ZENTILO_ARTIFACT_DIR || path.join(path.dirname(siteDir), 'browser-test-artifacts');

const env = eachTestInItsOwnContext();

const expectNo = (problem, what = '') => assert.equal(problem, '', what);

describe('the first screen', () => {
  test('is the title screen and the menu, cell by cell', async () => {
    const { page, problems } = await startAtMenu(env.context, env.site.url);
    const s = await readScreen(page);
    assert.deepEqual(await page.evaluate(() => [window.zentilo.terminal.cols, window.zentilo.terminal.rows]), [80, 25]);

    expectNo(cellsProblem(s, 1, 1, 'ZENTILO ', { fg: pc.yellow }));
    expectNo(cellsProblem(s, 9, 1, '-elämäsimulaattori ', { fg: pc.white }));
    const credit = s.text(28, 1, 25);
    assert.match(credit, /\S/, 'a credit line');
    expectNo(cellsProblem(s, 28, 1, credit, { fg: pc.cyan }), 'the credit line');

    expectNo(outlineProblem(s, 1, 3, 57, 22, '\u2592', { fg: pc.lightGrey }));
    expectNo(areaProblem(s, 2, 4, 56, 21, ' ', { fg: pc.blue, bg: pc.blue }));
    const levelColours = [pc.blue, pc.darkGrey, pc.lightGrey, pc.white, pc.lightCyan];
    levelColours.forEach((colour, i) => expectNo(cellsProblem(s, i + 1, 24, '@', { fg: colour, bg: pc.blue }), `level ${i + 1}`));
    expectNo(cellsProblem(s, 1, 25, '12345', { fg: pc.white }));

    expectNo(cellsProblem(s, 12, 24, '0000', { fg: pc.white }));
    expectNo(cellsProblem(s, 25, 24, 'Valikko' + ' '.repeat(27), { fg: pc.yellow }));
    expectNo(menuProblem(s, 1));
    assert.deepEqual(s.cursor, [1, 1]);

    const blanks = [
      [53, 1, 59, 1], [1, 2, 59, 2], [58, 3, 59, 22], [1, 23, 59, 23], [6, 24, 11, 24],
      [16, 24, 24, 24], [6, 25, 59, 25], [76, 1, 80, 25], [60, 1, 75, 2],
    ];
    for (let row = 4; row <= 24; row += 2) blanks.push([60, row, 75, row]);
    blanks.push([60, 25, 75, 25]);
    for (const [l, t, r, b] of blanks) expectNo(areaProblem(s, l, t, r, b, ' ', { bg: pc.black }), `blank ${l},${t}-${r},${b}`);
    assert.deepEqual(problems, [], 'no errors on the page');
  });

  test('shows the menu highlight in the palette brown #AA5500, kept as a screenshot', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await sleep(100);  // the frame after the last write
    fs.mkdirSync(artifactDir, { recursive: true });
    const file = path.join(artifactDir, 'first-screen.png');
    const png = await page.screenshot({ path: file });
    // The middle of the blank cell (75, 3), the end of the highlighted
    // " Uusi sukupolvi ", decoded by the browser itself.
    assert.equal(await pixelAtCell(page, png, 75, 3), '#AA5500');
    assert.ok(fs.statSync(file).size > 1000, 'the screenshot is kept in ' + file);
  });

  test('comes from the site below any path, with relative URLs only', async () => {
    await startAtMenu(env.context, env.site.url);
    const outside = env.site.requests.filter((p) => !p.startsWith(new URL(env.site.url).pathname) && p !== '/favicon.ico');
    assert.deepEqual(outside, []);
  });
});

describe('menu keys', () => {
  const cases = [
    { name: 'down', keys: ['ArrowDown'], item: 2 },
    { name: 'up wraps to the last', keys: ['ArrowUp'], item: 11 },
    { name: 'two downs', keys: ['ArrowDown', 'ArrowDown'], item: 3 },
    { name: 'up then downs past the last', keys: ['ArrowUp', 'ArrowDown', 'ArrowDown'], item: 2 },
  ];
  for (const c of cases) {
    test(`${c.name} moves the highlight and nothing else`, async () => {
      const { page } = await startAtMenu(env.context, env.site.url);
      await pressKeys(page, ...c.keys);
      const s = await waitForMenuAt(page, c.item);
      expectNo(cellsProblem(s, 25, 24, 'Valikko', { fg: pc.yellow }));
      expectNo(cellsProblem(s, 12, 24, '0000', { fg: pc.white }));
      expectNo(areaProblem(s, 2, 4, 56, 21, ' ', { fg: pc.blue, bg: pc.blue }));
    });
  }
});

describe('the field', () => {
  test("the generator's first field has the level totals 246, 224, 236, 231, 53, and a step follows the rule", async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const generated = fieldLevels(await generate(page, 1));
    assert.deepEqual(levelTotals(generated), [246, 224, 236, 231, 53]);

    await goToItem(page, 7, 1);
    await page.keyboard.press('Enter');
    const s = await waitForScreen(page, (x) => x.text(12, 24, 4) === '0001' && x.text(25, 24, 7) === 'Valikko', 'generation 0001');
    const stepped = fieldLevels(s);
    assert.equal(hex(stepped), hex(nextGeneration(generated, kDefaultSettings)));
  });

  test('the loop runs until a key and stops there', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await generate(page, 1);
    await goToItem(page, 7, 2);
    await page.keyboard.press('Enter');
    await waitForScreen(page, (s) => Number(s.text(12, 24, 4)) >= 20, 'twenty generations', 10000);
    await page.keyboard.press('x');
    const stopped = await waitForMenuAt(page, 2);
    await sleep(300);
    const later = await readScreen(page);
    assert.equal(later.text(12, 24, 4), stopped.text(12, 24, 4), 'the counter stays after the key');
    assert.equal(hex(fieldLevels(later)), hex(fieldLevels(stopped)));
  });

  test('the editor sets a cell by its keys and leaves it set', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await goToItem(page, 1, 6);
    await page.keyboard.press('Enter');
    await waitForScreen(page, (s) => s.text(25, 24, 7) === 'Editori' && s.text(60, 21, 14) === 'POISTUU       ', 'the editor');
    await pressKeys(page, 'ArrowRight', '5');
    await waitForScreen(page, (s) => !cellsProblem(s, 3, 4, '@', { fg: pc.lightCyan, bg: pc.blue }), 'level 5 at (3,4)');
    await page.keyboard.press('ArrowDown');
    // The cell under the cursor blinks a white underscore over its own "@".
    let underscore = 0;
    let own = 0;
    for (const end = Date.now() + 1200; Date.now() < end; await sleep(20)) {
      const s = await readScreen(page);
      if (!cellsProblem(s, 3, 5, '_', { fg: pc.white, bg: pc.blue })) underscore += 1;
      else if (!cellsProblem(s, 3, 5, '@', { fg: pc.blue, bg: pc.blue })) own += 1;
      else assert.fail(`the cursor's cell shows "${s.cell(3, 5).ch}"`);
    }
    assert.ok(underscore > 0 && own > 0, `underscore ${underscore} times, own "@" ${own} times`);
    await page.keyboard.press('Escape');
    const s = await waitForMenuAt(page, 6);
    expectNo(cellsProblem(s, 3, 4, '@', { fg: pc.lightCyan, bg: pc.blue }));
    expectNo(cellsProblem(s, 3, 5, '@', { fg: pc.blue, bg: pc.blue }));
    expectNo(cellsProblem(s, 12, 24, '0000', { fg: pc.white }));
  });
});

describe('help', () => {
  test('the bundled help text turns a page on a key and Esc goes back', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await goToItem(page, 1, 10);
    await page.keyboard.press('Enter');
    const prompt = 'Paina näppäintä...';
    const first = await waitForScreen(page, (s) => s.text(1, 25, prompt.length) === prompt, 'the first help page');
    expectNo(cellsProblem(first, 1, 1, 'Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...', { fg: pc.white }));
    assert.match(first.rowText(2), /\S/, "the text's first line");
    assert.equal(first.cell(1, 2).fg, pc.yellow);
    const firstPage = [2, 3, 4, 5, 6].map((row) => first.rowText(row)).join('\n');

    await page.keyboard.press(' ');
    const second = await waitForScreen(page, (s) => s.text(1, 25, prompt.length) === prompt &&
      [2, 3, 4, 5, 6].map((row) => s.rowText(row)).join('\n') !== firstPage, 'the second help page');
    expectNo(cellsProblem(second, 1, 25, prompt, { fg: pc.white }));
    assert.match([2, 3, 4].map((row) => second.rowText(row)).join(''), /\S/, 'the second page has text');
    assert.equal(second.rowText(24).trim(), '', 'no line of the text wraps onto row 24');

    await page.keyboard.press('Escape');
    const back = await waitForMenuAt(page, 10);
    expectNo(cellsProblem(back, 1, 1, 'ZENTILO ', { fg: pc.yellow }));
  });
});

describe('the saved game', () => {
  test('quitting after a change saves it in the browser; after a reload Lataa brings the same field back', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const generated = fieldLevels(await generate(page, 1));
    await quitAndWait(page);
    assert.equal(await page.evaluate(() => window.zentilo.exitStatus), 0);
    const farewell = await readScreen(page);
    expectNo(cellsProblem(farewell, 1, 2, 'Tämä oli Zentilo, elämää simuloiva peli.', { fg: pc.white }));

    // What a terminal program would have written: the default settings, the
    // field, generation 0.
    const files = await storedFiles(page);
    assert.deepEqual(Object.keys(files).sort(), ['zensave.cnf', 'zensave.fld', 'zensave.gnr']);
    assert.equal(files['zensave.cnf'], '090e1216000000000101');
    assert.equal(files['zensave.fld'], hex(generated));
    assert.equal(files['zensave.gnr'], '0000');

    await page.reload();
    await waitForMenuAt(page, 1);
    await loadAndWait(page, 1, hex(generated), '0000');
  });

  test("a terminal program's save set imports, loads, and is saved back byte for byte", async () => {
    // Bytes no save of the browser's defaults would make: other limits and
    // spare bytes, the top and bottom not joined, generation 41.
    const settings = Uint8Array.from([0x08, 0x0f, 0x13, 0x17, 0x02, 0x5a, 0xa5, 0x00, 0x01, 0x00]);
    const field = new Uint8Array(kFieldColumns * kFieldRows).fill(1);
    for (let i = 0; i < field.length; i += 7) field[i] = 2 + (i % 4);
    const counter = Uint8Array.from([0x29, 0x00]);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-import-'));
    const written = { 'zensave.cnf': settings, 'zensave.fld': field, 'zensave.gnr': counter };
    for (const [name, bytes] of Object.entries(written)) fs.writeFileSync(path.join(dir, name), bytes);

    const { page } = await startAtMenu(env.context, env.site.url);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import-button')]);
    await chooser.accept(Object.keys(written).map((n) => path.join(dir, n)));
    await page.waitForFunction(() => /Imported/.test(document.getElementById('files').textContent), { timeout: 5000 });

    // Kept in the browser: a reload still has it.
    await page.reload();
    await waitForMenuAt(page, 1);
    assert.deepEqual(await storedFiles(page), { 'zensave.cnf': hex(settings), 'zensave.fld': hex(field), 'zensave.gnr': hex(counter) });
    await loadAndWait(page, 1, hex(field), '0041');

    // A step under the loaded settings and a quit save what the terminal
    // program saves: the settings as they came, spare bytes and all.
    await goToItem(page, 9, 1);
    await page.keyboard.press('Enter');
    await waitForScreen(page, (s) => s.text(12, 24, 4) === '0042' && s.text(25, 24, 7) === 'Valikko', 'generation 0042');
    await quitAndWait(page);
    const saved = await storedFiles(page);
    assert.equal(saved['zensave.cnf'], hex(settings));
    assert.equal(saved['zensave.fld'], hex(nextGeneration(field, settings)));
    assert.equal(saved['zensave.gnr'], '2a00');
  });
});

describe('ending', () => {
  test('Ctrl-C ends with status 255, the screen stays, and a key starts a fresh run', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await goToItem(page, 1, 3);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => window.zentilo.exitStatus !== undefined, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.zentilo.exitStatus), 255);
    const s = await readScreen(page);
    assert.equal(s.text(1, 1, 2), '^C');
    assert.deepEqual(s.cursor, [1, 2]);
    expectNo(cellsProblem(s, 3, 1, 'NTILO ', { fg: pc.yellow }));
    expectNo(menuProblem(s, 3));
    const ended = await page.$eval('#ended', (e) => (e.hidden ? '' : e.textContent));
    assert.match(ended, /ended.*255.*key/);

    await page.keyboard.press('x');
    const fresh = await waitForMenuAt(page, 1);
    expectNo(cellsProblem(fresh, 1, 1, 'ZENTILO ', { fg: pc.yellow }));
    expectNo(cellsProblem(fresh, 12, 24, '0000', { fg: pc.white }));
    assert.equal(await page.evaluate(() => window.zentilo.exitStatus), undefined);
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    // The restarting key is not the new run's first key.
    await sleep(200);
    expectNo(menuProblem(await readScreen(page), 1));
  });

  test("the quit prompt's title blinks on the page", async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await page.keyboard.press('Escape');
    const s = await waitForScreen(page, (x) => x.text(60, 3, 16) === 'LOPETETAANKO ???', 'the quit prompt');
    expectNo(cellsProblem(s, 60, 3, 'LOPETETAANKO ???', { fg: pc.yellow, bg: pc.red, blink: true }));
    // The blink layer covers the title in its off half and not in its on half.
    const seen = new Set();
    for (const end = Date.now() + 1200; Date.now() < end; await sleep(40)) {
      seen.add(await page.evaluate(() => {
        const layer = document.getElementById('blink');
        const x = Math.floor(layer.width * (61 - 0.5) / 80);
        const y = Math.floor(layer.height * (3 - 0.5) / 25);
        const [r, g, b, a] = layer.getContext('2d').getImageData(x, y, 1, 1).data;
        return a === 0 ? 'shown' : `covered ${r},${g},${b}`;
      }));
    }
    assert.deepEqual([...seen].sort(), ['covered 170,0,0', 'shown']);
  });
});
