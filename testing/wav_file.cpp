// The PCM samples of a sine, to fill the WAV files tests build.
#include "testing/wav_file.h"

#include <cmath>

namespace reef_testing {

Bytes sine_samples(uint32_t rate, uint16_t channels, uint16_t bits, double frequency, double amplitude,
                   double seconds)
{
    const double pi = 3.14159265358979323846;
    Bytes out;
    // The frame count is rate * seconds, rounded: 8000 Hz for 0.5 s gives 4000 frames, each with
    // the same sample on every channel.
    const auto frames = static_cast<size_t>(std::lround(rate * seconds));
    for (size_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * pi * frequency * static_cast<double>(i) / rate);
        for (uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit samples are unsigned around 128: a value of 1 gives 255, and -1 gives 1.
                out.push_back(static_cast<uint8_t>(128 + std::lround(127 * value)));
            } else {
                // Other sizes are signed at a full scale of 2^(bits - 1) - 1, which is 32767 for
                // 16 bits, and are put in bits / 8 bytes through the int32 cast.
                const double full = std::ldexp(1.0, bits - 1) - 1;
                put_le(out, static_cast<uint32_t>(static_cast<int32_t>(std::llround(full * value))), bits / 8);
            }
        }
    }
    return out;
}

} // namespace reef_testing
