// The display's kernels beside their anchors: fills and copies beside memset/memcpy,
// keyed and stretched blits and the palette conversion beside SDL2's own routines.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include <reef/gfx/gfx.h>

#include "bench/support/bench_support.h"
#include "platform/core/blit.h"
#include "platform/core/display.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"

namespace {

using reef_bench::draw_frame;
using reef_bench::frame_height;
using reef_bench::frame_width;

// The library's display on the headless backend, brought up once.
struct Display {
    // Brings up the display once, then creates the picture and the system-memory frame. Each row
    // of the picture is filled with its own index masked to a byte, so row 44 and row 300 both
    // hold 44.
    Display()
    {
        reef_bench::start_display();
        picture = DDraw_Create_Surface(640, 480, 0, 0);
        frame = DDraw_Create_Surface(frame_width, frame_height, DDSCAPS_SYSTEMMEMORY, 0);
        int pitch = 0;
        uint8_t* pixels = DDraw_Lock_Surface(picture, &pitch);
        for (int y = 0; y < 480; ++y) {
            // Rows are addressed through the locked pitch, which may be wider than 640; only the
            // first 640 bytes of each row are set.
            std::memset(pixels + y * pitch, y & 0xFF, 640);
        }
        // The picture is unlocked before the frame is locked, so each lock here is closed before
        // the next one opens.
        DDraw_Unlock_Surface(picture);
        pixels = DDraw_Lock_Surface(frame, &pitch);
        draw_frame(pixels, pitch);
        DDraw_Unlock_Surface(frame);
    }
    platform::Surface* picture = nullptr;
    platform::Surface* frame = nullptr;
};

// SDL2's side of the same pixels.
struct SdlSurfaces : reef_bench::SdlScreenAndFrame {
    // Fills SDL2's 8-bit screen with the same row pattern as the library's picture, so the
    // palette-conversion benchmarks convert equal pixels.
    SdlSurfaces()
    {
        for (int y = 0; y < 480; ++y) {
            std::memset(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, y & 0xFF, 640);
        }
    }
    // The 32-bit target for palette_to_rgb_sdl: blitting the 8-bit screen into it makes SDL2 look
    // each index up in the screen's palette.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
};

// --- Full-screen fill and copy ----------------------------------------------------

void fill_640x480_reef(benchmark::State& state)
{
    // Called only so the shared display exists and lpddsback is valid. The colour then runs 1, 2,
    // …, 255, 0, 1, so consecutive fills always differ.
    reef_bench::shared<Display>();
    uint16_t colour = 0;
    for (auto _ : state) {
        DDraw_Fill_Surface(lpddsback, ++colour & 0xFF);
    }
    // One byte per pixel of an 8-bit 640x480 surface (307200 per iteration), the same count as the
    // memset anchor, so their throughputs compare directly.
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(fill_640x480_reef)->Name("fill_640x480/reef");

void fill_640x480_memset(benchmark::State& state)
{
    std::vector<uint8_t> bytes(640 * 480);
    int colour = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), ++colour & 0xFF, bytes.size());
        // The buffer is never read, so without this the stores could be dropped as dead.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(fill_640x480_memset)->Name("fill_640x480/memset");

void blit_640x480_reef(benchmark::State& state)
{
    Display& d = reef_bench::shared<Display>();
    for (auto _ : state) {
        // Null rectangles mean whole surface to whole surface; the last argument is false here and
        // true in the keyed benchmarks below.
        platform::surface_blt(lpddsback, nullptr, d.picture, nullptr, false);
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(blit_640x480_reef)->Name("blit_640x480/reef");

void blit_640x480_memcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(640 * 480, 3);
    std::vector<uint8_t> to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(blit_640x480_memcpy)->Name("blit_640x480/memcpy");

// --- Colour-keyed 72x84, whole and cut at the left edge ---------------------------

void keyed_reef(benchmark::State& state, int x)
{
    Display& d = reef_bench::shared<Display>();
    // With x = 300 the frame lies inside the screen; with x = -36, 36 of its 72 columns fall left
    // of the edge and must be clipped away.
    const RECT where{x, 200, x + frame_width, 200 + frame_height};
    for (auto _ : state) {
        platform::surface_blt(lpddsback, &where, d.frame, nullptr, true);
    }
}

void keyed_sdl(benchmark::State& state, int x, bool rle)
{
    SdlSurfaces& s = reef_bench::shared<SdlSurfaces>();
    SDL_Surface* source = rle ? s.frame_rle : s.frame;
    for (auto _ : state) {
        // Built inside the loop because SDL_BlitSurface writes the clipped rectangle back into it;
        // at x = -36 it would come back as x = 0 and later iterations would no longer clip.
        SDL_Rect where{x, 200, frame_width, frame_height};
        SDL_BlitSurface(source, nullptr, s.screen, &where);
    }
}

BENCHMARK_CAPTURE(keyed_reef, unclipped, 300)->Name("keyed_72x84/reef");
BENCHMARK_CAPTURE(keyed_sdl, unclipped, 300, false)->Name("keyed_72x84/sdl");
BENCHMARK_CAPTURE(keyed_sdl, unclipped_rle, 300, true)->Name("keyed_72x84/sdl_rle");
// These three measure the clipped path: half of each frame row is skipped.
BENCHMARK_CAPTURE(keyed_reef, clipped, -36)->Name("keyed_72x84_clipped/reef");
BENCHMARK_CAPTURE(keyed_sdl, clipped, -36, false)->Name("keyed_72x84_clipped/sdl");
BENCHMARK_CAPTURE(keyed_sdl, clipped_rle, -36, true)->Name("keyed_72x84_clipped/sdl_rle");

// --- Stretched and keyed, 72x84 to 144x168 ----------------------------------------

void stretched_reef(benchmark::State& state)
{
    Display& d = reef_bench::shared<Display>();
    // The destination is twice the frame in each direction, (200, 100) to (344, 268), so the blit
    // stretches as well as keys.
    const RECT where{200, 100, 200 + 2 * frame_width, 100 + 2 * frame_height};
    for (auto _ : state) {
        platform::surface_blt(lpddsback, &where, d.frame, nullptr, true);
    }
}
BENCHMARK(stretched_reef)->Name("stretched_72x84_x2/reef");

void stretched_sdl(benchmark::State& state)
{
    SdlSurfaces& s = reef_bench::shared<SdlSurfaces>();
    for (auto _ : state) {
        s.stretch_twice(200, 100);
    }
}
BENCHMARK(stretched_sdl)->Name("stretched_72x84_x2/sdl_two_step");

// --- A 640x480 picture through the palette to 32 bits -----------------------------

void palette_to_rgb_reef(benchmark::State& state)
{
    Display& d = reef_bench::shared<Display>();
    std::vector<uint32_t> out(640 * 480);
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        // Entry i is i times 0x010203, e.g. index 2 becomes 0x020406, so neighbouring indices give
        // distinct colours.
        table[i] = static_cast<uint32_t>(i * 0x010203);
    }
    int pitch = 0;
    platform::blit::BlitInfo conversion{};
    conversion.dst = reinterpret_cast<uint8_t*>(out.data());
    // Packed 32-bit output with no row padding: 640 pixels times 4 bytes.
    conversion.dst_pitch = 640 * 4;
    // The picture stays locked for the whole run so this pointer and its pitch stay valid; it is
    // unlocked after the loop.
    conversion.src = DDraw_Lock_Surface(d.picture, &pitch);
    conversion.src_pitch = pitch;
    conversion.width = 640;
    conversion.height = 480;
    conversion.palette_rgb = table;
    for (auto _ : state) {
        // The conversion kernel is called directly, without surface_blt, so only the per-pixel
        // lookup is timed.
        platform::blit::indexed_to_xrgb(conversion);
        benchmark::ClobberMemory();
    }
    DDraw_Unlock_Surface(d.picture);
}
BENCHMARK(palette_to_rgb_reef)->Name("palette_to_rgb888_640x480/reef");

void palette_to_rgb_sdl(benchmark::State& state)
{
    SdlSurfaces& s = reef_bench::shared<SdlSurfaces>();
    for (auto _ : state) {
        SDL_BlitSurface(s.screen, nullptr, s.rgb, nullptr);
    }
}
BENCHMARK(palette_to_rgb_sdl)->Name("palette_to_rgb888_640x480/sdl");

} // namespace

BENCHMARK_MAIN();
