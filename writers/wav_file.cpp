// RIFF WAVE files built chunk by chunk.
#include "writers/wav_file.h"

namespace writers {

Bytes chunk(const char* id, const Bytes& contents, int64_t stated_size)
{
    Bytes out;
    put_code(out, id);
    // A negative `stated_size` writes the real size, and any other value is written as given even
    // when it does not match the contents.
    put_le(out, stated_size >= 0 ? static_cast<uint32_t>(stated_size) : static_cast<uint32_t>(contents.size()), 4);
    append(out, contents);
    // Odd contents get one zero pad byte that the size does not count: three bytes of contents
    // make a 12-byte chunk with size 3.
    if (contents.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

Bytes format_block(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits)
{
    Bytes out;
    put_le(out, tag, 2);
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    // Byte rate is rate × channels × bits / 8, so 11025 Hz mono 8-bit gives 11025, and the block
    // align below is channels × bits / 8.
    put_le(out, rate * channels * bits / 8, 4);
    put_le(out, channels * bits / 8, 2);
    put_le(out, bits, 2);
    return out;
}

Bytes riff_wave(std::initializer_list<Bytes> chunks, const char* form)
{
    Bytes body;
    put_code(body, form);
    for (const Bytes& c : chunks) {
        append(body, c);
    }
    // The RIFF size covers the form code and every sub-chunk, pads included.
    return chunk("RIFF", body);
}

Bytes wave_file(const Bytes& samples, uint32_t rate)
{
    // Mono, 8 bits, in the PCM layout.
    return pcm_wave(rate, 1, 8, samples);
}

Bytes pcm_wave(uint32_t rate, uint16_t channels, uint16_t bits, const Bytes& samples)
{
    // Tag 1 is PCM, and the format chunk comes before the data chunk.
    return riff_wave({chunk("fmt ", format_block(1, rate, channels, bits)), chunk("data", samples)});
}

} // namespace writers
