// The music engine: standard MIDI files played by the General MIDI synth of this build
// (platform/music/music_synth.h), which the mixer renders with the sound effects, so song time
// is output time on every backend.
//
// Every start gets a new player, and every stop deletes the player and resets the
// synth. A note that never gets its note-off would keep a song playing for ever, and a
// player's own "done" comes late: a song ends when its last event has played and no
// voice sounds any more, and held notes are let go once the last tick passes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/audio_backend.h"
#include "platform/core/audio.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"
#include "platform/music/midi_file.h"
#include "platform/music/music_synth.h"

namespace platform {

struct Song {
    MusicEngine* engine;
    std::vector<uint8_t> bytes;
    int last_tick;  // tick of the song's last event
};

struct MusicEngine {
    MusicSynth* synth = nullptr;      // null when none could be made
    std::vector<Song*> songs;
    bool connected = false;
    uint32_t starts = 0;
    // Shared with the render, under the mixer's lock.
    bool playing = false;             // the synth has a player for `current`
    Song* current = nullptr;
    int end_tick = 0;
    bool events_done = false;
    bool faded = false;               // and the notes released then have died away
    // The synth's own output, to hear when it has died away.
    std::vector<float> scratch_left = std::vector<float>(mixer_chunk_frames);
    std::vector<float> scratch_right = std::vector<float>(mixer_chunk_frames);
};

namespace {

constexpr int midi_channels = 16;
// Below this the synth's output is inaudible (about -66 dB): the last notes have died away.
constexpr float quiet_level = 0.0005f;

Handles handles;

// Lets go of notes a song left held: the pedals up, then every note off.
void release_held_notes(MusicSynth* synth)
{
    for (int channel = 0; channel < midi_channels; ++channel) {
        music_synth_control(synth, channel, 64, 0);
        music_synth_control(synth, channel, 66, 0);
        music_synth_control(synth, channel, 123, 0);
    }
}

// The caller holds the mixer's lock.
void stop_player(MusicEngine* engine)
{
    if (engine->playing) {
        music_synth_stop(engine->synth);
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
    if (engine->synth == nullptr || !music_synth_render(engine->synth, own_left, own_right, frames)) {
        return;
    }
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
        if (music_synth_events_done(engine->synth, engine->end_tick)) {
            release_held_notes(engine->synth);
            engine->events_done = true;
        }
    } else if (loudest < quiet_level) {
        // What is left is inaudible: cut it, so an ended song is silent.
        music_synth_silence(engine->synth);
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
    engine->synth = music_synth_create();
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
    if (handles.live(engine) == nullptr || handles.live(song) == nullptr || song->engine != engine ||
        engine->synth == nullptr || !music_synth_wait(engine->synth)) {
        return 0;
    }
    MixerLock lock;
    stop_player(engine);
    if (!music_synth_play(engine->synth, song->bytes.data(), song->bytes.size())) {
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
    return engine->current == song && engine->playing && !engine->faded;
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
    if (engine->synth != nullptr) {
        music_synth_release(engine->synth);
    }
    handles.remove(engine);
    delete engine;
}

} // namespace platform
