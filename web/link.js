// A game as a link: the page's address, then `#g=1.` and the replay file's bytes compressed
// with raw deflate, in base64url without padding. The fragment never reaches a server. The
// page uses this; node's tests load the same file.
var QuarnelLink = (function () {
  'use strict';
  const Version = 1;
  const Prefix = '#g=';
  // Inflated no further than this: a link is no way to fill a player's memory.
  const Limit = 1 << 20;
  const Alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

  // What is wrong with a link, in words for the player.
  function fault(text) {
    const e = new Error(text);
    e.quarnelLink = true;
    return e;
  }

  function encode(bytes) {
    let out = '';
    let i = 0;
    for (; i + 2 < bytes.length; i += 3) {
      const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
      out += Alphabet[n >> 18] + Alphabet[(n >> 12) & 63] + Alphabet[(n >> 6) & 63] + Alphabet[n & 63];
    }
    if (i + 1 === bytes.length) {
      const n = bytes[i] << 16;
      out += Alphabet[n >> 18] + Alphabet[(n >> 12) & 63];
    } else if (i + 2 === bytes.length) {
      const n = (bytes[i] << 16) | (bytes[i + 1] << 8);
      out += Alphabet[n >> 18] + Alphabet[(n >> 12) & 63] + Alphabet[(n >> 6) & 63];
    }
    return out;
  }

  function decode(text) {
    const bytes = new Uint8Array(Math.floor(text.length * 3 / 4));
    let bits = 0;
    let count = 0;
    let o = 0;
    for (let i = 0; i < text.length; i++) {
      const v = Alphabet.indexOf(text[i]);
      if (v < 0) {
        throw fault('character ' + (i + 1) + ' of the game in the link (' +
                    JSON.stringify(text[i]) + ') is not one a link of a game holds');
      }
      bits = (bits << 6) | v;
      count += 6;
      if (count >= 8) {
        count -= 8;
        bytes[o++] = (bits >> count) & 255;
      }
    }
    // One character left over carries less than a byte: the end of the link is missing.
    if (text.length % 4 === 1) throw fault('the link is cut short');
    return bytes;
  }

  // All the chunks of a stream's reader, joined; more than `limit` bytes is a fault, said
  // before the rest is read.
  function drain(reader, limit) {
    const chunks = [];
    let total = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) return;
        total += step.value.length;
        if (total > limit) {
          reader.cancel().catch(function () {});
          throw fault('the game in the link is larger than ' + (limit >> 20) + ' MiB');
        }
        chunks.push(step.value);
        return next();
      });
    }
    return next().then(function () {
      const all = new Uint8Array(total);
      let at = 0;
      for (const c of chunks) {
        all.set(c, at);
        at += c.length;
      }
      return all;
    });
  }

  function through(kind, bytes, limit) {
    const stream = kind === 'deflate' ? new CompressionStream('deflate-raw')
                                      : new DecompressionStream('deflate-raw');
    const writer = stream.writable.getWriter();
    // The writer's own failure is the reader's as well: said once, from the reader.
    writer.write(bytes).catch(function () {});
    writer.close().catch(function () {});
    return drain(stream.readable.getReader(), limit);
  }

  function bytesOf(text) {
    return typeof text === 'string' ? new TextEncoder().encode(text) : text;
  }

  // The link of a replay file's text (a string or its bytes), for the page at `address`.
  function make(address, text) {
    return through('deflate', bytesOf(text), Infinity).then(function (packed) {
      return address.replace(/#.*$/, '') + Prefix + Version + '.' + encode(packed);
    });
  }

  function fragmentOf(address) {
    return String(address).replace(/^[^#]*/, '');
  }
  // Whether an address (or its fragment) holds a game at all.
  function holdsGame(address) {
    return fragmentOf(address).startsWith(Prefix);
  }

  // The replay file's bytes from a link or its fragment; a link that cannot give them is
  // rejected with what is wrong, in words (error.quarnelLink is then true).
  function read(address) {
    return Promise.resolve().then(function () {
      const fragment = fragmentOf(address);
      if (!holdsGame(fragment)) throw fault('the link holds no game');
      const body = fragment.slice(Prefix.length);
      const dot = body.indexOf('.');
      const version = dot < 0 ? '' : body.slice(0, dot);
      if (!/^[1-9][0-9]{0,8}$/.test(version)) throw fault('the link does not say its version');
      if (Number(version) > Version) {
        throw fault('the link is of a newer version of the game (' + version + ') than this ' +
                    'page reads (' + Version + '): open it with a newer version');
      }
      const payload = body.slice(dot + 1);
      if (payload === '') throw fault('the link holds no game');
      return through('inflate', decode(payload), Limit).catch(function (e) {
        if (e.quarnelLink) throw e;
        throw fault('the game in the link is damaged or cut short (' + e.message + ')');
      });
    });
  }

  return {Version: Version, Limit: Limit, make: make, read: read, holdsGame: holdsGame,
          encode: encode, decode: decode};
})();
if (typeof module === 'object' && module.exports) module.exports = QuarnelLink;
