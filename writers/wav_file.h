// RIFF WAVE files built chunk by chunk: the ordinary file in one call, and from the
// same pieces the unusual ones - other sample formats, chunks before, between and
// after, odd sizes, sizes that lie, other forms.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "writers/bytes.h"

namespace writers {

// A chunk: its code, its size (the contents' size unless `stated_size` is given), the
// contents and the pad byte an odd size needs.
Bytes chunk(const char* id, const Bytes& contents, int64_t stated_size = -1);

// The 16-byte PCM format block.
Bytes format_block(uint16_t tag, uint32_t rate, uint16_t channels = 1, uint16_t bits = 8);

// A RIFF file of the given form made of the given sub-chunks.
Bytes riff_wave(std::initializer_list<Bytes> chunks, const char* form = "WAVE");

// The ordinary file: the format chunk, then the samples, unsigned 8-bit mono at `rate`
// (128 is silence).
Bytes wave_file(const Bytes& samples, uint32_t rate = 11025);
// The same for PCM samples of any layout.
Bytes pcm_wave(uint32_t rate, uint16_t channels, uint16_t bits, const Bytes& samples);

} // namespace writers
