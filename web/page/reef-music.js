// The music engine's synth in the page: js-synthesizer's FluidSynth (its libfluidsynth
// build) with a General MIDI soundfont and the native engine's settings. The program's
// music engine calls the methods below from inside its mixer, through
// platform/web/web_music_synth.cpp; everything here is synchronous.
//
// FluidSynth and the soundfont are the heaviest part of the page, so the page fetches
// them only once the program shows its first picture (start()). Until they are here the
// synth renders nothing, and a song started meanwhile is kept and begins when they come.
'use strict';

class ReefMusic {
  constructor() {
    this.state = 'waiting';  // 'waiting' for FluidSynth, 'ready', or 'failed' for good
    this.synth = null;       // JSSynth.Synthesizer once it runs
    this.raw = 0;            // its fluid_synth_t
    this.player = 0;         // the fluid_player_t of the song playing, 0 for none
    this.waitingSong = null; // a song started before the synth arrived (a copy of its bytes)
    this.left = new Float32Array(0);
    this.right = new Float32Array(0);
  }

  // FluidSynth's own module (libfluidsynth.js is not modularized: it is the page's Module).
  get fluid() {
    return window.Module;
  }

  // Loads FluidSynth (its scripts, one after the other, from `scripts`), then the
  // soundfont from `soundfontUrl` (null: none), and starts the synth. Without a
  // soundfont songs play silently with the same timing, as natively; without FluidSynth
  // there is no music.
  async start(scripts, soundfontUrl) {
    try {
      const soundfont = soundfontUrl === null ? Promise.resolve(null) : fetchBytes(soundfontUrl).catch(error => {
        console.warn(`reef: no soundfont (${error.message}); music plays silently`);
        return null;
      });
      for (const script of scripts) {
        await loadScript(script);
      }
      await JSSynth.waitForReady();
      const synth = new JSSynth.Synthesizer();
      // Dry output, as natively: reverb alone costs as much as a dozen voices.
      synth.init(44100, {reverbActive: false, chorusActive: false, initialGain: 0.7});
      const raw = synth.getRawSynthesizer();
      // Song time is output time: the player runs on the samples the mixer pulls.
      this.fluid.ccall('fluid_settings_setstr', 'number', ['number', 'string', 'string'],
                       [this.fluid._fluid_synth_get_settings(raw), 'player.timing-source', 'sample']);
      const bytes = await soundfont;
      if (bytes !== null) {
        // This build of FluidSynth stubs out its file checks and says so at error level
        // while it loads a soundfont from memory; nothing is wrong, so it is not told.
        JSSynth.disableLogging(JSSynth.LogLevel.Error);
        try {
          await synth.loadSFont(bytes.buffer);
        } catch (error) {
          console.warn('reef: cannot load the soundfont; music plays silently');
        } finally {
          JSSynth.restoreLogging();
        }
      }
      this.synth = synth;
      this.raw = raw;
      this.state = 'ready';
      const song = this.waitingSong;
      this.waitingSong = null;
      if (song !== null) {
        this.play(song);
      }
    } catch (error) {
      this.state = 'failed';
      this.waitingSong = null;
      console.warn(`reef: no music synth (${error.message})`);
    }
  }

  hasSynth() {
    return this.state !== 'failed';
  }

  // `frames` frames of the synth into the program's heap at the two float indices;
  // false, with nothing written, until the synth is here.
  render(heap, leftIndex, rightIndex, frames) {
    if (this.synth === null) {
      return false;
    }
    // The count follows the output's requests, which differ from one to the next: the
    // buffers only grow, and the synth renders into views of them.
    if (this.left.length < frames) {
      this.left = new Float32Array(frames);
      this.right = new Float32Array(frames);
    }
    const left = this.left.subarray(0, frames);
    const right = this.right.subarray(0, frames);
    this.synth.render([left, right]);
    heap.set(left, leftIndex);
    heap.set(right, rightIndex);
    return true;
  }

  control(channel, control, value) {
    if (this.raw !== 0) {
      this.fluid._fluid_synth_cc(this.raw, channel, control, value);
    }
  }

  silence() {
    if (this.raw !== 0) {
      this.fluid._fluid_synth_all_sounds_off(this.raw, -1);
    }
  }

  // A new player for the song (a Uint8Array, a view of the program's heap), started;
  // before the synth is here, the song waits for it.
  play(bytes) {
    if (this.state === 'failed') {
      return false;
    }
    this.stop();
    if (this.raw === 0) {
      this.waitingSong = bytes.slice();
      return true;
    }
    const fluid = this.fluid;
    const player = fluid._new_fluid_player(this.raw);
    if (player === 0) {
      return false;
    }
    // The player copies the song, so the copy in FluidSynth's heap goes at once.
    const memory = fluid._malloc(bytes.length);
    fluid.HEAPU8.set(bytes, memory);
    const started = fluid._fluid_player_add_mem(player, memory, bytes.length) === 0 &&
                    fluid._fluid_player_play(player) === 0;
    fluid._free(memory);
    if (!started) {
      fluid._delete_fluid_player(player);
      return false;
    }
    this.player = player;
    return true;
  }

  // Stops and deletes the player, then resets the synth and silences it.
  stop() {
    this.waitingSong = null;
    if (this.player === 0) {
      return;
    }
    const fluid = this.fluid;
    fluid._fluid_player_stop(this.player);
    fluid._delete_fluid_player(this.player);
    this.player = 0;
    fluid._fluid_synth_system_reset(this.raw);
    fluid._fluid_synth_all_sounds_off(this.raw, -1);
  }

  tick() {
    return this.player !== 0 ? this.fluid._fluid_player_get_current_tick(this.player) : 0;
  }

  // FLUID_PLAYER_DONE (3): finished, or gave up on its file. A song waiting for the
  // synth has not begun.
  done() {
    if (this.waitingSong !== null) {
      return false;
    }
    return this.player === 0 || this.fluid._fluid_player_get_status(this.player) === 3;
  }
}

// The whole body of `url` as a Uint8Array, unpacked as it arrives when it is a gzip
// stream (the page's packed files are; a server that sends them with Content-Encoding:
// gzip has unpacked them already). `onProgress(received, total)` follows the transfer.
async function fetchBytes(url, onProgress) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  }
  const total = Number(response.headers.get('Content-Length')) || 0;
  const reader = response.body.getReader();
  const head = await reader.read();
  const start = head.done ? new Uint8Array(0) : head.value;
  const gzip = start.length >= 2 && start[0] === 0x1f && start[1] === 0x8b;
  let received = 0;
  const count = chunk => {
    received += chunk.length;
    if (onProgress) {
      onProgress(received, Math.max(total, received));
    }
  };
  count(start);
  // The body again, its first bytes put back, counted as it comes.
  const body = new ReadableStream({
    start(controller) {
      if (start.length > 0) {
        controller.enqueue(start);
      }
      if (head.done) {
        controller.close();
      }
    },
    async pull(controller) {
      const {done, value} = await reader.read();
      if (done) {
        controller.close();
        return;
      }
      count(value);
      controller.enqueue(value);
    },
  });
  const stream = gzip ? body.pipeThrough(new DecompressionStream('gzip')) : body;
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`cannot load ${src}`));
    document.head.appendChild(script);
  });
}
