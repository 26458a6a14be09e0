// The save set moved by the user: Export gives one zip file, Import takes it
// back or the three loose files under the names a browser gives them, and
// replaces the stored set only when all three are good; a Share link carries
// the set, and a damaged one is refused. Every case checks the browser's
// store afterwards, not the page's words alone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { unzipSync, zipSync } from 'fflate';

import { eachTestInItsOwnContext } from './harness.mjs';
import { hex, loadAndWait, sleep, startAtMenu, storedFiles, waitForMenuAt } from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

// A set no run of the page makes: its own limits, spare bytes, a field of
// every level and generation 300 (two bytes of counter).
function makeSet(seed) {
  const field = new Uint8Array(990);
  for (let i = 0; i < field.length; ++i) field[i] = 1 + ((i * seed) % 5);
  return {
    'zensave.cnf': Uint8Array.from([8, 15, 19, 23, 2, seed, 0xa5, 0, 1, 0]),
    'zensave.fld': field,
    'zensave.gnr': Uint8Array.from([0x2c, 0x01]),
  };
}
const hexSet = (set) => Object.fromEntries(Object.entries(set).map(([name, bytes]) => [name, hex(bytes)]));

async function storeSet(page, set) {
  const done = await page.evaluate((files) => window.zentilo.importFiles(
    Object.entries(files).map(([name, bytes]) => ({ name, bytes: Uint8Array.from(bytes) })), 'the test'),
  Object.fromEntries(Object.entries(set).map(([name, bytes]) => [name, Array.from(bytes)])));
  assert.equal(done, true);
}

// Chooses the files { name: bytes } in Import's dialog; resolves to what the
// page said.
async function importThrough(page, files) {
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

async function downloadExport(page) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-export-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: env.context.id });
  await page.click('#export');
  const file = path.join(downloads, 'zentilo-save.zip');
  for (const end = Date.now() + 5000; Date.now() < end && !fs.existsSync(file); await sleep(50));
  await sleep(100);
  return { files: fs.readdirSync(downloads), zip: fs.readFileSync(file) };
}

describe('export and import', () => {
  test('Export downloads one zip of the stored set, and Import of it in another browser stores and loads it', async () => {
    const set = makeSet(3);
    const { page } = await startAtMenu(env.context, env.site.url);
    await storeSet(page, set);
    const { files, zip } = await downloadExport(page);
    assert.deepEqual(files, ['zentilo-save.zip'], 'one file and nothing else');
    assert.deepEqual(hexSet(unzipSync(new Uint8Array(zip))), hexSet(set));
    assert.match(await page.$eval('#files', (e) => e.textContent), /zentilo-save\.zip/);

    const elsewhere = await env.browser.createBrowserContext();
    try {
      const { page: other } = await startAtMenu(elsewhere, env.site.url);
      assert.match(await importThrough(other, { 'zentilo-save (1).zip': zip }), /^Imported/);
      assert.deepEqual(await storedFiles(other), hexSet(set));
      await loadAndWait(other, 1, hex(set['zensave.fld']), '0300');
    } finally {
      await elsewhere.close();
    }
  });

  test('Import takes the three loose files under the names a browser gives second downloads', async () => {
    const set = makeSet(7);
    const { page } = await startAtMenu(env.context, env.site.url);
    const said = await importThrough(page, {
      'zensave (1).cnf': set['zensave.cnf'], 'zensave (2).fld': set['zensave.fld'], 'zensave.gnr (1)': set['zensave.gnr'],
    });
    assert.match(said, /^Imported the save set from .*; choose Lataa to load it\.$/);
    assert.deepEqual(await storedFiles(page), hexSet(set));
  });

  const good = makeSet(2);
  const bad = [
    { name: 'a field file a byte short', files: { ...good, 'zensave (1).fld': good['zensave.fld'].slice(1), 'zensave.fld': undefined },
      says: /zensave \(1\)\.fld has 989 bytes; a field file \(\.fld\) has exactly 990/ },
    { name: 'a counter file missing', files: { 'zensave.cnf': good['zensave.cnf'], 'zensave.fld': good['zensave.fld'] },
      says: /the counter file \(\.gnr\) of the set is missing/ },
    { name: 'another file among them', files: { ...good, 'notes.txt': Buffer.from('not a save file') },
      says: /notes\.txt is not a save file/ },
    { name: 'two settings files', files: { ...good, 'zensave (1).cnf': good['zensave.cnf'] },
      says: /both a settings file/ },
    { name: 'a zip whose counter has three bytes',
      files: { 'set.zip': zipSync({ ...good, 'zensave.gnr': Uint8Array.from([1, 2, 3]) }) },
      says: /set\.zip: zensave\.gnr has 3 bytes/ },
    { name: 'a zip cut short', files: { 'set.zip': zipSync(good).slice(0, 300) }, says: /set\.zip is a damaged zip file/ },
  ];
  for (const c of bad) {
    test(`a bad import changes nothing: ${c.name}`, async () => {
      const kept = makeSet(9);
      const { page } = await startAtMenu(env.context, env.site.url);
      await storeSet(page, kept);
      const files = Object.fromEntries(Object.entries(c.files).filter(([, bytes]) => bytes !== undefined));
      const said = await importThrough(page, files);
      assert.match(said, c.says);
      assert.match(said, /^Not imported: .* Nothing was changed\.$/);
      assert.deepEqual(await storedFiles(page), hexSet(kept));
    });
  }

  test('Export with nothing stored downloads nothing and says so', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zentilo-export-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: env.context.id });
    await page.click('#export');
    await page.waitForFunction(() => /Nothing to export yet/.test(document.getElementById('files').textContent), { timeout: 5000 });
    await sleep(300);
    assert.deepEqual(fs.readdirSync(downloads), []);
  });
});

describe('a shared link', () => {
  async function shareLinkOf(page) {
    await page.click('#share');
    await page.waitForFunction(() => !document.getElementById('share-link').hidden, { timeout: 5000 });
    return page.$eval('#share-link', (e) => e.value);
  }

  test('carries the stored set: opened elsewhere it is offered, kept only when chosen, and Lataa loads it', async () => {
    const set = makeSet(4);
    const { page } = await startAtMenu(env.context, env.site.url);
    await storeSet(page, set);
    const link = await shareLinkOf(page);
    assert.ok(link.startsWith(env.site.url + '#save='), link);
    assert.ok(link.length - env.site.url.length < 1400, `a compact link: ${link.length - env.site.url.length} characters`);

    const elsewhere = await env.browser.createBrowserContext();
    try {
      const { page: other } = await startAtMenu(elsewhere, link);
      await other.waitForFunction(() => !document.getElementById('offer').hidden);
      assert.match(await other.$eval('#offer-text', (e) => e.textContent), /generation 300/);
      assert.deepEqual(await storedFiles(other), {}, 'nothing stored before the choice');
      await other.click('#offer-keep');
      await other.waitForFunction(() => /^Imported/.test(document.getElementById('files').textContent), { timeout: 5000 });
      assert.deepEqual(await storedFiles(other), hexSet(set));
      assert.equal(await other.evaluate(() => location.hash), '', 'the link is not offered again on a reload');
      await loadAndWait(other, 1, hex(set['zensave.fld']), '0300');
    } finally {
      await elsewhere.close();
    }
  });

  test('left aside, it changes nothing', async () => {
    const set = makeSet(4);
    const { page } = await startAtMenu(env.context, env.site.url);
    await storeSet(page, set);
    const link = await shareLinkOf(page);
    const kept = makeSet(6);
    await storeSet(page, kept);
    await page.goto(link);
    await waitForMenuAt(page, 1);
    await page.click('#offer-leave');
    assert.deepEqual(await storedFiles(page), hexSet(kept));
  });

  const damage = [
    { name: 'a character changed', change: (data) => data.slice(0, 40) + (data[40] === 'A' ? 'B' : 'A') + data.slice(41) },
    { name: 'cut short', change: (data) => data.slice(0, data.length - 10) },
    { name: 'not base64url', change: (data) => data.slice(0, 20) + '%%' + data.slice(22) },
  ];
  for (const c of damage) {
    test(`damaged (${c.name}), it is refused with a message and changes nothing`, async () => {
      const kept = makeSet(5);
      const { page } = await startAtMenu(env.context, env.site.url);
      await storeSet(page, kept);
      const link = await shareLinkOf(page);
      const [base, data] = link.split('#save=');
      await page.goto(base + '#save=' + c.change(data));
      await waitForMenuAt(page, 1);
      assert.match(await page.$eval('#files', (e) => e.textContent), /The save set in this link is damaged .*; nothing was changed\./);
      assert.equal(await page.$eval('#offer', (e) => e.hidden), true);
      assert.deepEqual(await storedFiles(page), hexSet(kept));
    });
  }
});
