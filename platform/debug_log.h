// What the libraries under the platform say for themselves (ALSA, FluidSynth, SDL's
// reasons): kept off the player's terminal unless REEF_DEBUG is set (to anything but
// 0; the switch of platform/diagnostics.h), then one line each, named after the program
// and the library that said it.
#pragma once

#include <errno.h>

#include <cstdio>
#include <string>

#include "platform/diagnostics.h"

namespace platform {

// One line "<program>: <source>: <text>", the text's own line breaks folded into it.
inline void debug_line(const char* source, const char* text)
{
    if (!diagnostics_enabled()) {
        return;
    }
    std::string line = text != nullptr ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, source, line.c_str());
}

} // namespace platform
