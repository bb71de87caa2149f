// What the browser tests share: one headless Chromium and the served site for a test
// file, pages opened with their console errors collected, and waits on the game's state
// (window.reef.state(), the game's --trace line) instead of on the clock.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {after, before} = require('node:test');

const {gameContract, launchChromium, serveSite, site} = require('../../web/browser.js');

const wait = 30000;  // generous: the machines are shared and slow at times

// The game's screen codes, from the game itself rather than restated here.
const contract = gameContract();
const screens = contract.screens;

// Starts the site's server and a Chromium before the file's tests, and stops both after.
function useBrowser() {
  const shared = {browser: null, base: '', served: null};
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no pages: run scripts/web build first');
    shared.served = await serveSite();
    shared.base = shared.served.base;
    shared.browser = await launchChromium();
  });
  after(async () => {
    if (shared.browser !== null) {
      await shared.browser.close();
    }
    if (shared.served !== null) {
      shared.served.stop();
    }
  });
  return shared;
}

// A page of `shared`'s site with every console error, page error and failed request it
// meets collected, loaded up to the program's first picture. `prepare(page)` runs
// before the page loads (to set its viewport, or put stand-ins in place).
async function openPage(shared, file, prepare) {
  const page = await shared.browser.newPage();
  await page.setViewport({width: 1280, height: 960});
  const problems = [];
  const lines = [];
  page.on('console', message => {
    lines.push(message.text());
    if (message.type() === 'error') {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on('pageerror', error => problems.push(`page: ${error.message}`));
  page.on('requestfailed', request => problems.push(`request: ${request.url()} ${request.failure().errorText}`));
  if (prepare) {
    await prepare(page);
  }
  await page.goto(shared.base + file);
  await page.waitForFunction(() => window.reef && window.reef.firstPictureAt !== null, {timeout: wait});
  return {page, problems, lines};
}

// Polled on a timer: polling on animation frames would ask the page for frames itself.
function waitForState(page, test, argument) {
  return page.waitForFunction(test, {timeout: wait, polling: 20}, argument);
}

function onScreen(screen) {
  const state = reef.state();
  return state !== null && state.screen === screen;
}

// Holds a key until the game has seen it (it reads the keys once a pass), then lets go.
async function holdUntil(page, key, test, argument) {
  await page.keyboard.down(key);
  await waitForState(page, test, argument);
  await page.keyboard.up(key);
}

// From the title into a round, with the keys.
async function startRound(page) {
  await waitForState(page, onScreen, screens.title);
  await holdUntil(page, 'Space', onScreen, screens.instructions);
  await holdUntil(page, 'Enter', onScreen, screens.play);
}

// The game's state once `passes` more passes have run.
async function afterPasses(page, passes) {
  const from = await page.evaluate(() => reef.state().pass);
  await waitForState(page, target => reef.state().pass >= target, from + passes);
  return page.evaluate(() => reef.state());
}

// Polls a condition of this process (what the page logged, say) until it holds.
async function until(condition, what) {
  const deadline = Date.now() + wait;
  while (!(await condition())) {
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

module.exports = {afterPasses, contract, holdUntil, onScreen, openPage, screens, startRound, until, useBrowser,
                  wait, waitForState};
