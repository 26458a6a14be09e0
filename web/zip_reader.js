// A zip file read from its central directory: the entries' names and
// declared sizes come first, before a byte is unpacked, so the caller can
// refuse a zip that is not a save set (a bomb among them) at no cost; an
// entry is then unpacked with a ceiling at its declared size and checked
// against its CRC-32.
'use strict';

(function (parts) {
  var kEndSignature = 0x06054b50;
  var kEntrySignature = 0x02014b50;
  var kLocalSignature = 0x04034b50;
  var kEndSize = 22;
  // More entries than this is no save set (three files, a folder or two).
  var kMostEntries = 16;

  function u16(bytes, at) { return bytes[at] | bytes[at + 1] << 8; }
  function u32(bytes, at) { return (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24) >>> 0; }

  // The end record's offset, searched back over the longest comment it
  // may have; -1 when there is none.
  function findEnd(bytes) {
    var last = Math.max(0, bytes.length - kEndSize - 0xffff);
    for (var at = bytes.length - kEndSize; at >= last; --at) {
      if (u32(bytes, at) === kEndSignature && at + kEndSize + u16(bytes, at + 20) <= bytes.length) return at;
    }
    return -1;
  }

  var decoder = new TextDecoder('utf-8');

  // The zip's entries as the central directory gives them: { entries: [{
  // path, method, encrypted, crc, packedSize, size, localAt }] }, or {
  // problem } when the directory itself is damaged or too big.
  function entries(bytes) {
    var end = findEnd(bytes);
    if (end < 0) return { problem: 'it has no zip directory at its end' };
    var count = u16(bytes, end + 10);
    var directorySize = u32(bytes, end + 12);
    var at = u32(bytes, end + 16);
    if (count > kMostEntries) return { problem: 'it holds ' + count + ' entries; a save set has three files' };
    if (at + directorySize > end) return { problem: 'its directory lies outside it' };
    var found = [];
    for (var i = 0; i < count; ++i) {
      if (at + 46 > end || u32(bytes, at) !== kEntrySignature) return { problem: 'its directory is damaged' };
      var nameLength = u16(bytes, at + 28);
      var next = at + 46 + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
      if (next > end) return { problem: 'its directory is damaged' };
      found.push({
        path: decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength)),
        encrypted: (u16(bytes, at + 8) & 1) !== 0,
        method: u16(bytes, at + 10),
        crc: u32(bytes, at + 16),
        packedSize: u32(bytes, at + 20),
        size: u32(bytes, at + 24),
        localAt: u32(bytes, at + 42),
      });
      at = next;
    }
    return { entries: found };
  }

  // An entry's bytes, unpacked to at most its declared size and checked
  // against its CRC-32; throws an Error saying what is wrong.
  function unpack(bytes, entry) {
    if (entry.encrypted) throw new Error('it is encrypted');
    if (entry.method !== 0 && entry.method !== 8) throw new Error('it is packed in a way this page does not unpack (method ' + entry.method + ')');
    var local = entry.localAt;
    if (local + 30 > bytes.length || u32(bytes, local) !== kLocalSignature) throw new Error('its header is damaged');
    var start = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
    if (start + entry.packedSize > bytes.length) throw new Error('it is cut short');
    var packed = bytes.subarray(start, start + entry.packedSize);
    var data;
    if (entry.method === 0) {
      if (entry.packedSize !== entry.size) throw new Error('its stored size does not match');
      data = packed.slice();
    } else {
      data = parts.inflateExactly(packed, entry.size);
    }
    if (parts.crc32(data) !== entry.crc) throw new Error('its CRC-32 does not match: the data is damaged');
    return data;
  }

  function isZip(bytes) {
    return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b &&
      ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));
  }

  parts.zipReader = { isZip: isZip, entries: entries, unpack: unpack };
})(window.ZentiloPage = window.ZentiloPage || {});
