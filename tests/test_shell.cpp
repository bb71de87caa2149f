// The shell's frame loop with hooks of the test's own: one message per pass, the quit
// path, paint and destroy handling, the start-up failures, and key recordings that
// replay what the session saw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

#include "platform/backend/input_backend.h"
#include "platform/core/fault.h"
#include "platform/core/input.h"
#include "platform/core/window.h"
#include "platform/headless/headless_input.h"
#include "shell/key_script.h"
#include "testing/files.h"

namespace {

// What the hooks saw, in order: "init", "main", "shutdown".
std::vector<std::string> calls;
std::function<void()> on_init;
std::function<void(int)> on_main;  // called with the pass number
std::function<void()> on_shutdown;
int passes = 0;
constexpr int runaway_status = 99;
void* seen_parms = reinterpret_cast<void*>(1);
int seen_count = -1;

void reset_hooks()
{
    calls.clear();
    on_init = nullptr;
    on_main = nullptr;
    on_shutdown = nullptr;
    passes = 0;
    platform::fault_clear();
    platform::window_reset();
}

int count(const std::string& what)
{
    int n = 0;
    for (const std::string& c : calls) {
        n += c == what ? 1 : 0;
    }
    return n;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override { reset_hooks(); }
    void TearDown() override { reset_hooks(); }
};

TEST_F(Shell, PassesWithoutMessagesStillCallMain)
{
    on_main = [](int pass) {
        if (pass == 5) {
            platform::message_post(main_window_handle, platform::MSG_DESTROY, 0, 0);
        }
    };
    EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0));
    EXPECT_EQ(nullptr, seen_parms);
    EXPECT_EQ(0, seen_count);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ("init", calls.front());
    EXPECT_EQ("shutdown", calls.back());
    EXPECT_EQ(1, count("shutdown"));
    // Pass 6 takes the destroy message (and runs Main); pass 7 takes the quit and ends.
    EXPECT_EQ(6, count("main"));
}

TEST_F(Shell, MessagesAreWorkedOffOnePerPass)
{
    on_main = [](int pass) {
        if (pass == 1) {
            for (int i = 0; i < 4; ++i) {
                platform::message_post(main_window_handle, 0x400, 0, 0);
            }
            platform::message_post(main_window_handle, platform::MSG_DESTROY, 0, 0);
        }
    };
    EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0));
    // Pass 1 handles the window's first paint; then four messages, the destroy and the quit.
    EXPECT_EQ(1 + 4 + 1, count("main"));
}

TEST_F(Shell, QuitMessageEndsTheLoopWithoutAnotherMain)
{
    on_main = [](int pass) {
        if (pass == 3) {
            platform::message_post_quit(0);
        }
    };
    EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0));
    EXPECT_EQ(3, count("main"));
    EXPECT_EQ("shutdown", calls.back());
}

// A game posts a destroy message on every pass Escape is held: the first one taken ends
// the loop, and the ones queued behind its quit are never worked off.
TEST_F(Shell, EscapeHeldForSeveralFramesEndsAtTheFirstQuit)
{
    on_main = [](int pass) {
        if (pass >= 2) {
            platform::message_post(main_window_handle, platform::MSG_DESTROY, 0, 0);
        }
    };
    EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0));
    // Pass 3 takes the first destroy (and runs Main); pass 4 takes the quit and ends.
    EXPECT_EQ(3, count("main"));
    EXPECT_EQ("shutdown", calls.back());
    EXPECT_EQ(1, count("shutdown"));
}

// Closing the window (its close button) destroys it, and the destroyed main window
// ends the program as a quit does: status 0, no Game_Main after the quit is taken,
// Game_Shutdown once, last.
TEST_F(Shell, ClosingTheWindowEndsTheProgram)
{
    platform::Window* window = nullptr;
    bool live_after_close = true;
    on_main = [&window, &live_after_close](int pass) {
        if (pass == 2) {
            window = main_window_handle;
            platform::message_post(main_window_handle, platform::MSG_CLOSE, 0, 0);
        }
        if (pass == 3) {
            RECT rect{};
            live_after_close = platform::window_rect(window, rect);
        }
    };
    EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0));
    EXPECT_FALSE(live_after_close) << "the close message left the window open";
    // Pass 3 takes the close (and runs Main); pass 4 takes the quit and ends.
    EXPECT_EQ(3, count("main"));
    EXPECT_EQ("shutdown", calls.back());
    EXPECT_EQ(1, count("shutdown"));
}

TEST_F(Shell, PaintIsAnsweredOnceAndDoesNotRepeat)
{
    platform::Window* window = shell_open_main_window("paint");
    ASSERT_NE(nullptr, window);
    platform::Message message{};
    ASSERT_TRUE(platform::message_peek(message));
    EXPECT_EQ(platform::MSG_PAINT, message.code);
    EXPECT_EQ(0, platform::message_dispatch(message));
    EXPECT_FALSE(platform::message_peek(message));
    EXPECT_EQ(0, WindowProc(window, platform::MSG_CREATE, 0, 0));
}

// What a window procedure of the program's own hears, in order.
std::vector<uint32_t> heard;
int32_t recording_procedure(platform::Window* window, uint32_t code, uint32_t wparam, int32_t lparam)
{
    heard.push_back(code);
    return platform::window_default_procedure(window, code, wparam, lparam);
}

// The paint messages waiting in the queue, taken and dispatched.
int paints_taken()
{
    int paints = 0;
    platform::Message message{};
    while (platform::message_peek(message)) {
        paints += message.code == platform::MSG_PAINT ? 1 : 0;
        platform::message_dispatch(message);
    }
    return paints;
}

// A window hears of its making before anything else; a picture spoiled (say, uncovered)
// any number of times before it is painted again is painted once, each time it is spoiled.
TEST_F(Shell, AWindowHearsItsCreationAndEachSpoiledPictureIsPaintedOnce)
{
    heard.clear();
    platform::window_register_class(platform::WindowClass{"recording", recording_procedure, 0});
    platform::Window* window = platform::window_create("recording", "paint", 0, 0, 64, 48);
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(platform::MSG_CREATE, heard.front());
    EXPECT_EQ(1, paints_taken());
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(platform::message_post(window, platform::MSG_PAINT, 0, 0));
        EXPECT_TRUE(platform::message_post(window, platform::MSG_PAINT, 0, 0));
        EXPECT_EQ(1, paints_taken()) << "round " << round;
    }
    EXPECT_EQ(0, paints_taken());
}

TEST_F(Shell, DestroyAsksToQuitWithCodeZero)
{
    platform::Window* window = shell_open_main_window("quit");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, WindowProc(window, platform::MSG_DESTROY, 0, 0));
    platform::Message message{};
    bool quit = false;
    while (platform::message_peek(message)) {
        if (message.code == platform::MSG_QUIT) {
            quit = true;
            EXPECT_EQ(0u, message.wparam);
        }
    }
    EXPECT_TRUE(quit);
}

TEST_F(Shell, FailingToRegisterOrCreateCallsNoHook)
{
    for (const char* step : {"window.register_class", "window.create"}) {
        reset_hooks();
        platform::fault_inject(step, 1);
        EXPECT_EQ(0, WinMain(platform::instance(), nullptr, nullptr, 0)) << step;
        EXPECT_TRUE(calls.empty()) << step;
    }
}

// --- The shared command line -------------------------------------------------------

// shell_run on a command line written as one string, split at spaces.
int run_with(const std::string& arguments)
{
    std::vector<std::string> words{"shelltest"};
    std::istringstream split(arguments);
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    ShellProgram program{};
    program.name = "shelltest";
    return shell_run(static_cast<int>(argv.size()), argv.data(), program);
}

// Each value is refused just past its range and taken at its ends. `--version` ends a
// command line that is otherwise good before anything starts (the window options cannot
// be tried headless). The window backend is the one asked for, as on a desktop: the
// options that script a run are taken with it too.
TEST_F(Shell, OptionValuesAreTakenUpToTheirLargestAndRefusedBeyond)
{
    const char* const asked = std::getenv("REEF_PLATFORM");
    const std::string backend = asked != nullptr ? asked : "";
    setenv("REEF_PLATFORM", "sdl", 1);
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"--scale 16 --version", 0},
        {"--scale 1 --version", 0},
        {"--scale 17 --version", 2},
        {"--scale 0 --version", 2},
        {"--scale -1 --version", 2},
        {"--scale 2x --version", 2},
        {"--scale", 2},
        {"--headless --frames 9223372036854775806 --version", 0},
        {"--headless --frames 9223372036854775807", 2},
        {"--headless --frames 99999999999999999999", 2},
        {"--headless --frames 0", 2},
        {"--headless --shot 9223372036854775806:a.png --version", 0},
        {"--headless --shot 0:a.png", 2},
        {"--headless --shot 3:", 2},
        {"--headless --shot 3", 2},
        {"--fullscreen --windowed", 2},
        {"--headless --scale 16", 2},
        {"--headless --scale 1", 2},
        {"--headless --record r.keys", 2},
        {"--frames 3 --version", 0},
        {"--keys a.keys --version", 0},
        {"--shot 1:a.png --version", 0},
        {"--audio a.wav --version", 0},
        {"--trace t.jsonl", 2},  // the program keeps no trace
        {"--bogus", 2},
        {"--help", 0},
        // Files that cannot be read or written are refused before the program starts.
        {"--headless --keys missing.keys", 2},
        {"--headless --audio no_such_folder/a.wav", 2},
        {"--record no_such_folder/r.keys", 2},
    };
    for (const Case& c : cases) {
        reset_hooks();
        EXPECT_EQ(c.status, run_with(c.arguments)) << c.arguments;
        EXPECT_TRUE(calls.empty()) << c.arguments;
    }
    if (asked != nullptr) {
        setenv("REEF_PLATFORM", backend.c_str(), 1);
    } else {
        unsetenv("REEF_PLATFORM");
    }
    // A good count runs exactly that many passes.
    reset_hooks();
    EXPECT_EQ(0, run_with("--headless --frames 3"));
    EXPECT_EQ(3, count("main"));
    EXPECT_EQ(1, count("shutdown"));
}

// --- What a program asks of the shell -----------------------------------------------

TEST_F(Shell, QuitEndsAsClosingDoesWithTheStatusGiven)
{
    struct Quit {
        int pass;  // 0: from Game_Init
        int status;
    };
    struct Case {
        std::vector<Quit> quits;
        bool post_fails;  // the window takes no message: the quit comes straight
        int status;
        int mains;
    };
    // The destroy message is taken in the pass after the call (after the window's first
    // paint, for a call from Game_Init), which still calls Game_Main.
    const Case cases[] = {
        {{{3, 0}}, false, 0, 4},
        {{{3, 7}}, false, 7, 4},
        {{{5, 255}}, false, 255, 6},
        {{{0, 1}}, false, 1, 2},
        {{{2, 5}, {3, 9}}, false, 5, 3},  // twice: the first status wins
        {{{3, 4}}, true, 4, 3},
    };
    for (const Case& c : cases) {
        reset_hooks();
        const std::vector<Quit> quits = c.quits;
        const bool post_fails = c.post_fails;
        const auto quit_at = [quits, post_fails](int pass) {
            for (const Quit& quit : quits) {
                if (quit.pass == pass) {
                    if (post_fails) {
                        platform::fault_inject("message.post", 1);
                    }
                    Shell_Quit(quit.status);
                }
            }
        };
        on_init = [quit_at] { quit_at(0); };
        on_main = quit_at;
        EXPECT_EQ(c.status, WinMain(platform::instance(), nullptr, nullptr, 0)) << c.quits.front().pass;
        EXPECT_EQ(c.mains, count("main")) << c.quits.front().pass;
        EXPECT_EQ(1, count("shutdown"));
    }
}

TEST_F(Shell, KeyHeldSeesAHoldWhileItLastsAndATapOnce)
{
    platform::headless::reset_input();
    EXPECT_EQ(0, Shell_Key_Held(VK_ESCAPE));
    platform::headless::press_key(DIK_ESCAPE);
    EXPECT_EQ(1, Shell_Key_Held(VK_ESCAPE));
    EXPECT_EQ(1, Shell_Key_Held(VK_ESCAPE));
    EXPECT_EQ(0, Shell_Key_Held(VK_SPACE));
    platform::headless::release_key(DIK_ESCAPE);
    EXPECT_EQ(0, Shell_Key_Held(VK_ESCAPE));

    platform::headless::press_key(DIK_SPACE);
    platform::headless::release_key(DIK_SPACE);
    EXPECT_EQ(1, Shell_Key_Held(VK_SPACE));
    EXPECT_EQ(0, Shell_Key_Held(VK_SPACE));

    platform::headless::press_key(DIK_RIGHT);
    EXPECT_EQ(1, Shell_Key_Held(VK_RIGHT));
    for (int code : {0, -39, 256, 39 + 256}) {
        EXPECT_EQ(0, Shell_Key_Held(code)) << code;
    }
    platform::headless::reset_input();
}

TEST(ShellProgram, BasePathIsTheProgramsOwnFolderWhereverItRuns)
{
    const char* const base = Shell_Base_Path();
    ASSERT_NE(nullptr, base);
    const std::string folder = base;
    ASSERT_GT(folder.size(), 1u);
    EXPECT_EQ('/', folder.front());
    EXPECT_EQ('/', folder.back());
    EXPECT_EQ(0, access((folder + "test_shell").c_str(), X_OK)) << folder;

    char* const start = getcwd(nullptr, 0);
    ASSERT_NE(nullptr, start);
    ASSERT_EQ(0, chdir("/"));
    EXPECT_EQ(base, Shell_Base_Path());
    EXPECT_EQ(folder, Shell_Base_Path());
    EXPECT_EQ(0, chdir(start));
    std::free(start);

    EXPECT_STREQ("headless", Shell_Backend_Name());
}

// --- Screenshots and headless runs through the runner -------------------------------

struct RunOutcome {
    int status;
    std::string said;  // stderr
};

// shell_run on the test's hooks as the program "shelltest" with `arguments`, keeping what
// it says on stderr.
RunOutcome run_shell(std::vector<std::string> arguments, void (*trace)(std::FILE*, long))
{
    arguments.insert(arguments.begin(), "shelltest");
    std::vector<char*> argv;
    for (std::string& word : arguments) {
        argv.push_back(&word[0]);
    }
    ShellProgram program{};
    program.name = "shelltest";
    program.trace = trace;
    testing::internal::CaptureStderr();
    const int status = shell_run(static_cast<int>(argv.size()), argv.data(), program);
    return RunOutcome{status, testing::internal::GetCapturedStderr()};
}

// Runs the test's hooks through the runner with `arguments`: the display is up from
// Game_Init to Game_Shutdown, so screenshots can be taken, and the program quits with
// `quit_status` in pass `quit_at` (0: never).
RunOutcome run_program(std::vector<std::string> arguments, int quit_at = 0, int quit_status = 0)
{
    reset_hooks();
    on_init = [] { DDraw_Init(640, 480, 8, 0); };
    on_main = [quit_at, quit_status](int pass) {
        if (pass == quit_at) {
            Shell_Quit(quit_status);
        }
    };
    on_shutdown = [] { DDraw_Shutdown(); };
    return run_shell(std::move(arguments), nullptr);
}

std::string here()
{
    char folder[4096] = {};
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

TEST(ShellRunner, AScreenshotThatIsNotWrittenFailsTheRun)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int quit_at;
        int quit_status;
        int status;
        std::vector<std::string> written;
        std::string said;  // empty: nothing
    };
    const std::string folder = here();
    const Case cases[] = {
        {"a pass the run reaches", {"--headless", "--frames", "5", "--shot", "3:early.png"}, 0, 0, 0, {"early.png"}, ""},
        {"the last pass", {"--headless", "--frames", "5", "--shot", "5:last.png"}, 0, 0, 0, {"last.png"}, ""},
        {"a pass past --frames", {"--headless", "--frames", "5", "--shot", "6:late.png"}, 0, 0, 2, {},
         "shelltest: no screenshot " + folder + "/late.png: the run ended after pass 5, before pass 6\n"},
        // Quitting in pass 4, the program still runs pass 5, which takes the quit's message.
        {"a pass after the program quit", {"--headless", "--frames", "50", "--shot", "9:after.png"}, 4, 0, 2, {},
         "the run ended after pass 5, before pass 9"},
        {"the program's own failure wins", {"--headless", "--frames", "50", "--shot", "9:failed.png"}, 4, 7, 7, {},
         "the run ended after pass 5, before pass 9"},
        {"a folder that is not there", {"--headless", "--frames", "5", "--shot", "3:no_such_folder/x.png"}, 0, 0, 2,
         {}, "shelltest: cannot write the screenshot " + folder + "/no_such_folder/x.png\n"},
        {"one of two shots of a pass",
         {"--headless", "--frames", "5", "--shot", "3:kept.png", "--shot", "3:no_such_folder/y.png"}, 0, 0, 2,
         {"kept.png"}, "cannot write the screenshot"},
        {"a good run after failed ones", {"--headless", "--frames", "5", "--shot", "2:again.png"}, 0, 0, 0,
         {"again.png"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunOutcome run = run_program(c.arguments, c.quit_at, c.quit_status);
        EXPECT_EQ(c.status, run.status);
        if (c.said.empty()) {
            EXPECT_EQ("", run.said);
        } else {
            EXPECT_NE(std::string::npos, run.said.find(c.said)) << run.said;
        }
        for (const std::string& file : c.written) {
            EXPECT_FALSE(reef_testing::read_file(file).empty()) << file;
            std::remove(file.c_str());
        }
    }
    reset_hooks();
}

TEST(ShellRunner, AHeadlessRunWithNothingToEndItSaysSoOnceAtTheStart)
{
    ASSERT_TRUE(reef_testing::write_text("quiet.keys", "2 SPACE down\n3 SPACE up\n"));
    const std::string line =
        "shelltest: headless without --frames or --keys: runs until the program quits by itself, on a whole core\n";
    struct Case {
        std::vector<std::string> arguments;
        bool said;
    };
    const Case cases[] = {
        {{"--headless"}, true},
        {{"--headless", "--shot", "2:unended.png"}, true},
        {{"--headless", "--frames", "3"}, false},
        {{"--headless", "--keys", "quiet.keys"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const RunOutcome run = run_program(c.arguments, 3, 0);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(c.said ? line : "", run.said);
    }
    std::remove("unended.png");
    std::remove("quiet.keys");
    reset_hooks();
}

// What the replay test's program saw in its latest pass, and its trace of it.
std::string replay_seen;

void replay_trace(std::FILE* out, long pass)
{
    std::fprintf(out, "{\"pass\":%ld,\"seen\":\"%s\"}\n", pass, replay_seen.c_str());
}

// shell_run with the replay test's program, which notes each pass what keys it holds
// (R: Right, S: Space, E: Escape); `player` acts for the person at the keyboard before
// the pass's keys are looked at, and `in_pass` runs after.
RunOutcome run_replaying(std::vector<std::string> arguments, std::function<void(int)> player,
                         std::function<void(int)> in_pass)
{
    reset_hooks();
    platform::headless::reset_input();
    replay_seen.clear();
    on_main = [player, in_pass](int pass) {
        player(pass);
        replay_seen = std::string(platform::virtual_key_held(VK_RIGHT) ? "R" : "") +
                      (platform::virtual_key_held(VK_SPACE) ? "S" : "") +
                      (platform::virtual_key_held(VK_ESCAPE) ? "E" : "");
        in_pass(pass);
    };
    return run_shell(std::move(arguments), replay_trace);
}

// A replay is the script's: the player's keys do not reach the program, and the player's
// Escape ends the run after the pass it came in, with status 0, whatever the program
// does with Escape itself. After it, a run without a script hears the player again.
TEST(ShellRunner, AReplayIsTheScriptsAndThePlayersEscapeEndsIt)
{
    ASSERT_TRUE(reef_testing::write_text("replay.keys", "2 RIGHT down\n4 RIGHT up\n"));
    const auto player = [](int pass) {
        if (pass == 1) {
            platform::headless::press_key(DIK_SPACE);
        } else if (pass == 3) {
            platform::headless::press_key(DIK_RIGHT);
        } else if (pass == 6) {
            platform::headless::press_key(DIK_ESCAPE);
        }
    };
    std::string latest;
    const auto in_pass = [&latest](int pass) {
        // Mid-pass, with the state of this pass already changed, the latest line is still
        // the one written as the previous pass ended, under its number.
        if (pass == 4) {
            char* buffer = nullptr;
            size_t size = 0;
            std::FILE* out = open_memstream(&buffer, &size);
            EXPECT_TRUE(shell_trace_latest(out));
            std::fclose(out);
            latest.assign(buffer, size);
            std::free(buffer);
        }
    };
    const RunOutcome replayed = run_replaying({"--headless", "--keys", "replay.keys", "--frames", "20", "--trace",
                                               "replay.jsonl"},
                                              player, in_pass);
    EXPECT_EQ(0, replayed.status) << replayed.said;
    EXPECT_EQ("", replayed.said);
    EXPECT_EQ(6, count("main"));
    EXPECT_EQ(1, count("shutdown"));
    EXPECT_EQ("{\"pass\":1,\"seen\":\"\"}\n{\"pass\":2,\"seen\":\"R\"}\n{\"pass\":3,\"seen\":\"R\"}\n"
              "{\"pass\":4,\"seen\":\"\"}\n{\"pass\":5,\"seen\":\"\"}\n{\"pass\":6,\"seen\":\"\"}\n",
              reef_testing::read_text("replay.jsonl"));
    EXPECT_EQ("{\"pass\":3,\"seen\":\"R\"}\n", latest);

    // The same script again plays alike; then, without one, the player counts again.
    EXPECT_EQ(0, run_replaying({"--headless", "--keys", "replay.keys", "--frames", "20", "--trace", "again.jsonl"},
                               player, [](int) {})
                     .status);
    EXPECT_EQ(reef_testing::read_text("replay.jsonl"), reef_testing::read_text("again.jsonl"));
    const RunOutcome played = run_replaying({"--headless", "--frames", "2", "--trace", "played.jsonl"}, player,
                                            [](int) {});
    EXPECT_EQ(0, played.status);
    EXPECT_EQ("{\"pass\":1,\"seen\":\"S\"}\n{\"pass\":2,\"seen\":\"S\"}\n", reef_testing::read_text("played.jsonl"));
    for (const char* file : {"replay.keys", "replay.jsonl", "again.jsonl", "played.jsonl"}) {
        std::remove(file);
    }
    platform::headless::reset_input();
    reset_hooks();
}

// --- Key recordings -----------------------------------------------------------------

// One change of a session, made before its pass: a key by scan code, or (scan code 0)
// a game controller's accept button.
struct Change {
    long pass;
    int scan_code;
    bool down;
};
std::vector<Change> changes;
size_t next_change = 0;
KeyRecorder* recorder = nullptr;

void apply_changes(long pass)
{
    for (; next_change < changes.size() && changes[next_change].pass <= pass; ++next_change) {
        const Change& change = changes[next_change];
        if (change.scan_code == 0) {
            platform::input_controller_accept(change.down);
        } else if (change.down) {
            platform::headless::press_key(change.scan_code);
        } else {
            platform::headless::release_key(change.scan_code);
        }
    }
}

bool record_pass(long pass)
{
    if (recorder != nullptr) {
        key_recorder_pass(*recorder, pass);
    }
    return true;
}

// Runs 12 passes of a program that asks, each pass, for Space then Enter (as a title and
// the instructions after it would) and for Left; returns what it saw, a letter a key.
std::string run_session(const std::vector<Change>& session, const char* recording)
{
    changes = session;
    next_change = 0;
    passes = 0;
    platform::headless::reset_input();
    if (recording != nullptr) {
        recorder = key_recorder_open(recording, "test");
    }
    std::string seen;
    on_main = [&seen](int pass) {
        seen += platform::virtual_key_held(VK_SPACE) ? "S" : "-";
        seen += platform::virtual_key_held(VK_RETURN) ? "E" : "-";
        seen += platform::virtual_key_held(37) ? "L " : "- ";
        if (pass == 12) {
            platform::message_post_quit(0);
        }
    };
    shell_observer = ShellObserver{apply_changes, record_pass};
    WinMain(platform::instance(), nullptr, nullptr, 0);
    shell_observer = ShellObserver{nullptr, nullptr};
    key_recorder_close(recorder);
    recorder = nullptr;
    return seen;
}

TEST_F(Shell, ARecordingReplaysWhatTheSessionSaw)
{
    constexpr int space = DIK_SPACE;
    constexpr int left = DIK_LEFT;
    constexpr int accept = 0;
    const std::vector<Change> session = {
        {2, space, true},  {2, space, false},  // a tap inside one frame
        {3, left, true},   {5, left, false},   {5, left, true},  // let go and pressed again at once
        {6, accept, true}, {6, accept, false},  // a controller's accept button, tapped: Space
        {8, accept, true}, {9, left, false},   {10, accept, false},  // held: Space all along
    };
    const std::string live = run_session(session, "session.keys");
    EXPECT_EQ("--- S-- --L --L --L S-L --L S-L S-- --- --- --- ", live);

    const std::string recorded = reef_testing::read_text("session.keys");
    EXPECT_NE(std::string::npos, recorded.find("\n2 SPACE down\n2 SPACE up\n"));
    EXPECT_NE(std::string::npos, recorded.find("\n5 LEFT up\n5 LEFT down\n"));
    EXPECT_NE(std::string::npos, recorded.find("\n6 SPACE down\n6 SPACE up\n"));
    EXPECT_EQ(std::string::npos, recorded.find("ENTER"));

    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(parse_key_script(recorded, "session.keys", events, error)) << error;
    std::vector<Change> replay;
    for (const KeyEvent& event : events) {
        replay.push_back(Change{event.pass, event.scan_code, event.down});
    }
    EXPECT_EQ(live, run_session(replay, nullptr));
    std::remove("session.keys");
}

// A program's hooks cannot start the program again: WinMain and shell_run called from
// them refuse and say why, the run they were called from goes on to its end, and the
// next run starts as the first did.
TEST_F(Shell, ARunCannotStartInsideItself)
{
    static int inner_winmain = -1;
    static int inner_run = -1;
    static std::string inner_reasons;
    char name[] = "outer";
    char headless[] = "--headless";
    char frames[] = "--frames";
    char three[] = "3";
    char* argv[] = {name, headless, frames, three, nullptr};
    ShellProgram program{};
    program.name = "outer";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reset_hooks();
        inner_winmain = -1;
        inner_run = -1;
        inner_reasons.clear();
        on_init = [] {
            inner_winmain = WinMain(platform::instance(), nullptr, nullptr, 0);
            inner_reasons = Reef_Get_Error();
        };
        on_main = [](int pass) {
            if (pass == 1) {
                char inner_name[] = "inner";
                char* inner_argv[] = {inner_name, nullptr};
                ShellProgram inner{};
                inner.name = "inner";
                inner_run = shell_run(1, inner_argv, inner);
                inner_reasons += std::string("|") + Reef_Get_Error();
            }
        };
        testing::internal::CaptureStderr();
        EXPECT_EQ(0, shell_run(4, argv, program));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(1, inner_winmain);
        EXPECT_EQ(2, inner_run);
        EXPECT_EQ("WinMain: already running (called from a hook)|shell_run: already running (called from the program)",
                  inner_reasons);
        EXPECT_NE(std::string::npos, said.find("shell_run: already running (called from the program)\n")) << said;
        EXPECT_EQ(1, count("init"));
        EXPECT_EQ(3, count("main"));
        EXPECT_EQ(1, count("shutdown"));
    }
}

} // namespace

int Game_Init(void* parms, int num_parms)
{
    seen_parms = parms;
    seen_count = num_parms;
    calls.push_back("init");
    if (on_init) {
        on_init();
    }
    return 0;  // a failing init does not stop the loop
}

int Game_Main(void*, int)
{
    calls.push_back("main");
    ++passes;
    if (on_main) {
        on_main(passes);
    }
    // A loop that a test meant to end runs on: fail the test, and end the loop with a
    // status no case expects.
    if (passes > 1000) {
        ADD_FAILURE() << "the frame loop did not end by itself in 1000 passes";
        platform::message_post_quit(runaway_status);
    }
    return 1;
}

int Game_Shutdown(void*, int)
{
    calls.push_back("shutdown");
    if (on_shutdown) {
        on_shutdown();
    }
    return 1;
}
