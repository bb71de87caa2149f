// The error log: diagnostic lines appended to a text file or a caller's stream. While
// one is open it is a reader of the libraries' failures, each distinct line once.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"

FILE* fp_error = nullptr;

namespace {

// True when the log was opened here (and so is closed here), not handed in.
bool log_owned = false;

// Writes one message, cut at 79 characters, never past the buffer. The library's own
// lines come this way, so that writing them never counts as a failure.
void write_message(const char* format, va_list args)
{
    char message[80];
    std::vsnprintf(message, sizeof message, format, args);
    std::fputs(message, fp_error);
    std::fflush(fp_error);
}

void write_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void write_line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_message(format, args);
    va_end(args);
}

// A library failure, as a line of its own like the rest of the log.
void log_failure(const char* line)
{
    if (fp_error != nullptr) {
        write_line("\n%s", line);
    }
}

// The log stops reading failures before its stream goes.
void close_log()
{
    platform::diagnostics_set_log(nullptr);
    if (fp_error != nullptr && log_owned) {
        std::fclose(fp_error);
    }
    fp_error = nullptr;
    log_owned = false;
}

} // namespace

int Open_Error_File(const char* filename, FILE* fp_override)
{
    // A log this library opened is closed before another replaces it, so it never leaks.
    close_log();
    if (fp_override != nullptr) {
        fp_error = fp_override;
    } else {
        if (filename == nullptr) {
            platform::diagnose("Open_Error_File", "no file name (null)");
            return 0;
        }
        fp_error = std::fopen(filename, "w");
        if (fp_error == nullptr) {
            platform::diagnose("Open_Error_File", "%s: %s", filename, std::strerror(errno));
            return 0;
        }
        log_owned = true;
    }

    timeval now{};
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    const auto milliseconds = static_cast<unsigned short>(now.tv_usec / 1000);
    char when[32] = {};
    if (ctime_r(&seconds, when) == nullptr) {
        std::snprintf(when, sizeof when, "%s", "Thu Jan  1 00:00:00 1970\n");
    }
    char stamp[64] = {};
    std::snprintf(stamp, sizeof stamp, "%.19s.%hu, %s", when, milliseconds, when + 20);
    write_line("\nOpening Error Output File (%s) on %s\n", filename != nullptr ? filename : "", stamp);

    if (fp_override == nullptr) {
        std::fclose(fp_error);
        fp_error = std::fopen(filename, "a+");
        if (fp_error == nullptr) {
            log_owned = false;
            platform::diagnose("Open_Error_File", "%s: %s", filename, std::strerror(errno));
            return 0;
        }
    }
    // Each log hears of every kind of failure from its own opening on.
    platform::diagnostics_set_log(log_failure);
    return 1;
}

int Write_Error(const char* format, ...)
{
    if (format == nullptr || fp_error == nullptr) {
        platform::diagnose("Write_Error", "%s", format == nullptr ? "no format (null)" : "no error log open (Open_Error_File first)");
        return 0;
    }
    va_list args;
    va_start(args, format);
    write_message(format, args);
    va_end(args);
    return 1;
}

int Close_Error_File()
{
    if (fp_error == nullptr) {
        platform::diagnose("Close_Error_File", "no error log open");
        return 0;
    }
    write_line("\nClosing Error Output File.");
    // A stream handed in is closed too, unless it is the terminal's.
    log_owned = fp_error != stdout && fp_error != stderr;
    close_log();
    return 1;
}
