// What the benchmark programs share: the library's display on the headless backend,
// a sprite-like frame, and SDL2's 8-bit surfaces to measure the same pixels against.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>

#include "bench/support/bench_display.h"
#include "platform/core/platform.h"

namespace reef_bench {

// The one T of the benchmark program, made when first asked for: a fixture's pictures
// and surfaces are set up once and shared by every run of every benchmark using it.
template <typename T>
T& shared()
{
    static T instance;
    return instance;
}

constexpr int frame_width = 72;
constexpr int frame_height = 84;

// A barrel-like frame: an ellipse of colours on key 0, about 40 % key pixels.
inline void draw_frame(uint8_t* pixels, int pitch)
{
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            const double dx = (x + 0.5 - 36.0) / (36.0 * 0.874);
            const double dy = (y + 0.5 - 42.0) / (42.0 * 0.874);
            pixels[y * pitch + x] = dx * dx + dy * dy <= 1.0 ? static_cast<uint8_t>(1 + (x * 7 + y * 3) % 200) : 0;
        }
    }
}

// The floor of loading a file: opening it and reading all of its `size` bytes into a
// fresh buffer, once an iteration.
inline void read_whole_file(benchmark::State& state, const std::string& path, size_t size)
{
    for (auto _ : state) {
        auto* bytes = static_cast<uint8_t*>(std::malloc(size));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes, 1, size, file));
        std::fclose(file);
        benchmark::ClobberMemory();
        std::free(bytes);
    }
}

// SDL2's side: 8-bit surfaces sharing one palette (blits between surfaces with
// different palettes remap every pixel, which would measure something else).
struct SdlSurfaces8 {
    static SDL_Palette* make_palette()
    {
        SDL_Palette* palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3), 255};
        }
        SDL_SetPaletteColors(palette, colours, 0, 256);
        return palette;
    }
    SDL_Surface* make(int width, int height) const
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, shared);
        return s;
    }
    // The frame on a surface with colour key 0, RLE-accelerated when asked.
    SDL_Surface* keyed_frame(bool rle) const
    {
        SDL_Surface* s = make(frame_width, frame_height);
        draw_frame(static_cast<uint8_t*>(s->pixels), s->pitch);
        SDL_SetColorKey(s, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(s, rle ? 1 : 0);
        return s;
    }
    SDL_Palette* shared = make_palette();
};

// A 640x480 screen and the frame, keyed, plain and RLE-accelerated, on SDL2's side.
struct SdlScreenAndFrame : SdlSurfaces8 {
    SdlScreenAndFrame() { SDL_SetColorKey(stretched, SDL_TRUE, 0); }

    // The frame at twice its size, keyed, onto the screen at (x, y). SDL cannot stretch
    // an 8-bit surface with a key in one call: stretch, then blit keyed.
    int stretch_twice(int x, int y)
    {
        SDL_SoftStretch(frame, nullptr, stretched, nullptr);
        SDL_Rect where{x, y, 2 * frame_width, 2 * frame_height};
        return SDL_BlitSurface(stretched, nullptr, screen, &where);
    }

    SDL_Surface* screen = make(640, 480);
    SDL_Surface* frame = keyed_frame(false);
    SDL_Surface* frame_rle = keyed_frame(true);
    SDL_Surface* stretched = make(frame_width * 2, frame_height * 2);
};

} // namespace reef_bench
