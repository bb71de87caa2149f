// Text on surfaces, through the platform's drawing context: transparent background,
// the top-left corner of the text at the given point.
#include <cstring>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/text.h"

namespace {

int draw_text(const char* text, int x, int y, COLORREF color, platform::Surface* lpdds)
{
    if (text == nullptr) {
        platform::diagnose("Draw_Text_GDI", "no text (null)");
        return 0;
    }
    platform::DeviceContext* dc = platform::surface_get_dc(lpdds);
    if (dc == nullptr) {
        platform::diagnose("Draw_Text_GDI", "%s",
                           lpdds == nullptr ? "no surface (DDraw_Init first)" : "cannot draw on the surface (no font?)");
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
    if (color < 0 || color > 255) {
        platform::diagnose("Draw_Text_GDI", "colour %d is not a palette index 0-255 (a colour is passed as COLORREF{0x%06X})",
                           color, static_cast<unsigned>(color) & 0xFFFFFFu);
        return 0;
    }
    const PALETTEENTRY& entry = palette[color];
    return draw_text(text, x, y, Make_COLORREF(entry.peRed, entry.peGreen, entry.peBlue), lpdds);
}
