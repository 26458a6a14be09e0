// A link that carries a save set: the fragment "#save=" and the three files'
// 1,002 bytes, deflated, with their CRC-32 after them, in base64url. The
// fragment never reaches a server; the checksum tells a link cut short or
// changed from a good one.
'use strict';

(function (parts) {
  var kPrefix = 'save=';
  // The longest fragment a set's 1,002 bytes can give (deflate adds at most
  // a few bytes to data it cannot shrink); anything longer is refused
  // unread.
  var kLongestPayload = 1024;
  var kLongestFragment = kPrefix.length + Math.ceil(kLongestPayload * 4 / 3);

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
    var crc = parts.crc32(raw);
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
    if (fragment.length > kLongestFragment) {
      return { problem: 'it is ' + fragment.length + ' characters long, far longer than a link to a save set' };
    }
    var payload = fromBase64url(fragment.slice(kPrefix.length));
    if (!payload || payload.length < 5) return { problem: 'it is not one this page makes, or it was cut short' };
    var raw;
    try {
      raw = parts.inflateExactly(payload.subarray(0, payload.length - 4), parts.saveSetFiles.setSize);
    } catch (error) {
      return { problem: 'its data does not unpack to a save set (' + error.message + ')' };
    }
    var end = payload.length - 4;
    var crc = (payload[end] | payload[end + 1] << 8 | payload[end + 2] << 16 | payload[end + 3] << 24) >>> 0;
    if (parts.crc32(raw) !== crc) {
      return { problem: 'its data does not match its checksum' };
    }
    return { files: parts.saveSetFiles.split(raw) };
  }

  parts.shareLink = { fragmentOf: fragmentOf, readFragment: readFragment };
})(window.ZentiloPage = window.ZentiloPage || {});
