// What the X-server tests share. The machine they run on may be busy with other work on
// every core, so nothing here waits a fixed time: each test waits for the state it needs
// (a window found, mapped, focused, a picture shown) until a generous deadline, and an X
// error fails the case it happened in, with its name, instead of ending the program as
// Xlib's own handler does.
#pragma once

// Google Test before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xtest {

// How long a test waits for a state before it fails. A state that comes at all comes
// well inside it, however loaded the machine; only a failing case waits it out.
constexpr std::chrono::seconds patience{30};

// What runs between two looks at a state: a short sleep, or, in a test whose program
// runs in its own process, a turn of that program's message pump.
using Between = std::function<void()>;

// Sleeps 20 ms.
void pause_briefly();

// Waits until `ready` holds, running `between` before each new look; false if `limit`
// passes first.
bool wait_until(const std::function<bool()>& ready, const Between& between = pause_briefly,
                std::chrono::milliseconds limit = patience);

// From now on an X error on any connection of this process is a failure of the running
// case, named ("BadMatch (invalid parameter attributes) in X_GetImage ..."), and the
// program goes on. Call it before each case: SDL sets a handler of its own when it
// starts and puts the one before back when it stops.
void report_x_errors();

// While one lives, an X error is expected (the window may be unmapped, resized or gone
// between two requests) and only counted.
class ExpectedXErrors {
public:
    ExpectedXErrors();
    ~ExpectedXErrors();
    ExpectedXErrors(const ExpectedXErrors&) = delete;
    ExpectedXErrors& operator=(const ExpectedXErrors&) = delete;
    // The X errors seen since this one began.
    int count() const { return seen_; }
    void add() { ++seen_; }

private:
    ExpectedXErrors* outer_ = nullptr;
    int seen_ = 0;
};

// The test's own connection to the X server.
struct Connection {
    Display* display = XOpenDisplay(nullptr);
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

// A window's picture, 0xRRGGBB a pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The window's picture now: empty while the window is not viewable, or once it is gone.
Picture grab(Display* display, Window window);

// True while the window is mapped and all its ancestors are (what a person can see).
bool viewable(Display* display, Window window);

// Runs xdotool with `arguments` (shell words); succeeds when it exits with status 0
// within `patience`, and names the command and its complaint when it does not.
// `output` receives its standard output, trailing blanks removed.
::testing::AssertionResult xdotool(const std::string& arguments, std::string* output = nullptr);

// Waits for a window xdotool finds with `search SEARCH` (the last one it lists).
::testing::AssertionResult find_window(const std::string& search, Window& window,
                                       const Between& between = pause_briefly);

// Waits until the window is viewable, then gives it the keyboard focus and waits until
// the X server has it there. A program in this process must have `between` pump its
// messages, or it never hears of the focus.
::testing::AssertionResult focus(Display* display, Window window, const Between& between = pause_briefly);

// One point of a picture and the colour it should show.
struct Spot {
    int x = 0;
    int y = 0;
    uint32_t colour = 0;
};

// Waits until the window's picture shows every spot's colour; the failure names what
// each spot showed last.
::testing::AssertionResult shows(Display* display, Window window, const std::vector<Spot>& spots,
                                 const Between& between = pause_briefly);

// "0x1E3C5A".
std::string hex(uint32_t colour);

} // namespace xtest
