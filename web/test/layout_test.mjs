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
import {
  kFirstColumn, kFirstRow, kLastColumn, kLastRow, screenshotPixels, waitForMenuAt,
} from './zentilo_page.mjs';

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

// The field's pixels in a screenshot at the device's own resolution, and
// the terminal's own cell size (its renderer's measure). A device pixel at
// the field's outer edge is left out, where the frame's colour may blend in.
async function fieldPixels(page) {
  const field = await page.evaluate((first, last) => {
    const rows = document.querySelector('.xterm-rows').getBoundingClientRect();
    const cell = window.zentilo.terminal._core._renderService.dimensions.css.cell;
    const ratio = window.devicePixelRatio;
    const x = Math.ceil((rows.left + (first.column - 1) * cell.width) * ratio) + 1;
    const y = Math.ceil((rows.top + (first.row - 1) * cell.height) * ratio) + 1;
    return {
      cell: { width: cell.width, height: cell.height },
      rect: { x, y,
        width: Math.floor((rows.left + last.column * cell.width) * ratio) - 2 - x,
        height: Math.floor((rows.top + last.row * cell.height) * ratio) - 2 - y },
    };
  }, { column: kFirstColumn, row: kFirstRow }, { column: kLastColumn, row: kLastRow });
  return { ...field, ...await screenshotPixels(page, await page.screenshot(), field.rect) };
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
      const shot = await fieldPixels(page);
      // The blank field at the start: every cell level 1, blue on blue.
      let worst = 0;
      let worstAt = null;
      const colours = new Map();
      for (let at = 0; at < shot.rgba.length; at += 4) {
        const [r, g, b] = shot.rgba.slice(at, at + 3);
        const off = Math.max(Math.abs(r), Math.abs(g), Math.abs(b - 170));
        if (off > 8) colours.set(`${r},${g},${b}`, (colours.get(`${r},${g},${b}`) || 0) + 1);
        if (off > worst) {
          worst = off;
          worstAt = { x: shot.rect.x + (at / 4) % shot.width, y: shot.rect.y + Math.floor(at / 4 / shot.width), colour: [r, g, b] };
        }
      }
      t.diagnostic(`cells ${shot.cell.width.toFixed(3)} x ${shot.cell.height.toFixed(3)} CSS px, ${shot.width} x ${shot.height} device pixels checked; worst pixel ${JSON.stringify(worstAt)}, off by ${worst}`);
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
