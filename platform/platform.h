// The platform layer: the services the libraries stand on, each provided by one
// backend chosen at start-up.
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

// Presentation choices of the SDL backend for a full-screen display.
struct PresentOptions {
    bool windowed;  // a window instead of desktop full screen
    int scale;      // window size as a multiple of the picture (0: choose)
};

// Starts the named backend ("sdl" or "web", "headless"; null: the default). False with a message
// on stderr when it cannot start. A running backend is shut down first.
bool platform_init(const char* backend_name);
void platform_shutdown();
// Name of the running backend (starting the default one if none runs; "default" when
// no backend could start and the working defaults alone run).
const char* platform_backend_name();
// The backend that shows a window in this build: "sdl", or "web" in the browser build.
const char* platform_window_backend();
// Must be set before the display comes up. The SDL backend keeps `windowed` up to
// date as Alt+Enter switches, so a program can remember the player's choice.
void platform_set_present_options(const PresentOptions& options);
PresentOptions platform_present_options();

} // namespace platform
