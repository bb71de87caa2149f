// MIDI music: the table of 64 songs over the platform's music engine, with one
// song tracked as the active one.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include <reef/sound/sound.h>

#include "platform/core/audio.h"
#include "platform/core/diagnostics.h"
#include "platform/core/file_reasons.h"

platform::MusicEngine* dm_perf = nullptr;
platform::MusicLoader* dm_loader = nullptr;
DMUSIC_MIDI_TYP dm_midi[DM_NUM_SEGMENTS] = {};
int dm_active_id = -1;

namespace {

// True once DMusic_Init has got through every step: a half-made engine plays nothing.
bool engine_ready = false;

bool valid_id(int id)
{
    return id >= 0 && id < DM_NUM_SEGMENTS;
}

// Whether `id` names a song; when not, `function` says why. Ids outside the table, the
// -1 of a failed load among them, are as harmless as a free slot.
bool holds_song(const char* function, int id)
{
    if (!valid_id(id)) {
        platform::diagnose(function, "song id %d is outside the table (0 to %d)", id, DM_NUM_SEGMENTS - 1);
        return false;
    }
    if (dm_midi[id].segment == nullptr || dm_midi[id].state == SONG_EMPTY) {
        platform::diagnose(function, "song id %d holds no song", id);
        return false;
    }
    return true;
}

void stop(int id)
{
    platform::music_stop(dm_perf, dm_midi[id].segment);
    dm_midi[id].state = SONG_STOPPED;
    dm_active_id = -1;
}

void unload(int id)
{
    platform::music_unload(dm_midi[id].segment);
    dm_midi[id].segment = nullptr;
    dm_midi[id].segment_state = 0;
    dm_midi[id].state = SONG_EMPTY;
}

} // namespace

int DMusic_Init()
{
    // A second start must not strand the first engine and its songs.
    if (dm_perf != nullptr || dm_loader != nullptr) {
        DMusic_Shutdown();
    }
    // Sounds and music share the mixer's one output, so the engine needs no device
    // handed to it: it opens the output itself when DSound_Init did not.
    dm_perf = platform::music_create();
    if (dm_perf == nullptr || !platform::music_connect(dm_perf)) {
        platform::diagnose("DMusic_Init", "%s", dm_perf == nullptr ? "cannot create the music engine" : "cannot open the audio output");
        return 0;
    }
    dm_loader = platform::music_loader_create();
    if (dm_loader == nullptr) {
        platform::diagnose("DMusic_Init", "cannot create the music file reader");
        return 0;
    }
    for (int id = 0; id < DM_NUM_SEGMENTS; ++id) {
        dm_midi[id] = DMUSIC_MIDI_TYP{nullptr, 0, id, SONG_EMPTY};
    }
    dm_active_id = -1;
    engine_ready = true;
    return 1;
}

int DMusic_Shutdown()
{
    if (dm_perf != nullptr) {
        platform::music_stop(dm_perf, nullptr);
    }
    DMusic_Delete_All_MIDI();
    platform::music_release(dm_perf);
    platform::music_loader_release(dm_loader);
    dm_perf = nullptr;
    dm_loader = nullptr;
    dm_active_id = -1;
    engine_ready = false;
    return 1;
}

int DMusic_Load_MIDI(const char* filename)
{
    if (!engine_ready || filename == nullptr) {
        platform::diagnose("DMusic_Load_MIDI", "%s", !engine_ready ? "no music engine (DMusic_Init first)" : "no file name (null)");
        return -1;
    }
    int id = -1;
    for (int slot = 0; slot < DM_NUM_SEGMENTS; ++slot) {
        if (dm_midi[slot].state == SONG_EMPTY) {
            id = slot;
            break;
        }
    }
    if (id < 0) {
        platform::diagnose("DMusic_Load_MIDI", "all 64 song slots are taken");
        return -1;
    }
    // Relative names are looked up in the working directory as it is now.
    char directory[PATH_MAX];
    if (getcwd(directory, sizeof directory) == nullptr ||
        !platform::music_loader_set_directory(dm_loader, directory)) {
        platform::diagnose("DMusic_Load_MIDI", "cannot tell the working folder");
        return -1;
    }
    // The reader names the file as the other readers do: the reader below only says
    // whether it got the whole file.
    const std::string unreadable = platform::file_unreadable(filename, platform::music_max_file_bytes, "4 MB");
    if (!unreadable.empty()) {
        platform::diagnose("DMusic_Load_MIDI", "%s: %s", filename, unreadable.c_str());
        return -1;
    }
    std::vector<uint8_t> bytes;
    if (!platform::music_loader_read(dm_loader, filename, bytes)) {
        platform::diagnose("DMusic_Load_MIDI", "%s: cannot be read", filename);
        return -1;
    }
    platform::Song* song = platform::music_load(dm_perf, bytes.data(), bytes.size());
    if (song == nullptr) {
        platform::diagnose("DMusic_Load_MIDI", "%s: not a standard MIDI file the synth can play", filename);
        return -1;
    }
    dm_midi[id] = DMUSIC_MIDI_TYP{song, 0, id, SONG_READY};
    return id;
}

int DMusic_Play(int id)
{
    if (!holds_song("DMusic_Play", id)) {
        return 0;
    }
    // The song last started ends first (also one deleted since: it is no longer played).
    if (valid_id(dm_active_id) && dm_midi[dm_active_id].segment != nullptr) {
        stop(dm_active_id);
    }
    dm_midi[id].segment_state = platform::music_play(dm_perf, dm_midi[id].segment);
    dm_midi[id].state = SONG_PLAYING;
    dm_active_id = id;
    return 1;
}

int DMusic_Stop(int id)
{
    if (!holds_song("DMusic_Stop", id)) {
        return 0;
    }
    stop(id);
    return 1;
}

int DMusic_Status_MIDI(int id)
{
    if (!holds_song("DMusic_Status_MIDI", id)) {
        return SONG_EMPTY;
    }
    dm_midi[id].state = platform::music_is_playing(dm_perf, dm_midi[id].segment) ? SONG_PLAYING : SONG_STOPPED;
    return dm_midi[id].state;
}

int DMusic_Delete_MIDI(int id)
{
    if (!holds_song("DMusic_Delete_MIDI", id)) {
        return 0;
    }
    unload(id);
    return 1;
}

int DMusic_Delete_All_MIDI()
{
    for (int id = 0; id < DM_NUM_SEGMENTS; ++id) {
        if (dm_midi[id].segment != nullptr) {
            unload(id);
        }
    }
    return 1;
}
