#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief Text on surfaces, and the millisecond clock that paces frames.

/// @defgroup text_clock Text and frame clock
/// @brief Text on surfaces, and the millisecond clock that paces frames.
/// @{

/// The tick count Start_Clock() last took: the mark Wait_Clock() measures from.
extern uint32_t start_clock_count;

/// Writes text onto a surface in a colour: DejaVu Sans at 13 pixels, unsmoothed, every
/// glyph pixel exactly one colour, on a transparent background; (x, y) is the text's
/// top-left corner, and the text is cut at the surface's edges. On an 8-bit surface the
/// colour becomes the nearest entry of the palette. Needs the font (package
/// fonts-dejavu-core); without it nothing is drawn and one line on stderr says why.
///
/// A plain `int` argument selects the palette form below: write colours as
/// `COLORREF{0x00ff00}` or `Make_COLORREF(0, 255, 0)`.
/// @param text The text, 8-bit (Latin-1) characters.
/// @param x Column of the text's left edge.
/// @param y Row of the text's top edge.
/// @param color Red in bits 0–7, green in 8–15, blue in 16–23 (0x00ff00 is green).
/// @param lpdds The surface, such as #lpddsback.
/// @return 1, or 0 when nothing can be drawn (no font, no surface, null text).
int Draw_Text_GDI(const char* text, int x, int y, COLORREF color, platform::Surface* lpdds);
/// Writes text onto a surface in the colour a palette entry has now (see the other form).
/// @param text The text, 8-bit (Latin-1) characters.
/// @param x Column of the text's left edge.
/// @param y Row of the text's top edge.
/// @param color A palette index, 0–255: its colour in #palette at the time of the call.
/// @param lpdds The surface, such as #lpddsback.
/// @return 1, or 0 when nothing can be drawn (an index outside 0–255 included).
int Draw_Text_GDI(const char* text, int x, int y, int color, platform::Surface* lpdds);
/// The clock: milliseconds, counting up and wrapping after 2^32. Real time on a screen;
/// virtual time when headless, which passes only while the program waits (so a headless
/// run is reproducible and costs no real time).
/// @return The tick count now.
uint32_t Get_Clock();
/// Marks the start of a frame: stores the tick count in #start_clock_count.
/// @return The tick count stored.
uint32_t Start_Clock();
/// Waits until `count` milliseconds have passed since the last Start_Clock(), so the work
/// since the mark counts towards it: Start_Clock() at the top of Game_Main() and
/// Wait_Clock(30) at its end make frames of at least 30 ms. Returns at once when that
/// much time has passed already. The screen transitions take marks of their own.
/// @param count Milliseconds from the mark.
/// @return The tick count after the wait.
uint32_t Wait_Clock(uint32_t count);

/// @}
