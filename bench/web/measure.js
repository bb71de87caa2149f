// The web measurements of bench/README.md, in one run on this machine: what the game page
// transfers before its first picture and in all, the time from navigation to the title's
// first picture, the renderer's CPU on a still screen beside a blank page, the play frame
// in WebAssembly beside the native one, and the renderer's memory with the game played.
// scripts/web bench runs it after building; it prints a Markdown table, and with
// SITE=<folder> measures the pages of another build (an older one, say).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {gameContract, launchChromium, nativeBuild, serveSite} = require('../../web/browser.js');

const rounds = Number(process.env.ROUNDS || 5);
const stillSettle = Number(process.env.STILL_SETTLE || 10);
const stillSeconds = Number(process.env.STILL_SECONDS || 60);
const timeout = 60000;
const screens = gameContract().screens;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const megabytes = bytes => (bytes / 1e6).toFixed(2);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A fresh page with the cache off, so every load transfers everything.
async function freshPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 960});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  return page;
}

function waitForTitle(page) {
  return page.waitForFunction(() => window.reef && window.reef.firstPictureAt !== null, {timeout, polling: 20});
}

// Bytes over the wire (bodies as sent, and headers) by the page's own resource timing:
// before the first picture, and in all once the music has come.
async function pageWeight(browser, base) {
  const page = await freshPage(browser);
  await page.goto(base + 'index.html');
  await waitForTitle(page);
  await page.waitForFunction(() => window.reef.music !== 'waiting', {timeout, polling: 50});
  await page.waitForNetworkIdle({idleTime: 500, timeout});
  const weight = await page.evaluate(() => {
    const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
    const files = entries.map(entry => ({name: new URL(entry.name).pathname.split('/').pop() || 'index.html',
                                         bytes: entry.transferSize, end: entry.responseEnd}));
    return {files, firstPictureAt: reef.firstPictureAt, music: reef.music};
  });
  await page.close();
  const sum = files => files.reduce((total, file) => total + file.bytes, 0);
  for (const file of weight.files) {
    file.before = file.end <= weight.firstPictureAt;
  }
  return {
    beforePicture: sum(weight.files.filter(file => file.before)),
    total: sum(weight.files),
    music: weight.music,
    files: weight.files.sort((a, b) => b.bytes - a.bytes),
  };
}

async function timeToTitle(browser, base) {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const page = await freshPage(browser);
    await page.goto(base + 'index.html');
    await waitForTitle(page);
    times.push(await page.evaluate(() => reef.firstPictureAt));
    await page.close();
  }
  return times;
}

// CPU seconds a process has run so far, by the scheduler's nanoseconds of each thread
// (the clock ticks of /proc/PID/stat are too coarse for a page at rest).
function cpuSeconds(pid) {
  let nanoseconds = 0;
  for (const thread of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      nanoseconds += Number(fs.readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0]);
    } catch (error) {
      // the thread ended meanwhile
    }
  }
  return nanoseconds / 1e9;
}

// The renderer processes of a browser with what /proc says of each: CPU seconds so far,
// peak and present resident memory, and the present memory of its own (not mapped from
// files, which for a renderer is mostly Chromium's program itself, shared by every tab).
// The browser's own interface runs in a renderer of its own, which is left out.
async function renderers(browser) {
  const session = await browser.target().createCDPSession();
  const info = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  const out = [];
  for (const process of info.processInfo.filter(process => process.type === 'renderer')) {
    try {
      if (fs.readFileSync(`/proc/${process.id}/cmdline`, 'utf8').includes('--top-chrome-webui')) {
        continue;
      }
      const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
      const kilobytes = field => Number((new RegExp(`${field}:\\s+(\\d+) kB`).exec(status) || [0, 0])[1]) * 1024;
      out.push({pid: process.id, cpu: cpuSeconds(process.id), peak: kilobytes('VmHWM'), resident: kilobytes('VmRSS'),
                own: kilobytes('RssAnon') + kilobytes('RssShmem')});
    } catch (error) {
      // the process ended meanwhile
    }
  }
  return out;
}

const cpuOf = list => list.reduce((total, process) => total + process.cpu, 0);

// The share of one core the renderers use while `page` shows what it shows (once it has
// settled), with the pictures it put and the passes it ran meanwhile.
async function rendererCpu(browser, page, seconds) {
  await sleep(stillSettle * 1000);
  const look = () => page.evaluate(() => window.reef && reef.state() ? {pictures: reef.pictures, pass: reef.state().pass}
                                                                     : {pictures: 0, pass: 0});
  const before = cpuOf(await renderers(browser));
  const from = await look();
  await sleep(seconds * 1000);
  const after = cpuOf(await renderers(browser));
  const to = await look();
  return {share: (after - before) / seconds, pictures: to.pictures - from.pictures, passes: to.pass - from.pass};
}

// The renderer's CPU on the title, on a blank page, and on the game's page whose program
// never starts (its WebAssembly is not served): what the page costs with nothing running.
async function stillScreen(base) {
  const result = {};
  for (const what of ['blank', 'page', 'title']) {
    const browser = await launchChromium();
    try {
      const page = (await browser.pages())[0];
      await page.setViewport({width: 1280, height: 960});
      if (what === 'blank') {
        await page.setContent('<!doctype html><title>blank</title><body style="background:#000"></body>');
      } else if (what === 'page') {
        await page.setRequestInterception(true);
        page.on('request', request => request.url().endsWith('.wasm') ? request.abort() : request.continue());
        page.on('pageerror', () => {});
        await page.goto(base + 'index.html');
      } else {
        await page.goto(base + 'index.html');
        await waitForTitle(page);
      }
      result[what] = await rendererCpu(browser, page, stillSeconds);
    } finally {
      await browser.close();
    }
  }
  return result;
}

// The page's renderer with the game played for ten seconds with its music, in a browser
// of its own, beside a blank page's: its peak resident memory, and its own memory at
// its largest (sampled).
async function memory(base) {
  const result = {};
  for (const what of ['blank', 'game']) {
    const browser = await launchChromium();
    try {
      const page = (await browser.pages())[0];
      await page.setViewport({width: 1280, height: 960});
      let own = 0;
      let running = true;
      const sampler = (async () => {
        while (running) {
          for (const process of await renderers(browser)) {
            own = Math.max(own, process.own);
          }
          await sleep(250);
        }
      })();
      if (what === 'blank') {
        await page.setContent('<!doctype html><title>blank</title><body style="background:#000"></body>');
        await sleep(10000);
      } else {
        await page.goto(base + 'index.html');
        await waitForTitle(page);
        for (const [key, leaving] of [['Space', screens.title], ['Enter', screens.instructions]]) {
          await page.keyboard.down(key);
          await page.waitForFunction(screen => reef.state().screen !== screen, {timeout, polling: 20}, leaving);
          await page.keyboard.up(key);
        }
        for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'ArrowRight']) {
          await page.keyboard.down(key);
          await sleep(2000);
          await page.keyboard.up(key);
        }
        result.music = await page.evaluate(() => reef.music === undefined ? 'ready' : reef.music);
        result.wasm = await page.evaluate(() => ({program: reef.module.HEAP8.length,
                                                  synth: window.Module ? window.Module.HEAP8.length : 0}));
      }
      running = false;
      await sampler;
      const list = await renderers(browser);
      const renderer = list.reduce((largest, process) => process.peak > largest.peak ? process : largest, list[0]);
      result[what] = {peak: renderer.peak, own};
    } finally {
      await browser.close();
    }
  }
  return result;
}

async function wasmFrame(browser, base) {
  const page = await browser.newPage();
  const result = new Promise(resolve => page.on('console', message => {
    if (message.text().startsWith('{"frames"')) {
      resolve(JSON.parse(message.text()));
    }
  }));
  await page.goto(base + 'bench.html');
  const answer = await Promise.race([result, sleep(timeout).then(() => Promise.reject(new Error('bench.html gave no result')))]);
  await page.close();
  return answer;
}

function nativeFrame() {
  const out = childProcess.execFileSync(path.join(nativeBuild, 'bench/play_frame_timer'), {env: {...process.env, REEF_PLATFORM: 'headless'}});
  return JSON.parse(out.toString());
}

function row(what, value, target, met) {
  console.log(`| ${what} | ${value} | ${target} | ${met === null ? '' : met ? 'met' : 'missed'} |`);
}

(async () => {
  const served = await serveSite(process.env.SITE);
  let browser = null;
  try {
    browser = await launchChromium();
    const base = served.base;
    const weight = await pageWeight(browser, base);
    const titles = await timeToTitle(browser, base);
    // Interleaved, so both see the same load on this shared machine.
    const pairs = [];
    for (let i = 0; i < rounds; ++i) {
      const native = nativeFrame().median_us;
      const wasm = (await wasmFrame(browser, base)).median_us;
      pairs.push({native, wasm, ratio: wasm / native});
    }
    await browser.close();
    browser = null;
    const still = await stillScreen(base);
    const mem = await memory(base);

    const title = median(titles);
    const ratio = median(pairs.map(p => p.ratio));
    const stillRatio = still.title.share / still.blank.share;
    console.log('| measurement | value | target | |');
    console.log('|---|---|---|---|');
    row(`navigation to the title's first picture (median of ${rounds}, cache off)`,
        `${Math.round(title)} ms (${titles.map(Math.round).join(', ')})`, '≤ 300 ms', title <= 300);
    row('bytes before the title\'s first picture', `${megabytes(weight.beforePicture)} MB`, '≤ 1.5 MB',
        weight.beforePicture <= 1.5e6);
    row(`the whole page with its music (music ${weight.music})`, `${megabytes(weight.total)} MB`, '≤ 4 MB',
        weight.total <= 4e6);
    row(`play frame, WebAssembly ÷ native (median of ${rounds} interleaved pairs)`,
        `${median(pairs.map(p => p.wasm)).toFixed(1)} µs ÷ ${median(pairs.map(p => p.native)).toFixed(1)} µs = ${ratio.toFixed(2)}`,
        '≤ 1.5', ratio <= 1.5);
    row(`renderer CPU: the title for ${stillSeconds} s (after ${stillSettle} s) ÷ a blank page`,
        `${(still.title.share * 100).toFixed(3)} % ÷ ${(still.blank.share * 100).toFixed(3)} % of a core ` +
        `(${still.title.passes} passes, ${still.title.pictures} pictures put)`, '≤ 2 ×', stillRatio <= 2);
    row('the same page with its program not started', `${(still.page.share * 100).toFixed(3)} % of a core`, '—', null);
    row(`renderer's peak resident memory, 10 s of play with music (music ${mem.music})`,
        `${megabytes(mem.game.peak)} MB (a blank page: ${megabytes(mem.blank.peak)} MB)`, '≤ 150 MB',
        mem.game.peak <= 150e6);
    row('of it the renderer\'s own (not mapped from files), at its largest',
        `${megabytes(mem.game.own)} MB (a blank page: ${megabytes(mem.blank.own)} MB)`, '—', null);
    row('WebAssembly memories: the game, FluidSynth', `${megabytes(mem.wasm.program)} MB, ${megabytes(mem.wasm.synth)} MB`,
        '—', null);
    console.log('\nFiles transferred (bytes; * before the first picture):');
    for (const file of weight.files) {
      console.log(`  ${file.before ? '*' : ' '} ${file.name.padEnd(24)} ${String(file.bytes).padStart(9)}`);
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
