// The game for real: the SDL2 backend in a window on a private X server, driven with
// xdotool like a player at the keyboard. It must reach play, the diver must move, and
// Escape must end the process with status 0. The data is the test's own, so the
// screens can be told apart by colour.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/game_fixture.h"
#include "x_session.h"

extern char** environ;

namespace {

using reef_testing::Rgb;
using xtest::xdotool;

uint32_t packed(Rgb c)
{
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

class GameOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        xtest::report_x_errors();
        ASSERT_NE(nullptr, screen.display);
        ASSERT_TRUE(reef_testing::write_game_data("xgame_data", {}));
        ASSERT_NO_FATAL_FAILURE(start_game());
    }

    void TearDown() override
    {
        stop_game();
        // An error of this case's last requests is this case's.
        XSync(screen.display, False);
    }

    // Starts the game (by default in a 640x480 window) with its settings kept in
    // `config` here, `variables` ("NAME=value") added to its environment and its stderr
    // in game.err, and gives it the keyboard once its window is up.
    void start_game(std::vector<std::string> options = {"--windowed", "--scale", "1"},
                    std::vector<std::string> variables = {})
    {
        const char* program = reef_testing::game_program();
        options.insert(options.begin(), program);
        options.insert(options.end(), {"--data", "xgame_data"});
        std::vector<char*> argv;
        for (std::string& option : options) {
            argv.push_back(&option[0]);
        }
        argv.push_back(nullptr);
        variables.push_back("XDG_CONFIG_HOME=" + config_home());
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const char* equals = std::strchr(*e, '=');
            const size_t name_length = equals != nullptr ? static_cast<size_t>(equals - *e) + 1 : 0;
            bool replaced = false;
            for (const std::string& variable : variables) {
                replaced = replaced || (name_length > 0 && variable.compare(0, name_length, *e, name_length) == 0);
            }
            if (!replaced) {
                env.push_back(*e);
            }
        }
        for (std::string& variable : variables) {
            env.push_back(&variable[0]);
        }
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "game.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&game, program, &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(0, spawned);
        ASSERT_TRUE(xtest::find_window("--pid " + std::to_string(game) + " --class '^reefdiver$'", window))
            << "the game said: " << reef_testing::read_text("game.err");
        ASSERT_TRUE(xtest::focus(screen.display, window));
    }

    void stop_game()
    {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        game = 0;
        window = 0;
    }

    static std::string config_home()
    {
        char here[4096] = {};
        return std::string(getcwd(here, sizeof here) != nullptr ? here : ".") + "/config";
    }

    static std::string settings_file() { return config_home() + "/reefdiver/settings.ini"; }

    // Waits until the settings file holds `text`.
    static ::testing::AssertionResult settings_hold(const std::string& text)
    {
        const auto held = [&text] { return reef_testing::read_text(settings_file()).find(text) != std::string::npos; };
        if (xtest::wait_until(held)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "after " << xtest::patience.count() << " s the settings hold \""
                                             << reef_testing::read_text(settings_file()) << "\"";
    }

    // Waits until the window's picture, at 640x480, shows what `seen` looks for.
    template <typename Condition>
    bool wait_for(Condition seen)
    {
        return xtest::wait_until([&] {
            const xtest::Picture picture = xtest::grab(screen.display, window);
            return picture.width == 640 && picture.height == 480 && seen(picture);
        });
    }

    // The colour at the middle of the picture, wherever the window shows it (the
    // picture sits in the middle of the window, whatever its size); 0xFF000000 while
    // the window shows none.
    uint32_t middle_colour() const
    {
        const xtest::Picture picture = xtest::grab(screen.display, window);
        return picture.empty() ? 0xFF000000u : picture.at(picture.width / 2, picture.height / 2);
    }

    ::testing::AssertionResult shows(uint32_t colour)
    {
        uint32_t seen = 0;
        if (xtest::wait_until([&] { return (seen = middle_colour()) == colour; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "after " << xtest::patience.count() << " s the middle of the window shows "
               << (seen == 0xFF000000u ? "nothing" : xtest::hex(seen)) << ", not " << xtest::hex(colour);
    }

    // A display switch started no round: for 300 ms after it the picture never shows
    // the water of play (a switch may show a black frame or two), and then it shows
    // `colour` again.
    ::testing::AssertionResult no_round_then_shows(uint32_t colour)
    {
        const uint32_t water = packed(reef_testing::fixture_palette()[reef_testing::fixture_water]);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            if (middle_colour() == water) {
                return ::testing::AssertionFailure() << "the water of play showed";
            }
            xtest::pause_briefly();
        }
        return shows(colour);
    }

    // Leftmost column where the diver (facing right) shows.
    static int diver_left(const xtest::Picture& picture)
    {
        const uint32_t diver = packed(reef_testing::fixture_palette()[reef_testing::fixture_diver]);
        for (int x = 0; x < picture.width; ++x) {
            for (int y = 0; y < picture.height; ++y) {
                if (picture.at(x, y) == diver) {
                    return x;
                }
            }
        }
        return -1;
    }

    xtest::Connection screen;
    pid_t game = 0;
    Window window = 0;
};

TEST_F(GameOnX, ReachesPlayTheDiverSwimsAndEscapeQuits)
{
    const std::vector<Rgb> colours = reef_testing::fixture_palette();
    ASSERT_TRUE(shows(packed(colours[reef_testing::fixture_title])));

    ASSERT_TRUE(xdotool("keydown space"));
    EXPECT_TRUE(shows(packed(colours[reef_testing::fixture_instructions])));
    ASSERT_TRUE(xdotool("keyup space"));
    ASSERT_TRUE(xdotool("keydown Return"));
    EXPECT_TRUE(shows(packed(colours[reef_testing::fixture_water])));
    ASSERT_TRUE(xdotool("keyup Return"));

    int start = -1;
    ASSERT_TRUE(wait_for([&](const xtest::Picture& p) { return (start = diver_left(p)) >= 0; }));
    EXPECT_EQ(0, start);
    ASSERT_TRUE(xdotool("keydown Right"));
    EXPECT_TRUE(wait_for([&](const xtest::Picture& p) { return diver_left(p) >= start + 40; }));
    ASSERT_TRUE(xdotool("keyup Right"));

    ASSERT_TRUE(xdotool("keydown Escape"));
    int status = -1;
    EXPECT_TRUE(xtest::wait_until([&] { return waitpid(game, &status, WNOHANG) != 0; })) << "the game goes on";
    EXPECT_TRUE(xdotool("keyup Escape"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    game = 0;
}

TEST_F(GameOnX, AnInstantTapOnTheTitleIsNeverLost)
{
    // xdotool's tap sends the press and the release at once: both arrive between two
    // frames of the game. Twenty games, one tap each.
    const std::vector<Rgb> colours = reef_testing::fixture_palette();
    int reached = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) {
            stop_game();
            ASSERT_NO_FATAL_FAILURE(start_game());
        }
        ASSERT_TRUE(shows(packed(colours[reef_testing::fixture_title])));
        ASSERT_TRUE(xdotool("key space"));
        reached += shows(packed(colours[reef_testing::fixture_instructions])) ? 1 : 0;
    }
    EXPECT_EQ(20, reached);
}

TEST_F(GameOnX, AltEnterOnTheInstructionsSwitchesTheWindowAndStartsNoRound)
{
    const std::vector<Rgb> colours = reef_testing::fixture_palette();
    const uint32_t instructions = packed(colours[reef_testing::fixture_instructions]);
    ASSERT_TRUE(shows(packed(colours[reef_testing::fixture_title])));
    ASSERT_TRUE(xdotool("key space"));
    ASSERT_TRUE(shows(instructions));

    // The options given are the settings now.
    EXPECT_TRUE(settings_hold("fullscreen = no\nscale = 1\n"));

    // Full screen and back, as one chord and as Alt held over two Enters; each switch
    // is remembered. (With no window manager on this X server the window keeps its
    // size; the game's choice shows in its settings.)
    ASSERT_TRUE(xdotool("key alt+Return"));
    EXPECT_TRUE(settings_hold("fullscreen = yes\nscale = 1\n"));
    EXPECT_TRUE(no_round_then_shows(instructions));
    ASSERT_TRUE(xdotool("keydown alt key Return"));
    EXPECT_TRUE(settings_hold("fullscreen = no\n"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(settings_hold("fullscreen = yes\n"));
    ASSERT_TRUE(xdotool("keyup alt"));
    EXPECT_TRUE(no_round_then_shows(instructions));
    ASSERT_TRUE(xdotool("key alt+Return"));
    EXPECT_TRUE(settings_hold("fullscreen = no\n"));
    EXPECT_TRUE(no_round_then_shows(instructions));

    // Enter alone still starts the round.
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(shows(packed(colours[reef_testing::fixture_water])));
}

TEST_F(GameOnX, ADamagedSettingsFileIsNamedOnceAndReplacedWhenTheDisplayChanges)
{
    stop_game();
    mkdir(config_home().c_str(), 0700);
    mkdir((config_home() + "/reefdiver").c_str(), 0700);
    ASSERT_TRUE(reef_testing::write_text(settings_file(), "[display]\nfullscreen = sometimes\n"));
    ASSERT_NO_FATAL_FAILURE(start_game({}));
    const std::vector<Rgb> colours = reef_testing::fixture_palette();
    ASSERT_TRUE(shows(packed(colours[reef_testing::fixture_title])));
    EXPECT_EQ("reefdiver: ignoring the settings in " + settings_file() +
                  " (line 2: fullscreen is yes or no, not \"sometimes\")\n",
              reef_testing::read_text("game.err"));
    // Started full screen, as at the first start; the switch writes a whole new file.
    ASSERT_TRUE(xdotool("key alt+Return"));
    EXPECT_TRUE(settings_hold("[display]\nfullscreen = no\n"));
}

TEST_F(GameOnX, WithoutASoundDeviceTheTerminalHearsOneLine)
{
    // ALSA, as SDL picks it on many desktops; this machine has no sound card.
    stop_game();
    ASSERT_NO_FATAL_FAILURE(start_game({"--windowed"}, {"SDL_AUDIODRIVER=alsa"}));
    ASSERT_TRUE(shows(packed(reef_testing::fixture_palette()[reef_testing::fixture_title])));
    const std::string said = reef_testing::read_text("game.err");
    if (said.empty()) {
        GTEST_SKIP() << "a sound device opened here";
    }
    EXPECT_EQ("reefdiver: no sound device: playing silently\n", said);
}

} // namespace
