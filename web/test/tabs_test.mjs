// Several tabs of one browser on one stored save set: one tab plays at a
// time, a waiting tab says so and starts by itself when the playing tab's run
// ends or that tab closes, every run and every Lataa reads the store afresh,
// and a run stores only what its own save wrote. Each case is a script of
// steps over tabs A, B and C, with the state every open tab is in after each
// step: playing, waiting for the other tab, or ended (its run over, waiting
// for a key).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { readScreen, waitForScreen, eachTestInItsOwnContext } from './harness.mjs';
import {
  generate, goToItem, highlightedItem, quitAndWait, storedFiles, waitForMenuAt, waitingAtMenu,
} from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

// What a tab shows of its state.
async function stateOf(page) {
  return page.evaluate(() => {
    const notice = document.getElementById('notice');
    const waiting = !notice.hidden && /open in another tab/.test(notice.textContent);
    if (window.zentilo.running) return waiting ? 'playing and waiting' : 'plays';
    if (waiting) return 'waits';
    return window.zentilo.runsEnded > 0 ? 'ended' : 'loading';
  });
}

async function expectStates(tabs, expected) {
  const end = Date.now() + 5000;
  for (;;) {
    const seen = {};
    for (const [name, tab] of Object.entries(tabs)) seen[name] = await stateOf(tab.page);
    try {
      assert.deepEqual(seen, expected);
      return;
    } catch (error) {
      if (Date.now() > end) throw error;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The highlight each tab's run has, so the steps know where they start.
async function menuItem(page) { return highlightedItem(await readScreen(page)); }

// A save set no run makes, with the counter at `generation`: what an import
// in a waiting tab stores.
function importedSet(generation) {
  const field = new Array(990).fill(1).map((level, i) => (i % 11 === 0 ? 5 : level));
  return { 'zensave.cnf': [9, 14, 18, 22, 0, 0, 0, 0, 1, 1], 'zensave.fld': field, 'zensave.gnr': [generation, 0] };
}

const steps = {
  // Opens the tab; it plays or waits, as the states after the step say.
  async open(tabs, name) {
    const page = await env.context.newPage();
    await page.goto(env.site.url);
    tabs[name] = { page };
  },
  async close(tabs, name) {
    await tabs[name].page.close();
    delete tabs[name];
  },
  async reload(tabs, name) {
    await tabs[name].page.reload();
  },
  // A key in a tab whose run has ended starts another run (or the wait).
  async key(tabs, name) {
    await tabs[name].page.keyboard.press('x');
  },
  // The generator's field and `generation` steps, then a quit with a save:
  // the stored counter says which save the store holds.
  async save(tabs, name, generation) {
    const { page } = tabs[name];
    await waitForScreen(page, waitingAtMenu, 'the menu');
    await generate(page, await menuItem(page));
    await goToItem(page, 7, 1);
    for (let i = 1; i <= generation; ++i) {
      await page.keyboard.press('Enter');
      const counter = String(i).padStart(4, '0');
      await waitForScreen(page, (s) => s.text(12, 24, 4) === counter && waitingAtMenu(s), `generation ${counter}`);
    }
    await quitAndWait(page);
    assert.equal(await page.evaluate(() => window.zentilo.exitStatus), 0);
  },
  // A quit with nothing changed: nothing is saved.
  async quit(tabs, name) {
    const { page } = tabs[name];
    await waitForScreen(page, waitingAtMenu, 'the menu');
    await quitAndWait(page);
  },
  async ctrlC(tabs, name) {
    const { page } = tabs[name];
    await waitForScreen(page, waitingAtMenu, 'the menu');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => window.zentilo.exitStatus === 255, { timeout: 5000 });
  },
  // Lataa, and the counter it shows; null: no save, so the run stops with
  // runtime error 2.
  async lataa(tabs, name, generation) {
    const { page } = tabs[name];
    await waitForScreen(page, waitingAtMenu, 'the menu');
    await goToItem(page, await menuItem(page), 9);
    await page.keyboard.press('Enter');
    if (generation === null) {
      await page.waitForFunction(() => window.zentilo.exitStatus !== undefined, { timeout: 5000 });
      assert.equal(await page.evaluate(() => window.zentilo.exitStatus), 2);
      const screen = await readScreen(page);
      assert.match(screen.rows.map((row, i) => screen.rowText(i + 1)).join('\n'), /Runtime error 002/);
      return;
    }
    const counter = String(generation).padStart(4, '0');
    await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === counter, `Lataa showing ${counter}`);
  },
  // An import of a set at `generation`: stored at once in a tab that may
  // play, held in a tab that waits (it is not awaited there).
  async import(tabs, name, generation) {
    const { page } = tabs[name];
    await page.$eval('#files', (e) => { e.textContent = ''; });
    await page.evaluate((set) => {
      window.importDone = window.zentilo.importFiles(
        Object.entries(set).map(([file, bytes]) => ({ name: file, bytes: Uint8Array.from(bytes) })), 'the test');
    }, importedSet(generation));
    await page.waitForFunction(() => document.getElementById('files').textContent !== '', { timeout: 5000 });
    const said = await page.$eval('#files', (e) => e.textContent);
    if (await stateOf(page) === 'waits') {
      assert.match(said, /playing in another tab: the save set from the test is stored as soon as this tab may play/);
    } else {
      assert.match(said, /^Imported/);
    }
  },
  // The held import meets the other tab's save (at `generation`, still
  // stored): offered again, and kept.
  async keepOffered(tabs, name, generation) {
    const { page } = tabs[name];
    await page.waitForFunction(() => !document.getElementById('offer').hidden, { timeout: 5000 });
    assert.match(await page.$eval('#offer-text', (e) => e.textContent), /other tab saved its game before the save set from the test/);
    assert.match(await page.$eval('#files', (e) => e.textContent), /Not imported yet/);
    assert.equal((await storedFiles(page))['zensave.gnr'], String(generation).padStart(2, '0') + '00');
    await page.click('#offer-keep');
    await page.waitForFunction(() => /^Imported/.test(document.getElementById('files').textContent), { timeout: 5000 });
  },
};

// Each step: [tab, action, argument], then the states of the open tabs.
const cases = [
  {
    name: "a quit without a change in the second tab keeps the first tab's save",
    script: [
      ['A', 'open'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['A', 'save', 1], { A: 'ended', B: 'plays' },
      ['B', 'quit'], { A: 'ended', B: 'ended' },
      ['C', 'open'], { A: 'ended', B: 'ended', C: 'plays' },
      ['C', 'lataa', 1], { A: 'ended', B: 'ended', C: 'plays' },
    ],
  },
  {
    name: 'the second tab loads the save the first made, and its Ctrl-C keeps it',
    script: [
      ['A', 'open'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['A', 'save', 2], { A: 'ended', B: 'plays' },
      ['B', 'lataa', 2], { A: 'ended', B: 'plays' },
      ['B', 'ctrlC'], { A: 'ended', B: 'ended' },
      ['A', 'key'], { A: 'plays', B: 'ended' },
      ['A', 'lataa', 2], { A: 'plays', B: 'ended' },
    ],
  },
  {
    name: "a failed Lataa stores nothing, and the tab's next run loads what the other tab saved",
    script: [
      ['A', 'open'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['A', 'lataa', null], { A: 'ended', B: 'plays' },
      ['A', 'key'], { A: 'waits', B: 'plays' },
      ['B', 'save', 3], { A: 'plays', B: 'ended' },
      ['A', 'lataa', 3], { A: 'plays', B: 'ended' },
    ],
  },
  {
    name: 'three tabs take turns: closing the playing tab starts the first that waited',
    script: [
      ['A', 'open'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['C', 'open'], { A: 'plays', B: 'waits', C: 'waits' },
      ['A', 'close'], { B: 'plays', C: 'waits' },
      ['B', 'save', 1], { B: 'ended', C: 'plays' },
      ['C', 'lataa', 1], { B: 'ended', C: 'plays' },
      ['B', 'key'], { B: 'waits', C: 'plays' },
      ['C', 'save', 2], { B: 'plays', C: 'ended' },
      ['B', 'lataa', 2], { B: 'plays', C: 'ended' },
    ],
  },
  {
    name: 'a reloaded tab waits for the playing one, then loads its own save',
    script: [
      ['A', 'open'], { A: 'plays' },
      ['A', 'save', 1], { A: 'ended' },
      ['B', 'open'], { A: 'ended', B: 'plays' },
      ['A', 'reload'], { A: 'waits', B: 'plays' },
      ['B', 'quit'], { A: 'plays', B: 'ended' },
      ['A', 'lataa', 1], { A: 'plays', B: 'ended' },
      ['B', 'reload'], { A: 'plays', B: 'waits' },
      ['A', 'ctrlC'], { A: 'ended', B: 'plays' },
      ['B', 'lataa', 1], { A: 'ended', B: 'plays' },
    ],
  },
  {
    name: 'an import in a waiting tab is held until that tab may play, then stored',
    script: [
      ['A', 'open'], { A: 'plays' },
      ['A', 'save', 1], { A: 'ended' },
      ['A', 'key'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['B', 'import', 7], { A: 'plays', B: 'waits' },
      ['A', 'lataa', 1], { A: 'plays', B: 'waits' },
      ['A', 'quit'], { A: 'ended', B: 'plays' },
      ['B', 'lataa', 7], { A: 'ended', B: 'plays' },
    ],
  },
  {
    name: "an import in a waiting tab is never written over the other tab's later save: it is offered again",
    script: [
      ['A', 'open'], { A: 'plays' },
      ['B', 'open'], { A: 'plays', B: 'waits' },
      ['B', 'import', 7], { A: 'plays', B: 'waits' },
      ['A', 'save', 2], { A: 'ended', B: 'plays' },
      ['B', 'keepOffered', 2], { A: 'ended', B: 'plays' },
      ['B', 'lataa', 7], { A: 'ended', B: 'plays' },
    ],
  },
];

describe('tabs', () => {
  for (const c of cases) {
    test(c.name, async () => {
      const tabs = {};
      for (let i = 0; i < c.script.length; i += 2) {
        const [name, action, argument] = c.script[i];
        try {
          // The user acts in the tab in front, as the browser shows it.
          if (tabs[name]) await tabs[name].page.bringToFront();
          await steps[action](tabs, name, argument);
          await expectStates(tabs, c.script[i + 1]);
        } catch (error) {
          error.message = `step ${i / 2 + 1} (${name} ${action}${argument === undefined ? '' : ' ' + argument}): ${error.message}`;
          throw error;
        }
      }
      // What the store holds at the end is a whole set.
      const open = Object.values(tabs)[0];
      const stored = await storedFiles(open.page);
      assert.ok(Object.keys(stored).length === 0 || Object.keys(stored).length === 3, JSON.stringify(Object.keys(stored)));
    });
  }
});
