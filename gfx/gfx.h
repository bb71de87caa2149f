#pragma once

#include <reef/gfx/bitmap.h>
#include <reef/gfx/display.h>
#include <reef/gfx/error_log.h>
#include <reef/gfx/palette.h>
#include <reef/gfx/random.h>
#include <reef/gfx/raster.h>
#include <reef/gfx/sprite.h>
#include <reef/gfx/text.h>
#include <reef/gfx/transitions.h>
#include <reef/platform/error.h>

/// @file
/// @brief The graphics library, all of it: an 8-bit palettized (or 16-bit)
/// double-buffered display, palette effects, text, a frame clock, BMP files, images,
/// sprites, raster primitives and 2D geometry.
///
/// This header includes one header per subsystem; a program may include those it uses
/// instead:
///
/// | header | subsystem |
/// |---|---|
/// | `<reef/gfx/display.h>` | @ref display "the display device and its surfaces" |
/// | `<reef/gfx/palette.h>` | @ref palette "the palette, and palette files" |
/// | `<reef/gfx/bitmap.h>` | @ref bitmaps "bitmap files and images" |
/// | `<reef/gfx/sprite.h>` | @ref sprites "sprites" |
/// | `<reef/gfx/text.h>` | @ref text_clock "text and the frame clock" |
/// | `<reef/gfx/raster.h>` | @ref raster "raster primitives and geometry" |
/// | `<reef/gfx/transitions.h>` | @ref transitions "screen transitions" |
/// | `<reef/gfx/random.h>` | @ref random "random numbers" |
/// | `<reef/gfx/error_log.h>` | @ref error_log "the error log" |
///
/// Conventions:
/// - Functions return 1 for success and 0 for failure, or a pointer that is null on
///   failure.
/// - The display is 640 × 480 with 8 bits per pixel (palette indices), or 16 bits
///   (packed 5.6.5 pixels, see #RGB16Bit); names ending in 16 are the 16-bit forms.
/// - Raster routines draw into locked surface memory, given as a pointer to row 0 and a
///   pitch: the bytes from one row to the next (row y starts at pointer + y × pitch).
///   Lock the back surface with DDraw_Lock_Back_Surface(), which publishes
///   #back_buffer and #back_lpitch.
/// - Sprites, fills and text work on surfaces (#lpddsback), which need no lock.
/// - Functions that work on memory only (lines, fills, polygons, geometry, bitmap files
///   and images, palette files, colour scans, collisions) need no display.
///
/// Order of calls: the shell opens the main window; DDraw_Init() in Game_Init(); per
/// frame Start_Clock(), drawing, DDraw_Flip(), Wait_Clock(); DDraw_Shutdown() last in
/// Game_Shutdown(), after every sprite and surface made from the display is released.
