// Display service: a device with surfaces in system memory, palettes and clippers,
// under the graphics library, whose records hold these handles (lpdd, lpddsback, ...).
//
// Surfaces hold 8-bit palette indices or 16-bit packed pixels, rows `pitch` bytes
// apart (the pitch may exceed the row). The visible picture is the primary surface
// shown through the device palette; presenting it is the backend's job and happens
// by itself whenever the primary surface or its palette changed: a flip, or the primary
// unlocked after drawing into it, shows at once and paces as a page flip does (at most
// one picture a refresh: a program drawing faster waits there); other changes show at
// the next message taken or wait.
//
// Every operation takes the handles it was given back safely: a null or released
// handle makes it fail (false / null) and touches nothing. Each fallible operation
// can be made to fail by fault injection (platform/core/fault.h) under the name in its
// trailing comment.
#pragma once

#include <cstdint>

#include <reef/platform/types.h>

namespace platform {

/// @defgroup platform_display Display service
/// @brief Devices, surfaces, palettes, clippers and the visible picture.
/// @{

// --- Device -------------------------------------------------------------------

/// Makes a display device. Needs a backend with a display (any backend but the
/// window-less defaults of platform/core/platform.h).
/// @return The device, or null when none can be made.
DisplayDevice* display_create();  // fault: "display.create"
/// Ties the device to a window and chooses how the picture is shown.
/// @param device The device.
/// @param window A live window, normally `main_window_handle`.
/// @param fullscreen True: the device takes the whole screen and needs a mode
///        (display_set_mode()); false: the picture is a window on the desktop.
/// @return False for a window that is not live.
bool display_set_cooperative_level(DisplayDevice* device, Window* window,
                                   bool fullscreen);  // fault: "display.cooperative_level"
/// Sets the full-screen mode. Needs display_set_cooperative_level() first.
/// @param device The device.
/// @param width,height The screen size, 1 to 16384 pixels a side.
/// @param bpp Bits per pixel: 8 or 16, the only depths there are.
/// @return False for another depth or size, or a device without a window.
bool display_set_mode(DisplayDevice* device, int width, int height, int bpp);  // fault: "display.set_mode"
/// Blocks until the display's next refresh begins (no time at all when headless).
/// @param device The device.
void display_wait_vblank(DisplayDevice* device);
/// Releases the device with its palette and clippers; surfaces made from it stop
/// being shown.
/// @param device The device; null is harmless.
void display_release(DisplayDevice* device);

// --- Surfaces -----------------------------------------------------------------

/// Makes the device's primary (visible) surface, once per device. Full screen: the
/// screen in the display mode, with one back buffer when `flipping`. Windowed: the
/// whole desktop at `bpp` bits per pixel, of which the window shows a part.
/// @param device The device, its cooperative level (and, full screen, its mode) set.
/// @param flipping Full screen: make a back buffer for surface_flip().
/// @param bpp Windowed: 8 or 16 bits per pixel (full screen takes the mode's).
/// @return The surface, or null when the device has a primary already, has no mode, or
///         the depth is wrong.
Surface* display_create_primary(DisplayDevice* device, bool flipping, int bpp);  // fault: "surface.create_primary"
/// Makes an off-screen surface in the device's depth (8 bits before a mode is set),
/// cleared to 0.
/// @param device The device.
/// @param width,height The size, 1 to 16384 pixels a side.
/// @param mem_flags A placement hint only: every surface is in system memory.
/// @return The surface, or null for a bad size.
Surface* display_create_surface(DisplayDevice* device, int width, int height,
                                uint32_t mem_flags);  // fault: "surface.create"
/// The back buffer of a flipping primary surface, as a new reference (release it too).
/// @param primary The primary surface.
/// @return The back buffer, or null when the primary has none.
Surface* surface_get_back_buffer(Surface* primary);  // fault: "surface.back_buffer"
/// The surface's pixel format.
/// @param surface The surface.
/// @return Bits per pixel as reported: 8, 16 for 5.6.5 pixels, 15 for 5.5.5 pixels; 0
///         on failure.
int surface_pixel_format(Surface* surface);  // fault: "surface.pixel_format"
/// Sets the colour key: pixels of this value are skipped when the surface is copied
/// with `keyed` (surface_blt()).
/// @param surface The surface.
/// @param key A palette index, or a packed 16-bit pixel.
/// @return False for a bad handle.
bool surface_set_color_key(Surface* surface, uint32_t key);  // fault: "surface.color_key"
/// Locks a surface for direct access to its pixels. Locks count: each needs its
/// surface_unlock(), and a locked surface cannot be flipped.
/// @param surface The surface.
/// @param info Receives the pixels, pitch and size.
/// @return False for a bad handle.
bool surface_lock(Surface* surface, LockInfo& info);  // fault: "surface.lock"
/// Ends one lock of the surface; a changed primary surface shows once the last lock ends.
/// @param surface The surface.
/// @return False for a bad handle or a surface that is not locked.
bool surface_unlock(Surface* surface);
/// The size of a surface, without locking it.
/// @param surface The surface.
/// @param width,height Receive the size in pixels.
/// @return False for a bad handle (the sizes untouched).
bool surface_size(Surface* surface, int& width, int& height);
/// Fills a rectangle with one palette index or packed pixel, cut by an attached clipper.
/// @param surface The surface.
/// @param rect The rectangle (right and bottom exclusive); null: the whole surface.
/// @param color The index or packed pixel.
/// @return False for a bad handle.
bool surface_fill(Surface* surface, const RECT* rect, uint32_t color);  // fault: "surface.fill"
/// Copies a rectangle of one surface onto a rectangle of another, stretching
/// (nearest pixel) when the sizes differ. An attached clipper limits the destination,
/// and the source is cut in proportion.
/// @param dst The destination surface.
/// @param dst_rect The destination rectangle; null: all of `dst`.
/// @param src The source surface, of the same depth.
/// @param src_rect The source rectangle; null: all of `src`.
/// @param keyed Leave the destination unchanged where the source has its colour key.
/// @return False for a bad handle, surfaces of different depths, an empty rectangle, or
///         a source rectangle reaching outside its surface.
bool surface_blt(Surface* dst, const RECT* dst_rect, Surface* src, const RECT* src_rect,
                 bool keyed);  // fault: "surface.blt"
/// Shows the back buffer: the primary surface and its back buffer swap contents, and
/// each handle keeps its role.
/// @param primary A flipping primary surface.
/// @return False for a surface without a back buffer, or while either is locked.
bool surface_flip(Surface* primary);  // fault: "surface.flip"
/// Attaches a palette to a surface: an 8-bit primary surface is shown through it.
/// @param surface The surface.
/// @param palette The palette.
/// @return False for a bad handle.
bool surface_attach_palette(Surface* surface, Palette* palette);  // fault: "surface.attach_palette"
/// The 256 entries of the palette a surface is shown through: its own, else that of its
/// device's primary surface (which a back buffer or off-screen surface is shown through).
/// @param surface The surface.
/// @param entries Receives 256 entries.
/// @return False when the surface has no palette to be shown through.
bool surface_palette_entries(Surface* surface, PALETTEENTRY* entries);
/// Attaches a clipper, which then limits fills and copies into the surface.
/// @param surface The surface.
/// @param clipper The clipper; null detaches the one attached.
/// @return False for a bad handle.
bool surface_attach_clipper(Surface* surface, Clipper* clipper);  // fault: "surface.attach_clipper"
/// Releases one reference to a surface; the last release frees it.
/// @param surface The surface; null is harmless.
/// @return False for a null or released handle (nothing happens).
bool surface_release(Surface* surface);

// --- Palettes -----------------------------------------------------------------

/// Makes a 256-entry palette for an 8-bit display.
/// @param device The device.
/// @param entries The 256 starting entries.
/// @param all_entries True: all 256 are the program's. False (a windowed display): the
///        first and last ten are kept by the system and come out as given only where
///        flagged #PC_EXPLICIT.
/// @return The palette, or null for a bad handle.
Palette* display_create_palette(DisplayDevice* device, const PALETTEENTRY* entries,
                                bool all_entries);  // fault: "palette.create"
/// Changes entries; a primary surface shown through the palette recolours at once.
/// @param palette The palette.
/// @param first The first entry, 0–255.
/// @param count Entries to change; `first + count` at most 256.
/// @param entries The new entries.
/// @return False for a bad handle or range.
bool palette_set_entries(Palette* palette, int first, int count,
                         const PALETTEENTRY* entries);  // fault: "palette.set_entries"
/// Reads entries.
/// @param palette The palette.
/// @param first The first entry, 0–255.
/// @param count Entries to read; `first + count` at most 256.
/// @param entries Receives them.
/// @return False for a bad handle or range.
bool palette_get_entries(Palette* palette, int first, int count,
                         PALETTEENTRY* entries);  // fault: "palette.get_entries"
/// Releases a palette.
/// @param palette The palette; null is harmless.
void palette_release(Palette* palette);

// --- Clippers -----------------------------------------------------------------

/// Makes a clipper with an empty clip list.
/// @param device The device.
/// @return The clipper, or null for a bad handle.
Clipper* display_create_clipper(DisplayDevice* device);  // fault: "clipper.create"
/// Sets the rectangles the clipper lets through; it keeps its own copy.
/// @param clipper The clipper.
/// @param rects The rectangles (right and bottom exclusive).
/// @param count How many; 0 lets nothing through.
/// @param bounds A rectangle holding them all.
/// @return False for a bad handle or a negative count.
bool clipper_set_clip_list(Clipper* clipper, const RECT* rects, int count,
                           const RECT& bounds);  // fault: "clipper.set_clip_list"
/// Clips to a window's visible area instead of a list.
/// @param clipper The clipper.
/// @param window A live window.
/// @return False for a bad handle or a window that is not live.
bool clipper_set_window(Clipper* clipper, Window* window);  // fault: "clipper.set_window"
/// The clip list as last set.
/// @param clipper The clipper.
/// @param rects Receives at most `capacity` rectangles; may be null with `capacity` 0.
/// @param capacity The room in `rects`.
/// @param bounds Receives the bounding rectangle; may be null.
/// @return The number of rectangles in the list (which may exceed `capacity`); 0 for a
///         bad handle.
int clipper_get_clip_list(Clipper* clipper, RECT* rects, int capacity, RECT* bounds);
/// Releases the program's clipper: the handle no longer works, and a surface it is
/// attached to goes on being clipped by it until another clipper is attached there or
/// the surface is released.
/// @param clipper The clipper; null is harmless.
/// @return False for a null or released handle (nothing happens).
bool clipper_release(Clipper* clipper);

// --- The visible picture ------------------------------------------------------

/// The desktop's size, which a windowed primary surface has (1024 × 768 when headless).
/// @param width,height Receive the size in pixels.
void display_desktop_size(int& width, int& height);
/// The size of the visible picture.
/// @param width,height Receive the size: the screen mode's, or the window's part of the
///        desktop when windowed.
/// @return False when nothing is shown.
bool display_visible_size(int& width, int& height);
/// Copies the visible picture as 8-bit RGB triples, row after row (a screenshot).
/// @param rgb Receives `width` × `height` × 3 bytes.
/// @param width,height The size display_visible_size() gives.
/// @return False when nothing is shown or the size differs.
bool display_capture(uint8_t* rgb, int width, int height);
/// Presents a pending change when the backend is ready for another picture. The message
/// pump and the clock call it, so a change never waits longer than one refresh.
void display_service();

/// @}

} // namespace platform
