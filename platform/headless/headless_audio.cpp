// The headless audio output: the mixer pulled by virtual time. What it produces reaches
// the mixer's taps (the sound capture of platform/core/audio_capture.h), and is kept for
// tests on request.
#include "platform/headless/headless_audio.h"


#include "platform/backend/audio_backend.h"
#include "platform/headless/headless_internal.h"

namespace platform {
namespace headless {
namespace {

bool output_open = false;
TimedOutput output = {};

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
    mixer_take_for_time(output, ms, output_open);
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
