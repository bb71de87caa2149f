// The SDL2 backend: a real window, display, input devices and audio device.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/core/diagnostics.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {
namespace {

// The Wayland client library's log handler as it takes it: a printf format and its
// arguments.
using WaylandLogHandler = void (*)(const char* format, va_list arguments);
using WaylandSetLogHandler = void (*)(WaylandLogHandler handler);

void wayland_said(const char* format, va_list arguments)
{
    if (!diagnostics_enabled()) {
        return;
    }
    char text[512] = {};
    std::vsnprintf(text, sizeof text, format, arguments);
    debug_line("Wayland", text);
}

// SDL tries Wayland when there is no X11 display, and the Wayland client library writes
// its complaints ("error: XDG_RUNTIME_DIR is invalid or not set in the environment.")
// straight to stderr unless given a handler. SDL loads the library itself; loaded
// first and kept loaded, it is the same library, so the handler set here is the one
// SDL's Wayland uses. What it says then goes through debug_line, for REEF_DEBUG.
void route_wayland_messages()
{
    static void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    static bool routed = false;
    if (wayland == nullptr || routed) {
        return;
    }
    routed = true;
    if (auto set = reinterpret_cast<WaylandSetLogHandler>(dlsym(wayland, "wl_log_set_handler_client"))) {
        set(wayland_said);
    }
}

bool start(Drivers& drivers)
{
    route_wayland_messages();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        announce("reef", "no display could be opened: %s", SDL_GetError());
        return false;
    }
    // Without a screen SDL falls back to drawing nowhere; unless that was asked for, a
    // window nobody can see is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        SDL_Quit();
        announce("reef", "no display could be opened (no X11 or Wayland display here)");
        return false;
    }
    sdl::fill_window_driver(drivers.window);
    sdl::fill_clock_driver(drivers.clock);
    sdl::fill_display_driver(drivers.display);
    sdl::fill_input_driver(drivers.input);
    sdl::fill_audio_driver(drivers.audio);
    return true;
}

void stop()
{
    sdl::display_shutdown();
    SDL_Quit();
}

} // namespace

const Backend sdl_backend = {"sdl", "SDL2 window, display, input and audio", start, stop};

} // namespace platform
