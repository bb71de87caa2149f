#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief WAV sound effects and MIDI songs, each kept in a table and named by its slot.
///
/// A sound or song is named by its slot index, its id; -1 means none. Functions return
/// 1 for success and 0 for failure, the loaders an id or -1; a failure does nothing and
/// keeps its reason for Reef_Get_Error(). Ids outside the tables, the -1 of a failed load
/// included, and ids of free slots are harmless everywhere: the call fails and nothing
/// happens, so a program may pass on what its loads returned without checking. Sounds and songs play
/// asynchronously through one mixer (44,100 samples a second, stereo); a program
/// learns that a song has ended by asking DMusic_Status_MIDI(), typically once a frame.
/// @code
/// DSound_Init();                                   // after the main window exists
/// DMusic_Init();
/// const int ping = DSound_Load_WAV("Sounds/ping.wav", DSBCAPS_CTRLVOLUME);
/// const int theme = DMusic_Load_MIDI("Sounds/theme.mid");
/// DSound_Play(ping, 0, 0, 0, 0);
/// if (DMusic_Status_MIDI(theme) == SONG_STOPPED) { // once a frame: start it again
///     DMusic_Play(theme);
/// }
/// // at the end:
/// DSound_Delete_All_Sounds();
/// DSound_Shutdown();
/// DMusic_Shutdown();
/// @endcode

// ============================================================================
// Sound effects
// ============================================================================

/// @defgroup sound Sound effects
/// @brief A table of 256 sounds loaded from WAV files, played from memory.
/// @{

/// Number of slots in the sound table; sound ids run from 0 to MAX_SOUNDS - 1.
constexpr int MAX_SOUNDS = 256;

constexpr int SOUND_EMPTY = 0;  ///< pcm_sound_typ::state of a free slot.
constexpr int SOUND_READY = 1;  ///< pcm_sound_typ::state of a slot that holds a sound.

/// DSound_Status_Sound() bit: the sound is playing.
constexpr int DSBSTATUS_PLAYING = 1;
/// DSound_Status_Sound() bit that is never set: sounds live in memory and are not lost.
constexpr int DSBSTATUS_BUFFERLOST = 2;
/// DSound_Status_Sound() bit: the sound plays in a loop (with #DSBSTATUS_PLAYING).
constexpr int DSBSTATUS_LOOPING = 4;

/// DSound_Load_WAV() capability: the sound is loaded once and played many times (always
/// added).
constexpr int DSBCAPS_STATIC = 0x02;
/// DSound_Load_WAV() capability: mixed in software (always added).
constexpr int DSBCAPS_LOCSOFTWARE = 0x08;
/// DSound_Load_WAV() capability that DSound_Set_Freq() needs.
constexpr int DSBCAPS_CTRLFREQUENCY = 0x20;
/// DSound_Load_WAV() capability that DSound_Set_Pan() needs.
constexpr int DSBCAPS_CTRLPAN = 0x40;
/// DSound_Load_WAV() capability that DSound_Set_Volume() needs.
constexpr int DSBCAPS_CTRLVOLUME = 0x80;

/// DSound_Play() flag: repeat until stopped.
constexpr int DSBPLAY_LOOPING = 1;

/// DSound_Set_Pan(): only the left channel sounds (the right is silent).
constexpr int DSBPAN_LEFT = -10000;
/// DSound_Set_Pan(): both channels at full level.
constexpr int DSBPAN_CENTER = 0;
/// DSound_Set_Pan(): only the right channel sounds.
constexpr int DSBPAN_RIGHT = 10000;

/// One slot of the sound table (#sound_fx). The library fills it; programs read it.
struct pcm_sound_typ {
    platform::SoundBuffer* sound_buffer;  ///< The samples; null when the slot holds none.
    int state;  ///< #SOUND_EMPTY or #SOUND_READY; playing is told by DSound_Status_Sound().
    int rate;   ///< Samples a second as the file said (sounds always play at 11,025).
    int size;   ///< Bytes of samples in the buffer: one byte per sample at 11,025 a second.
    int id;     ///< The slot's own index.
};

/// The sound device, made by the first DSound_Init() of the process; null after
/// DSound_Shutdown().
extern platform::AudioDevice* lpds;
/// The sound table; a slot's index is its sound id.
extern pcm_sound_typ sound_fx[MAX_SOUNDS];
/// The format of the last buffer DSound_Load_WAV() made: PCM, 1 channel, 11,025 samples
/// a second, 8 bits.
extern platform::SoundFormat pcmwf;
/// The description of the last buffer DSound_Load_WAV() made (its capability flags and size).
extern platform::SoundBufferDesc dsbd;

/// Starts sound. The first call of the process opens the sound device for the main
/// window (which must exist) and empties the table; every later call stops and deletes
/// every sound instead. The device is made by the first call only, so after
/// DSound_Shutdown() sound cannot be started again in the same process.
/// @return 1; 0 when there is no device: the first call could not open it, or
///         DSound_Shutdown() closed it (loads then fail with -1).
int DSound_Init();
/// Stops and deletes every sound and closes the device (#lpds becomes null). Call last,
/// after the sounds are no longer used. A second call has nothing left to do.
/// @return Always 1.
int DSound_Shutdown();
/// Loads a WAV file into the lowest free slot of the table. The file must hold PCM
/// samples (format tag 1) of 8, 16, 24 or 32 bits, any number of channels, 1,000 to
/// 768,000 samples a second; every sound plays as unsigned 8-bit mono at 11,025 samples
/// a second, so other files are converted once, here (channels averaged, resampled
/// through a low-pass filter). The "data" chunk may follow other chunks; a file cut
/// short loads with its missing samples silent. Needs DSound_Init().
/// @param filename The file's path, relative to the working folder or absolute.
/// @param control_flags The setters the sound will take: any of #DSBCAPS_CTRLVOLUME,
///        #DSBCAPS_CTRLPAN and #DSBCAPS_CTRLFREQUENCY (0 for none; #DSBCAPS_STATIC and
///        #DSBCAPS_LOCSOFTWARE are taken too, and added anyway).
/// @return The new sound id, or -1 when `filename` is null, the flags hold any other
///         bit, the file is missing or a folder, is not a PCM WAV file, holds no samples
///         or more than 16 MB of them (before or after the conversion), there is no
///         device, or the table is full (the slot then stays free).
int DSound_Load_WAV(const char* filename, int control_flags);
/// Makes a second sound that shares a sound's samples and plays on its own, so the same
/// effect can sound twice at once. Delete it like any other sound.
/// @param source_id The sound to copy.
/// @return The new sound id, or -1 when `source_id` holds no sound (outside the table or
///         a free slot) or the table is full.
int DSound_Replicate_Sound(int source_id);
/// Plays a sound from its start (a sound that is playing starts again).
/// @param id The sound; an id without a sound does nothing.
/// @param flags 0 to play once, #DSBPLAY_LOOPING to repeat until DSound_Stop_Sound();
///        any other bit is refused.
/// @param volume Not used (see DSound_Set_Volume()).
/// @param rate Not used (see DSound_Set_Freq()).
/// @param pan Not used (see DSound_Set_Pan()).
/// @return 1; 0 for an id without a sound or other flags (nothing plays), or when the
///         sound cannot be started.
int DSound_Play(int id, int flags, int volume, int rate, int pan);
/// Sets a sound's volume. Needs #DSBCAPS_CTRLVOLUME at load.
/// @param id The sound.
/// @param vol 100 for full level down to 0 for -30 dB, in steps of 0.3 dB.
/// @return 1 when set; 0 (the volume stays) for an id without a sound, a sound loaded
///         without the flag, or a level outside 0 to 100.
int DSound_Set_Volume(int id, int vol);
/// Sets the rate a sound plays at, which changes its pitch and length. Needs
/// #DSBCAPS_CTRLFREQUENCY at load.
/// @param id The sound.
/// @param freq Samples a second, 100 to 200,000 (11,025 plays it as loaded); 0 returns
///        to the sound's own rate.
/// @return 1 when set; 0 (the rate stays) for an id without a sound, a sound loaded
///         without the flag, or a rate out of range.
int DSound_Set_Freq(int id, int freq);
/// Sets a sound's balance between the left and right channels. Needs #DSBCAPS_CTRLPAN
/// at load.
/// @param id The sound.
/// @param pan Hundredths of a decibel taken off the other channel: #DSBPAN_LEFT (-10000,
///        the right silent) through #DSBPAN_CENTER (0) to #DSBPAN_RIGHT (10000).
/// @return 1 when set; 0 (the pan stays) for an id without a sound, a sound loaded
///         without the flag, or a value out of range.
int DSound_Set_Pan(int id, int pan);
/// Stops a sound and rewinds it to its start.
/// @param id The sound; an id without a sound does nothing.
/// @return 1; 0 for an id without a sound.
int DSound_Stop_Sound(int id);
/// Stops every sound of the table (free slots are passed over).
/// @return Always 1.
int DSound_Stop_All_Sounds();
/// Stops a sound and frees its slot for a later load.
/// @param id The sound; an id without a sound (one deleted before, say) does nothing.
/// @return 1; 0 for an id without a sound.
int DSound_Delete_Sound(int id);
/// Deletes every sound of the table.
/// @return Always 1.
int DSound_Delete_All_Sounds();
/// Whether a sound is playing.
/// @param id The sound.
/// @return #DSBSTATUS_PLAYING, with #DSBSTATUS_LOOPING for a looping sound; 0 when it is
///         stopped or has played to its end; -1 for an id without a sound (a failure).
int DSound_Status_Sound(int id);

/// @}

// ============================================================================
// MIDI music
// ============================================================================

/// @defgroup music MIDI music
/// @brief A table of 64 songs loaded from standard MIDI files, one playing at a time.
///
/// Songs play through a General MIDI synth with a soundfont: the file `REEF_SOUNDFONT`
/// names, else the system's General MIDI soundfont. Without one, songs keep their
/// timing silently and one line on stderr says so.
/// @{

/// Number of slots in the song table; song ids run from 0 to DM_NUM_SEGMENTS - 1.
constexpr int DM_NUM_SEGMENTS = 64;

constexpr int SONG_EMPTY = 0;    ///< A free slot; DMusic_Status_MIDI() of an id without a song.
constexpr int SONG_READY = 1;    ///< Loaded and not yet played or asked about.
constexpr int SONG_PLAYING = 2;  ///< Playing.
constexpr int SONG_STOPPED = 3;  ///< Loaded and not playing: stopped, or played to its end.

/// One slot of the song table (#dm_midi). The library fills it; programs read it.
struct DMUSIC_MIDI_TYP {
    platform::Song* segment;   ///< The loaded song; null when the slot is free.
    uint32_t segment_state;    ///< Number of the song's last start; 0 after loading and unloading.
    int id;                    ///< The slot's own index.
    int state;                 ///< #SONG_EMPTY, #SONG_READY, #SONG_PLAYING or #SONG_STOPPED.
};

/// The music engine, made by DMusic_Init(); null before it and after DMusic_Shutdown().
extern platform::MusicEngine* dm_perf;
/// The music file reader, made by DMusic_Init(); null before it and after DMusic_Shutdown().
extern platform::MusicLoader* dm_loader;
/// The song table; a slot's index is its song id.
extern DMUSIC_MIDI_TYP dm_midi[DM_NUM_SEGMENTS];
/// The song last started by DMusic_Play() and not stopped since, or -1.
extern int dm_active_id;

/// Starts the music engine and empties the song table; an engine started before is
/// shut down first. The engine shares the sound effects' output (opening it if
/// DSound_Init() has not); start it after DSound_Init() when the program has both. The
/// soundfont loads in the background: the first song to play waits for it.
/// @return 1, or 0 when the engine cannot be started (loads then fail with -1).
int DMusic_Init();
/// Stops the music, unloads every song and closes the engine (#dm_perf and #dm_loader
/// become null, #dm_active_id -1). A second call has nothing left to do.
/// @return Always 1.
int DMusic_Shutdown();
/// Reads a standard MIDI file (format 0 or 1, every track whole, at most 4 MB) into the
/// lowest free slot of the table. Needs DMusic_Init().
/// @param filename The file's path, relative to the working folder or absolute.
/// @return The new song id, or -1 when `filename` is null, the file is missing, a folder,
///         larger than 4 MB or not a MIDI file the synth can play, the engine is not
///         started, or the table is full.
int DMusic_Load_MIDI(const char* filename);
/// Plays a song from its start, once; the song that was playing stops first (one song
/// plays at a time, even when #dm_active_id no longer names it). To repeat a song, start
/// it again when DMusic_Status_MIDI() reports #SONG_STOPPED.
/// @param id The song.
/// @return 1, or 0 when `id` holds no song (what plays goes on).
int DMusic_Play(int id);
/// Stops a song; #dm_active_id becomes -1 whichever song it named.
/// @param id The song.
/// @return 1, or 0 when `id` holds no song.
int DMusic_Stop(int id);
/// Whether a song is playing, asked of the engine at every call. A song has ended once
/// its last event has played and its notes have died away.
/// @param id The song.
/// @return #SONG_PLAYING or #SONG_STOPPED (also for a song loaded and not yet played);
///         #SONG_EMPTY when `id` holds no song (a failure).
int DMusic_Status_MIDI(int id);
/// Unloads a song (stopping it if it plays) and frees its slot. #dm_active_id is left as
/// it was.
/// @param id The song; an id without a song (one deleted before, say) does nothing.
/// @return 1; 0 for an id without a song.
int DMusic_Delete_MIDI(int id);
/// Unloads every song of the table.
/// @return Always 1.
int DMusic_Delete_All_MIDI();

/// @}
