// reefdemo: every part of the library at work, one scene after another.
//
//   reefdemo [--windowed] [--scale N] [--seconds S]
//   reefdemo --headless [--frames N] [--shot PASS:FILE.png]... (and the runner's other options)
//
// Each scene runs for a few seconds; the demo ends after the last one, or on Escape.
// Page Down and Page Up step to the next and the previous scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

#include "examples/demo.h"

namespace {

const DemoScene* const scenes[] = {&palette_scene, &input_scene, &sprites_scene, &text_scene, &raster_scene, &transitions_scene, &sound_scene};
constexpr int scene_count = sizeof scenes / sizeof scenes[0];

int frames_per_scene = 200;
// Without a display, and on a web page (which has nowhere to go back to), the scenes go
// round until the program is stopped.
bool scenes_go_round = false;

int scene_index = -1;
int scene_frame = 0;

void start_scene(int index)
{
    if (scene_index >= 0) {
        scenes[scene_index]->leave();
    }
    scene_index = index;
    scene_frame = 0;
    DDraw_Fill_Surface(lpddsback, 0);
    scenes[scene_index]->enter();
    std::printf("reefdemo: %s\n", scenes[scene_index]->name);
    std::fflush(stdout);
}

int demo_option(int argc, char** argv, int index)
{
    if (std::strcmp(argv[index], "--seconds") != 0) {
        return 0;
    }
    char* end = nullptr;
    const long seconds = index + 1 < argc ? std::strtol(argv[index + 1], &end, 10) : 0;
    if (end == nullptr || *end != '\0' || seconds <= 0 || seconds > 3600) {
        std::fprintf(stderr, "reefdemo: --seconds takes a whole number from 1 to 3600\n");
        return -1;
    }
    frames_per_scene = static_cast<int>(seconds * 1000 / 30);
    return 2;
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0)) {
        std::fprintf(stderr, "reefdemo: the display could not be started\n");
        Shell_Quit(0);
        return 0;
    }
    Shell_Show_Cursor(0);
    const char* const backend = Shell_Backend_Name();
    scenes_go_round = std::strcmp(backend, "headless") == 0 || std::strcmp(backend, "web") == 0;
    start_scene(0);
    return 1;
}

// True once per press of a key, not while it stays down.
bool pressed(int virtual_key, bool& was_down)
{
    const bool down = Shell_Key_Held(virtual_key) != 0;
    const bool press = down && !was_down;
    was_down = down;
    return press;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (scene_index < 0) {
        return 1;
    }
    static bool escape_down = false;
    static bool next_down = false;
    static bool previous_down = false;
    if (pressed(VK_ESCAPE, escape_down)) {
        Shell_Quit(0);
    }
    if (pressed(VK_NEXT, next_down)) {
        start_scene((scene_index + 1) % scene_count);
    } else if (pressed(VK_PRIOR, previous_down)) {
        start_scene((scene_index + scene_count - 1) % scene_count);
    }
    scenes[scene_index]->frame(scene_frame++);
    DDraw_Flip();
    Wait_Clock(30);
    if (scene_frame >= frames_per_scene) {
        if (scene_index + 1 < scene_count) {
            start_scene(scene_index + 1);
        } else if (scenes_go_round) {
            start_scene(0);
        } else {
            Shell_Quit(0);
        }
    }
    return 1;
}

int Game_Shutdown(void*, int)
{
    if (scene_index >= 0) {
        scenes[scene_index]->leave();
    }
    DDraw_Shutdown();
    return 1;
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "reefdemo";
    program.synopsis = "[--seconds S]";
    program.help = "The library demo: every part of the library at work, one scene after another.\n"
                   "Page Down and Page Up step through the scenes; Escape quits.\n"
                   "\n"
                   "  --seconds S         how long each scene runs (default 6)";
    program.option = demo_option;
    return shell_run(argc, argv, program);
}
