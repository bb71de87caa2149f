// Real milliseconds from the browser's monotonic clock. Every wait gives the browser its
// turn: Asyncify unwinds the program and resumes it from a timer or an animation frame.
// While the page is hidden every wait lasts until it is shown again, so the program
// pauses where it was instead of crawling on the throttled timers of a hidden tab.
//
// A pass that does not wait by itself is paced by the pump: to the frame that shows the
// picture it put, or a refresh's time when it put none. Once the screen has stayed still
// for half a second the loop rests until something comes in (a key, the mouse, a touch,
// a gamepad, a change of the window), so a still screen runs no pass and puts no picture
// until then: what it costs is what the page costs with nothing running. A program whose still screen must keep time waits with Wait_Clock, and
// its passes then never rest. Nor do the passes of a replay: its keys come with them.
//
// On the page's virtual clock (web_internal.h) time is the headless backend's: a wait
// takes none, and the browser gets its turn every few milliseconds of real time.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/input.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

// How long a pass that put no picture waits for the next: a refresh of the common 60 Hz.
constexpr uint32_t still_pass_ms = 16;
// Passes without a picture before the loop rests.
constexpr uint32_t still_passes_before_rest = 30;

// Real time between two turns given to the browser on the virtual clock: a page that
// keeps answering, and little of the run spent waiting for its timers.
constexpr double virtual_turn_ms = 10.0;

uint32_t offset = 0;            // lets tests move the tick count
uint32_t yields = 0;            // turns given to the browser
uint32_t pictures = 0;          // put on the canvas so far
uint32_t pictures_at_turn = 0;  // at the pump's previous turn
uint32_t still_passes = 0;      // passes in a row that put no picture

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

EM_JS(int, page_hidden, (), {
    return document.hidden ? 1 : 0;
});

EM_ASYNC_JS(void, wait_until_shown, (), {
    await new Promise(resolve => {
        const shown = () => {
            if (!document.hidden) {
                document.removeEventListener('visibilitychange', shown);
                resolve();
            }
        };
        document.addEventListener('visibilitychange', shown);
        shown();
    });
});

// Waits until Module.reefWake() is called.
EM_ASYNC_JS(void, wait_for_wake, (), {
    await new Promise(resolve => {
        Module.reefWake = () => {
            Module.reefWake = null;
            resolve();
        };
    });
});

EM_JS(void, wake_js, (), {
    if (Module.reefWake) {
        Module.reefWake();
    }
});

EM_ASYNC_JS(void, wait_for_frame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});

// A picture on the canvas is shown at the next animation frame; until it begins, the
// next picture would replace it unseen.
EM_JS(void, mark_picture_waiting, (), {
    if (!Module.reefPictureWaiting) {
        Module.reefPictureWaiting = true;
        requestAnimationFrame(() => { Module.reefPictureWaiting = false; });
    }
});

EM_JS(int, picture_waiting, (), {
    return Module.reefPictureWaiting ? 1 : 0;
});

bool virtual_time = false;
uint32_t (*virtual_ticks)() = nullptr;
void (*virtual_idle)(uint32_t) = nullptr;
double last_virtual_turn = 0.0;

EM_JS(int, page_wants_virtual_clock, (), {
    return Module.reefVirtualClock ? 1 : 0;
});

// A short turn for the browser once enough real time has gone since the last.
void turn_now_and_then()
{
    if (emscripten_get_now() - last_virtual_turn >= virtual_turn_ms) {
        sleep_ms(0);
        last_virtual_turn = emscripten_get_now();
    }
}

// A wait on the virtual clock: the time passes at once, and the sound takes it.
void virtual_wait(uint32_t ms)
{
    const uint32_t before = virtual_ticks();
    virtual_idle(ms);
    audio_time_passed(virtual_ticks() - before);
    turn_now_and_then();
}

// True when the wait was spent paused behind a hidden page.
bool paused_while_hidden()
{
    if (page_hidden() == 0) {
        return false;
    }
    ++yields;
    wait_until_shown();
    return true;
}

} // namespace

void picture_put()
{
    ++pictures;
    mark_picture_waiting();
}

bool picture_shown()
{
    return picture_waiting() == 0;
}

void wait_for_animation_frame()
{
    if (!paused_while_hidden()) {
        ++yields;
        wait_for_frame();
    }
}

void sleep_ms(uint32_t ms)
{
    if (!paused_while_hidden()) {
        ++yields;
        emscripten_sleep(ms);
    }
}

bool virtual_clock()
{
    return virtual_time;
}

void give_turn()
{
    if (virtual_time) {
        turn_now_and_then();
        return;
    }
    // A picture waiting for its frame paces the loop to the display; a still screen
    // waits on a timer instead, which asks the browser for no frames at all. A replay
    // never rests: its next key comes only with the passes.
    still_passes = pictures != pictures_at_turn ? 0 : still_passes + 1;
    pictures_at_turn = pictures;
    if (!picture_shown()) {
        wait_for_animation_frame();
    } else if (still_passes < still_passes_before_rest || input_replaying()) {
        sleep_ms(still_pass_ms);
    } else if (!paused_while_hidden()) {
        ++yields;
        wait_for_wake();
    }
}

void wake()
{
    // What comes in may change the screen: the passes after it go at full pace.
    still_passes = 0;
    wake_js();
}

uint32_t turns_given()
{
    return yields;
}

void fill_clock_driver(ClockDriver& driver)
{
    virtual_time = page_wants_virtual_clock() != 0;
    if (virtual_time) {
        // The default clock is the virtual one; waiting on it gives the sound its time.
        virtual_ticks = driver.ticks;
        virtual_idle = driver.idle;
        driver.idle = virtual_wait;
        return;
    }
    driver.ticks = ticks;
    driver.idle = idle;
    driver.set_ticks = set_ticks;
}

} // namespace web
} // namespace platform
