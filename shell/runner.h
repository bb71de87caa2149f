#pragma once

#include <cstdio>

#include <reef/platform/error.h>

/// @file
/// @brief shell_run(): a program's `main`, with the command line every program shares.
///
/// A program fills a ShellProgram and returns shell_run() from `main`:
/// @code
/// int main(int argc, char** argv)
/// {
///     ShellProgram program{};
///     program.name = "mygame";
///     return shell_run(argc, argv, program);
/// }
/// @endcode
/// Every program then understands these options (`mygame --help` lists them):
///
/// | option | meaning |
/// |---|---|
/// | `--fullscreen` | full screen, whatever the settings say |
/// | `--windowed`, `--scale N` | a window instead of full screen; N times 640×480 (1 to 16) |
/// | `--record FILE` | write the keys of this session as a key script |
/// | `--headless` | no window and no sound device; a virtual clock |
/// | `--frames N` | stop after pass N (one pass is one Game_Main()) |
/// | `--keys FILE` | replay a key script, one line per change: pass, key name, `down` or `up` |
/// | `--shot PASS:FILE.png` | save the screen after that pass (repeatable) |
/// | `--audio FILE.wav` | write all sound and music produced, 16-bit PCM |
/// | `--trace FILE` | the program's own record of each pass (ShellProgram::trace) |
/// | `--version` | print the program's name and version |
/// | `--help` | print the options |
///
/// The options that script a run work on every backend: headless (`--headless`, or
/// `REEF_PLATFORM=headless` in the environment) on a virtual clock, in a window at the
/// program's own pace. A replay (`--keys`) is the script's alone: the player's keys,
/// buttons and mouse do not reach the program, and the player's Escape (or a game
/// controller's Back) ends the run after the pass it came in, as the quit message does.
/// File names given to these options are taken from the folder the program was started
/// in, even if it changes folder (ShellProgram::start) before its first pass.
///
/// With a window, full screen or window and the scale are the player's settings, kept
/// in `$XDG_CONFIG_HOME/NAME/settings.ini` (shell/settings.h): read at start, with
/// `--fullscreen`, `--windowed` and `--scale N` winning over them, and written whenever
/// they change, Alt+Enter included. Headless runs neither read nor write them.

/// @defgroup runner Runner: the shared command line
/// @brief What a program tells the runner, and the call that runs it.
/// @{

/// What a program tells the runner about itself. Start from `ShellProgram program{};`
/// (every field null) and set what applies; only #name is needed.
struct ShellProgram {
    /// The program's command name, used in messages, `--help` and `--version`.
    const char* name;
    /// The program's version, printed by `--version` after its name; null: the
    /// library's version (#REEF_VERSION).
    const char* version;
    /// The main window's title; null: #name.
    const char* title;
    /// The program's own options in one line for `--help`, such as "[--data DIR]"; may be null.
    const char* synopsis;
    /// What the program is and its own options, printed by `--help`; may be null.
    const char* help;
    /// Takes one of the program's own options, `argv[index]`, with its value if it has
    /// one. Returns how many arguments it took (1 or 2), 0 when the option is not the
    /// program's (the runner then refuses it as unknown), or -1 after writing to stderr
    /// why its value is wrong. May be null: the program has no options of its own.
    int (*option)(int argc, char** argv, int index);
    /// Runs once the options are read, before the platform starts: the place to find
    /// the program's data and change into its folder. Returns 0 to go on, else the exit
    /// status to end with (no window is opened). May be null.
    int (*start)();
    /// Writes the program's own record of the state after a pass, one line, for
    /// `--trace FILE` (`out` is that file, `pass` counts from 1). Null: the program has
    /// no trace, and `--trace` is refused as unknown.
    void (*trace)(std::FILE* out, long pass);
};

/// Writes the program's trace line of the latest pass to `out`, on any backend: the line
/// as `--trace` writes it, taken when that pass ended, so a call from inside the next
/// pass (during its frame wait, say) still gives the state after the pass it names.
/// @param out Where the line goes; null is refused.
/// @return False, with nothing written, when `out` is null, the program keeps no trace
///         or no pass has run yet.
bool shell_trace_latest(std::FILE* out);

/// Reads the command line, starts the platform and runs the program through WinMain()
/// with the requested session around it (key script, recording, screenshots, sound
/// capture, trace, pass limit).
///
/// The backend is the headless one with `--headless`, else the one `REEF_PLATFORM` names
/// (`sdl` or `headless`), else the build's window backend (`sdl`; `web` in the
/// browser build). Returns without running the program after
/// `--help` or `--version` (0), for a bad option, a file that cannot be read or
/// written, or a key script with a bad line (2, after a message on stderr naming the
/// file and line; the whole script is read before Game_Init() runs), when
/// ShellProgram::start returns non-zero (its value), and when the backend cannot start
/// (1, after "NAME: no display could be opened (try --headless)" on stderr). It refuses
/// what it cannot run with 2 and a line on stderr, before anything else: a program
/// without a name (ShellProgram::name null or ""), a null `argv` or argument or a
/// negative `argc`, and a call while a run is on (from the program's own hooks).
/// @param argc The argument count `main` received.
/// @param argv The arguments `main` received; argv[0] is skipped.
/// @param program The program's record; it must outlive the call.
/// @return The exit status for `main` to return: WinMain()'s result (0 after a normal
///         quit), or one of the early results above.
int shell_run(int argc, char** argv, const ShellProgram& program);

/// @}
