// The page around a program built for the browser: loads it with its data pack (with a
// progress bar), shows its first picture before anything else is fetched, then brings
// FluidSynth and the soundfont for the music; starts the sound on the first key press
// or touch as browsers require, and suspends it while the page is hidden; offers full
// screen, touch controls on a touch screen, a download of the keys played (Save keys, or
// Ctrl+S), and says when the program has ended.
//
// The page's address may ask for more, each passed on as the program's own options:
//   ?keys=FILE      replay the key script FILE (beside the page) from the first pass,
//                   as --keys does: the person's keys do not reach the program, Escape
//                   ends the replay
//   ?trace          keep every pass's trace line (a replay keeps them anyway)
//   ?shots=P,Q      keep the screen after passes P and Q (--shot), for reef.shot(P)
//   ?clock=virtual  run on a virtual clock, as headless runs do: no wait takes real
//                   time, the music is loaded before the program starts, and the sound
//                   is captured (--audio) rather than played, for reef.mix()
//
// window.reef is what the page knows, for people and for the browser tests:
//   firstPictureAt  ms from navigation to the first picture on the canvas (null before)
//   pictures        pictures put on the canvas so far
//   audio           {state, frames, peak, blocks}: the output's state ('waiting for a
//                   key', 'running', 'suspended' while the page is hidden, 'failed:
//                   ...', 'captured' on the virtual clock), frames pulled from the
//                   mixer, loudest sample, blocks made for the worklet
//   music           the synth's state: 'waiting', 'ready' or 'failed'
//   passes          passes the program has finished
//   state()         the program's state as its latest pass ended (the game's --trace
//                   line, parsed; its `pass` is that pass), or null before the first
//   trace()         every pass's trace line so far, as --trace writes them, when the
//                   page keeps them (a replay, or ?trace); else null
//   replaying       the name of the key script being replayed, or null
//   replay(text)    plays the key script `text` from the first pass: checked by the
//                   program's own reader (an Error names the line that is wrong), then
//                   the page starts again and replays it
//   recording()     the keys played so far as a key script (what --record writes); the
//                   Save keys button and Ctrl+S download it
//   shot(pass)      the PNG file of the screen after a pass asked for with ?shots, or null
//   mix()           on the virtual clock, once the program has ended: the WAV file of
//                   everything the sound produced; else null
//   stderr, errors  what the program wrote to stderr, and errors the page met
//   ended           true once the program has quit
'use strict';

function reefStartPage(options) {
  const $ = id => document.getElementById(id);
  const canvas = $('canvas');
  const music = new ReefMusic();

  // --- What the address asks for ----------------------------------------------------------

  const asked = new URLSearchParams(location.search);
  const virtualClock = asked.get('clock') === 'virtual';
  const shotPasses = (asked.get('shots') || '').split(',').filter(pass => /^[1-9][0-9]*$/.test(pass));
  // reef.replay() leaves its script here for the page it starts again; that page alone
  // plays it.
  const replayItem = `reef-replay:${location.pathname}`;
  const handedOver = sessionStorage.getItem(replayItem);
  sessionStorage.removeItem(replayItem);
  const replay = handedOver !== null ? {name: 'replay.keys', text: Promise.resolve(handedOver)}
                 : asked.has('keys') ? keyScriptBesidePage(asked.get('keys')) : null;
  // The program's files of the session: what it writes for the page to read.
  const folder = '/reef';
  const recordingFile = `${folder}/session.keys`;
  const mixFile = `${folder}/mix.wav`;

  // A key script named in the address: a file of this site, fetched as text.
  function keyScriptBesidePage(name) {
    const url = new URL(name, location.href);
    const file = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf('/') + 1)).replace(/[^\w.-]/g, '_');
    const text = url.origin !== location.origin
      ? Promise.reject(new Error(`${name} is not a file of this site`))
      : fetchBytes(url.href).then(bytes => new TextDecoder().decode(bytes));
    return {name: file || 'replay.keys', text};
  }

  const lines = asked.has('trace') || replay !== null ? [] : null;
  let latestLine = null;

  // Text handed to the program, in memory of its own for the call.
  function withText(module, texts, call) {
    const places = texts.map(text => {
      const size = module.lengthBytesUTF8(text) + 1;
      const at = module._malloc(size);
      module.stringToUTF8(text, at, size);
      return at;
    });
    try {
      return call(...places);
    } finally {
      places.forEach(at => module._free(at));
    }
  }

  // Null for a good key script; else what the program's own reader says is wrong.
  function keyScriptError(module, text, name) {
    return withText(module, [text, name], (textAt, nameAt) => {
      const error = module._reef_web_check_key_script(textAt, nameAt);
      return error === 0 ? null : module.UTF8ToString(error);
    });
  }

  function programFile(path) {
    const module = reef.module;
    if (module === null) {
      return null;
    }
    try {
      return module.FS.readFile(path);
    } catch (error) {
      return null;
    }
  }

  const reef = window.reef = {
    firstPictureAt: null,
    pictures: 0,
    audio: {state: 'waiting for a key', frames: 0, peak: 0, blocks: 0},
    get music() {
      return music.state;
    },
    stderr: [],
    errors: [],
    ended: false,
    module: null,
    passes: 0,
    replaying: replay !== null ? replay.name : null,
    state() {
      return latestLine === null ? null : JSON.parse(latestLine);
    },
    trace() {
      return lines === null ? null : lines.slice();
    },
    replay(text) {
      if (typeof text !== 'string') {
        throw new TypeError('reef.replay takes the text of a key script');
      }
      if (this.module === null) {
        throw new Error('the program has not started yet');
      }
      const error = keyScriptError(this.module, text, 'replay.keys');
      if (error !== null) {
        throw new Error(error);
      }
      sessionStorage.setItem(replayItem, text);
      setTimeout(() => location.reload(), 0);
    },
    recording() {
      const bytes = programFile(recordingFile);
      return bytes === null ? '' : new TextDecoder().decode(bytes);
    },
    shot(pass) {
      return shotPasses.includes(String(pass)) ? programFile(`${folder}/shot-${pass}.png`) : null;
    },
    mix() {
      return virtualClock && this.ended ? programFile(mixFile) : null;
    },
  };

  function fail(message) {
    reef.errors.push(message);
    console.error(message);
    $('loading-text').textContent = message;
    $('loading').hidden = false;
  }

  // --- The data pack: a tar file, packed with gzip --------------------------------------

  // The files of a tar archive (ustar or GNU headers) as [path, bytes] pairs.
  function untar(bytes) {
    const files = [];
    const text = (at, length) => {
      let end = at;
      while (end < at + length && bytes[end] !== 0) {
        ++end;
      }
      return new TextDecoder().decode(bytes.subarray(at, end));
    };
    for (let at = 0; at + 512 <= bytes.length;) {
      const name = text(at, 100);
      if (name === '') {
        break;  // the two empty blocks that end the archive
      }
      const size = parseInt(text(at + 124, 12).trim() || '0', 8);
      const type = String.fromCharCode(bytes[at + 156] || 48);
      const prefix = text(at + 345, 155);
      const body = at + 512;
      if (type === '0') {
        files.push([(prefix ? prefix + '/' : '') + name, bytes.subarray(body, body + size)]);
      }
      at = body + Math.ceil(size / 512) * 512;
    }
    return files;
  }

  const dataFiles = options.data === null ? Promise.resolve([]) :
    fetchBytes(options.data, (received, total) => {
      $('progress').value = received / total;
    }).then(untar);

  // --- Sound: starts with the first key press or touch ---------------------------------

  let audioContext = null;

  // The next `frames` frames of the mixer into `out` (interleaved stereo floats).
  function pull(frames, out) {
    const module = reef.module;
    const at = module._reef_web_audio_render(frames) >> 1;
    const samples = module.HEAP16.subarray(at, at + frames * 2);
    let peak = reef.audio.peak;
    for (let i = 0; i < frames * 2; ++i) {
      const sample = samples[i];
      out[i] = sample / 32768;
      const size = sample < 0 ? -sample : sample;
      if (size > peak) {
        peak = size;
      }
    }
    reef.audio.peak = peak;
    reef.audio.frames += frames;
  }

  // Blocks for the worklet, by their size in floats (a power of two), kept once played:
  // a new one for every request would leave megabytes of garbage behind the sound.
  const spareBlocks = new Map();

  function blockFor(frames) {
    let size = 256;
    while (size < frames * 2) {
      size *= 2;
    }
    const spare = spareBlocks.get(size);
    if (spare && spare.length > 0) {
      return spare.pop();
    }
    reef.audio.blocks += 1;
    return new Float32Array(size);
  }

  async function startAudio() {
    document.body.classList.add('playing');
    placeBar();
    if (audioContext !== null || reef.module === null || reef.ended || virtualClock) {
      return;
    }
    try {
      audioContext = new AudioContext({sampleRate: 44100, latencyHint: 'interactive'});
      if (audioContext.audioWorklet) {
        await audioContext.audioWorklet.addModule('reef-audio-worklet.js');
        const node = new AudioWorkletNode(audioContext, 'reef-output', {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = event => {
          const {want, played} = event.data;
          for (const block of played) {
            if (!spareBlocks.has(block.length)) {
              spareBlocks.set(block.length, []);
            }
            spareBlocks.get(block.length).push(block);
          }
          const frames = Math.min(want, 4096);
          const block = blockFor(frames);
          pull(frames, block);
          node.port.postMessage({block, frames}, [block.buffer]);
        };
        node.connect(audioContext.destination);
      } else {
        // No AudioWorklet outside a secure context (a page not on localhost or https).
        const node = audioContext.createScriptProcessor(2048, 0, 2);
        const block = new Float32Array(2048 * 2);
        node.onaudioprocess = event => {
          const left = event.outputBuffer.getChannelData(0);
          const right = event.outputBuffer.getChannelData(1);
          pull(left.length, block);
          for (let i = 0; i < left.length; ++i) {
            left[i] = block[i * 2];
            right[i] = block[i * 2 + 1];
          }
        };
        node.connect(audioContext.destination);
      }
      if (document.hidden) {
        await audioContext.suspend();
        reef.audio.state = 'suspended';
      } else {
        await audioContext.resume();
        reef.audio.state = 'running';
      }
      $('sound-note').hidden = true;
      placeBar();
    } catch (error) {
      if (reef.ended) {
        return;  // the program quit while the output was starting, and closed it
      }
      reef.audio.state = `failed: ${error.message}`;
      $('sound-note').textContent = `No sound: ${error.message}`;
      console.warn(`reef: no sound (${error.message})`);
    }
  }

  // Browsers count key presses, clicks and the end of a touch as the person's wish.
  for (const kind of ['keydown', 'mousedown', 'pointerup', 'touchend']) {
    window.addEventListener(kind, startAudio, {capture: true});
  }

  // A hidden page pauses: the program waits in its frame loop (platform/web), and the
  // sound is suspended where it was, so another tab is not played over.
  document.addEventListener('visibilitychange', async () => {
    if (audioContext === null || reef.ended || reef.audio.state.startsWith('failed')) {
      return;
    }
    if (document.hidden) {
      reef.audio.state = 'suspended';
      await audioContext.suspend();
    } else {
      await audioContext.resume();
      if (!document.hidden) {
        reef.audio.state = 'running';
      }
    }
  });

  // --- Full screen: the button here, Alt+Enter in the program ---------------------------

  $('fullscreen').addEventListener('click', () => {
    $('screen').requestFullscreen().catch(error => console.warn(`reef: no full screen (${error.message})`));
    canvas.focus();
  });
  $('again').addEventListener('click', () => location.reload());

  // --- The keys played, as a key script to keep ------------------------------------------

  function saveKeys() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([reef.recording()], {type: 'text/plain'}));
    link.download = `${options.program}.keys`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    canvas.focus();
  }
  $('save-keys').addEventListener('click', saveKeys);
  // Ctrl+S (Cmd+S) saves the keys, not the page, wherever the bar is; the S goes no
  // further (the page's listener comes before the program's).
  window.addEventListener('keydown', event => {
    if (event.code === 'KeyS' && (event.ctrlKey || event.metaKey) && !event.altKey) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) {
        saveKeys();
      }
    }
  }, {capture: true});

  // The bar (the sound note and the Full screen button) sits in the top right corner,
  // outside the picture when there is room for it there; when there is none it goes
  // once the person starts playing.
  function placeBar() {
    const bar = $('bar');
    const picture = canvas.getBoundingClientRect();
    const size = bar.getBoundingClientRect();
    const margin = 4;
    const room = picture.top >= size.height + 2 * margin || innerWidth - picture.right >= size.width + 2 * margin;
    bar.classList.toggle('over-picture', !room);
  }

  // --- Touch controls: arrows and an action button, shown once the screen is touched ----

  const touch = {
    shown: false,
    held: 0,           // control bits sent to the program
    fingers: new Map(),  // touch identifier -> 'pad' or 'action'
  };
  const controlBits = {up: 1, down: 2, left: 4, right: 8, action: 32};

  // Each control in a bottom corner, sized to the window's smaller side: they stay clear
  // of the middle of the picture wherever it sits.
  function placeTouchControls() {
    const side = Math.min(innerWidth, innerHeight);
    const pad = Math.min(180, Math.round(side * 0.22));
    const gap = Math.round(side * 0.03);
    const padStyle = $('touch-pad').style;
    padStyle.width = padStyle.height = `${pad}px`;
    padStyle.left = `${gap}px`;
    padStyle.bottom = `${gap}px`;
    const action = Math.round(pad * 0.6);
    const actionStyle = $('touch-action').style;
    actionStyle.width = actionStyle.height = `${action}px`;
    actionStyle.right = `${gap + Math.round((pad - action) / 2)}px`;
    actionStyle.bottom = `${gap + Math.round((pad - action) / 2)}px`;
  }

  // The arrows a finger at (x, y) holds on the pad: eight directions of 45 degrees each,
  // none near the centre.
  function padBits(x, y) {
    const box = $('touch-pad').getBoundingClientRect();
    const dx = x - (box.left + box.width / 2);
    const dy = y - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < box.width * 0.12) {
      return 0;
    }
    const angle = Math.atan2(dy, dx) * 180 / Math.PI;  // 0 right, 90 down
    let bits = 0;
    if (Math.abs(angle) < 67.5) {
      bits |= controlBits.right;
    }
    if (Math.abs(angle) > 112.5) {
      bits |= controlBits.left;
    }
    if (angle > 22.5 && angle < 157.5) {
      bits |= controlBits.down;
    }
    if (angle < -22.5 && angle > -157.5) {
      bits |= controlBits.up;
    }
    return bits;
  }

  function inside(element, x, y) {
    const box = element.getBoundingClientRect();
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
  }

  function sendTouchControls() {
    let held = 0;
    for (const [, finger] of touch.fingers) {
      held |= finger.control === 'action' ? controlBits.action : padBits(finger.x, finger.y);
    }
    for (const arrow of ['up', 'down', 'left', 'right']) {
      $(`touch-${arrow}`).classList.toggle('held', (held & controlBits[arrow]) !== 0);
    }
    $('touch-action').classList.toggle('held', (held & controlBits.action) !== 0);
    if (held !== touch.held && reef.module !== null && !reef.ended) {
      touch.held = held;
      reef.module._reef_web_touch(held);
    }
  }

  function onTouch(event) {
    // The page's own buttons keep their taps; everywhere else a touch neither scrolls,
    // zooms nor selects.
    if (event.target.closest && event.target.closest('button')) {
      return;
    }
    event.preventDefault();
    if (!touch.shown) {
      touch.shown = true;
      placeTouchControls();
      $('touch').hidden = false;
    }
    for (const point of event.changedTouches) {
      if (event.type === 'touchend' || event.type === 'touchcancel') {
        touch.fingers.delete(point.identifier);
      } else if (event.type === 'touchstart') {
        // A finger belongs to the control it came down on, and steers the pad by where
        // it is even when it slides off.
        const control = inside($('touch-action'), point.clientX, point.clientY) ? 'action'
                        : inside($('touch-pad'), point.clientX, point.clientY) ? 'pad' : null;
        if (control !== null) {
          touch.fingers.set(point.identifier, {control, x: point.clientX, y: point.clientY});
        }
      } else if (touch.fingers.has(point.identifier)) {
        const finger = touch.fingers.get(point.identifier);
        finger.x = point.clientX;
        finger.y = point.clientY;
      }
    }
    sendTouchControls();
  }

  for (const kind of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(kind, onTouch, {passive: false});
  }
  // A long press opens no menu, a double tap does not zoom.
  document.addEventListener('contextmenu', event => {
    if (touch.shown) {
      event.preventDefault();
    }
  });
  // Playing with the keys again, the controls go.
  window.addEventListener('keydown', () => {
    if (touch.shown && touch.fingers.size === 0) {
      touch.shown = false;
      $('touch').hidden = true;
    }
  }, {capture: true});
  window.addEventListener('blur', () => {
    touch.fingers.clear();
    sendTouchControls();
  });

  function onLayout() {
    placeBar();
    if (touch.shown) {
      placeTouchControls();
    }
  }

  // --- The program ----------------------------------------------------------------------

  // The program's own options for what the address asks.
  const programArguments = options.args.concat(['--record', recordingFile]);
  if (replay !== null) {
    programArguments.push('--keys', `${folder}/${replay.name}`);
  }
  for (const pass of shotPasses) {
    programArguments.push('--shot', `${pass}:${folder}/shot-${pass}.png`);
  }
  if (virtualClock) {
    programArguments.push('--audio', mixFile);
    reef.audio.state = 'captured';
    $('sound-note').textContent = 'Virtual clock: the sound is captured, not played.';
  }

  const config = {
    canvas,
    arguments: programArguments,
    reefMusic: music,
    reefVirtualClock: virtualClock,
    onPassEnd: (pass, line) => {
      latestLine = line;
      reef.passes = pass;
      if (lines !== null) {
        lines.push(line);
      }
    },
    // The script is the program's own reader's to judge: told here, before anything is
    // played (the program refuses it too, with the same words on stderr).
    onRuntimeInitialized: () => {
      if (replay !== null && replay.checked !== undefined) {
        const error = keyScriptError(config, replay.checked, replay.name);
        if (error !== null) {
          fail(`${options.title} cannot replay ${replay.name}: ${error}`);
        }
      }
    },
    print: line => console.log(line),
    printErr: line => {
      reef.stderr.push(line);
      console.warn(line);
    },
    preRun: [module => {
      module.FS.mkdirTree(folder);
      // A replay starts once its script is in the file system.
      if (replay !== null) {
        module.addRunDependency('keys');
        replay.text.then(text => {
          replay.checked = text;
          module.FS.writeFile(`${folder}/${replay.name}`, text);
          module.removeRunDependency('keys');
        }, error => fail(`${options.title} could not load the key script ${replay.name}: ${error.message}`));
      }
      // On the virtual clock the songs must play from the pass they start in, as
      // headless: the synth comes before the program.
      if (virtualClock && options.music) {
        module.addRunDependency('music');
        music.start(options.music.scripts, options.music.soundfont).then(() => module.removeRunDependency('music'));
      }
      // The program starts once its files are in its file system.
      module.addRunDependency('data');
      dataFiles.then(files => {
        for (const [name, bytes] of files) {
          const path = '/' + name.replace(/^\.?\//, '');
          module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
          // The file system keeps the unpacked bytes as they are, without a copy.
          module.FS.writeFile(path, bytes, {canOwn: true});
        }
        module.removeRunDependency('data');
      }, error => fail(`${options.title} could not load its data: ${error.message}`));
    }],
    onPicture: () => {
      if (reef.firstPictureAt === null) {
        reef.firstPictureAt = performance.now();
        $('loading').hidden = true;
        // The picture is up: now the music, which nothing waits for.
        if (options.music && !virtualClock) {
          setTimeout(() => music.start(options.music.scripts, options.music.soundfont), 0);
        }
      }
      reef.pictures += 1;
    },
    onLayout,
    onBackendStop: () => {
      reef.ended = true;
      $('ended-text').textContent = `${options.title} has ended.`;
      $('ended').hidden = false;
      $('sound-note').hidden = true;
      $('touch').hidden = true;
      if (audioContext !== null) {
        audioContext.close();
      }
    },
    onAbort: what => fail(`${options.title} stopped: ${what}`),
  };
  window.addEventListener('error', event => reef.errors.push(String(event.message)));
  options.factory(config).then(module => {
    reef.module = module;
  }, error => fail(`${options.title} could not start: ${error.message || error}`));
  canvas.focus();
}
