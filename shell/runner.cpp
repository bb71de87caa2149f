// The runner: the shared command line and the player's display settings, then the frame
// loop with the requested key script, recording, screenshots, trace, sound capture and
// pass limit around it.
#include <reef/shell/runner.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <reef/shell/shell.h>
#include <reef/shell/version.h>

#include "platform/core/audio_capture.h"
#include "platform/core/diagnostics.h"
#include "platform/core/input.h"
#include "platform/core/platform.h"
#include "platform/core/png_writer.h"
#include "shell/key_script.h"
#include "shell/settings.h"
#include "shell/trace_follower.h"

namespace {

struct RunOptions {
    bool headless = false;
    long frames = 0;  // stop after this pass (0: never)
    std::string keys_file;
    std::string record_file;
    std::string trace_file;
    std::string audio_file;
    std::vector<std::pair<long, std::string>> shots;  // pass -> PNG file
    DisplayOptions display;
};

// The run in progress; the shell's observer reaches it through here.
struct Run {
    const ShellProgram* program = nullptr;
    RunOptions options;
    std::vector<KeyEvent> script;
    size_t next_event = 0;
    std::FILE* trace = nullptr;
    KeyRecorder* recorder = nullptr;
    long last_pass = 0;  // 0 until a pass has run
    std::string trace_line;  // the program's trace line of the last pass, as it ended
    std::string settings_file;  // empty: settings are neither read nor written
    DisplaySettings saved;      // what the settings file holds
    bool told_unsaved = false;
    bool running = false;  // the program's loop is on
    bool shot_missing = false;  // a screenshot asked for was not written
};
Run run;

// Kept across runs: the page sets it before its program's run starts.
TraceFollower trace_follower = nullptr;

// Writes the settings when they are not what the file holds. A file that cannot be
// written is said once; the program goes on either way.
void keep_settings(const DisplaySettings& settings)
{
    if (run.settings_file.empty() || settings == run.saved) {
        return;
    }
    run.saved = settings;
    std::string why;
    if (!settings_write(run.settings_file, settings, why) && !run.told_unsaved) {
        run.told_unsaved = true;
        std::fprintf(stderr, "%s: cannot save the settings in %s: %s\n", run.program->name, run.settings_file.c_str(),
                     why.c_str());
    }
}

// The display as the platform has it now (Alt+Enter switches it).
DisplaySettings shown_settings()
{
    const platform::PresentOptions present = platform::platform_present_options();
    DisplaySettings settings;
    settings.fullscreen = !present.windowed;
    settings.scale = present.scale;
    return settings;
}

void before_pass(long pass)
{
    while (run.next_event < run.script.size() && run.script[run.next_event].pass <= pass) {
        const KeyEvent& event = run.script[run.next_event++];
        platform::input_push_key(event.scan_code, event.down);
    }
}

// The program's trace line of this pass, taken once as the pass ends: --trace writes it,
// shell_trace_latest gives it until the next pass ends, and a follower hears it.
void take_trace_line(long pass)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* line = open_memstream(&buffer, &size);
    if (line == nullptr) {
        run.trace_line.clear();
        return;
    }
    run.program->trace(line, pass);
    std::fclose(line);
    run.trace_line.assign(buffer != nullptr ? buffer : "", size);
    std::free(buffer);
    if (run.trace != nullptr) {
        std::fwrite(run.trace_line.data(), 1, run.trace_line.size(), run.trace);
    }
    if (trace_follower != nullptr) {
        trace_follower(pass, run.trace_line);
    }
}

bool after_pass(long pass)
{
    run.last_pass = pass;
    keep_settings(shown_settings());
    if (run.recorder != nullptr) {
        key_recorder_pass(*run.recorder, pass);
    }
    if (run.program->trace != nullptr) {
        take_trace_line(pass);
    }
    for (const auto& shot : run.options.shots) {
        if (shot.first == pass && !platform::capture_png(shot.second.c_str())) {
            std::fprintf(stderr, "%s: cannot write the screenshot %s\n", run.program->name, shot.second.c_str());
            run.shot_missing = true;
        }
    }
    // The player's Escape ends a replay at once, whatever the program does with keys.
    if (platform::input_replay_escape()) {
        return false;
    }
    return run.options.frames == 0 || pass < run.options.frames;
}

bool parse_count(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < LONG_MAX;
}

// Files named on the command line are taken from where the program was started,
// although it may then run in another folder (its data folder, say).
std::string absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char here[PATH_MAX] = {};
    return getcwd(here, sizeof here) != nullptr ? std::string(here) + "/" + path : path;
}

void print_help(const ShellProgram& program)
{
    const char* own = program.synopsis != nullptr ? program.synopsis : "";
    const char* trace = program.trace != nullptr ? " [--trace FILE]" : "";
    std::printf("usage: %s [--fullscreen | --windowed] [--scale N] [--record FILE] [RUN] %s\n"
                "       %s --headless [RUN] %s\n"
                "RUN:   [--keys FILE] [--frames N] [--shot PASS:FILE.png]... [--audio FILE.wav]%s\n\n",
                program.name, own, program.name, own, trace);
    if (program.help != nullptr) {
        std::printf("%s\n", program.help);
    }
    std::fputs("  --fullscreen        full screen, as at the first start (Alt+Enter switches)\n"
               "  --windowed          a window instead of full screen\n"
               "  --scale N           window size: N times 640x480 (implies --windowed unless\n"
               "                      --fullscreen is given)\n",
               stdout);
    std::printf("                      Full screen or window and the scale are remembered in\n"
                "                      $XDG_CONFIG_HOME/%s/settings.ini (~/.config/%s/...);\n"
                "                      these options win over it\n",
                program.name, program.name);
    std::fputs("  --record FILE       write the keys of this session as a key script (see --keys)\n"
               "  --headless          no window, no sound device; a virtual clock (for tests and tools);\n"
               "                      without --frames or --keys it runs until the program quits\n"
               "  --keys FILE         replay a key script, lines \"PASS KEY down|up\" with KEY a key\n"
               "                      name (ESC SPACE ENTER UP DOWN LEFT RIGHT A..Z 0..9 F1..F12\n"
               "                      PAGEUP PAGEDOWN ...); # starts a comment. In a window it plays\n"
               "                      at the program's own pace; the player's keys, buttons and mouse\n"
               "                      do not reach the program, and Escape ends the replay\n"
               "  --frames N          stop after pass N (one pass = one frame of the loop)\n"
               "  --shot PASS:FILE    save the screen after that pass as a PNG (repeatable);\n"
               "                      one not written (no such folder, a pass not reached): status 2\n"
               "  --audio FILE.wav    write all sound and music produced to a WAV file\n",
               stdout);
    if (program.trace != nullptr) {
        std::fputs("  --trace FILE        write the state after every pass, one JSON object a line\n", stdout);
    }
    std::fputs("  --version           the program's name and version\n"
               "  --help              this text\n\n"
               "Exit status: the program's own; 1 when no display could be opened; 2 for a bad\n"
               "option or key script, an --audio file that cannot be written, or a --shot not\n"
               "written.\n",
               stdout);
}

int bad_option(const ShellProgram& program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n(try %s --help)\n", program.name, message.c_str(), program.name);
    return 2;
}

// Why shell_run cannot take what it was given, or null.
const char* refusal(int argc, char** argv, const ShellProgram& program)
{
    if (run.running) {
        return "already running (called from the program)";
    }
    if (program.name == nullptr || *program.name == '\0') {
        return "no program name (ShellProgram::name)";
    }
    if (argc < 0 || (argc > 0 && argv == nullptr)) {
        return "no arguments (argv is null or argc negative)";
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) {
            return "an argument is null";
        }
    }
    return nullptr;
}

// Reads the command line into `options`; returns -1 to go on, else the exit status.
int read_options(int argc, char** argv, const ShellProgram& program, RunOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            print_help(program);
            return 0;
        } else if (arg == "--version") {
            std::printf("%s %s\n", program.name, program.version != nullptr ? program.version : REEF_VERSION);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--windowed") {
            options.display.windowed = true;
        } else if (arg == "--fullscreen") {
            options.display.fullscreen = true;
        } else if (arg == "--scale") {
            if (!has_value || !parse_count(argv[++i], number) || number > largest_window_scale) {
                return bad_option(program,
                                  "--scale takes a whole number from 1 to " + std::to_string(largest_window_scale));
            }
            options.display.scale = static_cast<int>(number);
        } else if (arg == "--frames") {
            if (!has_value || !parse_count(argv[++i], number)) {
                return bad_option(program, "--frames takes a number of passes from 1 on");
            }
            options.frames = number;
        } else if (arg == "--shot") {
            const std::string value = has_value ? argv[++i] : "";
            const size_t colon = value.find(':');
            if (colon == std::string::npos || colon + 1 == value.size() ||
                !parse_count(value.substr(0, colon).c_str(), number)) {
                return bad_option(program, "--shot takes PASS:FILE.png");
            }
            options.shots.emplace_back(number, absolute(value.substr(colon + 1)));
        } else if (arg == "--keys" || arg == "--audio" || arg == "--record" ||
                   (arg == "--trace" && program.trace != nullptr)) {
            if (!has_value) {
                return bad_option(program, arg + " takes a file name");
            }
            const std::string value = absolute(argv[++i]);
            if (arg == "--keys") {
                options.keys_file = value;
            } else if (arg == "--audio") {
                options.audio_file = value;
            } else if (arg == "--record") {
                options.record_file = value;
            } else {
                options.trace_file = value;
            }
        } else {
            const int taken = program.option != nullptr ? program.option(argc, argv, i) : 0;
            if (taken < 0) {
                return 2;
            }
            if (taken == 0) {
                return bad_option(program, "unknown option " + arg);
            }
            i += taken - 1;
        }
    }
    if (options.display.windowed && options.display.fullscreen) {
        return bad_option(program, "--fullscreen and --windowed exclude each other");
    }
    return -1;
}

// The display the options ask for, over the player's settings: the settings file is
// read (a damaged one is named and passed over), and the options win.
DisplaySettings choose_display(const RunOptions& options, Run& session)
{
    DisplaySettings settings;
    if (!session.settings_file.empty()) {
        std::string why;
        if (settings_read(session.settings_file, settings, why) == SettingsFile::refused) {
            std::fprintf(stderr, "%s: ignoring the settings in %s (%s)\n", session.program->name,
                         session.settings_file.c_str(), why.c_str());
        }
    }
    session.saved = settings;
    return settings_with_options(settings, options.display);
}

// The backend: headless when asked, else the one REEF_PLATFORM names, else a window.
const char* backend_for(const RunOptions& options)
{
    if (options.headless) {
        return "headless";
    }
    const char* named = platform::platform_backend_from_environment();
    return named != nullptr ? named : platform::platform_window_backend();
}

// Opens what the options ask for; an empty result means everything is ready.
std::string open_session(Run& session)
{
    const RunOptions& options = session.options;
    // The whole script is read and checked here, before the program's first pass: a bad
    // line ends the run before anything is played.
    if (!options.keys_file.empty()) {
        std::string error;
        if (!read_key_script(options.keys_file, session.script, error)) {
            return error;
        }
    }
    if (!options.trace_file.empty()) {
        session.trace = std::fopen(options.trace_file.c_str(), "w");
        if (session.trace == nullptr) {
            return "cannot write " + options.trace_file;
        }
    }
    if (!options.record_file.empty()) {
        session.recorder = key_recorder_open(options.record_file.c_str(), session.program->name);
        if (session.recorder == nullptr) {
            return "cannot write " + options.record_file;
        }
    }
    return "";
}

// Screenshots of passes the run never reached (the program quit, or --frames stopped it
// first) are named: a shot asked for and not written is a failed run.
void name_shots_not_reached(Run& session, const char* program_name)
{
    for (const auto& shot : session.options.shots) {
        if (shot.first > session.last_pass) {
            std::fprintf(stderr, "%s: no screenshot %s: the run ended after pass %ld, before pass %ld\n", program_name,
                         shot.second.c_str(), session.last_pass, shot.first);
            session.shot_missing = true;
        }
    }
}

void close_session(Run& session)
{
    if (session.trace != nullptr) {
        std::fclose(session.trace);
        session.trace = nullptr;
    }
    if (session.recorder != nullptr) {
        key_recorder_close(session.recorder);
        session.recorder = nullptr;
    }
}

} // namespace

bool shell_trace_latest(std::FILE* out)
{
    if (out == nullptr || run.program == nullptr || run.program->trace == nullptr || run.last_pass == 0) {
        platform::diagnose("shell_trace_latest", "%s",
                           out == nullptr ? "no file (null)"
                           : run.program == nullptr || run.program->trace == nullptr ? "the program keeps no trace"
                                                                                     : "no pass has run yet");
        return false;
    }
    std::fwrite(run.trace_line.data(), 1, run.trace_line.size(), out);
    return true;
}

void shell_follow_trace(TraceFollower follower)
{
    trace_follower = follower;
}

int shell_run(int argc, char** argv, const ShellProgram& program)
{
    // Told whatever REEF_DEBUG says, as the runner's other refusals are; checked before
    // the run in progress, if any, is touched.
    const char* const refused = refusal(argc, argv, program);
    if (refused != nullptr) {
        platform::announce("shell_run", "%s", refused);
        return 2;
    }
    run = Run{};
    run.program = &program;
    RunOptions& options = run.options;
    const int status = read_options(argc, argv, program, options);
    if (status >= 0) {
        return status;
    }

    const char* const backend = backend_for(options);
    const bool headless = std::strcmp(backend, "headless") == 0;
    const DisplayOptions& display_asked = options.display;
    if (headless && (display_asked.windowed || display_asked.fullscreen || display_asked.scale > 0 ||
                     !options.record_file.empty())) {
        return bad_option(program, "--fullscreen, --windowed, --scale and --record need the window (drop --headless)");
    }

    if (program.start != nullptr) {
        const int started = program.start();
        if (started != 0) {
            return started;
        }
    }

    const std::string error = open_session(run);
    if (!error.empty()) {
        close_session(run);
        return bad_option(program, error);
    }

    // Headless runs are scripted, and a page keeps no files between visits (the browser
    // owns its full screen): the player's settings are neither read nor written there.
    if (!headless && std::strcmp(platform::platform_window_backend(), "web") != 0) {
        run.settings_file = settings_path(program.name);
    }
    const DisplaySettings display = choose_display(options, run);
    platform::platform_set_present_options(platform::PresentOptions{!display.fullscreen, display.scale});
    if (!platform::platform_init(backend)) {
        std::fprintf(stderr, "%s: no display could be opened (try --headless)\n", program.name);
        close_session(run);
        return 1;
    }
    if (!options.audio_file.empty() && !platform::audio_capture_start(options.audio_file.c_str())) {
        close_session(run);
        platform::platform_shutdown();
        return bad_option(program, "cannot write " + options.audio_file);
    }

    if (headless && options.frames == 0 && options.keys_file.empty()) {
        std::fprintf(stderr,
                     "%s: headless without --frames or --keys: runs until the program quits by itself, on a "
                     "whole core\n",
                     program.name);
    }

    keep_settings(display);
    shell_window_title = program.title != nullptr ? program.title : program.name;
    shell_observer = ShellObserver{before_pass, after_pass};
    // A replay is the script's: the player's keys do not reach the program, and the
    // player's Escape ends it (after_pass).
    platform::input_replay(!options.keys_file.empty());
    run.running = true;
    const int result = WinMain(platform::instance(), nullptr, nullptr, 0);
    run.running = false;
    platform::input_replay(false);
    shell_observer = ShellObserver{nullptr, nullptr};
    name_shots_not_reached(run, program.name);
    run.program = nullptr;
    close_session(run);
    if (!options.audio_file.empty() && !platform::audio_capture_stop()) {
        std::fprintf(stderr, "%s: %s was not written completely\n", program.name, options.audio_file.c_str());
    }
    platform::platform_shutdown();
    // A screenshot that was not written fails the run as a bad option does, unless the
    // program's own status already says it failed.
    return result == 0 && run.shot_missing ? 2 : result;
}
