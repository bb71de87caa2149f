// The picture on the page: a still screen is put on the canvas once and the frame loop
// then rests (no animation frames asked for); the canvas sits on whole device pixels in
// whole multiples, and follows a change of the pixel ratio alone; the bar with the sound
// note and the Full screen button stays off the picture while the game is played.
'use strict';

const assert = require('node:assert');
const {describe, it} = require('node:test');

const {afterPasses, holdUntil, onScreen, openPage, screens, useBrowser, wait, waitForState} = require('./page_helpers.js');

const shared = useBrowser();

// Counts the animation frames the page asks for, from before it loads.
async function countAnimationFrames(page) {
  await page.evaluateOnNewDocument(() => {
    window.framesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => {
      window.framesAsked += 1;
      return ask(callback);
    };
  });
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function counts(page) {
  return page.evaluate(() => ({pictures: reef.pictures, frames: window.framesAsked, pass: reef.state().pass,
                               screen: reef.state().screen}));
}

describe('a still screen', () => {
  it('is put on the canvas once, then the frame loop rests until a key comes', async () => {
    const {page, problems} = await openPage(shared, 'index.html', countAnimationFrames);
    await waitForState(page, onScreen, screens.title);
    // Twice: the title, then the instructions after a change of screen.
    for (const [key, screen] of [[null, screens.title], ['Space', screens.instructions]]) {
      if (key !== null) {
        // The key wakes the resting loop.
        await holdUntil(page, key, onScreen, screen);
      }
      await sleep(1500);  // half a second of a still screen, and the loop rests
      const before = await counts(page);
      await sleep(2000);
      const after = await counts(page);
      assert.strictEqual(after.screen, screen);
      assert.strictEqual(after.pictures, before.pictures, `the same picture was put ${after.pictures - before.pictures} times more`);
      assert.strictEqual(after.frames, before.frames, `${after.frames - before.frames} animation frames asked for a still screen`);
      assert.strictEqual(after.pass, before.pass, `${after.pass - before.pass} passes in two seconds of a resting screen`);
    }
    // A moving screen is put every pass, paced by the animation frames.
    await holdUntil(page, 'Enter', onScreen, screens.play);
    const before = await counts(page);
    await afterPasses(page, 30);
    const after = await counts(page);
    assert.ok(after.pictures - before.pictures >= 25, `only ${after.pictures - before.pictures} pictures in 30 passes of play`);
    assert.ok(after.frames - before.frames >= 25);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

// Where the canvas is, in device pixels, and the picture's scale in them.
function canvasInDevicePixels(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {ratio, x: box.left * ratio, y: box.top * ratio, width: box.width * ratio, height: box.height * ratio};
  });
}

// The whole multiple of 640x480 that fits a window of `width` x `height` CSS pixels.
function expectedScale(width, height, ratio) {
  return Math.max(1, Math.floor(Math.min(Math.floor(width * ratio) / 640, Math.floor(height * ratio) / 480)));
}

function assertOnWholeDevicePixels(box, width, height) {
  const scale = expectedScale(width, height, box.ratio);
  for (const field of ['x', 'y', 'width', 'height']) {
    assert.ok(Math.abs(box[field] - Math.round(box[field])) < 0.02, `the canvas's ${field} is ${box[field]} device pixels`);
  }
  assert.strictEqual(Math.round(box.width), 640 * scale, `at ratio ${box.ratio} the picture is not ${scale} times 640`);
  assert.strictEqual(Math.round(box.height), 480 * scale);
}

describe('the canvas on the screen', () => {
  it('sits on whole device pixels in whole multiples, and follows a change of the pixel ratio alone', async () => {
    const cases = [
      {width: 1280, height: 960, ratios: [1.25, 2, 1.25]},
      {width: 1366, height: 768, ratios: [1.5, 1, 3]},
      {width: 1280, height: 720, ratios: [1.1, 1.75]},
    ];
    for (const {width, height, ratios} of cases) {
      const {page, problems} = await openPage(shared, 'index.html', page =>
        page.setViewport({width, height, deviceScaleFactor: ratios[0]}));
      for (const ratio of ratios) {
        // The window keeps its size: only the pixel ratio changes.
        await page.setViewport({width, height, deviceScaleFactor: ratio});
        const scale = expectedScale(width, height, ratio);
        await page.waitForFunction(wanted => {
          const box = document.getElementById('canvas').getBoundingClientRect();
          return Math.round(box.width * devicePixelRatio) === wanted;
        }, {timeout: wait}, 640 * scale).catch(() => {});
        assertOnWholeDevicePixels(await canvasInDevicePixels(page), width, height);
      }
      assert.deepStrictEqual(problems, []);
      await page.close();
    }
  });
});

// The bar's place against the picture: over it, and whether it shows.
function barAgainstPicture(page) {
  return page.evaluate(() => {
    const bar = document.getElementById('bar');
    const a = bar.getBoundingClientRect();
    const b = document.getElementById('canvas').getBoundingClientRect();
    const overlaps = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const shows = getComputedStyle(bar).visibility !== 'hidden' && getComputedStyle(bar).display !== 'none' &&
                  a.width > 0;
    return {overlaps, shows};
  });
}

describe('the bar of the sound note and the Full screen button', () => {
  it('covers no part of the picture while the game is played', async () => {
    // Windows with the picture an exact multiple, with no room beside it, and with room.
    const cases = [
      {width: 1280, height: 960, room: false},
      {width: 640, height: 480, room: false},
      {width: 1280, height: 1024, room: false},
      {width: 1920, height: 1080, room: true},
      {width: 1000, height: 800, room: true},
    ];
    for (const {width, height, room} of cases) {
      const {page, problems} = await openPage(shared, 'index.html', page => page.setViewport({width, height}));
      await waitForState(page, onScreen, screens.title);
      await holdUntil(page, 'Space', onScreen, screens.instructions);
      await page.waitForFunction(() => reef.audio.state === 'running', {timeout: wait});
      await holdUntil(page, 'Enter', onScreen, screens.play);
      const bar = await barAgainstPicture(page);
      const where = `${width}x${height}`;
      assert.ok(!(bar.shows && bar.overlaps), `at ${where} the bar covers the picture while playing`);
      assert.strictEqual(bar.shows, room, `at ${where} the bar ${bar.shows ? 'shows' : 'is gone'}`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    }
  });
});
