// The pixel kernels. Each copy exists once, as a template on the pixel type; the x86
// keyed copies pick the widest vector unit the processor has.
#include "platform/core/blit.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace platform {
namespace blit {

void fill8(uint8_t* dst, int32_t pitch, int width, int height, uint8_t value)
{
    for (int y = 0; y < height; ++y, dst += pitch) {
        std::memset(dst, value, static_cast<size_t>(width));
    }
}

void fill16(uint8_t* dst, int32_t pitch, int width, int height, uint16_t value)
{
    if ((value & 0xFF) == (value >> 8)) {
        fill8(dst, pitch, width * 2, height, static_cast<uint8_t>(value));
        return;
    }
    for (int y = 0; y < height; ++y, dst += pitch) {
        uint16_t* row = reinterpret_cast<uint16_t*>(dst);
        for (int x = 0; x < width; ++x) {
            row[x] = value;
        }
    }
}

namespace {

// Each kernel works on its own copy of the record: stores of pixels cannot reach a local,
// so its fields stay in registers instead of being read again after every store.

#ifdef __wasm_simd128__

// In the browser the C library hands every copy of 512 bytes or more to JavaScript, a
// call out of WebAssembly per row; rows that do not overlap go through vectors instead.
void move_row_wasm(uint8_t* dst, const uint8_t* src, size_t bytes)
{
    if (dst < src + bytes && src < dst + bytes) {
        std::memmove(dst, src, bytes);
        return;
    }
    size_t x = 0;
    for (; x + 64 <= bytes; x += 64) {
        const v128_t a = wasm_v128_load(src + x);
        const v128_t b = wasm_v128_load(src + x + 16);
        const v128_t c = wasm_v128_load(src + x + 32);
        const v128_t d = wasm_v128_load(src + x + 48);
        wasm_v128_store(dst + x, a);
        wasm_v128_store(dst + x + 16, b);
        wasm_v128_store(dst + x + 32, c);
        wasm_v128_store(dst + x + 48, d);
    }
    for (; x + 16 <= bytes; x += 16) {
        wasm_v128_store(dst + x, wasm_v128_load(src + x));
    }
    for (; x < bytes; ++x) {
        dst[x] = src[x];
    }
}

#endif

template <typename Pixel>
void copy_rows(const BlitInfo& info)
{
    const BlitInfo b = info;
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    const size_t row_bytes = static_cast<size_t>(b.width) * sizeof(Pixel);
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
#ifdef __wasm_simd128__
        move_row_wasm(dst, src, row_bytes);
#else
        std::memmove(dst, src, row_bytes);
#endif
    }
}

template <typename Pixel>
void keyed_scalar(const BlitInfo& info)
{
    const BlitInfo b = info;
    const Pixel key = static_cast<Pixel>(b.key);
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
        const Pixel* s = reinterpret_cast<const Pixel*>(src);
        Pixel* d = reinterpret_cast<Pixel*>(dst);
        for (int x = 0; x < b.width; ++x) {
            if (s[x] != key) {
                d[x] = s[x];
            }
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)

// The keyed copies come in three widths: AVX-512 stores only the non-key pixels with one
// masked store per 64 bytes; AVX2 and SSE2 blend with the key mask. The widest the
// processor has is chosen once.

template <typename Pixel>
__attribute__((target("avx512bw"))) void keyed_avx512(const BlitInfo& info)
{
    const BlitInfo b = info;
    constexpr bool bytes = sizeof(Pixel) == 1;
    constexpr int lanes = 64 / static_cast<int>(sizeof(Pixel));
    using Mask = std::conditional_t<bytes, __mmask64, __mmask32>;
    const __m512i keys =
        bytes ? _mm512_set1_epi8(static_cast<char>(b.key)) : _mm512_set1_epi16(static_cast<short>(b.key));
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
        const Pixel* s = reinterpret_cast<const Pixel*>(src);
        Pixel* d = reinterpret_cast<Pixel*>(dst);
        for (int x = 0; x < b.width; x += lanes) {
            const int left = b.width - x;
            const Mask in_row = left >= lanes ? static_cast<Mask>(~Mask{0}) : static_cast<Mask>((Mask{1} << left) - 1);
            if constexpr (bytes) {
                const __m512i v = _mm512_maskz_loadu_epi8(in_row, s + x);
                _mm512_mask_storeu_epi8(d + x, _mm512_mask_cmpneq_epi8_mask(in_row, v, keys), v);
            } else {
                const __m512i v = _mm512_maskz_loadu_epi16(in_row, s + x);
                _mm512_mask_storeu_epi16(d + x, _mm512_mask_cmpneq_epi16_mask(in_row, v, keys), v);
            }
        }
    }
}

// Blending with the key mask is idempotent for a given source, so the last vector of
// a row may overlap the one before it instead of needing a scalar tail.
template <typename Pixel>
__attribute__((target("avx2"))) void keyed_avx2(const BlitInfo& info)
{
    const BlitInfo b = info;
    constexpr bool bytes = sizeof(Pixel) == 1;
    const __m256i keys =
        bytes ? _mm256_set1_epi8(static_cast<char>(b.key)) : _mm256_set1_epi16(static_cast<short>(b.key));
    const int last = b.width * static_cast<int>(sizeof(Pixel)) - 32;
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
        int x = 0;
        for (;;) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
            const __m256i is_key = bytes ? _mm256_cmpeq_epi8(s, keys) : _mm256_cmpeq_epi16(s, keys);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_blendv_epi8(s, d, is_key));
            if (x == last) {
                break;
            }
            x = x + 32 < last ? x + 32 : last;
        }
    }
}

template <typename Pixel>
void keyed_sse2(const BlitInfo& info)
{
    const BlitInfo b = info;
    constexpr bool bytes = sizeof(Pixel) == 1;
    const __m128i keys = bytes ? _mm_set1_epi8(static_cast<char>(b.key)) : _mm_set1_epi16(static_cast<short>(b.key));
    const int last = b.width * static_cast<int>(sizeof(Pixel)) - 16;
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
        int x = 0;
        for (;;) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
            const __m128i is_key = bytes ? _mm_cmpeq_epi8(s, keys) : _mm_cmpeq_epi16(s, keys);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                             _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, s)));
            if (x == last) {
                break;
            }
            x = x + 16 < last ? x + 16 : last;
        }
    }
}

enum class Simd { sse2, avx2, avx512 };

Simd simd_level()
{
    static const Simd level = __builtin_cpu_supports("avx512bw") ? Simd::avx512
                              : __builtin_cpu_supports("avx2")   ? Simd::avx2
                                                                 : Simd::sse2;
    return level;
}

template <typename Pixel>
void copy_keyed(const BlitInfo& b)
{
    const Simd level = simd_level();
    const int row_bytes = b.width * static_cast<int>(sizeof(Pixel));
    if (level == Simd::avx512) {
        keyed_avx512<Pixel>(b);
    } else if (level == Simd::avx2 && row_bytes >= 32) {
        keyed_avx2<Pixel>(b);
    } else if (row_bytes >= 16) {
        keyed_sse2<Pixel>(b);
    } else {
        keyed_scalar<Pixel>(b);
    }
}

#elif defined(__wasm_simd128__)

// WebAssembly's 128-bit vectors blend with the key mask as SSE2 does; the last vector of
// a row may overlap the one before it.
template <typename Pixel>
void keyed_wasm(const BlitInfo& info)
{
    const BlitInfo b = info;
    constexpr bool bytes = sizeof(Pixel) == 1;
    const v128_t keys =
        bytes ? wasm_i8x16_splat(static_cast<int8_t>(b.key)) : wasm_i16x8_splat(static_cast<int16_t>(b.key));
    const int last = b.width * static_cast<int>(sizeof(Pixel)) - 16;
    uint8_t* dst = b.dst;
    const uint8_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch, src += b.src_pitch) {
        int x = 0;
        for (;;) {
            const v128_t s = wasm_v128_load(src + x);
            const v128_t d = wasm_v128_load(dst + x);
            const v128_t is_key = bytes ? wasm_i8x16_eq(s, keys) : wasm_i16x8_eq(s, keys);
            wasm_v128_store(dst + x, wasm_v128_bitselect(d, s, is_key));
            if (x == last) {
                break;
            }
            x = x + 16 < last ? x + 16 : last;
        }
    }
}

template <typename Pixel>
void copy_keyed(const BlitInfo& b)
{
    if (b.width * static_cast<int>(sizeof(Pixel)) >= 16) {
        keyed_wasm<Pixel>(b);
    } else {
        keyed_scalar<Pixel>(b);
    }
}

#else

template <typename Pixel>
void copy_keyed(const BlitInfo& b)
{
    keyed_scalar<Pixel>(b);
}

#endif

// One loop nest for keyed and plain stretching, the choice made per row: split into
// two kernels, the keyed inner loop (branchy, on sprite pictures) measured up to a
// third slower depending on where it landed.
template <typename Pixel>
void stretch_rows(const BlitInfo& info, bool keyed)
{
    const BlitInfo b = info;
    const Pixel key = static_cast<Pixel>(b.key);
    uint8_t* dst = b.dst;
    for (int y = 0; y < b.height; ++y, dst += b.dst_pitch) {
        const uint8_t* src_row = b.src + static_cast<std::ptrdiff_t>(b.ymap[y]) * b.src_pitch;
        const Pixel* row = reinterpret_cast<const Pixel*>(src_row);
        Pixel* out = reinterpret_cast<Pixel*>(dst);
        if (keyed) {
            for (int x = 0; x < b.width; ++x) {
                const Pixel v = row[b.xmap[x]];
                if (v != key) {
                    out[x] = v;
                }
            }
        } else {
            for (int x = 0; x < b.width; ++x) {
                out[x] = row[b.xmap[x]];
            }
        }
    }
}

template <typename Pixel, bool keyed>
void stretch(const BlitInfo& info)
{
    stretch_rows<Pixel>(info, keyed);
}

} // namespace

const Kernel kernels[2][2][2] = {
    {{copy_rows<uint8_t>, stretch<uint8_t, false>}, {copy_keyed<uint8_t>, stretch<uint8_t, true>}},
    {{copy_rows<uint16_t>, stretch<uint16_t, false>}, {copy_keyed<uint16_t>, stretch<uint16_t, true>}},
};

void stretch_map(int32_t* map, int dst_first_skip, int dst_count, int dst_total, int src_count)
{
    // Source pixel under the centre of destination pixel i: floor((i + 1/2) * src / dst).
    const int64_t step2 = static_cast<int64_t>(src_count) * 2;
    const int64_t denom = static_cast<int64_t>(dst_total) * 2;
    int64_t numer = (static_cast<int64_t>(dst_first_skip) * 2 + 1) * src_count;
    for (int i = 0; i < dst_count; ++i, numer += step2) {
        map[i] = static_cast<int32_t>(numer / denom);
    }
}

#ifdef __wasm_simd128__

// WebAssembly has no gather, and its engines run a 64-bit load picked apart by shifts
// slower than plain byte loads: each index is loaded on its own, and four looked-up
// pixels go out in one vector store.
void indexed_to_xrgb(const BlitInfo& info)
{
    const uint32_t* const p = info.palette_rgb;
    for (int y = 0; y < info.height; ++y) {
        const uint8_t* s = info.src + static_cast<std::ptrdiff_t>(y) * info.src_pitch;
        uint8_t* d = info.dst + static_cast<std::ptrdiff_t>(y) * info.dst_pitch;
        const uint8_t* end = s + info.width;
        for (; s + 8 <= end; s += 8, d += 32) {
            wasm_v128_store(d, wasm_u32x4_make(p[s[0]], p[s[1]], p[s[2]], p[s[3]]));
            wasm_v128_store(d + 16, wasm_u32x4_make(p[s[4]], p[s[5]], p[s[6]], p[s[7]]));
        }
        for (; s < end; ++s, d += 4) {
            const uint32_t pixel = p[*s];
            std::memcpy(d, &pixel, sizeof pixel);
        }
    }
}

#else

void indexed_to_xrgb(const BlitInfo& info)
{
    const uint32_t* const palette_rgb = info.palette_rgb;
    const int width = info.width;
    for (int y = 0; y < info.height; ++y) {
        const uint8_t* s = info.src + static_cast<std::ptrdiff_t>(y) * info.src_pitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(info.dst + static_cast<std::ptrdiff_t>(y) * info.dst_pitch);
        int x = 0;
        // Eight indices per load; the lookups are independent, so they overlap well.
        for (; x + 8 <= width; x += 8) {
            uint64_t v = 0;
            std::memcpy(&v, s + x, sizeof v);
            d[x + 0] = palette_rgb[v & 0xFF];
            d[x + 1] = palette_rgb[(v >> 8) & 0xFF];
            d[x + 2] = palette_rgb[(v >> 16) & 0xFF];
            d[x + 3] = palette_rgb[(v >> 24) & 0xFF];
            d[x + 4] = palette_rgb[(v >> 32) & 0xFF];
            d[x + 5] = palette_rgb[(v >> 40) & 0xFF];
            d[x + 6] = palette_rgb[(v >> 48) & 0xFF];
            d[x + 7] = palette_rgb[v >> 56];
        }
        for (; x < width; ++x) {
            d[x] = palette_rgb[s[x]];
        }
    }
}

#endif

void rgb16_to_xrgb(const BlitInfo& info)
{
    const bool format_555 = info.format_555;
    const int width = info.width;
    for (int y = 0; y < info.height; ++y) {
        const uint16_t* s = reinterpret_cast<const uint16_t*>(info.src + static_cast<std::ptrdiff_t>(y) * info.src_pitch);
        uint32_t* d = reinterpret_cast<uint32_t*>(info.dst + static_cast<std::ptrdiff_t>(y) * info.dst_pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = s[x];
            uint32_t r = 0;
            uint32_t g = 0;
            const uint32_t b5 = p & 31;
            if (format_555) {
                const uint32_t r5 = (p >> 10) & 31;
                const uint32_t g5 = (p >> 5) & 31;
                r = (r5 << 3) | (r5 >> 2);
                g = (g5 << 3) | (g5 >> 2);
            } else {
                const uint32_t r5 = (p >> 11) & 31;
                const uint32_t g6 = (p >> 5) & 63;
                r = (r5 << 3) | (r5 >> 2);
                g = (g6 << 2) | (g6 >> 4);
            }
            const uint32_t b = (b5 << 3) | (b5 >> 2);
            d[x] = (r << 16) | (g << 8) | b;
        }
    }
}

} // namespace blit
} // namespace platform
