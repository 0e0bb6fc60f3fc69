// The game in a real browser: the built site served on 127.0.0.1, the machine's own Chromium in a
// phone's shape (390 x 844 CSS pixels, three device pixels to one, touch), driven by real touches
// and keys the way a person plays:
//   node tests/web/browser-test.mjs SITE_DIR [--shots DIR]
// Chromium is found on PATH (or in $TAV_CHROMIUM); the driver is playwright-core, which downloads
// no browser. Prints one line a check and ends with "browser: N passed, N failed".
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || 'build-web/site');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
const npmDir = path.resolve(process.env.TAV_WEB_NPM || path.join(site, '..', 'npm'));
const {chromium} = createRequire(path.join(npmDir, 'package.json'))('playwright-core');
const {serve} = await import(path.join(here, '..', '..', 'platform', 'web', 'serve.mjs'));

function findChromium() {
  if (process.env.TAV_CHROMIUM) return process.env.TAV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (set TAV_CHROMIUM)');
}

// What the game fetches as its remote configuration, and the page its online button opens.
const served = {config: 0};
const {server, url} = await serve(site, {
  routes: {
    '/test-config.json': (req, res) => {
      ++served.config;
      res.writeHead(200, {'Content-Type': 'application/json', 'Cache-Control': 'no-store'});
      res.end(JSON.stringify({android_version: '1.0', android_app_force_update_status: '0',
                              android_note: 'Served by the browser test', online_game_url: `${base()}online-game.html`}));
    },
    '/big-config.json': (req, res) => {
      // Past the 64 KiB the game takes: a valid object, padded.
      res.writeHead(200, {'Content-Type': 'application/json', 'Cache-Control': 'no-store'});
      res.end(JSON.stringify({android_version: '9.0', online_game_url: `${base()}never.html`, pad: 'x'.repeat(70000)}));
    },
    '/online-game.html': (req, res) => {
      res.writeHead(200, {'Content-Type': 'text/html'});
      res.end('<!doctype html><title>Online game</title><p>Online game');
    },
  },
});
function base() { return url; }

// Chromium's own calls home are refused on this machine's closed network, so they are turned off.
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
});

let passed = 0, failed = 0;
const problems = [];
function check(what, ok, detail = '') {
  if (ok) ++passed;
  else {
    ++failed;
    problems.push(what);
  }
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

const phone = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
                                        hasTouch: true, serviceWorkers: 'allow',
                                        permissions: ['clipboard-read', 'clipboard-write']});
// Counts the page's calls of the vibration API (and passes them on where it exists).
await phone.addInitScript(() => {
  const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
  window.__vibrations = 0;
  navigator.vibrate = function(pattern) {
    ++window.__vibrations;
    return real ? real(pattern) : true;
  };
});
const page = await phone.newPage();
const consoleErrors = [];
const logLines = [];
page.on('console', (m) => {
  logLines.push(m.text());
  if (m.type() === 'error') consoleErrors.push(m.text());
});
page.on('pageerror', (e) => consoleErrors.push(String(e)));

const q = (what) => page.evaluate((w) => window.tavolani.query(w), what);
const state = () => q('state');
async function until(what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}
async function touch(rect) {
  await page.touchscreen.tap(rect.x, rect.y);
}
// A button once it holds still where a tap reaches it (the settings' switches slide into their places
// as the panel opens).
async function settledButton(word) {
  return until(`the "${word}" button to settle`, async () => {
    const a = await q('button:' + word);
    await page.waitForTimeout(250);
    const b = await q('button:' + word);
    return a && b && b.reaches && a.x === b.x && a.y === b.y ? b : null;
  });
}
async function tapButton(word) {
  const r = await until(`a "${word}" button to tap`, async () => {
    const b = await q('button:' + word);
    return b && b.reaches ? b : null;
  });
  await touch(r);
}
// The canvas's own pixels in a square of CSS pixels around a point: the mean colour, now or in the
// picture kept by keepPixels().
function meanColour(x, y, half, kept = false) {
  return page.evaluate(({x, y, half, kept}) => {
    const c = document.getElementById('screen');
    const k = c.width / c.getBoundingClientRect().width;
    const x0 = Math.round((x - half) * k), y0 = Math.round((y - half) * k), n = Math.round(2 * half * k);
    let d;
    if (kept) {
      const all = window.__kept, out = [];
      for (let yy = y0; yy < y0 + n; ++yy)
        for (let xx = x0; xx < x0 + n; ++xx) out.push(...all.data.subarray((yy * all.width + xx) * 4, (yy * all.width + xx) * 4 + 4));
      d = out;
    } else {
      d = c.getContext('2d').getImageData(x0, y0, n, n).data;
    }
    let r = 0, g = 0, b = 0;
    for (let i = 0; i < d.length; i += 4) {
      r += d[i];
      g += d[i + 1];
      b += d[i + 2];
    }
    const m = d.length / 4;
    return [r / m, g / m, b / m];
  }, {x, y, half, kept});
}
function keepPixels() {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    window.__kept = c.getContext('2d').getImageData(0, 0, c.width, c.height);
  });
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
async function shot(name, on = page) {
  if (shots) await on.screenshot({path: path.join(shots, name), scale: 'css'});
}

try {
  // --- The main menu, with the configuration served from the page's own origin.
  await page.goto(`${url}?remote-config-url=/test-config.json&seed=11`);
  await until('the first frame', async () => (await page.evaluate(() => window.tavolani && window.tavolani.ready)) &&
                                           (await state()).frames > 0);
  const first = await page.evaluate(() => performance.getEntriesByName('tavolani-first-frame')[0]?.startTime);
  let s = await state();
  check('the main menu is drawn', s.screen === 'menu' && s.commands > 10, `first frame at ${Math.round(first)} ms`);
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  check('the canvas has the device pixels of the page', size[0] === 1170 && size[1] === 2532, size.join(' x '));
  await until('the configuration', async () => served.config > 0 && (await q('button:play online')) !== null);
  check('the remote configuration came through the browser\'s fetch', served.config === 1);
  await shot('web-phone-menu.png');

  // --- Play vs Computer, Start.
  // Nothing moves on the menu: the page draws nothing until something changes.
  await page.waitForTimeout(500);
  const idleFrom = (await state()).frames;
  await page.waitForTimeout(2000);
  check('an idle menu draws no frames', (await state()).frames - idleFrom <= 1, `${(await state()).frames - idleFrom} in 2 s`);
  check('no sound before the first tap', (await state()).audioRate === 0);

  await tapButton('computer');
  await until('the selection screen', async () => (await state()).screen === 'computer');
  check('"Play vs Computer" opens the selection screen', true);
  s = await until('sound to start', async () => {
    const st = await state();
    return st.audioRate > 0 && st.audioClips > 0 ? st : null;
  }, 5000).catch(() => state());
  check('the first tap starts Web Audio and the button\'s click is made', s.audioRate > 0 && s.audioClips > 0,
        `${s.audioRate} Hz, ${s.audioClips} clips`);
  await tapButton('start');
  await until('the match', async () => (await state()).screen === 'match');
  check('"Start" opens the match', true);
  await page.evaluate(() => window.tavolani.speed(3));

  // --- Roll by tapping the dice until a token is offered, then tap it and look at the pixels.
  // The keys are the desktop's: Space rolls the person's dice.
  await until('the person\'s dice', async () => {
    const close = await q('button:close');
    if (close && close.reaches) await touch(close);  // a promotion before the first roll
    const v = await q('offered');
    return v.diceEnabled && v.dice.reaches;
  }, 30000);
  await page.keyboard.press(' ');
  check('Space rolls the dice', await until('the roll', async () => !(await q('offered')).diceEnabled, 3000).catch(() => false));

  let offered = null;
  let rolls = 1;
  await until('a token offered to the person', async () => {
    const v = await q('offered');
    offered = v.tokens.find((t) => t.offered && t.rect.reaches) || null;
    if (offered) return true;
    const st = await state();
    const close = await q('button:close');
    if (st.dieChoice) {
      const next = await q('person');  // a die button: this check wants a token offered to tap
      if (next.x !== undefined) await touch(next);
    } else if (close && close.reaches) {
      await touch(close);  // a promotion before the first roll
    } else if (v.diceEnabled && v.dice.reaches) {
      await touch(v.dice);
      ++rolls;
    }
    await page.waitForTimeout(100);
    return false;
  }, 90000).catch(() => {});
  check('tapping the dice rolls them until a token is offered', offered !== null, `${rolls} rolls`);
  if (!offered) throw new Error('no token was offered');
    const from = offered.rect;
  await keepPixels();
  await touch(from);
  // A token that may move by either die asks which one first (the die-choice card): the person's.
  let chose = false;
  const moved = await until('the token to arrive', async () => {
    if (!chose && (await state()).dieChoice) {
      const die = await q('person');
      if (die.x !== undefined) {
        await touch(die);
        chose = true;
      }
    }
    const v = await q('offered');
    const t = v.tokens.find((k) => k.token === offered.token);
    return t && Math.hypot(t.rect.x - from.x, t.rect.y - from.y) > 8 ? t : null;
  });
  await until('the move to end', async () => {
    const a = (await q('offered')).tokens.find((k) => k.token === offered.token).rect;
    await page.waitForTimeout(400);
    const b = (await q('offered')).tokens.find((k) => k.token === offered.token).rect;
    return a.x === b.x && a.y === b.y;
  });
  const arrived = (await q('offered')).tokens.find((k) => k.token === offered.token).rect;
  // Where the token was, the canvas now shows something else; where it went, it shows the token
  // where the picture before the tap showed the board.
  const leftBefore = await meanColour(from.x, from.y, 5, true), leftAfter = await meanColour(from.x, from.y, 5);
  const newBefore = await meanColour(arrived.x, arrived.y, 5, true), newAfter = await meanColour(arrived.x, arrived.y, 5);
  check('the tapped token left its place on the canvas', distance(leftBefore, leftAfter) > 40,
        `colour there ${leftBefore.map(Math.round)}, then ${leftAfter.map(Math.round)}`);
  check('the canvas shows the token at its new place', distance(newBefore, newAfter) > 40 && distance(newAfter, leftBefore) < distance(newBefore, leftBefore),
        `${Math.round(Math.hypot(arrived.x - from.x, arrived.y - from.y))} px away: ${newBefore.map(Math.round)}, then ${newAfter.map(Math.round)}`);
  check('the move went through the rules', moved.out === true);
  await shot('web-phone-match.png');

  // --- The back key in a match asks before leaving; leave, back on the main menu.
  await page.evaluate(() => window.tavolani.speed(1));
  await page.keyboard.press('Escape');
  await until('the leave confirmation', async () => (await state()).leave);
  check('the back key (Escape) asks whether to leave the match', true);
  await page.keyboard.press('Escape');
  await until('the confirmation to close', async () => !(await state()).leave);
  check('the back key closes the confirmation again', (await state()).screen === 'match');

  // --- The settings panel: sound off, the back key closes it.
  await page.keyboard.press('Escape');
  await until('the leave confirmation', async () => (await state()).leave);
  await tapButton('yes');
  await until('the main menu', async () => (await state()).screen === 'menu', 20000);
  await until('the menu to take taps', async () => {
    const b = await q('button:setting');
    return b && b.reaches;
  }, 20000);
  await tapButton('setting');
  await until('the settings panel', async () => (await state()).settings);
  s = await state();
  check('the settings panel opens', s.settings, `music ${s.music}, vibrate ${s.vibrate}`);
  await touch(await settledButton('music'));
  await until('the sound to go off', async () => (await state()).music === 0);
  await shot('web-phone-settings.png');
  await page.keyboard.press('Escape');
  await until('the settings panel to close', async () => !(await state()).settings);
  check('sound off is stored and the back key closes the panel', (await state()).music === 0);
  const kept = await page.evaluate(() => localStorage.getItem('tavolani:settings'));
  check('the settings live in local storage in the settings file\'s own format',
        kept && kept.startsWith('tavolani-settings 1\n') && /\ni Music 0\n/.test(kept));

  // --- Typing a name: a tap on the field, the keyboard's letters (any script the font has), Backspace.
  await tapButton('pass');
  const field = await until('the pass-and-play screen to settle', async () => {
    const a = await q('input:0');
    await page.waitForTimeout(250);
    const b = await q('input:0');
    return a && b && b.rect.reaches && a.rect.x === b.rect.x && a.rect.y === b.rect.y ? b : null;
  });
  await touch(field.rect);
  await until('the field to take typing', async () => (await q('typing')) !== null);
  await page.keyboard.type('Zoë Δ');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('!');
  const typed = await q('typing');
  check('a tapped name field takes typing through the page\'s text field', typed && typed.text === 'Zoë!',
        typed ? JSON.stringify(typed.text) : 'no field has focus');
  // Escape ends the typing first, as on the desktop; only the second press is the back key.
  await page.keyboard.press('Escape');
  await until('the typing to end', async () => (await q('typing')) === null);
  check('the first Escape ends the typing and stays on the screen', (await state()).screen !== 'menu');
  await page.keyboard.press('Escape');
  await until('the main menu again', async () => (await state()).screen === 'menu' && (await q('button:setting')).reaches);

  // --- A reload keeps the settings.
  await page.reload();
  await until('the first frame after the reload', async () =>
    (await page.evaluate(() => window.tavolani && window.tavolani.ready)) && (await state()).frames > 0);
  s = await state();
  check('a reload keeps the settings', s.music === 0 && s.screen === 'menu', `music ${s.music}`);
  // The match left through its confirmation was saved beside the settings, and the menu offers it.
  const saved = await page.evaluate(() => localStorage.getItem('tavolani:settings.match'));
  const resume = await q('button:resume');
  check('a reload offers the match left part-way, kept in local storage beside the settings',
        saved && saved.startsWith('tavolani-match 1\nmode cpu\n') && resume && resume.reaches,
        saved ? saved.split('\n').slice(0, 3).join(' / ') : 'no save kept');

  // --- The browser's back button is the back key: on the main menu it asks whether to quit.
  await touch(await q('button:play online').then((b) => ({x: b.x, y: b.y - 400})));  // a tap on the menu's background
  await page.goBack();
  await until('the quit confirmation', async () => (await state()).quit);
  check('the browser\'s back button is the back key', true);
  await page.keyboard.press('Escape');
  await until('the quit confirmation to close', async () => !(await state()).quit);

  // --- Share: where the browser has no share sheet (desktop Linux), the message goes to the clipboard.
  const hasSheet = await page.evaluate(() => typeof navigator.share === 'function');
  await tapButton('share');
  const shared = await until('the shared text', async () => {
    const t = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
    return t.includes('Tavolani') ? t : null;
  }, 5000).catch(() => '');
  check('Share hands the message to the share sheet, else the clipboard', hasSheet || shared.includes('Download And Play'),
        hasSheet ? 'share sheet' : 'clipboard');

  // --- The online button opens its address in a new tab.
  const online = await q('button:play online');
  if (online && !online.reaches) await tapButton('online');  // the globe opens the online panel first
  const tabPromise = phone.waitForEvent('page', {timeout: 10000});
  await tapButton('play online');
  const tab = await tabPromise.catch(() => null);
  check('"Play Online" opens the configured address in a new tab', tab !== null && tab.url().endsWith('/online-game.html'),
        tab ? tab.url() : 'no tab');
  if (tab) await tab.close();
  await page.waitForTimeout(300);
  if (!(await q('button:computer')).reaches) await page.keyboard.press('Escape');  // the online panel
  await until('the menu to take taps again', async () => {
    const b = await q('button:computer');
    return b && b.reaches;
  });

  // --- A damaged settings file in local storage: set aside by the settings store's own rules, the
  // game starts with the defaults; an answer over the size limit is refused as on the desktop.
  await page.evaluate(() => localStorage.setItem('tavolani:settings', 'tavolani-settings 1\ni Music zero\n\u0000\u0000'));
  const damagedLog = logLines.length;
  await page.goto(`${url}?remote-config-url=/big-config.json&seed=11`);
  await until('the first frame', async () => (await page.evaluate(() => window.tavolani && window.tavolani.ready)) &&
                                           (await state()).frames > 0);
  await until('the fetch to end', async () => logLines.slice(damagedLog).some((l) => l.includes('Fetch encountered an error')));
  const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tavolani:settings.corrupt'))
                                            .map((k) => localStorage.getItem(k)));
  s = await state();
  check('damaged settings are kept aside in local storage and the game starts with the defaults',
        aside.some((v) => v.includes('Music zero')) && s.music === 1 &&
        logLines.slice(damagedLog).some((l) => /damaged/.test(l)), `${aside.length} kept aside, music ${s.music}`);
  check('an answer larger than 64 KiB is refused', logLines.slice(damagedLog).some((l) => l.includes('answer larger than 65536 bytes')) &&
        (await q('button:play online')) === null);

  // --- Vibration on, then a whole match, played by the page's own simulated person, to the winner board.
  await tapButton('setting');
  await until('the settings panel', async () => (await state()).settings);
  await touch(await settledButton('vibration'));
  await until('vibration to go on', async () => (await state()).vibrate === 1);
  await page.keyboard.press('Escape');
  await until('the settings panel to close', async () => !(await state()).settings);
  await page.evaluate(() => window.tavolani.speed(30));
  const taps = await page.evaluate(() => window.tavolani.playMatch({gapMs: 30, timeoutMs: 240000}));
  s = await state();
  check('the simulated person plays a whole match to the winner board', s.screen === 'winner', `${taps} taps`);
  await page.evaluate(() => window.tavolani.speed(1));
  await page.waitForTimeout(800);
  await shot('web-phone-winner.png');
  const buzzes = await page.evaluate(() => window.__vibrations);
  check('with vibration on, the person\'s turns vibrate through the page\'s vibration call', buzzes > 0 && s.vibrations === buzzes,
        `${buzzes} calls`);
  check('no error in the console', consoleErrors.length === 0, consoleErrors.slice(0, 3).join(' | '));

  // --- Offline once loaded: the service worker answers for every file.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await phone.setOffline(true);
  await page.reload();
  await until('the first frame offline', async () =>
    (await page.evaluate(() => window.tavolani && window.tavolani.ready)) && (await state()).frames > 0, 20000);
  check('offline, the page comes from the service worker and the menu is drawn', (await state()).screen === 'menu');
  await phone.setOffline(false);
} catch (e) {
  check('the walk through the game', false, e.message);
  await shot('failure.png').catch(() => {});
  console.log(logLines.slice(-25).join('\n'));
}

// --- A desktop browser's window: as the desktop's window, a wide one shows the landscape screen of
// the window's own shape, with no bars beside it, and a mouse click taps.
try {
  const wide = await browser.newContext({viewport: {width: 1280, height: 800}, deviceScaleFactor: 1});
  const desk = await wide.newPage();
  desk.on('pageerror', (e) => consoleErrors.push(String(e)));
  await desk.goto(`${url}?seed=3`);
  await desk.waitForFunction(() => window.tavolani && window.tavolani.ready && window.tavolani.query('state').frames > 0);
  const px = await desk.evaluate(() => {
    const c = document.getElementById('screen').getContext('2d');
    const at = (x, y) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3));
    return {left: at(20, 400), right: at(1260, 400), screen: at(640, 400)};
  });
  check('a wide window shows the landscape screen edge to edge, no bars', [px.left, px.right, px.screen].every((p) => p.some((v) => v > 20)),
        `left edge ${px.left}, right edge ${px.right}, middle ${px.screen}`);
  await shot('web-desktop-menu.png', desk);
  const b = await desk.evaluate(() => window.tavolani.query('button:computer'));
  await desk.mouse.click(b.x, b.y);
  await desk.waitForFunction(() => window.tavolani.query('state').screen === 'computer');
  check('a mouse click taps', true);
  // The selection grows with a spring as it opens: its Start button is clicked once it holds still.
  let start = null;
  for (let i = 0; i < 40 && !start; ++i) {
    const a = await desk.evaluate(() => window.tavolani.query('button:start'));
    await desk.waitForTimeout(250);
    const b = await desk.evaluate(() => window.tavolani.query('button:start'));
    if (a && b && b.reaches && a.x === b.x && a.y === b.y) start = b;
  }
  if (!start) throw new Error('the Start button did not settle');
  await desk.mouse.click(start.x, start.y);
  await desk.waitForFunction(() => window.tavolani.query('state').screen === 'match');
  await desk.waitForTimeout(1500);
  await shot('web-desktop-match.png', desk);
  await wide.close();
} catch (e) {
  check('a desktop browser\'s window', false, e.message);
}

// --- The installable app: a manifest with the painted icons and a portrait phone orientation.
try {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const icons = manifest.icons.map((i) => fs.statSync(path.join(site, i.src)).size > 1000);
  check('the manifest names painted icons that exist', icons.length >= 2 && icons.every(Boolean));
} catch (e) {
  check('the manifest names painted icons that exist', false, e.message);
}

await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
