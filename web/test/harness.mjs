// What the browser tests and the benchmark share: the built site served from
// 127.0.0.1, headless Chromium driven by puppeteer-core, and the page's
// terminal read back cell by cell.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after, beforeEach, afterEach } from 'node:test';
import puppeteer from 'puppeteer-core';

export const kColumns = 80;
export const kRows = 25;

// The site is served below this path, so that a page that asks for a file by
// an absolute URL finds nothing.
export const kSitePath = '/some/where/zentilo/';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The source tree: $ZENTILO_SOURCE_DIR (the tests run from a copy in the
// build tree), or the folder above web/.
export function sourceDirectory() {
  return path.resolve(process.env.ZENTILO_SOURCE_DIR || fileURLToPath(new URL('../..', import.meta.url)));
}

// The folder the browser build made: $ZENTILO_WEB_DIR, or build-web/web in
// the source tree.
export function siteDirectory() {
  const given = process.env.ZENTILO_WEB_DIR;
  const dir = given ? path.resolve(given) : path.join(sourceDirectory(), 'build-web/web');
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no built site in ${dir}: build it, or set ZENTILO_WEB_DIR`);
  }
  return dir;
}

// A static file server for the folder; resolves to { url, close, requests,
// setDown, setHanging }. While down it drops every connection unanswered, as
// a network that has gone away; while hanging it takes every request and
// never answers, as a captive portal or a stalled server.
export function serveSite(dir) {
  const requests = [];
  let down = false;
  let hanging = false;
  const held = new Set();
  const server = http.createServer((request, response) => {
    if (down) {
      request.socket.destroy();
      return;
    }
    if (hanging) {
      held.add(request.socket);
      requests.push('(held) ' + request.url);
      return;
    }
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    if (!url.pathname.startsWith(kSitePath)) {
      response.writeHead(404).end();
      return;
    }
    let name = decodeURIComponent(url.pathname.slice(kSitePath.length)) || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}${kSitePath}`,
        requests,
        setDown: (value) => { down = value; },
        setHanging: (value) => {
          hanging = value;
          if (!value) held.forEach((socket) => socket.destroy());
          if (!value) held.clear();
        },
        close: () => new Promise((done) => {
          held.forEach((socket) => socket.destroy());
          server.close(done);
        }),
      });
    });
  });
}

export const kChromium = process.env.ZENTILO_CHROMIUM || '/usr/bin/chromium';

export function launchBrowser() {
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1280,900',
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: kChromium, headless: true, args,
    defaultViewport: { width: 1280, height: 900 },
  });
}

// The PC colour each ANSI colour shows: the low three bits swap red and blue.
const kPcOfAnsi = [0, 4, 2, 6, 1, 5, 3, 7];
export function pcFromAnsi(ansi) { return kPcOfAnsi[ansi & 7] | (ansi & 8); }

// The PC palette names.
export const pc = {
  black: 0, blue: 1, green: 2, cyan: 3, red: 4, magenta: 5, brown: 6, lightGrey: 7,
  darkGrey: 8, lightBlue: 9, lightGreen: 10, lightCyan: 11, lightRed: 12, lightMagenta: 13, yellow: 14, white: 15,
};
export const pcNames = Object.keys(pc);

// The terminal's screen: rows[row - 1][column - 1] = { ch, fg, bg, blink,
// inverse } with fg and bg as PC colours (the terminal's default foreground
// is light grey, its default background black), and the cursor.
export async function readScreen(page) {
  const raw = await page.evaluate(() => {
    const term = window.zentilo.terminal;
    const buffer = term.buffer.active;
    const cell = buffer.getNullCell();
    const rows = [];
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      const row = [];
      for (let x = 0; x < term.cols; ++x) {
        line.getCell(x, cell);
        row.push([
          cell.getChars() || ' ',
          cell.isFgDefault() ? -1 : cell.isFgPalette() ? cell.getFgColor() : -2,
          cell.isBgDefault() ? -1 : cell.isBgPalette() ? cell.getBgColor() : -2,
          cell.isBlink() ? 1 : 0,
          cell.isInverse() ? 1 : 0,
        ]);
      }
      rows.push(row);
    }
    return { rows, cursor: [buffer.cursorX + 1, buffer.cursorY + 1] };
  });
  const colour = (value, fallback) => (value === -1 ? fallback : value < 0 ? -1 : pcFromAnsi(value));
  const rows = raw.rows.map((row) => row.map(([ch, fg, bg, blink, inverse]) => {
    let f = colour(fg, pc.lightGrey);
    let b = colour(bg, pc.black);
    if (inverse) [f, b] = [b, f];
    return { ch, fg: f, bg: b, blink: blink === 1 };
  }));
  return new Screen(rows, raw.cursor);
}

export class Screen {
  constructor(rows, cursor) {
    this.rows = rows;
    this.cursor = cursor;
  }
  cell(column, row) { return this.rows[row - 1][column - 1]; }
  text(column, row, count) {
    let s = '';
    for (let i = 0; i < count; ++i) s += this.cell(column + i, row).ch;
    return s;
  }
  rowText(row) { return this.text(1, row, kColumns); }
  dump() { return this.rows.map((row, i) => String(i + 1).padStart(2) + '|' + row.map((c) => c.ch).join('') + '|').join('\n'); }
}

// Waits until the check holds on the screen; returns the screen, or throws
// with the last screen after the time.
export async function waitForScreen(page, check, what, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  let screen;
  for (;;) {
    screen = await readScreen(page);
    if (check(screen)) return screen;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; the screen:\n${screen.dump()}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

export async function openSite(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.goto(url);
  return { page, problems };
}

// The set-up every page test file shares: the site served and one browser
// for the whole file, and for each test a browser context of its own (its own
// IndexedDB, locks and service workers). The returned object holds the three.
export function eachTestInItsOwnContext() {
  const env = { site: null, browser: null, context: null };
  before(async () => {
    env.site = await serveSite(siteDirectory());
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.site?.close();
  });
  beforeEach(async () => { env.context = await env.browser.createBrowserContext(); });
  afterEach(async () => { await env.context.close(); });
  return env;
}
