// The graphics library: an 8-bit palettized (or 16-bit) double-buffered display,
// palette effects, text, a frame clock, BMP files, images, sprites, raster primitives
// and 2D geometry. One header for all of it, in sections.
//
// Conventions: functions return 1 for success and 0 for failure (or a null handle);
// raster routines draw into locked surface memory given as a pointer to row 0 and a
// pitch in bytes; names ending in 16 are the 16-bit-pixel forms. Memory-only functions
// (lines, fills, polygons, math, bitmap files and images, palette files, scans and
// collisions) work without a display.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gfx/random.h"
#include "platform/display.h"
#include "platform/types.h"

/// @file
/// @brief The graphics library: display, palette, text and clock, transitions, palette
/// file and error log, bitmap files, images, sprites, raster primitives and geometry.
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

// ============================================================================
// Display device and surfaces
// ============================================================================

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
/// caller owns the clipper; release it with `platform::clipper_release` after the
/// surface is done with it. Needs DDraw_Init().
/// @param lpdds The surface to clip.
/// @param num_rects How many rectangles `clip_list` holds (0 clips everything away).
/// @param clip_list The rectangles (right and bottom edges exclusive); the clipper keeps
///        a copy.
/// @return The new clipper, or null when it cannot be made or attached.
platform::Clipper* DDraw_Attach_Clipper(platform::Surface* lpdds, int num_rects, const RECT* clip_list);
/// Makes an off-screen surface in the display's pixel format, with a colour key for
/// keyed copies (pixels of that value are transparent). The caller owns it; release it
/// with `platform::surface_release` before DDraw_Shutdown(). Needs DDraw_Init().
/// @param width Width in pixels.
/// @param height Height in pixels.
/// @param mem_flags #DDSCAPS_SYSTEMMEMORY, #DDSCAPS_VIDEOMEMORY or 0: a placement hint.
/// @param color_key_value The transparent colour: a palette index or a 16-bit pixel.
/// @return The new surface, or null when it cannot be made.
platform::Surface* DDraw_Create_Surface(int width, int height, int mem_flags, uint16_t color_key_value = 0);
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

// ============================================================================
// Palette
// ============================================================================

/// @defgroup palette Palette
/// @brief The 256 colours of an 8-bit display: entries, whole palettes, rotation and blinkers.
///
/// Changing an entry recolours every pixel of that index on the screen at once, without
/// redrawing. The functions keep the working copy #palette and the device palette
/// together; before DDraw_Init() and on 16-bit displays they change #palette only.
/// @{

/// Blink_Colors() command: take the first free slot for a new blinker.
constexpr int BLINK_ADD = 0;
/// Blink_Colors() command: free a blinker's slot.
constexpr int BLINK_DELETE = 1;
/// Blink_Colors() command: change a blinker's colours and phase lengths.
constexpr int BLINK_UPDATE = 2;
/// Blink_Colors() command: advance every blinker by one tick.
constexpr int BLINK_RUN = 3;

/// A blinker: one palette entry switched between two colours, a number of
/// Blink_Colors(#BLINK_RUN, ...) calls in each.
struct BLINKER_TYP {
    int32_t color_index;      ///< Palette entry the blinker drives.
    PALETTEENTRY on_color;    ///< Colour shown in the on phase.
    PALETTEENTRY off_color;   ///< Colour shown in the off phase (the first, after #BLINK_ADD).
    int32_t on_ticks;         ///< Run commands in the on phase (1 or less switches at every one).
    int32_t off_ticks;        ///< Run commands in the off phase.
    int32_t tick_count;       ///< Run commands counted in the current phase.
    int32_t blink_state;      ///< 0 free, 1 on, -1 off.
};

/// Sets one palette entry: the device palette and #palette together, so the screen
/// recolours at once.
/// @param color_index The entry, 0–255; others are ignored.
/// @param color The new colour (its flags byte is kept); null is ignored.
/// @return Always 1.
int Set_Palette_Entry(int color_index, const PALETTEENTRY* color);
/// Reads one entry of #palette.
/// @param color_index The entry, 0–255; others leave `color` untouched.
/// @param color Receives the colour.
/// @return Always 1.
int Get_Palette_Entry(int color_index, PALETTEENTRY* color);
/// Copies all 256 entries of #palette out.
/// @param sav_palette Receives 256 entries; null is ignored.
/// @return Always 1.
int Save_Palette(PALETTEENTRY* sav_palette);
/// Installs a whole palette: #palette and the device palette. A picture's colours go in
/// with `Set_Palette(picture.palette)` (see BITMAP_FILE_TAG).
/// @param set_palette 256 entries (may be #palette itself); null is ignored.
/// @return Always 1.
int Set_Palette(const PALETTEENTRY* set_palette);
/// Colour cycling: moves each entry of a range up by one place and the top one to the
/// bottom (entries X Y Z at 10..12 become Z X Y), then reads #palette back from the
/// device, so colours set by blinkers reach it too.
/// @param start_index The first entry of the range.
/// @param end_index The last entry of the range (inclusive). A range outside 0–255 or
///        ending before it starts is ignored.
/// @return Always 1.
int Rotate_Colors(int start_index, int end_index);
/// Drives a table of 256 blinkers. A blinker writes the device palette only, so
/// #palette keeps the colour it held until Rotate_Colors() reads the device back.
/// Typical use: add once, then one #BLINK_RUN a frame.
/// @param command #BLINK_ADD, #BLINK_DELETE, #BLINK_UPDATE or #BLINK_RUN.
/// @param new_light #BLINK_ADD: the blinker to copy into the table (it starts in its off
///        phase, its `tick_count` and `blink_state` are set anew). #BLINK_UPDATE: the new
///        colours and phase lengths. Not read by the other commands.
/// @param id The blinker, for #BLINK_DELETE and #BLINK_UPDATE.
/// @return #BLINK_ADD: the new blinker's id, or 1 when all 256 slots are taken (nothing
///         added). #BLINK_DELETE and #BLINK_UPDATE: `id`, or -1 when that slot holds no
///         blinker. #BLINK_RUN and other commands: 1.
int Blink_Colors(int command, BLINKER_TYP* new_light, int id);

/// @}

// ============================================================================
// Text and frame clock
// ============================================================================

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

// ============================================================================
// Screen transitions
// ============================================================================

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
/// screen has, chosen with Random_Int() (x, then y, for each), to 0; these three draw into the memory given, so
/// pass the locked primary surface (DDraw_Lock_Primary_Surface()) to watch them.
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

// ============================================================================
// Palette file and error log
// ============================================================================

/// @defgroup palette_file Palette file and error log
/// @brief A whole palette as a text file, and a log of diagnostic lines.
/// @{

/// The open error log, or null when none is open (then Write_Error() writes nothing).
extern FILE* fp_error;

/// Reads a palette text file: 256 records of four whole numbers, red, green, blue and
/// flags, separated by any white space (the format Save_Palette_To_File() writes). A
/// file that ends early, or stops being numbers, leaves the remaining fields as they were.
/// @param filename The file's path, relative to the working folder or absolute.
/// @param palette Receives 256 entries (any array, not only the global #palette).
/// @return 1, or 0 when the file cannot be opened (the array is untouched).
int Load_Palette_From_File(const char* filename, PALETTEENTRY* palette);
/// Writes a palette as text: each of the 256 records on a line of its own, "red green
/// blue flags", after a line break.
/// @param filename The file to create or overwrite.
/// @param palette 256 entries.
/// @return 1, or 0 when the file cannot be created.
int Save_Palette_To_File(const char* filename, const PALETTEENTRY* palette);
/// Opens the error log (closing one this library opened before) and writes its opening
/// line with the date and time.
/// @param filename The log file to create or overwrite; with `fp_override` only named in
///        the opening line.
/// @param fp_override A stream to log to instead of a file, such as stderr; null opens
///        `filename`.
/// @return 1, or 0 when the file cannot be created.
int Open_Error_File(const char* filename, FILE* fp_override = nullptr);
/// Writes one message to the error log, printf-style, flushed at once. Messages carry
/// their own line breaks. The display writes its pixel format here at DDraw_Init().
/// @param format The printf format; the message is cut at 79 characters.
/// @return 1, or 0 when no log is open or `format` is null.
int Write_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes the closing line and closes the log. The stream is closed unless it is stdout
/// or stderr, also when it was given to Open_Error_File().
/// @return 1, or 0 when no log was open.
int Close_Error_File();

/// @}

// ============================================================================
// Bitmap files
// ============================================================================

/// @defgroup bitmap_files Bitmap files
/// @brief BMP pictures read into memory, with their colour table.
///
/// Load_Bitmap_File() reads:
///
/// | pixels | stored as |
/// |---|---|
/// | 8-bit, palettised | uncompressed or run-length coded (RLE8); colour tables of any length, the rest black |
/// | 16-bit | uncompressed or with bit-field masks; values kept as stored |
/// | 24-bit | packed to 16 bits in the display's format at load time (0 on an 8-bit display) |
///
/// in files with information headers of 40, 108 or 124 bytes, rows padded to 4 bytes,
/// stored bottom-up or top-down, at most 16384 pixels a side. Other depths and
/// compressions, and files cut short or with malformed headers, are refused.
/// @{

#pragma pack(push, 2)
/// The 14-byte file header of a BMP file, as stored.
struct BITMAPFILEHEADER {
    uint16_t bfType;        ///< "BM" (0x4D42).
    uint32_t bfSize;        ///< The file's size as its writer gave it (not used).
    uint16_t bfReserved1;   ///< Not used.
    uint16_t bfReserved2;   ///< Not used.
    uint32_t bfOffBits;     ///< Offset of the pixel data from the start of the file.
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "the file header is 14 bytes");

/// The first 40 bytes of a BMP file's information header, as stored; in a loaded record
/// #biHeight is positive and #biBitCount 8 or 16, whatever the file held.
struct BITMAPINFOHEADER {
    uint32_t biSize;          ///< Bytes of the information header in the file (40, 108 or 124).
    int32_t biWidth;          ///< Pixels per row.
    int32_t biHeight;         ///< Rows.
    uint16_t biPlanes;        ///< 1.
    uint16_t biBitCount;      ///< Bits per pixel: 8 or 16 in a loaded record (24-bit pictures are packed to 16).
    uint32_t biCompression;   ///< 0 uncompressed, 1 run-length coded (8-bit), 3 bit fields (16-bit).
    uint32_t biSizeImage;     ///< Bytes of pixel data as stored (may be 0).
    int32_t biXPelsPerMeter;  ///< Horizontal resolution (not used).
    int32_t biYPelsPerMeter;  ///< Vertical resolution (not used).
    uint32_t biClrUsed;       ///< Entries of the colour table (0: all 256).
    uint32_t biClrImportant;  ///< Not used.
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header is 40 bytes");

/// A BMP picture in memory. Images (Load_Image_Bitmap()) and sprite frames
/// (Load_Frame_BOB()) are cut from it. Start from an all-zero record.
struct BITMAP_FILE_TAG {
    BITMAPFILEHEADER file_header;  ///< The file's header.
    BITMAPINFOHEADER info_header;  ///< Its information header: width, height and depth of #buffer.
    /// The colour table of an 8-bit picture, entries flagged `PC_NOCOLLAPSE`, ready for
    /// Set_Palette(); entries the file does not hold are black. Other depths leave it as
    /// it was.
    PALETTEENTRY palette[256];
    /// The pixels, top row first: `biHeight` rows of `biWidth` pixels of `biBitCount` / 8
    /// bytes, with nothing between rows. Heap memory owned by the record; null when empty.
    uint8_t* buffer;
};

/// A picture record for any depth; starts empty.
extern BITMAP_FILE_TAG bitmap8bit;
/// A picture record for any depth; starts empty. The game loads every picture through it.
extern BITMAP_FILE_TAG bitmap16bit;
/// A picture record for any depth; starts empty.
extern BITMAP_FILE_TAG bitmap24bit;

/// Reads a BMP file into a record, replacing the picture it held (see the table above for
/// the files it reads). Needs no display, except that a 24-bit picture is packed for the
/// display's pixel format: load it after DDraw_Init().
/// @param bitmap The record to fill.
/// @param filename The file's path, relative to the working folder or absolute.
/// @return 1, or 0 when the file is missing, not a BMP file of a kind listed above, or
///         cut short; a refused file leaves the record as it was.
int Load_Bitmap_File(BITMAP_FILE_TAG* bitmap, const char* filename);
/// Frees a record's pixels and sets its `buffer` to null; the headers and the palette
/// stay. Unload each picture once its images and frames are cut.
/// @param bitmap The record; an empty one (or null) is left as it is.
/// @return Always 1.
int Unload_Bitmap_File(BITMAP_FILE_TAG* bitmap);
/// Turns a block of rows upside down in place.
/// @param image The first byte of the first row.
/// @param bytes_per_line Bytes in one row.
/// @param height Number of rows.
/// @return 1, or 0 when `image` is null or a size is negative.
int Flip_Bitmap(uint8_t* image, int bytes_per_line, int height);

/// @}

// ============================================================================
// Bitmap images
// ============================================================================

/// @defgroup images Bitmap images
/// @brief Free-standing blocks of pixels cut from pictures and drawn into locked memory.
///
/// An image is created with its size, filled from a picture with Load_Image_Bitmap()
/// and drawn at its position with Draw_Bitmap(), opaquely or with colour 0 transparent.
/// Drawing does not clip: keep images inside the memory they are drawn into.
/// @{

/// BITMAP_IMAGE_TYP::attr flag: the image has been filled and may be drawn.
constexpr int BITMAP_LOADED = 128;

/// A free-standing image. Start from an all-zero record, or one Destroy_Bitmap() cleared.
struct BITMAP_IMAGE_TYP {
    int32_t state;      ///< 1 after Create_Bitmap(); not otherwise used.
    int32_t attr;       ///< #BITMAP_LOADED once filled by Load_Image_Bitmap() or Load_Image_Bitmap16().
    /// @var BITMAP_IMAGE_TYP::x
    /// Column where the top-left pixel is drawn.
    /// @var BITMAP_IMAGE_TYP::y
    /// Row where the top-left pixel is drawn.
    int32_t x, y;
    /// @var BITMAP_IMAGE_TYP::width
    /// Pixels per row.
    /// @var BITMAP_IMAGE_TYP::height
    /// Rows.
    int32_t width, height;
    int32_t num_bytes;  ///< Size of #buffer in bytes.
    int32_t bpp;        ///< Bits per pixel: 8 or 16.
    uint8_t* buffer;    ///< #height rows of #width pixels, top row first; owned by the record.
};

/// Makes an image: allocates its pixels, all 0. The record must be empty (a buffer it
/// holds is not freed).
/// @param image The record to fill.
/// @param x,y Where the image is drawn.
/// @param width,height Its size in pixels, 1 or more.
/// @param bpp 8 or 16.
/// @return 1, or 0 for a null record, a size of 0 or less, another depth, or too little
///         memory.
int Create_Bitmap(BITMAP_IMAGE_TYP* image, int x, int y, int width, int height, int bpp = 8);
/// Frees an image's pixels and clears the record to zero.
/// @param image The image.
/// @return 1, or 0 when `image` is null or holds no pixels.
int Destroy_Bitmap(BITMAP_IMAGE_TYP* image);
/// Draws an 8-bit image at its position into locked memory, without clipping.
/// @param source_bitmap The image, filled (#BITMAP_LOADED).
/// @param dest_buffer Locked 8-bit memory, row 0, such as #back_buffer.
/// @param lpitch Bytes per row of `dest_buffer`.
/// @param transparent 0 draws every pixel; any other value leaves the destination
///        unchanged under pixels of colour 0.
/// @return 1, or 0 when the image is not filled or not 8-bit, or a pointer is null.
int Draw_Bitmap(BITMAP_IMAGE_TYP* source_bitmap, uint8_t* dest_buffer, int lpitch, int transparent);
/// Draws a 16-bit image at its position into locked 16-bit memory, without clipping.
/// @param source_bitmap The image, filled (#BITMAP_LOADED).
/// @param dest_buffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row of `dest_buffer`.
/// @param transparent 0 draws every pixel; any other value leaves the destination
///        unchanged under pixels of value 0.
/// @return 1, or 0 when the image is not filled or not 16-bit, or a pointer is null.
int Draw_Bitmap16(BITMAP_IMAGE_TYP* source_bitmap, uint8_t* dest_buffer, int lpitch, int transparent);
/// Fills an 8-bit image from a loaded 8-bit picture and marks it #BITMAP_LOADED. Whatever
/// lies outside the picture comes out as 0.
/// @param image The image, created with its size.
/// @param bitmap The picture (Load_Bitmap_File()).
/// @param cx,cy With `mode` 0, the cell (cx, cy) of a sheet of image-sized cells framed
///        by one-pixel lines, starting at pixel (cx × (width + 1) + 1, cy × (height + 1)
///        + 1); otherwise the picture pixel of the image's top-left corner.
/// @param mode 0 for cells, any other value for a pixel position.
/// @return 1, or 0 when `image` is null, holds no pixels or is not 8-bit.
int Load_Image_Bitmap(BITMAP_IMAGE_TYP* image, BITMAP_FILE_TAG* bitmap, int cx, int cy, int mode);
/// Fills a 16-bit image from a loaded 16-bit picture, as Load_Image_Bitmap() does.
/// @param image The image, created with its size and 16 bits.
/// @param bitmap The picture.
/// @param cx,cy The cell (mode 0) or the pixel position.
/// @param mode 0 for cells, any other value for a pixel position.
/// @return 1, or 0 when `image` is null, holds no pixels or is not 16-bit.
int Load_Image_Bitmap16(BITMAP_IMAGE_TYP* image, BITMAP_FILE_TAG* bitmap, int cx, int cy, int mode);
/// Rotates an image sideways: each row moves `dx` pixels and what leaves one edge comes
/// back at the other.
/// @param image The image.
/// @param dx Pixels to the right (negative: to the left), taken modulo the width.
/// @param dy Not applied: images scroll sideways only.
/// @return 1, or 0 when `image` is null or both shifts are 0 (or, with a sideways
///         shift, the image holds no pixels).
int Scroll_Bitmap(BITMAP_IMAGE_TYP* image, int dx, int dy = 0);
/// Copies a rectangle of pixels from one image to another, cut to what lies inside both.
/// @param dest_bitmap The image copied into.
/// @param dest_x,dest_y Where the rectangle goes in it.
/// @param source_bitmap The image copied from, of the same depth.
/// @param source_x,source_y The rectangle's top-left pixel in it.
/// @param width,height The rectangle's size in pixels.
/// @return 1, or 0 when an image is null or the depths differ.
int Copy_Bitmap(BITMAP_IMAGE_TYP* dest_bitmap, int dest_x, int dest_y, BITMAP_IMAGE_TYP* source_bitmap,
                int source_x, int source_y, int width, int height);
/// Copies the cell (cx, cy) of an 8-bit sheet straight into an 8-bit surface, the cell
/// being the surface's size (framed as for Load_Image_Bitmap()). The surface is locked
/// and unlocked here; whatever lies outside the picture comes out as 0.
/// @param bitmap The picture.
/// @param lpdds The surface, unlocked.
/// @param cx,cy The cell.
/// @return Always 1 (nothing is copied when the surface cannot be locked).
int Scan_Image_Bitmap(BITMAP_FILE_TAG* bitmap, platform::Surface* lpdds, int cx, int cy);

/// @}

// ============================================================================
// Sprites
// ============================================================================

/// @defgroup sprites Sprites
/// @brief Movable pictures with frames and animation sequences, their motion and collisions.
///
/// A sprite (#BOB_TYP) has up to 64 frames, each a surface of the display, and up to 16
/// animation sequences. Create it with Create_BOB(), fill its frames with
/// Load_Frame_BOB(), then each frame Move_BOB(), Animate_BOB() and Draw_BOB(); destroy it
/// with Destroy_BOB() before DDraw_Shutdown().
/// @{

constexpr int MAX_BOB_FRAMES = 64;      ///< Frames a sprite can have.
constexpr int MAX_BOB_ANIMATIONS = 16;  ///< Animation sequences a sprite can have.

/// Animation (Animate_BOB()) keeps frame 0.
constexpr int BOB_SINGLE_FRAME = 1;
/// Animation steps through all frames in turn.
constexpr int BOB_MULTI_FRAME = 2;
/// Animation plays the sequence BOB_TYP::cur_anim.
constexpr int BOB_MULTI_ANIM = 4;
/// A sequence stops on its last entry and sets BOB_TYP::anim_done, instead of starting again.
constexpr int BOB_ANIM_ONE_SHOT = 8;
/// The sprite is drawn (Hide_BOB() and Show_BOB() change it).
constexpr int BOB_VISIBLE = 16;
/// Move_BOB() turns the velocity round at the clip rectangle's edges.
constexpr int BOB_BOUNCE = 32;
/// Move_BOB() brings a sprite that left the clip rectangle back at the opposite edge.
constexpr int BOB_WRAP = 64;
/// Set once a frame has been loaded; not read by the library.
constexpr int BOB_LOADED = 128;
/// The record is a Clone_BOB() copy that shares its parent's frames and sequences.
constexpr int BOB_CLONE = 256;

/// A sprite. Start from an all-zero record (a global, or `BOB_TYP diver{};`).
struct BOB_TYP {
    int32_t state;              ///< 1 after Create_BOB(); not otherwise used.
    int32_t anim_done;          ///< Set to 1 when a one-shot sequence reaches its end; never cleared by the library.
    int32_t attr;               ///< `BOB_...` flags.
    /// @var BOB_TYP::x
    /// Column of the top-left corner on the surface drawn into.
    /// @var BOB_TYP::y
    /// Row of the top-left corner.
    float x, y;
    /// @var BOB_TYP::xv
    /// Added to #x by each Move_BOB().
    /// @var BOB_TYP::yv
    /// Added to #y by each Move_BOB().
    float xv, yv;
    /// @var BOB_TYP::width
    /// Frame width in pixels.
    /// @var BOB_TYP::height
    /// Frame height in pixels.
    int32_t width, height;
    int32_t extra_width;        ///< Columns added to each frame surface (not drawn); set before Create_BOB().
    int32_t bpp;                ///< Bits per pixel as given to Create_BOB() (frames have the display's).
    /// @var BOB_TYP::timer_a
    /// For the program's own use; zeroed by Create_BOB().
    /// @var BOB_TYP::timer_b
    /// For the program's own use; zeroed by Create_BOB().
    int32_t timer_a, timer_b;
    /// @var BOB_TYP::timer_a_max
    /// For the program's own use; zeroed by Create_BOB().
    /// @var BOB_TYP::timer_b_max
    /// For the program's own use; zeroed by Create_BOB().
    int32_t timer_a_max, timer_b_max;
    int32_t user_ints[16];      ///< For the program's own use; never touched by the library.
    float user_floats[16];      ///< For the program's own use; never touched by the library.
    int32_t cur_frame;          ///< The frame drawn.
    int32_t num_frames;         ///< Frames created.
    int32_t cur_anim;           ///< The sequence #BOB_MULTI_ANIM plays.
    int32_t anim_ticks;         ///< Animate_BOB() calls counted towards #anim_speed.
    int32_t anim_pos;           ///< Position in the current sequence.
    int32_t anim_speed;         ///< Animate_BOB() calls per animation step (0 or 1: every call).
    int32_t* anim_seqs[MAX_BOB_ANIMATIONS];  ///< Sequences of frame indices, each ended by -1; null where there is none.
    platform::Surface* frames[MAX_BOB_FRAMES];  ///< One surface per frame; null where there is none.
};

/// Makes a sprite: sets its fields and creates its frame surfaces in the display's pixel
/// format, with a colour key that makes pixels of `color_key_value` transparent. Needs
/// DDraw_Init(). The record must be empty or destroyed (what it held is not released).
/// @param bob The record; must not be null.
/// @param x,y Position of the top-left corner.
/// @param width,height Frame size in pixels.
/// @param num_frames Frames to create, 0 to #MAX_BOB_FRAMES.
/// @param attr `BOB_...` flags, such as #BOB_VISIBLE | #BOB_MULTI_ANIM.
/// @param mem_flags #DDSCAPS_SYSTEMMEMORY, #DDSCAPS_VIDEOMEMORY or 0: a hint.
/// @param color_key_value The transparent colour.
/// @param bpp Stored in the record; frames always have the display's depth.
/// @return 1, or 0 when `num_frames` is out of range or a frame surface cannot be made
///         (the frames made so far stay for Destroy_BOB() to release).
int Create_BOB(BOB_TYP* bob, int x, int y, int width, int height, int num_frames, int attr, int mem_flags = 0,
               uint16_t color_key_value = 0, int bpp = 8);
/// Copies a sprite into another record, marked #BOB_CLONE, that shares its frames and
/// sequences: position, velocity, flags and animation are the clone's own. Frames loaded
/// into either later show in both; a sequence either loads later is its own. The shared
/// frames and sequences last until the last of the sprites that share them is destroyed,
/// in any order.
/// @param source The sprite to copy.
/// @param dest The record to fill: empty or destroyed (what it held is not released).
/// @return 1, or 0 when a pointer is null or both are the same record.
int Clone_BOB(BOB_TYP* source, BOB_TYP* dest);
/// Releases a sprite's frames and sequences, except those a parent or clone still
/// shares, and clears their references, so destroying a record twice is harmless. Call
/// before DDraw_Shutdown().
/// @param bob The sprite.
/// @return 1, or 0 when `bob` is null.
int Destroy_BOB(BOB_TYP* bob);
/// Draws a sprite's current frame at its position with one colour-keyed copy, cut by the
/// destination's clipper (the back surface's cuts to the screen). Each edge of the
/// rectangle is truncated on its own, so a fractional position can draw the frame a
/// column or row narrower.
/// @param bob The sprite.
/// @param dest The surface drawn into, such as #lpddsback.
/// @return 1, also when the sprite is hidden (nothing drawn); 0 when `bob` is null, its
///         #BOB_TYP::cur_frame names no created frame, or the copy fails.
int Draw_BOB(BOB_TYP* bob, platform::Surface* dest);
/// Draws a sprite stretched to `swidth` × `sheight`, each pixel taking the frame pixel
/// under its centre; otherwise as Draw_BOB().
/// @param bob The sprite.
/// @param swidth,sheight The size drawn, in pixels.
/// @param dest The surface drawn into.
/// @return As Draw_BOB().
int Draw_Scaled_BOB(BOB_TYP* bob, int swidth, int sheight, platform::Surface* dest);
/// Draw_BOB() for 16-bit displays (the same function).
/// @param bob The sprite.
/// @param dest The surface drawn into.
/// @return As Draw_BOB().
int Draw_BOB16(BOB_TYP* bob, platform::Surface* dest);
/// Draw_Scaled_BOB() for 16-bit displays (the same function).
/// @param bob The sprite.
/// @param swidth,sheight The size drawn, in pixels.
/// @param dest The surface drawn into.
/// @return As Draw_BOB().
int Draw_Scaled_BOB16(BOB_TYP* bob, int swidth, int sheight, platform::Surface* dest);
/// Fills one frame of a sprite from a loaded 8-bit picture and sets #BOB_LOADED.
/// Whatever lies outside the picture comes out as 0.
/// @param bob The sprite.
/// @param bitmap The picture (Load_Bitmap_File()), 8-bit.
/// @param frame The frame, below BOB_TYP::num_frames.
/// @param cx,cy With `mode` 0, the cell (cx, cy) of a sheet of frame-sized cells framed by
///        one-pixel lines, starting at pixel (cx × (width + 1) + 1, cy × (height + 1) + 1);
///        otherwise the picture pixel of the frame's top-left corner.
/// @param mode 0 for cells, any other value for a pixel position.
/// @return 1, or 0 when a pointer is null, the frame does not exist, the picture is not
///         8-bit, or the frame cannot be locked.
int Load_Frame_BOB(BOB_TYP* bob, BITMAP_FILE_TAG* bitmap, int frame, int cx, int cy, int mode);
/// Fills one frame from a loaded 16-bit picture, as Load_Frame_BOB() does (16-bit
/// display).
/// @param bob The sprite.
/// @param bitmap The picture, 16-bit.
/// @param frame The frame, below BOB_TYP::num_frames.
/// @param cx,cy The cell (mode 0) or the pixel position.
/// @param mode 0 for cells, any other value for a pixel position.
/// @return 1, or 0 when a pointer is null, the frame does not exist, the picture is not
///         16-bit, the frames are 8-bit, or the frame cannot be locked.
int Load_Frame_BOB16(BOB_TYP* bob, BITMAP_FILE_TAG* bitmap, int frame, int cx, int cy, int mode);
/// Stores an animation sequence: a copy of the frame indices, ended by -1. A sequence the
/// sprite held in that slot is replaced (a parent or clone that shares it keeps it).
/// @param bob The sprite.
/// @param anim_index The slot, 0 to #MAX_BOB_ANIMATIONS - 1.
/// @param num_frames Entries in `sequence`.
/// @param sequence The frame indices, in the order they are shown; copied.
/// @return 1, or 0 for a null sprite, a slot out of range, a negative count, a null
///         sequence or too little memory.
int Load_Animation_BOB(BOB_TYP* bob, int anim_index, int num_frames, const int* sequence);
/// Places a sprite.
/// @param bob The sprite.
/// @param x,y The top-left corner.
/// @return 1, or 0 when `bob` is null.
int Set_Pos_BOB(BOB_TYP* bob, int x, int y);
/// Sets a sprite's velocity, the pixels Move_BOB() adds.
/// @param bob The sprite.
/// @param xv,yv Pixels per Move_BOB() call, right and down.
/// @return 1, or 0 when `bob` is null.
int Set_Vel_BOB(BOB_TYP* bob, int xv, int yv);
/// Sets how many Animate_BOB() calls make one animation step.
/// @param bob The sprite.
/// @param speed Calls per step; 0 or 1 steps at every call.
/// @return 1, or 0 when `bob` is null.
int Set_Anim_Speed_BOB(BOB_TYP* bob, int speed);
/// Chooses the sequence #BOB_MULTI_ANIM plays, from its start. The shown frame changes at
/// the next animation step, which shows the sequence's second entry.
/// @param bob The sprite.
/// @param anim_index The sequence's slot.
/// @return 1, or 0 when `bob` is null.
int Set_Animation_BOB(BOB_TYP* bob, int anim_index);
/// Hides a sprite: Draw_BOB() draws nothing.
/// @param bob The sprite.
/// @return 1, or 0 when `bob` is null.
int Hide_BOB(BOB_TYP* bob);
/// Shows a hidden sprite again.
/// @param bob The sprite.
/// @return 1, or 0 when `bob` is null.
int Show_BOB(BOB_TYP* bob);
/// Does nothing.
/// @return Always 1.
int Scroll_BOB();

/// One animation call; the first of these flags decides: #BOB_SINGLE_FRAME shows frame 0;
/// #BOB_MULTI_FRAME steps through all frames in turn; #BOB_MULTI_ANIM steps through the
/// sequence BOB_TYP::cur_anim, starting again at its end, or with #BOB_ANIM_ONE_SHOT
/// staying on its last entry and setting BOB_TYP::anim_done. A step happens every
/// BOB_TYP::anim_speed calls; a missing or empty sequence keeps the current frame. Call
/// once a frame.
/// @param bob The sprite.
/// @return 1, or 0 when `bob` is null.
int Animate_BOB(BOB_TYP* bob);
/// Adds the velocity to the position. With #BOB_WRAP, a sprite wholly past an edge of the
/// clip rectangle comes back at the opposite edge; otherwise with #BOB_BOUNCE, the
/// velocity turns round when the sprite crosses an edge (the position is not corrected).
/// Call once a frame.
/// @param bob The sprite.
/// @return 1, or 0 when `bob` is null.
int Move_BOB(BOB_TYP* bob);
/// Whether two sprites touch: boxes of about three quarters of each sprite's width and
/// height, from its top-left corner, overlap. Flags, visibility and frames play no part.
/// @param bob1,bob2 The sprites.
/// @return 1 when they overlap; 0 when they do not or a pointer is null.
int Collision_BOBS(BOB_TYP* bob1, BOB_TYP* bob2);
/// Whether two rectangles touch, tested as Collision_BOBS() tests sprites.
/// @param x1,y1 The first rectangle's top-left corner.
/// @param w1,h1 Its size.
/// @param x2,y2 The second rectangle's top-left corner.
/// @param w2,h2 Its size.
/// @return 1 when the shrunk boxes overlap, else 0.
int Collision_Test(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
/// Whether locked 8-bit memory holds a colour in a range inside a rectangle. The corners
/// are brought inside the screen (not the clip rectangle) and are not exchanged.
/// @param x1,y1 The top-left corner.
/// @param x2,y2 The bottom-right corner, inclusive.
/// @param scan_start,scan_end The colours looked for: `scan_start` to `scan_end`, inclusive.
/// @param scan_buffer Locked memory of the screen's size, row 0, such as #back_buffer.
/// @param scan_lpitch Bytes per row of `scan_buffer`.
/// @return 1 as soon as such a pixel is found, else 0 (also for a null buffer).
int Color_Scan(int x1, int y1, int x2, int y2, uint8_t scan_start, uint8_t scan_end, uint8_t* scan_buffer,
               int scan_lpitch);
/// Whether locked 16-bit memory holds either of two pixel values inside a rectangle,
/// clamped as Color_Scan() does. Values between the two do not count.
/// @param x1,y1 The top-left corner.
/// @param x2,y2 The bottom-right corner, inclusive.
/// @param scan_start,scan_end The two values looked for.
/// @param scan_buffer Locked 16-bit memory of the screen's size, row 0.
/// @param scan_lpitch Bytes per row of `scan_buffer`.
/// @return 1 as soon as such a pixel is found, else 0 (also for a null buffer).
int Color_Scan16(int x1, int y1, int x2, int y2, uint16_t scan_start, uint16_t scan_end, uint8_t* scan_buffer,
                 int scan_lpitch);

/// @}

// ============================================================================
// Lines, pixels and clipping
// ============================================================================

/// @defgroup raster Lines, pixels and clipping
/// @brief Pixels, lines, runs and rectangles in locked memory, and clipping to the clip rectangle.
///
/// The 8-bit forms write palette indices (the colour's low 8 bits), the 16-bit forms
/// 16-bit pixels from #RGB16Bit (the colour's low 16 bits). Lines include both
/// endpoints; drawn the other way round, a line may pick other pixels.
/// @{

/// Clips a line to the clip rectangle (#min_clip_x .. #max_clip_x, #min_clip_y ..
/// #max_clip_y) without drawing.
/// @param x1,y1 The first endpoint; replaced by the clipped one.
/// @param x2,y2 The second endpoint; replaced by the clipped one.
/// @return 1 when some of the line lies inside (the endpoints now do); 0 when nothing
///         does (the endpoints are unchanged).
int Clip_Line(int& x1, int& y1, int& x2, int& y2);
/// Draws the part of a line inside the clip rectangle.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Clip_Line(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch);
/// Draws the part of a line inside the clip rectangle into 16-bit memory.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A 16-bit pixel.
/// @param dest_buffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Clip_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch);
/// Draws a line without clipping: keep both endpoints inside the memory.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A palette index.
/// @param vb_start Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Line(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch);
/// Draws a line into 16-bit memory without clipping: keep both endpoints inside it.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A 16-bit pixel.
/// @param vb_start Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch);
/// Sets one pixel, without clipping: keep it inside the memory.
/// @param x,y The pixel.
/// @param color A palette index.
/// @param video_buffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Pixel(int x, int y, int color, uint8_t* video_buffer, int lpitch);
/// Sets one 16-bit pixel, without clipping: keep it inside the memory.
/// @param x,y The pixel.
/// @param color A 16-bit pixel.
/// @param video_buffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Pixel16(int x, int y, int color, uint8_t* video_buffer, int lpitch);
/// Draws a horizontal run, both ends included, cut to the clip rectangle.
/// @param x1,x2 The end columns, in either order.
/// @param y The row.
/// @param color A palette index.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
void HLine(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch);
/// Draws a horizontal run of 16-bit pixels, both ends included, cut to the clip rectangle.
/// @param x1,x2 The end columns, in either order.
/// @param y The row.
/// @param color A 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
void HLine16(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch);
/// Draws a vertical run, both ends included, cut to the clip rectangle.
/// @param y1,y2 The end rows, in either order.
/// @param x The column.
/// @param color A palette index.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
void VLine(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch);
/// Draws a vertical run of 16-bit pixels, both ends included, cut to the clip rectangle.
/// @param y1,y2 The end rows, in either order.
/// @param x The column.
/// @param color A 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
void VLine16(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch);
/// Fills a rectangle of a surface through the display (like DDraw_Fill_Surface()), cut
/// by the surface's clipper, not by the clip rectangle. Needs no lock.
/// @param x1,y1 The top-left corner.
/// @param x2,y2 The bottom-right corner, excluded: the rectangle covers x1 .. x2 - 1 and
///        y1 .. y2 - 1.
/// @param color A palette index, or a 16-bit pixel on a 16-bit surface.
/// @param lpdds The surface, such as #lpddsback.
/// @return Always 1.
int Draw_Rectangle(int x1, int y1, int x2, int y2, int color, platform::Surface* lpdds);

/// @}

// ============================================================================
// Polygons, transforms and fast math
// ============================================================================

/// @defgroup geometry Polygons, transforms and fast math
/// @brief 2D polygons and their transforms, outlines, small matrices and fast distances.
///
/// A polygon's vertices are relative to its origin, a screen position. Rotation and
/// scaling change the vertices in place, about the origin; translation moves only the
/// origin. The library never allocates, copies or frees a polygon's vertices.
/// @{

/// A vertex of a polygon, relative to its origin.
struct VERTEX2D_TYP {
    /// @var VERTEX2D_TYP::x
    /// Pixels right of the origin.
    /// @var VERTEX2D_TYP::y
    /// Pixels below the origin.
    float x, y;
};

/// A 2D polygon: an outline of vertices around an origin on the screen. The program owns
/// the record and the vertex array and fills every field.
struct POLYGON2D_TYP {
    int32_t state;           ///< The outline is drawn only when nonzero.
    int32_t num_vertices;    ///< Entries of #vertices.
    /// @var POLYGON2D_TYP::origin_x
    /// Screen column of the origin, added to every vertex when drawing.
    /// @var POLYGON2D_TYP::origin_y
    /// Screen row of the origin, added to every vertex when drawing.
    int32_t origin_x, origin_y;
    /// @var POLYGON2D_TYP::spare_a
    /// Not used by the library.
    /// @var POLYGON2D_TYP::spare_b
    /// Not used by the library.
    int32_t spare_a, spare_b;
    int32_t color;           ///< Drawing colour: a palette index, or a 16-bit pixel for the 16-bit forms.
    VERTEX2D_TYP* vertices;  ///< The vertices in outline order, relative to the origin.
};

/// A 3 × 3 matrix.
struct MATRIX3X3_TYP {
    float M[3][3];  ///< Elements, `M[row][column]`.
};
/// A row vector of three.
struct MATRIX1X3_TYP {
    float M[3];  ///< Elements.
};
/// A 2D affine transform: rows 0 and 1 the linear part, row 2 the translation.
struct MATRIX3X2_TYP {
    float M[3][2];  ///< Elements, `M[row][column]`.
};
/// A 2D point (x, y) as a row vector.
struct MATRIX1X2_TYP {
    float M[2];  ///< x, then y.
};

/// Cosine by whole degree, 0 to 360, once Build_Sin_Cos_Tables() has filled it (zeros
/// before). Made with single-precision π, so `cos_look[90]` is about -4.4e-8, not 0.
extern float cos_look[361];
/// Sine by whole degree, 0 to 360, once Build_Sin_Cos_Tables() has filled it.
extern float sin_look[361];

/// Fills #cos_look and #sin_look. Call once before rotating: a rotation before it turns
/// every vertex into (0, 0).
void Build_Sin_Cos_Tables();
/// Moves a polygon's origin; the vertices stay.
/// @param poly The polygon.
/// @param dx,dy Pixels right and down.
/// @return 1, or 0 when `poly` is null.
int Translate_Polygon2D(POLYGON2D_TYP* poly, int dx, int dy);
/// Rotates a polygon's vertices about its origin, clockwise on the screen (y down).
/// Needs Build_Sin_Cos_Tables().
/// @param poly The polygon.
/// @param theta Whole degrees; beyond ±360 taken modulo 360.
/// @return 1, or 0 when `poly` is null.
int Rotate_Polygon2D(POLYGON2D_TYP* poly, int theta);
/// Scales a polygon's vertices about its origin.
/// @param poly The polygon.
/// @param sx,sy Factors along x and y.
/// @return 1, or 0 when `poly` is null.
int Scale_Polygon2D(POLYGON2D_TYP* poly, float sx, float sy);
/// Translate_Polygon2D() through a 3 × 2 matrix (the same result).
/// @param poly The polygon.
/// @param dx,dy Pixels right and down.
/// @return 1, or 0 when `poly` is null.
int Translate_Polygon2D_Mat(POLYGON2D_TYP* poly, int dx, int dy);
/// Rotate_Polygon2D() through a 3 × 2 matrix (the same result, perhaps in the last bit).
/// @param poly The polygon.
/// @param theta Whole degrees; beyond ±360 taken modulo 360.
/// @return 1, or 0 when `poly` is null.
int Rotate_Polygon2D_Mat(POLYGON2D_TYP* poly, int theta);
/// Scale_Polygon2D() through a 3 × 2 matrix (the same result).
/// @param poly The polygon.
/// @param sx,sy Factors along x and y.
/// @return 1, or 0 when `poly` is null.
int Scale_Polygon2D_Mat(POLYGON2D_TYP* poly, float sx, float sy);
/// Sets the six elements of a 3 × 2 matrix, row by row.
/// @param ma The matrix.
/// @param m00,m01 Row 0.
/// @param m10,m11 Row 1.
/// @param m20,m21 Row 2, the translation.
/// @return Always 1.
int Mat_Init_3X2(MATRIX3X2_TYP* ma, float m00, float m01, float m10, float m11, float m20, float m21);
/// Multiplies two 3 × 3 matrices: `mprod` = `ma` × `mb`.
/// @param ma,mb The factors.
/// @param mprod The product; must be neither factor.
/// @return Always 1.
int Mat_Mul_3X3(const MATRIX3X3_TYP* ma, const MATRIX3X3_TYP* mb, MATRIX3X3_TYP* mprod);
/// Multiplies a row vector by a 3 × 3 matrix: `mprod` = `ma` × `mb`.
/// @param ma The vector.
/// @param mb The matrix.
/// @param mprod The product; must not be `ma`.
/// @return Always 1.
int Mat_Mul_1X3_3X3(const MATRIX1X3_TYP* ma, const MATRIX3X3_TYP* mb, MATRIX1X3_TYP* mprod);
/// Transforms a point by a 3 × 2 matrix, the point taken as (x, y, 1).
/// @param ma The point.
/// @param mb The transform.
/// @param mprod The transformed point; must not be `ma`.
/// @return Always 1.
int Mat_Mul_1X2_3X2(const MATRIX1X2_TYP* ma, const MATRIX3X2_TYP* mb, MATRIX1X2_TYP* mprod);
/// Draws a polygon's outline with clipped lines: vertex 0 to 1, 1 to 2, ..., and 0 to the last.
/// @param poly The polygon; drawn in its `color` when its `state` is nonzero.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return 1, or 0 when `poly` is null, its `state` is 0 or it has no vertices.
int Draw_Polygon2D(POLYGON2D_TYP* poly, uint8_t* vbuffer, int lpitch);
/// Draws a polygon's outline into 16-bit memory, as Draw_Polygon2D() does.
/// @param poly The polygon; its `color` is a 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return 1, or 0 when `poly` is null, its `state` is 0 or it has no vertices.
int Draw_Polygon2D16(POLYGON2D_TYP* poly, uint8_t* vbuffer, int lpitch);
/// The box around a polygon's vertices, in coordinates relative to its origin; the box
/// always includes the origin itself.
/// @param poly The polygon.
/// @param min_x,max_x Receive the box's left and right.
/// @param min_y,max_y Receive the box's top and bottom.
/// @return 1, or 0 when `poly` is null or has no vertices (the outputs are untouched).
int Find_Bounding_Box_Poly2D(POLYGON2D_TYP* poly, float& min_x, float& max_x, float& min_y, float& max_y);
/// The length of (x, y), approximated without a square root: the larger component plus
/// about a third of the smaller (3, 4 gives 6).
/// @param x,y The components.
/// @return The approximate length.
int Fast_Distance_2D(int x, int y);
/// The length of (fx, fy, fz), approximated without a square root (3, 4, 0 gives 5).
/// @param fx,fy,fz The components.
/// @return The approximate length in whole units, rounded down.
float Fast_Distance_3D(float fx, float fy, float fz);

/// @}

// ============================================================================
// Triangle and polygon fill
// ============================================================================

/// @defgroup fill Triangle and polygon fill
/// @brief Solid triangles and convex polygons in locked memory.
///
/// The triangles are cut to the clip rectangle row by row; a triangle whose x or y are
/// all equal draws nothing. The flat-top and flat-bottom fillers the triangle functions
/// use are public too.
/// @{

/// Fills a triangle (edges in floating point), cut to the clip rectangle.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Triangle_2D(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a triangle of 16-bit pixels, cut to the clip rectangle.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A 16-bit pixel.
/// @param dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Triangle_2D16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                        int mempitch);
/// Fills a triangle with 16.16 fixed-point edges: faster, and its edges round to the
/// nearest pixel, so it can differ from Draw_Triangle_2D() by a pixel.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_TriangleFP_2D(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                        int mempitch);
/// Fills a triangle with a flat top: two corners on the top row, the third below.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner (`y2` is taken to equal `y1`).
/// @param x3,y3 The bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_Tri(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a flat-topped triangle of 16-bit pixels.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner (`y2` is taken to equal `y1`).
/// @param x3,y3 The bottom corner.
/// @param color A 16-bit pixel.
/// @param _dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_Tri16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* _dest_buffer, int mempitch);
/// Fills a flat-topped triangle with fixed-point edges; draws nothing when it has no height.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner, on the same row.
/// @param x3,y3 The bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_TriFP(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a triangle with a flat bottom: one corner on top, two on the bottom row.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner (`y2` is taken to equal `y3`).
/// @param x3,y3 The other bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_Tri(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a flat-bottomed triangle of 16-bit pixels.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner (`y2` is taken to equal `y3`).
/// @param x3,y3 The other bottom corner.
/// @param color A 16-bit pixel.
/// @param _dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_Tri16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* _dest_buffer,
                       int mempitch);
/// Fills a flat-bottomed triangle with fixed-point edges; draws nothing when it has no
/// height.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner, on the same row as the other.
/// @param x3,y3 The other bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_TriFP(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                       int mempitch);
/// Fills a convex polygon, its vertices listed in either winding, cut to the clip
/// rectangle row by row. Its `state` is not looked at. The bottom row is left out: a
/// 4 × 4 square at (10, 10) fills rows 10 to 13.
/// @param poly The polygon, drawn in its `color`; one without vertices draws nothing.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Filled_Polygon2D(POLYGON2D_TYP* poly, uint8_t* vbuffer, int mempitch);
/// Fills a convex polygon with 16-bit pixels, as Draw_Filled_Polygon2D() does.
/// @param poly The polygon; its `color` is a 16-bit pixel.
/// @param _vbuffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Filled_Polygon2D16(POLYGON2D_TYP* poly, uint8_t* _vbuffer, int mempitch);

/// @}
