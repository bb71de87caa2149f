// The folder `scripts/web dist` writes (build-web/dist/reefdiver-web, and its zip) as
// somebody puts it online: copied into a folder of its own elsewhere and served by a
// plain static server (Python's http.server), it plays with its music, asks for nothing
// outside itself, and carries the notice of everything in it.
'use strict';

const assert = require('node:assert');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, it} = require('node:test');

const {launchChromium} = require('../../web/browser.js');
const {onScreen, screens, wait} = require('./page_helpers.js');

const root = path.resolve(__dirname, '../..');
const dist = path.join(root, 'build-web/dist');

function filesUnder(folder) {
  const out = [];
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      out.push(...filesUnder(full).map(name => path.join(entry.name, name)));
    } else {
      out.push(entry.name);
    }
  }
  return out.sort();
}

let elsewhere = '';
let unzipped = '';
let server = null;
let base = '';
let browser = null;

before(async () => {
  assert.ok(fs.existsSync(path.join(dist, 'reefdiver-web.zip')), 'no dist: run scripts/web dist first');
  // Somebody's own web folder, far from the build, with the game in a folder of its own.
  elsewhere = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-host-'));
  fs.cpSync(path.join(dist, 'reefdiver-web'), path.join(elsewhere, 'games/reef'), {recursive: true});
  unzipped = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-zip-'));
  childProcess.execFileSync('python3', ['-m', 'zipfile', '-e', path.join(dist, 'reefdiver-web.zip'), unzipped]);
  const port = 20000 + Math.floor(Math.random() * 20000);
  server = childProcess.spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', elsewhere],
                              {stdio: 'ignore'});
  base = `http://127.0.0.1:${port}/games/reef/`;
  browser = await launchChromium();
});

after(async () => {
  if (browser !== null) {
    await browser.close();
  }
  if (server !== null) {
    server.kill();
  }
  fs.rmSync(elsewhere, {recursive: true, force: true});
  fs.rmSync(unzipped, {recursive: true, force: true});
});

describe('the folder to put online', () => {
  it('is the same in its zip, and carries the notice of everything in it', () => {
    const folder = path.join(dist, 'reefdiver-web');
    assert.deepStrictEqual(filesUnder(path.join(unzipped, 'reefdiver-web')), filesUnder(folder));
    const notices = fs.readFileSync(path.join(folder, 'NOTICES.txt'), 'utf8');
    // Every file the notices name is there, every licence they point to is there and not
    // empty, and every file of the folder is named.
    const named = new Set(notices.match(/[\w./-]+\.(?:html|js|css|wasm|pack|sf2|glyphs|txt|md|LICENSE|copyright|LGPL-2\.1|GPL-2)\b/g));
    for (const name of [...named].filter(name => !name.startsWith('fonts/'))) {  // fonts/ is inside the pack
      const file = path.join(folder, name);
      assert.ok(fs.existsSync(file), `NOTICES.txt names ${name}, which is not there`);
      assert.ok(fs.statSync(file).size > 100, `${name} is all but empty`);
    }
    for (const file of filesUnder(folder)) {
      if (!file.startsWith('licences/') && !['NOTICES.txt', 'README.txt', '.htaccess', 'LICENSE'].includes(file)) {
        assert.ok(named.has(file), `NOTICES.txt says nothing of ${file}`);
      }
    }
    for (const licence of filesUnder(path.join(folder, 'licences'))) {
      assert.ok(named.has(`licences/${licence}`), `NOTICES.txt points to no licences/${licence}`);
    }
    assert.strictEqual(fs.readFileSync(path.join(folder, 'LICENSE'), 'utf8'), fs.readFileSync(path.join(root, 'LICENSE'), 'utf8'));
  });

  it('plays from a plain static server in another folder, with its music, asking for nothing outside itself', async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 960});
    const problems = [];
    const outside = [];
    page.on('console', message => {
      if (message.type() === 'error' || message.type() === 'warn') {
        problems.push(`console: ${message.text()}`);
      }
    });
    page.on('pageerror', error => problems.push(`page: ${error.message}`));
    page.on('requestfailed', request => problems.push(`request: ${request.url()} ${request.failure().errorText}`));
    page.on('response', response => {
      if (response.status() >= 400) {
        problems.push(`response: ${response.status()} ${response.url()}`);
      }
    });
    page.on('request', request => {
      if (!request.url().startsWith(base) && !request.url().startsWith('data:')) {
        outside.push(request.url());
      }
    });
    await page.goto(base + 'index.html');
    await page.waitForFunction(title => window.reef && reef.state() && reef.state().screen === title,
                               {timeout: wait, polling: 20}, screens.title);
    for (const [key, screen] of [['Space', screens.instructions], ['Enter', screens.play]]) {
      await page.keyboard.down(key);
      await page.waitForFunction(onScreen, {timeout: wait, polling: 20}, screen);
      await page.keyboard.up(key);
    }
    await page.waitForFunction(() => reef.audio.state === 'running' && reef.music === 'ready', {timeout: wait});
    await page.waitForFunction(() => reef.module.reefMusic.tick() > 0 && reef.audio.peak > 1000, {timeout: wait});
    assert.deepStrictEqual(outside, []);
    assert.deepStrictEqual(problems, []);
    assert.deepStrictEqual(await page.evaluate(() => reef.errors.concat(reef.stderr)), []);
    await page.close();
  });

  it('plays framed in another page, as the README shows, once clicked into', async () => {
    fs.writeFileSync(path.join(elsewhere, 'games/framed.html'),
                     '<!doctype html><title>My page</title><p>My game:</p>\n' +
                     '<iframe src="reef/index.html" width="1280" height="960" allow="fullscreen; gamepad; autoplay" ' +
                     'style="border: 0"></iframe>\n');
    const page = await browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    const problems = [];
    page.on('pageerror', error => problems.push(`page: ${error.message}`));
    await page.goto(base.replace(/reef\/$/, 'framed.html'));
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(title => window.reef && reef.state() && reef.state().screen === title,
                                {timeout: wait, polling: 20}, screens.title);
    // The picture fills the frame at twice its size.
    const box = await frame.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    assert.deepStrictEqual([box.left, box.top, box.width, box.height], [0, 0, 1280, 960]);
    await page.mouse.click(700, 500);
    await page.keyboard.down('Space');
    await frame.waitForFunction(onScreen, {timeout: wait, polling: 20}, screens.instructions);
    await page.keyboard.up('Space');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
