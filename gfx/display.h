#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief The display device and its surfaces: bringing the display up and down, locks,
/// flips, fills, and surfaces and clippers of the program's own.

/// @defgroup display Display device and surfaces
/// @brief The display, its primary and back surfaces, off-screen surfaces, locks and flips.
///
/// DDraw_Init() brings up a primary (visible) surface and a back surface of the screen's
/// size. A frame is drawn into the back surface and shown with DDraw_Flip(). On an 8-bit
/// display each pixel is an index into the 256-entry palette (see @ref palette).
/// @{

constexpr int SCREEN_WIDTH = 640;   ///< Width of the screen the library is made for, in pixels.
constexpr int SCREEN_HEIGHT = 480;  ///< Height of the screen the library is made for, in pixels.
constexpr int SCREEN_BPP = 8;       ///< Bits per pixel of the library's usual display.

/// DDraw_Create_Surface() and Create_BOB() `mem_flags`: keep the surface in system memory
/// (every surface is; accepted as a hint).
constexpr int DDSCAPS_SYSTEMMEMORY = 0x800;
/// DDraw_Create_Surface() and Create_BOB() `mem_flags`: a hint only; every surface is in
/// system memory.
constexpr int DDSCAPS_VIDEOMEMORY = 0x4000;

/// The display device, made by DDraw_Init().
extern platform::DisplayDevice* lpdd;
/// The visible surface. Shown through the device palette on an 8-bit display; what is
/// drawn into it (locked, see DDraw_Lock_Primary_Surface()) shows at once.
extern platform::Surface* lpddsprimary;
/// The surface frames are drawn into, the screen's size; DDraw_Flip() shows it.
extern platform::Surface* lpddsback;
/// The device palette of an 8-bit display; null on a 16-bit one. Change it through
/// Set_Palette_Entry() and Set_Palette(), which keep #palette in step.
extern platform::Palette* lpddpal;
/// The working copy of the device palette: red, green, blue and flags of each of the 256
/// entries. DDraw_Init() of an 8-bit display fills it (from PALDATA2.PAL in the working
/// folder if there is one, else all black).
extern PALETTEENTRY palette[256];
/// The clipper of the back surface, made by DDraw_Init(): sprites, fills and rectangles
/// drawn into the back surface are cut to the whole screen.
extern platform::Clipper* lpddclipper;
/// Windowed display only: the clipper of the primary surface, bound to the main window.
extern platform::Clipper* lpddclipperwin;
/// Memory of the primary surface while DDraw_Lock_Primary_Surface() holds it locked
/// (row 0); null while unlocked.
extern uint8_t* primary_buffer;
/// Bytes per row of #primary_buffer; 0 while unlocked.
extern int32_t primary_lpitch;
/// Memory of the back surface while DDraw_Lock_Back_Surface() holds it locked (row 0);
/// null while unlocked.
extern uint8_t* back_buffer;
/// Bytes per row of #back_buffer; 0 while unlocked.
extern int32_t back_lpitch;
/// Width of the display in pixels, as given to DDraw_Init() (640 before it).
extern int32_t screen_width;
/// Height of the display in pixels, as given to DDraw_Init() (480 before it).
extern int32_t screen_height;
/// Bits per pixel of the display, as given to DDraw_Init() (8 before it).
extern int32_t screen_bpp;
/// Nonzero when DDraw_Init() put the display in the main window rather than full screen.
extern int32_t screen_windowed;
/// Pixel format the display reports: 8 on an 8-bit display, 16 for 5.6.5 pixels, 15 for
/// 5.5.5 pixels (16 before DDraw_Init()). Load_Bitmap_File() packs 24-bit pictures by it.
extern int32_t dd_pixel_format;
/// @var min_clip_x
/// The clip rectangle's left column, inclusive: 0 after DDraw_Init(). The four clip
/// bounds confine the clipped lines, HLine(), VLine(), the triangles, the polygon fill
/// and Move_BOB(), which read them at every call; set them to draw into a part of the
/// screen.
/// @var max_clip_x
/// The clip rectangle's right column, inclusive: #screen_width - 1 after DDraw_Init().
extern int32_t min_clip_x, max_clip_x;
/// @var min_clip_y
/// The clip rectangle's top row, inclusive: 0 after DDraw_Init().
/// @var max_clip_y
/// The clip rectangle's bottom row, inclusive: #screen_height - 1 after DDraw_Init().
extern int32_t min_clip_y, max_clip_y;
/// @var window_client_x0
/// Windowed display: the column in the main window where the picture starts, from the
/// window's left edge (0 unless the program sets it).
/// @var window_client_y0
/// Windowed display: the row in the main window where the picture starts, from the
/// window's top edge (0 unless the program sets it).
extern int32_t window_client_x0, window_client_y0;
/// The 16-bit colour packer that matches #dd_pixel_format: RGB16Bit565() or
/// RGB16Bit555(). Set by DDraw_Init(); null before it.
extern uint16_t (*RGB16Bit)(int32_t r, int32_t g, int32_t b);
/// What the last lock made by DDraw_Lock_Surface(), DDraw_Lock_Primary_Surface() or
/// DDraw_Lock_Back_Surface() handed out: `pixels`, `pitch`, `width`, `height` (all zero
/// after a failed lock).
extern platform::LockInfo ddsd;
/// Scratch: the capability DDraw_Init() used to find the back buffer.
extern uint32_t ddscaps;

/// Brings the display up: a primary and a back surface of `width` × `height`, on an
/// 8-bit display a 256-entry palette (read from PALDATA2.PAL in the working folder if
/// there is one, else all black), both surfaces cleared to colour 0, the clip rectangle
/// set to the whole screen and #lpddclipper attached to the back surface.
///
/// The main window must exist first (the shell opens it before Game_Init()); without it
/// the call returns 0. Call once, before anything that uses the display, its surfaces or
/// its palette; DDraw_Shutdown() ends it.
/// @param width Screen width in pixels; programs on the library use 640.
/// @param height Screen height in pixels; programs on the library use 480.
/// @param bpp Bits per pixel: 8 (palette indices) or 16 (5.6.5 pixels).
/// @param windowed 0 for the usual display: full screen, or in a window of its own when
///        the program was started with `--windowed`. Nonzero puts the picture into the
///        main window on the desktop; DDraw_Flip() then copies instead of flipping.
/// @return 1, or 0 when the display cannot be brought up (what was made stays in the
///         globals, and DDraw_Shutdown() releases it).
int DDraw_Init(int width, int height, int bpp, int windowed);
/// Releases the clippers, the palette, both surfaces and the device, and forgets any
/// lock. Destroy sprites (Destroy_BOB()) and release surfaces made with
/// DDraw_Create_Surface() first. The handles keep their values but no longer work:
/// operations on them fail harmlessly. DDraw_Init() may bring the display up again.
/// @return Always 1.
int DDraw_Shutdown();
/// Makes a clipper with a list of rectangles and attaches it to a surface, so fills,
/// rectangles and sprites drawn into the surface are cut to those rectangles. The
/// caller owns the clipper; release it with DDraw_Release_Clipper() after the surface is
/// done with it. Needs DDraw_Init().
/// @param lpdds The surface to clip.
/// @param num_rects How many rectangles `clip_list` holds (0 clips everything away).
/// @param clip_list The rectangles (right and bottom edges exclusive); the clipper keeps
///        a copy.
/// @return The new clipper, or null when it cannot be made or attached.
platform::Clipper* DDraw_Attach_Clipper(platform::Surface* lpdds, int num_rects, const RECT* clip_list);
/// Makes an off-screen surface in the display's pixel format, with a colour key for
/// keyed copies (pixels of that value are transparent). The caller owns it; release it
/// with DDraw_Release_Surface() before DDraw_Shutdown(). Needs DDraw_Init().
/// @param width Width in pixels.
/// @param height Height in pixels.
/// @param mem_flags #DDSCAPS_SYSTEMMEMORY, #DDSCAPS_VIDEOMEMORY or 0: a placement hint.
/// @param color_key_value The transparent colour: a palette index or a 16-bit pixel.
/// @return The new surface, or null when it cannot be made.
platform::Surface* DDraw_Create_Surface(int width, int height, int mem_flags, uint16_t color_key_value = 0);
/// Copies a rectangle of one surface onto a rectangle of another, such as a picture of
/// one's own onto #lpddsback, stretching it (nearest pixel) when the sizes differ. The
/// destination's clipper cuts what is drawn. Both surfaces must be unlocked.
/// @param dest The surface copied into.
/// @param dest_rect Where it goes (right and bottom edges exclusive); null: all of `dest`.
/// @param source The surface copied from, of the same pixel format.
/// @param source_rect What is copied; null: all of `source`.
/// @param keyed Nonzero leaves `dest` unchanged where `source` has its colour key
///        (DDraw_Set_Color_Key()); 0 copies every pixel.
/// @return 1, or 0 when a surface is null or released, the formats differ, a rectangle is
///         empty, or `source_rect` reaches outside its surface (nothing is copied).
int DDraw_Blit_Surface(platform::Surface* dest, const RECT* dest_rect, platform::Surface* source,
                       const RECT* source_rect, int keyed);
/// Sets a surface's colour key: the pixel value a keyed DDraw_Blit_Surface() leaves out.
/// @param lpdds The surface.
/// @param color_key_value A palette index on an 8-bit surface, a packed pixel on a 16-bit one.
/// @return 1, or 0 when `lpdds` is null or released.
int DDraw_Set_Color_Key(platform::Surface* lpdds, uint16_t color_key_value);
/// Releases a surface made with DDraw_Create_Surface(); the handle no longer works after.
/// @param lpdds The surface.
/// @return 1, or 0 when `lpdds` is null, already released, or one of the display's own
///         (#lpddsprimary, #lpddsback: DDraw_Shutdown() releases those).
int DDraw_Release_Surface(platform::Surface* lpdds);
/// Releases a clipper made with DDraw_Attach_Clipper(). The surface it is attached to
/// goes on being cut by it until another clipper is attached there or the surface is
/// released.
/// @param clipper The clipper.
/// @return 1, or 0 when `clipper` is null, already released, or one the display holds
///         (#lpddclipper, #lpddclipperwin: DDraw_Shutdown() releases those).
int DDraw_Release_Clipper(platform::Clipper* clipper);
/// Shows the back surface. Full screen the primary and back surfaces swap their
/// contents, so afterwards the back surface holds the picture shown before: redraw all
/// of it each frame. A windowed display copies the back surface into the main window.
/// Both surfaces must be unlocked.
/// @return 1, or 0 while the primary or the back surface is locked (nothing is shown) or
///         when the picture cannot be shown.
int DDraw_Flip();
/// Waits until the display's next refresh begins.
/// @return Always 1.
int DDraw_Wait_For_Vsync();
/// Fills a surface, or a rectangle of it, with one colour, cut by the surface's clipper.
/// @param lpdds The surface, such as #lpddsback.
/// @param color A palette index on an 8-bit surface, a packed pixel on a 16-bit one.
/// @param client The rectangle to fill (right and bottom edges exclusive); null fills
///        the whole surface.
/// @return Always 1.
int DDraw_Fill_Surface(platform::Surface* lpdds, uint16_t color, const RECT* client = nullptr);
/// Locks a surface and returns its memory, for drawing with the raster routines; pair
/// each lock with DDraw_Unlock_Surface(). For the primary and back surfaces use their own
/// lock functions, which publish the memory in the globals.
/// @param lpdds The surface.
/// @param lpitch Receives the bytes per row (0 when the lock fails); may be null.
/// @return The memory of row 0, or null when `lpdds` is null or the lock fails.
uint8_t* DDraw_Lock_Surface(platform::Surface* lpdds, int* lpitch);
/// Unlocks a surface locked with DDraw_Lock_Surface().
/// @param lpdds The surface.
/// @return 1, or 0 when `lpdds` is null.
int DDraw_Unlock_Surface(platform::Surface* lpdds);
/// Locks the primary surface and publishes its memory in #primary_buffer and
/// #primary_lpitch; what is drawn into it shows at once. Locks do not nest: while it is
/// locked, a second call returns the same memory, and one unlock releases it.
/// @return The memory of row 0, or null when the lock fails.
uint8_t* DDraw_Lock_Primary_Surface();
/// Unlocks the primary surface and sets #primary_buffer to null and #primary_lpitch to 0.
/// @return 1, or 0 when it was not locked.
int DDraw_Unlock_Primary_Surface();
/// Locks the back surface and publishes its memory in #back_buffer and #back_lpitch. Locks
/// do not nest: while it is locked, a second call returns the same memory, and one
/// unlock releases it.
/// @return The memory of row 0, or null when the lock fails.
uint8_t* DDraw_Lock_Back_Surface();
/// Unlocks the back surface and sets #back_buffer to null and #back_lpitch to 0.
/// @return 1, or 0 when it was not locked.
int DDraw_Unlock_Back_Surface();
/// Packs a colour into a 5.6.5 pixel: red in bits 11–15, green in 5–10, blue in 0–4.
/// @param r,g,b Intensities 0–255.
/// @return The 16-bit pixel.
uint16_t RGB16Bit565(int32_t r, int32_t g, int32_t b);
/// Packs a colour into a 5.5.5 pixel: red in bits 10–14, green in 5–9, blue in 0–4.
/// @param r,g,b Intensities 0–255.
/// @return The 16-bit pixel (bit 15 zero).
uint16_t RGB16Bit555(int32_t r, int32_t g, int32_t b);
/// Stores one 16-bit value into consecutive words of memory (a run of 16-bit pixels).
/// @param dest_ptr The first word; any alignment.
/// @param value The value to store.
/// @param num_words How many words; 0 or less stores nothing.
void Mem_Set_WORD(void* dest_ptr, uint16_t value, int32_t num_words);

/// @}
