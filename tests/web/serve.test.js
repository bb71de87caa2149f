// The server of `scripts/web serve` (web/serve.py): it prints its addresses once it
// listens, and they answer with the site; a port another program holds is said so and
// the next free one taken; a wrong port and Ctrl+C end it with a line, never a traceback.
'use strict';

const assert = require('node:assert');
const childProcess = require('node:child_process');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const {describe, it} = require('node:test');

const {site} = require('../../web/browser.js');

const server = path.resolve(__dirname, '../../web/serve.py');
const wait = 30000;

// Starts the server; `until(out)` is when to stop reading its output.
function start(port) {
  const child = childProcess.spawn('python3', [server, site, String(port)], {stdio: ['ignore', 'pipe', 'pipe']});
  const run = {child, out: '', err: '', exited: null};
  child.stdout.on('data', data => { run.out += data; });
  child.stderr.on('data', data => { run.err += data; });
  run.ended = new Promise(resolve => child.on('exit', code => {
    run.exited = code;
    resolve(code);
  }));
  return run;
}

async function until(run, condition, what) {
  const deadline = Date.now() + wait;
  while (!condition(run)) {
    if (Date.now() > deadline) {
      run.child.kill();
      throw new Error(`timed out waiting for ${what}; out: ${run.out} err: ${run.err}`);
    }
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, response => {
      let body = '';
      response.on('data', data => { body += data; });
      response.on('end', () => resolve({status: response.statusCode, type: response.headers['content-type'], body}));
    }).on('error', reject);
  });
}

// A server of somebody else's on `host`, on a free port (or the one given).
function holder(host, port = 0) {
  return new Promise((resolve, reject) => {
    const other = http.createServer((request, response) => response.end('somebody else'));
    other.on('error', reject);
    other.listen(port, host, () => resolve(other));
  });
}

function freePort() {
  return new Promise(resolve => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

describe('scripts/web serve', () => {
  it('prints the address once it listens, the next free port when others hold one, and the site answers', async () => {
    const cases = [
      {what: 'a free port', holders: []},
      {what: 'a port held on 127.0.0.1', holders: ['127.0.0.1']},
      {what: 'a port held on every address', holders: ['0.0.0.0']},
      {what: 'two ports in a row held', holders: ['127.0.0.1', '127.0.0.1']},
    ];
    for (const c of cases) {
      const others = [];
      const first = c.holders.length > 0 ? (others.push(await holder(c.holders[0])), others[0].address().port)
                                          : await freePort();
      for (const host of c.holders.slice(1)) {
        others.push(await holder(host, first + others.length));
      }
      const run = start(first);
      await until(run, r => /Reef Diver: +http/.test(r.out) || r.exited !== null, `the address (${c.what})`);
      const address = /Reef Diver: +(http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(run.out);
      assert.ok(address, `${c.what}: no address in ${run.out}`);
      const port = Number(address[2]);
      assert.strictEqual(port, first + c.holders.length, c.what);
      for (let held = first; held < port; ++held) {
        assert.match(run.out, new RegExp(`port ${held} is busy`), c.what);
      }
      if (port !== first) {
        assert.match(run.out, new RegExp(`serving on port ${port} instead of ${first}`), c.what);
      }
      // Printed only once it listens: the address answers at once, with the site.
      const page = await get(address[1]);
      assert.strictEqual(page.status, 200);
      assert.match(page.body, /<title>Reef Diver<\/title>/);
      assert.strictEqual((await get(`${address[1]}reefdiver.wasm`)).type, 'application/wasm');
      for (const other of others) {
        assert.strictEqual((await get(`http://127.0.0.1:${other.address().port}/`)).body, 'somebody else');
      }
      // Ctrl+C stops it with a line.
      run.child.kill('SIGINT');
      assert.strictEqual(await run.ended, 0, c.what);
      assert.doesNotMatch(run.out + run.err, /Traceback/, c.what);
      for (const other of others) {
        await new Promise(resolve => other.close(resolve));
      }
    }
  });

  it('refuses what is no port with one line', async () => {
    for (const port of ['eighty', '0', '65536', '-1']) {
      const run = start(port);
      assert.strictEqual(await run.ended, 2, port);
      assert.match(run.err, /is not a port number/, port);
      assert.doesNotMatch(run.out + run.err, /Traceback/, port);
    }
  });

  it('says so when every port it tries is held', async () => {
    const first = await freePort();
    const others = [];
    for (let i = 0; i < 20; ++i) {
      others.push(await holder('127.0.0.1', first + i).catch(() => null));
    }
    const run = start(first);
    const code = await run.ended;
    if (others.every(other => other !== null)) {
      assert.strictEqual(code, 1);
      assert.match(run.err, new RegExp(`no free port from ${first} to ${first + 19}`));
    }
    assert.doesNotMatch(run.out + run.err, /Traceback/);
    for (const other of others.filter(other => other !== null)) {
      await new Promise(resolve => other.close(resolve));
    }
    if (code === 0 || run.exited === null) {
      run.child.kill('SIGINT');
    }
  });
});
