#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief BMP files read into memory, and the images cut from them.

/// @defgroup bitmaps Bitmap files and images
/// @brief BMP pictures read into memory with their colour table, and free-standing
/// images cut from them.
/// @{

/// @name Bitmap files
/// BMP pictures read into memory, with their colour table.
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

/// @name Bitmap images
/// Free-standing blocks of pixels cut from pictures and drawn into locked memory.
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

/// @}
