// The player's display settings, kept between runs: full screen or a window, and the
// window's scale. The runner reads them at start (command-line options win) and writes
// them whenever they change, Alt+Enter included. The file is a small INI file,
//
//   # reefdiver: display settings, written by the game when they change
//   [display]
//   fullscreen = no
//   scale = 2
//
// in $XDG_CONFIG_HOME/<program>/settings.ini, or ~/.config/<program>/settings.ini when
// XDG_CONFIG_HOME is unset, empty or not an absolute path. Other sections and keys are
// passed over, so a later version may add its own.
#pragma once

#include <string>

// The largest window scale, in the settings file and on the command line (--scale).
constexpr int largest_window_scale = 16;

struct DisplaySettings {
    bool fullscreen = true;
    int scale = 0;  // the window's size in multiples of the picture, 1..largest_window_scale; 0: chosen to fit
};

bool operator==(const DisplaySettings& a, const DisplaySettings& b);
bool operator!=(const DisplaySettings& a, const DisplaySettings& b);

// What the command line asks of the display (--fullscreen, --windowed, --scale N).
struct DisplayOptions {
    bool fullscreen = false;
    bool windowed = false;
    int scale = 0;  // 0: not given
};

// The settings with the options given put over them: a scale given is the scale, and
// implies a window unless --fullscreen is given too.
DisplaySettings settings_with_options(DisplaySettings settings, const DisplayOptions& options);

// Where `program_name`'s settings live; empty when no home folder is known.
std::string settings_path(const char* program_name);

enum class SettingsFile { read, missing, refused };

// Reads the file at `path` into `settings`. A file that is not there (the first run) is
// `missing`; one that cannot be read or is damaged is `refused`, with the reason (and
// the line) in `error`, and leaves `settings` as it was.
SettingsFile settings_read(const std::string& path, DisplaySettings& settings, std::string& error);

// Writes `settings` to `path` in one step (a new file renamed over the old one, so a
// crash or a full disk never leaves half a file), making its folders when needed. False
// with the reason in `error` when it cannot.
bool settings_write(const std::string& path, const DisplaySettings& settings, std::string& error);
