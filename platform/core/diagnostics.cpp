// The diagnostics of platform/core/diagnostics.h: this thread's last error, the REEF_DEBUG
// switch, read at the first line asked for, the lines each reader was given, and the
// libraries' own lines.
#include "platform/core/diagnostics.h"

#include <errno.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <reef/platform/error.h>

namespace platform {
namespace {

// Room for the longest reason a program reads, with its terminating zero.
constexpr size_t last_error_capacity = 512;
// Each thread's own: plain zeroed memory, so a thread that never fails pays nothing.
thread_local char last_error[last_error_capacity] = {};

// -1: not read yet; 0: off; 1: on.
std::atomic<int> switched{-1};
// Guards what the readers were given and the log's writer.
std::mutex readers_lock;
void (*log_writer)(const char* line) = nullptr;

std::set<std::string>& said_on_stderr()
{
    static std::set<std::string> lines;
    return lines;
}

std::set<std::string>& said_in_log()
{
    static std::set<std::string> lines;
    return lines;
}

std::string format_text(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The line becomes this thread's last error, cut to the room there is, and never in the
// middle of a UTF-8 character (file names in reasons may hold any).
void keep(const std::string& line)
{
    size_t length = std::min(line.size(), last_error_capacity - 1);
    while (length > 0 && length < line.size() && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(last_error, line.data(), length);
    last_error[length] = '\0';
}

// Each reader takes a line the first time it comes up; `always` puts it on stderr even
// when REEF_DEBUG does not ask for it (and then REEF_DEBUG does not say it again).
void hand_to_readers(const std::string& line, bool always)
{
    const bool debugging = diagnostics_enabled();
    const std::lock_guard<std::mutex> hold(readers_lock);
    const bool first_on_stderr = (debugging || always) && said_on_stderr().insert(line).second;
    if (always || first_on_stderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (log_writer != nullptr && said_in_log().insert(line).second) {
        log_writer(line.c_str());
    }
}

void record(const char* source, const char* reason_format, va_list arguments, bool always)
{
    const std::string line = std::string(source) + ": " + format_text(reason_format, arguments);
    keep(line);
    hand_to_readers(line, always);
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
    va_list arguments;
    va_start(arguments, reason_format);
    record(function, reason_format, arguments, false);
    va_end(arguments);
}

void announce(const char* source, const char* reason_format, ...)
{
    va_list arguments;
    va_start(arguments, reason_format);
    record(source, reason_format, arguments, true);
    va_end(arguments);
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

void diagnostics_set_log(void (*write_line)(const char* line))
{
    const std::lock_guard<std::mutex> hold(readers_lock);
    log_writer = write_line;
    said_in_log().clear();
}

void diagnostics_reset()
{
    const std::lock_guard<std::mutex> hold(readers_lock);
    said_on_stderr().clear();
    switched.store(-1, std::memory_order_relaxed);
}

} // namespace platform

const char* Reef_Get_Error()
{
    return platform::last_error;
}

void Reef_Clear_Error()
{
    platform::last_error[0] = '\0';
}
