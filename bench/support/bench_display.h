// The library's display for benchmarks, without SDL2, so that programs built for the
// browser can share it.
#pragma once

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>

#include "platform/core/platform.h"

namespace reef_bench {

// The library's 640x480x8 display on the headless backend (whose rows are padded),
// brought up once per program.
inline void start_display()
{
    static const bool started = [] {
        platform::platform_init("headless");
        return shell_open_main_window("bench") != nullptr && DDraw_Init(640, 480, 8, 0) == 1;
    }();
    (void)started;
}

} // namespace reef_bench
