// The music engine's synth in the page: js-synthesizer's FluidSynth (its libfluidsynth
// build, loaded before this file) with the same General MIDI soundfont and settings as
// the native engine. The program's music engine calls the methods below from inside its
// mixer, through platform/web/web_music_synth.cpp; everything here is synchronous.
'use strict';

class ReefMusic {
  constructor() {
    this.synth = null;    // JSSynth.Synthesizer once it runs
    this.raw = 0;         // its fluid_synth_t
    this.player = 0;      // the fluid_player_t of the song playing, 0 for none
    this.left = new Float32Array(0);
    this.right = new Float32Array(0);
  }

  // FluidSynth's own module (libfluidsynth.js is not modularized: it is the page's Module).
  get fluid() {
    return window.Module;
  }

  // Starts the synth and loads the soundfont (an ArrayBuffer, or null when it could not
  // be fetched: then songs play silently, with the same timing, as natively).
  async start(soundfont) {
    await JSSynth.waitForReady();
    const synth = new JSSynth.Synthesizer();
    // Dry output, as natively: reverb alone costs as much as a dozen voices.
    synth.init(44100, {reverbActive: false, chorusActive: false, initialGain: 0.7});
    const raw = synth.getRawSynthesizer();
    // Song time is output time: the player runs on the samples the mixer pulls.
    this.fluid.ccall('fluid_settings_setstr', 'number', ['number', 'string', 'string'],
                     [this.fluid._fluid_synth_get_settings(raw), 'player.timing-source', 'sample']);
    if (soundfont !== null) {
      // This build of FluidSynth stubs out its file checks and says so at error level
      // while it loads a soundfont from memory; nothing is wrong, so it is not told.
      JSSynth.disableLogging(JSSynth.LogLevel.Error);
      try {
        await synth.loadSFont(soundfont);
      } catch (error) {
        console.warn('reef: cannot load the soundfont; music plays silently');
      } finally {
        JSSynth.restoreLogging();
      }
    }
    this.synth = synth;
    this.raw = raw;
  }

  hasSynth() {
    return this.synth !== null;
  }

  // `frames` frames of the synth into the program's heap at the two float indices.
  render(heap, leftIndex, rightIndex, frames) {
    if (this.synth === null) {
      heap.fill(0, leftIndex, leftIndex + frames);
      heap.fill(0, rightIndex, rightIndex + frames);
      return;
    }
    if (this.left.length !== frames) {
      this.left = new Float32Array(frames);
      this.right = new Float32Array(frames);
    }
    this.synth.render([this.left, this.right]);
    heap.set(this.left, leftIndex);
    heap.set(this.right, rightIndex);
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

  // A new player for the song (a Uint8Array view of the program's heap), started.
  play(bytes) {
    if (this.raw === 0) {
      return false;
    }
    this.stop();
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

  // FLUID_PLAYER_DONE (3): finished, or gave up on its file.
  done() {
    return this.player === 0 || this.fluid._fluid_player_get_status(this.player) === 3;
  }
}
