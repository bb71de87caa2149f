// Key scripts in the page: one named in the address replays at the game's own pace as
// the native game plays it (its trace the native replay test's golden), whatever the
// person presses meanwhile, until the person's Escape ends it; the state read at any moment is the one its pass ended
// with, and the page keeps every pass's line; reef.replay() checks a script with the
// program's own reader and plays it from the start; the keys a person played come back
// as a key script (Ctrl+S and Save keys download it) that replays their session exactly; and a
// script the page cannot have or read plays nothing.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, it} = require('node:test');

const {site} = require('../../web/browser.js');
const {holdUntil, onScreen, openPage, screens, until, useBrowser, wait, waitForState} = require('./page_helpers.js');

const shared = useBrowser();
const replayData = path.join(__dirname, '../data/replay');
const golden = fs.readFileSync(path.join(replayData, 'first_round.jsonl'), 'utf8').split(/(?<=\n)/);
const firstRound = fs.readFileSync(path.join(replayData, 'first_round.keys'), 'utf8');

// Puts a key script beside the page, as a person would put theirs.
function besidePage(name, text) {
  fs.writeFileSync(path.join(site, name), text);
}

function passesEnded(page, passes) {
  return waitForState(page, count => reef.passes >= count, passes);
}

describe('a key script named in the address', () => {
  it('replays as the native game does, whatever the person presses, and every state read is its pass\'s', async () => {
    besidePage('first_round.keys', firstRound);
    const {page, problems} = await openPage(shared, 'index.html?keys=first_round.keys');
    assert.strictEqual(await page.evaluate(() => reef.replaying), 'first_round.keys');
    // Read while the game runs, in its frame waits as much as between them: each state is
    // the line its pass ended with.
    const polled = [];
    const poll = setInterval(async () => {
      try {
        polled.push(await page.evaluate(() => JSON.stringify(reef.state())));
      } catch (error) {
        // the page went away with the test's end
      }
    }, 7);
    await passesEnded(page, 40);
    // The person steers, presses Space and Enter: none of it is the script's.
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    await passesEnded(page, 120);
    await page.keyboard.up('ArrowLeft');
    await passesEnded(page, golden.length);
    clearInterval(poll);
    const trace = await page.evaluate(() => reef.trace());
    assert.deepStrictEqual(trace.slice(0, golden.length), golden);
    const states = polled.filter(state => state !== 'null').map(state => JSON.parse(state));
    assert.ok(states.length > 100, `only ${states.length} states read`);
    for (const state of states) {
      assert.deepStrictEqual(state, JSON.parse(trace[state.pass - 1]), `the state read under pass ${state.pass}`);
    }
    // The person's Escape ends the replay.
    assert.strictEqual(await page.evaluate(() => reef.ended), false);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => reef.ended, {timeout: wait});
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  it('that the page cannot have or read plays nothing, and says why', async () => {
    besidePage('misspelt.keys', '1 SPACE down\n2 SPAEC up\n');
    const cases = [
      {what: 'a file not there', keys: 'no_such.keys', said: 'could not load the key script no_such.keys'},
      {what: 'a bad line', keys: 'misspelt.keys', said: 'cannot replay misspelt.keys: misspelt.keys:2: unknown key "SPAEC"'},
      {what: 'another site', keys: 'http://example.com/x.keys', said: 'is not a file of this site'},
    ];
    for (const c of cases) {
      const page = await shared.browser.newPage();
      await page.goto(`${shared.base}index.html?keys=${encodeURIComponent(c.keys)}`);
      await page.waitForFunction(() => window.reef && reef.errors.length > 0, {timeout: wait});
      const seen = await page.evaluate(() => ({errors: reef.errors, passes: reef.passes,
                                               shown: document.getElementById('loading-text').textContent}));
      assert.ok(seen.errors[0].includes(c.said), `${c.what}: ${seen.errors}`);
      assert.ok(seen.shown.includes(c.said), `${c.what}: the page shows "${seen.shown}"`);
      await new Promise(resolve => setTimeout(resolve, 300));
      assert.strictEqual(await page.evaluate(() => reef.passes), 0, `${c.what}: passes were played`);
      await page.close();
    }
  });
});

describe('reef.replay', () => {
  it('refuses a bad script by its line, then plays a good one from the first pass, once', async () => {
    const {page, problems} = await openPage(shared, 'index.html');
    await passesEnded(page, 5);
    const refused = await page.evaluate(() => {
      try {
        reef.replay('1 SPACE down\n# a comment\n3 LEFT sideways\n');
        return null;
      } catch (error) {
        return error.message;
      }
    });
    assert.strictEqual(refused, 'replay.keys:3: a key goes down or up, not "sideways"');
    assert.strictEqual(await page.evaluate(() => reef.replaying), null);

    await Promise.all([page.waitForNavigation(), page.evaluate(text => reef.replay(text), firstRound)]);
    await page.waitForFunction(() => window.reef && reef.replaying === 'replay.keys', {timeout: wait});
    await passesEnded(page, 120);
    const trace = await page.evaluate(() => reef.trace());
    assert.deepStrictEqual(trace.slice(0, 120), golden.slice(0, 120));

    // The page started again by hand plays as ever: the script was for one start.
    await page.reload();
    await page.waitForFunction(() => window.reef && reef.passes > 5, {timeout: wait});
    assert.deepStrictEqual(await page.evaluate(() => [reef.replaying, reef.trace(), reef.state().screen]),
                           [null, null, screens.title]);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('the keys a person played', () => {
  it('come back as a key script, saved by Save keys, that replays the session exactly', async () => {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-keys-'));
    const {page, problems} = await openPage(shared, 'index.html?trace');
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await holdUntil(page, 'Space', onScreen, screens.instructions);
    await holdUntil(page, 'Enter', onScreen, screens.play);
    await page.keyboard.down('ArrowRight');
    await page.keyboard.down('ArrowDown');
    await waitForState(page, () => reef.state().diver.x >= 60);
    await page.keyboard.up('ArrowDown');
    await waitForState(page, () => reef.state().diver.x >= 120);
    await page.keyboard.up('ArrowRight');
    await page.keyboard.press('ArrowUp');
    const played = await page.evaluate(() => reef.passes);
    await passesEnded(page, played + 5);

    // Ctrl+S downloads what reef.recording() gives, and so does Save keys, which sits
    // outside the picture where there is room for it.
    const saved = path.join(downloads, 'reefdiver.keys');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyS');
    await page.keyboard.up('Control');
    await until(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, 'the download');
    // The recording as it was at the key (the Control held for it comes after).
    const recording = fs.readFileSync(saved, 'utf8');
    assert.ok((await page.evaluate(() => reef.recording())).startsWith(recording), recording);
    assert.match(recording, /^# reefdiver key recording/);
    assert.match(recording, /\n\d+ RIGHT down\n/);
    assert.doesNotMatch(recording, / S down\n/, 'the S of Ctrl+S reached the game');
    fs.rmSync(saved);
    await page.setViewport({width: 1280, height: 1040});
    await waitForState(page, () => !document.getElementById('bar').classList.contains('over-picture'));
    const [button, picture] = await page.evaluate(() => [document.getElementById('save-keys'),
                                                         document.getElementById('canvas')]
      .map(element => JSON.parse(JSON.stringify(element.getBoundingClientRect()))));
    assert.ok(button.bottom <= picture.top || button.left >= picture.right, 'Save keys lies over the picture');
    await page.click('#save-keys');
    await until(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, 'the second download');
    assert.strictEqual(fs.readFileSync(saved, 'utf8'), await page.evaluate(() => reef.recording()));

    const live = await page.evaluate(() => reef.trace());
    await Promise.all([page.waitForNavigation(), page.evaluate(text => reef.replay(text), recording)]);
    await page.waitForFunction(() => window.reef && reef.replaying !== null, {timeout: wait});
    await passesEnded(page, played);
    const replayed = await page.evaluate(() => reef.trace());
    assert.deepStrictEqual(replayed.slice(0, played), live.slice(0, played));
    assert.deepStrictEqual(problems, []);
    await page.close();
    fs.rmSync(downloads, {recursive: true, force: true});
  });
});
