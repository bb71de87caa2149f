// Where a raster call may draw: the clip rectangle, and the locked surface its memory
// belongs to.
#include "gfx/draw_area.h"

#include <reef/gfx/gfx.h>

#include "gfx/pixel_rows.h"
#include "platform/core/diagnostics.h"

namespace gfx {
namespace {

// Division rounding down and up, for offsets on either side of the memory's start.
int64_t floor_div(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

int64_t ceil_div(int64_t a, int64_t b)
{
    return -floor_div(-a, b);
}

int32_t narrowed(int64_t value)
{
    return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value));
}

} // namespace

int fill(const char* function, platform::Surface* surface, const RECT* rect, uint32_t color)
{
    if (platform::surface_fill(surface, rect, color)) {
        return 1;
    }
    int width = 0;
    int height = 0;
    if (!platform::surface_size(surface, width, height)) {
        platform::diagnose(function, "%s", surface_problem(surface));
        return 0;
    }
    if (rect != nullptr && (rect->right <= rect->left || rect->bottom <= rect->top)) {
        return 1;
    }
    platform::diagnose(function, "cannot fill the surface");
    return 0;
}

void refuse_no_memory(const char* function)
{
    platform::diagnose(function, "no memory (null: lock a surface first)");
}

bool surface_area(const char* function, const platform::LockedMemory& memory, const uint8_t* buffer, int lpitch,
                  int pixel_bytes, Area& area)
{
    if (row_step_bytes(lpitch, pixel_bytes) != memory.pitch) {
        platform::diagnose(function, "a pitch of %d for a locked surface of pitch %d", lpitch,
                           static_cast<int>(memory.pitch));
        return false;
    }
    // Pixel x of row y starts at byte offset + y * pitch + x * pixel_bytes of the surface;
    // the whole pixel must lie within a row's pixels, and the row within the surface.
    const int64_t offset = buffer - memory.pixels;
    const int64_t row = offset / memory.pitch;
    const int64_t column = offset % memory.pitch;
    area.left = narrowed(ceil_div(-column, pixel_bytes));
    area.right = narrowed(floor_div(memory.row_bytes - column - pixel_bytes, pixel_bytes));
    area.top = narrowed(-row);
    area.bottom = narrowed(memory.rows - 1 - row);
    return true;
}

} // namespace gfx
