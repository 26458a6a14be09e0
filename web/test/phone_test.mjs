// The page on phones and narrow windows: the whole 80 x 25 screen in view in
// portrait and landscape, the on-screen keys on touch devices, large enough
// and never over the screen, and a whole game played with them by touch.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { KnownDevices } from 'puppeteer-core';

import { pc, eachTestInItsOwnContext } from './harness.mjs';
import {
  cellsProblem, fieldLevels, hex, readScreen, storedFiles, waitForMenuAt, waitForScreen, waitingAtMenu,
} from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

const kDesktop = (width, height) => ({
  viewport: { width, height, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: width > height },
  userAgent: '',
});

// The fit begins on the resize event, a frame or two after a change.
function settledFit(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
    .then(() => window.zentilo.settled()));
}

async function openOn(device) {
  const page = await env.context.newPage();
  if (device.userAgent) await page.emulate(device);
  else await page.setViewport(device.viewport);
  await page.goto(env.site.url);
  await waitForMenuAt(page, 1);
  await settledFit(page);
  return page;
}

// Where the screen and the keys are, in the viewport's CSS pixels.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const keys = document.getElementById('keys');
    return {
      view: { width: document.documentElement.clientWidth, height: window.innerHeight },
      scrollWidth: document.documentElement.scrollWidth,
      screen: box(document.querySelector('.xterm-screen')),
      keysShown: !keys.hidden,
      keys: Array.from(keys.querySelectorAll('button'), (b) => ({ name: b.dataset.key, ...box(b) })),
    };
  });
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
// A pixel of slack for the scale's rounding.
const inside = (a, view) => a.left >= -0.5 && a.top >= -0.5 && a.right <= view.width + 0.5 && a.bottom <= view.height + 0.5;

describe('the screen fits', () => {
  const cases = [
    { name: 'Pixel 5, portrait', device: KnownDevices['Pixel 5'], touch: true },
    { name: 'Pixel 5, landscape', device: KnownDevices['Pixel 5 landscape'], touch: true },
    { name: 'iPhone 12, portrait', device: KnownDevices['iPhone 12'], touch: true },
    { name: 'iPhone 12, landscape', device: KnownDevices['iPhone 12 landscape'], touch: true },
    { name: 'a desktop window 360 px wide', device: kDesktop(360, 640), touch: false },
    { name: 'a desktop window 1280 x 900', device: kDesktop(1280, 900), touch: false },
  ];
  for (const c of cases) {
    test(`${c.name}: the whole screen in view${c.touch ? ', with the keys below it' : ''}`, async () => {
      const page = await openOn(c.device);
      const layout = await layoutOf(page);
      assert.ok(inside(layout.screen, layout.view), `screen ${JSON.stringify(layout.screen)} in ${JSON.stringify(layout.view)}`);
      assert.ok(layout.scrollWidth <= layout.view.width, `no sideways scrolling: ${layout.scrollWidth} > ${layout.view.width}`);
      // 80 columns at 5:8 or so: the screen is not squeezed either way.
      const aspect = layout.screen.width / layout.screen.height;
      assert.ok(aspect > 1.3 && aspect < 2.2, `aspect ${aspect}`);
      assert.equal(layout.keysShown, c.touch);
      for (const key of layout.keys.filter(() => c.touch)) {
        assert.ok(key.width >= 40 && key.height >= 40, `${key.name} is ${key.width} x ${key.height}`);
        assert.ok(!overlaps(key, layout.screen), `${key.name} over the screen`);
        assert.ok(inside(key, layout.view), `${key.name} ${JSON.stringify(key)} in view`);
      }
    });
  }

  test('a phone turned from portrait to landscape and back fits the screen again each time', async () => {
    const portrait = KnownDevices['Pixel 5'];
    const page = await openOn(portrait);
    const turns = [
      { ...portrait.viewport, width: portrait.viewport.height, height: portrait.viewport.width, isLandscape: true },
      portrait.viewport,
    ];
    for (const viewport of turns) {
      await page.setViewport(viewport);
      await settledFit(page);
      const layout = await layoutOf(page);
      assert.ok(inside(layout.screen, layout.view), `${viewport.width} x ${viewport.height}: screen ${JSON.stringify(layout.screen)}`);
      for (const key of layout.keys) assert.ok(!overlaps(key, layout.screen) && inside(key, layout.view), `${key.name} ${JSON.stringify(key)}`);
      // Landscape uses the wider window: the screen is not left at its portrait size.
      if (viewport.isLandscape) assert.ok(layout.screen.width > portrait.viewport.width, `width ${layout.screen.width}`);
    }
  });

  test('the keys shown on demand on a desktop, the screen made smaller to keep them in view', async () => {
    const page = await openOn(kDesktop(1024, 700));
    const before = await layoutOf(page);
    assert.equal(before.keysShown, false);
    await page.click('#keys-toggle');
    await page.waitForFunction(() => !document.getElementById('keys').hidden);
    await settledFit(page);
    const shown = await layoutOf(page);
    assert.ok(inside(shown.screen, shown.view));
    for (const key of shown.keys) {
      assert.ok(!overlaps(key, shown.screen) && inside(key, shown.view), `${key.name} ${JSON.stringify(key)}`);
    }
    assert.equal(await page.$eval('#keys-toggle', (b) => b.getAttribute('aria-pressed')), 'true');
    // The keyboard still goes to the screen: the toggle did not keep it.
    await page.keyboard.press('ArrowDown');
    await waitForMenuAt(page, 2);
  });
});

describe('a game by touch', () => {
  async function tapKeys(page, ...names) {
    for (const name of names) {
      const box = await page.$eval(`#keys button[data-key="${name}"]`, (b) => {
        const r = b.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.touchscreen.tap(box.x, box.y);
    }
  }
  const downs = (n) => new Array(n).fill('Down arrow');
  const ups = (n) => new Array(n).fill('Up arrow');

  test('Generaattori, steps, the editor, the options, the quit prompt and a save; after a reload Lataa', async () => {
    const page = await openOn(KnownDevices['Pixel 5']);
    await tapKeys(page, ...downs(6), 'Enter');
    await waitForMenuAt(page, 7);
    await tapKeys(page, ...ups(6), 'Enter', 'Enter', 'Enter');
    await waitForScreen(page, (s) => s.text(12, 24, 4) === '0003' && waitingAtMenu(s), 'generation 0003');

    // The editor: the cursor one right of the top left, level 5 there.
    await tapKeys(page, ...downs(5), 'Enter');
    await waitForScreen(page, (s) => s.text(25, 24, 7) === 'Editori', 'the editor');
    await tapKeys(page, 'Right arrow', '5');
    await waitForScreen(page, (s) => !cellsProblem(s, 3, 4, '@', { fg: pc.lightCyan, bg: pc.blue }), 'level 5 at (3,4)');
    await tapKeys(page, 'Escape');
    await waitForMenuAt(page, 6);

    // The options: the sides not joined, top and bottom joined, the cell
    // itself counted.
    await tapKeys(page, 'Up arrow', 'Enter');
    await waitForScreen(page, (s) => s.text(60, 3, 8) === 'REUNOJEN', 'the options');
    await tapKeys(page, 'E', 'K', 'K');
    const edited = fieldLevels(await waitForMenuAt(page, 5));

    await tapKeys(page, 'Escape');
    await waitForScreen(page, (s) => s.text(60, 3, 16) === 'LOPETETAANKO ???', 'the quit prompt');
    await tapKeys(page, 'Escape');
    await page.waitForFunction(() => window.zentilo.exitStatus === 0, { timeout: 5000 });
    const stored = await storedFiles(page);
    assert.deepEqual(stored, {
      'zensave.cnf': '090e1216000000010001', 'zensave.fld': hex(edited), 'zensave.gnr': '0300',
    });

    await page.reload();
    await waitForMenuAt(page, 1);
    await tapKeys(page, ...downs(8), 'Enter');
    const loaded = await waitForScreen(page, (s) => waitingAtMenu(s) && s.text(12, 24, 4) === '0003', 'Lataa');
    assert.equal(hex(fieldLevels(loaded)), hex(edited));
    assert.equal(edited[1 * 18 + 0], 5, 'the edited cell is in the saved field');
  });
});
