#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief Full-screen transitions: fades, tints, wipes and a dissolve.

/// @defgroup transitions Screen transitions
/// @brief Full-screen fades, tints, wipes and a dissolve, played to their end.
/// @{

/// Palette effect: entries 1–255 fade to black in 80 steps (entry 0 keeps its colour).
constexpr int TRANSITION_FADE_BLACK = 0;
/// Palette effect: every entry fades to white in 64 steps.
constexpr int TRANSITION_FADE_WHITE = 1;
/// Wipe: columns of colour 0 close in from the left and right edges.
constexpr int TRANSITION_WIPE_SIDES = 2;
/// Wipe: rows of colour 0 close in from the top and bottom edges.
constexpr int TRANSITION_WIPE_TOP_BOTTOM = 3;
/// Random pixels set to colour 0, as fast as they can be drawn.
constexpr int TRANSITION_DISSOLVE = 4;
/// Wipe: rows and columns of colour 0 close in together.
constexpr int TRANSITION_WIPE_ALL = 5;
/// Palette effect: every entry turns pure blue in 64 steps.
constexpr int TRANSITION_TINT_BLUE = 6;
/// Palette effect: every entry turns pure red in 64 steps.
constexpr int TRANSITION_TINT_RED = 7;
/// Palette effect: every entry turns pure green in 64 steps.
constexpr int TRANSITION_TINT_GREEN = 8;

/// Plays a full-screen effect and returns when it is over; no window message is handled
/// meanwhile. The palette effects change the palette one step every 12 ms (about a
/// second) and leave it at its final colours: restore the picture's own with
/// Set_Palette(). The wipes draw lines of colour 0 one step every 12 ms (1.4 to 1.9 s),
/// cut to the clip rectangle, and the dissolve sets four times as many pixels as the
/// screen has, chosen with Random_Int() (x, then y, for each), to 0; these three draw
/// into the memory given, so pass the locked primary surface (DDraw_Lock_Primary_Surface())
/// to watch them.
/// Headless, the steps take virtual time only.
/// @param effect One of the `TRANSITION_...` numbers; any other does nothing.
/// @param vbuffer Locked memory for the wipes and the dissolve (8- or 16-bit, as the
///        display); the palette effects ignore it, and null draws nothing.
/// @param lpitch Bytes per row of `vbuffer`.
void Screen_Transitions(int effect, uint8_t* vbuffer, int lpitch);
/// One step of a palette effect applied to 256 entries in place, without waiting or
/// touching the display: for effects of a program's own pace.
/// @param effect #TRANSITION_FADE_BLACK, #TRANSITION_FADE_WHITE or a `TRANSITION_TINT_...`.
/// @param entries 256 entries; each keeps its flags byte.
/// @return 1, or 0 for any other effect or null `entries` (nothing changed).
int transition_palette_step(int effect, PALETTEENTRY* entries);
/// The lines of colour 0 that one step of a wipe draws, without waiting.
/// @param effect #TRANSITION_WIPE_SIDES, #TRANSITION_WIPE_TOP_BOTTOM or #TRANSITION_WIPE_ALL.
/// @param i The step: 0, 2, 4, ... below half the screen's width (half its height for the
///        top-and-bottom wipe); others draw nothing.
/// @param vbuffer Locked memory, 8- or 16-bit as the display.
/// @param lpitch Bytes per row of `vbuffer`.
void transition_wipe_step(int effect, int i, uint8_t* vbuffer, int lpitch);

/// @}
