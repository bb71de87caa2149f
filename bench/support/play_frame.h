// One play frame's work with the library, in the game's order: clear the back surface,
// copy the 640x480 background into it, nine colour scans and nine keyed sprites (one cut
// at the screen's edge), entry 29 changed, the three status texts, the flip, and the
// presenter's conversion of the 8-bit picture through the palette into 32-bit pixels.
// bench_game measures it beside SDL2's calls; play_frame_timer natively and in the
// browser. Make the display first (reef_bench::start_display).
//
// It re-enacts app/play.cpp's play_frame rather than calling it, because a measurement
// needs the same work on every run and on every side: the game's frame reads the
// keyboard, starts songs, moves sprites by its rules and by random numbers, ends rounds,
// and waits out its 30 ms, on sprites and pictures loaded from the game's data files.
// Here the nine sprites stand still where a typical frame has them, on pictures drawn
// in memory (the browser page has no data files), so that SDL2's side can do exactly
// the same drawing. Keep the two in step when the game's frame changes its drawing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <reef/gfx/gfx.h>

#include "bench/support/bench_display.h"
#include "platform/core/blit.h"

namespace reef_bench {

constexpr int sprite_count = 9;

struct Sprite {
    int width;
    int height;
    int x;
    int y;
};

// Where the nine sprites of a typical frame are: the diver, six barrels, bubble, token.
const Sprite sprites[sprite_count] = {
    {56, 72, 200, 200}, {72, 84, 40, 60},   {72, 84, 300, 120}, {72, 84, 560, -30}, {72, 84, 120, 300},
    {72, 84, 420, 250}, {72, 84, 600, 400}, {72, 84, 250, 10},  {72, 84, 480, 100},
};

inline void draw_sprite_frame(uint8_t* pixels, int pitch, int width, int height, int colour)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - width / 2.0) / (width / 2.0 * 0.874);
            const double dy = (y + 0.5 - height / 2.0) / (height / 2.0 * 0.874);
            pixels[y * pitch + x] = dx * dx + dy * dy <= 1.0 ? static_cast<uint8_t>(colour + (x + y) % 7) : 0;
        }
    }
}

inline void draw_background(uint8_t* pixels, int pitch)
{
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Water shading down the screen, a reef of index 29 along the bottom.
            const bool reef = y > 430 - ((x * 7) % 40);
            pixels[y * pitch + x] = reef ? 29 : static_cast<uint8_t>(40 + y / 20 + (x / 64) % 3);
        }
    }
}

struct ReefFrame {
    ReefFrame()
    {
        Create_Bitmap(&background, 0, 0, 640, 480, 8);
        draw_background(background.buffer, 640);
        background.attr |= BITMAP_LOADED;
        for (int i = 0; i < sprite_count; ++i) {
            const Sprite& s = sprites[i];
            Create_BOB(&bobs[i], s.x, s.y, s.width, s.height, 1, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY,
                       0, 8);
            int pitch = 0;
            uint8_t* pixels = DDraw_Lock_Surface(bobs[i].frames[0], &pitch);
            draw_sprite_frame(pixels, pitch, s.width, s.height, 100 + i * 10);
            DDraw_Unlock_Surface(bobs[i].frames[0]);
        }
        for (int i = 0; i < 256; ++i) {
            colours[i] = static_cast<uint32_t>(i * 0x010101);
        }
        shown.resize(640 * 480);
    }

    // The play frame's work, in its order, and the presenter's conversion to 32 bits.
    void run(int frame)
    {
        DDraw_Fill_Surface(lpddsback, 0);
        DDraw_Lock_Back_Surface();
        Draw_Bitmap(&background, back_buffer, back_lpitch, 0);
        DDraw_Unlock_Back_Surface();
        for (int i = 0; i < sprite_count; ++i) {
            BOB_TYP& bob = bobs[i];
            DDraw_Lock_Back_Surface();
            const int x = static_cast<int>(bob.x);
            const int y = static_cast<int>(bob.y);
            hits += Color_Scan(x + 16, y + 16, x + bob.width - 16, y + bob.height - 16, 29, 29, back_buffer,
                               back_lpitch);
            DDraw_Unlock_Back_Surface();
            Draw_BOB(&bob, lpddsback);
        }
        PALETTEENTRY glow{0, static_cast<uint8_t>(frame * 5), 0, PC_NOCOLLAPSE};
        Set_Palette_Entry(29, &glow);
        std::snprintf(text, sizeof text, "Score : %d", frame);
        Draw_Text_GDI(text, 300, 0, COLORREF{0x00FF00}, lpddsback);
        std::snprintf(text, sizeof text, "Bubble Shield : %d", 9);
        Draw_Text_GDI(text, 35, 0, COLORREF{0x00FF00}, lpddsback);
        std::snprintf(text, sizeof text, "High Score : %d", 120);
        Draw_Text_GDI(text, 450, 0, COLORREF{0x00FF00}, lpddsback);
        DDraw_Flip();
        int pitch = 0;
        platform::blit::BlitInfo conversion{};
        conversion.dst = reinterpret_cast<uint8_t*>(shown.data());
        conversion.dst_pitch = 640 * 4;
        conversion.src = DDraw_Lock_Surface(lpddsprimary, &pitch);
        conversion.src_pitch = pitch;
        conversion.width = 640;
        conversion.height = 480;
        conversion.palette_rgb = colours;
        platform::blit::indexed_to_xrgb(conversion);
        DDraw_Unlock_Surface(lpddsprimary);
    }

    BITMAP_IMAGE_TYP background{};
    BOB_TYP bobs[sprite_count]{};
    uint32_t colours[256];
    std::vector<uint32_t> shown;
    char text[80] = {};
    int hits = 0;
};

} // namespace reef_bench
