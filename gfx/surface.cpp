// Surfaces and clippers a program made itself: copies between surfaces, colour keys,
// and letting them go. The display's own (primary, back, their clippers) are
// DDraw_Shutdown's to release.
#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/display.h"

int DDraw_Blit_Surface(platform::Surface* dest, const RECT* dest_rect, platform::Surface* source,
                       const RECT* source_rect, int keyed)
{
    if (dest == nullptr || source == nullptr) {
        // When both surfaces are null, the message names the destination, since that is tested
        // first.
        platform::diagnose("DDraw_Blit_Surface", "no %s surface", dest == nullptr ? "destination" : "source");
        return 0;
    }
    // The keyed int becomes a bool here, so any nonzero value asks platform::surface_blt to copy
    // using the source's colour key.
    if (!platform::surface_blt(dest, dest_rect, source, source_rect, keyed != 0)) {
        platform::diagnose("DDraw_Blit_Surface",
                           "cannot copy (a released surface, different pixel formats, an empty rectangle or "
                           "one outside its surface)");
        return 0;
    }
    return 1;
}

int DDraw_Set_Color_Key(platform::Surface* lpdds, uint16_t color_key_value)
{
    // Null and liveness checks are left to platform::surface_set_color_key; on failure the message
    // tells a null pointer apart from one the platform rejected.
    if (!platform::surface_set_color_key(lpdds, color_key_value)) {
        platform::diagnose("DDraw_Set_Color_Key", "%s", lpdds == nullptr ? "no surface" : "not a live surface");
        return 0;
    }
    return 1;
}

int DDraw_Release_Surface(platform::Surface* lpdds)
{
    // The primary and back surfaces are refused before any release is tried, so they stay held for
    // DDraw_Shutdown; a null pointer passes this test and is reported after surface_release fails.
    if (lpdds != nullptr && (lpdds == lpddsprimary || lpdds == lpddsback)) {
        platform::diagnose("DDraw_Release_Surface", "the display's own surface (DDraw_Shutdown releases it)");
        return 0;
    }
    if (!platform::surface_release(lpdds)) {
        platform::diagnose("DDraw_Release_Surface", "%s", lpdds == nullptr ? "no surface" : "not a live surface");
        return 0;
    }
    return 1;
}

int DDraw_Release_Clipper(platform::Clipper* clipper)
{
    // Same rule for the two clippers the display holds: they are refused here and left for
    // DDraw_Shutdown.
    if (clipper != nullptr && (clipper == lpddclipper || clipper == lpddclipperwin)) {
        platform::diagnose("DDraw_Release_Clipper", "a clipper the display holds (DDraw_Shutdown releases it)");
        return 0;
    }
    if (!platform::clipper_release(clipper)) {
        platform::diagnose("DDraw_Release_Clipper", "%s", clipper == nullptr ? "no clipper" : "not a live clipper");
        return 0;
    }
    return 1;
}
