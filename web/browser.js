// What the browser tests (tests/web/) and the web measurements (bench/web/) share: the
// pages of build-web/site served by Python's http.server on a free port of 127.0.0.1,
// Debian's Chromium started headless through puppeteer-core, and the game's contract
// (its screen codes) asked of the native build's game.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const site = path.join(root, 'build-web/site');
const nativeBuild = process.env.REEF_NATIVE_BUILD || path.join(root, 'build');

// The game-data contract as the game prints it (`reefdiver --print-contract`).
function gameContract() {
  return JSON.parse(childProcess.execFileSync(path.join(nativeBuild, 'app/reefdiver'), ['--print-contract']));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForServer(port) {
  for (let tries = 0; tries < 200; ++tries) {
    const answered = await new Promise(resolve => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (answered) {
      return;
    }
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  throw new Error(`the page server on port ${port} never answered`);
}

// The site (or another folder of pages) served until stop(); `base` is its address,
// ending in a slash.
async function serveSite(folder = site) {
  const port = await freePort();
  const server = childProcess.spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                                    {stdio: 'ignore'});
  try {
    await waitForServer(port);
  } catch (error) {
    server.kill();
    throw error;
  }
  return {base: `http://127.0.0.1:${port}/`, stop: () => server.kill()};
}

// A headless Chromium of its own (a fresh profile), its window 1280x1024.
function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.REEF_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-')),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--window-size=1280,1024'],
  });
}

module.exports = {gameContract, launchChromium, nativeBuild, serveSite, site};
