// A link that carries a save set: the fragment "#save=" and the three files'
// 1,002 bytes, deflated, with their CRC-32 after them, in base64url. The
// fragment never reaches a server; the checksum tells a link cut short or
// changed from a good one.
'use strict';

(function (parts) {
  var kPrefix = 'save=';

  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  function toBase64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The fragment (without "#") that carries the whole set { name: bytes }.
  function fragmentOf(files) {
    var raw = parts.saveSetFiles.concatenate(files);
    var packed = fflate.deflateSync(raw, { level: 9 });
    var crc = crc32(raw);
    var payload = new Uint8Array(packed.length + 4);
    payload.set(packed, 0);
    payload.set([crc & 0xff, (crc >>> 8) & 0xff, (crc >>> 16) & 0xff, crc >>> 24], packed.length);
    return kPrefix + toBase64url(payload);
  }

  // What a location's fragment holds: null when it carries no save set,
  // { files } when it carries a good one, { problem } when it is damaged.
  function readFragment(hash) {
    var fragment = hash.charAt(0) === '#' ? hash.slice(1) : hash;
    if (fragment.slice(0, kPrefix.length) !== kPrefix) return null;
    var payload = fromBase64url(fragment.slice(kPrefix.length));
    if (!payload || payload.length < 5) return { problem: 'it is not one this page makes, or it was cut short' };
    var raw;
    try {
      raw = fflate.inflateSync(payload.subarray(0, payload.length - 4));
    } catch (error) {
      return { problem: 'its data does not unpack' };
    }
    var end = payload.length - 4;
    var crc = (payload[end] | payload[end + 1] << 8 | payload[end + 2] << 16 | payload[end + 3] << 24) >>> 0;
    if (raw.length !== parts.saveSetFiles.setSize || crc32(raw) !== crc) {
      return { problem: 'its data does not match its checksum' };
    }
    return { files: parts.saveSetFiles.split(raw) };
  }

  parts.shareLink = { fragmentOf: fragmentOf, readFragment: readFragment };
})(window.ZentiloPage = window.ZentiloPage || {});
