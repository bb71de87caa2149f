// A window and a sprite: the display brought up, a palette set, and a fish that swims
// across the sea beating its tail, coming back in at the other side. Its four frames are
// cut from a picture made in memory, laid out as a BMP file loads. Escape quits.
// Look at: DDraw_Init, Set_Palette, Create_BOB, Load_Frame_BOB, Load_Animation_BOB,
// Move_BOB, Animate_BOB, Draw_BOB, DDraw_Flip, Destroy_BOB.
#include <cstdlib>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

constexpr int fish_w = 96;  // drawn 48 x 30, every pixel doubled
constexpr int fish_h = 60;
// Palette entries: 0 is the sprite's see-through colour, 1-4 the fish, 32-63 the sea.
enum Colour { body = 1, stripe, fin, eye, sea = 32 };

BOB_TYP fish = {};

// Pixel (x, y) of a 48 x 30 drawing of frame `frame`: an oval body with stripes, and a tail that beats.
uint8_t fish_pixel(int x, int y, int frame)
{
    if ((x - 28) * (x - 28) * 121 + (y - 15) * (y - 15) * 324 < 121 * 324) {
        if (std::abs(x - 38) + std::abs(y - 11) < 3) {
            return eye;
        }
        return (x / 4) % 3 == 1 ? stripe : body;
    }
    const int spread[4] = {12, 8, 4, 8};
    return x < 13 && std::abs(2 * y - 29) <= spread[frame] * (13 - x) / 6 ? fin : 0;
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    PALETTEENTRY colours[256] = {};
    colours[body] = PALETTEENTRY{255, 140, 20, PC_NOCOLLAPSE};
    colours[stripe] = PALETTEENTRY{255, 250, 240, PC_NOCOLLAPSE};
    colours[fin] = PALETTEENTRY{230, 90, 10, PC_NOCOLLAPSE};
    colours[eye] = PALETTEENTRY{10, 10, 20, PC_NOCOLLAPSE};
    for (int i = 0; i < 32; ++i) {
        colours[sea + i] = PALETTEENTRY{0, static_cast<uint8_t>(130 - i * 3), static_cast<uint8_t>(200 - i * 4), PC_NOCOLLAPSE};
    }
    Set_Palette(colours);

    // The four frames side by side, as Load_Bitmap_File would leave them.
    std::vector<uint8_t> pixels(4 * fish_w * fish_h);
    for (int i = 0; i < 4 * fish_w * fish_h; ++i) {
        const int x = i % (4 * fish_w);
        pixels[i] = fish_pixel(x % fish_w / 2, i / (4 * fish_w) / 2, x / fish_w);
    }
    BITMAP_FILE_TAG sheet = {};
    sheet.info_header.biWidth = 4 * fish_w;
    sheet.info_header.biHeight = fish_h;
    sheet.info_header.biBitCount = 8;
    sheet.buffer = pixels.data();

    Create_BOB(&fish, 40, 200, fish_w, fish_h, 4, BOB_VISIBLE | BOB_MULTI_ANIM | BOB_WRAP, 0, 0);
    for (int frame = 0; frame < 4; ++frame) {
        Load_Frame_BOB(&fish, &sheet, frame, frame * fish_w, 0, 1);  // mode 1: from that pixel
    }
    const int swim[6] = {0, 1, 2, 3, 2, 1};
    Load_Animation_BOB(&fish, 0, 6, swim);
    Set_Animation_BOB(&fish, 0);
    Set_Anim_Speed_BOB(&fish, 3);  // a step every third frame
    Set_Vel_BOB(&fish, 3, 0);
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    // The sea in 32 bands, darker with depth.
    for (int band = 0; band < 32; ++band) {
        const RECT rows{0, band * 15, 640, band * 15 + 15};
        DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(sea + band), &rows);
    }
    Move_BOB(&fish);
    Animate_BOB(&fish);
    Draw_BOB(&fish, lpddsback);
    Draw_Text_GDI("A window and a sprite (Escape quits)", 8, 8, COLORREF{0xFFFFFF}, lpddsback);
    DDraw_Flip();
    Wait_Clock(30);  // about 33 frames a second
    return 1;
}

int Game_Shutdown(void*, int)
{
    Destroy_BOB(&fish);
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "window_sprite";
    return shell_run(argc, argv, program);
}
