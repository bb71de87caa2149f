// Converting a WAV file's samples to the sound buffers' format: see wav_convert.h.
#include "sound/wav_convert.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sound {

namespace {

// The low-pass is a sinc windowed by a Kaiser window, reaching this many zero crossings
// to each side: about 70 dB of stop band, well under the noise of 8-bit samples.
constexpr int zero_crossings = 16;
constexpr double kaiser_beta = 7.0;
// Kernel values tabulated per zero crossing, interpolated linearly in between.
constexpr int table_steps = 256;
constexpr int table_size = zero_crossings * table_steps;

// I0, the modified Bessel function of the first kind, by its power series.
double bessel_i0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64 && term > 1e-12 * sum; ++k) {
        const double half_x_over_k = x / (2.0 * k);
        term *= half_x_over_k * half_x_over_k;
        sum += term;
    }
    return sum;
}

struct Kernel {
    // The windowed sinc from 0 to zero_crossings, two zeros past the end so that
    // interpolation never reads outside.
    float values[table_size + 2];
};

Kernel make_kernel()
{
    const double pi = 3.14159265358979323846;
    Kernel kernel{};
    const double window_scale = 1.0 / bessel_i0(kaiser_beta);
    kernel.values[0] = 1.0f;
    for (int i = 1; i < table_size; ++i) {
        // Exact zeros at the zero crossings, so that whole-number rate ratios add nothing there.
        if (i % table_steps == 0) {
            continue;
        }
        const double x = static_cast<double>(i) / table_steps;
        const double u = x / zero_crossings;
        const double window = bessel_i0(kaiser_beta * std::sqrt(1.0 - u * u)) * window_scale;
        kernel.values[i] = static_cast<float>(std::sin(pi * x) / (pi * x) * window);
    }
    return kernel;
}

const Kernel& kernel()
{
    static const Kernel table = make_kernel();
    return table;
}

// The kernel at distance x >= 0, in zero crossings.
float kernel_at(const Kernel& table, double x)
{
    const double position = x * table_steps;
    if (position >= table_size) {
        return 0.0f;
    }
    const auto index = static_cast<int>(position);
    const auto fraction = static_cast<float>(position - index);
    return table.values[index] + fraction * (table.values[index + 1] - table.values[index]);
}

// One frame as a mono value in 8-bit steps around 0 (-128 .. 127): the mean of its
// channels, each taken at its most significant byte and the bytes below as fraction.
float frame_value(const uint8_t* frame, uint32_t channels, uint32_t bytes)
{
    float sum = 0.0f;
    for (uint32_t c = 0; c < channels; ++c) {
        const uint8_t* sample = frame + static_cast<size_t>(c) * bytes;
        if (bytes == 1) {
            sum += static_cast<float>(sample[0]) - 128.0f;
            continue;
        }
        // Little-endian, signed: shifted to the top of 32 bits, then scaled so that the
        // top byte counts whole steps.
        uint32_t word = 0;
        for (uint32_t b = 0; b < bytes; ++b) {
            word |= static_cast<uint32_t>(sample[b]) << (8 * (4 - bytes + b));
        }
        sum += static_cast<float>(static_cast<int32_t>(word)) * (1.0f / 16777216.0f);
    }
    return sum / static_cast<float>(channels);
}

// The nearest unsigned 8-bit sample, halves away from the middle.
uint8_t to_unsigned8(double value)
{
    const long level = std::lround(value);
    if (level < -128) {
        return 0;
    }
    if (level > 127) {
        return 255;
    }
    return static_cast<uint8_t>(level + 128);
}

// Output samples [0, out_frames) from `frames` mono values at `rate` (the frames past
// them silent): each the input under its time, weighted by the low-pass kernel
// stretched to the lower of the two rates.
bool resample(const float* mono, uint64_t frames, uint32_t rate, uint8_t* out, uint64_t out_frames)
{
    const Kernel& table = kernel();
    const double scale = rate > buffer_rate ? static_cast<double>(buffer_rate) / rate : 1.0;
    const double half_width = zero_crossings / scale;
    const auto most_taps = static_cast<size_t>(2 * std::ceil(half_width) + 2);
    auto* weights = static_cast<float*>(std::malloc(most_taps * sizeof(float)));
    if (weights == nullptr) {
        return false;
    }
    // The weights depend only on where between two input frames an output falls: they
    // are worked out again only when that changes (never, for whole-number ratios).
    uint64_t weights_phase = UINT64_MAX;
    int64_t first_offset = 0;
    size_t taps = 0;
    uint64_t n = 0;
    for (; n < out_frames; ++n) {
        const uint64_t position = n * rate;
        const auto base = static_cast<int64_t>(position / buffer_rate);
        const uint64_t phase = position % buffer_rate;
        if (phase != weights_phase) {
            const double fraction = static_cast<double>(phase) / buffer_rate;
            first_offset = static_cast<int64_t>(std::floor(fraction - half_width)) + 1;
            const auto last_offset = static_cast<int64_t>(std::ceil(fraction + half_width)) - 1;
            taps = static_cast<size_t>(last_offset - first_offset + 1);
            for (size_t k = 0; k < taps; ++k) {
                const double distance = std::fabs(static_cast<double>(first_offset + static_cast<int64_t>(k)) - fraction);
                weights[k] = static_cast<float>(scale) * kernel_at(table, distance * scale);
            }
            weights_phase = phase;
        }
        // Past the frames the file holds, everything left is silence.
        const int64_t first = base + first_offset;
        if (first >= static_cast<int64_t>(frames)) {
            break;
        }
        const size_t skip = first < 0 ? static_cast<size_t>(-first) : 0;
        const int64_t end = first + static_cast<int64_t>(taps);
        const size_t count = (end > static_cast<int64_t>(frames) ? static_cast<size_t>(static_cast<int64_t>(frames) - first) : taps);
        double sum = 0.0;
        for (size_t k = skip; k < count; ++k) {
            sum += static_cast<double>(weights[k]) * mono[first + static_cast<int64_t>(k)];
        }
        out[n] = to_unsigned8(sum);
    }
    std::memset(out + n, 128, static_cast<size_t>(out_frames - n));
    std::free(weights);
    return true;
}

} // namespace

uint32_t sample_bytes(const SampleLayout& layout)
{
    return (layout.bits + 7) / 8;
}

bool is_buffer_format(const SampleLayout& layout)
{
    return layout.rate == buffer_rate && layout.channels == 1 && sample_bytes(layout) == 1;
}

uint8_t* convert_samples(const SampleLayout& layout, const uint8_t* data, uint32_t held, uint32_t total,
                         uint32_t max_bytes, uint32_t& out_bytes)
{
    const uint32_t bytes = sample_bytes(layout);
    if (layout.channels == 0 || bytes == 0 || bytes > 4 || layout.rate < lowest_file_rate ||
        layout.rate > highest_file_rate || held > total) {
        return nullptr;
    }
    const uint64_t frame_bytes = static_cast<uint64_t>(layout.channels) * bytes;
    const uint64_t frames = total / frame_bytes;
    const uint64_t held_frames = held / frame_bytes;
    // Rounded up: the last frame of the file starts inside the last output sample.
    const uint64_t out_frames = (frames * buffer_rate + layout.rate - 1) / layout.rate;
    if (frames == 0 || out_frames > max_bytes) {
        return nullptr;
    }
    auto* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(out_frames)));
    auto* mono = static_cast<float*>(std::malloc(static_cast<size_t>(held_frames == 0 ? 1 : held_frames) * sizeof(float)));
    if (out == nullptr || mono == nullptr) {
        std::free(out);
        std::free(mono);
        return nullptr;
    }
    for (uint64_t i = 0; i < held_frames; ++i) {
        mono[i] = frame_value(data + i * frame_bytes, layout.channels, bytes);
    }
    bool done = true;
    if (layout.rate == buffer_rate) {
        for (uint64_t i = 0; i < held_frames; ++i) {
            out[i] = to_unsigned8(mono[i]);
        }
        std::memset(out + held_frames, 128, static_cast<size_t>(out_frames - held_frames));
    } else {
        done = resample(mono, held_frames, layout.rate, out, out_frames);
    }
    std::free(mono);
    if (!done) {
        std::free(out);
        return nullptr;
    }
    out_bytes = static_cast<uint32_t>(out_frames);
    return out;
}

} // namespace sound
