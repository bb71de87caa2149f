// The display: device, primary and back surfaces, device palette, clippers, the
// clip rectangle and the lock state of the two main surfaces.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/display.h"
#include "platform/core/window.h"

platform::DisplayDevice* lpdd = nullptr;
platform::Surface* lpddsprimary = nullptr;
platform::Surface* lpddsback = nullptr;
platform::Palette* lpddpal = nullptr;
PALETTEENTRY palette[256] = {};
platform::Clipper* lpddclipper = nullptr;
platform::Clipper* lpddclipperwin = nullptr;
uint8_t* primary_buffer = nullptr;
int32_t primary_lpitch = 0;
uint8_t* back_buffer = nullptr;
int32_t back_lpitch = 0;
int32_t screen_width = SCREEN_WIDTH;
int32_t screen_height = SCREEN_HEIGHT;
int32_t screen_bpp = SCREEN_BPP;
int32_t screen_windowed = 0;
int32_t dd_pixel_format = 16;
int32_t min_clip_x = 0;
int32_t max_clip_x = SCREEN_WIDTH - 1;
int32_t min_clip_y = 0;
int32_t max_clip_y = SCREEN_HEIGHT - 1;
int32_t window_client_x0 = 0;
int32_t window_client_y0 = 0;
uint16_t (*RGB16Bit)(int32_t r, int32_t g, int32_t b) = nullptr;
platform::LockInfo ddsd = {};
uint32_t ddscaps = 0;

namespace {

constexpr uint32_t caps_back_buffer = 0x4;
// A full-screen flip is asked again while the device is busy; a flip that can never
// succeed (the surfaces are gone) must not hang the program.
constexpr int flip_attempts = 1000;

// For REEF_DEBUG: whether DDraw_Init has made a display that is still there.
bool display_is_up()
{
    int width = 0;
    int height = 0;
    return platform::surface_size(lpddsprimary, width, height);
}

// REEF_DEBUG's reason for a display that cannot take the main window.
const char* window_problem()
{
    RECT rect{};
    return platform::window_rect(main_window_handle, rect) ? "the display cannot take the main window"
                                                           : "no main window";
}

} // namespace

int DDraw_Init(int width, int height, int bpp, int windowed)
{
    // Handles left by an earlier display were released with it; start clean so a
    // stale one can never be released twice.
    lpddsprimary = lpddsback = nullptr;
    lpddpal = nullptr;
    lpddclipper = lpddclipperwin = nullptr;
    primary_buffer = back_buffer = nullptr;
    primary_lpitch = back_lpitch = 0;

    lpdd = platform::display_create();
    if (lpdd == nullptr) {
        platform::diagnose("DDraw_Init", "cannot create the display device");
        return 0;
    }
    if (!platform::display_set_cooperative_level(lpdd, main_window_handle, windowed == 0)) {
        platform::diagnose("DDraw_Init", "%s", window_problem());
        return 0;
    }
    if (!windowed && !platform::display_set_mode(lpdd, width, height, bpp)) {
        platform::diagnose("DDraw_Init", "no display mode %d x %d at %d bits a pixel (8 or 16 bits)", width, height, bpp);
        return 0;
    }

    screen_height = height;
    screen_width = width;
    screen_bpp = bpp;
    screen_windowed = windowed;

    ddsd = platform::LockInfo{};
    lpddsprimary = platform::display_create_primary(lpdd, windowed == 0, bpp);
    if (lpddsprimary == nullptr) {
        platform::diagnose("DDraw_Init", "cannot make the primary surface");
        return 0;
    }

    const int reported = platform::surface_pixel_format(lpddsprimary);
    dd_pixel_format = reported != 0 ? reported : bpp;
    RGB16Bit = dd_pixel_format == 15 ? RGB16Bit555 : RGB16Bit565;
    // Written only into a log that is open: without one, there is nothing to report.
    if (fp_error != nullptr) {
        Write_Error("\npixel format = %d", dd_pixel_format);
        Write_Error("\npixel format = %s", dd_pixel_format == 15 ? "5.5.5" : "5.6.5");
    }

    if (windowed) {
        lpddsback = DDraw_Create_Surface(width, height, 0, 0);
    } else {
        ddscaps = caps_back_buffer;
        lpddsback = platform::surface_get_back_buffer(lpddsprimary);
        if (lpddsback == nullptr) {
            platform::diagnose("DDraw_Init", "cannot make the back surface");
            return 0;
        }
    }

    if (screen_bpp == 8) {
        std::memset(palette, 0, sizeof palette);
        // The palette file is looked for, not asked for: without one the palette stays
        // black, and REEF_DEBUG does not report it missing.
        if (access("PALDATA2.PAL", F_OK) == 0) {
            Load_Palette_From_File("PALDATA2.PAL", palette);
        }
        if (windowed) {
            for (int i = 0; i < 10; ++i) {
                palette[i].peFlags = PC_EXPLICIT;
                palette[255 - i].peFlags = PC_EXPLICIT;
            }
        }
        lpddpal = platform::display_create_palette(lpdd, palette, windowed == 0);
        if (lpddpal == nullptr || !platform::surface_attach_palette(lpddsprimary, lpddpal)) {
            platform::diagnose("DDraw_Init", "cannot make the palette");
            return 0;
        }
    }

    if (windowed) {
        DDraw_Fill_Surface(lpddsback, 0, nullptr);
    } else {
        DDraw_Fill_Surface(lpddsprimary, 0, nullptr);
        DDraw_Fill_Surface(lpddsback, 0, nullptr);
    }

    min_clip_x = 0;
    max_clip_x = screen_width - 1;
    min_clip_y = 0;
    max_clip_y = screen_height - 1;

    const RECT screen_rect{0, 0, screen_width, screen_height};
    lpddclipper = DDraw_Attach_Clipper(lpddsback, 1, &screen_rect);

    if (windowed) {
        lpddclipperwin = platform::display_create_clipper(lpdd);
        if (lpddclipperwin == nullptr || !platform::clipper_set_window(lpddclipperwin, main_window_handle) ||
            !platform::surface_attach_clipper(lpddsprimary, lpddclipperwin)) {
            platform::diagnose("DDraw_Init", "cannot clip the primary surface to the main window");
            return 0;
        }
    }
    return 1;
}

int DDraw_Shutdown()
{
    // The platform takes a null handle as harmless, so each is released as it stands.
    platform::clipper_release(lpddclipper);
    platform::clipper_release(lpddclipperwin);
    platform::palette_release(lpddpal);
    platform::surface_release(lpddsback);
    platform::surface_release(lpddsprimary);
    platform::display_release(lpdd);
    // The memory a lock published is gone with its surface.
    primary_buffer = back_buffer = nullptr;
    primary_lpitch = back_lpitch = 0;
    return 1;
}

platform::Clipper* DDraw_Attach_Clipper(platform::Surface* lpdds, int num_rects, const RECT* clip_list)
{
    if (num_rects < 0 || (num_rects > 0 && clip_list == nullptr)) {
        platform::diagnose("DDraw_Attach_Clipper", "%d rectangles at %p", num_rects, static_cast<const void*>(clip_list));
        return nullptr;
    }
    platform::Clipper* clipper = platform::display_create_clipper(lpdd);
    if (clipper == nullptr) {
        platform::diagnose("DDraw_Attach_Clipper", "%s", !display_is_up() ? "no display (DDraw_Init first)" : "cannot make a clipper");
        return nullptr;
    }
    // The bounding box starts inverted, far outside any screen, and grows to the rectangles.
    RECT bounds{64000, 64000, -64000, -64000};
    for (int i = 0; i < num_rects; ++i) {
        bounds.left = std::min(bounds.left, clip_list[i].left);
        bounds.top = std::min(bounds.top, clip_list[i].top);
        bounds.right = std::max(bounds.right, clip_list[i].right);
        bounds.bottom = std::max(bounds.bottom, clip_list[i].bottom);
    }
    // The clipper keeps its own copy of the list.
    const bool attached = platform::clipper_set_clip_list(clipper, clip_list, num_rects, bounds) &&
                          platform::surface_attach_clipper(lpdds, clipper);
    if (!attached) {
        // Nobody else holds the clipper yet; keep it from leaking.
        platform::clipper_release(clipper);
        platform::diagnose("DDraw_Attach_Clipper", "cannot attach the clipper to the surface");
        return nullptr;
    }
    return clipper;
}

platform::Surface* DDraw_Create_Surface(int width, int height, int mem_flags, uint16_t color_key_value)
{
    platform::Surface* surface = platform::display_create_surface(lpdd, width, height, static_cast<uint32_t>(mem_flags));
    if (surface == nullptr) {
        if (!display_is_up()) {
            platform::diagnose("DDraw_Create_Surface", "no display (DDraw_Init first)");
        } else {
            platform::diagnose("DDraw_Create_Surface", "cannot make a %d x %d surface", width, height);
        }
        return nullptr;
    }
    platform::surface_set_color_key(surface, color_key_value);
    return surface;
}

// The flip hands the back surface's picture to the display service, which paces and
// presents it: the frame's whole way to the screen is told at the top of
// platform/core/display.cpp.
int DDraw_Flip()
{
    if (primary_buffer != nullptr || back_buffer != nullptr) {
        platform::diagnose("DDraw_Flip", "a surface is locked (unlock it before the flip)");
        return 0;
    }
    if (!screen_windowed) {
        for (int attempt = 0; attempt < flip_attempts; ++attempt) {
            if (platform::surface_flip(lpddsprimary)) {
                return 1;
            }
        }
        platform::diagnose("DDraw_Flip", "%s", !display_is_up() ? "no display (DDraw_Init first)" : "the flip failed");
        return 0;
    }
    RECT window{};
    if (!platform::window_rect(main_window_handle, window)) {
        platform::diagnose("DDraw_Flip", "no main window");
        return 0;
    }
    RECT dest{};
    dest.left = window.left + window_client_x0;
    dest.top = window.top + window_client_y0;
    dest.right = dest.left + screen_width;
    dest.bottom = dest.top + screen_height;
    if (!platform::surface_blt(lpddsprimary, &dest, lpddsback, nullptr, false)) {
        platform::diagnose("DDraw_Flip", "cannot copy the back surface into the window");
        return 0;
    }
    return 1;
}

int DDraw_Wait_For_Vsync()
{
    platform::display_wait_vblank(lpdd);
    return 1;
}

int DDraw_Fill_Surface(platform::Surface* lpdds, uint16_t color, const RECT* client)
{
    platform::surface_fill(lpdds, client, color);
    return 1;
}

namespace {

// Locks a surface into `ddsd`, which holds nothing when the lock failed.
void lock_into_ddsd(platform::Surface* surface)
{
    ddsd = platform::LockInfo{};
    if (!platform::surface_lock(surface, ddsd)) {
        ddsd = platform::LockInfo{};
    }
}

// The primary and back surfaces are locked at most once: while `buffer` is held, a
// second lock hands it out again and the first unlock lets go.
uint8_t* lock_main_surface(platform::Surface* surface, uint8_t*& buffer, int32_t& lpitch)
{
    if (buffer == nullptr) {
        lock_into_ddsd(surface);
        buffer = ddsd.pixels;
        lpitch = ddsd.pitch;
    }
    return buffer;
}

// A failed lock of the primary or back surface, for REEF_DEBUG.
void diagnose_lock(const char* function, const uint8_t* buffer)
{
    if (buffer == nullptr) {
        platform::diagnose(function, "%s", !display_is_up() ? "no display (DDraw_Init first)" : "cannot lock the surface");
    }
}

int unlock_main_surface(const char* function, platform::Surface* surface, uint8_t*& buffer, int32_t& lpitch)
{
    if (buffer == nullptr) {
        platform::diagnose(function, "the surface is not locked");
        return 0;
    }
    platform::surface_unlock(surface);
    buffer = nullptr;
    lpitch = 0;
    return 1;
}

} // namespace

uint8_t* DDraw_Lock_Surface(platform::Surface* lpdds, int* lpitch)
{
    if (lpdds == nullptr) {
        platform::diagnose("DDraw_Lock_Surface", "no surface (null)");
        return nullptr;
    }
    lock_into_ddsd(lpdds);
    if (ddsd.pixels == nullptr) {
        platform::diagnose("DDraw_Lock_Surface", "cannot lock the surface");
    }
    if (lpitch != nullptr) {
        *lpitch = ddsd.pitch;
    }
    return ddsd.pixels;
}

int DDraw_Unlock_Surface(platform::Surface* lpdds)
{
    if (lpdds == nullptr) {
        platform::diagnose("DDraw_Unlock_Surface", "no surface (null)");
        return 0;
    }
    platform::surface_unlock(lpdds);
    return 1;
}

uint8_t* DDraw_Lock_Primary_Surface()
{
    uint8_t* const buffer = lock_main_surface(lpddsprimary, primary_buffer, primary_lpitch);
    diagnose_lock("DDraw_Lock_Primary_Surface", buffer);
    return buffer;
}

int DDraw_Unlock_Primary_Surface()
{
    return unlock_main_surface("DDraw_Unlock_Primary_Surface", lpddsprimary, primary_buffer, primary_lpitch);
}

uint8_t* DDraw_Lock_Back_Surface()
{
    uint8_t* const buffer = lock_main_surface(lpddsback, back_buffer, back_lpitch);
    diagnose_lock("DDraw_Lock_Back_Surface", buffer);
    return buffer;
}

int DDraw_Unlock_Back_Surface()
{
    return unlock_main_surface("DDraw_Unlock_Back_Surface", lpddsback, back_buffer, back_lpitch);
}

uint16_t RGB16Bit565(int32_t r, int32_t g, int32_t b)
{
    return static_cast<uint16_t>(((b >> 3) & 31) + (((g >> 2) & 63) << 5) + (((r >> 3) & 31) << 11));
}

uint16_t RGB16Bit555(int32_t r, int32_t g, int32_t b)
{
    return static_cast<uint16_t>(((b >> 3) & 31) + (((g >> 3) & 31) << 5) + (((r >> 3) & 31) << 10));
}

namespace {

// Byte stores keep this right for any alignment of dest. The compiler vectorizes the
// loop once per target and the widest the processor has is chosen at load time, so
// 16-bit runs keep up with memset.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void fill_words(uint8_t* dest, uint8_t low, uint8_t high, int32_t num_words)
{
    const uint8_t bytes[2] = {low, high};
    for (int32_t i = 0; i < num_words; ++i) {
        std::memcpy(dest + static_cast<std::ptrdiff_t>(i) * 2, bytes, 2);
    }
}

} // namespace

void Mem_Set_WORD(void* dest_ptr, uint16_t value, int32_t num_words)
{
    auto* dest = static_cast<uint8_t*>(dest_ptr);
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    if (bytes[0] == bytes[1]) {
        if (num_words > 0) {
            std::memset(dest, bytes[0], static_cast<size_t>(num_words) * 2);
        }
        return;
    }
    fill_words(dest, bytes[0], bytes[1], num_words);
}
