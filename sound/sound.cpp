// Sound effects: the table of 256 sounds, the WAV reader and the buffer operations.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <reef/sound/sound.h>

#include "platform/core/audio.h"
#include "platform/core/diagnostics.h"
#include "platform/core/file_reasons.h"
#include "platform/core/window.h"
#include "sound/wav_convert.h"

platform::AudioDevice* lpds = nullptr;
pcm_sound_typ sound_fx[MAX_SOUNDS] = {};
platform::SoundFormat pcmwf = {};
platform::SoundBufferDesc dsbd = {};

namespace {

constexpr int format_block_bytes = 18;

// What DSound_Load_WAV takes in its flags: the three setters', and the two it adds anyway.
constexpr int load_flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;

const std::string too_many_samples = platform::file_too_large("16 MB of samples");

bool valid_id(int id)
{
    return id >= 0 && id < MAX_SOUNDS;
}

// Whether `id` names a sound; when not, `function` says why. Ids outside the table, the
// -1 of a failed load among them, are as harmless as a free slot.
bool holds_sound(const char* function, int id)
{
    if (!valid_id(id)) {
        platform::diagnose(function, "sound id %d is outside the table (0 to %d)", id, MAX_SOUNDS - 1);
        return false;
    }
    if (sound_fx[id].sound_buffer == nullptr) {
        platform::diagnose(function, "sound id %d holds no sound", id);
        return false;
    }
    return true;
}

void stop(int id)
{
    platform::sound_stop(sound_fx[id].sound_buffer);
    platform::sound_set_position(sound_fx[id].sound_buffer, 0);
}

void release(int id)
{
    stop(id);
    platform::sound_release(sound_fx[id].sound_buffer);
    sound_fx[id].sound_buffer = nullptr;
    sound_fx[id].state = SOUND_EMPTY;
}

int free_slot()
{
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        if (sound_fx[id].state == SOUND_EMPTY) {
            return id;
        }
    }
    return -1;
}

void clear_slot(int id)
{
    sound_fx[id] = pcm_sound_typ{nullptr, SOUND_EMPTY, 0, 0, id};
}

uint32_t read_le32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

uint16_t read_le16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

bool is_code(const uint8_t* at, const char* code)
{
    return std::memcmp(at, code, 4) == 0;
}

// Reads `count` bytes at `offset`; false when the file does not hold them all.
bool read_at(std::FILE* file, uint64_t offset, void* into, size_t count)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(into, 1, count, file) == count;
}

// What a WAV file holds.
struct Wave {
    sound::SampleLayout layout;
    uint32_t stated_rate;  // the format block's rate as written, for the slot's record
    uint8_t* samples;      // malloc'ed, `size` bytes: the data chunk, silent past `held`
    uint32_t held;         // bytes of it the file holds
    uint32_t size;
};

// The layout the format block describes. A field counts only where the format chunk
// holds it, and a field that is 0 or missing takes the buffers' own value, so a block
// that describes nothing plays its bytes as they are.
sound::SampleLayout layout_of(const uint8_t* format, uint32_t format_size)
{
    sound::SampleLayout layout{sound::buffer_rate, 1, 8};
    if (format_size >= 4 && read_le16(format + 2) != 0) {
        layout.channels = read_le16(format + 2);
    }
    if (format_size >= 8 && read_le32(format + 4) != 0) {
        layout.rate = read_le32(format + 4);
    }
    if (format_size >= 16 && read_le16(format + 14) != 0) {
        layout.bits = read_le16(format + 14);
    }
    return layout;
}

// The samples and format of a RIFF WAVE file. Headers are read only inside the file,
// and nothing is allocated past the largest buffer. Streaming writers leave sizes too
// large (often 0xFFFFFFFF), and files get cut short: a RIFF chunk is taken to end with
// the file at the latest, and a data chunk holds what the file has of it, the rest
// silence; a data size no buffer can hold is a placeholder, and the samples are what
// the file holds. Returns null, or why the file is refused.
const char* read_wave(std::FILE* file, Wave& wave)
{
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return "cannot be read";
    }
    const long end_of_file = std::ftell(file);
    if (end_of_file < 0) {
        return "cannot be read";
    }
    const uint64_t file_size = static_cast<uint64_t>(end_of_file);

    // The top-level chunks, from the start of the file, for a RIFF chunk of form WAVE.
    uint64_t riff = 0;
    uint64_t riff_end = 0;
    for (;;) {
        uint8_t header[12];
        if (riff + sizeof header > file_size || !read_at(file, riff, header, sizeof header)) {
            return "not a RIFF/WAVE file";
        }
        const uint64_t end = riff + 8 + read_le32(header + 4);
        if (is_code(header, "RIFF") && is_code(header + 8, "WAVE")) {
            riff_end = end < file_size ? end : file_size;
            break;
        }
        riff = end + (end & 1);
    }

    // The first sub-chunk is taken as the format block, whatever its identifier.
    const uint64_t format_chunk = riff + 12;
    uint8_t chunk[8];
    if (format_chunk + 8 > riff_end || !read_at(file, format_chunk, chunk, sizeof chunk)) {
        return "no format block";
    }
    const uint64_t format_data = format_chunk + 8;
    const uint32_t format_size = read_le32(chunk + 4);
    uint8_t format[format_block_bytes];
    if (!read_at(file, format_data, format, sizeof format)) {
        return "no format block";
    }
    if (read_le16(format) != 1) {
        return "not PCM samples (compressed, floating-point and extensible files are refused)";
    }
    wave.layout = layout_of(format, format_size);
    wave.stated_rate = read_le32(format + 4);
    if (wave.layout.bits > 32 ||
        (!sound::is_buffer_format(wave.layout) &&
         (wave.layout.rate < sound::lowest_file_rate || wave.layout.rate > sound::highest_file_rate))) {
        return "a sample size or rate that does not play (up to 32 bits, 1,000 to 768,000 samples a second)";
    }

    // The "data" chunk, past whatever other chunks come first; a chunk that runs past
    // the end leaves no room for one after it.
    uint64_t at = format_data + format_size + (format_size & 1);
    for (;;) {
        if (at + 8 > riff_end || !read_at(file, at, chunk, sizeof chunk)) {
            return "no \"data\" chunk";
        }
        if (is_code(chunk, "data")) {
            break;
        }
        const uint32_t length = read_le32(chunk + 4);
        at += 8 + static_cast<uint64_t>(length) + (length & 1);
    }
    const uint32_t stated = read_le32(chunk + 4);
    const uint64_t in_file = file_size - (at + 8);
    const uint64_t held = stated < in_file ? stated : in_file;
    if (stated <= platform::sound_max_buffer_bytes) {
        wave.size = stated;
    } else if (held < stated && held <= platform::sound_max_buffer_bytes) {
        wave.size = static_cast<uint32_t>(held);
    } else {
        return too_many_samples.c_str();
    }
    if (wave.size == 0) {
        return "no samples";
    }
    wave.samples = static_cast<uint8_t*>(std::malloc(wave.size));
    if (wave.samples == nullptr) {
        return "out of memory";
    }
    // A read cut short by the system counts as the end of the file.
    wave.held = static_cast<uint32_t>(std::fread(wave.samples, 1, static_cast<size_t>(held), file));
    const int silence = sound::sample_bytes(wave.layout) == 1 ? 128 : 0;
    std::memset(wave.samples + wave.held, silence, wave.size - wave.held);
    return nullptr;
}

// The setters' one refusal left once the sound and the value are good.
void diagnose_control(const char* function, int id, const char* flag)
{
    platform::diagnose(function, "sound %d was loaded without %s", id, flag);
}

// Fills a locked buffer with the samples.
bool fill_buffer(platform::SoundBuffer* buffer, const uint8_t* samples, uint32_t size)
{
    platform::SoundLock lock{};
    if (!platform::sound_lock(buffer, 0, size, lock)) {
        return false;
    }
    std::memcpy(lock.first, samples, lock.first_bytes);
    if (lock.second != nullptr) {
        std::memcpy(lock.second, samples + lock.first_bytes, lock.second_bytes);
    }
    return platform::sound_unlock(buffer, lock);
}

} // namespace

int DSound_Init()
{
    static int first_time = 1;
    int result = 1;
    if (first_time == 1) {
        std::memset(sound_fx, 0, sizeof sound_fx);
        first_time = 0;
        // The device is made once per process, also when this attempt fails.
        lpds = platform::audio_create();
        if (lpds == nullptr) {
            platform::diagnose("DSound_Init", "cannot open the audio output");
            result = 0;
        } else if (!platform::audio_set_cooperative_level(lpds, main_window_handle)) {
            platform::diagnose("DSound_Init", "no main window");
            result = 0;
        }
    }
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        if (sound_fx[id].sound_buffer != nullptr) {
            platform::sound_stop(sound_fx[id].sound_buffer);
            platform::sound_release(sound_fx[id].sound_buffer);
        }
        clear_slot(id);
    }
    // A device that the first call could not open, or that DSound_Shutdown closed, is
    // not made again: no later call starts sound.
    if (result == 1 && lpds == nullptr) {
        platform::diagnose("DSound_Init", "no sound device (the first DSound_Init could not open one, or DSound_Shutdown closed it)");
        result = 0;
    }
    return result;
}

int DSound_Shutdown()
{
    DSound_Stop_All_Sounds();
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        if (sound_fx[id].sound_buffer != nullptr) {
            platform::sound_release(sound_fx[id].sound_buffer);
        }
        clear_slot(id);
    }
    if (lpds != nullptr) {
        platform::audio_release(lpds);
        lpds = nullptr;
    }
    return 1;
}

int DSound_Load_WAV(const char* filename, int control_flags)
{
    if (filename == nullptr) {
        platform::diagnose("DSound_Load_WAV", "no file name (null)");
        return -1;
    }
    if ((control_flags & ~load_flags) != 0) {
        platform::diagnose("DSound_Load_WAV", "%s: flags 0x%x are none of DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLPAN and DSBCAPS_CTRLFREQUENCY",
                           filename, static_cast<unsigned>(control_flags & ~load_flags));
        return -1;
    }
    const int id = free_slot();
    if (id < 0) {
        platform::diagnose("DSound_Load_WAV", "all 256 sound slots are taken");
        return -1;
    }
    const std::string unreadable = platform::file_unreadable(filename);
    if (!unreadable.empty()) {
        platform::diagnose("DSound_Load_WAV", "%s: %s", filename, unreadable.c_str());
        return -1;
    }
    std::FILE* file = std::fopen(filename, "rb");
    if (file == nullptr) {
        platform::diagnose("DSound_Load_WAV", "%s: %s", filename, std::strerror(errno));
        return -1;
    }
    Wave wave{};
    const char* const refused = read_wave(file, wave);
    std::fclose(file);
    if (refused != nullptr) {
        platform::diagnose("DSound_Load_WAV", "%s: %s", filename, refused);
        return -1;
    }
    // Every buffer is unsigned 8-bit mono at 11,025 samples a second; other samples are
    // converted to it once, here.
    uint8_t* samples = wave.samples;
    uint32_t size = wave.size;
    if (!sound::is_buffer_format(wave.layout)) {
        samples = sound::convert_samples(wave.layout, wave.samples, wave.held, wave.size,
                                         platform::sound_max_buffer_bytes, size);
        std::free(wave.samples);
        if (samples == nullptr) {
            platform::diagnose("DSound_Load_WAV", "%s: the samples cannot be converted", filename);
            return -1;
        }
    }

    platform::SoundFormat format{};
    format.format_tag = 1;
    format.channels = 1;
    format.samples_per_sec = sound::buffer_rate;
    format.block_align = 1;
    format.avg_bytes_per_sec = sound::buffer_rate * format.block_align;
    format.bits_per_sample = 8;
    format.extra_size = 0;

    platform::SoundBufferDesc desc{};
    desc.size = sizeof desc;
    desc.flags = static_cast<uint32_t>(control_flags) | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.buffer_bytes = size;
    desc.format = &format;

    // A load that fails leaves the slot free and nothing behind, pcmwf and dsbd included.
    platform::SoundBuffer* buffer = platform::sound_create_buffer(lpds, desc);
    if (buffer == nullptr || !fill_buffer(buffer, samples, size)) {
        platform::sound_release(buffer);
        std::free(samples);
        platform::diagnose("DSound_Load_WAV", "%s: %s", filename,
                           lpds == nullptr ? "no sound device (DSound_Init first)" : "cannot make the sound buffer");
        return -1;
    }
    std::free(samples);
    pcmwf = format;
    dsbd = desc;
    dsbd.format = &pcmwf;
    sound_fx[id] = pcm_sound_typ{buffer, SOUND_READY, static_cast<int>(wave.stated_rate), static_cast<int>(size), id};
    return id;
}

int DSound_Replicate_Sound(int source_id)
{
    if (!holds_sound("DSound_Replicate_Sound", source_id)) {
        return -1;
    }
    const int id = free_slot();
    if (id < 0) {
        platform::diagnose("DSound_Replicate_Sound", "all 256 sound slots are taken");
        return -1;
    }
    sound_fx[id] = sound_fx[source_id];
    sound_fx[id].sound_buffer = platform::sound_duplicate(lpds, sound_fx[source_id].sound_buffer);
    if (sound_fx[id].sound_buffer == nullptr) {
        clear_slot(id);
        platform::diagnose("DSound_Replicate_Sound", "sound %d: cannot make the copy", source_id);
        return -1;
    }
    sound_fx[id].id = id;
    return id;
}

int DSound_Play(int id, int flags, int volume, int rate, int pan)
{
    (void)volume;
    (void)rate;
    (void)pan;
    if (!holds_sound("DSound_Play", id)) {
        return 0;
    }
    if ((flags & ~DSBPLAY_LOOPING) != 0) {
        platform::diagnose("DSound_Play", "sound %d: flags 0x%x are not DSBPLAY_LOOPING", id,
                           static_cast<unsigned>(flags & ~DSBPLAY_LOOPING));
        return 0;
    }
    platform::SoundBuffer* buffer = sound_fx[id].sound_buffer;
    if (!platform::sound_set_position(buffer, 0) || !platform::sound_play(buffer, static_cast<uint32_t>(flags))) {
        platform::diagnose("DSound_Play", "sound %d cannot play", id);
        return 0;
    }
    return 1;
}

int DSound_Set_Volume(int id, int vol)
{
    if (!holds_sound("DSound_Set_Volume", id)) {
        return 0;
    }
    if (vol < 0 || vol > 100) {
        platform::diagnose("DSound_Set_Volume", "volume %d is outside 0 to 100", vol);
        return 0;
    }
    if (!platform::sound_set_volume(sound_fx[id].sound_buffer, (100 - vol) * -30)) {
        diagnose_control("DSound_Set_Volume", id, "DSBCAPS_CTRLVOLUME");
        return 0;
    }
    return 1;
}

int DSound_Set_Freq(int id, int freq)
{
    if (!holds_sound("DSound_Set_Freq", id)) {
        return 0;
    }
    if (freq != 0 && (freq < 100 || freq > 200000)) {
        platform::diagnose("DSound_Set_Freq", "frequency %d is outside 100 to 200,000 (0: the sound's own)", freq);
        return 0;
    }
    if (!platform::sound_set_frequency(sound_fx[id].sound_buffer, static_cast<uint32_t>(freq))) {
        diagnose_control("DSound_Set_Freq", id, "DSBCAPS_CTRLFREQUENCY");
        return 0;
    }
    return 1;
}

int DSound_Set_Pan(int id, int pan)
{
    if (!holds_sound("DSound_Set_Pan", id)) {
        return 0;
    }
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
        platform::diagnose("DSound_Set_Pan", "pan %d is outside -10000 to 10000", pan);
        return 0;
    }
    if (!platform::sound_set_pan(sound_fx[id].sound_buffer, pan)) {
        diagnose_control("DSound_Set_Pan", id, "DSBCAPS_CTRLPAN");
        return 0;
    }
    return 1;
}

int DSound_Stop_Sound(int id)
{
    if (!holds_sound("DSound_Stop_Sound", id)) {
        return 0;
    }
    stop(id);
    return 1;
}

int DSound_Stop_All_Sounds()
{
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        if (sound_fx[id].sound_buffer != nullptr) {
            stop(id);
        }
    }
    return 1;
}

int DSound_Delete_Sound(int id)
{
    if (!holds_sound("DSound_Delete_Sound", id)) {
        return 0;
    }
    release(id);
    return 1;
}

int DSound_Delete_All_Sounds()
{
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        if (sound_fx[id].sound_buffer != nullptr) {
            release(id);
        }
    }
    return 1;
}

int DSound_Status_Sound(int id)
{
    if (!holds_sound("DSound_Status_Sound", id)) {
        return -1;
    }
    return static_cast<int>(platform::sound_status(sound_fx[id].sound_buffer));
}
