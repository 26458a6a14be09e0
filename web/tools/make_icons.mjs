// Writes the site's icons: a field of the five levels' colours on the
// field's blue, square, as PNG files of the sizes the manifest names.
//
//   node tools/make_icons.mjs OUTPUT_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { crc32 } from './crc32.mjs';

const kBlue = [0x00, 0x00, 0xaa];
const kLevels = [[0x00, 0x00, 0xaa], [0x55, 0x55, 0x55], [0xaa, 0xaa, 0xaa], [0xff, 0xff, 0xff], [0x55, 0xff, 0xff]];
// A 6 x 6 patch of levels 1 to 5.
const kPatch = [
  '123321',
  '245542',
  '354453',
  '354453',
  '245542',
  '123321',
];

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

function icon(size) {
  const cells = kPatch.length;
  const cell = Math.floor(size / (cells + 2));
  const margin = Math.floor((size - cell * cells) / 2);
  const gap = Math.max(1, Math.floor(cell / 8));
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size * 3);  // filter byte 0, then RGB
    for (let x = 0; x < size; ++x) {
      let colour = kBlue;
      const cx = Math.floor((x - margin) / cell);
      const cy = Math.floor((y - margin) / cell);
      const inside = x >= margin && y >= margin && cx < cells && cy < cells;
      if (inside && (x - margin) % cell >= gap && (y - margin) % cell >= gap) colour = kLevels[Number(kPatch[cy][cx]) - 1];
      row.set(colour, 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const output = process.argv[2];
if (!output) throw new Error('usage: make_icons.mjs OUTPUT_FOLDER');
fs.mkdirSync(output, { recursive: true });
for (const size of [192, 512]) fs.writeFileSync(path.join(output, `icon-${size}.png`), icon(size));
