// The library demo: a row of scenes, each showing one part of the library at work.
// A scene draws one frame per call into the back surface; the demo flips and paces.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <reef/gfx/gfx.h>

struct DemoScene {
    const char* name;
    void (*enter)();   // set up (palette, surfaces); the display is up
    void (*frame)(int frame_number);  // draw one frame, counted from 0 since enter
    void (*leave)();   // release what enter made
};

extern const DemoScene palette_scene;
extern const DemoScene input_scene;
extern const DemoScene sprites_scene;
extern const DemoScene text_scene;
extern const DemoScene raster_scene;
extern const DemoScene transitions_scene;
extern const DemoScene sound_scene;

// A new surface (mem_flags as DDraw_Create_Surface takes them) drawn once by `paint`
// into its locked pixels; left blank when it cannot be locked.
inline platform::Surface* painted_surface(int width, int height, int mem_flags, void (*paint)(uint8_t* pixels, int pitch))
{
    platform::Surface* surface = DDraw_Create_Surface(width, height, mem_flags, 0);
    int pitch = 0;
    if (uint8_t* pixels = DDraw_Lock_Surface(surface, &pitch)) {
        paint(pixels, pitch);
        DDraw_Unlock_Surface(surface);
    }
    return surface;
}

// One of a scene's named colours: its palette entry and red, green, blue.
struct NamedColour {
    int index;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Puts the named colours into a palette being built, kept out of the palette effects'
// reach (PC_NOCOLLAPSE) as every scene's drawing colours are.
inline void name_colours(PALETTEENTRY* colours, std::initializer_list<NamedColour> named)
{
    for (const NamedColour& colour : named) {
        colours[colour.index] = PALETTEENTRY{colour.red, colour.green, colour.blue, PC_NOCOLLAPSE};
    }
}
