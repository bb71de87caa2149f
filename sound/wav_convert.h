// Internal to the sound library: bringing the samples of a WAV file to the one format
// every sound buffer has, unsigned 8-bit mono at 11,025 samples a second.
//
// Tools today write 16-bit stereo at 44,100 or 48,000 Hz by default; copied into a
// buffer as they are, such samples play as loud noise. They are converted once, at
// load: the channels averaged, the rate changed through a windowed-sinc low-pass at
// the lower of the two Nyquist frequencies, each sample rounded to the nearest 8-bit
// level.
#pragma once

#include <cstdint>

namespace sound {

constexpr uint32_t buffer_rate = 11025;

// The rates a file may have: anything slower or faster is no sound anyone recorded,
// and converting it could cost far more than the file's size.
constexpr uint32_t lowest_file_rate = 1000;
constexpr uint32_t highest_file_rate = 768000;

// How a file's samples are laid out.
struct SampleLayout {
    uint32_t rate;      // frames a second
    uint32_t channels;  // interleaved samples a frame, 1 or more
    uint32_t bits;      // 1..32; stored in whole bytes, unsigned up to 8 bits, else signed
};

// Bytes one sample of the layout takes.
uint32_t sample_bytes(const SampleLayout& layout);

// True when the samples already are in the buffers' format, to be taken as they are.
bool is_buffer_format(const SampleLayout& layout);

// Converts `total` bytes of samples of which `data` holds the first `held`; the rest
// counts as silence (a file cut short), and a last partial frame is dropped. Returns a
// malloc'ed block of `out_bytes` bytes in the buffers' format, or null when the layout
// cannot be converted, there is no whole frame, the result would pass `max_bytes`, or
// memory runs out.
uint8_t* convert_samples(const SampleLayout& layout, const uint8_t* data, uint32_t held, uint32_t total,
                         uint32_t max_bytes, uint32_t& out_bytes);

} // namespace sound
