// The game in play is never lost to an ending other than the confirmed quit:
// Ctrl-C, a Lataa with nothing saved, a tab closed in a game not saved keep
// it beside the save set, byte for byte what the quit would have saved, and
// the button "Bring back the game in play" makes it the saved game, the old
// save set then kept in its place.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { eachTestInItsOwnContext, waitForScreen } from './harness.mjs';
import {
  generate, goToItem, loadAndWait, quitAndWait, startAtMenu, storedFiles, waitForMenuAt, waitingAtMenu,
} from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

// A set no run makes: level 1 to 5 in bands, generation 40.
const kImported = {
  'zensave.cnf': [9, 14, 18, 22, 0, 0, 0, 0, 1, 1],
  'zensave.fld': Array.from({ length: 990 }, (_, i) => 1 + (Math.floor(i / 7) % 5)),
  'zensave.gnr': [40, 0],
};

async function keptFiles(page) {
  return page.evaluate(async () => {
    const found = await window.zentilo.keptSet();
    return Object.fromEntries(Object.entries(found).map(([name, bytes]) => [name,
      Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')]));
  });
}
const bringBackText = (page) => page.$eval('#bring-back', (e) => (e.hidden ? null : e.textContent));

// The known set loaded and stepped `steps` generations: a modified game
// whose save files the test can foresee.
async function playKnownGame(page, steps) {
  await page.evaluate((set) => window.zentilo.importFiles(
    Object.entries(set).map(([name, bytes]) => ({ name, bytes: Uint8Array.from(bytes) })), 'the test'), kImported);
  await goToItem(page, 1, 9);
  await page.keyboard.press('Enter');
  await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === '0040', 'the loaded set');
  await goToItem(page, 9, 1);
  for (let i = 1; i <= steps; ++i) {
    await page.keyboard.press('Enter');
    const counter = String(40 + i).padStart(4, '0');
    await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === counter, `generation ${counter}`);
  }
}

async function ctrlC(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => window.zentilo.exitStatus === 255, { timeout: 5000 });
}
async function lataaWithNothing(page) {
  await goToItem(page, 1, 9);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.zentilo.exitStatus === 2, { timeout: 5000 });
}
async function waitForBringBack(page, generation) {
  await page.waitForFunction((text) => document.getElementById('bring-back').textContent === text &&
    !document.getElementById('bring-back').hidden, { timeout: 5000 }, `Bring back the game in play (generation ${generation})`);
}

describe('the game in play', () => {
  test('Ctrl-C keeps it byte for byte as the confirmed quit saves it, and the save set is untouched', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await playKnownGame(page, 2);
    await quitAndWait(page);
    const quitSaved = await storedFiles(page);
    assert.equal(quitSaved['zensave.gnr'], '2a00');

    const elsewhere = await env.browser.createBrowserContext();
    try {
      const { page: other } = await startAtMenu(elsewhere, env.site.url);
      await playKnownGame(other, 2);
      const before = await storedFiles(other);
      await ctrlC(other);
      await waitForBringBack(other, 42);
      assert.deepEqual(await keptFiles(other), quitSaved);
      assert.deepEqual(await storedFiles(other), before, 'the save set as the import left it');
    } finally {
      await elsewhere.close();
    }
  });

  test('Lataa with nothing saved keeps it; the button makes it the saved game, and Lataa loads it', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await generate(page, 1);
    await goToItem(page, 7, 1);
    await lataaWithNothing(page);
    await waitForBringBack(page, 0);
    const kept = await keptFiles(page);
    assert.deepEqual(await storedFiles(page), {});
    await page.click('#bring-back');
    await page.waitForFunction(() => /is the saved game now/.test(document.getElementById('files').textContent), { timeout: 5000 });
    assert.deepEqual(await storedFiles(page), kept);
    assert.deepEqual(await keptFiles(page), {}, 'nothing was saved before, so nothing is kept in its place');
    assert.equal(await bringBackText(page), null);
    await page.keyboard.press('x');
    await waitForMenuAt(page, 1);
    await loadAndWait(page, 1, kept['zensave.fld'], '0000');
  });

  test('brought back over a save set, the two swap: the button then brings the old set back', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await playKnownGame(page, 1);
    await quitAndWait(page);
    const saved = await storedFiles(page);
    await page.keyboard.press('x');
    await waitForMenuAt(page, 1);
    await goToItem(page, 1, 9);
    await page.keyboard.press('Enter');
    await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === '0041', 'the saved game loaded');
    await goToItem(page, 9, 1);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === '0043', 'generation 43');
    await ctrlC(page);
    await waitForBringBack(page, 43);
    const inPlay = await keptFiles(page);
    await page.click('#bring-back');
    await waitForBringBack(page, 41);
    assert.deepEqual(await storedFiles(page), inPlay);
    assert.deepEqual(await keptFiles(page), saved);
    await page.click('#bring-back');
    await waitForBringBack(page, 43);
    assert.deepEqual(await storedFiles(page), saved);
    assert.deepEqual(await keptFiles(page), inPlay);
  });

  test('an ending with nothing changed keeps nothing', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await ctrlC(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await keptFiles(page), {});
    assert.equal(await bringBackText(page), null);
  });

  test('a tab closed in a game not saved keeps it, after the leave-page warning', async () => {
    const { page } = await startAtMenu(env.context, env.site.url);
    await playKnownGame(page, 2);
    let warned = false;
    page.on('dialog', (dialog) => {
      warned = dialog.type() === 'beforeunload';
      dialog.accept();
    });
    await page.close({ runBeforeUnload: true });
    for (const end = Date.now() + 5000; !page.isClosed() && Date.now() < end;) await new Promise((r) => setTimeout(r, 50));
    assert.equal(warned, true);
    const { page: again } = await startAtMenu(env.context, env.site.url);
    await waitForBringBack(again, 42);
    assert.equal((await keptFiles(again))['zensave.gnr'], '2a00');
  });

  test('a tab that waited for the lock offers what the other tab kept', async () => {
    const { page: first } = await startAtMenu(env.context, env.site.url);
    await playKnownGame(first, 2);
    const second = await env.context.newPage();
    await second.goto(env.site.url);
    await second.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 });
    await first.bringToFront();
    await ctrlC(first);
    await second.bringToFront();
    await waitForMenuAt(second, 1);
    await waitForBringBack(second, 42);
    await second.click('#bring-back');
    await second.waitForFunction(() => /generation 42\) is the saved game now/.test(document.getElementById('files').textContent), { timeout: 5000 });
    assert.equal((await storedFiles(second))['zensave.gnr'], '2a00');
  });
});
