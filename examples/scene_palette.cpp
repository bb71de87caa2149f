// Palette cycling over a plasma picture, with an off-screen surface drawn colour-keyed
// and stretched on top: the display's surfaces, blits and palette at work.
#include <cmath>
#include <cstring>

#include <reef/gfx/gfx.h>

#include "examples/demo.h"

namespace {

// The screen-sized plasma picture, painted once in enter and copied whole onto the back surface at
// the start of every frame; leave releases it and sets it back to null.
platform::Surface* plasma = nullptr;
platform::Surface* star = nullptr;

// Sums four sine waves, so v lies between -4 and 4, and maps it to a palette index.
void draw_plasma(uint8_t* pixels, int pitch)
{
    for (int y = 0; y < screen_height; ++y) {
        uint8_t* row = pixels + y * pitch;
        for (int x = 0; x < screen_width; ++x) {
            const double v = std::sin(x / 37.0) + std::sin(y / 23.0) + std::sin((x + y) / 51.0) +
                             std::sin(std::sqrt(static_cast<double>((x - 320) * (x - 320) + (y - 240) * (y - 240))) / 29.0);
            // Scaling by 31.7 gives 0 to 253, and the modulo folds that into 0 to 239, so the +1
            // yields 1 to 240, exactly the cycled range. For example, v = 0 gives 126 and then
            // index 127.
            row[x] = static_cast<uint8_t>(1 + static_cast<int>((v + 4.0) * 31.7) % 240);
        }
    }
}

void draw_star(uint8_t* pixels, int pitch, int size)
{
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // dx and dy are twice the distance from the centre, which falls between pixels. For
            // size 48, x = 0 gives 47 and x = 23 gives 1.
            const int dx = std::abs(2 * x - size + 1);
            const int dy = std::abs(2 * y - size + 1);
            // A four-pointed star: index 0 (the key) outside it, white and gold inside.
            const bool inside = dx * dy < size * 6 && dx + dy < size * 2 - 4;
            // The core (dx + dy under 24 for size 48) takes 255 and the rest of the star takes
            // 250. Both lie outside 1 to 240, so Rotate_Colors never changes them.
            pixels[y * pitch + x] = inside ? static_cast<uint8_t>(dx + dy < size / 2 ? 255 : 250) : 0;
        }
    }
}

void enter()
{
    PALETTEENTRY colours[256] = {};
    // Entries 1 to 240 form one colour wheel, with green and blue phased about a third of a turn
    // behind red; entry 0 stays black.
    for (int i = 1; i < 241; ++i) {
        const double t = (i - 1) / 240.0 * 6.2831853;
        colours[i].peRed = static_cast<uint8_t>(127 + 120 * std::sin(t));
        colours[i].peGreen = static_cast<uint8_t>(127 + 120 * std::sin(t + 2.1));
        colours[i].peBlue = static_cast<uint8_t>(127 + 120 * std::sin(t + 4.2));
        colours[i].peFlags = PC_NOCOLLAPSE;
    }
    name_colours(colours, {{250, 255, 200, 40}, {255, 255, 255, 255}});
    Set_Palette(colours);

    // The plasma gets flags 0 and the star gets DDSCAPS_SYSTEMMEMORY; each is filled through its
    // painter callback.
    plasma = painted_surface(screen_width, screen_height, 0, draw_plasma);
    star = painted_surface(48, 48, DDSCAPS_SYSTEMMEMORY, [](uint8_t* pixels, int pitch) { draw_star(pixels, pitch, 48); });
}

void frame(int frame_number)
{
    DDraw_Blit_Surface(lpddsback, nullptr, plasma, nullptr, 0);
    for (int i = 0; i < 6; ++i) {
        // The six stars are a sixth of a turn apart. Their size swings between 48 and 128, so the
        // 48-pixel star is stretched to fit the target rectangle.
        const double t = frame_number / 40.0 + i * 1.047;
        const int size = 48 + static_cast<int>(40 * (1 + std::sin(t * 1.7)));
        const int x = 320 + static_cast<int>(250 * std::cos(t)) - size / 2;
        const int y = 240 + static_cast<int>(180 * std::sin(t * 1.3)) - size / 2;
        const RECT where{x, y, x + size, y + size};
        DDraw_Blit_Surface(lpddsback, &where, star, nullptr, 1);
    }
    // Colour cycling: the picture moves without a pixel being redrawn.
    Rotate_Colors(1, 240);
}

// Clearing both pointers keeps a later enter from seeing the released surfaces.
void leave()
{
    DDraw_Release_Surface(star);
    DDraw_Release_Surface(plasma);
    star = nullptr;
    plasma = nullptr;
}

} // namespace

const DemoScene palette_scene = {"Palette cycling and colour-keyed, stretched blits", enter, frame, leave};
