// The icon painter's file writer: a PNG made with Node's zlib (the painter runs under Node while
// the web version is built).
mergeInto(LibraryManager.library, {
  tavw_write_png: function(pathPtr, w, h, ptr) {
    const px = HEAPU8.subarray(ptr, ptr + w * h * 4);
    const zlib = require('zlib'), fs = require('fs');
    const table = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
    const crc = function(buf) {
      let c = -1;
      for (const b of buf) c = table[(c ^ b) & 255] ^ (c >>> 8);
      return (c ^ -1) >>> 0;
    };
    const chunk = function(type, data) {
      const head = Buffer.alloc(8);
      head.writeUInt32BE(data.length, 0);
      head.write(type, 4, 'ascii');
      const tail = Buffer.alloc(4);
      tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
      return Buffer.concat([head, data, tail]);
    };
    const raw = Buffer.alloc((w * 4 + 1) * h);
    for (let y = 0; y < h; ++y) raw.set(px.subarray(y * w * 4, (y + 1) * w * 4), y * (w * 4 + 1) + 1);
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(w, 0);
    ihdr.writeUInt32BE(h, 4);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    fs.writeFileSync(UTF8ToString(pathPtr), Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
      chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]));
  },
});
