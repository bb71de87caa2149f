// Lines, pixels and clipping: the lowest raster layer. Writes single pixels, runs and
// Bresenham lines into locked surface memory (8-bit bytes or 16-bit words), clips
// segments against the clip rectangle (and the locked surface the memory belongs to) and
// fills rectangles through the platform.
#include <cstddef>

#include <reef/gfx/gfx.h>

#include "gfx/draw_area.h"
#include "gfx/pixel_rows.h"
#include "platform/core/diagnostics.h"
#include "platform/core/display.h"

namespace {

constexpr int code_above = 8;
constexpr int code_below = 4;
constexpr int code_left = 1;
constexpr int code_right = 2;

using gfx::Area;

int region_code(const Area& clip, int x, int y)
{
    int code = 0;
    if (y < clip.top) {
        code |= code_above;
    } else if (y > clip.bottom) {
        code |= code_below;
    }
    if (x < clip.left) {
        code |= code_left;
    } else if (x > clip.right) {
        code |= code_right;
    }
    return code;
}

// p + (edge - p) * (o_along - p_along) / (o - p), the division truncating toward zero.
// The product is exact here for any int inputs (128 bits), so far-off coordinates
// clip correctly instead of overflowing; within 32 bits it is the plain product.
int64_t edge_offset(int64_t edge_minus_p, int64_t o_along_minus_p_along, int64_t o_minus_p)
{
    const __int128 product = static_cast<__int128>(edge_minus_p) * o_along_minus_p_along;
    return static_cast<int64_t>(product / o_minus_p);
}

// The sum p + q formed as p + 0.5 + q and truncated toward zero: equal to p + q when
// that is 0 or more, one more when it is negative.
int64_t half_biased(int64_t sum)
{
    return sum >= 0 ? sum : sum + 1;
}

// A run at `across` (a row for a horizontal run, a column for a vertical one) from
// `from` to `to`, either way round: false when it misses the clip rectangle, else put in
// order and cut to it.
bool clip_run(int across, int min_across, int max_across, int& from, int& to, int min_along, int max_along)
{
    if (across > max_across || across < min_across) {
        return false;
    }
    if (from > to) {
        const int swap = from;
        from = to;
        to = swap;
    }
    if (from > max_along || to < min_along) {
        return false;
    }
    from = from < min_along ? min_along : from;
    to = to > max_along ? max_along : to;
    return true;
}

struct Point {
    int64_t x;
    int64_t y;
};

Point onto_horizontal(int px, int py, int ox, int oy, int edge_y, bool biased)
{
    const int64_t sum = px + edge_offset(static_cast<int64_t>(edge_y) - py, static_cast<int64_t>(ox) - px,
                                         static_cast<int64_t>(oy) - py);
    return Point{biased ? half_biased(sum) : sum, edge_y};
}

Point onto_vertical(int px, int py, int ox, int oy, int edge_x, bool biased)
{
    const int64_t sum = py + edge_offset(static_cast<int64_t>(edge_x) - px, static_cast<int64_t>(oy) - py,
                                         static_cast<int64_t>(ox) - px);
    return Point{edge_x, biased ? half_biased(sum) : sum};
}

// Moves endpoint P (region `code`) onto the clip edge toward O. The first endpoint always
// uses the half-biased sum; the second only for the corner regions.
Point move_endpoint(const Area& clip, int code, int px, int py, int ox, int oy, bool first)
{
    const bool corner = (code & (code_above | code_below)) != 0 && (code & (code_left | code_right)) != 0;
    const bool biased = first || corner;
    const int edge_y = (code & code_above) != 0 ? clip.top : clip.bottom;
    const int edge_x = (code & code_left) != 0 ? clip.left : clip.right;
    if ((code & (code_above | code_below)) != 0) {
        const Point moved = onto_horizontal(px, py, ox, oy, edge_y, biased);
        if (!corner || (moved.x >= clip.left && moved.x <= clip.right)) {
            return moved;
        }
    }
    return onto_vertical(px, py, ox, oy, edge_x, biased);
}

// Clips a line to `clip`: false when nothing of it lies inside (the endpoints unchanged).
bool clip_line(const Area& clip, int& x1, int& y1, int& x2, int& y2)
{
    const int code1 = region_code(clip, x1, y1);
    const int code2 = region_code(clip, x2, y2);
    if ((code1 & code2) != 0) {
        return false;
    }
    if (code1 == 0 && code2 == 0) {
        return true;
    }
    Point p1{x1, y1};
    Point p2{x2, y2};
    if (code1 != 0) {
        p1 = move_endpoint(clip, code1, x1, y1, x2, y2, true);
    }
    if (code2 != 0) {
        p2 = move_endpoint(clip, code2, x2, y2, x1, y1, false);
    }
    if (!gfx::contains(clip, p1.x, p1.y) || !gfx::contains(clip, p2.x, p2.y)) {
        return false;
    }
    x1 = static_cast<int>(p1.x);
    y1 = static_cast<int>(p1.y);
    x2 = static_cast<int>(p2.x);
    y2 = static_cast<int>(p2.y);
    return true;
}

// Bresenham along the major axis (x when it moves further, else y); the minor axis
// steps whenever the error term has reached zero.
template <typename Pixel>
void bresenham(int x0, int y0, int x1, int y1, Pixel color, Pixel* first_row, std::ptrdiff_t pitch)
{
    Pixel* pixel = first_row + x0 + static_cast<std::ptrdiff_t>(y0) * pitch;
    const int dx = x1 >= x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 >= y0 ? y1 - y0 : y0 - y1;
    const std::ptrdiff_t x_step = x1 >= x0 ? 1 : -1;
    const std::ptrdiff_t y_step = y1 >= y0 ? pitch : -pitch;
    const bool x_major = dx > dy;
    const int major = x_major ? dx : dy;
    const int minor2 = 2 * (x_major ? dy : dx);
    const int major2 = 2 * major;
    const std::ptrdiff_t major_step = x_major ? x_step : y_step;
    const std::ptrdiff_t minor_step = x_major ? y_step : x_step;
    int error = minor2 - major;
    for (int i = 0; i <= major; ++i) {
        *pixel = color;
        if (error >= 0) {
            error -= major2;
            pixel += minor_step;
        }
        error += minor2;
        pixel += major_step;
    }
}

template <typename Pixel>
void draw_line(int x0, int y0, int x1, int y1, int color, uint8_t* buffer, int lpitch)
{
    bresenham(x0, y0, x1, y1, static_cast<Pixel>(color), gfx::first_pixel<Pixel>(buffer),
              gfx::row_pitch<Pixel>(lpitch));
}

template <typename Pixel>
int draw_clipped_line(const char* function, int x0, int y0, int x1, int y1, int color, uint8_t* buffer, int lpitch)
{
    Area clip{};
    if (!gfx::clipped_area(function, buffer, lpitch, sizeof(Pixel), clip)) {
        return 0;
    }
    if (clip_line(clip, x0, y0, x1, y1)) {
        draw_line<Pixel>(x0, y0, x1, y1, color, buffer, lpitch);
    }
    return 1;
}

// A line the program must keep inside its memory: in a locked surface, whatever reaches
// past the surface is cut off, and the call says so.
template <typename Pixel>
int draw_unclipped_line(const char* function, int x0, int y0, int x1, int y1, int color, uint8_t* buffer, int lpitch)
{
    Area area{};
    if (!gfx::writable_area(function, buffer, lpitch, sizeof(Pixel), area)) {
        return 0;
    }
    if (gfx::contains(area, x0, y0) && gfx::contains(area, x1, y1)) {
        draw_line<Pixel>(x0, y0, x1, y1, color, buffer, lpitch);
        return 1;
    }
    if (clip_line(area, x0, y0, x1, y1)) {
        draw_line<Pixel>(x0, y0, x1, y1, color, buffer, lpitch);
    }
    platform::diagnose(function, "the line reaches outside the locked surface (only the part inside is drawn)");
    return 0;
}

template <typename Pixel>
int draw_pixel(const char* function, int x, int y, int color, uint8_t* buffer, int lpitch)
{
    Area area{};
    if (!gfx::writable_area(function, buffer, lpitch, sizeof(Pixel), area)) {
        return 0;
    }
    if (!gfx::contains(area, x, y)) {
        platform::diagnose(function, "a pixel outside the locked surface (nothing drawn)");
        return 0;
    }
    gfx::first_pixel<Pixel>(buffer)[x + static_cast<std::ptrdiff_t>(y) * gfx::row_pitch<Pixel>(lpitch)] =
        static_cast<Pixel>(color);
    return 1;
}

template <typename Pixel>
void hline(const char* function, int x1, int x2, int y, int color, uint8_t* buffer, int lpitch)
{
    Area clip{};
    if (gfx::clipped_area(function, buffer, lpitch, sizeof(Pixel), clip) &&
        clip_run(y, clip.top, clip.bottom, x1, x2, clip.left, clip.right)) {
        Pixel* row = gfx::first_pixel<Pixel>(buffer) + static_cast<std::ptrdiff_t>(y) * gfx::row_pitch<Pixel>(lpitch);
        gfx::fill_run(row + x1, static_cast<Pixel>(color), x2 - x1 + 1);
    }
}

template <typename Pixel>
void vline(const char* function, int y1, int y2, int x, int color, uint8_t* buffer, int lpitch)
{
    Area clip{};
    if (!gfx::clipped_area(function, buffer, lpitch, sizeof(Pixel), clip) ||
        !clip_run(x, clip.left, clip.right, y1, y2, clip.top, clip.bottom)) {
        return;
    }
    const std::ptrdiff_t pitch = gfx::row_pitch<Pixel>(lpitch);
    Pixel* pixel = gfx::first_pixel<Pixel>(buffer) + x + static_cast<std::ptrdiff_t>(y1) * pitch;
    const auto value = static_cast<Pixel>(color);
    for (int y = y1; y <= y2; ++y) {
        *pixel = value;
        pixel += pitch;
    }
}

} // namespace

void gfx::clipped_line(const Area& clip, int x0, int y0, int x1, int y1, int color, uint8_t* buffer, int lpitch,
                       int pixel_bytes)
{
    if (!clip_line(clip, x0, y0, x1, y1)) {
        return;
    }
    if (pixel_bytes == 1) {
        draw_line<uint8_t>(x0, y0, x1, y1, color, buffer, lpitch);
    } else {
        draw_line<uint16_t>(x0, y0, x1, y1, color, buffer, lpitch);
    }
}

int Clip_Line(int& x1, int& y1, int& x2, int& y2)
{
    return clip_line(gfx::clip_rectangle(), x1, y1, x2, y2) ? 1 : 0;
}

int Draw_Clip_Line(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch)
{
    return draw_clipped_line<uint8_t>("Draw_Clip_Line", x0, y0, x1, y1, color, dest_buffer, lpitch);
}

int Draw_Clip_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch)
{
    return draw_clipped_line<uint16_t>("Draw_Clip_Line16", x0, y0, x1, y1, color, dest_buffer, lpitch);
}

int Draw_Line(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch)
{
    return draw_unclipped_line<uint8_t>("Draw_Line", x0, y0, x1, y1, color, vb_start, lpitch);
}

int Draw_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch)
{
    return draw_unclipped_line<uint16_t>("Draw_Line16", x0, y0, x1, y1, color, vb_start, lpitch);
}

int Draw_Pixel(int x, int y, int color, uint8_t* video_buffer, int lpitch)
{
    return draw_pixel<uint8_t>("Draw_Pixel", x, y, color, video_buffer, lpitch);
}

int Draw_Pixel16(int x, int y, int color, uint8_t* video_buffer, int lpitch)
{
    return draw_pixel<uint16_t>("Draw_Pixel16", x, y, color, video_buffer, lpitch);
}

void HLine(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch)
{
    hline<uint8_t>("HLine", x1, x2, y, color, vbuffer, lpitch);
}

void HLine16(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch)
{
    hline<uint16_t>("HLine16", x1, x2, y, color, vbuffer, lpitch);
}

void VLine(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch)
{
    vline<uint8_t>("VLine", y1, y2, x, color, vbuffer, lpitch);
}

void VLine16(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch)
{
    vline<uint16_t>("VLine16", y1, y2, x, color, vbuffer, lpitch);
}

int Draw_Rectangle(int x1, int y1, int x2, int y2, int color, platform::Surface* lpdds)
{
    // Right and bottom are exclusive, as the platform takes rectangles.
    const RECT rect{x1, y1, x2, y2};
    return gfx::fill("Draw_Rectangle", lpdds, &rect, static_cast<uint32_t>(color));
}
