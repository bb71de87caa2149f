// The presenter: the primary surface goes through the palette straight into a locked
// RGB888 streaming texture, which is drawn nearest-neighbour with its aspect kept
// (whole multiples where they fit) and letterboxed in black. Pictures go out at most
// one a refresh of the display SDL reports: the presenter sleeps until a refresh period
// has passed since the previous picture (with vsync, until just before it, the present
// waiting for the rest), and a picture identical to the one on the screen is not sent.
// This is the SDL backend's end of a frame's way to the screen; the opening comment of
// platform/core/display.cpp tells the whole way, from the back surface on.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/blit.h"
#include "platform/core/diagnostics.h"
#include "platform/core/internal.h"
#include "platform/core/shown_picture.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {
namespace sdl {
namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int texture_width = 0;
int texture_height = 0;
Uint64 last_present = 0;    // performance counter when the previous picture went out
Uint64 refresh_period = 0;  // performance-counter ticks per display refresh
// The renderer says its present waits for the refresh. Some promise it and do not keep
// it (SDL's software renderer, a compositor that takes frames at once), so the pacing
// never relies on it: it sleeps until just before the next refresh either way, and a
// present that really waits then waits only for the rest.
bool vsync = false;

// The picture on the screen, to leave the screen alone when the program shows the same
// one again (the picture screens redraw it on every pass).
ShownPicture shown;

// The refresh rate of the display the window is on; 60 Hz when SDL cannot tell.
void measure_refresh(SDL_Window* window)
{
    int refresh_hz = 60;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        refresh_hz = mode.refresh_rate;
    }
    refresh_period = SDL_GetPerformanceFrequency() / static_cast<Uint64>(refresh_hz);
}

bool make_renderer(SDL_Window* window)
{
    if (renderer != nullptr) {
        return true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        announce("reef", "cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    measure_refresh(window);
    return true;
}

bool open()
{
    // Without a window the device opens, and fails when it is given one it cannot use.
    SDL_Window* window = main_window();
    return window == nullptr || make_renderer(window);
}

void close()
{
    display_shutdown();
}

bool make_texture(int width, int height)
{
    if (texture != nullptr && texture_width == width && texture_height == height) {
        return true;
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) {
        announce("reef", "cannot make the picture texture: %s", SDL_GetError());
        return false;
    }
    texture_width = width;
    texture_height = height;
    return true;
}

bool set_mode(Window* window, int width, int height, int bpp, bool fullscreen)
{
    (void)bpp;
    (void)fullscreen;
    SDL_Window* sdl = window != nullptr ? static_cast<SDL_Window*>(window->native) : main_window();
    return sdl != nullptr && make_renderer(sdl) && make_texture(width, height);
}

void (*default_desktop_size)(int& width, int& height) = nullptr;

void desktop_size(int& width, int& height)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        default_desktop_size(width, height);
    }
}

// With vsync the pacing wakes this much before the refresh: the present itself waits
// for the refresh, and a sleep that overran it would cost a whole one.
Uint64 vsync_slack()
{
    return vsync ? std::min(refresh_period / 4, SDL_GetPerformanceFrequency() / 500) : 0;
}

// At most one picture per display refresh; the rest wait for the next service call.
bool ready_to_present()
{
    const Uint64 now = SDL_GetPerformanceCounter();
    return renderer != nullptr && now >= last_present && now - last_present >= refresh_period * 9 / 10;
}

void wait_for_refresh()
{
    if (renderer == nullptr || refresh_period == 0) {
        return;
    }
    const Uint64 due = last_present + refresh_period - vsync_slack();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= due) {
        return;
    }
    // A sleep to the tick: the picture screens call this every pass.
    const Uint64 nanoseconds = (due - now) * 1000000000ULL / SDL_GetPerformanceFrequency();
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

void present(const Frame& frame)
{
    const Uint64 started = SDL_GetPerformanceCounter();
    // Pacing counts from the refresh this picture would have gone out at, even when
    // nothing reaches the screen.
    if (renderer == nullptr || shown.already_shown(frame) || !make_texture(frame.area_width, frame.area_height)) {
        last_present = started + vsync_slack();
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        last_present = started;
        shown.forget();
        return;
    }
    auto* out = static_cast<uint8_t*>(pixels);
    if (frame.width != frame.area_width || frame.height != frame.area_height) {
        std::memset(out, 0, static_cast<size_t>(pitch) * static_cast<size_t>(frame.area_height));
    }
    const blit::BlitInfo conversion =
        frame_conversion(frame, out + static_cast<std::ptrdiff_t>(frame.y) * pitch + frame.x * 4, pitch);
    if (frame.bpp == 8) {
        blit::indexed_to_xrgb(conversion);
    } else {
        blit::rgb16_to_xrgb(conversion);
    }
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int output_width = 0;
    int output_height = 0;
    SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
    const Letterbox box = letterbox(frame.area_width, frame.area_height, output_width, output_height);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    // With vsync the picture went out at the refresh the present waited for; without,
    // the refresh period counts from when this present began.
    last_present = vsync ? SDL_GetPerformanceCounter() : started;
}

void wait_vblank()
{
    // No portable way to wait for the blank itself: wait for the next refresh boundary.
    if (refresh_period == 0) {
        return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 next = (now / refresh_period + 1) * refresh_period;
    const Uint64 ms = (next - now) * 1000 / SDL_GetPerformanceFrequency();
    SDL_Delay(static_cast<Uint32>(ms));
}

} // namespace

void display_exposed()
{
    display_invalidate();
    last_present = 0;
    // The window's pixels are gone or in a new place: show the picture again.
    shown.forget();
    // The window may have moved to a display of another refresh rate.
    if (renderer != nullptr && main_window() != nullptr) {
        measure_refresh(main_window());
    }
}

void display_shutdown()
{
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    texture_width = 0;
    texture_height = 0;
    shown.release();
}

void fill_display_driver(DisplayDriver& driver)
{
    // Row pitch and 16-bit format stay the defaults'.
    default_desktop_size = driver.desktop_size;
    driver.open = open;
    driver.close = close;
    driver.set_mode = set_mode;
    driver.desktop_size = desktop_size;
    driver.ready_to_present = ready_to_present;
    driver.wait_for_refresh = wait_for_refresh;
    driver.present = present;
    driver.wait_vblank = wait_vblank;
}

} // namespace sdl
} // namespace platform
