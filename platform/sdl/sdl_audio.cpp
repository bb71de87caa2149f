// The SDL audio output: one device whose callback runs the mixer. Without a device the
// program plays on silently and says so once; what the sound system itself has to say
// about it (ALSA writes its own lines to stderr) goes through debug_line.
#include <dlfcn.h>
#include <errno.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/backend/audio_backend.h"
#include "platform/core/diagnostics.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {
namespace sdl {
namespace {

// About 12 ms a buffer: a sound starts without an audible delay.
constexpr Uint16 buffer_frames = 512;

SDL_AudioDeviceID device = 0;
bool told = false;

// Without sound the game plays on; saying so once is enough.
bool no_sound()
{
    debug_line("SDL", SDL_GetError());
    if (!told) {
        told = true;
        announce(program_invocation_short_name, "no sound device: playing silently");
    }
    return false;
}

// ALSA's error handler as its library takes it: where, the error number, then printf.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void alsa_said(const char* file, int line, const char* function, int error, const char* format, ...)
{
    if (!diagnostics_enabled()) {
        return;
    }
    char text[512] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    char where[640] = {};
    std::snprintf(where, sizeof where, "%s%s%s (%s:%d, %s)", text, error != 0 ? ": " : "",
                  error != 0 ? std::strerror(error < 0 ? -error : error) : "", file != nullptr ? file : "?", line,
                  function != nullptr ? function : "?");
    debug_line("ALSA", where);
}

// ALSA writes its complaints (no card, no such device: eight lines on a machine
// without sound) straight to stderr unless given a handler. SDL loads the library
// itself when it tries ALSA; loaded first and kept loaded, it is the same library, so
// the handler set here is the one SDL's ALSA uses.
void route_alsa_messages()
{
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    static bool routed = false;
    if (alsa == nullptr || routed) {
        return;
    }
    routed = true;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(alsa_said);
    }
}

void pull(void*, Uint8* stream, int bytes)
{
    mixer_render(reinterpret_cast<int16_t*>(stream), bytes / (mixer_channels * 2));
}

bool open()
{
    route_alsa_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return no_sound();
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = mixer_channels;
    wanted.samples = buffer_frames;
    wanted.callback = pull;
    // No changes allowed: SDL converts to whatever the device really takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        no_sound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void close()
{
    if (device == 0) {
        return;
    }
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

void fill_audio_driver(AudioDriver& driver)
{
    driver.open = open;
    driver.close = close;
}

} // namespace sdl
} // namespace platform
