// The headless audio output: the mixer pulled by virtual time. What it produces reaches
// the mixer's taps (the sound capture of platform/core/audio_capture.h), and is kept for
// tests on request.
#include "platform/headless/headless_audio.h"

#include <algorithm>

#include "platform/backend/audio_backend.h"
#include "platform/headless/headless_internal.h"

namespace platform {
namespace headless {
namespace {

constexpr int block_frames = 2048;

bool output_open = false;
uint64_t elapsed_ms = 0;
uint64_t frames_produced = 0;

bool recording = false;
std::vector<int16_t> recorded;

// The tests' recorder, a tap of the mixer: what it hears is kept in memory.
void record(void*, const int16_t* samples, int frames)
{
    recorded.insert(recorded.end(), samples, samples + frames * mixer_channels);
}

bool open_output()
{
    output_open = true;
    return true;
}

void close_output()
{
    output_open = false;
}

} // namespace

void fill_audio_driver(AudioDriver& driver)
{
    driver.open = open_output;
    driver.close = close_output;
}

void time_passed(uint32_t ms)
{
    elapsed_ms += ms;
    const uint64_t due = elapsed_ms * mixer_rate / 1000;
    uint64_t missing = due - frames_produced;
    frames_produced = due;
    if (!output_open && !mixer_has_taps()) {
        return;
    }
    int16_t block[block_frames * mixer_channels];
    while (missing > 0) {
        const int frames = static_cast<int>(std::min<uint64_t>(missing, block_frames));
        if (output_open) {
            mixer_render(block, frames);
        } else {
            mixer_pass_silence(frames);
        }
        missing -= static_cast<uint64_t>(frames);
    }
}

void audio_record(bool on)
{
    if (on && !recording) {
        mixer_add_tap(record, &recorded);
    } else if (!on && recording) {
        mixer_remove_tap(&recorded);
    }
    recording = on;
    recorded.clear();
    if (!on) {
        recorded.shrink_to_fit();
    }
}

const std::vector<int16_t>& audio_recorded()
{
    return recorded;
}

} // namespace headless
} // namespace platform
