// Real milliseconds from the browser's monotonic clock; waiting is a sleep that lets
// the browser run (Asyncify unwinds the program and resumes it from a timer).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

uint32_t offset = 0;  // lets tests move the tick count
uint32_t yields = 0;  // turns given to the browser
uint32_t frames = 0;  // animation frames begun

uint32_t now_ms()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

uint32_t ticks()
{
    return now_ms() + offset;
}

// A millisecond short of the wish, since timers overrun; the caller's loop covers the rest.
void idle(uint32_t ms)
{
    sleep_ms(ms > 1 ? ms - 1 : 0);
}

void set_ticks(uint32_t value)
{
    offset = value - now_ms();
}

EM_ASYNC_JS(void, wait_for_frame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});

EM_BOOL count_frame(double, void*)
{
    ++frames;
    return EM_TRUE;
}

} // namespace

uint32_t animation_frames()
{
    return frames;
}

void wait_for_animation_frame()
{
    ++yields;
    wait_for_frame();
}

void sleep_ms(uint32_t ms)
{
    ++yields;
    emscripten_sleep(ms);
}

uint32_t turns_given()
{
    return yields;
}

void fill_clock_driver(ClockDriver& driver)
{
    static bool counting = false;
    if (!counting) {
        counting = true;
        emscripten_request_animation_frame_loop(count_frame, nullptr);
    }
    driver.ticks = ticks;
    driver.idle = idle;
    driver.set_ticks = set_ticks;
}

} // namespace web
} // namespace platform
