// The runner: the command line every program on the library shares, around the shell's
// frame loop. It picks the backend, opens the window, and on request replays a key
// script, records one, saves screenshots, captures the sound and stops after a number
// of passes, so a program can be played, tested and shown without code of its own:
//
//   NAME [--windowed] [--scale N] [--record FILE] [own options]
//   NAME --headless [--frames N] [--keys FILE] [--shot PASS:FILE.png]... [--audio FILE.wav]
//        [--trace FILE] [own options]
//
// The options that script a run need the headless backend: --headless, or
// REEF_PLATFORM=headless in the environment. File names are taken from the folder the
// program was started in, even if it changes folder before its first pass.
#pragma once

#include <cstdio>

// What a program tells the runner about itself. Only `name` is needed.
struct ShellProgram {
    const char* name;      // its command name, used in messages and --help
    const char* title;     // its window's title (null: the name)
    const char* synopsis;  // its own options in one line for --help, e.g. "[--data DIR]" (may be null)
    const char* help;      // what it is and its own options, for --help (may be null)
    // Takes one of the program's own options, argv[index], with its value if it has
    // one. Returns how many arguments it took (1 or 2), 0 when the option is not the
    // program's, or -1 after writing why its value is wrong to stderr. May be null.
    int (*option)(int argc, char** argv, int index);
    // Runs once the options are read, before the platform starts (finding data, say).
    // Returns 0 to go on, else the exit status to end with. May be null.
    int (*start)();
    // Writes the program's own record of the state after a pass, one line, for
    // --trace FILE. Null: the program has no trace and --trace is refused.
    void (*trace)(std::FILE* out, long pass);
};

// Reads the command line, runs the program through WinMain and returns its exit
// status: WinMain's result, 2 for a bad option (after a message), 1 when no display
// can be opened.
int shell_run(int argc, char** argv, const ShellProgram& program);
