// The page around the module: waits for the web font before the game starts (text is made once per
// size, so it must not be made with a stand-in font), registers the service worker that keeps the
// game playable offline, and offers the page's own scripts a look at the game (window.tavolani):
// what is shown, where, and a simulated person that taps through a whole match by real touches.
'use strict';

var Module = {
  preRun: [function() {
    Module.addRunDependency('fonts');
    const done = function() { Module.removeRunDependency('fonts'); };
    const fonts = Promise.all([document.fonts.load('20px "DejaVu Sans"'), document.fonts.load('bold 20px "DejaVu Sans"')]);
    // A font that cannot come (offline before it was ever kept) must not keep the game from starting.
    Promise.race([fonts, new Promise(function(r) { setTimeout(r, 4000); })]).then(done, done);
  }],
  onRuntimeInitialized: function() { performance.mark('tavolani-module-ready'); },
  postRun: [function() { window.tavolani.ready = true; }],
};

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('Tavolani: no offline play: ' + e); });
  });
}

window.tavolani = {
  ready: false,
  // "state", "offered", "person", "button:<word>" or "node:<path>".
  query: function(what) { return JSON.parse(Module.ccall('tavw_query', 'string', ['string'], [what])); },
  speed: function(s) { Module._tavw_set_speed(s); },
  // Draws the screen n times over and gives the milliseconds each took on this side of the page
  // (the frame's draw list, its commands and the canvas calls), sorted.
  benchDraw: function(n) {
    const ms = [];
    for (let i = 0; i < n; ++i) ms.push(Module._tavw_bench_draw());
    return ms.sort(function(a, b) { return a - b; });
  },
  // Sizes of the module's memory, the script's heap (where the browser tells it) and the pictures.
  memory: function() {
    const s = window.tavolani.query('state');
    return {wasmBytes: Module.HEAPU8.length, jsHeapBytes: performance.memory ? performance.memory.usedJSHeapSize : null,
            pictureBytes: s.pictureBytes, bitmaps: s.bitmaps};
  },
  // A touch at a point of the page, through the page's own event handling.
  touch: function(x, y) {
    const canvas = document.getElementById('screen');
    const init = {clientX: x, clientY: y, bubbles: true, cancelable: true, isPrimary: true, pointerId: 1,
                  pointerType: 'touch', button: 0, buttons: 1};
    canvas.dispatchEvent(new PointerEvent('pointerdown', init));
    canvas.dispatchEvent(new PointerEvent('pointerup', Object.assign({}, init, {buttons: 0})));
  },
  // The simulated person: from the menu into a match against the computer, then the first thing
  // offered each time, up to the winner board. Resolves with the number of taps made.
  playMatch: function(options) {
    const o = Object.assign({gapMs: 40, timeoutMs: 600000}, options || {});
    const t = window.tavolani;
    return new Promise(function(resolve, reject) {
      const start = performance.now();
      let taps = 0, last = 0;
      const step = function() {
        const next = t.query('person');
        if (next.done) return resolve(taps);
        if (performance.now() - start > o.timeoutMs) return reject(new Error('the match did not end in time'));
        if (next.x !== undefined && performance.now() - last >= o.gapMs) {
          t.touch(next.x, next.y);
          last = performance.now();
          ++taps;
        }
        setTimeout(step, 10);
      };
      step();
    });
  },
};
