// Reading and writing the display settings file.
#include "shell/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/core/whole_file.h"

namespace {

// A settings file is a few lines; anything much longer is not one.
constexpr size_t largest_file = 64 * 1024;
constexpr mode_t private_folder = 0700;

// Strips spaces, tabs and carriage returns from both ends, so lines from a file with CRLF endings
// compare equal to plain ones; a line of only those characters becomes empty.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Matching is exact and case-sensitive, so "Yes" is refused; on a refusal `result` is left
// untouched.
bool read_yes_no(const std::string& value, bool& result)
{
    if (value == "yes" || value == "true" || value == "1") {
        result = true;
        return true;
    }
    if (value == "no" || value == "false" || value == "0") {
        result = false;
        return true;
    }
    return false;
}

bool read_scale(const std::string& value, int& result)
{
    // At most two digits are let through, so atoi cannot overflow; "17" passes this check and
    // fails the range below, and "00" passes it and becomes 0, which is also refused.
    if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int number = std::atoi(value.c_str());
    if (number < 1 || number > largest_window_scale) {
        return false;
    }
    result = number;
    return true;
}

// Parses the whole text; false with the line and what is wrong with it in `error`.
bool parse(const std::string& text, DisplaySettings& settings, std::string& error)
{
    // A NUL byte means binary data; getline would otherwise read past it as ordinary text.
    if (text.find('\0') != std::string::npos) {
        error = "not a text file";
        return false;
    }
    // Parsing into a copy keeps `settings` unchanged on any refusal; scale is reset to 0 so a file
    // without a scale line means "chosen to fit", while fullscreen keeps the caller's value when
    // the file omits it.
    DisplaySettings parsed = settings;
    parsed.scale = 0;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            // A lone "[" also fails here, since its last character is the opening bracket; "[]"
            // names the empty section.
            if (line.back() != ']') {
                error = where + "a section name ends with ]";
                return false;
            }
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        // Every non-comment line needs an '=' whatever its section, but only keys under [display]
        // are applied; lines before any section header fall in the empty section and are passed
        // over, and unknown keys are ignored.
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (section != "display") {
            continue;
        }
        // A repeated key is read again, so the last one in the file wins.
        if (key == "fullscreen" && !read_yes_no(value, parsed.fullscreen)) {
            error = where + "fullscreen is yes or no, not \"" + value + "\"";
            return false;
        }
        if (key == "scale" && !read_scale(value, parsed.scale)) {
            error = where + "scale is a whole number from 1 to " + std::to_string(largest_window_scale) + ", not \"" +
                    value + "\"";
            return false;
        }
    }
    settings = parsed;
    return true;
}

// Makes `folder` and the folders above it that are missing.
bool make_folders(const std::string& folder)
{
    // A path with no slash has no folder to make.
    if (folder.empty()) {
        return true;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        return true;
    }
    const size_t slash = folder.rfind('/');
    // Stopping at slash 0 keeps the recursion from trying to make the root; "/a/b/c" walks up to
    // the first folder that exists, then makes the rest on the way down.
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash))) {
        return false;
    }
    // EEXIST is accepted because the folder may appear between the stat and the mkdir.
    return mkdir(folder.c_str(), private_folder) == 0 || errno == EEXIST;
}

bool write_all(int fd, const std::string& text)
{
    // Loops over partial writes and retries an interrupted one; a write of zero bytes counts as
    // failure so the loop cannot spin.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool operator==(const DisplaySettings& a, const DisplaySettings& b)
{
    return a.fullscreen == b.fullscreen && a.scale == b.scale;
}

bool operator!=(const DisplaySettings& a, const DisplaySettings& b)
{
    return !(a == b);
}

DisplaySettings settings_with_options(DisplaySettings settings, const DisplayOptions& options)
{
    // Example: settings {fullscreen, scale 0} with `--scale 3` give {window, 3}; adding
    // `--fullscreen` gives {fullscreen, 3}, keeping the scale for when the player switches to a
    // window.
    if (options.scale > 0) {
        settings.scale = options.scale;
    }
    if (options.fullscreen) {
        settings.fullscreen = true;
    } else if (options.windowed || options.scale > 0) {
        settings.fullscreen = false;
    }
    return settings;
}

std::string settings_path(const char* program_name)
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored; then HOME, then the password entry, must give an
    // absolute folder.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/') {
            return "";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/" + program_name + "/settings.ini";
}

SettingsFile settings_read(const std::string& path, DisplaySettings& settings, std::string& error)
{
    std::string text;
    int system_error = 0;
    switch (platform::read_whole_file(path.c_str(), largest_file, text, &system_error)) {
    case platform::WholeFile::read:
        break;
    case platform::WholeFile::cannot_open:
        // A file that is absent is the normal first run, kept apart from real errors so the caller
        // can stay silent about it.
        if (system_error == ENOENT) {
            return SettingsFile::missing;
        }
        error = std::strerror(system_error);
        return SettingsFile::refused;
    case platform::WholeFile::cannot_read:
        error = std::strerror(system_error);
        return SettingsFile::refused;
    case platform::WholeFile::too_large:
        error = "too long for a settings file";
        return SettingsFile::refused;
    }
    return parse(text, settings, error) ? SettingsFile::read : SettingsFile::refused;
}

bool settings_write(const std::string& path, const DisplaySettings& settings, std::string& error)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!make_folders(folder)) {
        error = std::strerror(errno);
        return false;
    }
    // The folder is named after the program.
    const std::string program = folder.substr(folder.rfind('/') + 1);
    std::string text = "# " + program + ": display settings, written by the program when they change\n[display]\n";
    text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
    // Scale 0 is left out, which reads back as 0 because parse resets it.
    if (settings.scale > 0) {
        text += "scale = " + std::to_string(settings.scale) + "\n";
    }
    std::string temporary = path + ".XXXXXX";
    // The temporary file sits next to the target, on the same filesystem, so the rename below
    // replaces the old file in one step; mkstemp creates it 0600, hence the fchmod.
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = write_all(fd, text) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // Saved before close, which may overwrite errno; if only close fails, its own errno is
    // reported instead.
    const int write_error = errno;
    if (close(fd) != 0 || !written) {
        error = std::strerror(written ? errno : write_error);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
