// Playing without a keyboard. Gamepads through a stand-in for navigator.getGamepads that
// the test sets (the browser reports no gamepad events: the page reads them), mapped as
// the desktop maps game controllers; touch through the DevTools protocol's touch
// emulation: the on-screen arrows and action button, several fingers at once, and a page
// that neither scrolls nor zooms while it is played.
'use strict';

const assert = require('node:assert');
const {describe, it} = require('node:test');

const {afterPasses, onScreen, openPage, screens, useBrowser, wait, waitForState} = require('./page_helpers.js');

const shared = useBrowser();

// --- Gamepads ---------------------------------------------------------------------------

// The stand-in: window.pads.set(slot, state) gives a slot a gamepad (null: none), whose
// state is {axes: [x, y], pressed: [button indices], mapping}; pads.tap(slot, button)
// presses a button for one read only. pads.reads counts the reads.
function installGamepads(page) {
  return page.evaluateOnNewDocument(() => {
    const slots = [null, null, null, null];
    const once = [null, null, null, null];
    const gamepad = (index, state) => ({
      id: 'stand-in', index, connected: true, timestamp: performance.now(), mapping: state.mapping ?? 'standard',
      axes: [...(state.axes || [0, 0]), 0, 0],
      buttons: Array.from({length: 17}, (_, button) => {
        const pressed = (state.pressed || []).includes(button);
        return {pressed, touched: pressed, value: pressed ? 1 : 0};
      }),
    });
    window.pads = {
      reads: 0,
      set(slot, state) {
        slots[slot] = state;
      },
      // The slot's state with `button` pressed too, for one read; `between`: for one read
      // the page makes between passes (a read from within a pass has the program's
      // WebAssembly under it on the stack).
      tap(slot, button, between = false) {
        const state = slots[slot] || {};
        once[slot] = {state: {...state, pressed: [...(state.pressed || []), button]}, between};
      },
      read() {
        this.reads += 1;
        const inPass = /wasm/.test(new Error().stack);
        return slots.map((state, slot) => {
          let shown = state;
          if (once[slot] !== null && !(once[slot].between && inPass)) {
            shown = once[slot].state;
            once[slot] = null;
          }
          return shown === null ? null : gamepad(slot, shown);
        });
      },
    };
    Object.defineProperty(navigator, 'getGamepads', {value: () => window.pads.read(), configurable: true});
  });
}

async function setPad(page, state, slot = 0) {
  await page.evaluate((slot, state) => window.pads.set(slot, state), slot, state);
}

// The diver's way over `passes` passes: -1, 0 or 1 on each axis. Left alone, a round
// ends in a few seconds as the barrels reach the reef: `newRound()` starts the next one
// with the control at hand, and the way is measured again there.
async function way(page, passes, newRound) {
  for (;;) {
    // The round-over screen rests: only a new round brings passes again.
    if ((await page.evaluate(() => reef.state().screen)) !== screens.play) {
      await newRound();
      await waitForState(page, onScreen, screens.play);
      continue;
    }
    const from = await afterPasses(page, 2);
    if (from.screen !== screens.play) {
      await newRound();
      await waitForState(page, onScreen, screens.play);
      continue;
    }
    const to = await afterPasses(page, passes);
    if (to.screen === screens.play) {
      return [Math.sign(to.diver.x - from.diver.x), Math.sign(to.diver.y - from.diver.y)];
    }
  }
}

const neutral = {axes: [0, 0], pressed: []};
// Travel as the stand-in reports it: 8000 of 32767 is the dead zone, 6000 where a
// pushed stick counts as let go.
const travel = counts => counts / 32767;

describe('a gamepad', () => {
  it('taps between two passes: A leaves the title, Start the instructions, each seen by one read', async () => {
    const {page, problems} = await openPage(shared, 'index.html', installGamepads);
    await setPad(page, neutral);
    await waitForState(page, onScreen, screens.title);
    for (const [button, from, to] of [[0, screens.title, screens.instructions], [9, screens.instructions, screens.play]]) {
      assert.strictEqual(await page.evaluate(() => reef.state().screen), from);
      // Pressed for one read of the page's, let go at the next.
      await page.evaluate(button => window.pads.tap(0, button, true), button);
      await waitForState(page, onScreen, to);
    }
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  it('steers with the D-pad and the left stick past the desktop dead zone, and Back quits', async () => {
    const {page, problems} = await openPage(shared, 'index.html', installGamepads);
    await setPad(page, neutral);
    await waitForState(page, onScreen, screens.title);
    await page.evaluate(() => window.pads.tap(0, 9));
    await waitForState(page, onScreen, screens.instructions);
    await page.evaluate(() => window.pads.tap(0, 0));
    await waitForState(page, onScreen, screens.play);
    // Pushed past the dead zone, the stick counts until it is back inside 6000: first,
    // while the round is young (the diver starts at the left edge, so to the right).
    for (const [counts, moving] of [[10000, 1], [7000, 1], [6001, 1], [6000, 0], [7000, 0], [8001, 1]]) {
      await setPad(page, {axes: [travel(counts), 0]});
      assert.deepStrictEqual(await way(page, 6, () => assert.fail('the round ended')), [moving, 0],
                             `the stick at ${counts}`);
    }
    // A round left alone ends in a few seconds: the next one starts with Start, and the
    // diver swims away from the edge it starts at with another gamepad's D-pad.
    let state = neutral;
    const room = async () => {
      await setPad(page, neutral);
      await setPad(page, {pressed: [15]}, 3);
      await waitForState(page, () => reef.state().diver.x >= 200);
      await setPad(page, null, 3);
      await setPad(page, state);
    };
    const newRound = async () => {
      await page.evaluate(() => window.pads.tap(0, 9));
      await waitForState(page, onScreen, screens.play);
      await room();
    };
    await room();
    const cases = [
      {what: 'D-pad right', state: {pressed: [15]}, way: [1, 0]},
      {what: 'D-pad left', state: {pressed: [14]}, way: [-1, 0]},
      {what: 'D-pad down', state: {pressed: [13]}, way: [0, 1]},
      {what: 'D-pad up', state: {pressed: [12]}, way: [0, -1]},
      {what: 'the stick all the way right', state: {axes: [1, 0]}, way: [1, 0]},
      {what: 'the stick all the way left', state: {axes: [-1, 0]}, way: [-1, 0]},
      {what: 'the stick all the way up', state: {axes: [0, -1]}, way: [0, -1]},
      {what: 'the stick all the way down', state: {axes: [0, 1]}, way: [0, 1]},
      {what: 'the stick down and right', state: {axes: [0.7, 0.7]}, way: [1, 1]},
      {what: 'the stick up and left', state: {axes: [-0.7, -0.7]}, way: [-1, -1]},
      {what: 'the stick just past the dead zone', state: {axes: [travel(8001), 0]}, way: [1, 0]},
      {what: 'the stick at the dead zone', state: {axes: [travel(8000), 0]}, way: [0, 0]},
      {what: 'the stick left inside the dead zone', state: {axes: [-travel(7900), 0]}, way: [0, 0]},
      {what: 'a gamepad the browser does not map', state: {pressed: [15], mapping: ''}, way: [0, 0]},
    ];
    for (const c of cases) {
      state = c.state;
      await setPad(page, state);
      assert.deepStrictEqual(await way(page, 6, newRound), c.way, c.what);
      state = neutral;
      await setPad(page, state);
      await afterPasses(page, 2);
    }
    // A second gamepad steers as well; then the first, the second gone.
    await setPad(page, {pressed: [15]}, 1);
    assert.deepStrictEqual(await way(page, 6, newRound), [1, 0], 'the second gamepad');
    state = {pressed: [15]};
    await setPad(page, state, 0);
    await setPad(page, null, 1);
    assert.deepStrictEqual(await way(page, 6, newRound), [1, 0], 'the first gamepad once the second is gone');
    // Without the focus the gamepad counts for nothing; with it back, what it holds counts.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    assert.deepStrictEqual(await way(page, 6, newRound), [0, 0], 'without the focus');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    assert.deepStrictEqual(await way(page, 6, newRound), [1, 0], 'with the focus back');
    // Back is Escape: the game ends.
    await setPad(page, {pressed: [8]});
    await page.waitForFunction(() => reef.ended, {timeout: wait});
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

// --- Touch ------------------------------------------------------------------------------

// Touch screens of phones and tablets, on their sides and upright, and a desktop's.
const touchScreens = [
  {width: 844, height: 390, deviceScaleFactor: 3},
  {width: 390, height: 844, deviceScaleFactor: 3},
  {width: 1024, height: 768, deviceScaleFactor: 2},
  {width: 1280, height: 960, deviceScaleFactor: 1},
  {width: 640, height: 480, deviceScaleFactor: 1},
];

function openTouchPage(screen) {
  return openPage(shared, 'index.html', page =>
    page.setViewport({...screen, isMobile: screen.width < 900, hasTouch: true}));
}

// Fingers down on the screen: touch(points) gives the whole set of fingers now, as
// [id, x, y] in CSS pixels. Chromium makes a touch event of each finger that came (a
// touchStart with every finger down), moved (a touchMove) or went (a touchEnd naming
// it, or naming none when the last one goes).
async function touchSession(page) {
  const session = await page.createCDPSession();
  let down = new Map();
  const send = (type, points) =>
    session.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([id, x, y]) => ({id, x, y}))});
  return async points => {
    const now = new Map(points.map(point => [point[0], point]));
    const lifted = [...down.values()].filter(([id]) => !now.has(id));
    if (lifted.length > 0) {
      await send('touchEnd', lifted.length === down.size ? [] : lifted);
    }
    const moved = points.filter(([id, x, y]) => down.has(id) && (down.get(id)[1] !== x || down.get(id)[2] !== y));
    if (moved.length > 0) {
      await send('touchMove', points.filter(([id]) => down.has(id)));
    }
    if (points.some(([id]) => !down.has(id))) {
      await send('touchStart', points);
    }
    down = now;
  };
}

function controlBoxes(page) {
  return page.evaluate(() => {
    const box = id => {
      const r = document.getElementById(id).getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, x: (r.left + r.right) / 2,
              y: (r.top + r.bottom) / 2, size: r.width};
    };
    return {pad: box('touch-pad'), action: box('touch-action'), canvas: box('canvas'),
            shown: !document.getElementById('touch').hidden};
  });
}

describe('a touch screen', () => {
  it('shows the arrows and the action button once touched, never over the middle of the picture', async () => {
    for (const screen of touchScreens) {
      const where = `${screen.width}x${screen.height}`;
      const {page, problems} = await openTouchPage(screen);
      assert.strictEqual((await controlBoxes(page)).shown, false, `${where}: controls before a touch`);
      const touch = await touchSession(page);
      const {canvas} = await controlBoxes(page);
      await touch([[1, canvas.x, canvas.y]]);
      await touch([]);
      const boxes = await controlBoxes(page);
      assert.ok(boxes.shown, `${where}: no controls after a touch`);
      // The middle of the picture: its central half each way.
      const middle = {left: canvas.left + (canvas.right - canvas.left) / 4, right: canvas.right - (canvas.right - canvas.left) / 4,
                      top: canvas.top + (canvas.bottom - canvas.top) / 4, bottom: canvas.bottom - (canvas.bottom - canvas.top) / 4};
      for (const name of ['pad', 'action']) {
        const b = boxes[name];
        const over = b.left < middle.right && middle.left < b.right && b.top < middle.bottom && middle.top < b.bottom;
        assert.ok(!over, `${where}: the ${name} is over the middle of the picture`);
        assert.ok(b.size >= 40, `${where}: the ${name} is ${b.size} pixels wide`);
      }
      // A touch on the picture itself is no key: the title stays.
      await new Promise(resolve => setTimeout(resolve, 200));
      assert.strictEqual(await page.evaluate(() => reef.state().screen), screens.title);
      assert.deepStrictEqual(problems, []);
      await page.close();
    }
  });

  it('plays with the action button and the arrows, with several fingers at once', async () => {
    const {page, problems} = await openTouchPage(touchScreens[0]);
    const touch = await touchSession(page);
    const {canvas} = await controlBoxes(page);
    await touch([[1, canvas.x, canvas.y]]);
    await touch([]);
    const {pad, action} = await controlBoxes(page);
    // The action button twice: the title, then the instructions; the sound starts too.
    for (const to of [screens.instructions, screens.play]) {
      await touch([[2, action.x, action.y]]);
      await touch([]);
      await waitForState(page, onScreen, to);
    }
    await page.waitForFunction(() => reef.audio.state === 'running', {timeout: wait});
    const arrow = (dx, dy) => [pad.x + dx * pad.size * 0.38, pad.y + dy * pad.size * 0.38];
    // Room: right for a while.
    await touch([[3, ...arrow(1, 0)]]);
    await waitForState(page, () => reef.state().diver.x >= 200);
    const cases = [
      {what: 'one finger on right', fingers: [[3, ...arrow(1, 0)]], way: [1, 0]},
      {what: 'the finger slid over to left', fingers: [[3, ...arrow(-1, 0)]], way: [-1, 0]},
      {what: 'a finger on the down-right diagonal', fingers: [[3, ...arrow(0.7, 0.7)]], way: [1, 1]},
      {what: 'two fingers, right and up', fingers: [[3, ...arrow(1, 0)], [4, ...arrow(0, -1)]], way: [1, -1]},
      {what: 'the first finger lifted, up stays', fingers: [[4, ...arrow(0, -1)]], way: [0, -1]},
      {what: 'a finger on the pad, another on the action button', fingers: [[4, ...arrow(0, 1)], [5, action.x, action.y]],
       way: [0, 1]},
      {what: 'the centre of the pad', fingers: [[6, pad.x, pad.y]], way: [0, 0]},
      {what: 'no finger', fingers: [], way: [0, 0]},
    ];
    const newRound = async () => {
      await touch([...fingers, [9, action.x, action.y]]);
      await touch([]);
      await waitForState(page, onScreen, screens.play);
      // Away from the left edge the diver starts at.
      await touch([[8, ...arrow(1, 0)]]);
      await waitForState(page, () => reef.state().diver.x >= 200);
      await touch(fingers);
    };
    let fingers = [];
    for (const c of cases) {
      fingers = c.fingers;
      await touch(fingers);
      assert.deepStrictEqual(await way(page, 6, newRound), c.way, c.what);
    }
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  it('neither scrolls nor zooms while played', async () => {
    const {page, problems} = await openTouchPage(touchScreens[0]);
    const touch = await touchSession(page);
    const {canvas} = await controlBoxes(page);
    // A swipe up the picture, then a pinch opening on it. (Headless Chromium makes no
    // text selection of a long press, so the page's refusal of one shows only on a phone.)
    const steps = 8;
    for (let i = 0; i <= steps; ++i) {
      await touch([[1, canvas.x, canvas.bottom - 20 - i * 30]]);
    }
    await touch([]);
    for (let i = 0; i <= steps; ++i) {
      await touch([[2, canvas.x - 10 - i * 20, canvas.y], [3, canvas.x + 10 + i * 20, canvas.y]]);
    }
    await touch([]);
    await new Promise(resolve => setTimeout(resolve, 300));
    assert.deepStrictEqual(await page.evaluate(() => ({scroll: [window.scrollX, window.scrollY], scale: visualViewport.scale})),
                           {scroll: [0, 0], scale: 1});
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
