// Text drawn straight into a locked surface with the glyphs of platform/backend/font.h (rendered
// once, unsmoothed), and the text colour matched to the surface's palette or packed in its
// 16-bit format.
#include "platform/core/text.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/backend/font.h"
#include "platform/core/diagnostics.h"
#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"

namespace platform {

// Made by surface_get_dc, which keeps the surface locked until surface_release_dc; dc_text_out
// writes through lock.pixels, so the lock must outlast every draw.
struct DeviceContext {
    Surface* surface;
    LockInfo lock;
    int bpp;  // 8, 15 (5.5.5) or 16 (5.6.5)
    COLORREF text_color;
    COLORREF background_color;
    int background_mode;
};

namespace {

std::string font_path = font_default_path;
// Opened lazily by open_font and dropped by text_set_font_path; while it stays null every use
// tries to open the file again.
FontHandle font;
std::string reported_path;  // the missing font already told about, so it is said once
// Every context handed out and not yet released; each entry point checks a pointer against it, so
// a released or unknown pointer is refused instead of used.
Handles contexts;

Font* open_font()
{
    if (font != nullptr) {
        return font.get();
    }
    font = font_open(font_path.c_str());
    // Said once per path: retrying a missing path stays silent, but a different path that fails is
    // reported.
    if (font == nullptr && reported_path != font_path) {
        announce("text", "cannot load the font %s (install fonts-dejavu-core); no text is drawn", font_path.c_str());
        reported_path = font_path;
    }
    return font.get();
}

// Squared distance suffices, since only comparisons matter: entry (255,0,0) against (250,10,0)
// gives 25 + 100 + 0 = 125.
int distance(const PALETTEENTRY& e, int r, int g, int b)
{
    const int dr = e.peRed - r;
    const int dg = e.peGreen - g;
    const int db = e.peBlue - b;
    return dr * dr + dg * dg + db * db;
}

// The surface pixel that shows `color`.
uint32_t pixel_for(const DeviceContext& context, COLORREF color)
{
    // COLORREF holds red in the low byte, green in the next, blue in the third, so 0x0000FF is
    // pure red.
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    if (context.bpp == 16) {
        // 5.6.5 keeps the top 5 bits of red and blue and 6 of green: white gives 31<<11 | 63<<5 |
        // 31 = 0xFFFF.
        return static_cast<uint32_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    if (context.bpp == 15) {
        // 5.5.5 keeps 5 bits of each with bit 15 clear: white gives 0x7FFF.
        return static_cast<uint32_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    // A surface shown through no palette shows everything black: index 0 is as near as any.
    PALETTEENTRY entries[256] = {};
    surface_palette_entries(context.surface, entries);
    int best = 0;
    int best_distance = distance(entries[0], r, g, b);
    // Linear search for the nearest entry; ties keep the lower index, and an exact match ends the
    // search.
    for (int i = 1; i < 256 && best_distance != 0; ++i) {
        const int d = distance(entries[i], r, g, b);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return static_cast<uint32_t>(best);
}

void put_pixel(const DeviceContext& context, int x, int y, uint32_t pixel)
{
    // No bounds are checked here: callers clip x and y to the lock's width and height first. 15-
    // and 16-bit surfaces take one uint16_t per pixel.
    uint8_t* row = context.lock.pixels + static_cast<ptrdiff_t>(y) * context.lock.pitch;
    if (context.bpp == 8) {
        row[x] = static_cast<uint8_t>(pixel);
    } else {
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(pixel);
    }
}

} // namespace

DeviceContext* surface_get_dc(Surface* surface)
{
    int width = 0;
    int height = 0;
    // No context is given for an unknown surface, when fault_should_fail asks this call to fail,
    // or when no font loads.
    if (!surface_size(surface, width, height) || fault_should_fail("surface.get_dc") || open_font() == nullptr) {
        return nullptr;
    }
    const int bpp = surface_pixel_format(surface);
    // Only the depths pixel_for and put_pixel can write; other depths get no context.
    if (bpp != 8 && bpp != 15 && bpp != 16) {
        return nullptr;
    }
    auto context = std::make_unique<DeviceContext>();
    // On a failed lock the unique_ptr frees the context, which was never registered.
    if (!surface_lock(surface, context->lock)) {
        return nullptr;
    }
    context->surface = surface;
    context->bpp = bpp;
    context->text_color = 0;                   // black
    context->background_color = 0xFFFFFF;      // white
    context->background_mode = BACKGROUND_OPAQUE;
    contexts.add(context.get());
    return context.release();
}

bool surface_release_dc(Surface* surface, DeviceContext* context)
{
    // A context that is not live or belongs to another surface unlocks nothing and is not freed.
    if (contexts.live(context) == nullptr || context->surface != surface) {
        return false;
    }
    // Removed before delete so later calls with the stale pointer fail the live check.
    contexts.remove(context);
    surface_unlock(surface);
    delete context;
    return true;
}

COLORREF dc_set_text_color(DeviceContext* context, COLORREF color)
{
    if (contexts.live(context) == nullptr) {
        return 0;
    }
    // The byte above blue is dropped; the previous colour is returned, as the other setters return
    // theirs.
    return std::exchange(context->text_color, color & 0xFFFFFF);
}

COLORREF dc_set_background_color(DeviceContext* context, COLORREF color)
{
    if (contexts.live(context) == nullptr) {
        return 0;
    }
    return std::exchange(context->background_color, color & 0xFFFFFF);
}

int dc_set_background_mode(DeviceContext* context, int mode)
{
    // An unknown mode returns 0 and leaves the mode as it was.
    if (contexts.live(context) == nullptr || (mode != BACKGROUND_TRANSPARENT && mode != BACKGROUND_OPAQUE)) {
        return 0;
    }
    return std::exchange(context->background_mode, mode);
}

bool dc_text_out(DeviceContext* context, int x, int y, const char* text, int length)
{
    if (contexts.live(context) == nullptr || text == nullptr || length < 0) {
        return false;
    }
    Font* f = open_font();
    if (f == nullptr) {
        return false;
    }
    const DeviceContext& dc = *context;
    const int surface_width = dc.lock.width;
    const int surface_height = dc.lock.height;
    // Converted once per call, so an 8-bit surface searches its palette once rather than per
    // pixel.
    const uint32_t ink = pixel_for(dc, dc.text_color);
    // The pen runs in 64-bit so that far-off positions cannot wrap back onto the surface.
    int64_t pen = x;
    // Opaque mode fills the box text_extent gives, clipped to the surface: x = -5 with width 40
    // fills columns 0 to 34.
    if (dc.background_mode == BACKGROUND_OPAQUE) {
        int width = 0;
        int height = 0;
        text_extent(text, length, width, height);
        const uint32_t paper = pixel_for(dc, dc.background_color);
        const int64_t x0 = std::max<int64_t>(x, 0);
        const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, surface_width);
        const int64_t y0 = std::max<int64_t>(y, 0);
        const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, surface_height);
        for (int64_t py = y0; py < y1; ++py) {
            for (int64_t px = x0; px < x1; ++px) {
                put_pixel(dc, static_cast<int>(px), static_cast<int>(py), paper);
            }
        }
    }
    // Drawing stops once the pen passes the right edge; glyphs left of the surface still advance
    // it.
    for (int i = 0; i < length && pen < surface_width; ++i) {
        const Glyph& glyph = font_glyph(*f, static_cast<uint8_t>(text[i]));
        const int64_t gx = pen + glyph.left;
        const int64_t gy = static_cast<int64_t>(y) + glyph.top;
        pen += glyph.advance;
        // A glyph wholly off the surface is skipped, its advance already counted.
        if (gx >= surface_width || gx + glyph.width <= 0 || gy >= surface_height || gy + glyph.height <= 0) {
            continue;
        }
        // Only the on-surface part of the glyph is drawn: gx = -3 with width 8 draws columns 3 to
        // 7 at x 0 to 4.
        const int col0 = static_cast<int>(std::max<int64_t>(0, -gx));
        const int col1 = static_cast<int>(std::min<int64_t>(glyph.width, surface_width - gx));
        const int row0 = static_cast<int>(std::max<int64_t>(0, -gy));
        const int row1 = static_cast<int>(std::min<int64_t>(glyph.height, surface_height - gy));
        for (int row = row0; row < row1; ++row) {
            // Mask rows are glyph.width bytes apart; zero bytes leave the surface (or the paper)
            // as it was.
            const uint8_t* mask = glyph.mask.data() + static_cast<ptrdiff_t>(row) * glyph.width;
            for (int col = col0; col < col1; ++col) {
                if (mask[col] != 0) {
                    put_pixel(dc, static_cast<int>(gx + col), static_cast<int>(gy + row), ink);
                }
            }
        }
    }
    return true;
}

bool text_extent(const char* text, int length, int& width, int& height)
{
    // Null text, a negative length or no font returns false with width and height untouched.
    Font* f = text == nullptr || length < 0 ? nullptr : open_font();
    if (f == nullptr) {
        return false;
    }
    int64_t total = 0;
    for (int i = 0; i < length; ++i) {
        total += font_glyph(*f, static_cast<uint8_t>(text[i])).advance;
    }
    // Advances are summed in 64 bits and clamped, so a very long string cannot come out negative.
    width = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    height = font_line_height(*f);
    return true;
}

void text_set_font_path(const char* path)
{
    font_path = path != nullptr ? path : font_default_path;
    // The next open_font loads the new path; reported_path is kept, so a path already reported
    // stays silent.
    font.reset();
}

} // namespace platform
