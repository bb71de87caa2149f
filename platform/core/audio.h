// Audio service: one output for everything, shared by sound buffers and music, under
// the sound library. Everything plays through one mixer: 44,100 samples a second,
// stereo, 16-bit. The music engine and its file reader are a library of their own
// (platform/music/, reef::music_engine), which reef::sound brings.
//
// Sound buffers hold unsigned 8-bit mono samples played at the buffer's frequency
// (resampled to the output with linear interpolation), once or looping, with a
// volume and a pan in hundredths of a decibel. A duplicate shares its source's
// samples and plays on its own. The music engine plays standard MIDI files through
// a General MIDI synth rendered into the same output.
//
// Every operation takes the handles it was given back safely: a null or released
// handle makes it fail (false / null / nothing) and touches nothing. Each fallible
// operation can be made to fail by fault injection (platform/core/fault.h) under the name in
// its trailing comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <reef/platform/types.h>

namespace platform {

/// @defgroup platform_audio Audio service
/// @brief The output, sound buffers, and the music engine with its file reader.
/// @{

// --- Device -------------------------------------------------------------------

/// Opens the output (once for the device and the music engine together).
/// @return The device, or null when no output can be opened.
AudioDevice* audio_create();  // fault: "audio.create"
/// Names the window the program's sound belongs to.
/// @param device The device.
/// @param window A live window, normally `main_window_handle`.
/// @return False for a window that is not live.
bool audio_set_cooperative_level(AudioDevice* device, Window* window);  // fault: "audio.cooperative_level"
/// Releases the device and every buffer still made from it; the output closes with its
/// last user.
/// @param device The device; null is harmless.
void audio_release(AudioDevice* device);

// --- Sound buffers ------------------------------------------------------------

/// Buffer capability: loaded once, played many times (kept as given).
constexpr uint32_t SOUND_CAPS_STATIC = 0x02;
/// Buffer capability: mixed in software (every buffer is).
constexpr uint32_t SOUND_CAPS_SOFTWARE = 0x08;
/// Buffer capability that sound_set_frequency() needs.
constexpr uint32_t SOUND_CAPS_CTRL_FREQUENCY = 0x20;
/// Buffer capability that sound_set_pan() needs.
constexpr uint32_t SOUND_CAPS_CTRL_PAN = 0x40;
/// Buffer capability that sound_set_volume() needs.
constexpr uint32_t SOUND_CAPS_CTRL_VOLUME = 0x80;

/// The most bytes a buffer holds: 16 MB.
constexpr uint32_t sound_max_buffer_bytes = 16u << 20;

/// sound_status() bit: the buffer plays.
constexpr uint32_t SOUND_STATUS_PLAYING = 1;
/// sound_status() bit: the buffer plays in a loop.
constexpr uint32_t SOUND_STATUS_LOOPING = 4;

/// sound_play() flag: repeat until stopped.
constexpr uint32_t SOUND_PLAY_LOOPING = 1;

/// The loudest volume, in hundredths of a decibel: full level.
constexpr int32_t SOUND_VOLUME_MAX = 0;
/// The softest volume, in hundredths of a decibel: silence.
constexpr int32_t SOUND_VOLUME_MIN = -10000;
/// The pan all the way left: the right channel silent.
constexpr int32_t SOUND_PAN_LEFT = -10000;
/// The pan all the way right: the left channel silent.
constexpr int32_t SOUND_PAN_RIGHT = 10000;

/// A buffer's samples handed out by sound_lock(): the region from the lock's offset to
/// the end of the buffer, then, when the lock wraps around, a second one from its start.
struct SoundLock {
    uint8_t* first;           ///< The first region.
    uint32_t first_bytes;     ///< Its size in bytes.
    uint8_t* second;          ///< The second region; null when the lock does not wrap.
    uint32_t second_bytes;    ///< Its size in bytes; 0 when the lock does not wrap.
};

/// Makes a silent buffer (every sample 128), stopped at position 0.
/// @param device The device.
/// @param desc What to make: 8-bit mono PCM of 1 to #sound_max_buffer_bytes bytes.
/// @return The buffer, or null for another format or size.
SoundBuffer* sound_create_buffer(AudioDevice* device, const SoundBufferDesc& desc);  // fault: "sound.create"
/// Makes a buffer that shares the source's samples, with its capabilities, frequency,
/// volume and pan, stopped at position 0; it plays on its own.
/// @param device The device.
/// @param source The buffer whose samples are shared.
/// @return The new buffer, or null for a bad handle.
SoundBuffer* sound_duplicate(AudioDevice* device, SoundBuffer* source);  // fault: "sound.duplicate"
/// Hands out samples to write.
/// @param buffer The buffer.
/// @param offset The first byte, below the buffer's size.
/// @param bytes How many bytes, at most the buffer's size; past the end the lock wraps
///        to the start.
/// @param lock Receives the regions.
/// @return False for a bad handle or range.
bool sound_lock(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, SoundLock& lock);  // fault: "sound.lock"
/// Gives back the regions a lock handed out.
/// @param buffer The buffer.
/// @param lock What sound_lock() handed out.
/// @return False for a bad handle or regions that are not the buffer's.
bool sound_unlock(SoundBuffer* buffer, const SoundLock& lock);  // fault: "sound.unlock"
/// Sets the next sample to play.
/// @param buffer The buffer.
/// @param offset In bytes, below the buffer's size.
/// @return False for a bad handle or offset.
bool sound_set_position(SoundBuffer* buffer, uint32_t offset);  // fault: "sound.set_position"
/// Plays from the current position.
/// @param buffer The buffer.
/// @param flags #SOUND_PLAY_LOOPING repeats until stopped; 0 plays once.
/// @return False for a bad handle.
bool sound_play(SoundBuffer* buffer, uint32_t flags);  // fault: "sound.play"
/// Stops where it is (the position stays).
/// @param buffer The buffer; a bad handle is harmless.
void sound_stop(SoundBuffer* buffer);
/// Sets the volume; needs #SOUND_CAPS_CTRL_VOLUME.
/// @param buffer The buffer.
/// @param hundredths_db #SOUND_VOLUME_MIN (silence) to #SOUND_VOLUME_MAX (full level).
/// @return False without the flag or out of range.
bool sound_set_volume(SoundBuffer* buffer, int32_t hundredths_db);
/// Sets the pan; needs #SOUND_CAPS_CTRL_PAN.
/// @param buffer The buffer.
/// @param hundredths_db #SOUND_PAN_LEFT to #SOUND_PAN_RIGHT: how far the other side is
///        turned down, in hundredths of a decibel.
/// @return False without the flag or out of range.
bool sound_set_pan(SoundBuffer* buffer, int32_t hundredths_db);
/// Sets the frequency the samples play at; needs #SOUND_CAPS_CTRL_FREQUENCY.
/// @param buffer The buffer.
/// @param samples_per_sec 100 to 200,000; 0: the buffer's own frequency again.
/// @return False without the flag or out of range.
bool sound_set_frequency(SoundBuffer* buffer, uint32_t samples_per_sec);
/// Whether the buffer plays.
/// @param buffer The buffer.
/// @return #SOUND_STATUS_PLAYING, with #SOUND_STATUS_LOOPING for a loop; 0 when stopped
///         or for a bad handle.
uint32_t sound_status(SoundBuffer* buffer);
/// Releases a buffer (stopping it); shared samples live on in the other buffers.
/// @param buffer The buffer; null is harmless.
void sound_release(SoundBuffer* buffer);

// --- Music engine ---------------------------------------------------------------

/// Makes the music engine. The soundfont is `REEF_SOUNDFONT` if set, else the TimGM6mb
/// General MIDI soundfont, else the system's default GM soundfont; without one the engine
/// still plays songs, silently and with the same timing, after saying so once on stderr.
/// The soundfont loads in the background: making an engine is cheap, and the first song
/// to start waits for it.
/// @return The engine, or null when it cannot be made.
MusicEngine* music_create();  // fault: "music.create"
/// Renders the engine into the output from now on, opening the output if need be.
/// @param engine The engine.
/// @return False for a bad handle or an output that cannot be opened.
bool music_connect(MusicEngine* engine);  // fault: "music.connect"
/// Takes a copy of a song.
/// @param engine The engine.
/// @param bytes A standard MIDI file: format 0 or 1, ticks per quarter note, every track
///        the header counts present and whole.
/// @param size Its size in bytes.
/// @return The song, or null for anything else.
Song* music_load(MusicEngine* engine, const uint8_t* bytes, size_t size);
/// Starts a song from its beginning, stopping whatever the engine plays.
/// @param engine The engine.
/// @param song One of its songs.
/// @return The number of this start (never 0), or 0 when the song cannot play.
uint32_t music_play(MusicEngine* engine, Song* song);
/// Stops a song if the engine plays it.
/// @param engine The engine.
/// @param song The song; null stops whatever the engine plays.
void music_stop(MusicEngine* engine, Song* song);
/// Whether a song plays.
/// @param engine The engine.
/// @param song The song.
/// @return True from music_play() until the song's last event has played and no note
///         sounds.
bool music_is_playing(MusicEngine* engine, Song* song);
/// Unloads a song, stopping it when it plays.
/// @param song The song; null is harmless.
void music_unload(Song* song);
/// Stops, unloads every song of the engine, and lets go of the output.
/// @param engine The engine; null is harmless.
void music_release(MusicEngine* engine);

// --- Music file reader ----------------------------------------------------------

/// The largest music file the reader reads: 4 MB.
constexpr size_t music_max_file_bytes = 4u << 20;

/// Makes a music file reader.
/// @return The reader, or null when it cannot be made.
MusicLoader* music_loader_create();  // fault: "music.loader_create"
/// Sets the folder relative file names are looked up in.
/// @param loader The reader.
/// @param directory The folder; copied.
/// @return False for a bad handle or a null folder.
bool music_loader_set_directory(MusicLoader* loader, const char* directory);  // fault: "music.search_directory"
/// Reads a whole file.
/// @param loader The reader.
/// @param filename The file, relative to the reader's folder or absolute.
/// @param bytes Receives the file's bytes.
/// @return False when the file cannot be read or holds more than #music_max_file_bytes.
bool music_loader_read(MusicLoader* loader, const char* filename, std::vector<uint8_t>& bytes);
/// Releases a reader.
/// @param loader The reader; null is harmless.
void music_loader_release(MusicLoader* loader);

/// @}

} // namespace platform
