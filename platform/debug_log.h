// What the libraries under the platform say for themselves (ALSA, FluidSynth, SDL's
// reasons): kept off the player's terminal unless REEF_DEBUG is set (to anything but
// 0), then one line each, named after the program and the library that said it.
#pragma once

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

inline bool debug_wanted()
{
    static const bool wanted = [] {
        const char* value = std::getenv("REEF_DEBUG");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return wanted;
}

// One line "<program>: <source>: <text>", the text's own line breaks folded into it.
inline void debug_line(const char* source, const char* text)
{
    if (!debug_wanted()) {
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
