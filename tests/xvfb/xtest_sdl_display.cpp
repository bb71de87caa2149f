// The SDL2 backend for real, on a private X server: a window opens, a frame is filled
// and flipped, and the pixels the X server holds come out through the palette.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>

#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "x_session.h"

namespace {

constexpr const char* window_title = "xtest";

// Lets the platform present and take its messages, and waits a little.
void pump()
{
    platform::Message message{};
    while (platform::message_peek(message)) {
        platform::message_dispatch(message);
    }
    SDL_Delay(5);
}

// The window this test made (SDL numbers windows from 1 and never reuses a number).
SDL_Window* newest_window()
{
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            newest = window;
        }
    }
    return newest;
}

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        xtest::report_x_errors();
        ASSERT_NE(nullptr, screen.display);
        platform::platform_set_present_options(platform::PresentOptions{true, 1});
        ASSERT_TRUE(platform::platform_init("sdl"));
        ASSERT_STREQ("sdl", platform::platform_backend_name());
        ASSERT_NE(nullptr, shell_open_main_window(window_title));
        ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
        ASSERT_TRUE(xtest::find_window(std::string("--name '^") + window_title + "$'", window, pump));
    }
    void TearDown() override
    {
        DDraw_Shutdown();
        platform::window_reset();
        platform::platform_shutdown();
        // An error of this case's last requests is this case's.
        XSync(screen.display, False);
    }

    // Waits until the window's picture shows each spot's colour.
    ::testing::AssertionResult shows(const std::vector<xtest::Spot>& spots, const xtest::Between& between = pump)
    {
        return xtest::shows(screen.display, window, spots, between);
    }

    xtest::Connection screen;
    ::Window window = 0;
};

TEST_F(SdlDisplay, FilledAndFlippedFrameReachesTheScreenThroughThePalette)
{
    PALETTEENTRY colours[256] = {};
    colours[5] = PALETTEENTRY{200, 100, 50, PC_NOCOLLAPSE};
    colours[6] = PALETTEENTRY{10, 220, 30, PC_NOCOLLAPSE};
    Set_Palette(colours);
    DDraw_Fill_Surface(lpddsback, 5);
    const RECT corner{0, 0, 320, 240};
    DDraw_Fill_Surface(lpddsback, 6, &corner);
    ASSERT_EQ(1, DDraw_Flip());

    // The window is 640x480 (scale 1): the picture fills it.
    EXPECT_TRUE(shows({{500, 400, 0xC86432u}, {100, 100, 0x0ADC1Eu}}));

    // A palette change alone recolours the screen.
    const PALETTEENTRY blue{0, 0, 255, PC_NOCOLLAPSE};
    Set_Palette_Entry(5, &blue);
    EXPECT_TRUE(shows({{500, 400, 0x0000FFu}, {100, 100, 0x0ADC1Eu}}));
}

TEST_F(SdlDisplay, TheSamePictureShownAgainFillsAWindowThatGrew)
{
    PALETTEENTRY colours[256] = {};
    colours[7] = PALETTEENTRY{30, 60, 90, PC_NOCOLLAPSE};
    Set_Palette(colours);
    DDraw_Fill_Surface(lpddsback, 7);
    ASSERT_EQ(1, DDraw_Flip());
    ASSERT_TRUE(shows({{320, 240, 0x1E3C5Au}}));

    // The window doubles; the program goes on showing the very same picture, which the
    // presenter must draw again at the new size although nothing in it changed.
    SDL_Window* shown = newest_window();
    ASSERT_NE(nullptr, shown);
    SDL_SetWindowPosition(shown, 0, 0);
    SDL_SetWindowSize(shown, 1280, 960);
    ASSERT_TRUE(xtest::wait_until(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(screen.display, window, &attributes) != 0 && attributes.width == 1280 &&
                   attributes.height == 960;
        },
        pump));
    int width = 0;
    SDL_GetWindowSize(shown, &width, nullptr);
    ASSERT_EQ(1280, width);
    EXPECT_TRUE(shows({{1200, 900, 0x1E3C5Au}}, [] {
        DDraw_Fill_Surface(lpddsback, 7);
        EXPECT_EQ(1, DDraw_Flip());
        pump();
    }));
}

} // namespace

int Game_Init(void*, int) { return 1; }
int Game_Main(void*, int) { return 1; }
int Game_Shutdown(void*, int) { return 1; }
