// The page in the background and back: a hidden page pauses the game and suspends its
// sound, and both go on where they were when it is shown again (two tabs of the game,
// each hidden in turn); a key held while the page lost and regained the focus counts
// again with the browser's next repeat of it; the music comes after the first picture
// and nothing waits for it.
'use strict';

const assert = require('node:assert');
const {describe, it} = require('node:test');

const {afterPasses, holdUntil, onScreen, openPage, screens, startRound, useBrowser, wait, waitForState} =
  require('./page_helpers.js');

const shared = useBrowser();

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function snapshot(page) {
  return page.evaluate(() => ({state: reef.state(), audio: {...reef.audio}}));
}

describe('a hidden page', () => {
  it('pauses the game and its sound, and both go on where they were when it is shown', async () => {
    const first = await openPage(shared, 'index.html');
    await startRound(first.page);
    await first.page.waitForFunction(() => reef.audio.state === 'running' && reef.audio.frames > 0, {timeout: wait});
    const second = await openPage(shared, 'index.html');
    await startRound(second.page);
    // The second tab in front hides the first; then the first in front hides the second.
    for (const [front, back] of [[second.page, first.page], [first.page, second.page]]) {
      await front.bringToFront();
      await waitForState(back, () => document.hidden && reef.audio.state === 'suspended');
      await front.waitForFunction(() => reef.audio.state === 'running', {timeout: wait});
      const paused = await snapshot(back);
      // A second later the hidden game has not moved on, nor pulled any sound; the
      // one in front plays on.
      const frontBefore = await snapshot(front);
      await sleep(1000);
      const stillPaused = await snapshot(back);
      const frontAfter = await snapshot(front);
      assert.deepStrictEqual(stillPaused.state, paused.state, 'the hidden game went on');
      assert.strictEqual(stillPaused.audio.frames, paused.audio.frames, 'the hidden page went on pulling sound');
      assert.ok(frontAfter.state.pass > frontBefore.state.pass + 10);
      assert.ok(frontAfter.audio.frames > frontBefore.audio.frames);
      // Shown again, it goes on from the pass it paused at, with its sound.
      await back.bringToFront();
      await back.waitForFunction(() => reef.audio.state === 'running', {timeout: wait});
      const resumed = await afterPasses(back, 3);
      assert.ok(resumed.pass >= paused.state.pass + 3 && resumed.pass <= paused.state.pass + 10,
                `paused at pass ${paused.state.pass}, then at ${resumed.pass}`);
      assert.strictEqual(resumed.screen, screens.play);
      assert.strictEqual(resumed.score, paused.state.score);
      await back.waitForFunction(frames => reef.audio.frames > frames, {timeout: wait}, paused.audio.frames);
    }
    assert.deepStrictEqual(first.problems.concat(second.problems), []);
    await first.page.close();
    await second.page.close();
  });
});

describe('a key held across a return of the focus', () => {
  it('counts again with the next repeat the browser sends of it', async () => {
    const {page, problems} = await openPage(shared, 'index.html');
    await startRound(page);
    // Room to swim left in.
    const start = await page.evaluate(() => reef.state().diver.x);
    await holdUntil(page, 'ArrowRight', from => reef.state().diver.x >= from + 150, start);
    // Twice: the focus lost and regained two times while Left is held.
    await page.keyboard.down('ArrowLeft');
    for (let round = 0; round < 2; ++round) {
      const start = await page.evaluate(() => reef.state().diver.x);
      await waitForState(page, from => reef.state().diver.x <= from - 10, start);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      const stopped = (await afterPasses(page, 3)).diver.x;
      assert.strictEqual((await afterPasses(page, 10)).diver.x, stopped, 'the diver swam on without the focus');
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
      // puppeteer sends a key already down again as the browser's repeat of it.
      await page.keyboard.down('ArrowLeft');
      await waitForState(page, from => reef.state().diver.x <= from - 10, stopped);
    }
    await page.keyboard.up('ArrowLeft');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('the music', () => {
  it('comes after the first picture, and a song started before it joins when it comes', async () => {
    const held = [];
    const {page, problems} = await openPage(shared, 'index.html', async page => {
      // FluidSynth and the soundfont wait here until the test lets them through.
      await page.setRequestInterception(true);
      page.on('request', request => {
        if (/libfluidsynth\.js|\.sf2$/.test(request.url())) {
          held.push(request);
        } else {
          request.continue();
        }
      });
    });
    // The title came up with the music held back, and a round starts and plays.
    await startRound(page);
    await page.waitForFunction(() => reef.audio.state === 'running', {timeout: wait});
    const playing = await afterPasses(page, 30);
    assert.strictEqual(playing.screen, screens.play);
    assert.strictEqual(await page.evaluate(() => reef.music), 'waiting');
    assert.ok(held.length >= 1, 'the page asked for no music before the round');
    assert.ok(await page.evaluate(() => reef.module.reefMusic.waitingSong !== null), 'the round started no song');
    // Let through, the synth starts and the round's song plays on it.
    for (const request of held.splice(0)) {
      await request.continue();
    }
    await page.waitForFunction(() => reef.music === 'ready', {timeout: wait});
    await page.waitForFunction(() => window.Module && reef.module && reef.module.reefMusic.player !== 0,
                               {timeout: wait});
    await page.waitForFunction(() => reef.module.reefMusic.tick() > 0, {timeout: wait});
    assert.strictEqual((await afterPasses(page, 5)).screen, screens.play);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
