// RIFF WAVE files for tests, fuzz seeds and benchmarks: the shared writer
// (writers/wav_file.h) under testing's names, and the samples of a sine to fill them.
#pragma once

#include <cstdint>

#include "testing/files.h"
#include "writers/wav_file.h"

namespace reef_testing {

using writers::chunk;
using writers::format_block;
using writers::pcm_wave;
using writers::riff_wave;
using writers::wave_file;

// PCM samples of `bits` (8, 16, 24 or 32) in `channels` channels at `rate`: `seconds`
// of a sine of `frequency` at `amplitude` (of full scale), the same in every channel.
Bytes sine_samples(uint32_t rate, uint16_t channels, uint16_t bits, double frequency, double amplitude,
                   double seconds);

} // namespace reef_testing
