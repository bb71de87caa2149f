// What the mixer produced on the headless backend: interleaved left and right 16-bit
// frames at 44,100 Hz, rendered on the virtual clock and measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reef_testing {

// What the mixer produces while `ms` milliseconds of virtual time pass (recording is
// switched on, and stays on until the test switches it off).
std::vector<int16_t> render(uint32_t ms);

int16_t left(const std::vector<int16_t>& frames, size_t frame);
int16_t right(const std::vector<int16_t>& frames, size_t frame);
size_t frame_count(const std::vector<int16_t>& frames);
// Largest magnitude in frames [first, last) of both channels.
int peak(const std::vector<int16_t>& frames, size_t first = 0, size_t last = SIZE_MAX);
// Index of the last frame that is not silent, or -1.
long last_sound(const std::vector<int16_t>& frames);

} // namespace reef_testing
