// What the page asks the program besides its audio: the state after the latest pass,
// as the --trace line (the browser tests read the game through it).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <reef/shell/runner.h>

// The latest pass's trace line, or null when the program keeps no trace or has not run
// a pass yet. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* reef_web_trace()
{
    static std::string line;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) {
        return nullptr;
    }
    const bool written = shell_trace_latest(out);
    std::fclose(out);
    line.assign(buffer != nullptr ? buffer : "", size);
    std::free(buffer);
    return written ? line.c_str() : nullptr;
}
