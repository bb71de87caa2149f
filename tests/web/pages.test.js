// Browser tests of the pages in build-web/site (scripts/web build makes them): headless
// Chromium, driven through puppeteer-core, loads the game and the demo as a person
// would and checks what they show and play. The game's state is read through the page's
// hook, window.reef.state(), the same JSON line as the game's --trace. The other files
// here test the screen, the pause of a hidden page, gamepads and touch, the server and
// the folder to put online.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {describe, it} = require('node:test');

const {nativeBuild} = require('../../web/browser.js');
const {contract, holdUntil, onScreen, openPage: open, until, useBrowser, wait, waitForState} = require('./page_helpers.js');

// An 8-bit BMP as RGB bytes, top row first (as the game's generated pictures are).
function readBmpRgb(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  assert.strictEqual(bytes.readUInt16LE(28), 8, `${file} is not an 8-bit picture`);
  const paletteAt = 14 + bytes.readUInt32LE(14);
  const pitch = (width + 3) & ~3;
  const rgb = Buffer.alloc(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); ++y) {
    const row = height > 0 ? Math.abs(height) - 1 - y : y;
    for (let x = 0; x < width; ++x) {
      const index = bytes[offset + row * pitch + x];
      const entry = paletteAt + index * 4;
      const at = (y * width + x) * 3;
      rgb[at] = bytes[entry + 2];
      rgb[at + 1] = bytes[entry + 1];
      rgb[at + 2] = bytes[entry];
    }
  }
  return {width, height: Math.abs(height), rgb};
}

const shared = useBrowser();
const openPage = file => open(shared, file);

function canvasRgb(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = [];
    for (let i = 0; i < rgba.length; i += 4) {
      rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return {width: canvas.width, height: canvas.height, rgb};
  });
}

describe('the game page', () => {
  it('shows the title, leaves it with Space and Enter, moves the diver, plays sound, logs no error', async () => {
    const {page, problems} = await openPage('index.html');
    const screens = contract.screens;

    // The title as the native game shows it: the title picture through its palette.
    await waitForState(page, title => { const s = reef.state(); return s && s.screen === title; }, screens.title);
    const shown = await canvasRgb(page);
    const title = readBmpRgb(path.join(nativeBuild, 'data/Graphics/OCEANBACK4.BMP'));
    assert.deepStrictEqual([shown.width, shown.height], [title.width, title.height]);
    let differing = 0;
    for (let i = 0; i < title.rgb.length; ++i) {
      differing += shown.rgb[i] === title.rgb[i] ? 0 : 1;
    }
    assert.strictEqual(differing, 0, 'the canvas is not the title picture');
    assert.strictEqual(await page.evaluate(() => reef.audio.state), 'waiting for a key');
    assert.ok(await page.evaluate(() => !document.getElementById('sound-note').hidden), 'the page does not ask for a key');

    // The first key starts the sound; Space leaves the title, Enter the instructions.
    await holdUntil(page, 'Space', onScreen, screens.instructions);
    await page.waitForFunction(() => reef.audio.state === 'running' && reef.audio.frames > 0, {timeout: wait});
    assert.ok(await page.evaluate(() => document.getElementById('sound-note').hidden));
    await holdUntil(page, 'Enter', onScreen, screens.play);

    // A held arrow key moves the diver to the right, and the round's sound is heard.
    const start = await page.evaluate(() => reef.state().diver.x);
    await page.keyboard.down('ArrowRight');
    await waitForState(page, from => reef.state().diver.x >= from + 40, start);
    await page.keyboard.up('ArrowRight');
    await page.waitForFunction(() => reef.audio.peak > 1000, {timeout: wait});

    // Played blocks of sound go back to be filled again: two more seconds of it make
    // next to no new ones (a new block a request would be some 80).
    const sound = await page.evaluate(() => ({frames: reef.audio.frames, blocks: reef.audio.blocks}));
    await page.waitForFunction(frames => reef.audio.frames > frames + 2 * 44100, {timeout: wait}, sound.frames);
    const blocks = await page.evaluate(() => reef.audio.blocks);
    assert.ok(blocks - sound.blocks <= 4 && blocks <= 64, `${blocks - sound.blocks} new blocks in 2 s, ${blocks} in all`);

    // Keys the game uses do not scroll the page.
    assert.strictEqual(await page.evaluate(() => window.scrollY), 0);
    assert.deepStrictEqual(problems, []);
    assert.deepStrictEqual(await page.evaluate(() => reef.errors.concat(reef.stderr)), []);
    await page.close();
  });

  it('switches to full screen and back with Alt+Enter, the picture in whole multiples', async () => {
    const {page, problems} = await openPage('index.html');
    const altEnter = async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    };
    await altEnter();
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'), {timeout: wait});
    // The canvas is shown at a whole multiple of 640x480 (in device pixels) that fits.
    await page.waitForFunction(() => {
      const ratio = devicePixelRatio || 1;
      const scale = Math.floor(Math.min(innerWidth * ratio / 640, innerHeight * ratio / 480)) / ratio;
      const canvas = document.getElementById('canvas');
      return scale > 0 && canvas.style.width === `${640 * scale}px` && canvas.style.height === `${480 * scale}px`;
    }, {timeout: wait});
    await altEnter();
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: wait});
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  it('lets go of held keys when the page loses focus', async () => {
    const {page, problems} = await openPage('index.html');
    await holdUntil(page, 'Space', onScreen, contract.screens.instructions);
    await holdUntil(page, 'Enter', onScreen, contract.screens.play);
    const start = await page.evaluate(() => reef.state().diver.x);
    await page.keyboard.down('ArrowRight');
    await waitForState(page, from => reef.state().diver.x >= from + 10, start);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    // Released, the diver stops at once and stays, far from the edge a held key would
    // take it to.
    await page.waitForFunction(() => {
      const x = reef.state().diver.x;
      return new Promise(resolve => setTimeout(() => resolve(reef.state().diver.x === x), 500));
    }, {timeout: wait});
    const stopped = await page.evaluate(() => reef.state().diver.x);
    assert.ok(stopped < start + 150, `the diver swam on to ${stopped} after the page lost focus`);
    await page.keyboard.up('ArrowRight');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('the demo page', () => {
  it('shows each scene, stepping with Page Down and going round', async () => {
    const {page, problems, lines} = await openPage('demo.html');
    const sceneLines = () => lines.filter(line => line.startsWith('reefdemo: '));
    await until(() => sceneLines().length >= 1, 'the first scene');
    const seen = [sceneLines()[0]];
    for (let step = 0; step < 20 && (seen.length < 2 || seen[seen.length - 1] !== seen[0]); ++step) {
      const before = sceneLines().length;
      await page.keyboard.down('PageDown');
      await until(() => sceneLines().length > before, 'the scene after Page Down');
      await page.keyboard.up('PageDown');
      seen.push(sceneLines()[sceneLines().length - 1]);
      // Every scene draws something within a second or two.
      await page.waitForFunction(() => {
        const canvas = document.getElementById('canvas');
        const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 0; i < rgba.length; i += 4) {
          if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 0) {
            return true;
          }
        }
        return false;
      }, {timeout: wait});
    }
    const scenes = seen.slice(0, -1);
    assert.strictEqual(seen[seen.length - 1], seen[0], `the scenes did not go round: ${seen.join(', ')}`);
    assert.strictEqual(new Set(scenes).size, scenes.length, `a scene came twice: ${seen.join(', ')}`);
    assert.ok(scenes.length >= 7, `only ${scenes.length} scenes: ${scenes.join(', ')}`);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
