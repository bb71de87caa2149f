// What the mixer produced on the headless backend, rendered and measured.
#include "testing/audio_output.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/headless/headless_audio.h"

namespace reef_testing {

// Switches recording on, lets `ms` milliseconds of virtual time pass on the clock so the mixer
// runs, then returns the samples the headless backend recorded.
std::vector<int16_t> render(uint32_t ms)
{
    platform::headless::audio_record(true);
    platform::clock_idle(ms);
    return platform::headless::audio_recorded();
}

int16_t left(const std::vector<int16_t>& frames, size_t frame)
{
    // Frames are interleaved, so frame n's left sample sits at index 2n and its right sample at 2n
    // + 1.
    return frames[2 * frame];
}

int16_t right(const std::vector<int16_t>& frames, size_t frame)
{
    return frames[2 * frame + 1];
}

size_t frame_count(const std::vector<int16_t>& frames)
{
    return frames.size() / 2;
}

int peak(const std::vector<int16_t>& frames, size_t first, size_t last)
{
    int largest = 0;
    // `last` is clamped to the frame count, so the default SIZE_MAX means "to the end"; when
    // `first` is not below `last` the loop does not run and the result is 0.
    last = std::min(last, frame_count(frames));
    for (size_t i = 2 * first; i < 2 * last; ++i) {
        // The sample is promoted to int before it is negated, so -32768 gives 32768 without
        // overflow.
        const int magnitude = frames[i] < 0 ? -frames[i] : frames[i];
        largest = magnitude > largest ? magnitude : largest;
    }
    return largest;
}

long last_sound(const std::vector<int16_t>& frames)
{
    // Scans backwards from the last frame and stops at the first frame with either channel
    // nonzero; an empty or all-silent buffer gives -1.
    for (size_t i = frame_count(frames); i > 0; --i) {
        if (frames[2 * (i - 1)] != 0 || frames[2 * (i - 1) + 1] != 0) {
            return static_cast<long>(i - 1);
        }
    }
    return -1;
}

} // namespace reef_testing
