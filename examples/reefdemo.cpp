// reefdemo: every part of the library at work, one scene after another. Each scene is
// one of the examples, built in with its hooks renamed after it (examples/CMakeLists.txt):
// entering a scene runs the example's Game_Init, each frame its Game_Main, leaving it
// its Game_Shutdown.
//
//   reefdemo [--scene N] [--seconds S] [--windowed] [--scale N]
//   reefdemo --headless [--frames N] [--shot PASS:FILE.png]... (and the runner's other options)
//
// Each scene runs for a few seconds; the demo ends after the last one, or on Escape.
// Page Down and Page Up step to the next and the previous scene; --scene N shows one
// scene until a key steps on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

// The examples' hooks, as the demo builds them.
int window_sprite_init(void*, int), window_sprite_frame(void*, int), window_sprite_shutdown(void*, int);
int bitmap_images_init(void*, int), bitmap_images_frame(void*, int), bitmap_images_shutdown(void*, int);
int palette_effects_init(void*, int), palette_effects_frame(void*, int), palette_effects_shutdown(void*, int);
int text_drawing_init(void*, int), text_drawing_frame(void*, int), text_drawing_shutdown(void*, int);
int raster_polygons_init(void*, int), raster_polygons_frame(void*, int), raster_polygons_shutdown(void*, int);
int screen_transitions_init(void*, int), screen_transitions_frame(void*, int), screen_transitions_shutdown(void*, int);
int input_devices_init(void*, int), input_devices_frame(void*, int), input_devices_shutdown(void*, int);
int sound_effects_init(void*, int), sound_effects_frame(void*, int), sound_effects_shutdown(void*, int);
int music_midi_init(void*, int), music_midi_frame(void*, int), music_midi_shutdown(void*, int);

namespace {

struct Scene {
    const char* name;  // the example's
    const char* what;
    int (*init)(void*, int);
    int (*frame)(void*, int);
    int (*shutdown)(void*, int);
};

const Scene scenes[] = {
    {"window_sprite", "a window and a sprite", window_sprite_init, window_sprite_frame, window_sprite_shutdown},
    {"bitmap_images", "a BMP file, its palette, images cut from it", bitmap_images_init, bitmap_images_frame,
     bitmap_images_shutdown},
    {"palette_effects", "colour cycling and a blinker", palette_effects_init, palette_effects_frame,
     palette_effects_shutdown},
    {"text_drawing", "text in colours, and the clock", text_drawing_init, text_drawing_frame, text_drawing_shutdown},
    {"raster_polygons", "lines, triangles and polygons", raster_polygons_init, raster_polygons_frame,
     raster_polygons_shutdown},
    {"screen_transitions", "fades, tints, wipes and the dissolve", screen_transitions_init, screen_transitions_frame,
     screen_transitions_shutdown},
    {"input_devices", "keyboard, mouse and game controller", input_devices_init, input_devices_frame,
     input_devices_shutdown},
    {"sound_effects", "a WAV sound played, panned and duplicated", sound_effects_init, sound_effects_frame,
     sound_effects_shutdown},
    {"music_midi", "a MIDI song played and started again", music_midi_init, music_midi_frame, music_midi_shutdown},
};
constexpr int scene_count = sizeof scenes / sizeof scenes[0];

int frames_per_scene = 200;
int only_scene = -1;  // --scene N, counted from 0
// Without a display, and on a web page (which has nowhere to go back to), the scenes go
// round until the program is stopped.
bool scenes_go_round = false;

int scene_index = -1;
int scene_frame = 0;

void start_scene(int index)
{
    if (scene_index >= 0) {
        scenes[scene_index].shutdown(nullptr, 0);
    }
    scene_index = index;
    scene_frame = 0;
    std::printf("reefdemo: %d %s: %s\n", index + 1, scenes[index].name, scenes[index].what);
    std::fflush(stdout);
    if (!scenes[index].init(nullptr, 0)) {
        std::fprintf(stderr, "reefdemo: the scene %s could not start (the display, most likely)\n", scenes[index].name);
        Shell_Quit(1);
    }
}

// A whole number from `low` to `high` in `text`, or -1.
long whole_number(const char* text, long low, long high)
{
    char* end = nullptr;
    const long number = text != nullptr ? std::strtol(text, &end, 10) : 0;
    return end != text && end != nullptr && *end == '\0' && number >= low && number <= high ? number : -1;
}

int demo_option(int argc, char** argv, int index)
{
    const bool seconds = std::strcmp(argv[index], "--seconds") == 0;
    if (!seconds && std::strcmp(argv[index], "--scene") != 0) {
        return 0;
    }
    const char* value = index + 1 < argc ? argv[index + 1] : nullptr;
    const long number = whole_number(value, 1, seconds ? 3600 : scene_count);
    if (number < 0) {
        std::fprintf(stderr, "reefdemo: %s takes a whole number from 1 to %d\n", argv[index],
                     seconds ? 3600 : scene_count);
        return -1;
    }
    if (seconds) {
        frames_per_scene = static_cast<int>(number * 1000 / 30);
    } else {
        only_scene = static_cast<int>(number - 1);
    }
    return 2;
}

// True once per press of a key, not while it stays down.
bool pressed(int virtual_key, bool& was_down)
{
    const bool down = Shell_Key_Held(virtual_key) != 0;
    const bool press = down && !was_down;
    was_down = down;
    return press;
}

} // namespace

int Game_Init(void*, int)
{
    Shell_Show_Cursor(0);
    const char* const backend = Shell_Backend_Name();
    scenes_go_round = std::strcmp(backend, "headless") == 0 || std::strcmp(backend, "web") == 0;
    start_scene(only_scene >= 0 ? only_scene : 0);
    return 1;
}

int Game_Main(void*, int)
{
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
    // The scene draws, flips and keeps the pace.
    scenes[scene_index].frame(nullptr, 0);
    if (++scene_frame >= frames_per_scene && only_scene < 0) {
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
        scenes[scene_index].shutdown(nullptr, 0);
    }
    return 1;
}

int main(int argc, char** argv)
{
    static std::string help = "The library demo: every part of the library at work, one scene after another.\n"
                              "Page Down and Page Up step through the scenes; Escape quits.\n"
                              "\n"
                              "  --seconds S         how long each scene runs (default 6)\n"
                              "  --scene N           show scene N alone (until Page Down or Page Up):";
    for (int i = 0; i < scene_count; ++i) {
        help += "\n                        " + std::to_string(i + 1) + "  " + scenes[i].name + ": " + scenes[i].what;
    }
    ShellProgram program{};
    program.name = "reefdemo";
    program.synopsis = "[--scene N] [--seconds S]";
    program.help = help.c_str();
    program.option = demo_option;
    return shell_run(argc, argv, program);
}
