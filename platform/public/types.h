#pragma once

#include <cstdint>

/// @file
/// @brief The plain types the library's headers hand programs: palette entries,
/// rectangles and colours, the handles of the display, input and sound objects, and the
/// records those objects are read into.
///
/// They are laid out as the library's records expect them (four-byte palette entries,
/// 32-bit rectangle edges), so a program can copy them byte for byte. The handles are
/// opaque: a program keeps them in the libraries' globals (`lpddsback`, `lpdikey`,
/// `lpds`, ...) and hands them back to the library's calls, which take a null or released
/// one safely.

/// @defgroup platform_types Shared types
/// @brief Palette entries, rectangles, colours, handles and the records the libraries
/// read devices into.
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
/// this flag.
constexpr uint8_t PC_EXPLICIT = 2;
/// Palette entry flag: the colour is the program's own, not to be matched to another
/// entry. Bitmap files load their colour tables with it; set it on entries you make.
constexpr uint8_t PC_NOCOLLAPSE = 4;

/// @}

/// The platform layer the libraries stand on. Programs meet it only through the handles
/// and records declared here, which the libraries' records and globals hold.
namespace platform {

/// @addtogroup platform_types
/// @{

/// A window of the process; the shell's main window is `main_window_handle`.
struct Window;
/// A display device (the graphics library's `lpdd`).
struct DisplayDevice;
/// A surface: a block of 8-bit palette indices or 16-bit pixels (the graphics library's
/// `lpddsprimary`, `lpddsback`, DDraw_Create_Surface()'s, sprite frames).
struct Surface;
/// A 256-entry palette (the graphics library's `lpddpal`).
struct Palette;
/// A clipper: the rectangles a surface's fills and copies are cut to.
struct Clipper;
/// The input service (the input library's `lpdi`).
struct InputService;
/// One input device: a keyboard, a mouse or a game controller (`lpdikey`, `lpdimouse`,
/// `lpdijoy`).
struct InputDevice;
/// The audio device (the sound library's `lpds`).
struct AudioDevice;
/// A sound buffer: one sound's samples (pcm_sound_typ::sound_buffer).
struct SoundBuffer;
/// The music engine (the sound library's `dm_perf`).
struct MusicEngine;
/// The music file reader (the sound library's `dm_loader`).
struct MusicLoader;
/// A song the music engine holds (one MIDI slot's `segment`).
struct Song;

/// What a surface lock hands out (the graphics library's `ddsd`).
struct LockInfo {
    uint8_t* pixels;   ///< Row 0 of the surface; row y starts at `pixels + y * pitch`.
    int32_t pitch;     ///< Bytes from one row to the next.
    int32_t width;     ///< Width in pixels.
    int32_t height;    ///< Height in pixels.
};

/// Names one input device; all zero names none.
struct DeviceGuid {
    uint8_t bytes[16];  ///< The identifier's bytes.
};

/// What an enumeration of the game controllers reports about one of them.
struct DeviceInstance {
    DeviceGuid instance_guid;  ///< The controller's identifier.
    const char* product_name;  ///< Its name, UTF-8, never null; valid during the report only.
};

/// The mouse's record: movement since the device's previous read, and the buttons.
struct MouseState {
    int32_t x;           ///< Pixels of the shown picture moved right (negative: left).
    int32_t y;           ///< Pixels moved down (negative: up).
    int32_t z;           ///< The wheel: 120 per notch, away from the user positive.
    uint8_t buttons[4];  ///< Left, right, middle, fourth: 0x80 while held.
};
static_assert(sizeof(MouseState) == 16, "the mouse record is 16 bytes");

/// A game controller's record. Axes read within their ranges (0–65535 unless the
/// program set a range); absent axes read 0.
struct JoystickState {
    int32_t x;            ///< The x axis (left to right).
    int32_t y;            ///< The y axis (up to down).
    int32_t z;            ///< The z axis.
    int32_t rx;           ///< Rotation about x.
    int32_t ry;           ///< Rotation about y.
    int32_t rz;           ///< Rotation about z.
    int32_t sliders[2];   ///< Two sliders.
    int32_t pov[4];       ///< Hats: hundredths of a degree clockwise from up; -1 when centred.
    uint8_t buttons[32];  ///< 0x80 while held.
};
static_assert(sizeof(JoystickState) == 80, "the joystick record is 80 bytes");

/// The format of a sound buffer's samples; only PCM (tag 1), 1 channel, 8 bits is mixed.
struct SoundFormat {
    uint16_t format_tag;         ///< 1: PCM.
    uint16_t channels;           ///< 1.
    uint32_t samples_per_sec;    ///< The buffer's own frequency, 100 to 200,000.
    uint32_t avg_bytes_per_sec;  ///< Kept as given.
    uint16_t block_align;        ///< Kept as given.
    uint16_t bits_per_sample;    ///< 8.
    uint16_t extra_size;         ///< Kept as given.
};

/// What a sound buffer is made as (the sound library's `dsbd`).
struct SoundBufferDesc {
    uint32_t size;               ///< The size of this record.
    uint32_t flags;              ///< Capability flags: volume, pan and frequency control.
    uint32_t buffer_bytes;       ///< Bytes of samples, 1 to 16 MB.
    const SoundFormat* format;   ///< The samples' format.
};

/// @}

} // namespace platform
