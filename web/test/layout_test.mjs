// The page's layout as it loads and on phones: nothing jumps while the
// screen is fitted (the layout shift a visitor sees, summed as Lighthouse
// does), the field has no seams at any phone size (every pixel of a blank
// field is its blue), characters stay legible on a small phone turned
// sideways with the keys beside the screen, and the system keyboard is never
// raised on a touch screen.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { KnownDevices } from 'puppeteer-core';

import { eachTestInItsOwnContext } from './harness.mjs';
import { kFirstColumn, kFirstRow, kLastColumn, kLastRow, waitForMenuAt } from './zentilo_page.mjs';

const env = eachTestInItsOwnContext();

// The devices Lighthouse's presets emulate, and the phones of the seams.
const kLighthouseMobile = { viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent: KnownDevices['Pixel 5'].userAgent };
const kLighthouseDesktop = { viewport: { width: 1350, height: 940, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true },
  userAgent: '' };
const phone = (width, height, scale) => ({
  viewport: { width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true, isLandscape: width > height },
  userAgent: KnownDevices['Pixel 5'].userAgent,
});

const frames = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(resolve)))));

// Opens the page on the device with the layout shifts recorded from the
// first byte; resolves once the menu is up and the fit has settled.
async function openWatched(device) {
  const page = await env.context.newPage();
  if (device.userAgent) await page.emulate(device);
  else await page.setViewport(device.viewport);
  await page.evaluateOnNewDocument(() => {
    window.layoutShifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShifts.push(entry.value);
    }).observe({ type: 'layout-shift', buffered: true });
    // The screen's box at the first frame, before any fit.
    requestAnimationFrame(() => {
      const stage = document.getElementById('stage');
      if (stage) window.firstStageBox = stage.getBoundingClientRect().toJSON();
    });
  });
  await page.goto(env.site.url);
  await waitForMenuAt(page, 1);
  await new Promise((resolve) => setTimeout(resolve, 500));
  await frames(page);
  await page.evaluate(() => window.zentilo.settled());
  return page;
}

describe('while the page loads', () => {
  for (const [name, device] of [['mobile', kLighthouseMobile], ['desktop', kLighthouseDesktop]]) {
    test(`nothing jumps (${name}, as Lighthouse emulates it): the screen's box is its final size from the first frame`, async (t) => {
      const page = await openWatched(device);
      const seen = await page.evaluate(() => ({
        shift: window.layoutShifts.reduce((sum, value) => sum + value, 0),
        first: window.firstStageBox,
        last: document.getElementById('stage').getBoundingClientRect().toJSON(),
      }));
      t.diagnostic(`layout shift ${seen.shift.toFixed(4)}; the screen's box first ${JSON.stringify(seen.first)}, fitted ${JSON.stringify(seen.last)}`);
      assert.ok(seen.shift < 0.1, `layout shift ${seen.shift}`);
      for (const side of ['left', 'top', 'width', 'height']) {
        assert.ok(Math.abs(seen.first[side] - seen.last[side]) < 1, `${side}: ${seen.first[side]} then ${seen.last[side]}`);
      }
    });
  }
});

// The screen's pixels, from a screenshot at the device's own resolution.
async function screenshotPixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const ratio = image.width / document.documentElement.clientWidth;
    const screen = document.querySelector('.xterm-rows').getBoundingClientRect();
    // The terminal's own cell size (its renderer's measure).
    const cell = window.zentilo.terminal._core._renderService.dimensions.css.cell;
    const cellWidth = cell.width;
    const cellHeight = cell.height;
    return { ratio, screen: screen.toJSON(), cellWidth, cellHeight, width: image.width, height: image.height,
      pixels: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png);
}

describe('on phones', () => {
  const phones = [
    ['iPhone SE, 375 x 667 at 2', phone(375, 667, 2)],
    ['Pixel 7, 412 x 915 at 2.625', phone(412, 915, 2.625)],
    ['Galaxy S8, 360 x 740 at 3', phone(360, 740, 3)],
  ];
  for (const [name, device] of phones) {
    test(`${name}: every pixel of the blank field is its blue, no seams`, async (t) => {
      const page = await openWatched(device);
      const shot = await screenshotPixels(page);
      // The blank field at the start: every cell level 1, blue on blue; a
      // device pixel at its outer edge is left out, where the frame's own
      // colour may be blended in.
      const left = Math.ceil((shot.screen.left + (kFirstColumn - 1) * shot.cellWidth) * shot.ratio) + 1;
      const right = Math.floor((shot.screen.left + kLastColumn * shot.cellWidth) * shot.ratio) - 2;
      const top = Math.ceil((shot.screen.top + (kFirstRow - 1) * shot.cellHeight) * shot.ratio) + 1;
      const bottom = Math.floor((shot.screen.top + kLastRow * shot.cellHeight) * shot.ratio) - 2;
      let worst = 0;
      let worstAt = null;
      const colours = new Map();
      for (let y = top; y <= bottom; ++y) {
        for (let x = left; x <= right; ++x) {
          const at = (y * shot.width + x) * 4;
          const [r, g, b] = shot.pixels.slice(at, at + 3);
          const off = Math.max(Math.abs(r), Math.abs(g), Math.abs(b - 170));
          if (off > 8) colours.set(`${r},${g},${b}`, (colours.get(`${r},${g},${b}`) || 0) + 1);
          if (off > worst) {
            worst = off;
            worstAt = { x, y, colour: [r, g, b] };
          }
        }
      }
      t.diagnostic(`cells ${shot.cellWidth.toFixed(3)} x ${shot.cellHeight.toFixed(3)} CSS px; worst pixel ${JSON.stringify(worstAt)}, off by ${worst}`);
      assert.ok(worst <= 8, `pixels off the field's blue: ${JSON.stringify([...colours].slice(0, 8))} (worst ${JSON.stringify(worstAt)})`);
    });
  }

  test('a 360 px phone on its side: the keys beside the screen, characters at least 6 CSS px wide', async (t) => {
    const page = await openWatched(phone(640, 360, 3));
    const seen = await page.evaluate(() => ({
      screen: document.querySelector('.xterm-screen').getBoundingClientRect().toJSON(),
      keys: document.getElementById('keys').getBoundingClientRect().toJSON(),
      view: { width: document.documentElement.clientWidth, height: window.innerHeight },
    }));
    const character = seen.screen.width / 80;
    t.diagnostic(`a character ${character.toFixed(3)} CSS px wide; the screen ${JSON.stringify(seen.screen)}, the keys ${JSON.stringify(seen.keys)}`);
    assert.ok(character >= 6, `characters ${character} px wide`);
    assert.ok(seen.keys.left >= seen.screen.right, 'the keys to the right of the screen');
    assert.ok(seen.keys.bottom <= seen.view.height && seen.screen.bottom <= seen.view.height, 'both in the window');
  });

  test('a tap on the page asks for no system keyboard: the terminal input is inputmode none', async () => {
    const page = await openWatched(phone(360, 640, 3));
    const box = await page.$eval('#about', (e) => e.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(box.left + 10, box.top + 5);
    const input = await page.evaluate(() => ({
      focused: document.activeElement === window.zentilo.terminal.textarea,
      mode: window.zentilo.terminal.textarea.getAttribute('inputmode'),
    }));
    assert.deepEqual(input, { focused: true, mode: 'none' });
  });
});
