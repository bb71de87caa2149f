// Starting the platform without naming a backend: on a machine with no display a
// program must not run on unseen. It says so and its WinMain ends with status 1; asked
// for by name, the headless backend still starts.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

#include "platform/core/diagnostics.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "testing/files.h"

namespace {

// Which hooks ran: one bit each for Game_Init, Game_Main and Game_Shutdown.
int hooks_called = 0;
constexpr int all_hooks = 7;

// A machine with no display and nothing asked for: no X11 or Wayland display, no
// backend named, SDL left to choose its own video driver.
void forget_every_display()
{
    platform::platform_shutdown();
    platform::window_reset();
    for (const char* name : {"REEF_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
}

class PlatformStart : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PlatformStart, WithoutDisplayWinMainSaysSoAndEndsWithOne)
{
    EXPECT_EXIT(
        {
            forget_every_display();
            const int status = WinMain(platform::instance(), nullptr, nullptr, 0);
            std::exit(hooks_called == 0 ? status : 99);
        },
        ::testing::ExitedWithCode(1), "no platform backend could start, so no window can open");
}

TEST_F(PlatformStart, WithoutDisplayNothingStartsHeadlessUnasked)
{
    EXPECT_EXIT(
        {
            forget_every_display();
            const bool started = platform::platform_init(nullptr);
            std::exit(started ? 98 : 0);
        },
        ::testing::ExitedWithCode(0), "no display could be opened");
}

// Without a display SDL tries Wayland, whose client library complains on stderr when
// XDG_RUNTIME_DIR is not set. The player is told "no display" by us; the library's own
// line is for REEF_DEBUG, as ALSA's and FluidSynth's are.
TEST_F(PlatformStart, WithoutDisplayTheLibrariesUnderneathSpeakOnlyUnderReefDebug)
{
    // Where the Wayland client library is not installed, nothing of it is said either way.
    void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    const bool has_wayland = wayland != nullptr;
    if (wayland != nullptr) {
        dlclose(wayland);
    }
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "REEF_DEBUG=1" : "no REEF_DEBUG");
        const bool expected = debug && has_wayland;
        EXPECT_EXIT(
            {
                forget_every_display();
                unsetenv("XDG_RUNTIME_DIR");
                if (debug) {
                    setenv("REEF_DEBUG", "1", 1);
                } else {
                    unsetenv("REEF_DEBUG");
                }
                platform::diagnostics_reset();
                // What reaches stderr, kept to look at.
                if (std::freopen("start.err", "w", stderr) == nullptr) {
                    std::exit(96);
                }
                const bool started = platform::platform_init(nullptr);
                std::fflush(stderr);
                const std::string said = reef_testing::read_text("start.err");
                const bool mentioned = said.find("XDG_RUNTIME_DIR") != std::string::npos;
                const bool routed = said.find(": Wayland: error: XDG_RUNTIME_DIR") != std::string::npos;
                std::exit(started ? 98 : mentioned != expected || (mentioned && !routed) ? 95 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    std::remove("start.err");
}

TEST_F(PlatformStart, HeadlessByNameStillRunsTheProgram)
{
    EXPECT_EXIT(
        {
            forget_every_display();
            setenv("REEF_PLATFORM", "headless", 1);
            const int status = WinMain(platform::instance(), nullptr, nullptr, 0);
            std::exit(status == 0 && hooks_called == all_hooks ? 0 : 97);
        },
        ::testing::ExitedWithCode(0), "");
}

// A backend asked for by a name there is none of is refused with the names there are;
// the backend asked for next starts as usual.
TEST_F(PlatformStart, AnUnknownBackendIsRefusedByName)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::platform_init("nonesuch"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("unknown platform backend \"nonesuch\" (try sdl or headless)")) << said;
    ASSERT_TRUE(platform::platform_init("headless"));
    EXPECT_STREQ("headless", platform::platform_backend_name());
}

// Runs a program of the runner with its settings in `config` on a machine with no display:
// 0 when it ends with status 1 and names the settings `file` as damaged just when `named`.
int start_with_settings(const std::string& config, const std::string& file, bool named)
{
    forget_every_display();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    char name[] = "starter";
    char* argv[] = {name, nullptr};
    ShellProgram program{};
    program.name = "starter";
    testing::internal::CaptureStderr();
    const int status = shell_run(1, argv, program);
    const std::string said = testing::internal::GetCapturedStderr();
    const bool said_damaged = said.find("ignoring the settings in " + file) != std::string::npos;
    return status == 1 && said_damaged == named ? 0 : 90 + status;
}

// The player's settings are read before the window opens: a first start (no file yet)
// passes without a word, a damaged file is named once. The window then cannot open here,
// which ends the program with status 1 after that.
TEST_F(PlatformStart, TheSettingsAreReadQuietlyUnlessDamaged)
{
    struct Case {
        const char* folder;
        const char* text;  // null: no settings file
        bool named;
    };
    const Case cases[] = {
        {"first_start", nullptr, false},
        {"good_settings", "[display]\nfullscreen = no\nscale = 16\n", false},
        {"damaged_settings", "[display]\nscale = 17\n", true},
    };
    char here[4096] = {};
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    for (const Case& c : cases) {
        const std::string config = std::string(here) + "/" + c.folder;
        mkdir(config.c_str(), 0755);
        mkdir((config + "/starter").c_str(), 0755);
        const std::string file = config + "/starter/settings.ini";
        std::remove(file.c_str());
        if (c.text != nullptr) {
            std::FILE* out = std::fopen(file.c_str(), "w");
            ASSERT_NE(nullptr, out);
            std::fputs(c.text, out);
            std::fclose(out);
        }
        EXPECT_EXIT(std::exit(start_with_settings(config, file, c.named)), ::testing::ExitedWithCode(0), "")
            << c.folder;
    }
}

} // namespace

// Game_Init quits at once: a pass or two of Game_Main, then Game_Shutdown.
int Game_Init(void*, int)
{
    hooks_called |= 1;
    platform::message_post(main_window_handle, platform::MSG_DESTROY, 0, 0);
    return 1;
}

int Game_Main(void*, int)
{
    hooks_called |= 2;
    return 1;
}

int Game_Shutdown(void*, int)
{
    hooks_called |= 4;
    return 1;
}
