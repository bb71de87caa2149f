#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief The palette of an 8-bit display: entries, whole palettes, rotation, blinkers,
/// and palettes kept in text files.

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

/// @name Palette files
/// A whole palette as a text file.
/// @{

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

/// @}

/// @}
