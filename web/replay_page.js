// Plays a key script in a program's page in headless Chromium, as `PROGRAM --keys` plays
// it natively, and writes the run's folder for `reef_replay --compare`: trace.jsonl,
// shot-PASS.png for each pass asked for and, on the page's virtual clock, mix.wav.
//
//   node web/replay_page.js KEYS FOLDER [--shots P,Q,...] [--clock virtual] [--page index.html]
//
// The script must end the program (Escape, say). The script is put beside the page, in
// build-web/site, as the page takes it (?keys=FILE).
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const {launchChromium, serveSite, site} = require('./browser.js');

// A run longer than this is taken for a script that never ends its program.
const longestRunMs = 10 * 60 * 1000;

function usage(message) {
  console.error(`replay_page: ${message}\nusage: node web/replay_page.js KEYS FOLDER [--shots P,Q,...] ` +
                '[--clock virtual] [--page index.html]');
  process.exit(2);
}

function readOptions(words) {
  const options = {keys: null, folder: null, shots: '', clock: '', page: 'index.html'};
  const rest = [];
  for (let i = 0; i < words.length; ++i) {
    const name = words[i].replace(/^--/, '');
    if (words[i].startsWith('--') && ['shots', 'clock', 'page'].includes(name) && i + 1 < words.length) {
      options[name] = words[++i];
    } else if (words[i].startsWith('--')) {
      usage(`unknown option ${words[i]}`);
    } else {
      rest.push(words[i]);
    }
  }
  if (rest.length !== 2) {
    usage('a key script and a folder are needed');
  }
  [options.keys, options.folder] = rest;
  return options;
}

// The bytes of a Uint8Array the page holds (base64 on the way, in slices).
async function pageBytes(page, expression) {
  const text = await page.evaluate(source => {
    const bytes = eval(source);
    if (bytes === null) {
      return null;
    }
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary);
  }, expression);
  return text === null ? null : Buffer.from(text, 'base64');
}

async function main() {
  const options = readOptions(process.argv.slice(2));
  const name = path.basename(options.keys);
  fs.copyFileSync(options.keys, path.join(site, name));
  fs.mkdirSync(options.folder, {recursive: true});
  const query = new URLSearchParams({keys: name});
  if (options.shots) {
    query.set('shots', options.shots);
  }
  if (options.clock) {
    query.set('clock', options.clock);
  }
  const served = await serveSite();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 960});
    await page.goto(`${served.base}${options.page}?${query}`);
    try {
      await page.waitForFunction(() => window.reef && (reef.ended || reef.errors.length > 0),
                                 {timeout: longestRunMs, polling: 100});
    } catch (error) {
      throw new Error(`the page had not ended after ${longestRunMs / 1000} s: does ${name} end the program ` +
                      '(with Escape, say)?');
    }
    const run = await page.evaluate(() => ({errors: reef.errors, stderr: reef.stderr, trace: reef.trace()}));
    if (run.errors.length > 0 || run.stderr.length > 0) {
      throw new Error(`the page said: ${run.errors.concat(run.stderr).join('\n')}`);
    }
    fs.writeFileSync(path.join(options.folder, 'trace.jsonl'), run.trace.join(''));
    for (const pass of options.shots.split(',').filter(pass => pass !== '')) {
      const png = await pageBytes(page, `reef.shot(${Number(pass)})`);
      if (png === null) {
        throw new Error(`the page kept no screen after pass ${pass}`);
      }
      fs.writeFileSync(path.join(options.folder, `shot-${pass}.png`), png);
    }
    const mix = await pageBytes(page, 'reef.mix()');
    if (mix !== null) {
      fs.writeFileSync(path.join(options.folder, 'mix.wav'), mix);
    }
  } finally {
    await browser.close();
    served.stop();
  }
}

main().catch(error => {
  console.error(`replay_page: ${error.message}`);
  process.exit(1);
});
