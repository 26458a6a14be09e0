// CRC-32 (the polynomial zip and the share link use), to tell a damaged
// file or link from a good one.
'use strict';

(function (parts) {
  var table = null;
  function makeTable() {
    table = new Uint32Array(256);
    for (var n = 0; n < 256; ++n) {
      var c = n;
      for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
  }

  function crc32(bytes) {
    if (!table) makeTable();
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  parts.crc32 = crc32;
})(window.ZentiloPage = window.ZentiloPage || {});
