// The mixer: sound buffers and music sources mixed into one 16-bit stereo stream,
// pulled by the backend's output. The game thread changes what plays; the output's
// thread mixes. Both meet under one mutex held for one short chunk at a time, and
// nothing on the mixing side allocates.
#include "platform/core/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/backend/audio_backend.h"
#include "platform/backend/backend.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"
#include "platform/core/internal.h"

namespace platform {

// Holds the window given to audio_set_cooperative_level; it is null until that call succeeds.
struct AudioDevice {
    Window* window;
};

struct SoundBuffer {
    AudioDevice* device;
    // Duplicates share this vector, so the samples stay alive while any buffer sharing them is
    // still alive.
    std::shared_ptr<std::vector<uint8_t>> samples;  // shared with duplicates
    uint32_t size;
    uint32_t caps;
    // The format's frequency; sound_set_frequency with 0 goes back to it.
    uint32_t own_rate;
    // Read by the mixer: changed only under the lock.
    uint32_t rate;
    int32_t volume;
    int32_t pan;
    // The upper 32 bits are the sample index and the lower 32 bits the fraction. For example,
    // halfway between samples 3 and 4 is (3 << 32) + (1 << 31).
    uint64_t position;  // in samples, 32.32 fixed point
    uint64_t step;      // position advance per output frame
    // Gains are applied as (value * gain) >> 15, so 32768 passes a sample through unchanged.
    int32_t gain_left;  // 1.0 = 32768
    int32_t gain_right;
    bool playing;
    bool looping;
    bool in_mix;        // listed in `voices`
};

namespace {

constexpr int max_sources = 4;
constexpr int max_taps = 4;
constexpr int32_t unity_gain = 32768;

std::mutex mix_mutex;

// Game-thread bookkeeping.
Handles handles;
// Every live buffer. It lets audio_release find a device's buffers, and its size decides how much
// room `voices` reserves.
std::vector<SoundBuffer*> all_buffers;
// How many devices and services hold the output open. It is touched only by the game thread, so it
// is not guarded by mix_mutex.
int output_users = 0;
void (*output_close)() = nullptr;

// Shared with the mixing side, under mix_mutex.
std::vector<SoundBuffer*> voices;
struct Source {
    MixerSourceRender render;
    void* context;
};
Source sources[max_sources] = {};
int source_count = 0;
struct Tap {
    MixerTap hear;
    void* context;
};
Tap taps[max_taps] = {};
int tap_count = 0;
// What the taps get in place of mixed frames while no service holds the output open.
const int16_t silence[mixer_chunk_frames * 2] = {};
// A 32-bit accumulator, so the sum of several voices and the music can exceed 16 bits until the
// final clamp.
int32_t mix[mixer_chunk_frames * 2] = {};
float music_left[mixer_chunk_frames] = {};
float music_right[mixer_chunk_frames] = {};

std::atomic<uint64_t> frames_rendered{0};

// Hundredths of a decibel to a linear factor; -10000 and below is silence.
double level(int32_t hundredths_db)
{
    // Hundredths of a decibel divided by 2000 gives the exponent: -600 (-6 dB) gives 10^-0.3,
    // about 0.501.
    return hundredths_db <= SOUND_VOLUME_MIN ? 0.0 : std::pow(10.0, hundredths_db / 2000.0);
}

void update_gains(SoundBuffer& buffer)
{
    const double volume = level(buffer.volume);
    // A positive pan attenuates only the left channel and a negative pan only the right. With pan
    // +600 and full volume, the left gain is lround(32768 * 0.501), about 16423, and the right
    // gain stays 32768.
    buffer.gain_left = static_cast<int32_t>(std::lround(unity_gain * volume * level(-std::max(buffer.pan, 0))));
    buffer.gain_right = static_cast<int32_t>(std::lround(unity_gain * volume * level(std::min(buffer.pan, 0))));
}

void update_step(SoundBuffer& buffer)
{
    // Source samples per output frame in 32.32 form: 22050 Hz gives (22050 << 32) / 44100 = 1 <<
    // 31, which is half a sample per frame.
    buffer.step = (static_cast<uint64_t>(buffer.rate) << 32) / mixer_rate;
}

// Mixes one buffer into `out`; false when it has played to its end (not looping).
bool mix_voice(SoundBuffer& voice, int32_t* out, int frames)
{
    const uint8_t* samples = voice.samples->data();
    const uint64_t size = voice.size;
    // `end` is one past the last sample; `last` is the last sample itself, the point from which
    // index + 1 would leave the buffer.
    const uint64_t end = size << 32;
    const uint64_t last = (size - 1) << 32;
    const uint64_t step = voice.step;
    const int32_t gain_left = voice.gain_left;
    const int32_t gain_right = voice.gain_right;
    uint64_t position = voice.position;
    int done = 0;
    while (done < frames) {
        // A non-looping voice that has ended rewinds to 0 and returns false, so mix_chunk drops
        // it. A looping voice keeps the fraction it overshot by, and the modulo also copes with a
        // step larger than the whole buffer.
        if (position >= end) {
            if (!voice.looping) {
                voice.position = 0;
                return false;
            }
            position %= end;
            continue;
        }
        if (position < last) {
            // Frames whose sample and the next are both inside the buffer.
            const uint64_t reach = (last - position + step - 1) / step;
            const int run = static_cast<int>(std::min<uint64_t>(reach, static_cast<uint64_t>(frames - done)));
            int32_t* o = out + 2 * done;
            for (int i = 0; i < run; ++i) {
                const uint32_t index = static_cast<uint32_t>(position >> 32);
                const int32_t a = samples[index];
                const int32_t b = samples[index + 1];
                // The top 16 bits of the fraction. The sample is centred at 128 and scaled by 256,
                // and (b - a) * fraction >> 8 interpolates. With a = 128, b = 192 and fraction
                // 0x8000, value is 8192, half of 64 * 256.
                const int32_t fraction = static_cast<int32_t>((position >> 16) & 0xFFFF);
                const int32_t value = (a - 128) * 256 + (((b - a) * fraction) >> 8);
                // The largest value is 127 * 256 = 32512; times a gain of at most 32768 this is
                // about 1.07e9, which still fits in int32.
                o[2 * i] += (value * gain_left) >> 15;
                o[2 * i + 1] += (value * gain_right) >> 15;
                position += step;
            }
            done += run;
        } else {
            // The last sample leads back to the first when looping, else it holds.
            const int32_t a = samples[size - 1];
            const int32_t b = voice.looping ? samples[0] : a;
            const int32_t fraction = static_cast<int32_t>((position >> 16) & 0xFFFF);
            const int32_t value = (a - 128) * 256 + (((b - a) * fraction) >> 8);
            out[2 * done] += (value * gain_left) >> 15;
            out[2 * done + 1] += (value * gain_right) >> 15;
            position += step;
            ++done;
        }
    }
    voice.position = position;
    return true;
}

void mix_chunk(int16_t* out, int frames)
{
    // Only the frames of this chunk are cleared and summed.
    std::fill(mix, mix + 2 * frames, 0);
    for (size_t i = 0; i < voices.size();) {
        SoundBuffer* voice = voices[i];
        // A voice that was stopped or has ended is swapped with the last entry and popped. `i`
        // does not advance, so the entry moved into its place is still mixed this chunk.
        if (voice->playing && mix_voice(*voice, mix, frames)) {
            ++i;
            continue;
        }
        // Cleared on the mixing side so that sound_status reports a finished voice as stopped.
        voice->playing = false;
        voice->in_mix = false;
        voices[i] = voices.back();
        voices.pop_back();
    }
    if (source_count > 0) {
        std::fill(music_left, music_left + frames, 0.0f);
        std::fill(music_right, music_right + frames, 0.0f);
        for (int s = 0; s < source_count; ++s) {
            sources[s].render(sources[s].context, music_left, music_right, frames);
        }
        for (int i = 0; i < frames; ++i) {
            // Written so that a NaN from a source lands on the limit, not in undefined land.
            const float left = !(music_left[i] > -2.0f) ? -2.0f : (music_left[i] < 2.0f ? music_left[i] : 2.0f);
            const float right = !(music_right[i] > -2.0f) ? -2.0f : (music_right[i] < 2.0f ? music_right[i] : 2.0f);
            mix[2 * i] += static_cast<int32_t>(left * 32767.0f);
            mix[2 * i + 1] += static_cast<int32_t>(right * 32767.0f);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
    }
}

// The taps hear what the output takes; the caller holds the lock.
void feed_taps(const int16_t* samples, int frames)
{
    for (int t = 0; t < tap_count; ++t) {
        taps[t].hear(taps[t].context, samples, frames);
    }
}

// Takes the buffer out of the mix; the caller holds the lock.
void unlist_voice(SoundBuffer* buffer)
{
    if (buffer->in_mix) {
        // `in_mix` guarantees the buffer is listed, so find cannot return end().
        voices.erase(std::find(voices.begin(), voices.end(), buffer));
        buffer->in_mix = false;
    }
}

// Only unsigned 8-bit mono PCM in the frequency range the setter also accepts can be mixed.
bool format_is_mixable(const SoundFormat& format)
{
    return format.format_tag == 1 && format.channels == 1 && format.bits_per_sample == 8 &&
           format.samples_per_sec >= 100 && format.samples_per_sec <= 200000;
}

SoundBuffer* new_buffer(AudioDevice* device, std::shared_ptr<std::vector<uint8_t>> samples, uint32_t caps,
                        uint32_t rate)
{
    auto* buffer = new SoundBuffer{};
    buffer->device = device;
    buffer->size = static_cast<uint32_t>(samples->size());
    buffer->samples = std::move(samples);
    buffer->caps = caps;
    buffer->own_rate = rate;
    buffer->rate = rate;
    update_step(*buffer);
    update_gains(*buffer);
    {
        // The mixing side must never grow the list, so it always has room for every buffer.
        std::lock_guard<std::mutex> lock(mix_mutex);
        // sound_play pushes into `voices` under the lock. Reserving room for every buffer here (at
        // least 256, doubling) means that push never reallocates while the mixer could be reading
        // the list.
        if (voices.capacity() < all_buffers.size() + 1) {
            voices.reserve(std::max<size_t>(256, 2 * (all_buffers.size() + 1)));
        }
    }
    all_buffers.push_back(buffer);
    handles.add(buffer);
    return buffer;
}

} // namespace

// --- The mixer ------------------------------------------------------------------

void mixer_render(int16_t* out, int frames)
{
    // The lock is taken once per chunk, so the game thread waits for at most one chunk of mixing
    // at a time.
    const int16_t* const start = out;
    const int total = frames;
    while (frames > 0) {
        const int n = std::min(frames, mixer_chunk_frames);
        {
            std::lock_guard<std::mutex> lock(mix_mutex);
            mix_chunk(out, n);
        }
        // Relaxed ordering is enough, because this is only a running count read for progress.
        frames_rendered.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
        out += 2 * n;
        frames -= n;
    }
    // The taps hear the whole pull at once, as the output takes it.
    std::lock_guard<std::mutex> lock(mix_mutex);
    if (total > 0) {
        feed_taps(start, total);
    }
}

void mixer_pass_silence(int frames)
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    // Stops early if the last tap goes away.
    while (frames > 0 && tap_count > 0) {
        const int n = std::min(frames, mixer_chunk_frames);
        feed_taps(silence, n);
        frames -= n;
    }
}

bool mixer_has_taps()
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    return tap_count > 0;
}

void mixer_take_for_time(TimedOutput& output, uint32_t ms, bool open)
{
    constexpr int block_frames = 2048;
    output.elapsed_ms += ms;
    // `due` comes from the total elapsed time, so fractions are not lost. Steps of 1 ms take 44
    // frames each until the tenth, which takes 45, bringing the total to 441.
    const uint64_t due = output.elapsed_ms * mixer_rate / 1000;
    uint64_t missing = due - output.frames_taken;
    // The count advances even when no one listens, so time that passed silently is not rendered in
    // a burst later.
    output.frames_taken = due;
    if (!open && !mixer_has_taps()) {
        return;
    }
    // 2048 stereo 16-bit frames, 8 KB on the stack, rendered in as many blocks as needed.
    int16_t block[block_frames * mixer_channels];
    while (missing > 0) {
        const int frames = static_cast<int>(std::min<uint64_t>(missing, block_frames));
        if (open) {
            mixer_render(block, frames);
        } else {
            mixer_pass_silence(frames);
        }
        missing -= static_cast<uint64_t>(frames);
    }
}

uint64_t mixer_frames_rendered()
{
    return frames_rendered.load(std::memory_order_relaxed);
}

bool mixer_output_is_open()
{
    return output_users > 0;
}

bool mixer_output_acquire()
{
    if (output_users == 0) {
        const AudioDriver& driver = drivers().audio;
        if (!driver.open()) {
            return false;
        }
        // The output is closed by the driver that opened it, whichever backend runs then.
        output_close = driver.close;
    }
    ++output_users;
    return true;
}

void mixer_output_release()
{
    // A release without a matching acquire is ignored, so the count never goes negative.
    if (output_users == 0) {
        return;
    }
    if (--output_users == 0) {
        void (*close)() = output_close;
        output_close = nullptr;
        // The saved close pointer is cleared before the driver closes, so a later acquire records
        // its own.
        close();
    }
}

bool mixer_add_source(MixerSourceRender render, void* context)
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    if (render == nullptr || source_count == max_sources) {
        return false;
    }
    // The context is the key that mixer_remove_source matches on.
    sources[source_count++] = Source{render, context};
    return true;
}

void mixer_remove_source(void* context)
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    for (int i = 0; i < source_count; ++i) {
        if (sources[i].context == context) {
            // Swap removal: the last source takes this slot, so the order of sources is not kept.
            sources[i] = sources[--source_count];
            return;
        }
    }
}

bool mixer_add_tap(MixerTap hear, void* context)
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    if (hear == nullptr || tap_count == max_taps) {
        return false;
    }
    taps[tap_count++] = Tap{hear, context};
    return true;
}

void mixer_remove_tap(void* context)
{
    std::lock_guard<std::mutex> lock(mix_mutex);
    for (int i = 0; i < tap_count; ++i) {
        if (taps[i].context == context) {
            taps[i] = taps[--tap_count];
            return;
        }
    }
}

MixerLock::MixerLock()
{
    // Blocks until the mixer finishes its current chunk.
    mix_mutex.lock();
}

MixerLock::~MixerLock()
{
    mix_mutex.unlock();
}

// --- Device ---------------------------------------------------------------------

AudioDevice* audio_create()
{
    // Fault injection is checked first, so an injected failure never takes a user of the output.
    // Each device holds one user until audio_release.
    if (fault_should_fail("audio.create") || !mixer_output_acquire()) {
        return nullptr;
    }
    auto* device = new AudioDevice{nullptr};
    handles.add(device);
    return device;
}

bool audio_set_cooperative_level(AudioDevice* device, Window* window)
{
    if (handles.live(device) == nullptr || !window_is_live(window) || fault_should_fail("audio.cooperative_level")) {
        return false;
    }
    device->window = window;
    return true;
}

void audio_release(AudioDevice* device)
{
    if (handles.live(device) == nullptr) {
        return;
    }
    // A copy is needed because sound_release erases entries from all_buffers while this loop runs.
    const std::vector<SoundBuffer*> owned = all_buffers;
    for (SoundBuffer* buffer : owned) {
        if (buffer->device == device) {
            sound_release(buffer);
        }
    }
    handles.remove(device);
    delete device;
    // The output is let go only after the device's buffers are gone.
    mixer_output_release();
}

// --- Sound buffers ----------------------------------------------------------------

SoundBuffer* sound_create_buffer(AudioDevice* device, const SoundBufferDesc& desc)
{
    if (handles.live(device) == nullptr || desc.format == nullptr || !format_is_mixable(*desc.format) ||
        desc.buffer_bytes == 0 || desc.buffer_bytes > sound_max_buffer_bytes || fault_should_fail("sound.create")) {
        return nullptr;
    }
    // 128 is the midpoint of unsigned 8-bit samples, so a new buffer plays as silence.
    auto samples = std::make_shared<std::vector<uint8_t>>(desc.buffer_bytes, uint8_t{128});
    // The descriptor's flags become the capabilities that the setters check.
    return new_buffer(device, std::move(samples), desc.flags, desc.format->samples_per_sec);
}

SoundBuffer* sound_duplicate(AudioDevice* device, SoundBuffer* source)
{
    if (handles.live(device) == nullptr || handles.live(source) == nullptr || fault_should_fail("sound.duplicate")) {
        return nullptr;
    }
    // new_buffer starts the copy stopped at position 0 with the format's rate and zero volume and
    // pan. The lines below then take the source's current frequency, volume and pan.
    SoundBuffer* copy = new_buffer(device, source->samples, source->caps, source->own_rate);
    std::lock_guard<std::mutex> lock(mix_mutex);
    copy->rate = source->rate;
    copy->volume = source->volume;
    copy->pan = source->pan;
    update_step(*copy);
    update_gains(*copy);
    return copy;
}

bool sound_lock(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, SoundLock& lock)
{
    // A lock may wrap: with size 100, offset 80 and 50 bytes, the first region is 20 bytes at 80
    // and the second is 30 bytes at 0.
    if (handles.live(buffer) == nullptr || offset >= buffer->size || bytes > buffer->size ||
        fault_should_fail("sound.lock")) {
        return false;
    }
    uint8_t* data = buffer->samples->data();
    const uint32_t to_end = buffer->size - offset;
    lock.first = data + offset;
    lock.first_bytes = std::min(bytes, to_end);
    lock.second = bytes > to_end ? data : nullptr;
    lock.second_bytes = bytes > to_end ? bytes - to_end : 0;
    return true;
}

bool sound_unlock(SoundBuffer* buffer, const SoundLock& lock)
{
    if (handles.live(buffer) == nullptr || fault_should_fail("sound.unlock")) {
        return false;
    }
    const uint8_t* begin = buffer->samples->data();
    const uint8_t* end = begin + buffer->size;
    // A null region is accepted only with 0 bytes; any other region must lie within this buffer's
    // samples, length included.
    const auto inside = [begin, end](const uint8_t* region, uint32_t bytes) {
        return region == nullptr ? bytes == 0
                                 : region >= begin && region <= end && bytes <= static_cast<size_t>(end - region);
    };
    return inside(lock.first, lock.first_bytes) && inside(lock.second, lock.second_bytes);
}

bool sound_set_position(SoundBuffer* buffer, uint32_t offset)
{
    if (handles.live(buffer) == nullptr || offset >= buffer->size || fault_should_fail("sound.set_position")) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    // The position starts exactly on a sample, with no fraction left over.
    buffer->position = static_cast<uint64_t>(offset) << 32;
    return true;
}

bool sound_play(SoundBuffer* buffer, uint32_t flags)
{
    if (handles.live(buffer) == nullptr || fault_should_fail("sound.play")) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    // Playing a buffer that already plays keeps its position and only updates whether it loops.
    buffer->looping = (flags & SOUND_PLAY_LOOPING) != 0;
    buffer->playing = true;
    if (!buffer->in_mix) {
        voices.push_back(buffer);  // within the reserved room
        buffer->in_mix = true;
    }
    return true;
}

void sound_stop(SoundBuffer* buffer)
{
    if (handles.live(buffer) == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    buffer->playing = false;
    // The position is kept, so a later sound_play resumes from here.
    unlist_voice(buffer);
}

namespace {

// Volume and pan: each needs its control flag and a value in its range, and both
// feed the gains.
bool set_level(SoundBuffer* buffer, uint32_t control, int32_t SoundBuffer::*level, int32_t value, int32_t low,
               int32_t high)
{
    if (handles.live(buffer) == nullptr || (buffer->caps & control) == 0 || value < low || value > high) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    buffer->*level = value;
    // Volume and pan both feed the two gains, so both gains are recomputed together.
    update_gains(*buffer);
    return true;
}

} // namespace

bool sound_set_volume(SoundBuffer* buffer, int32_t hundredths_db)
{
    return set_level(buffer, SOUND_CAPS_CTRL_VOLUME, &SoundBuffer::volume, hundredths_db, SOUND_VOLUME_MIN,
                     SOUND_VOLUME_MAX);
}

bool sound_set_pan(SoundBuffer* buffer, int32_t hundredths_db)
{
    return set_level(buffer, SOUND_CAPS_CTRL_PAN, &SoundBuffer::pan, hundredths_db, SOUND_PAN_LEFT, SOUND_PAN_RIGHT);
}

bool sound_set_frequency(SoundBuffer* buffer, uint32_t samples_per_sec)
{
    if (handles.live(buffer) == nullptr || (buffer->caps & SOUND_CAPS_CTRL_FREQUENCY) == 0 ||
        (samples_per_sec != 0 && (samples_per_sec < 100 || samples_per_sec > 200000))) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    // The gains do not depend on the rate, so only the step changes.
    buffer->rate = samples_per_sec != 0 ? samples_per_sec : buffer->own_rate;
    update_step(*buffer);
    return true;
}

uint32_t sound_status(SoundBuffer* buffer)
{
    if (handles.live(buffer) == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mix_mutex);
    // A voice that played to its end has `playing` cleared by the mixer and reports 0 here.
    if (!buffer->playing) {
        return 0;
    }
    return SOUND_STATUS_PLAYING | (buffer->looping ? SOUND_STATUS_LOOPING : 0);
}

void sound_release(SoundBuffer* buffer)
{
    if (handles.live(buffer) == nullptr) {
        return;
    }
    // Stopping first takes the buffer out of `voices` under the lock, so the mixer never touches
    // it once it is deleted.
    sound_stop(buffer);
    handles.remove(buffer);
    all_buffers.erase(std::find(all_buffers.begin(), all_buffers.end(), buffer));
    delete buffer;
}

// --- The default output: nothing pulls -------------------------------------------

namespace {

// Opening succeeds, but nothing calls mixer_render, so buffers never advance.
bool silent_open()
{
    return true;
}

void silent_close() {}

} // namespace

void default_audio_driver(AudioDriver& driver)
{
    driver.open = silent_open;
    driver.close = silent_close;
}

} // namespace platform
