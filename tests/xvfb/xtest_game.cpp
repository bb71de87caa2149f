// The game for real: the SDL2 backend in a window on a private X server, driven with
// xdotool like a player at the keyboard. It must reach play, the diver must move, and
// Escape must end the process with status 0. The data is the test's own, so the
// screens can be told apart by colour.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testing/files.h"
#include "testing/game_fixture.h"

extern char** environ;

namespace {

using reef_testing::Rgb;

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
            output += chunk;
        }
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) {
        output.pop_back();
    }
    return output;
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

struct Screen {
    Display* display = XOpenDisplay(nullptr);
    ~Screen()
    {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    // The window's picture as 0xRRGGBB values (an empty vector if it cannot be read).
    std::vector<uint32_t> grab(Window window, int width, int height) const
    {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return pixels;
        }
        pixels.resize(static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<size_t>(y * width + x)] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
            }
        }
        XDestroyImage(image);
        return pixels;
    }
};

uint32_t packed(Rgb c)
{
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

class GameOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, screen.display);
        ASSERT_TRUE(reef_testing::write_game_data("xgame_data", {}));
        start_game();
    }

    void TearDown() override { stop_game(); }

    // Starts the game (by default in a 640x480 window) with its settings kept in
    // `config` here, `variables` ("NAME=value") added to its environment and its stderr
    // in game.err, and gives it the keyboard.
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
        // Asked often: xdotool's own --sync looks only twice a second.
        const std::string search = "xdotool search --pid " + std::to_string(game) + " --class '^reefdiver$' | tail -n 1";
        for (int i = 0; i < 500 && window_id.empty(); ++i) {
            window_id = run(search);
            if (window_id.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_FALSE(window_id.empty());
        window = static_cast<Window>(std::stoul(window_id));
        ASSERT_TRUE(xdotool("windowfocus --sync " + window_id));
    }

    void stop_game()
    {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        game = 0;
        window_id.clear();
    }

    static std::string config_home()
    {
        char here[4096] = {};
        return std::string(getcwd(here, sizeof here) != nullptr ? here : ".") + "/config";
    }

    static std::string settings_file() { return config_home() + "/reefdiver/settings.ini"; }

    // Waits (at most five seconds) until the settings file holds `text`.
    static bool settings_hold(const std::string& text)
    {
        for (int i = 0; i < 250; ++i) {
            if (reef_testing::read_text(settings_file()).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The window's picture and its size.
    std::vector<uint32_t> grab(int& width, int& height) const
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(screen.display, window, &attributes) == 0) {
            return {};
        }
        width = attributes.width;
        height = attributes.height;
        return screen.grab(window, width, height);
    }

    // Waits (at most five seconds) until the window shows what `seen` looks for.
    template <typename Condition>
    bool wait_for(Condition seen)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            const std::vector<uint32_t> pixels = screen.grab(window, 640, 480);
            if (!pixels.empty() && seen(pixels)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The colour at the middle of the picture, wherever the window shows it (the
    // picture sits in the middle of the window, whatever its size).
    uint32_t middle_colour() const
    {
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = grab(width, height);
        return pixels.empty() ? 0xFF000000u : pixels[static_cast<size_t>((height / 2) * width + width / 2)];
    }

    bool shows(uint32_t colour)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            if (middle_colour() == colour) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Leftmost column where the diver (facing right) shows.
    int diver_left(const std::vector<uint32_t>& pixels) const
    {
        const uint32_t diver = packed(reef_testing::fixture_palette()[reef_testing::fixture_diver]);
        for (int x = 0; x < 640; ++x) {
            for (int y = 0; y < 480; ++y) {
                if (pixels[static_cast<size_t>(y * 640 + x)] == diver) {
                    return x;
                }
            }
        }
        return -1;
    }

    Screen screen;
    pid_t game = 0;
    std::string window_id;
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
    ASSERT_TRUE(wait_for([&](const std::vector<uint32_t>& p) { return (start = diver_left(p)) >= 0; }));
    EXPECT_EQ(0, start);
    ASSERT_TRUE(xdotool("keydown Right"));
    EXPECT_TRUE(wait_for([&](const std::vector<uint32_t>& p) { return diver_left(p) >= start + 40; }));
    ASSERT_TRUE(xdotool("keyup Right"));

    ASSERT_TRUE(xdotool("keydown Escape"));
    int status = -1;
    for (int i = 0; i < 250 && waitpid(game, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xdotool("keyup Escape");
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
            start_game();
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(instructions, middle_colour());
    ASSERT_TRUE(xdotool("keydown alt key Return"));
    EXPECT_TRUE(settings_hold("fullscreen = no\n"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(settings_hold("fullscreen = yes\n"));
    ASSERT_TRUE(xdotool("keyup alt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(instructions, middle_colour());
    ASSERT_TRUE(xdotool("key alt+Return"));
    EXPECT_TRUE(settings_hold("fullscreen = no\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(instructions, middle_colour());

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
    start_game({});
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
    start_game({"--windowed"}, {"SDL_AUDIODRIVER=alsa"});
    ASSERT_TRUE(shows(packed(reef_testing::fixture_palette()[reef_testing::fixture_title])));
    const std::string said = reef_testing::read_text("game.err");
    if (said.empty()) {
        GTEST_SKIP() << "a sound device opened here";
    }
    EXPECT_EQ("reefdiver: no sound device: playing silently\n", said);
}

} // namespace
