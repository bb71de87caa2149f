// Controls of the headless backend's audio output. Its output runs on virtual time:
// whenever a program waits (platform::clock_idle), the mixer produces exactly as many
// frames as the waited time holds, 44,100 per second, in stereo. While the output is
// closed, time passing gives the mixer's taps silence, so a capture
// (platform/core/audio_capture.h) always lasts as long as the virtual time it covers.
// Tests can keep what is produced in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
namespace headless {

// Keeps what is produced from now on in memory (true: starting empty; false: stop
// and forget).
void audio_record(bool on);
// What was kept: interleaved left, right samples.
const std::vector<int16_t>& audio_recorded();

} // namespace headless
} // namespace platform
