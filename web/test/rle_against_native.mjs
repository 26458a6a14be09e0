// The page's RLE reader and writer (rle_pattern.js) against the program's own
// `zentilo rle import` and `zentilo rle export`: for hand-written files, the
// fuzz seeds and many files made from them by a fixed sequence of small
// changes, both give the same three save files, or refuse at the same line
// and column with the same message; and what the page writes for a set is
// what the program prints. Usage: node rle_against_native.mjs ZENTILO_BINARY
// (Not named *_test.mjs: the browser tests run those, without a binary.)
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const binary = process.argv[2];
if (!binary) {
  console.error('usage: node rle_against_native.mjs ZENTILO_BINARY');
  process.exit(2);
}

const context = { window: {} };
vm.runInNewContext(readFileSync(join(here, '..', 'rle_pattern.js'), 'utf8'), context);
const rle = context.window.ZentiloPage.rlePattern;

const scratch = mkdtempSync(join(tmpdir(), 'zentilo-rle-'));
let failures = 0;
let compared = 0;
function fail(what, detail) {
  ++failures;
  if (failures <= 20) console.error('FAIL ' + what + ': ' + detail);
}

const names = ['zensave.cnf', 'zensave.fld', 'zensave.gnr'];
function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// The program's import of the bytes: { files } or { where: "L:C: message" }.
function nativeImport(bytes, options) {
  const file = join(scratch, 'input.rle');
  const set = join(scratch, 'set');
  rmSync(set, { recursive: true, force: true });
  mkdirSync(set);
  writeFileSync(file, bytes);
  const result = spawnSync(binary, ['rle', 'import', ...options, file, set], { encoding: 'latin1' });
  if (result.status === 0) {
    const files = {};
    for (const name of names) files[name] = new Uint8Array(readFileSync(join(set, name)));
    return { files };
  }
  if (readdirSync(set).length !== 0) fail('a refused import', 'wrote into the directory');
  const line = result.stderr.split('\n')[0];
  const prefix = 'zentilo rle: ' + file + ':';
  if (result.status !== 1 || !line.startsWith(prefix)) return { other: result.status + ' ' + result.stderr };
  return { where: line.slice(prefix.length) };
}

function pageOptions(options) {
  const page = {};
  for (let i = 0; i < options.length; i += 2) {
    if (options[i] === '--level') page.liveLevel = Number(options[i + 1]);
    if (options[i] === '--at') page.at = options[i + 1].split(',').map(Number);
    if (options[i] === '--crop') { page.crop = true; --i; }
  }
  return page;
}

function compare(name, bytes, options = []) {
  ++compared;
  const native = nativeImport(bytes, options);
  const page = rle.read(rle.textOf(bytes), pageOptions(options));
  if (native.other) return fail(name, 'the program ended otherwise: ' + native.other);
  if (native.where !== undefined) {
    const where = page.files ? 'read it' : page.line + ':' + page.column + ': ' + page.message;
    if (where !== native.where) fail(name, 'the program refused it at ' + native.where + ', the page: ' + where);
    return;
  }
  if (!page.files) return fail(name, 'the program read it, the page refused it at ' + page.line + ':' + page.column + ': ' + page.message);
  for (const file of names) {
    if (!sameBytes(page.files[file], native.files[file])) fail(name, file + ' differs');
  }
  // And the page writes that set as the program prints it.
  const set = join(scratch, 'set');
  const exported = execFileSync(binary, ['rle', 'export', set], { encoding: 'latin1' });
  if (rle.write(page.files) !== exported) fail(name, 'the page writes it otherwise than rle export');
}

const handWritten = [
  ['multi-line', 'x = 4, y = 2\nA\n2B\n$.\nD!\n'],
  ['counts across row ends', 'x = 4, y = 4\n2A2$\n$2B!'],
  ['trailing $', 'x = 2, y = 1\n2D$!\n'],
  ['CRLF', 'x = 2, y = 2\r\nAB$\r\nCD!\r\n'],
  ['two-state with a rule', '#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbob$2bo$3o!\r\n'],
  ['settings', '#C zentilo limits=5,10,15,20 join-edges=tb count-self=yes delay=3 spare=1,2 generation=-77\nx = 1, y = 1\nD!\n'],
  ['raw settings', '#C zentilo limits=0,255,7,44 join-left-right=2 join-top-bottom=255 count-self=7\nx = 1, y = 1\nD!\n'],
  ['! missing', 'x = 2, y = 1\nAA\n'],
  ['unknown state', 'x = 3, y = 1\nA\n.F!'],
  ['too large', 'x = 56, y = 1\n56A!'],
  ['empty', ''],
  ['only comments', '#C nothing\n\n'],
  ['no header', '3A!\n'],
  ['row too long', 'x = 2, y = 2\nA$3B!'],
  ['too many rows', 'x = 2, y = 1\nA$B!'],
  ['count without a cell', 'x = 3, y = 1\n3\nA!'],
  ['count 0', 'x = 3, y = 1\n0A!'],
  ['huge count', 'x = 3, y = 1\n99999999999A!'],
  ['bad limits', '#C zentilo limits=9,14,18 delay=0\nx = 1, y = 1\nA!'],
  ['unknown setting', '#C zentilo speed=3\nx = 1, y = 1\nA!'],
  ['unknown header item', 'x = 1, y = 1, z = 2\nA!'],
  ['a stray byte', 'x = 2, y = 1\nA\x01!'],
  ['a high byte', 'x = 2, y = 1\nA\xe4!'],
  ['a no-break space in the header', 'x =\xa01, y = 1\nA!'],
];
for (const [name, text] of handWritten) {
  const bytes = Buffer.from(text, 'latin1');
  compare(name, bytes);
  compare(name + ', --level 2 --at 50,16', bytes, ['--level', '2', '--at', '50,16']);
  compare(name + ', --crop', bytes, ['--crop']);
}

// Whole fields as the program exports them: generated ones, stepped a
// little, whose rows fill the lines to their width.
for (const [field, steps] of [[1, 0], [2, 3], [5, 1], [9, 40]]) {
  const set = join(scratch, 'generated');
  rmSync(set, { recursive: true, force: true });
  mkdirSync(set);
  execFileSync(binary, ['run', '--generated', String(field), '--generations', String(steps), '--save', set]);
  const exported = execFileSync(binary, ['rle', 'export', set]);
  handWritten.push(['generated field ' + field + ' after ' + steps, exported.toString('latin1')]);
  compare('generated field ' + field + ' after ' + steps, exported);
}

// The fuzz seeds (their first byte picks the fuzzer's options, and is left
// out here) and files made from every input by small changes, from a fixed
// seed so that a failure comes back.
const seedFolder = join(here, '..', '..', 'fuzz', 'corpus', 'rle_reader_fuzz');
const inputs = handWritten.map(([, text]) => Buffer.from(text, 'latin1'));
for (const name of readdirSync(seedFolder)) inputs.push(readFileSync(join(seedFolder, name)).subarray(1));
let seed = 12345;
function random(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor(seed / 65536) % n;
}
const alphabet = Buffer.from('.ABCDEbo$!0123456789 \t\r\nx=y,#Cz-', 'latin1');
for (let round = 0; round < 600; ++round) {
  const bytes = Buffer.from(inputs[random(inputs.length)]);
  const changed = Buffer.alloc(bytes.length + 4);
  bytes.copy(changed);
  let length = bytes.length;
  for (let change = 1 + random(3); change > 0; --change) {
    const at = length === 0 ? 0 : random(length);
    const kind = random(3);
    if (kind === 0 && length > 0) changed[at] = alphabet[random(alphabet.length)];
    else if (kind === 1 && length > 0) { changed.copyWithin(at, at + 1, length); --length; }
    else { changed.copyWithin(at + 1, at, length); changed[at] = alphabet[random(alphabet.length)]; ++length; }
  }
  compare('changed input ' + round, changed.subarray(0, length));
}

rmSync(scratch, { recursive: true, force: true });
console.log(compared + ' files compared, ' + failures + ' differences');
process.exit(failures === 0 ? 0 : 1);
