// Screen transitions: a picture is shown, then each effect in turn plays on the visible
// (primary) surface - fades and tints change the palette, wipes and the dissolve paint
// the screen - and its end stays a moment before the picture and its palette come back.
// Escape quits (between effects: an effect plays to its end).
// Look at: Screen_Transitions, the TRANSITION_ constants, DDraw_Lock_Primary_Surface,
// Set_Palette.
#include <cmath>
#include <cstdio>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

constexpr int frames_shown = 10;   // the picture before the effect
constexpr int frames_each = 24;    // picture, effect, its end
struct Effect {
    int number;
    const char* name;
};
const Effect effects[] = {
    {TRANSITION_FADE_BLACK, "Fade to black"},  {TRANSITION_FADE_WHITE, "Fade to white"},
    {TRANSITION_WIPE_SIDES, "Wipe from the sides"}, {TRANSITION_WIPE_TOP_BOTTOM, "Wipe from top and bottom"},
    {TRANSITION_DISSOLVE, "Dissolve"}, {TRANSITION_WIPE_ALL, "Wipe from every edge"},
    {TRANSITION_TINT_BLUE, "Tint to blue"}, {TRANSITION_TINT_RED, "Tint to red"}, {TRANSITION_TINT_GREEN, "Tint to green"},
};
constexpr int effect_count = sizeof effects / sizeof effects[0];

PALETTEENTRY colours[256] = {};
int frame_number = 0;

// Water in 127 shades, with three rings of triangles in the colours above it.
void draw_picture(uint8_t* pixels, int pitch)
{
    for (int y = 0; y < 480; ++y) {
        HLine(0, 639, y, 1 + y * 126 / 480, pixels, pitch);
    }
    for (int ring = 0; ring < 3; ++ring) {
        const int count = 8 + ring * 6;
        for (int i = 0; i < count; ++i) {
            const double a = i * 6.2831853 / count + ring;
            const int x = 320 + static_cast<int>((70 + ring * 65) * std::cos(a));
            const int y = 240 + static_cast<int>((56 + ring * 52) * std::sin(a));
            const int size = 18 + ring * 6;
            Draw_Triangle_2D(x, y - size, x + size, y + size, x - size, y + size, 128 + (i * 11 + ring * 40) % 122, pixels,
                             pitch);
        }
    }
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    for (int i = 1; i < 128; ++i) {
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(10 + i / 2), static_cast<uint8_t>(60 + i), static_cast<uint8_t>(120 + i), 0};
    }
    for (int i = 128; i < 250; ++i) {
        const double t = (i - 128) / 122.0 * 6.2831853;
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(128 + 127 * std::sin(t)), static_cast<uint8_t>(128 + 127 * std::sin(t + 2.094)),
                                  static_cast<uint8_t>(128 + 127 * std::sin(t + 4.189)), 0};
    }
    colours[255] = PALETTEENTRY{255, 255, 255, 0};
    frame_number = 0;
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    const Effect& effect = effects[frame_number / frames_each % effect_count];
    const int phase = frame_number % frames_each;
    if (phase == 0) {
        Set_Palette(colours);  // the fades and tints left it changed
    }
    if (phase < frames_shown) {
        if (uint8_t* pixels = DDraw_Lock_Back_Surface()) {
            draw_picture(pixels, back_lpitch);
            DDraw_Unlock_Back_Surface();
        }
        char title[64] = {};
        std::snprintf(title, sizeof title, "Next: %s (Escape quits)", effect.name);
        Draw_Text_GDI(title, 8, 8, 255, lpddsback);
        DDraw_Flip();
    } else if (phase == frames_shown) {
        // The picture is on the screen: the effect plays there, step by step, and returns
        // when it is over. Its end stays until the next picture is flipped in.
        if (uint8_t* pixels = DDraw_Lock_Primary_Surface()) {
            Screen_Transitions(effect.number, pixels, primary_lpitch);
            DDraw_Unlock_Primary_Surface();
        }
    }
    ++frame_number;
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "screen_transitions";
    return shell_run(argc, argv, program);
}
