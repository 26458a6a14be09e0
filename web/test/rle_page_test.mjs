// RLE on the page: Import takes an .rle file and stores the set it stands
// for (Lataa then loads it), refuses a faulty one with its line and column
// and changes nothing; the RLE button downloads the stored set as RLE, which
// Import takes back to the same set; Paste RLE imports RLE text from the
// clipboard. That the page reads and writes RLE exactly as the program does
// is held on Node by rle_against_native.mjs.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { eachTestInItsOwnContext } from './harness.mjs';
import { downloaded, downloadsInto, hex, importThrough, loadAndWait, startAtMenu, storedFiles } from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

const kPattern = '#C zentilo limits=5,10,15,20 join-edges=tb count-self=yes delay=3 generation=300\r\n' +
  'x = 3, y = 2\r\nA.D$2B!\r\n';

// The set kPattern stands for: its settings and counter, and its cells
// centred, (55 - 3) / 2 = 26 columns and (18 - 2) / 2 = 8 rows in.
function patternSet() {
  const field = new Uint8Array(990).fill(1);
  field[26 * 18 + 8] = 2;
  field[28 * 18 + 8] = 5;
  field[26 * 18 + 9] = 3;
  field[27 * 18 + 9] = 3;
  return {
    'zensave.cnf': hex([5, 10, 15, 20, 3, 0, 0, 1, 0, 1]),
    'zensave.fld': hex(field),
    'zensave.gnr': hex([0x2c, 0x01]),
  };
}

describe('RLE', () => {
  test('Import of an .rle file stores the set it stands for, and Lataa loads it', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    assert.match(await importThrough(page, { 'maze.rle': kPattern }), /^Imported/);
    assert.deepEqual(await storedFiles(page), patternSet());
    await loadAndWait(page, 1, patternSet()['zensave.fld'], '0300');
  });

  test('a faulty .rle file is refused with its line and column, and nothing is stored', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const said = await importThrough(page, { 'faulty.rle': 'x = 3, y = 1\nA\n.F!\n' });
    assert.equal(said, "Not imported: faulty.rle:3:2: state 'F' has no level: the levels are '.' and A to D " +
      '(or b and o). Nothing was changed.');
    assert.deepEqual(await storedFiles(page), {});
  });

  test('the RLE button downloads the stored set as RLE, which Import takes back to the same set', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    assert.match(await importThrough(page, { 'maze.rle': kPattern }), /^Imported/);
    const downloads = await downloadsInto(page, env.context, 'zentilo-rle-export-');
    await page.click('#rle-export');
    const file = await downloaded(downloads, 'zentilo-save.rle');
    const text = fs.readFileSync(file, 'latin1');
    assert.equal(text, '#C zentilo limits=5,10,15,20 join-edges=tb count-self=yes delay=3 generation=300\n' +
      'x = 55, y = 18\n8$26.A.D$26.2B!\n');
    assert.match(await page.$eval('#files', (e) => e.textContent), /zentilo-save\.rle/);

    const elsewhere = await env.browser.createBrowserContext();
    try {
      const { page: other } = await startAtMenu(elsewhere, env.site.url);
      assert.match(await importThrough(other, { 'zentilo-save.rle': text }), /^Imported/);
      assert.deepEqual(await storedFiles(other), patternSet());
    } finally {
      await elsewhere.close();
    }
  });

  test('Paste RLE imports the clipboard\'s RLE text', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const origin = new URL(env.site.url).origin;
    const session = await page.createCDPSession();
    await session.send('Browser.grantPermissions', {
      origin, browserContextId: env.context.id, permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
    });
    await page.evaluate((text) => navigator.clipboard.writeText(text), kPattern);
    await page.$eval('#files', (e) => { e.textContent = ''; });
    await page.click('#paste-rle');
    await page.waitForFunction(() => document.getElementById('files').textContent !== '', { timeout: 5000 });
    assert.match(await page.$eval('#files', (e) => e.textContent), /^Imported the save set from pasted\.rle/);
    assert.deepEqual(await storedFiles(page), patternSet());
  });
});
