// The browser's audio output: the page pulls the mixer through reef_web_audio_render
// from its AudioWorklet (or ScriptProcessor) feeder. Browsers start audio only after
// the person has pressed a key or clicked; until then the page pulls nothing and the
// mixer simply waits, as it does while no output is open. On the page's virtual clock
// the page pulls nothing at all: the clock does (web_clock.cpp).
#include <emscripten.h>

#include <algorithm>

#include "platform/backend/audio_backend.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

// The most the page asks for at once (about 93 ms).
constexpr int largest_request = 4096;

bool output_open = false;
int16_t block[largest_request * mixer_channels] = {};
// On the virtual clock the output is pulled by that clock, as the headless one is.
TimedOutput timed = {};

bool open()
{
    output_open = true;
    return true;
}

void close()
{
    output_open = false;
}

} // namespace

void fill_audio_driver(AudioDriver& driver)
{
    driver.open = open;
    driver.close = close;
}

void audio_time_passed(uint32_t ms)
{
    mixer_take_for_time(timed, ms, output_open);
}

} // namespace web
} // namespace platform

// The next `frames` frames of the mixer (interleaved 16-bit left, right), silence while
// no output is open; at most 4096 frames a call.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* reef_web_audio_render(int frames)
{
    using namespace platform;
    const int wanted = std::min(std::max(frames, 0), web::largest_request);
    if (web::output_open) {
        mixer_render(web::block, wanted);
    } else {
        std::fill(web::block, web::block + wanted * mixer_channels, int16_t{0});
    }
    return web::block;
}
