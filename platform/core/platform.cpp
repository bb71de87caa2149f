// Backend selection and the working defaults every backend starts from.
#include "platform/core/platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/core/diagnostics.h"

namespace platform {

namespace {

// The backends a name can ask for; the first one shows a window and is the one started
// when none is named. The browser build has no SDL: the page is its window.
#ifdef __EMSCRIPTEN__
const Backend* const bootstrap[] = {&web_backend, &headless_backend};
#else
const Backend* const bootstrap[] = {&sdl_backend, &headless_backend};
#endif

Drivers running_drivers{};
const Backend* running = nullptr;
PresentOptions present_options{false, 0};

// --- The working defaults: no window, virtual time, nothing shown -----------

bool no_window_create(Window*) { return true; }
void no_window_destroy(Window*) {}
void no_events() {}
void no_cursor(bool) {}
void no_move(Window*, int, int) {}

uint32_t virtual_ticks = 0;
uint32_t virtual_clock_ticks() { return virtual_ticks; }
void virtual_clock_idle(uint32_t ms) { virtual_ticks += ms > 0 ? ms : 1; }
void virtual_clock_set(uint32_t ticks) { virtual_ticks = ticks; }

bool no_display_open() { return true; }
void no_display_close() {}
bool any_mode(Window*, int, int, int, bool) { return true; }
void default_desktop(int& width, int& height)
{
    width = 1024;
    height = 768;
}
int aligned_pitch(int row_bytes) { return (row_bytes + 15) & ~15; }
int format_565() { return 16; }
bool always_ready() { return true; }
// Virtual time does not pass for a picture nobody sees: waiting for a refresh would add
// time to every picture screen's pass, stretching sound captures and changing what a
// replayed session does, while tests count passes, not refreshes.
void no_refresh_wait() {}
void no_present(const Frame&) {}
void no_vblank() {}

// What runs when no backend can start: the defaults alone, under their own name, so the
// services still work. It opens no window: a program that nobody could see must not run
// on unseen, so its main window fails and WinMain ends it with status 1.
bool no_backend_window(Window*) { return false; }
bool start_defaults(Drivers& d)
{
    d.window.create = no_backend_window;
    return true;
}
void stop_defaults() {}
const Backend default_backend = {no_backend_name, "no window; virtual clock, nothing shown", start_defaults,
                                 stop_defaults};

bool start(const Backend* backend)
{
    Drivers fresh{};
    default_drivers(fresh);
    if (!backend->start(fresh)) {
        return false;
    }
    // Keys and buttons held under the previous backend are not held under this one.
    input_release_all();
    running_drivers = fresh;
    running = backend;
    return true;
}

} // namespace

void default_drivers(Drivers& d)
{
    d.window.create = no_window_create;
    d.window.destroy = no_window_destroy;
    d.window.pump = no_events;
    d.window.show_cursor = no_cursor;
    d.window.move = no_move;
    d.clock.ticks = virtual_clock_ticks;
    d.clock.idle = virtual_clock_idle;
    d.clock.set_ticks = virtual_clock_set;
    d.display.open = no_display_open;
    d.display.close = no_display_close;
    d.display.set_mode = any_mode;
    d.display.desktop_size = default_desktop;
    d.display.pitch_for_row = aligned_pitch;
    d.display.reported_16bit_format = format_565;
    d.display.ready_to_present = always_ready;
    d.display.wait_for_refresh = no_refresh_wait;
    d.display.present = no_present;
    d.display.wait_vblank = no_vblank;
    default_input_driver(d.input);
    default_audio_driver(d.audio);
}

bool platform_init(const char* backend_name)
{
    platform_shutdown();
    const char* wanted = backend_name != nullptr ? backend_name : platform_backend_from_environment();
    if (wanted != nullptr && *wanted != '\0') {
        for (const Backend* backend : bootstrap) {
            if (std::strcmp(backend->name, wanted) == 0) {
                return start(backend);
            }
        }
        announce("reef", "unknown platform backend \"%s\" (try %s or headless)", wanted, bootstrap[0]->name);
        return false;
    }
    // Nothing named: the window backend or nothing. Falling back to the headless one
    // here would run a program with no display on for ever, showing nothing.
    return start(bootstrap[0]);
}

void platform_shutdown()
{
    if (running != nullptr) {
        const Backend* backend = running;
        running = nullptr;
        backend->stop();
    }
}

const char* platform_backend_name()
{
    drivers();
    return running->name;
}

const char* platform_backend_from_environment()
{
    const char* named = std::getenv("REEF_PLATFORM");
    return named != nullptr && *named != '\0' ? named : nullptr;
}

const char* platform_window_backend()
{
    return bootstrap[0]->name;
}

void platform_set_present_options(const PresentOptions& options)
{
    present_options = options;
}

PresentOptions platform_present_options()
{
    return present_options;
}

Drivers& drivers()
{
    // When nothing could start (no display, an unknown REEF_PLATFORM), the defaults
    // still work, but no window opens.
    if (running == nullptr && !platform_init(nullptr)) {
        announce("reef", "no platform backend could start, so no window can open "
                         "(REEF_PLATFORM=headless runs without a display)");
        start(&default_backend);
    }
    return running_drivers;
}

} // namespace platform
