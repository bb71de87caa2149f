// Internal to the graphics library: where a raster call may draw. The raster routines
// are given locked memory as a pointer and a pitch and nothing else; when the memory
// belongs to a surface that is locked now, the display knows its size, and nothing is
// drawn (or read) outside it, whatever the coordinates or the clip rectangle say. Memory
// of the program's own is drawn into as it is given. Each call looks its memory up once.
#pragma once

#include <cstdint>

#include <reef/gfx/display.h>

#include "platform/core/display.h"

namespace gfx {

// Columns and rows, both bounds inclusive; empty when right < left or bottom < top.
struct Area {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// No limit: memory the library does not know.
constexpr Area everywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// The clip rectangle as the globals hold it now.
inline Area clip_rectangle()
{
    return Area{min_clip_x, min_clip_y, max_clip_x, max_clip_y};
}

inline Area intersection(const Area& a, const Area& b)
{
    return Area{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

inline bool is_empty(const Area& area)
{
    return area.right < area.left || area.bottom < area.top;
}

inline bool contains(const Area& area, int64_t x, int64_t y)
{
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

// Why a surface handle is refused: null, or released (by the program, or with the
// display).
inline const char* surface_problem(const platform::Surface* surface)
{
    return surface == nullptr ? "no surface (null)" : "a released surface (DDraw_Release_Surface or DDraw_Shutdown)";
}

// Fills a rectangle of a surface (null: all of it) through the platform, said as
// `function` when it cannot: 1, also for an empty rectangle, which has nothing to fill;
// 0 for a null or released surface or a fill the platform refuses.
int fill(const char* function, platform::Surface* surface, const RECT* rect, uint32_t color);

// Says, as `function`, that there is no memory to draw into or read.
void refuse_no_memory(const char* function);

// The part of a locked surface's memory that `buffer` reaches, seen as pixels of
// `pixel_bytes` bytes in rows `lpitch` bytes apart; false (said as `function`) when the
// pitch is not the surface's, as the rows would then cross the surface's own.
bool surface_area(const char* function, const platform::LockedMemory& memory, const uint8_t* buffer, int lpitch,
                  int pixel_bytes, Area& area);

// Where `buffer` may be written: all of the locked surface it points into, or everywhere.
// False, said as `function`, when nothing may be drawn: no memory, or a surface's memory
// with a pitch other than the surface's.
inline bool writable_area(const char* function, const uint8_t* buffer, int lpitch, int pixel_bytes, Area& area)
{
    if (buffer == nullptr) {
        refuse_no_memory(function);
        return false;
    }
    const platform::LockedMemory* memory = platform::locked_memory(buffer);
    if (memory == nullptr) {
        area = everywhere;
        return true;
    }
    return surface_area(function, *memory, buffer, lpitch, pixel_bytes, area);
}

// writable_area() cut to the clip rectangle: where the clipped routines draw.
inline bool clipped_area(const char* function, const uint8_t* buffer, int lpitch, int pixel_bytes, Area& area)
{
    Area writable{};
    if (!writable_area(function, buffer, lpitch, pixel_bytes, writable)) {
        return false;
    }
    area = intersection(writable, clip_rectangle());
    return true;
}

// Draws the part of a line inside `clip` (raster.cpp), pixels of `pixel_bytes` bytes.
void clipped_line(const Area& clip, int x0, int y0, int x1, int y1, int color, uint8_t* buffer, int lpitch,
                  int pixel_bytes);

} // namespace gfx
