// Text on surfaces, through the platform's drawing context: transparent background,
// the top-left corner of the text at the given point; and the width a text takes.
#include <cstring>

#include <reef/gfx/gfx.h>

#include "gfx/draw_area.h"
#include "platform/core/diagnostics.h"
#include "platform/core/display.h"
#include "platform/core/text.h"

namespace {

// Why no drawing context could be had for a surface.
const char* context_problem(platform::Surface* lpdds)
{
    int width = 0;
    int height = 0;
    if (!platform::surface_size(lpdds, width, height)) {
        return gfx::surface_problem(lpdds);
    }
    if (!platform::text_extent("", 0, width, height)) {
        return "no font (install fonts-dejavu-core)";
    }
    return "cannot draw on the surface";
}

int draw_text(const char* text, int x, int y, COLORREF color, platform::Surface* lpdds)
{
    if (text == nullptr) {
        platform::diagnose("Draw_Text_GDI", "no text (null)");
        return 0;
    }
    platform::DeviceContext* dc = platform::surface_get_dc(lpdds);
    if (dc == nullptr) {
        platform::diagnose("Draw_Text_GDI", "%s", context_problem(lpdds));
        return 0;
    }
    platform::dc_set_text_color(dc, color);
    platform::dc_set_background_mode(dc, platform::BACKGROUND_TRANSPARENT);
    platform::dc_text_out(dc, x, y, text, static_cast<int>(std::strlen(text)));
    platform::surface_release_dc(lpdds, dc);
    return 1;
}

} // namespace

int Draw_Text_GDI(const char* text, int x, int y, COLORREF color, platform::Surface* lpdds)
{
    return draw_text(text, x, y, color, lpdds);
}

int Draw_Text_GDI(const char* text, int x, int y, int color, platform::Surface* lpdds)
{
    // An index outside the palette names no colour; reading past `palette` is refused.
    // Such a number is most often a colour written without COLORREF, so the line says so.
    if (color < 0 || color > 255) {
        platform::diagnose("Draw_Text_GDI", "colour %d is not a palette index 0-255 (a colour is passed as COLORREF{0x%06X})",
                           color, static_cast<unsigned>(color) & 0xFFFFFFu);
        return 0;
    }
    const PALETTEENTRY& entry = palette[color];
    return draw_text(text, x, y, Make_COLORREF(entry.peRed, entry.peGreen, entry.peBlue), lpdds);
}

int Measure_Text_GDI(const char* text)
{
    if (text == nullptr) {
        platform::diagnose("Measure_Text_GDI", "no text (null)");
        return -1;
    }
    int width = 0;
    int height = 0;
    if (!platform::text_extent(text, static_cast<int>(std::strlen(text)), width, height)) {
        platform::diagnose("Measure_Text_GDI", "no font (install fonts-dejavu-core)");
        return -1;
    }
    return width;
}
