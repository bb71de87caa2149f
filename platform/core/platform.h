// The platform layer: the services the libraries stand on, each provided by one
// backend chosen at start-up. Programs started by shell_run need none of this: the
// runner starts the backend its command line asks for; tests that call the libraries
// directly start one themselves (platform_init("headless")).
//
//   sdl       a real window, display, input and audio device (what players get)
//   headless  no window; virtual clock, injected input, audio pulled by the clock
//   web       the browser build's page: canvas, HTML5 events, Web Audio
//
// The choice comes from platform_init's argument, else REEF_PLATFORM, else the window
// backend (SDL; the page in the browser build). Headless runs only when asked for.
// Every service works before platform_init: the first use starts the backend, so
// callers never test for "no backend". When none can start (no display, an unknown
// name), that first use says so on stderr and the services run on working defaults
// that open no window, so a program started without the runner ends with status 1.
#pragma once

namespace platform {

/// @defgroup platform_backend Platform backend
/// @brief Which backend runs, and how the SDL backend presents a full-screen display.
/// @{

/// How the SDL backend presents a full-screen display (the runner's `--windowed` and
/// `--scale`).
struct PresentOptions {
    bool windowed;  ///< A window on the desktop instead of desktop full screen.
    int scale;      ///< The window's size as a multiple of the picture, 1–16; 0 lets the backend choose.
};

/// Starts a backend, shutting down a running one first.
/// @param backend_name "sdl" (the browser build: "web") or "headless"; null takes
///        `REEF_PLATFORM`, else the window backend.
/// @return True once it runs; false, after a line on stderr, when it cannot start (no
///         display) or the name is unknown.
bool platform_init(const char* backend_name);
/// Shuts the running backend down (nothing when none runs). Windows, surfaces and devices
/// made under it must be released first.
void platform_shutdown();
/// What platform_backend_name() says when no backend could start and only the working
/// defaults run (no window can open).
constexpr const char* no_backend_name = "default";
/// The running backend's name, starting the backend first when none runs.
/// @return "sdl", "headless" or "web"; #no_backend_name when no backend could start.
const char* platform_backend_name();
/// The backend the environment names.
/// @return `REEF_PLATFORM`, or null when it is not set or empty.
const char* platform_backend_from_environment();
/// The backend that shows a window in this build.
/// @return "sdl", or "web" in the browser build.
const char* platform_window_backend();
/// Sets how a full-screen display will be presented; takes effect when the display
/// comes up, so call it before DDraw_Init(). The SDL backend keeps `windowed` up to
/// date as Alt+Enter switches, so a program can remember the player's choice.
/// @param options The presentation wanted.
void platform_set_present_options(const PresentOptions& options);
/// The presentation set by platform_set_present_options().
/// @return The options; not windowed and scale 0 until set.
PresentOptions platform_present_options();

/// @}

} // namespace platform
