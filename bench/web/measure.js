// The web measurements of bench/README.md, in one run on this machine: page weight,
// time from navigation to the title's first picture, the play frame in WebAssembly
// beside the native one, and the page's peak memory. scripts/web bench runs it after
// building; it prints a Markdown table.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {gameContract, launchChromium, nativeBuild, serveSite} = require('../../web/browser.js');

const rounds = Number(process.env.ROUNDS || 5);
const timeout = 60000;
const screens = gameContract().screens;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const megabytes = bytes => (bytes / 1e6).toFixed(2);

// A fresh page with the cache off, so every load transfers everything.
async function freshPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 960});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  return {page, session};
}

async function pageWeight(browser, base) {
  const {page, session} = await freshPage(browser);
  const urls = new Map();
  const bytes = new Map();
  session.on('Network.responseReceived', event => urls.set(event.requestId, event.response.url));
  session.on('Network.loadingFinished', event => bytes.set(event.requestId, event.encodedDataLength));
  await page.goto(base + 'index.html');
  await page.waitForFunction(() => window.reef && window.reef.firstPictureAt !== null, {timeout});
  await page.waitForNetworkIdle({idleTime: 500, timeout});
  let total = 0;
  let soundfont = 0;
  const files = [];
  for (const [id, size] of bytes) {
    const url = urls.get(id) || '';
    total += size;
    if (url.endsWith('.sf2')) {
      soundfont += size;
    }
    files.push([path.basename(new URL(url || base).pathname) || 'index.html', size]);
  }
  await page.close();
  return {total, soundfont, files: files.sort((a, b) => b[1] - a[1])};
}

async function timeToTitle(browser, base) {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const {page} = await freshPage(browser);
    await page.goto(base + 'index.html');
    await page.waitForFunction(() => window.reef && window.reef.firstPictureAt !== null, {timeout});
    times.push(await page.evaluate(() => reef.firstPictureAt));
    await page.close();
  }
  return times;
}

// The renderer's peak resident memory while the game runs a round, and the two
// WebAssembly memories (the program's and FluidSynth's).
async function peakMemory(browser, base) {
  const {page} = await freshPage(browser);
  await page.goto(base + 'index.html');
  await page.waitForFunction(() => window.reef && window.reef.firstPictureAt !== null, {timeout});
  for (const [key, leaving] of [['Space', screens.title], ['Enter', screens.instructions]]) {
    await page.keyboard.down(key);
    await page.waitForFunction(screen => reef.state().screen !== screen, {timeout}, leaving);
    await page.keyboard.up(key);
  }
  // Ten seconds of play, swimming about, with sound and music.
  for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'ArrowRight']) {
    await page.keyboard.down(key);
    await new Promise(resolve => setTimeout(resolve, 2000));
    await page.keyboard.up(key);
  }
  const wasm = await page.evaluate(() => ({program: reef.module.HEAP8.length, synth: window.Module.HEAP8.length}));
  const info = await (await browser.target().createCDPSession()).send('SystemInfo.getProcessInfo');
  let renderer = 0;
  for (const process of info.processInfo) {
    if (process.type === 'renderer') {
      const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
      const peak = /VmHWM:\s+(\d+) kB/.exec(status);
      renderer = Math.max(renderer, peak ? Number(peak[1]) * 1024 : 0);
    }
  }
  await page.close();
  return {renderer, wasm};
}

async function wasmFrame(browser, base) {
  const page = await browser.newPage();
  const result = new Promise(resolve => page.on('console', message => {
    if (message.text().startsWith('{"frames"')) {
      resolve(JSON.parse(message.text()));
    }
  }));
  await page.goto(base + 'bench.html');
  const answer = await Promise.race([result, new Promise((_, reject) => setTimeout(() => reject(new Error('bench.html gave no result')), timeout))]);
  await page.close();
  return answer;
}

function nativeFrame() {
  const out = childProcess.execFileSync(path.join(nativeBuild, 'bench/play_frame_timer'), {env: {...process.env, REEF_PLATFORM: 'headless'}});
  return JSON.parse(out.toString());
}

(async () => {
  const served = await serveSite();
  let browser = null;
  try {
    browser = await launchChromium();
    const base = served.base;
    const weight = await pageWeight(browser, base);
    const titles = await timeToTitle(browser, base);
    const memory = await peakMemory(browser, base);
    // Interleaved, so both see the same load on this shared machine.
    const pairs = [];
    for (let i = 0; i < rounds; ++i) {
      const native = nativeFrame().median_us;
      const wasm = (await wasmFrame(browser, base)).median_us;
      pairs.push({native, wasm, ratio: wasm / native});
    }
    const nativeUs = median(pairs.map(p => p.native));
    const wasmUs = median(pairs.map(p => p.wasm));
    const ratio = median(pairs.map(p => p.ratio));
    console.log('| measurement | value | target | |');
    console.log('|---|---|---|---|');
    console.log(`| page weight, everything the game page transfers | ${megabytes(weight.total)} MB | under 15 MB | ${weight.total < 15e6 ? 'met' : 'missed'} |`);
    console.log(`| page weight without the soundfont | ${megabytes(weight.total - weight.soundfont)} MB | — | |`);
    console.log(`| navigation to the title's first picture (median of ${rounds}) | ${Math.round(median(titles))} ms (${titles.map(Math.round).join(', ')}) | within 2000 ms | ${median(titles) < 2000 ? 'met' : 'missed'} |`);
    console.log(`| play frame: WebAssembly / native (median of ${rounds} pairs) | ${wasmUs.toFixed(1)} µs / ${nativeUs.toFixed(1)} µs = ${ratio.toFixed(2)} | within 3× | ${ratio <= 3 ? 'met' : 'missed'} |`);
    console.log(`| peak memory of the page (renderer's peak resident set) | ${megabytes(memory.renderer)} MB | — | |`);
    console.log(`| of which WebAssembly memories: the game, FluidSynth | ${megabytes(memory.wasm.program)} MB, ${megabytes(memory.wasm.synth)} MB | — | |`);
    console.log('\nFiles transferred (bytes):');
    for (const [file, size] of weight.files) {
      console.log(`  ${file.padEnd(24)} ${size}`);
    }
    console.log(`\nplay frame pairs (µs, native / wasm): ${pairs.map(p => `${p.native.toFixed(1)}/${p.wasm.toFixed(1)}`).join('  ')}`);
  } finally {
    if (browser !== null) {
      await browser.close();
    }
    served.stop();
  }
})().catch(error => {
  console.error(error);
  process.exit(1);
});
