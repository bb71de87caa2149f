// Plain data types shared by the platform layer and the libraries on top of it.
// They are laid out as the library's records expect them (four-byte palette entries,
// 32-bit rectangle edges), so library code can copy them byte for byte.
#pragma once

#include <cstdint>

/// @file
/// @brief Palette entries, rectangles and colour values shared by every header, and the
/// platform's opaque handles.
///
/// The platform layer (namespace #platform) is what the libraries stand on: a window
/// and its messages, a display, input devices and an audio output, each provided by the
/// backend the program runs on. Programs mostly meet it through the libraries' records
/// and through the main window; its own calls are documented for those who go further.

/// @defgroup platform_types Shared types
/// @brief Palette entries, rectangles and colours, and the platform's opaque handles.
/// @{

/// One palette entry: the intensities of red, green and blue, 0–255, and a flags byte
/// (#PC_NOCOLLAPSE, #PC_EXPLICIT) passed through unchanged.
struct PALETTEENTRY {
    uint8_t peRed;    ///< Red, 0–255.
    uint8_t peGreen;  ///< Green, 0–255.
    uint8_t peBlue;   ///< Blue, 0–255.
    uint8_t peFlags;  ///< Flags, such as #PC_NOCOLLAPSE; kept as given.
};
static_assert(sizeof(PALETTEENTRY) == 4, "palette entries are four bytes");

/// A rectangle in pixels; the right and bottom edges are exclusive, so a rectangle of
/// `{0, 0, 640, 480}` covers a 640 × 480 screen.
struct RECT {
    int32_t left;    ///< The first column.
    int32_t top;     ///< The first row.
    int32_t right;   ///< The column after the last.
    int32_t bottom;  ///< The row after the last.
};

/// A 32-bit colour value: red in bits 0–7, green in 8–15, blue in 16–23
/// (`COLORREF{0x00ff00}` is green, `COLORREF{0xFFFFFF}` white). Make_COLORREF() builds one.
using COLORREF = uint32_t;

/// Builds a #COLORREF from its three intensities.
/// @param r Red, 0–255.
/// @param g Green, 0–255.
/// @param b Blue, 0–255.
/// @return The colour value, red in the low byte.
constexpr COLORREF Make_COLORREF(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

/// Palette entry flag: the entry is a palette index rather than a colour. In a windowed
/// display's palette the first and last ten entries keep the program's colours only with
/// this flag (platform::display_create_palette()).
constexpr uint8_t PC_EXPLICIT = 2;
/// Palette entry flag: the colour is the program's own, not to be matched to another
/// entry. Bitmap files load their colour tables with it; set it on entries you make.
constexpr uint8_t PC_NOCOLLAPSE = 4;

/// @}

/// The platform layer: the services the libraries stand on (window and messages,
/// display, input, audio), each provided by one backend chosen at start-up. Its calls
/// take the opaque handles declared here and fail safely (false, null) for a null or
/// released one.
namespace platform {

/// @addtogroup platform_types
/// @{

/// A window of the process, made by window_create(); the shell's main window is
/// `main_window_handle`.
struct Window;
/// A display device, made by display_create() (the graphics library's `lpdd`).
struct DisplayDevice;
/// A surface: a block of 8-bit palette indices or 16-bit pixels (the graphics library's
/// `lpddsprimary`, `lpddsback`, sprite frames).
struct Surface;
/// A 256-entry palette, made by display_create_palette() (the graphics library's `lpddpal`).
struct Palette;
/// A clipper: the rectangles a surface's fills and copies are cut to.
struct Clipper;

/// @}

} // namespace platform
