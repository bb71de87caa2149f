// Palette effects: a plasma drawn once into a surface of its own, then set flowing by
// colour cycling, and a lamp that blinks - neither redraws a pixel, they change what the
// palette entries look like. Escape quits.
// Look at: Set_Palette, Rotate_Colors, Blink_Colors, DDraw_Create_Surface,
// DDraw_Lock_Surface, DDraw_Blit_Surface.
#include <cmath>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

// Palette entries 1-240 are the cycled rainbow; these are kept out of the cycle.
constexpr int lamp = 250;
constexpr int white = 255;

platform::Surface* plasma = nullptr;
int lamp_blinker = -1;

void paint_plasma(uint8_t* pixels, int pitch)
{
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const double v = std::sin(x / 37.0) + std::sin(y / 23.0) + std::sin((x + y) / 51.0) +
                             std::sin(std::hypot(x - 320, y - 240) / 29.0);
            pixels[y * pitch + x] = static_cast<uint8_t>(1 + static_cast<int>((v + 4.0) * 31.7) % 240);
        }
    }
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    PALETTEENTRY colours[256] = {};
    for (int i = 1; i <= 240; ++i) {
        const double t = i / 240.0 * 6.2831853;
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(127 + 120 * std::sin(t)),
                                  static_cast<uint8_t>(127 + 120 * std::sin(t + 2.1)),
                                  static_cast<uint8_t>(127 + 120 * std::sin(t + 4.2)), PC_NOCOLLAPSE};
    }
    colours[white] = PALETTEENTRY{255, 255, 255, PC_NOCOLLAPSE};
    Set_Palette(colours);

    plasma = DDraw_Create_Surface(640, 480, 0);
    int pitch = 0;
    if (uint8_t* pixels = DDraw_Lock_Surface(plasma, &pitch)) {
        paint_plasma(pixels, pitch);
        DDraw_Unlock_Surface(plasma);
    }

    // The lamp entry goes yellow for 12 runs of the blinkers, dark red for 8.
    BLINKER_TYP light = {};
    light.color_index = lamp;
    light.on_color = PALETTEENTRY{255, 240, 40, PC_NOCOLLAPSE};
    light.off_color = PALETTEENTRY{90, 10, 10, PC_NOCOLLAPSE};
    light.on_ticks = 12;
    light.off_ticks = 8;
    lamp_blinker = Blink_Colors(BLINK_ADD, &light, 0);
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    DDraw_Blit_Surface(lpddsback, nullptr, plasma, nullptr, 0);
    const RECT sign{180, 216, 460, 264};
    DDraw_Fill_Surface(lpddsback, lamp, &sign);
    Draw_Text_GDI("Rotate_Colors  and  Blink_Colors", 204, 232, 0, lpddsback);
    Draw_Text_GDI("Palette effects (Escape quits)", 8, 8, white, lpddsback);
    DDraw_Flip();

    // Each entry of 1-240 takes its neighbour's colour: the plasma flows.
    Rotate_Colors(1, 240);
    Blink_Colors(BLINK_RUN, nullptr, 0);
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    Blink_Colors(BLINK_DELETE, nullptr, lamp_blinker);
    DDraw_Release_Surface(plasma);
    plasma = nullptr;
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "palette_effects";
    return shell_run(argc, argv, program);
}
