// The music engine's synth natively: a FluidSynth General MIDI synth with no audio
// driver of its own, rendered by the mixer (platform/music/music_synth.h).
//
// FluidSynth's player runs on the rendered samples, so song time is output time on
// both backends. Things learnt about its player that shape the engine: a stopped
// player silences only on its next tick (and can cut the next song's first note),
// and deleting one right after stopping it can leave notes sounding; so every start
// gets a new player, and every stop deletes the player and then resets the synth.
// The player's own "done" comes two seconds late, so the engine also watches its tick.
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/audio_backend.h"
#include "platform/core/diagnostics.h"
#include "platform/music/music_synth.h"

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

struct MusicSynth {
    std::unique_ptr<Synth> made;
    std::thread loading;              // loads the soundfont into `made`
    // Shared with the render, under the mixer's lock.
    bool ready = false;               // the soundfont has loaded (or could not be)
    fluid_player_t* player = nullptr;
    bool ticked = false;              // the player has run since it started
    int tick = 0;
};

namespace {

// The last engine's synth, kept for the next engine: loading a soundfont takes a
// tenth of a second, and programs (and tests) start music more than once.
std::unique_ptr<Synth> spare;
std::atomic<bool> told_no_soundfont{false};

void say_once(const std::string& message)
{
    if (!told_no_soundfont.exchange(true)) {
        announce("reef", "%s; music plays silently", message.c_str());
    }
}

// FluidSynth's own words (errors, warnings about presets a song asks for) are for
// REEF_DEBUG; the player hears from us what the game does about them.
void log_errors(int level, const char* message, void*)
{
    if (level == FLUID_PANIC || level == FLUID_ERR || level == FLUID_WARN) {
        debug_line("FluidSynth", message);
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

int on_tick(void* context, int tick)
{
    auto* synth = static_cast<MusicSynth*>(context);
    synth->tick = tick;
    synth->ticked = true;
    return FLUID_OK;
}

} // namespace

MusicSynth* music_synth_create()
{
    route_synth_log();
    const std::string soundfont = choose_soundfont();
    std::unique_ptr<Synth> made;
    const bool kept = spare != nullptr && spare->soundfont == soundfont;
    if (kept) {
        made = std::move(spare);
    } else {
        spare.reset();
        made = new_synth(soundfont);
        if (made == nullptr) {
            return nullptr;
        }
    }
    auto* synth = new MusicSynth;
    synth->made = std::move(made);
    if (kept) {
        synth->ready = true;
    } else {
        Synth* loading = synth->made.get();
        synth->loading = std::thread([loading] { load_soundfont(*loading); });
    }
    return synth;
}

bool music_synth_wait(MusicSynth* synth)
{
    if (synth->loading.joinable()) {
        synth->loading.join();
        MixerLock lock;
        synth->ready = true;
    }
    return true;
}

void music_synth_release(MusicSynth* synth)
{
    if (synth->loading.joinable()) {
        synth->loading.join();
    }
    // No longer rendered: the next engine finds it as if new.
    fluid_synth_system_reset(synth->made->synth);
    spare = std::move(synth->made);
    delete synth;
}

bool music_synth_render(MusicSynth* synth, float* left, float* right, int frames)
{
    if (!synth->ready) {
        return false;
    }
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    float* dry[2] = {left, right};
    float* effects[4] = {left, right, left, right};
    fluid_synth_process(synth->made->synth, frames, 4, effects, 2, dry);
    return true;
}

bool music_synth_play(MusicSynth* synth, const uint8_t* bytes, size_t size)
{
    fluid_player_t* player = new_fluid_player(synth->made->synth);
    if (player == nullptr) {
        return false;
    }
    if (fluid_player_set_tick_callback(player, on_tick, synth) != FLUID_OK ||
        fluid_player_add_mem(player, bytes, size) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return false;
    }
    synth->player = player;
    synth->ticked = false;
    synth->tick = 0;
    return true;
}

void music_synth_stop(MusicSynth* synth)
{
    if (synth->player != nullptr) {
        fluid_player_stop(synth->player);
        delete_fluid_player(synth->player);
        synth->player = nullptr;
        fluid_synth_system_reset(synth->made->synth);
        fluid_synth_all_sounds_off(synth->made->synth, -1);
    }
}

bool music_synth_events_done(MusicSynth* synth, int last_tick)
{
    return (synth->ticked && synth->tick >= last_tick) ||
           (synth->player != nullptr && fluid_player_get_status(synth->player) == FLUID_PLAYER_DONE);
}

void music_synth_control(MusicSynth* synth, int channel, int control, int value)
{
    fluid_synth_cc(synth->made->synth, channel, control, value);
}

void music_synth_silence(MusicSynth* synth)
{
    fluid_synth_all_sounds_off(synth->made->synth, -1);
}

} // namespace platform
