// The synth under the music engine, one per build: FluidSynth natively
// (music_fluidsynth.cpp), the page's FluidSynth in the browser build
// (web/web_music_synth.cpp). The engine (music_engine.cpp) keeps the songs, the handles
// and when a song has ended; a synth plays one song at a time through a player of its
// own, renders inside the mixer and has no audio output of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct MusicSynth;

// The synth for a new engine, which may go on getting ready (loading its soundfont) in
// the background; null when none can be made, and then songs do not play.
MusicSynth* music_synth_create();
// Waits until the synth can play, outside the mixer's lock; false when it never will.
bool music_synth_wait(MusicSynth* synth);
// The engine is gone: nothing renders the synth any more.
void music_synth_release(MusicSynth* synth);

// The rest is called with the mixer's lock held.

// The synth's own output for the next `frames` frames (at most mixer_chunk_frames) into
// `left` and `right`; false, with nothing written, while it is not ready.
bool music_synth_render(MusicSynth* synth, float* left, float* right, int frames);
// A new player for the song's bytes, started; false when the synth cannot take them.
bool music_synth_play(MusicSynth* synth, const uint8_t* bytes, size_t size);
// Stops and deletes the player, then resets the synth and silences it.
void music_synth_stop(MusicSynth* synth);
// The player has passed `last_tick`, or finished, or gave up on its song.
bool music_synth_events_done(MusicSynth* synth, int last_tick);
// A MIDI control change on `channel` (0-15).
void music_synth_control(MusicSynth* synth, int channel, int control, int value);
// Every voice cut at once.
void music_synth_silence(MusicSynth* synth);

} // namespace platform
