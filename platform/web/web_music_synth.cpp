// The music engine's synth in the browser build: the FluidSynth that the page runs
// (js-synthesizer's build of it, with the same settings as natively), reached through
// Module.reefMusic (web/page/reef-music.js). The page fetches FluidSynth and its
// soundfont only after the program has shown its first picture, so nothing waits for
// them: a song started before they arrive is kept, and joins when they do. Every call
// is synchronous.
#include <emscripten.h>

#include <cstdio>

#include "platform/music/music_synth.h"

namespace platform {

// The page has one synth, shared by every engine in turn.
struct MusicSynth {};

namespace {

MusicSynth page_synth;
bool told = false;

// The page's synth: 1 when it runs or is on its way (with or without a soundfont,
// which the page reports on its own), 0 when the page has no FluidSynth.
EM_JS(int, page_has_synth, (), {
    return Module.reefMusic && Module.reefMusic.hasSynth() ? 1 : 0;
});

// 1 with the frames written; 0, with nothing written, until the synth has arrived.
EM_JS(int, page_render, (float* left, float* right, int frames), {
    return Module.reefMusic.render(HEAPF32, left >> 2, right >> 2, frames) ? 1 : 0;
});

EM_JS(void, page_control, (int channel, int control, int value), {
    Module.reefMusic.control(channel, control, value);
});

EM_JS(void, page_stop, (), {
    Module.reefMusic.stop();
});

EM_JS(int, page_play, (const uint8_t* bytes, int size), {
    return Module.reefMusic.play(HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0;
});

EM_JS(int, page_player_tick, (), {
    return Module.reefMusic.tick();
});

EM_JS(void, page_silence, (), {
    Module.reefMusic.silence();
});

// The player gave up or finished (FluidSynth's FLUID_PLAYER_DONE).
EM_JS(int, page_player_done, (), {
    return Module.reefMusic.done() ? 1 : 0;
});

} // namespace

MusicSynth* music_synth_create()
{
    return &page_synth;
}

bool music_synth_wait(MusicSynth*)
{
    if (page_has_synth() != 0) {
        return true;
    }
    if (!told) {
        told = true;
        std::fprintf(stderr, "reef: the page has no FluidSynth; no music\n");
    }
    return false;
}

void music_synth_release(MusicSynth*) {}

bool music_synth_render(MusicSynth*, float* left, float* right, int frames)
{
    return page_render(left, right, frames) != 0;
}

bool music_synth_play(MusicSynth*, const uint8_t* bytes, size_t size)
{
    return page_play(bytes, static_cast<int>(size)) != 0;
}

void music_synth_stop(MusicSynth*)
{
    page_stop();
}

bool music_synth_events_done(MusicSynth*, int last_tick)
{
    return page_player_tick() >= last_tick || page_player_done() != 0;
}

void music_synth_control(MusicSynth*, int channel, int control, int value)
{
    page_control(channel, control, value);
}

void music_synth_silence(MusicSynth*)
{
    page_silence();
}

} // namespace platform
