// Inflating with a ceiling: the deflated bytes go to the inflater a small
// piece at a time and the output is counted as it comes, so data that
// unpacks to far more than it may (a zip bomb, a crafted link) is stopped
// after at most one piece's worth of work, a few milliseconds, instead of
// being unpacked whole first.
'use strict';

(function (parts) {
  // Deflate expands a byte to at most 1,032, so a piece gives at most about
  // 1 MiB past the ceiling before it is stopped.
  var kPiece = 1024;

  // The bytes `deflated` unpacks to, when they are exactly `size` bytes;
  // else throws an Error saying what was wrong.
  function inflateExactly(deflated, size) {
    var out = new Uint8Array(size);
    var length = 0;
    var tooLong = false;
    var inflater = new fflate.Inflate(function (chunk) {
      if (length + chunk.length > size) {
        tooLong = true;
        return;
      }
      out.set(chunk, length);
      length += chunk.length;
    });
    // The last piece is pushed as the end, where a stream cut short throws.
    for (var at = 0; at < deflated.length && !tooLong; at += kPiece) {
      var end = Math.min(deflated.length, at + kPiece);
      inflater.push(deflated.subarray(at, end), end === deflated.length);
    }
    if (tooLong) throw new Error('it unpacks to more than its ' + size + ' bytes');
    if (length !== size) throw new Error('it unpacks to ' + length + ' bytes, not ' + size);
    return out;
  }

  parts.inflateExactly = inflateExactly;
})(window.ZentiloPage = window.ZentiloPage || {});
