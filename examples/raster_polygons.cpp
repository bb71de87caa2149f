// Raster primitives and polygons, drawn straight into the locked back surface: a
// starburst of lines cut to a clip rectangle, a spinning filled triangle, and a pentagon
// and a hexagon turned about their centres each frame (the hexagon also stretched),
// filled and outlined. Escape quits.
// Look at: DDraw_Lock_Back_Surface, min_clip_x (and its three siblings), Draw_Clip_Line,
// HLine, VLine, Draw_Triangle_2D, Build_Sin_Cos_Tables, Rotate_Polygon2D,
// Scale_Polygon2D, Draw_Filled_Polygon2D, Draw_Polygon2D.
#include <cmath>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

enum Colour { sea = 1, frame_grey, white, coral, kelp, hues = 16 };  // 16-79: a colour wheel

int frame_number = 0;

// Lines from a wandering centre to far outside a framed box: the clip rectangle, set
// to the box, cuts them.
void draw_starburst(uint8_t* pixels, int pitch)
{
    HLine(29, 301, 59, frame_grey, pixels, pitch);
    HLine(29, 301, 301, frame_grey, pixels, pitch);
    VLine(59, 301, 29, frame_grey, pixels, pitch);
    VLine(59, 301, 301, frame_grey, pixels, pitch);
    min_clip_x = 30;
    min_clip_y = 60;
    max_clip_x = 300;
    max_clip_y = 300;
    const int cx = 165 + static_cast<int>(80 * std::sin(frame_number / 40.0));
    for (int i = 0; i < 60; ++i) {
        const int degrees = (i * 6 + frame_number) % 360;
        Draw_Clip_Line(cx, 180, cx + static_cast<int>(400 * cos_look[degrees]), 180 + static_cast<int>(400 * sin_look[degrees]),
                       hues + i, pixels, pitch);
    }
    min_clip_x = 0;  // the whole screen again
    min_clip_y = 0;
    max_clip_x = 639;
    max_clip_y = 479;
}

// A regular polygon of `count` corners about (x, y), turned `degrees`, then stretched
// `wide` times across, filled and outlined.
void draw_shape(int x, int y, int count, int degrees, float wide, int colour, uint8_t* pixels, int pitch)
{
    VERTEX2D_TYP corners[12] = {};
    for (int i = 0; i < count; ++i) {
        corners[i] = VERTEX2D_TYP{60 * cos_look[360 * i / count], 60 * sin_look[360 * i / count]};
    }
    POLYGON2D_TYP shape{1, count, x, y, 0, 0, colour, corners};
    Rotate_Polygon2D(&shape, degrees);
    Scale_Polygon2D(&shape, wide, 1.0f);
    Draw_Filled_Polygon2D(&shape, pixels, pitch);
    shape.color = white;
    Draw_Polygon2D(&shape, pixels, pitch);
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    // Entry 0 black, then sea, frame_grey, white, coral and kelp.
    PALETTEENTRY colours[256] = {{0, 0, 0, 0}, {10, 40, 90, 0}, {140, 150, 170, 0}, {255, 255, 255, 0},
                                 {255, 120, 90, 0}, {60, 200, 110, 0}};
    for (int i = 0; i < 64; ++i) {
        const double t = i / 64.0 * 6.2831853;
        colours[hues + i] = PALETTEENTRY{static_cast<uint8_t>(128 + 127 * std::sin(t)),
                                         static_cast<uint8_t>(128 + 127 * std::sin(t + 2.094)),
                                         static_cast<uint8_t>(128 + 127 * std::sin(t + 4.189)), 0};
    }
    Set_Palette(colours);
    Build_Sin_Cos_Tables();  // before the first rotation
    frame_number = 0;
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    DDraw_Fill_Surface(lpddsback, sea);
    if (uint8_t* pixels = DDraw_Lock_Back_Surface()) {
        const int pitch = back_lpitch;
        draw_starburst(pixels, pitch);
        // A triangle turning about (470, 180).
        int corner[6] = {};
        for (int k = 0; k < 3; ++k) {
            const int degrees = (frame_number * 3 + k * 120) % 360;
            corner[2 * k] = 470 + static_cast<int>(110 * cos_look[degrees]);
            corner[2 * k + 1] = 180 + static_cast<int>(110 * sin_look[degrees]);
        }
        Draw_Triangle_2D(corner[0], corner[1], corner[2], corner[3], corner[4], corner[5], coral, pixels, pitch);
        draw_shape(170, 390, 5, frame_number * 2 % 360, 1.0f, kelp, pixels, pitch);
        const float breathe = 1.5f + static_cast<float>(std::sin(frame_number / 10.0));
        draw_shape(470, 390, 6, 360 - frame_number % 360, breathe, hues + frame_number / 2 % 64, pixels, pitch);
        DDraw_Unlock_Back_Surface();
    }
    Draw_Text_GDI("Raster primitives and polygons (Escape quits)", 8, 8, white, lpddsback);
    DDraw_Flip();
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
    program.name = "raster_polygons";
    return shell_run(argc, argv, program);
}
