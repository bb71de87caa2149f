// A BMP file and images cut from it: the picture is loaded and its colour table becomes
// the palette; its sea is cut out as one image, its strip of coral as another that
// scrolls round, and a bubble as a third, drawn with colour 0 see-through. The file is
// made in memory first, so the example needs nothing beside it. Escape quits.
// Look at: Load_Bitmap_File, Set_Palette, Create_Bitmap, Load_Image_Bitmap, Draw_Bitmap,
// Scroll_Bitmap, Unload_Bitmap_File, Destroy_Bitmap.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

#include "writers/bmp_file.h"

namespace {

BITMAP_IMAGE_TYP sea = {};
BITMAP_IMAGE_TYP coral = {};
BITMAP_IMAGE_TYP bubble = {};
int frame_number = 0;

// The file a game would ship, 672 x 480: sea over a strip of coral, a bubble at the right.
writers::Bytes reef_picture()
{
    std::vector<writers::Rgb> colours(256);
    for (int i = 0; i < 64; ++i) {
        colours[1 + i] = {0, static_cast<uint8_t>(150 - i * 2), static_cast<uint8_t>(230 - i * 3)};  // sea
        colours[65 + i] = {static_cast<uint8_t>(255 - i * 2), static_cast<uint8_t>(130 - i), static_cast<uint8_t>(110 + i)};
    }
    colours[130] = {200, 180, 120};  // sand
    colours[131] = {230, 250, 255};  // bubble
    writers::Bytes pixels(672 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 672; ++x) {
            const int height = static_cast<int>(60 * std::fabs(std::sin(x / 23.0) * std::sin(x / 71.0)));
            const int r = (x - 656) * (x - 656) + (y - 16) * (y - 16);
            uint8_t& pixel = pixels[y * 672 + x];
            if (x >= 640) {
                pixel = y < 32 && r > 120 && r < 200 ? 131 : 0;
            } else if (y < 400) {
                pixel = static_cast<uint8_t>(1 + y * 64 / 400);
            } else {
                pixel = 470 - y < height ? static_cast<uint8_t>(65 + (480 - y) * 63 / 80) : 130;
            }
        }
    }
    return writers::bmp_picture(672, 480, pixels, colours).bytes();
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    const std::string path = writers::temporary_file(reef_picture());
    BITMAP_FILE_TAG picture = {};
    if (Load_Bitmap_File(&picture, path.c_str())) {
        Set_Palette(picture.palette);
        Create_Bitmap(&sea, 0, 0, 640, 400);
        Load_Image_Bitmap(&sea, &picture, 0, 0, 1);  // mode 1: from that pixel of the picture
        Create_Bitmap(&coral, 0, 400, 640, 80);
        Load_Image_Bitmap(&coral, &picture, 0, 400, 1);
        Create_Bitmap(&bubble, 0, 0, 32, 32);
        Load_Image_Bitmap(&bubble, &picture, 640, 0, 1);
        Unload_Bitmap_File(&picture);  // the images keep copies of their pixels
    }
    std::remove(path.c_str());
    frame_number = 0;
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    // Images draw into locked memory, and are not clipped: keep them on the screen.
    if (DDraw_Lock_Back_Surface() != nullptr) {
        Draw_Bitmap(&sea, back_buffer, back_lpitch, 0);
        Draw_Bitmap(&coral, back_buffer, back_lpitch, 0);
        for (int i = 0; i < 5; ++i) {
            bubble.x = 80 + i * 110 + static_cast<int>(12 * std::sin((frame_number + i * 9) / 8.0));
            bubble.y = 360 - (frame_number * 3 + i * 71) % 340;
            Draw_Bitmap(&bubble, back_buffer, back_lpitch, 1);
        }
        DDraw_Unlock_Back_Surface();
    }
    Scroll_Bitmap(&coral, -2);  // what leaves at the left comes back at the right
    Draw_Text_GDI("A BMP file and images cut from it (Escape quits)", 8, 8, COLORREF{0xFFFFFF}, lpddsback);
    DDraw_Flip();
    ++frame_number;
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    Destroy_Bitmap(&bubble);
    Destroy_Bitmap(&coral);
    Destroy_Bitmap(&sea);
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "bitmap_images";
    return shell_run(argc, argv, program);
}
