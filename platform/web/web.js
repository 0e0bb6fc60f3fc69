// The page's side of the browser back end, linked into the module as a library: a 2D canvas that
// keeps the bitmaps C++ makes and plays each frame's list of draw commands, the page's events handed
// to C++ (pointer and touch presses, keys, the text field of a focused input, the browser's back
// button, resizes, going on and off line), the animation-frame loop, Web Audio, fetch, local
// storage, share, clipboard, vibration and the screen wake lock.

mergeInto(LibraryManager.library, {
  $TAVW: {
    canvas: null,
    ctx: null,
    measure: null,
    bitmaps: [],
    audio: null,
    gain: null,
    volume: 1,
    clips: {},
    voices: [],
    fetches: {},
    stored: {},
    raf: 0,
    timer: 0,
    quit: false,
    wantText: false,
    afterGesture: null,
    backArmed: false,
    wakeLock: null,
    keepAwake: false,
    prefix: 'tavolani:',

    // Runs fn now when the page may open windows or share (a user's gesture is under way), else at
    // the end of the gesture that is starting: a touch grants that only when the finger lifts.
    withActivation: function(fn) {
      const ua = navigator.userActivation;
      if (!ua || ua.isActive) fn();
      else TAVW.afterGesture = fn;
    },
    gestureEnded: function() {
      const fn = TAVW.afterGesture;
      TAVW.afterGesture = null;
      if (fn) fn();
    },
    // Browsers start sound only after a tap or a key.
    startAudio: function() {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      if (!TAVW.audio) {
        TAVW.audio = new AC();
        TAVW.gain = TAVW.audio.createGain();
        TAVW.gain.gain.value = TAVW.volume * 0.8;
        TAVW.gain.connect(TAVW.audio.destination);
        TAVW.audio.onstatechange = function() { TAVW.frameSoon(); };
      }
      if (TAVW.audio.state === 'suspended') TAVW.audio.resume().catch(function() {});
    },
    // Chrome skips history entries that a page added without a user's gesture, so the entry that
    // turns the browser's back button into the game's back key is added at a tap.
    armBack: function() {
      if (TAVW.backArmed) return;
      TAVW.backArmed = true;
      history.pushState({tavolani: 1}, '');
    },
    text: function(s) {
      const n = lengthBytesUTF8(s) + 1;
      const p = stackAlloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    frameSoon: function() {
      if (TAVW.quit) return;
      if (TAVW.timer) {
        clearTimeout(TAVW.timer);
        TAVW.timer = 0;
      }
      if (!TAVW.raf) TAVW.raf = requestAnimationFrame(TAVW.tick);
    },
    tick: function() {
      TAVW.raf = 0;
      if (TAVW.quit) return;
      const wait = _tavw_frame(performance.now());
      if (TAVW.quit) return;
      if (wait <= 0) TAVW.raf = requestAnimationFrame(TAVW.tick);
      else TAVW.timer = setTimeout(function() {
        TAVW.timer = 0;
        TAVW.frameSoon();
      }, wait);
    },
    resize: function() {
      const c = TAVW.canvas;
      const dpr = window.devicePixelRatio || 1;
      const r = c.getBoundingClientRect();
      const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
      if (c.width !== w) c.width = w;
      if (c.height !== h) c.height = h;
      _tavw_resize(w, h, r.width, r.height);
      TAVW.frameSoon();
    },
    wrap: function(ctx, text, width) {
      const lines = [];
      for (const para of text.split('\n')) {
        if (width <= 0) {
          lines.push(para);
          continue;
        }
        let line = '';
        for (const word of para.split(' ')) {
          const next = line ? line + ' ' + word : word;
          if (line && ctx.measureText(next).width > width) {
            lines.push(line);
            line = word;
          } else {
            line = next;
          }
          // A word longer than the width is broken where it must be.
          while (ctx.measureText(line).width > width && line.length > 1) {
            let cut = line.length - 1;
            while (cut > 1 && ctx.measureText(line.slice(0, cut)).width > width) --cut;
            lines.push(line.slice(0, cut));
            line = line.slice(cut);
          }
        }
        lines.push(line);
      }
      return lines;
    },
  },

  tavw_page_start__deps: ['$TAVW'],
  tavw_page_start: function() {
    performance.mark('tavolani-scene-built');
    const canvas = document.getElementById('screen');
    TAVW.canvas = canvas;
    TAVW.ctx = canvas.getContext('2d', {alpha: false});
    TAVW.measure = document.createElement('canvas').getContext('2d');
    TAVW.field = document.getElementById('typing');

    window.addEventListener('resize', TAVW.resize);
    if (window.ResizeObserver) new ResizeObserver(TAVW.resize).observe(canvas);
    TAVW.resize();

    const press = function(e) {
      // Only the first finger taps, as on the desktop; a press is a tap, the way a phone's is.
      if (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;
      e.preventDefault();
      TAVW.startAudio();
      TAVW.armBack();
      const r = canvas.getBoundingClientRect();
      _tavw_pointer(e.clientX - r.left, e.clientY - r.top);
      TAVW.frameSoon();
    };
    canvas.addEventListener('pointerdown', press);
    // The press has been taken; the mouse's own copy of it would move the focus away from typing.
    canvas.addEventListener('mousedown', function(e) { e.preventDefault(); });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    const ended = function() {
      TAVW.startAudio();
      TAVW.gestureEnded();
    };
    window.addEventListener('pointerup', ended);
    window.addEventListener('touchend', ended);
    window.addEventListener('click', ended);
    window.addEventListener('keyup', ended);

    window.addEventListener('keydown', function(e) {
      if (e.isComposing) return;
      TAVW.startAudio();
      TAVW.armBack();
      // Typing and deleting in the text field are its own; the keys of the game are not.
      if (e.target === TAVW.field && (e.key === 'Backspace' || e.key.length === 1) && e.key !== ' ') return;
      if (e.target === TAVW.field && e.key === ' ') return;
      const sp = stackSave();
      const taken = _tavw_key(TAVW.text(e.key), e.shiftKey ? 1 : 0);
      stackRestore(sp);
      if (taken) e.preventDefault();
      TAVW.frameSoon();
    });
    window.addEventListener('popstate', function() {
      TAVW.backArmed = false;
      const sp = stackSave();
      _tavw_key(TAVW.text('GoBack'), 0);
      stackRestore(sp);
      TAVW.frameSoon();
    });

    const field = TAVW.field;
    field.addEventListener('input', function() {
      const sp = stackSave();
      const now = UTF8ToString(_tavw_text(TAVW.text(field.value)));
      stackRestore(sp);
      if (field.value !== now) field.value = now;
      TAVW.frameSoon();
    });
    field.addEventListener('blur', function() {
      // A tap on the canvas moves the page's focus; typing goes on while the game wants it.
      if (TAVW.wantText) setTimeout(function() { if (TAVW.wantText) field.focus({preventScroll: true}); }, 0);
    });

    const wake = function() {
      _tavw_wake();
      TAVW.frameSoon();
    };
    window.addEventListener('online', wake);
    window.addEventListener('offline', wake);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'visible') {
        if (TAVW.keepAwake) _tavw_keep_awake_again();
        wake();
      }
    });
    TAVW.frameSoon();
  },

  tavw_keep_awake_again__deps: ['$TAVW'],
  tavw_keep_awake_again: function() {
    if (!TAVW.keepAwake || !navigator.wakeLock || TAVW.wakeLock) return;
    navigator.wakeLock.request('screen').then(function(lock) {
      TAVW.wakeLock = lock;
      lock.addEventListener('release', function() { TAVW.wakeLock = null; });
    }).catch(function() {});
  },

  tavw_bitmap_new__deps: ['$TAVW'],
  tavw_bitmap_new: function(id, ptr, w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    // A view of the module's memory: the canvas copies the pixels once, as it takes them.
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0);
    TAVW.bitmaps[id] = c;
  },

  tavw_bitmap_free__deps: ['$TAVW'],
  tavw_bitmap_free: function(id) {
    const c = TAVW.bitmaps[id];
    if (c) {
      c.width = c.height = 0;  // gives its pixels back at once
      delete TAVW.bitmaps[id];
    }
  },

  tavw_text_new__deps: ['$TAVW'],
  tavw_text_new: function(id, textPtr, px, bold, wrapWidth, align, r, g, b, outline, out) {
    const text = UTF8ToString(textPtr);
    const font = (bold ? 'bold ' : '') + px + 'px "DejaVu Sans"';
    const m = TAVW.measure;
    m.font = font;
    const lines = TAVW.wrap(m, text, wrapWidth);
    // DejaVu's ascent and descent, as the desktop's text lays out lines.
    const ascent = Math.round(px * 0.928), lineH = Math.ceil(px * 1.164);
    let width = 1;
    const widths = lines.map(function(l) { return m.measureText(l).width; });
    for (const lw of widths) width = Math.max(width, Math.ceil(lw));
    const margin = outline ? Math.ceil(Math.max(1, px / 14)) : 0;
    const c = document.createElement('canvas');
    c.width = width + 2 * margin;
    c.height = lines.length * lineH + 2 * margin;
    const ctx = c.getContext('2d');
    ctx.font = font;
    ctx.textBaseline = 'alphabetic';
    const x0 = function(i) {
      if (align === 0) return margin;
      if (align === 2) return margin + width - widths[i];
      return margin + (width - widths[i]) / 2;
    };
    if (outline) {
      // A dark rim keeps light text readable on any picture below it.
      ctx.fillStyle = 'rgba(20,20,28,0.85)';
      for (let k = 0; k < 8; ++k) {
        const a = k * Math.PI / 4, dx = margin * Math.cos(a), dy = margin * Math.sin(a);
        lines.forEach(function(l, i) { ctx.fillText(l, x0(i) + dx, margin + i * lineH + ascent + dy); });
      }
    }
    ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    lines.forEach(function(l, i) { ctx.fillText(l, x0(i), margin + i * lineH + ascent); });
    TAVW.bitmaps[id] = c;
    HEAP32[out >> 2] = c.width;
    HEAP32[(out >> 2) + 1] = c.height;
    HEAP32[(out >> 2) + 2] = margin;
  },

  tavw_text_width__deps: ['$TAVW'],
  tavw_text_width: function(textPtr, px, bold) {
    TAVW.measure.font = (bold ? 'bold ' : '') + px + 'px "DejaVu Sans"';
    return TAVW.measure.measureText(UTF8ToString(textPtr)).width;
  },

  tavw_draw__deps: ['$TAVW'],
  tavw_draw: function(ptr, count) {
    const f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * 9);
    const ctx = TAVW.ctx, bm = TAVW.bitmaps, canvas = TAVW.canvas;
    for (let i = 0; i < count * 9; i += 9) {
      switch (f[i]) {
        case 0:
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = 1;
          ctx.fillStyle = '#000';
          ctx.fillRect(0, 0, canvas.width, canvas.height);
          break;
        case 1: {
          const b = bm[f[i + 1]];
          if (!b) break;
          const cx = f[i + 3], cy = f[i + 4], w = f[i + 5], h = f[i + 6], angle = f[i + 7], flip = f[i + 8];
          ctx.globalAlpha = f[i + 2];
          if (angle === 0 && flip === 0) {
            ctx.drawImage(b, cx - w / 2, cy - h / 2, w, h);
          } else {
            const c = Math.cos(angle), s = Math.sin(angle), k = flip ? -1 : 1;
            ctx.setTransform(c, s, -s * k, c * k, cx, cy);
            ctx.drawImage(b, -w / 2, -h / 2, w, h);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
          }
          break;
        }
        case 2:
          ctx.globalAlpha = Math.min(1, Math.max(0, f[i + 4]));
          ctx.fillStyle = 'rgb(' + Math.round(f[i + 1] * 255) + ',' + Math.round(f[i + 2] * 255) + ',' +
                          Math.round(f[i + 3] * 255) + ')';
          ctx.fillRect(f[i + 5], f[i + 6], f[i + 7], f[i + 8]);
          break;
        case 3:
          ctx.save();
          ctx.beginPath();
          ctx.rect(f[i + 5], f[i + 6], f[i + 7], f[i + 8]);
          ctx.clip();
          break;
        case 4:
          ctx.restore();
          break;
      }
    }
    ctx.globalAlpha = 1;
  },

  tavw_first_frame: function() {
    performance.mark('tavolani-first-frame');
  },

  tavw_audio_rate__deps: ['$TAVW'],
  tavw_audio_rate: function() {
    return TAVW.audio && TAVW.audio.state === 'running' ? TAVW.audio.sampleRate : 0;
  },

  tavw_audio_clips__deps: ['$TAVW'],
  tavw_audio_clips: function() {
    return Object.keys(TAVW.clips).length;
  },

  tavw_audio_has__deps: ['$TAVW'],
  tavw_audio_has: function(name) {
    return UTF8ToString(name) in TAVW.clips ? 1 : 0;
  },

  tavw_audio_clip__deps: ['$TAVW'],
  tavw_audio_clip: function(name, ptr, samples, rate) {
    const buf = TAVW.audio.createBuffer(1, Math.max(samples, 1), rate);
    const ch = buf.getChannelData(0);
    const pcm = HEAP16.subarray(ptr >> 1, (ptr >> 1) + samples);
    for (let i = 0; i < samples; ++i) ch[i] = pcm[i] / 32768;
    TAVW.clips[UTF8ToString(name)] = buf;
  },

  tavw_audio_play__deps: ['$TAVW'],
  tavw_audio_play: function(name, volume) {
    const a = TAVW.audio;
    if (!a || a.state !== 'running') return;
    const buf = TAVW.clips[UTF8ToString(name)];
    TAVW.volume = volume;
    TAVW.gain.gain.value = volume * 0.8;
    if (!buf || TAVW.voices.length >= 16) return;
    const s = a.createBufferSource();
    s.buffer = buf;
    s.connect(TAVW.gain);
    s.onended = function() {
      const i = TAVW.voices.indexOf(s);
      if (i >= 0) TAVW.voices.splice(i, 1);
    };
    TAVW.voices.push(s);
    s.start();
  },

  tavw_audio_volume__deps: ['$TAVW'],
  tavw_audio_volume: function(volume) {
    TAVW.volume = volume;
    if (TAVW.gain) TAVW.gain.gain.value = volume * 0.8;
  },

  tavw_audio_stop__deps: ['$TAVW'],
  tavw_audio_stop: function() {
    for (const s of TAVW.voices) {
      try { s.stop(); } catch (e) {}
    }
    TAVW.voices = [];
  },

  tavw_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  tavw_can_vibrate: function() {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  tavw_keep_awake__deps: ['$TAVW', 'tavw_keep_awake_again'],
  tavw_keep_awake: function(on) {
    TAVW.keepAwake = !!on;
    if (on) _tavw_keep_awake_again();
    else if (TAVW.wakeLock) TAVW.wakeLock.release().catch(function() {});
  },

  tavw_online: function() {
    return navigator.onLine ? 1 : 0;
  },

  tavw_locale: function(out, size) {
    stringToUTF8(navigator.language || 'C', out, size);
  },

  tavw_open__deps: ['$TAVW'],
  tavw_open: function(address) {
    const url = UTF8ToString(address);
    TAVW.withActivation(function() { window.open(url, '_blank', 'noopener'); });
  },

  tavw_clipboard__deps: ['$TAVW'],
  tavw_clipboard: function(textPtr) {
    const text = UTF8ToString(textPtr);
    const old = function() {
      const t = document.createElement('textarea');
      t.value = text;
      document.body.appendChild(t);
      t.select();
      try { document.execCommand('copy'); } catch (e) {}
      t.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(old);
    else old();
  },

  tavw_share__deps: ['$TAVW', 'tavw_clipboard'],
  tavw_share: function(titlePtr, textPtr) {
    if (!navigator.share) {
      _tavw_clipboard(textPtr);
      return 0;
    }
    const data = {title: UTF8ToString(titlePtr), text: UTF8ToString(textPtr)};
    TAVW.withActivation(function() { navigator.share(data).catch(function() {}); });
    return 1;
  },

  tavw_quit__deps: ['$TAVW'],
  tavw_quit: function() {
    TAVW.quit = true;
    try { window.close(); } catch (e) {}
    const note = document.getElementById('closed');
    if (note) note.hidden = false;
  },

  tavw_focus_text__deps: ['$TAVW'],
  tavw_focus_text: function(on, textPtr, x, y, w, h) {
    const field = TAVW.field;
    TAVW.wantText = !!on;
    if (on) {
      field.value = UTF8ToString(textPtr);
      field.style.left = x + 'px';
      field.style.top = y + 'px';
      field.style.width = Math.max(w, 1) + 'px';
      field.style.height = Math.max(h, 1) + 'px';
      field.focus({preventScroll: true});
    } else if (document.activeElement === field) {
      field.blur();
    }
  },

  tavw_fetch__deps: ['$TAVW', 'malloc', 'free'],
  tavw_fetch: function(id, urlPtr, timeoutMs, maxBytes) {
    const url = UTF8ToString(urlPtr);
    const ctl = new AbortController();
    const job = {ctl: ctl, timedOut: false};
    TAVW.fetches[id] = job;
    job.timer = setTimeout(function() {
      job.timedOut = true;
      ctl.abort();
    }, timeoutMs);
    // Kinds as C++ numbers them: 0 none, 1 bad address, 2 transport, 3 timed out, 4 too large, 5 status.
    const finish = function(kind, status, bytes, message) {
      clearTimeout(job.timer);
      if (TAVW.fetches[id] !== job) return;  // cancelled
      delete TAVW.fetches[id];
      const n = bytes ? bytes.length : 0;
      const body = _malloc(Math.max(n, 1));
      if (n) HEAPU8.set(bytes, body);
      const msg = message || '';
      const len = lengthBytesUTF8(msg) + 1;
      const text = _malloc(len);
      stringToUTF8(msg, text, len);
      _tavw_fetch_done(id, kind, status, body, n, text);
      _free(body);
      _free(text);
      TAVW.frameSoon();
    };
    (async function() {
      let res = null;
      try {
        res = await fetch(url, {signal: ctl.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow'});
        if (res.url && !/^https?:\/\//i.test(res.url)) return finish(1, 0, null, 'not an http or https address');
        const declared = Number(res.headers.get('content-length'));
        if (declared > maxBytes) {
          ctl.abort();
          return finish(4, res.status);
        }
        const parts = [];
        let total = 0;
        if (res.body) {
          const reader = res.body.getReader();
          for (;;) {
            const part = await reader.read();
            if (part.done) break;
            total += part.value.length;
            if (total > maxBytes) {
              ctl.abort();
              return finish(4, res.status);
            }
            parts.push(part.value);
          }
        }
        const body = new Uint8Array(total);
        let at = 0;
        for (const p of parts) {
          body.set(p, at);
          at += p.length;
        }
        if (res.status < 200 || res.status > 299) return finish(5, res.status);
        finish(0, res.status, body);
      } catch (e) {
        finish(job.timedOut ? 3 : 2, res ? res.status : 0, null, String((e && e.message) || e));
      }
    })();
  },

  tavw_fetch_cancel__deps: ['$TAVW'],
  tavw_fetch_cancel: function(id) {
    const job = TAVW.fetches[id];
    if (!job) return;
    delete TAVW.fetches[id];
    clearTimeout(job.timer);
    job.ctl.abort();
  },

  tavw_storage_restore__deps: ['$TAVW', '$FS'],
  tavw_storage_restore: function(dirPtr) {
    const dir = UTF8ToString(dirPtr);
    FS.mkdirTree(dir);
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (!key.startsWith(TAVW.prefix)) continue;
        const name = key.slice(TAVW.prefix.length);
        if (!name || name.indexOf('/') >= 0 || name === '.' || name === '..') continue;
        // Kept as one character per byte, so that any file, a damaged one too, comes back as it was.
        const s = localStorage.getItem(key);
        const bytes = new Uint8Array(s.length);
        for (let k = 0; k < s.length; ++k) bytes[k] = s.charCodeAt(k) & 255;
        FS.writeFile(dir + '/' + name, bytes);
        const st = FS.stat(dir + '/' + name);
        TAVW.stored[name] = st.ino + ':' + st.size + ':' + Number(st.mtime);
      }
    } catch (e) {
      console.warn('Tavolani: the settings kept in this browser could not be read: ' + e);
    }
  },

  tavw_storage_flush__deps: ['$TAVW', '$FS'],
  tavw_storage_flush: function(dirPtr) {
    const dir = UTF8ToString(dirPtr);
    let names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    const seen = {};
    for (const name of names) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (!FS.isFile(st.mode)) continue;
      seen[name] = true;
      // A write replaces the file (a new node), so its node, size and time tell a change.
      const sig = st.ino + ':' + st.size + ':' + Number(st.mtime);
      if (TAVW.stored[name] === sig) continue;
      const bytes = FS.readFile(path);
      let s = '';
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      try {
        localStorage.setItem(TAVW.prefix + name, s);
        TAVW.stored[name] = sig;
      } catch (e) {
        console.error('Tavolani: ' + name + ' could not be kept in this browser: ' + e);
      }
    }
    for (const name in TAVW.stored) {
      if (seen[name]) continue;
      try { localStorage.removeItem(TAVW.prefix + name); } catch (e) {}
      delete TAVW.stored[name];
    }
  },

  tavw_console: function(error, text) {
    const line = 'tavolani: ' + UTF8ToString(text);
    if (error) console.warn(line);
    else console.log(line);
  },

  tavw_page_parameter: function(name, out, size) {
    stringToUTF8(new URLSearchParams(location.search).get(UTF8ToString(name)) || '', out, size);
  },

  tavw_same_origin: function(address, out, size) {
    let href = '';
    try {
      const u = new URL(UTF8ToString(address), location.href);
      if (u.origin === location.origin) href = u.href;
    } catch (e) {}
    stringToUTF8(href, out, size);
  },
});
