// The page around a program built for the browser: loads it with its data, FluidSynth
// and the soundfont (with a progress bar), starts the sound on the first key press as
// browsers require, offers full screen, and says when the program has ended.
//
// window.reef is what the page knows, for people and for the browser tests:
//   firstPictureAt  ms from navigation to the first picture on the canvas (null before)
//   pictures        pictures put on the canvas so far
//   audio           {state, frames, peak}: the output's state ('waiting for a key',
//                   'running', 'failed: ...'), frames pulled from the mixer, loudest sample
//   state()         the program's state after its latest pass (the game's --trace line), or null
//   stderr, errors  what the program wrote to stderr, and errors the page met
//   ended           true once the program has quit
'use strict';

function reefStartPage(options) {
  const $ = id => document.getElementById(id);
  const canvas = $('canvas');
  const reef = window.reef = {
    firstPictureAt: null,
    pictures: 0,
    audio: {state: 'waiting for a key', frames: 0, peak: 0},
    stderr: [],
    errors: [],
    ended: false,
    module: null,
    state() {
      if (this.module === null) {
        return null;
      }
      const line = this.module._reef_web_trace();
      return line === 0 ? null : JSON.parse(this.module.UTF8ToString(line));
    },
  };

  function fail(message) {
    reef.errors.push(message);
    console.error(message);
    $('loading-text').textContent = message;
    $('loading').hidden = false;
  }

  // --- Loading: the soundfont here, the program's data through its own loader -----------

  const progress = {soundfont: [0, 0], data: [0, 0]};
  function showProgress() {
    const done = progress.soundfont[0] + progress.data[0];
    const total = progress.soundfont[1] + progress.data[1];
    if (total > 0) {
      $('progress').value = done / total;
    }
  }

  async function fetchSoundfont() {
    try {
      const response = await fetch('TimGM6mb.sf2');
      if (!response.ok) {
        throw new Error(`${response.status} ${response.statusText}`);
      }
      const total = Number(response.headers.get('Content-Length')) || 0;
      progress.soundfont = [0, total];
      const reader = response.body.getReader();
      const parts = [];
      let received = 0;
      for (;;) {
        const {done, value} = await reader.read();
        if (done) {
          break;
        }
        parts.push(value);
        received += value.length;
        progress.soundfont = [received, Math.max(total, received)];
        showProgress();
      }
      const bytes = new Uint8Array(received);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      return bytes.buffer;
    } catch (error) {
      console.warn(`reef: no soundfont (${error.message}); music plays silently`);
      return null;
    }
  }

  const music = new ReefMusic();
  const musicReady = fetchSoundfont()
    .then(soundfont => music.start(soundfont))
    .catch(error => console.warn(`reef: no music synth (${error.message})`));

  // --- Sound: starts with the first key press or click ----------------------------------

  let audioContext = null;

  function pull(frames) {
    const module = reef.module;
    const at = module._reef_web_audio_render(frames) >> 1;
    const samples = module.HEAP16.subarray(at, at + frames * 2);
    const out = new Float32Array(frames * 2);
    let peak = reef.audio.peak;
    for (let i = 0; i < out.length; ++i) {
      const sample = samples[i];
      out[i] = sample / 32768;
      const size = sample < 0 ? -sample : sample;
      if (size > peak) {
        peak = size;
      }
    }
    reef.audio.peak = peak;
    reef.audio.frames += frames;
    return out;
  }

  async function startAudio() {
    if (audioContext !== null || reef.module === null || reef.ended) {
      return;
    }
    try {
      audioContext = new AudioContext({sampleRate: 44100, latencyHint: 'interactive'});
      if (audioContext.audioWorklet) {
        await audioContext.audioWorklet.addModule('reef-audio-worklet.js');
        const node = new AudioWorkletNode(audioContext, 'reef-output', {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = event => {
          const block = pull(event.data);
          node.port.postMessage(block, [block.buffer]);
        };
        node.connect(audioContext.destination);
      } else {
        // No AudioWorklet outside a secure context (a page not on localhost or https).
        const node = audioContext.createScriptProcessor(2048, 0, 2);
        node.onaudioprocess = event => {
          const left = event.outputBuffer.getChannelData(0);
          const right = event.outputBuffer.getChannelData(1);
          const block = pull(left.length);
          for (let i = 0; i < left.length; ++i) {
            left[i] = block[i * 2];
            right[i] = block[i * 2 + 1];
          }
        };
        node.connect(audioContext.destination);
      }
      await audioContext.resume();
      reef.audio.state = 'running';
      $('sound-note').hidden = true;
    } catch (error) {
      if (reef.ended) {
        return;  // the program quit while the output was starting, and closed it
      }
      reef.audio.state = `failed: ${error.message}`;
      $('sound-note').textContent = `No sound: ${error.message}`;
      console.warn(`reef: no sound (${error.message})`);
    }
  }

  for (const kind of ['keydown', 'mousedown', 'touchstart']) {
    window.addEventListener(kind, startAudio, {capture: true});
  }

  // --- Full screen: the button here, Alt+Enter in the program ---------------------------

  $('fullscreen').addEventListener('click', () => {
    $('screen').requestFullscreen().catch(error => console.warn(`reef: no full screen (${error.message})`));
    canvas.focus();
  });
  $('again').addEventListener('click', () => location.reload());

  // --- The program ----------------------------------------------------------------------

  const config = {
    canvas,
    arguments: options.args,
    reefMusic: music,
    print: line => console.log(line),
    printErr: line => {
      reef.stderr.push(line);
      console.warn(line);
    },
    setStatus: text => {
      // The data loader reports "Downloading data... (done/total)".
      const counts = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (counts) {
        progress.data = [Number(counts[1]), Number(counts[2])];
        showProgress();
      }
    },
    preRun: [module => {
      // The program starts once the synth has its soundfont, as the native engine's
      // first song waits for it.
      module.addRunDependency('music');
      musicReady.then(() => module.removeRunDependency('music'));
    }],
    onPicture: () => {
      if (reef.firstPictureAt === null) {
        reef.firstPictureAt = performance.now();
        $('loading').hidden = true;
      }
      reef.pictures += 1;
    },
    onBackendStop: () => {
      reef.ended = true;
      $('ended-text').textContent = `${options.title} has ended.`;
      $('ended').hidden = false;
      $('sound-note').hidden = true;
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
