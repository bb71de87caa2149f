// The music engine: standard MIDI files played by a FluidSynth General MIDI synth
// that has no audio driver of its own; the mixer renders it with the sound effects.
//
// FluidSynth's player runs on the rendered samples, so song time is output time on
// both backends. Things learnt about its player that shape this file: a stopped
// player silences only on its next tick (and can cut the next song's first note),
// and deleting one right after stopping it can leave notes sounding; so every start
// gets a new player, and every stop deletes the player and then resets the synth.
// A note that never gets its note-off would keep a song playing for ever, and the
// player's own "done" comes two seconds late: a song ends when its last event has
// played and no voice sounds any more, and held notes are let go once the last tick
// passes.
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "platform/fault.h"
#include "platform/handles.h"
#include "platform/midi_file.h"

namespace platform {

namespace {

// A synth and its soundfont.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::string soundfont;  // the soundfont chosen for it ("" for none)

    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth()
    {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

} // namespace

struct Song {
    MusicEngine* engine;
    std::vector<uint8_t> bytes;
    int last_tick;  // tick of the song's last event
};

struct MusicEngine {
    std::unique_ptr<Synth> made;
    std::thread loading;              // loads the soundfont into `made`
    std::vector<Song*> songs;
    bool connected = false;
    uint32_t starts = 0;
    // Shared with the render, under the mixer's lock.
    Synth* synth = nullptr;           // null until the soundfont has loaded
    fluid_player_t* player = nullptr;
    Song* current = nullptr;          // the song the player plays
    int end_tick = 0;
    bool ticked = false;              // the player has run since it started
    int tick = 0;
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
// The last engine's synth, kept for the next engine: loading a soundfont takes a
// tenth of a second, and programs (and tests) start music more than once.
std::unique_ptr<Synth> spare;
std::atomic<bool> told_no_soundfont{false};

void say_once(const std::string& message)
{
    if (!told_no_soundfont.exchange(true)) {
        std::fprintf(stderr, "reef: %s; music plays silently\n", message.c_str());
    }
}

// FluidSynth's own chatter (warnings about presets a song asks for, ...) is dropped;
// its errors are passed on.
void log_errors(int level, const char* message, void*)
{
    if (level == FLUID_PANIC || level == FLUID_ERR) {
        std::fprintf(stderr, "reef: fluidsynth: %s\n", message);
    }
}

void route_synth_log()
{
    static bool routed = false;
    if (!routed) {
        routed = true;
        for (int level = 0; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, log_errors, nullptr);
        }
    }
}

bool readable(const char* path)
{
    return access(path, R_OK) == 0;
}

std::string choose_soundfont()
{
    const char* chosen = std::getenv("REEF_SOUNDFONT");
    if (chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    const char* const known[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                 "/usr/share/soundfonts/default.sf2"};
    for (const char* path : known) {
        if (readable(path)) {
            return path;
        }
    }
    return "";
}

// Made on the caller's thread: the first synth of a process draws on the C library's
// random numbers, and a game's own sequence (rand(), unseeded, as games use it) must
// come out the same whether music started or not. So the synth draws from a private
// random state, and the caller's is put back untouched.
std::unique_ptr<Synth> new_synth(const std::string& soundfont)
{
    char private_state[64] = {};
    char* callers_state = initstate(1, private_state, sizeof private_state);
    auto made = std::make_unique<Synth>();
    made->soundfont = soundfont;
    made->settings = new_fluid_settings();
    if (made->settings != nullptr) {
        fluid_settings_setnum(made->settings, "synth.sample-rate", mixer_rate);
        fluid_settings_setint(made->settings, "synth.lock-memory", 0);
        fluid_settings_setint(made->settings, "synth.cpu-cores", 1);
        // Every call into the synth is made under the mixer's lock already.
        fluid_settings_setint(made->settings, "synth.threadsafe-api", 0);
        // Dry output: reverb alone costs as much as a dozen voices, and a stop is silent at once.
        fluid_settings_setint(made->settings, "synth.reverb.active", 0);
        fluid_settings_setint(made->settings, "synth.chorus.active", 0);
        fluid_settings_setstr(made->settings, "player.timing-source", "sample");
        // Louder than the synth's cautious default, to sit beside the sound effects; the
        // game's songs still peak below full scale.
        fluid_settings_setnum(made->settings, "synth.gain", 0.7);
        made->synth = new_fluid_synth(made->settings);
    }
    setstate(callers_state);
    return made->synth != nullptr ? std::move(made) : nullptr;
}

// Runs on a thread of its own, on a synth nothing else uses yet.
void load_soundfont(Synth& synth)
{
    if (synth.soundfont.empty()) {
        say_once("no General MIDI soundfont found (install timgm6mb-soundfont or set REEF_SOUNDFONT)");
    } else if (!readable(synth.soundfont.c_str()) ||
               fluid_synth_sfload(synth.synth, synth.soundfont.c_str(), 1) == FLUID_FAILED) {
        say_once("cannot load the soundfont " + synth.soundfont);
    }
}

// Waits for the background load, once, and hands the synth to the render.
Synth* ready_synth(MusicEngine* engine)
{
    if (engine->loading.joinable()) {
        engine->loading.join();
        MixerLock lock;
        engine->synth = engine->made.get();
    }
    return engine->synth;
}

// Lets go of notes a song left held: the pedals up, then every note off.
void release_held_notes(fluid_synth_t* synth)
{
    for (int channel = 0; channel < midi_channels; ++channel) {
        fluid_synth_cc(synth, channel, 64, 0);
        fluid_synth_cc(synth, channel, 66, 0);
        fluid_synth_cc(synth, channel, 123, 0);
    }
}

// The caller holds the mixer's lock.
void stop_player(MusicEngine* engine)
{
    if (engine->player != nullptr) {
        fluid_player_stop(engine->player);
        delete_fluid_player(engine->player);
        engine->player = nullptr;
        fluid_synth_system_reset(engine->synth->synth);
        fluid_synth_all_sounds_off(engine->synth->synth, -1);
    }
    engine->current = nullptr;
}

int on_tick(void* context, int tick)
{
    auto* engine = static_cast<MusicEngine*>(context);
    engine->tick = tick;
    engine->ticked = true;
    return FLUID_OK;
}

// Inside the mixer's lock.
void render(void* context, float* left, float* right, int frames)
{
    auto* engine = static_cast<MusicEngine*>(context);
    if (engine->synth == nullptr) {
        return;
    }
    float* own_left = engine->scratch_left.data();
    float* own_right = engine->scratch_right.data();
    std::fill(own_left, own_left + frames, 0.0f);
    std::fill(own_right, own_right + frames, 0.0f);
    float* dry[2] = {own_left, own_right};
    float* effects[4] = {own_left, own_right, own_left, own_right};
    fluid_synth_process(engine->synth->synth, frames, 4, effects, 2, dry);
    float loudest = 0.0f;
    for (int i = 0; i < frames; ++i) {
        left[i] += own_left[i];
        right[i] += own_right[i];
        loudest = std::max(loudest, std::max(std::fabs(own_left[i]), std::fabs(own_right[i])));
    }
    if (engine->player == nullptr || engine->faded) {
        return;
    }
    if (!engine->events_done) {
        // A player that gave up on its file is done as well, or the song would play on
        // silently for ever.
        if ((engine->ticked && engine->tick >= engine->end_tick) ||
            fluid_player_get_status(engine->player) == FLUID_PLAYER_DONE) {
            release_held_notes(engine->synth->synth);
            engine->events_done = true;
        }
    } else if (loudest < quiet_level) {
        // What is left is inaudible: cut it, so an ended song is silent.
        fluid_synth_all_sounds_off(engine->synth->synth, -1);
        engine->faded = true;
    }
}

} // namespace

// --- Engine -----------------------------------------------------------------------

MusicEngine* music_create()
{
    if (fault_should_fail("music.create")) {
        return nullptr;
    }
    route_synth_log();
    auto* engine = new MusicEngine;
    const std::string soundfont = choose_soundfont();
    if (spare != nullptr && spare->soundfont == soundfont) {
        engine->made = std::move(spare);
        engine->synth = engine->made.get();
    } else {
        spare.reset();
        engine->made = new_synth(soundfont);
        if (engine->made != nullptr) {
            Synth* loading = engine->made.get();
            engine->loading = std::thread([loading] { load_soundfont(*loading); });
        }
    }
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
    if (handles.live(engine) == nullptr || handles.live(song) == nullptr || song->engine != engine) {
        return 0;
    }
    Synth* synth = ready_synth(engine);
    if (synth == nullptr) {
        return 0;
    }
    MixerLock lock;
    stop_player(engine);
    fluid_player_t* player = new_fluid_player(synth->synth);
    if (player == nullptr) {
        return 0;
    }
    if (fluid_player_set_tick_callback(player, on_tick, engine) != FLUID_OK ||
        fluid_player_add_mem(player, song->bytes.data(), song->bytes.size()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return 0;
    }
    engine->player = player;
    engine->current = song;
    engine->end_tick = song->last_tick;
    engine->ticked = false;
    engine->tick = 0;
    engine->events_done = false;
    engine->faded = false;
    if (++engine->starts == 0) {
        engine->starts = 1;
    }
    return engine->starts;
}

void music_stop(MusicEngine* engine, Song* song)
{
    if (handles.live(engine) == nullptr || engine->synth == nullptr) {
        return;
    }
    MixerLock lock;
    if (song == nullptr || song == engine->current) {
        stop_player(engine);
    }
}

bool music_is_playing(MusicEngine* engine, Song* song)
{
    if (handles.live(engine) == nullptr || handles.live(song) == nullptr || engine->synth == nullptr) {
        return false;
    }
    MixerLock lock;
    if (engine->current != song || engine->player == nullptr) {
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
    if (engine->synth != nullptr) {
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
    if (engine->loading.joinable()) {
        engine->loading.join();
    }
    if (engine->made != nullptr) {
        // No longer rendered: the next engine finds it as if new.
        fluid_synth_system_reset(engine->made->synth);
        spare = std::move(engine->made);
    }
    handles.remove(engine);
    delete engine;
}

} // namespace platform
