// The music engine of the browser build: the same service and the same rules as
// platform/music_engine.cpp, on the FluidSynth that the page runs (js-synthesizer's
// build of it, with the same soundfont). The page has loaded the soundfont before the
// program starts and reaches the synth through Module.reefMusic (web/page/reef-music.js);
// this file keeps the songs, the handles and the song status.
//
// As natively, the synth renders inside the mixer, so song time is output time; a song
// ends when its last event has played and no voice sounds any more, and held notes are
// let go once the last tick passes. Every start gets a new player, and every stop
// deletes the player and resets the synth.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "platform/fault.h"
#include "platform/handles.h"
#include "platform/midi_file.h"

namespace platform {

struct Song {
    MusicEngine* engine;
    std::vector<uint8_t> bytes;
    int last_tick;  // tick of the song's last event
};

struct MusicEngine {
    std::vector<Song*> songs;
    bool connected = false;
    uint32_t starts = 0;
    // Shared with the render, under the mixer's lock.
    bool playing = false;             // the page's synth has a player for `current`
    Song* current = nullptr;
    int end_tick = 0;
    bool events_done = false;
    bool faded = false;               // and the notes released then have died away
    std::vector<float> scratch_left = std::vector<float>(mixer_chunk_frames);
    std::vector<float> scratch_right = std::vector<float>(mixer_chunk_frames);
};

namespace {

constexpr int midi_channels = 16;
// Below this the synth's output is inaudible (about -66 dB): the last notes have died away.
constexpr float quiet_level = 0.0005f;

Handles handles;
bool told = false;

// The page's synth: 1 when it runs (with or without a soundfont, which the page
// reported on its own), 0 when the page has no FluidSynth.
EM_JS(int, page_has_synth, (), {
    return Module.reefMusic && Module.reefMusic.hasSynth() ? 1 : 0;
});

EM_JS(void, page_render, (float* left, float* right, int frames), {
    Module.reefMusic.render(HEAPF32, left >> 2, right >> 2, frames);
});

EM_JS(void, page_control, (int channel, int control, int value), {
    Module.reefMusic.control(channel, control, value);
});

// Stops and deletes the player, then resets the synth and silences it.
EM_JS(void, page_stop, (), {
    Module.reefMusic.stop();
});

// A new player for the song's bytes, started; 0 when the synth cannot take it.
EM_JS(int, page_play, (const uint8_t* bytes, int size), {
    return Module.reefMusic.play(HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0;
});

EM_JS(int, page_player_tick, (), {
    return Module.reefMusic.tick();
});

// Every voice cut at once.
EM_JS(void, page_silence, (), {
    Module.reefMusic.silence();
});

// The player gave up or finished (FluidSynth's FLUID_PLAYER_DONE).
EM_JS(int, page_player_done, (), {
    return Module.reefMusic.done() ? 1 : 0;
});

bool synth_here()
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

// Lets go of notes a song left held: the pedals up, then every note off.
void release_held_notes()
{
    for (int channel = 0; channel < midi_channels; ++channel) {
        page_control(channel, 64, 0);
        page_control(channel, 66, 0);
        page_control(channel, 123, 0);
    }
}

// The caller holds the mixer's lock.
void stop_player(MusicEngine* engine)
{
    if (engine->playing) {
        page_stop();
        engine->playing = false;
    }
    engine->current = nullptr;
}

// Inside the mixer's lock.
void render(void* context, float* left, float* right, int frames)
{
    auto* engine = static_cast<MusicEngine*>(context);
    float* own_left = engine->scratch_left.data();
    float* own_right = engine->scratch_right.data();
    page_render(own_left, own_right, frames);
    float loudest = 0.0f;
    for (int i = 0; i < frames; ++i) {
        left[i] += own_left[i];
        right[i] += own_right[i];
        loudest = std::max(loudest, std::max(std::fabs(own_left[i]), std::fabs(own_right[i])));
    }
    if (!engine->playing || engine->faded) {
        return;
    }
    if (!engine->events_done) {
        // A player that gave up on its file is done as well, or the song would play on
        // silently for ever.
        if (page_player_tick() >= engine->end_tick || page_player_done() != 0) {
            release_held_notes();
            engine->events_done = true;
        }
    } else if (loudest < quiet_level) {
        // What is left is inaudible: cut it, so an ended song is silent.
        page_silence();
        engine->faded = true;
    }
}

} // namespace

MusicEngine* music_create()
{
    if (fault_should_fail("music.create")) {
        return nullptr;
    }
    auto* engine = new MusicEngine;
    handles.add(engine);
    return engine;
}

bool music_connect(MusicEngine* engine)
{
    if (handles.live(engine) == nullptr || fault_should_fail("music.connect")) {
        return false;
    }
    if (engine->connected) {
        return true;
    }
    if (!mixer_output_acquire()) {
        return false;
    }
    if (!mixer_add_source(render, engine)) {
        mixer_output_release();
        return false;
    }
    engine->connected = true;
    return true;
}

Song* music_load(MusicEngine* engine, const uint8_t* bytes, size_t size)
{
    int last_tick = 0;
    std::vector<uint8_t> playable;
    if (handles.live(engine) == nullptr || bytes == nullptr || size > music_max_file_bytes ||
        !read_midi_file(bytes, size, last_tick, playable)) {
        return nullptr;
    }
    auto* song = new Song{engine, std::move(playable), last_tick};
    engine->songs.push_back(song);
    handles.add(song);
    return song;
}

uint32_t music_play(MusicEngine* engine, Song* song)
{
    if (handles.live(engine) == nullptr || handles.live(song) == nullptr || song->engine != engine || !synth_here()) {
        return 0;
    }
    MixerLock lock;
    stop_player(engine);
    if (page_play(song->bytes.data(), static_cast<int>(song->bytes.size())) == 0) {
        return 0;
    }
    engine->playing = true;
    engine->current = song;
    engine->end_tick = song->last_tick;
    engine->events_done = false;
    engine->faded = false;
    if (++engine->starts == 0) {
        engine->starts = 1;
    }
    return engine->starts;
}

void music_stop(MusicEngine* engine, Song* song)
{
    if (handles.live(engine) == nullptr) {
        return;
    }
    MixerLock lock;
    if (song == nullptr || song == engine->current) {
        stop_player(engine);
    }
}

bool music_is_playing(MusicEngine* engine, Song* song)
{
    if (handles.live(engine) == nullptr || handles.live(song) == nullptr) {
        return false;
    }
    MixerLock lock;
    if (engine->current != song || !engine->playing) {
        return false;
    }
    return !engine->faded;
}

void music_unload(Song* song)
{
    if (handles.live(song) == nullptr) {
        return;
    }
    MusicEngine* engine = song->engine;
    if (engine->current == song) {
        MixerLock lock;
        stop_player(engine);
    }
    engine->songs.erase(std::find(engine->songs.begin(), engine->songs.end(), song));
    handles.remove(song);
    delete song;
}

void music_release(MusicEngine* engine)
{
    if (handles.live(engine) == nullptr) {
        return;
    }
    {
        MixerLock lock;
        stop_player(engine);
    }
    if (engine->connected) {
        mixer_remove_source(engine);
        mixer_output_release();
    }
    while (!engine->songs.empty()) {
        music_unload(engine->songs.back());
    }
    handles.remove(engine);
    delete engine;
}

} // namespace platform
