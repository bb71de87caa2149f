// A key script replayed in a real window: the game under the SDL2 backend on a private X
// server, at its own pace, gives the trace and screen a headless run of the same script
// gives, whatever the person at the keyboard does meanwhile; only Escape counts, and it
// ends the replay at once.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/game_fixture.h"
#include "x_session.h"

extern char** environ;

namespace {

using xtest::xdotool;

std::string here()
{
    char folder[4096] = {};
    return getcwd(folder, sizeof folder) != nullptr ? folder : ".";
}

// Starts the game with `options` (its settings kept here, its stderr in `name`.err).
pid_t start_game(std::vector<std::string> options, const std::string& name)
{
    options.insert(options.begin(), reef_testing::game_program());
    std::vector<char*> argv;
    for (std::string& option : options) {
        argv.push_back(&option[0]);
    }
    argv.push_back(nullptr);
    std::string config = "XDG_CONFIG_HOME=" + here() + "/config";
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(&config[0]);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errors = name + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t game = 0;
    const int spawned = posix_spawn(&game, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? game : 0;
}

// Waits for the game to end; its exit status, or -1 when it did not end by itself in
// `patience` (it is then stopped).
int wait_for_end(pid_t game)
{
    int status = 0;
    if (!xtest::wait_until([&] { return waitpid(game, &status, WNOHANG) != 0; })) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines_of(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string text = reef_testing::read_text(path);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class ReplayOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        xtest::report_x_errors();
        ASSERT_NE(nullptr, screen.display);
    }

    void TearDown() override { XSync(screen.display, False); }

    // The game headless on the script, as the goldens are made.
    static void replay_headless(const std::vector<std::string>& options, const std::string& name)
    {
        std::vector<std::string> run = {"--headless", "--keys", REEF_REPLAY_KEYS, "--trace", name + ".jsonl"};
        run.insert(run.end(), options.begin(), options.end());
        const pid_t game = start_game(run, name);
        ASSERT_NE(0, game);
        ASSERT_EQ(0, wait_for_end(game)) << reef_testing::read_text(name + ".err");
    }

    // The game in a 640x480 window on the script; returns once its window has the focus.
    pid_t replay_in_window(const std::vector<std::string>& options, const std::string& name)
    {
        std::vector<std::string> run = {"--windowed", "--scale", "1", "--keys", REEF_REPLAY_KEYS, "--trace",
                                        name + ".jsonl"};
        run.insert(run.end(), options.begin(), options.end());
        const pid_t game = start_game(run, name);
        Window window = 0;
        EXPECT_NE(0, game);
        EXPECT_TRUE(xtest::find_window("--pid " + std::to_string(game) + " --class '^reefdiver$'", window))
            << reef_testing::read_text(name + ".err");
        EXPECT_TRUE(xtest::focus(screen.display, window));
        return game;
    }

    xtest::Connection screen;
};

TEST_F(ReplayOnX, TheWindowPlaysTheScriptAsHeadlessDoesWhateverThePlayerPresses)
{
    ASSERT_NO_FATAL_FAILURE(replay_headless({"--frames", "300", "--shot", "150:headless-150.png", "--shot",
                                             "300:headless-300.png"},
                                            "headless"));
    const pid_t game = replay_in_window({"--frames", "300", "--shot", "150:window-150.png", "--shot",
                                         "300:window-300.png"},
                                        "window");
    ASSERT_NE(0, game);
    // The person at the keyboard steers, leaves the screen and lets go: none of it is the
    // script's, so none of it reaches the game.
    EXPECT_TRUE(xdotool("keydown Left keydown Up"));
    EXPECT_TRUE(xdotool("key space key Return"));
    EXPECT_TRUE(xdotool("keyup Left keyup Up"));
    EXPECT_EQ(0, wait_for_end(game)) << reef_testing::read_text("window.err");

    const std::vector<std::string> headless = lines_of("headless.jsonl");
    const std::vector<std::string> window = lines_of("window.jsonl");
    ASSERT_EQ(300u, headless.size());
    ASSERT_EQ(headless.size(), window.size());
    for (size_t pass = 0; pass < headless.size(); ++pass) {
        ASSERT_EQ(headless[pass], window[pass]) << "pass " << pass + 1;
    }
    for (const char* pass : {"150", "300"}) {
        const std::string shown = reef_testing::read_text(std::string("window-") + pass + ".png");
        EXPECT_FALSE(shown.empty()) << pass;
        EXPECT_TRUE(shown == reef_testing::read_text(std::string("headless-") + pass + ".png"))
            << "the screen after pass " << pass << " differs";
    }
}

TEST_F(ReplayOnX, EscapeEndsAReplayAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(replay_headless({"--frames", "3000"}, "long"));
    const pid_t game = replay_in_window({"--frames", "3000"}, "escaped");
    ASSERT_NE(0, game);
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(0, wait_for_end(game)) << reef_testing::read_text("escaped.err");
    EXPECT_EQ("", reef_testing::read_text("escaped.err"));

    // Ended long before the script's 3000 passes, every pass it ran was the script's.
    const std::vector<std::string> played = lines_of("escaped.jsonl");
    const std::vector<std::string> script = lines_of("long.jsonl");
    ASSERT_FALSE(played.empty());
    EXPECT_LT(played.size(), 1000u);
    for (size_t pass = 0; pass < played.size(); ++pass) {
        ASSERT_EQ(script[pass], played[pass]) << "pass " << pass + 1;
    }
}

} // namespace
