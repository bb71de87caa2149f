// The browser backend: the page's canvas, keyboard, mouse, gamepads and touch controls,
// Web Audio, and the animation frames and timers that pace the frame loop.
#include <emscripten.h>

#include "platform/web/web_internal.h"

namespace platform {
namespace {

// The page says the program has ended and stops the sound.
EM_JS(void, tell_page_stopped, (), {
    if (Module.onBackendStop) {
        Module.onBackendStop();
    }
});

bool start(Drivers& drivers)
{
    web::fill_window_driver(drivers.window);
    web::fill_clock_driver(drivers.clock);
    web::fill_display_driver(drivers.display);
    web::fill_input_driver(drivers.input);
    web::fill_audio_driver(drivers.audio);
    return true;
}

void stop()
{
    web::remove_input_callbacks();
    tell_page_stopped();
}

} // namespace

const Backend web_backend = {"web", "the browser: canvas, keyboard, mouse, gamepads and touch, Web Audio", start,
                             stop};

} // namespace platform
