// The diagnostics of platform/core/diagnostics.h: the REEF_DEBUG switch, read at the first
// line asked for, the lines said so far, and the libraries' own lines.
#include "platform/core/diagnostics.h"

#include <errno.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

// -1: not read yet; 0: off; 1: on.
std::atomic<int> switched{-1};
std::mutex said_lock;
std::set<std::string>& said()
{
    static std::set<std::string> lines;
    return lines;
}

} // namespace

bool diagnostics_enabled()
{
    int state = switched.load(std::memory_order_relaxed);
    if (state < 0) {
        const char* value = std::getenv("REEF_DEBUG");
        state = value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0 ? 1 : 0;
        switched.store(state, std::memory_order_relaxed);
    }
    return state == 1;
}

void diagnose(const char* function, const char* reason_format, ...)
{
    if (!diagnostics_enabled()) {
        return;
    }
    char reason[512];
    va_list arguments;
    va_start(arguments, reason_format);
    std::vsnprintf(reason, sizeof reason, reason_format, arguments);
    va_end(arguments);
    std::string line = std::string(function) + ": " + reason;
    const std::lock_guard<std::mutex> hold(said_lock);
    if (said().insert(line).second) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void debug_line(const char* source, const char* text)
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

void diagnostics_reset()
{
    const std::lock_guard<std::mutex> hold(said_lock);
    said().clear();
    switched.store(-1, std::memory_order_relaxed);
}

} // namespace platform
