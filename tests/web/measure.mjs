// Figures of the web version in headless Chromium, after tests/web/run.sh has built it and installed
// the driver: node tests/web/measure.mjs [SITE_DIR]
//  - what the page downloads (module, script, font, page), as built and compressed (gzip -9 as the
//    local server sends it, brotli for comparison);
//  - navigation to the first drawn frame of the main menu, over ten loads in fresh browser contexts;
//  - the time to draw one frame of a four-side match screen on the page's side (the draw list, the
//    commands and the canvas calls; the browser rasterises afterwards, on its own threads);
//  - memory after a whole match played by the page's simulated person.
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || 'build-web/site');
const {chromium} = createRequire(path.join(site, '..', 'npm', 'package.json'))('playwright-core');
const {serve} = await import(path.join(here, '..', '..', 'platform', 'web', 'serve.mjs'));
const exe = process.env.TAV_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();

const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
console.log('== Download (as built / gzip -9 / brotli)');
let total = [0, 0, 0];
for (const f of ['tavolani.wasm', 'tavolani.js', 'page.js', 'index.html', 'fonts/DejaVuSans.woff2', 'fonts/DejaVuSans-Bold.woff2']) {
  const b = fs.readFileSync(path.join(site, f));
  const sizes = [b.length, zlib.gzipSync(b, {level: 9}).length,
                 zlib.brotliCompressSync(b, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length];
  total = total.map((t, i) => t + sizes[i]);
  console.log(`${f.padEnd(28)} ${sizes.map(kb).join(' / ')}`);
}
console.log(`${'all of it'.padEnd(28)} ${total.map(kb).join(' / ')}`);

const {server, url} = await serve(site);
const browser = await chromium.launch({executablePath: exe, args: ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--enable-precise-memory-info']});
const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const ready = (page) => page.waitForFunction(() => window.tavolani && window.tavolani.ready &&
                                                   window.tavolani.query('state').frames > 0, null, {timeout: 30000});

console.log('\n== Navigation to the first drawn menu (390 x 844 at 3x, a fresh context each time)');
const firsts = [];
for (let i = 0; i < 10; ++i) {
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  await page.goto(url);
  await ready(page);
  firsts.push(await page.evaluate(() => performance.getEntriesByName('tavolani-first-frame')[0].startTime));
  await ctx.close();
}
firsts.sort((a, b) => a - b);
console.log(`median ${firsts[5].toFixed(0)} ms, fastest ${firsts[0].toFixed(0)} ms, slowest ${firsts[9].toFixed(0)} ms`);

console.log('\n== One frame of a four-side match screen');
const ctx = await browser.newContext(phone);
const page = await ctx.newPage();
await page.goto(`${url}?seed=5`);
await ready(page);
const q = (w) => page.evaluate((x) => window.tavolani.query(x), w);
// Taps a button once it has settled where it is going (screens slide in).
const tap = async (word) => {
  for (;;) {
    const a = await q('button:' + word);
    await page.waitForTimeout(250);
    const b = await q('button:' + word);
    if (a && b && b.reaches && a.x === b.x && a.y === b.y) return page.touchscreen.tap(b.x, b.y);
  }
};
await tap('computer');
await tap('4 sides');
await tap('start');
await page.waitForFunction(() => window.tavolani.query('state').screen === 'match');
// Play on until the person has two tokens out, so that the board is busy.
await page.evaluate(() => window.tavolani.speed(30));
await page.evaluate(() => new Promise((resolve) => {
  const t = window.tavolani;
  const step = () => {
    const o = t.query('offered');
    if (o.tokens.filter((k) => k.out).length >= 2) return resolve();
    const n = t.query('person');
    if (n.x !== undefined) t.touch(n.x, n.y);
    setTimeout(step, 40);
  };
  step();
}));
await page.evaluate(() => window.tavolani.speed(0.001));
await page.waitForTimeout(300);
// Each animation frame draws the whole screen anew, as while a token moves: the page's own time for
// a frame, and the time from one frame to the next (which includes the browser's raster).
const frames = await page.evaluate(() => new Promise((resolve) => {
  const ours = [], gaps = [];
  let last = 0, n = 0;
  const tick = (t) => {
    const ms = window.tavolani.benchDraw(1)[0];
    if (n >= 30) {
      ours.push(ms);
      gaps.push(t - last);
    }
    last = t;
    if (++n < 330) requestAnimationFrame(tick);
    else resolve({ours: ours.sort((a, b) => a - b), gaps: gaps.sort((a, b) => a - b)});
  };
  requestAnimationFrame(tick);
}));
const st = await q('state');
const pct = (a, p) => a[Math.min(a.length - 1, Math.floor(a.length * p))].toFixed(2);
console.log(`${st.commands} draw commands a frame, 300 frames drawn at each animation frame:`);
console.log(`  the page's time  median ${pct(frames.ours, 0.5)} ms, 90th percentile ${pct(frames.ours, 0.9)} ms, slowest ${pct(frames.ours, 1)} ms`);
console.log(`  frame to frame   median ${pct(frames.gaps, 0.5)} ms, 90th percentile ${pct(frames.gaps, 0.9)} ms, slowest ${pct(frames.gaps, 1)} ms`);
await page.screenshot({path: path.join(site, '..', 'measure-match.png')});

console.log('\n== Memory after a whole match (two sides, played by the page\'s simulated person from a fresh load)');
const cdp = await ctx.newCDPSession(page);
await page.goto(`${url}?seed=5`);
await ready(page);
await page.evaluate(() => window.tavolani.speed(30));
const taps = await page.evaluate(() => window.tavolani.playMatch({gapMs: 30}));
await page.evaluate(() => window.tavolani.speed(1));
await page.waitForTimeout(1000);
await cdp.send('HeapProfiler.collectGarbage');
const mem = await page.evaluate(() => window.tavolani.memory());
const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics').catch(async () => {
  await cdp.send('Performance.enable');
  return cdp.send('Performance.getMetrics');
})).metrics.map((m) => [m.name, m.value]));
// The page's renderer process: the largest Chromium renderer on this machine started by this run.
let rss = 0;
for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
  try {
    const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    if (!cmd.includes('--type=renderer') || !cmd.includes(exe.split('/').pop())) continue;
    const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    if (m) rss = Math.max(rss, Number(m[1]) * 1024);
  } catch {}
}
const mb = (n) => (n / (1 << 20)).toFixed(1) + ' MiB';
console.log(`${taps} taps to the winner board`);
console.log(`module memory ${mb(mem.wasmBytes)}, script heap ${mb(metrics.JSHeapUsedSize || mem.jsHeapBytes)}, ` +
            `pictures kept ${mem.bitmaps} (${mb(mem.pictureBytes)} of pixels), renderer process ${rss ? mb(rss) : 'not found'}`);

await browser.close();
server.close();
