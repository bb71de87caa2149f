// Bitmap images, text and the BMP loader beside their anchors: Draw_Bitmap opaque beside
// memcpy, transparent beside SDL2's keyed blit (plain and RLE), the game's score line
// with cached glyphs, and loading a 640x480 8-bit file beside reading its bytes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "bench/support/bench_support.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "testing/bmp_file.h"
#include "testing/files.h"

namespace {

using reef_bench::draw_frame;
using reef_bench::frame_height;
using reef_bench::frame_width;

// The images and a screen-sized destination of the game's pitch.
struct Images {
    Images() : screen(640 * 480, 0)
    {
        Create_Bitmap(&picture, 0, 0, 640, 480, 8);
        for (int i = 0; i < 640 * 480; ++i) {
            picture.buffer[i] = static_cast<uint8_t>(i * 7);
        }
        picture.attr |= BITMAP_LOADED;
        Create_Bitmap(&frame, 300, 200, frame_width, frame_height, 8);
        draw_frame(frame.buffer, frame_width);
        frame.attr |= BITMAP_LOADED;
    }
    BITMAP_IMAGE_TYP picture = {};
    BITMAP_IMAGE_TYP frame = {};
    std::vector<uint8_t> screen;
};

// SDL2's own 8-bit surfaces sharing one palette, so blits copy indices unchanged.
// Draw_Bitmap of one of the images onto the screen, opaque or with key 0.
void draw_bitmap_reef(benchmark::State& state, BITMAP_IMAGE_TYP Images::*image, int transparent)
{
    Images& im = reef_bench::shared<Images>();
    for (auto _ : state) {
        Draw_Bitmap(&(im.*image), im.screen.data(), 640, transparent);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(draw_bitmap_reef, opaque, &Images::picture, 0)->Name("draw_bitmap_640x480/reef");

void draw_opaque_memcpy(benchmark::State& state)
{
    Images& im = reef_bench::shared<Images>();
    for (auto _ : state) {
        std::memcpy(im.screen.data(), im.picture.buffer, 640 * 480);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_opaque_memcpy)->Name("draw_bitmap_640x480/memcpy");

BENCHMARK_CAPTURE(draw_bitmap_reef, transparent, &Images::frame, 1)->Name("draw_bitmap_transparent_72x84/reef");

void draw_transparent_sdl(benchmark::State& state, bool rle)
{
    reef_bench::SdlScreenAndFrame& s = reef_bench::shared<reef_bench::SdlScreenAndFrame>();
    SDL_Surface* source = rle ? s.frame_rle : s.frame;
    for (auto _ : state) {
        SDL_Rect where{300, 200, frame_width, frame_height};
        SDL_BlitSurface(source, nullptr, s.screen, &where);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(draw_transparent_sdl, keyed, false)->Name("draw_bitmap_transparent_72x84/sdl");
BENCHMARK_CAPTURE(draw_transparent_sdl, keyed_rle, true)->Name("draw_bitmap_transparent_72x84/sdl_rle");

// The display on the headless backend, for text on the back surface, with a palette
// of distinct colours for the text's colour to be matched in.
void start_display()
{
    static const bool coloured = [] {
        reef_bench::start_display();
        PALETTEENTRY colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] =
                PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
        }
        return Set_Palette(colours) == 1;
    }();
    (void)coloured;
}

void draw_text_reef(benchmark::State& state)
{
    start_display();
    Draw_Text_GDI("Score : 12345", 35, 0, COLORREF{0x00ff00}, lpddsback);  // glyphs rendered and cached
    for (auto _ : state) {
        benchmark::DoNotOptimize(Draw_Text_GDI("Score : 12345", 35, 0, COLORREF{0x00ff00}, lpddsback));
    }
}
BENCHMARK(draw_text_reef)->Name("draw_text_score/reef");

// A classic 640x480 8-bit file, written once.
const std::string& picture_file()
{
    static const std::string name = [] {
        std::string path = "/tmp/reef_bench_picture_" + std::to_string(getpid()) + ".bmp";
        reef_testing::BmpFile file;
        file.width = 640;
        file.height = 480;
        reef_testing::Bytes bytes = file.bytes();
        // The colour table and the pixels: bytes of every value.
        for (size_t i = 54; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 13);
        }
        reef_testing::write_file(path, bytes);
        return path;
    }();
    return name;
}

void load_reef(benchmark::State& state)
{
    const std::string& name = picture_file();
    BITMAP_FILE_TAG record = {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Load_Bitmap_File(&record, name.c_str()));
    }
    Unload_Bitmap_File(&record);
}
BENCHMARK(load_reef)->Name("load_bitmap_640x480x8/reef");

// The floor: opening the file and reading all of its bytes into a fresh buffer.
void load_fread(benchmark::State& state)
{
    reef_bench::read_whole_file(state, picture_file(), 1078 + 640 * 480);
}
BENCHMARK(load_fread)->Name("load_bitmap_640x480x8/fread");

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(picture_file().c_str());
    return 0;
}
