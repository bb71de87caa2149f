// What the X-server tests lean on when the machine is busy: an X error fails the case
// it happens in, by name, and the program goes on to the next; a window shows no
// picture until it is mapped, and none once it is unmapped or gone, without an error;
// the focus waits for the window; xdotool's complaints reach the failure message.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "x_session.h"

namespace {

constexpr uint32_t background = 0x1E3C5Au;

// What the failure-catching macros may name: no locals.
Display* probe_display = nullptr;
Window probe_window = 0;

void read_a_pixel_of_the_probe()
{
    if (XImage* image = XGetImage(probe_display, probe_window, 0, 0, 1, 1, AllPlanes, ZPixmap)) {
        XDestroyImage(image);
    }
}

class XSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        xtest::report_x_errors();
        ASSERT_NE(nullptr, x.display);
        probe_display = x.display;
    }
    void TearDown() override
    {
        XSync(x.display, False);
        probe_display = nullptr;
        probe_window = 0;
    }

    // A window with a background of its own, not mapped yet.
    Window make_window(int left, int top, const char* name = nullptr)
    {
        const Window made = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), left, top, 64, 48, 0, 0,
                                                background);
        if (name != nullptr) {
            XStoreName(x.display, made, name);
        }
        XSync(x.display, False);
        return made;
    }

    xtest::Connection x;
};

TEST_F(XSession, AnXErrorFailsTheCaseItHappensInByNameAndTheProgramGoesOn)
{
    probe_window = make_window(0, 0);
    // Reading the pixels of a window that is not mapped, as a test on a busy machine
    // can: Xlib's own handler would end the program here.
    EXPECT_NONFATAL_FAILURE(read_a_pixel_of_the_probe(), "BadMatch (invalid parameter attributes) in X_GetImage");
    // And the next one is reported just the same.
    EXPECT_NONFATAL_FAILURE(read_a_pixel_of_the_probe(), "X_GetImage");
    XDestroyWindow(x.display, probe_window);
}

TEST_F(XSession, AnExpectedErrorIsCountedByTheInnermostScopeOnly)
{
    probe_window = make_window(0, 0);
    const xtest::ExpectedXErrors outer;
    {
        const xtest::ExpectedXErrors inner;
        read_a_pixel_of_the_probe();
        read_a_pixel_of_the_probe();
        EXPECT_EQ(2, inner.count());
    }
    read_a_pixel_of_the_probe();
    EXPECT_EQ(1, outer.count());
    XDestroyWindow(x.display, probe_window);
}

TEST_F(XSession, AWindowShowsNoPictureUntilMappedAndNoneOnceUnmappedOrGone)
{
    const Window window = make_window(100, 50);
    EXPECT_FALSE(xtest::viewable(x.display, window));
    EXPECT_TRUE(xtest::grab(x.display, window).empty());

    // Mapped twice over: unmapped in between, it shows nothing again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        XMapWindow(x.display, window);
        ASSERT_TRUE(xtest::shows(x.display, window, {{0, 0, background}, {63, 47, background}}));
        const xtest::Picture picture = xtest::grab(x.display, window);
        EXPECT_EQ(64, picture.width);
        EXPECT_EQ(48, picture.height);
        EXPECT_TRUE(xtest::viewable(x.display, window));
        XUnmapWindow(x.display, window);
        EXPECT_FALSE(xtest::viewable(x.display, window));
        EXPECT_TRUE(xtest::grab(x.display, window).empty());
    }

    XDestroyWindow(x.display, window);
    EXPECT_FALSE(xtest::viewable(x.display, window));
    EXPECT_TRUE(xtest::grab(x.display, window).empty());
}

TEST_F(XSession, TheFocusWaitsForTheWindowAndMovesToASecondOne)
{
    // The window is mapped only after the first look, as a program's window comes up
    // while the test is already waiting for it.
    const Window first = make_window(0, 0);
    int looks = 0;
    const xtest::Between map_late = [&] {
        if (++looks == 1) {
            XMapWindow(x.display, first);
            XFlush(x.display);
        }
        xtest::pause_briefly();
    };
    EXPECT_TRUE(xtest::focus(x.display, first, map_late));
    std::string said;
    ASSERT_TRUE(xtest::xdotool("getwindowfocus", &said));
    EXPECT_EQ(std::to_string(first), said);

    const Window second = make_window(200, 0);
    XMapWindow(x.display, second);
    EXPECT_TRUE(xtest::focus(x.display, second));
    ASSERT_TRUE(xtest::xdotool("getwindowfocus", &said));
    EXPECT_EQ(std::to_string(second), said);

    XDestroyWindow(x.display, second);
    XDestroyWindow(x.display, first);
}

TEST_F(XSession, AWindowIsFoundByItsTitleAndXdotoolsComplaintsAreNamed)
{
    const Window window = make_window(0, 0, "x session probe");
    XMapWindow(x.display, window);
    XFlush(x.display);
    Window found = 0;
    ASSERT_TRUE(xtest::find_window("--name '^x session probe$'", found));
    EXPECT_EQ(window, found);
    XDestroyWindow(x.display, window);
    XSync(x.display, False);

    // The window is gone: xdotool's own X error is in the failure, with the command.
    const ::testing::AssertionResult refused = xtest::xdotool("windowfocus " + std::to_string(window));
    EXPECT_FALSE(refused);
    EXPECT_NE(std::string::npos, std::string(refused.message()).find("xdotool windowfocus " + std::to_string(window)))
        << refused.message();
    EXPECT_NE(std::string::npos, std::string(refused.message()).find("BadWindow")) << refused.message();
}

} // namespace
