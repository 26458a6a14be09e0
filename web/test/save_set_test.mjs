// The save set moved by the user: Export gives one zip file, Import takes it
// back or the three loose files under the names a browser gives them, and
// replaces the stored set only when all three are good; a Share link carries
// the set, and a damaged one is refused. Every case checks the browser's
// store afterwards, not the page's words alone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import zlib from 'node:zlib';
import { unzipSync, zipSync } from 'fflate';

import { crc32 } from '../tools/crc32.mjs';
import { eachTestInItsOwnContext } from './harness.mjs';
import {
  downloaded, downloadsInto, hex, importThrough, loadAndWait, sleep, startAtMenu, storedFiles, waitForMenuAt,
} from './zentilo_page.mjs';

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

async function downloadExport(page) {
  const downloads = await downloadsInto(page, env.context, 'zentilo-export-');
  await page.click('#export');
  const file = await downloaded(downloads, 'zentilo-save.zip');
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
      says: /set\.zip: zensave\.gnr unpacks to 3 bytes/ },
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
    const downloads = await downloadsInto(page, env.context, 'zentilo-export-');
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

// Zips and links made to hurt: far more data than a save set once unpacked,
// sizes that lie, damaged bytes. Made here, not kept in the tree.
const kGiB = 1024 * 1024 * 1024;
const deflatedZeros = new Map();
// Raw deflate of `size` zero bytes, made a piece at a time.
async function zerosDeflated(size) {
  if (deflatedZeros.has(size)) return deflatedZeros.get(size);
  const deflater = zlib.createDeflateRaw({ level: 9 });
  const parts = [];
  deflater.on('data', (chunk) => parts.push(chunk));
  const done = new Promise((resolve) => deflater.on('end', resolve));
  const piece = Buffer.alloc(16 * 1024 * 1024);
  for (let left = size; left > 0; left -= piece.length) {
    const more = deflater.write(left >= piece.length ? piece : piece.subarray(0, left));
    if (!more) await new Promise((resolve) => deflater.once('drain', resolve));
  }
  deflater.end();
  await done;
  deflatedZeros.set(size, Buffer.concat(parts));
  return deflatedZeros.get(size);
}

// A zip of the entries [{ name, packed, method, size, crc }] exactly as
// given, true or not.
function makeZip(entries) {
  const locals = [];
  const directory = [];
  let at = 0;
  for (const e of entries) {
    const name = Buffer.from(e.name);
    // The two headers hold the same fields, the central one two bytes on.
    const header = (signature, length, shift) => {
      const bytes = Buffer.alloc(length);
      bytes.writeUInt32LE(signature, 0);
      bytes.writeUInt16LE(20, 4 + shift);
      bytes.writeUInt16LE(e.method, 8 + shift);
      bytes.writeUInt32LE(e.crc, 14 + shift);
      bytes.writeUInt32LE(e.packed.length, 18 + shift);
      bytes.writeUInt32LE(e.size, 22 + shift);
      bytes.writeUInt16LE(name.length, 26 + shift);
      return bytes;
    };
    const local = header(0x04034b50, 30, 0);
    const central = header(0x02014b50, 46, 2);
    central.writeUInt32LE(at, 42);
    locals.push(local, name, e.packed);
    directory.push(central, name);
    at += 30 + name.length + e.packed.length;
  }
  const centralBytes = Buffer.concat(directory);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(centralBytes.length, 12);
  end.writeUInt32LE(at, 16);
  return Buffer.concat([...locals, centralBytes, end]);
}
const storedEntry = (name, bytes) => ({ name, packed: Buffer.from(bytes), method: 0, size: bytes.length, crc: crc32(bytes) });
// A set whose field is the given entry.
const setWithField = (field) => makeZip([
  storedEntry('zensave.cnf', makeSet(2)['zensave.cnf']), field, storedEntry('zensave.gnr', makeSet(2)['zensave.gnr'])]);

// An unbounded unpacking of these inputs held the page for 5 to 20 s.
const kRefusedWithinMs = 2000;
const kCheckHeldAtMostMs = 500;

// In the page: from `startEvent` (or now) to the first words in #files; the
// longest the page's own check of an import or a link held the main thread;
// and the longest task the main thread ran meanwhile, whatever ran it (tasks
// under 50 ms are not reported: 0).
function watchRefusal(page, startEvent) {
  return page.evaluate((eventName) => {
    const watch = { start: performance.now(), said: null, longest: 0, checking: 0 };
    window.refusalWatch = watch;
    const timed = (owner, name) => {
      const original = owner[name];
      owner[name] = function (...args) {
        const begun = performance.now();
        try {
          return original.apply(this, args);
        } finally {
          watch.checking = Math.max(watch.checking, performance.now() - begun);
        }
      };
    };
    timed(window.ZentiloPage.saveSetFiles, 'checkSet');
    timed(window.ZentiloPage.shareLink, 'readFragment');
    if (eventName) document.addEventListener(eventName, () => { watch.start = performance.now(); }, { capture: true, once: true });
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) watch.longest = Math.max(watch.longest, entry.duration);
    }).observe({ type: 'longtask' });
    const files = document.getElementById('files');
    files.textContent = '';
    new MutationObserver(() => {
      if (watch.said === null && files.textContent) watch.said = performance.now();
    }).observe(files, { childList: true, characterData: true, subtree: true });
  }, startEvent);
}
async function refusalSeen(page) {
  await page.waitForFunction(() => window.refusalWatch.said !== null, { timeout: 10000 });
  await sleep(200);
  return page.evaluate(() => ({
    ms: window.refusalWatch.said - window.refusalWatch.start,
    longest: window.refusalWatch.longest,
    checking: window.refusalWatch.checking,
    said: document.getElementById('files').textContent,
  }));
}

describe('bombs and damaged data', () => {
  const zips = [
    { name: 'a zip whose field unpacks to 1 GiB', says: /zensave\.fld unpacks to 1073741824 bytes/,
      make: async () => setWithField({ name: 'zensave.fld', packed: await zerosDeflated(kGiB), method: 8, size: kGiB, crc: 0 }) },
    { name: 'a zip that says 990 bytes of a field that unpacks to 1 GiB', says: /zensave\.fld is packed in 1043\d+ bytes/,
      make: async () => setWithField({ name: 'zensave.fld', packed: await zerosDeflated(kGiB), method: 8, size: 990, crc: 0 }) },
    { name: 'a zip that says 990 bytes of a field whose 2,000 packed bytes unpack to 2 MB',
      says: /zensave\.fld is damaged: it unpacks to more than its 990 bytes/,
      make: async () => setWithField({
        name: 'zensave.fld', packed: (await zerosDeflated(kGiB)).subarray(0, 2000), method: 8, size: 990, crc: 0 }) },
    { name: 'a stored zip with a byte of the field changed', says: /zensave\.fld is damaged: its CRC-32 does not match/,
      make: async () => {
        const field = makeSet(2)['zensave.fld'];
        const entry = storedEntry('zensave.fld', field);
        entry.packed[500] ^= 0x04;
        return setWithField(entry);
      } },
    { name: 'a deflated zip whose field CRC is wrong', says: /its CRC-32 does not match/,
      make: async () => {
        const field = makeSet(2)['zensave.fld'];
        return setWithField({ name: 'zensave.fld', packed: zlib.deflateRawSync(field), method: 8, size: 990, crc: (crc32(field) ^ 1) >>> 0 });
      } },
  ];
  for (const c of zips) {
    test(`${c.name}: refused at once, the page never held up, nothing changed`, async (t) => {
      const zip = await c.make();
      const kept = makeSet(9);
      const { page } = await startAtMenu(env.context, env.site.url);
      await storeSet(page, kept);
      await watchRefusal(page, 'change');
      await importThrough(page, { 'set.zip': zip });
      const seen = await refusalSeen(page);
      t.diagnostic(`${zip.length} bytes refused in ${seen.ms.toFixed(1)} ms, checked in ${seen.checking.toFixed(1)} ms, longest task ${seen.longest} ms`);
      assert.match(seen.said, c.says);
      assert.match(seen.said, /^Not imported: .* Nothing was changed\.$/);
      // The figures are in the diagnostic (tens of ms); the bounds only
      // tell a bounded check from an unbounded one, which spent seconds
      // unpacking, so a busy machine does not fail the test.
      assert.ok(seen.ms < kRefusedWithinMs, `refused after ${seen.ms} ms`);
      assert.ok(seen.checking <= kCheckHeldAtMostMs, `the check held the page ${seen.checking} ms`);
      assert.deepEqual(await storedFiles(page), hexSet(kept));
    });
  }

  const links = [
    { name: 'a 1 MB link', make: async () => 'A'.repeat(1024 * 1024) },
    { name: 'a link that unpacks to 700 MiB',
      make: async () => Buffer.concat([await zerosDeflated(700 * 1024 * 1024), Buffer.alloc(4)]).toString('base64url') },
    { name: 'a link of a save set\'s length that unpacks past its 1,002 bytes',
      make: async () => Buffer.concat([(await zerosDeflated(64 * 1024 * 1024)).subarray(0, 1000), Buffer.alloc(4)]).toString('base64url') },
  ];
  for (const c of links) {
    test(`${c.name}: refused at once, the page never held up, nothing changed`, async (t) => {
      const data = await c.make();
      const kept = makeSet(9);
      const { page } = await startAtMenu(env.context, env.site.url);
      await storeSet(page, kept);
      await page.evaluate((text) => { window.craftedFragment = 'save=' + text; }, data);
      await watchRefusal(page, null);
      await page.evaluate(() => { window.refusalWatch.start = performance.now(); location.hash = window.craftedFragment; });
      const seen = await refusalSeen(page);
      t.diagnostic(`a fragment of ${data.length} characters refused in ${seen.ms.toFixed(1)} ms, checked in ${seen.checking.toFixed(1)} ms, longest task ${seen.longest} ms`);
      assert.match(seen.said, /The save set in this link is damaged .*; nothing was changed\./);
      // The figures are in the diagnostic (tens of ms); the bounds only
      // tell a bounded check from an unbounded one, which spent seconds
      // unpacking, so a busy machine does not fail the test.
      assert.ok(seen.ms < kRefusedWithinMs, `refused after ${seen.ms} ms`);
      assert.ok(seen.checking <= kCheckHeldAtMostMs, `the check held the page ${seen.checking} ms`);
      assert.equal(await page.$eval('#offer', (e) => e.hidden), true);
      assert.deepEqual(await storedFiles(page), hexSet(kept));
    });
  }
});
