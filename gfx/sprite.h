#pragma once

#include <cstdint>

#include <reef/gfx/bitmap.h>
#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief Sprites: movable pictures with frames and animation sequences, their motion and
/// collisions.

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
