// The game's costs: one play frame composed and shown (without its 30 ms wait) beside
// the same frame done with SDL2's own calls, and the whole start-up, Game_Init.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <reef/shell/shell.h>

#include "app/game.h"
#include "bench/support/bench_support.h"
#include "bench/support/play_frame.h"
#include "platform/core/blit.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"

namespace {

void play_frame_reef(benchmark::State& state)
{
    // The comma expression starts the display before ReefFrame is built; being a static, both
    // happen once however often the benchmark is run.
    static reef_bench::ReefFrame frame = (reef_bench::start_display(), reef_bench::ReefFrame());
    int n = 0;
    for (auto _ : state) {
        // n grows by one each iteration, so every frame is given a different number, starting at
        // 1.
        frame.run(++n);
    }
    // Keeps hits observable so the frames' work cannot be discarded.
    benchmark::DoNotOptimize(frame.hits);
}
BENCHMARK(play_frame_reef)->Name("play_frame/reef");

// --- The same frame with SDL2's calls ----------------------------------------------

using namespace reef_bench;

struct SdlFrame : reef_bench::SdlSurfaces8 {
    // Draws the background and makes one 8-bit surface per sprite, keyed on index 0 with RLE on.
    // The last drawing argument is 100 + i * 10, giving 100 for the first sprite and 110 for the
    // second.
    SdlFrame()
    {
        draw_background(static_cast<uint8_t*>(background->pixels), background->pitch);
        for (int i = 0; i < sprite_count; ++i) {
            frames[i] = make(sprites[i].width, sprites[i].height);
            draw_sprite_frame(static_cast<uint8_t*>(frames[i]->pixels), frames[i]->pitch, sprites[i].width,
                              sprites[i].height, 100 + i * 10);
            SDL_SetColorKey(frames[i], SDL_TRUE, 0);
            SDL_SetSurfaceRLE(frames[i], 1);
        }
    }
    // Clears the back surface, copies the background over it, blits each sprite keyed at its
    // position, then converts the result to 32 bits in shown.
    void run()
    {
        SDL_FillRect(back, nullptr, 0);
        SDL_BlitSurface(background, nullptr, back, nullptr);
        for (int i = 0; i < sprite_count; ++i) {
            SDL_Rect where{sprites[i].x, sprites[i].y, sprites[i].width, sprites[i].height};
            SDL_BlitSurface(frames[i], nullptr, back, &where);
        }
        SDL_BlitSurface(back, nullptr, shown, nullptr);
    }
    // Member initialisers run before the constructor body, so back and background already exist
    // when the body draws into them.
    SDL_Surface* back = make(640, 480);
    SDL_Surface* background = make(640, 480);
    SDL_Surface* frames[sprite_count] = {};
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
};

void play_frame_sdl(benchmark::State& state)
{
    static SdlFrame frame;
    for (auto _ : state) {
        frame.run();
    }
}
BENCHMARK(play_frame_sdl)->Name("play_frame/sdl");

// --- Start-up on the generated data -----------------------------------------------

void game_init(benchmark::State& state)
{
    const char* data = std::getenv("REEF_GAME_DATA");
    // Leaves the process in the data directory for the rest of the run. On failure the benchmark
    // is skipped before its loop, as the library requires.
    if (data == nullptr || chdir(data) != 0) {
        state.SkipWithError("REEF_GAME_DATA does not name the generated data");
        return;
    }
    reef_bench::start_display();  // the window and platform the game starts in
    DDraw_Shutdown();
    for (auto _ : state) {
        // Reset before each start-up so every iteration begins from the title screen.
        screenstate = SCREEN_TITLE;
        Game_Init(nullptr, 0);
        // Timing is paused around Game_Shutdown, so only Game_Init is measured.
        state.PauseTiming();
        Game_Shutdown(nullptr, 0);
        state.ResumeTiming();
    }
    DDraw_Init(640, 480, 8, 0);
}
// Fixed at five iterations and reported in milliseconds, instead of letting the library choose the
// count.
BENCHMARK(game_init)->Name("game_init/reef")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
