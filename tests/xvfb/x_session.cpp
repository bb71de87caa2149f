/*
 * Test helpers for driving a program on an X display. An Xlib error handler fails the running test
 * on any X error unless an ExpectedXErrors object is alive; xdotool runs under its own deadline;
 * and polling checks wait for a window to appear, take the focus or show given colours. Every
 * check polls through wait_until, runs the caller's between step between tries, and on failure
 * reports what it last saw. ExpectedXErrors objects form a stack through the expected pointer, so
 * they must end in reverse order of creation. The handler acts only after report_x_errors has
 * installed it.
 */
#include "x_session.h"

#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace xtest {

namespace {

// The innermost live ExpectedXErrors, or null when X errors should fail the test; each object
// keeps the one it replaced.
ExpectedXErrors* expected = nullptr;

// The error code gives the text, and the request's major code is looked up in Xlib's error
// database under "XRequest". An empty answer means no core request has that code, so it is
// reported as an extension's request.
std::string describe(Display* display, const XErrorEvent& error)
{
    char text[256] = {};
    XGetErrorText(display, error.error_code, text, sizeof text);
    const std::string number = std::to_string(error.request_code);
    char request[128] = {};
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), "", request, sizeof request);
    std::ostringstream out;
    out << text << " in " << (request[0] != '\0' ? request : "an extension's request") << " (request "
        << number << "." << static_cast<int>(error.minor_code) << ") on resource 0x" << std::hex << error.resourceid;
    return out.str();
}

// Once installed, Xlib calls this for each error. While any ExpectedXErrors lives, the error only
// goes to its add() and no failure is recorded; Xlib ignores the return value.
int on_x_error(Display* display, XErrorEvent* error)
{
    if (expected != nullptr) {
        expected->add();
        return 0;
    }
    ADD_FAILURE() << "X error: " << describe(display, *error);
    return 0;
}

// Strips trailing newlines, carriage returns and spaces, so the last line of xdotool's output is
// not empty.
void trim_end(std::string& text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
}

std::string last_line(const std::string& text)
{
    // After trim_end, "12\n34" gives "34"; text without a newline is returned whole.
    const size_t start = text.find_last_of('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

struct Outcome {
    bool finished = false;   // ended by itself, not stopped at the deadline
    // A status of 124 from timeout leaves finished false, while status keeps the 124.
    int status = -1;         // its exit status; -1 when it never ran or a signal ended it
    std::string output;      // standard output
    std::string complaint;   // standard error
};

// xdotool with a deadline of its own: some of its waits never give up.
Outcome run_xdotool(const std::string& arguments)
{
    Outcome outcome;
    const char* temporary = std::getenv("TMPDIR");
    std::string name = std::string(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp") +
                       "/xtest_xdotool.XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file. It is closed at once, the shell's
    // 2> writes into it by name, and it is unlinked on every later path.
    const int complaint_fd = mkstemp(&name[0]);
    if (complaint_fd < 0) {
        outcome.finished = true;
        outcome.complaint = "no room for its complaints in " + name;
        return outcome;
    }
    close(complaint_fd);
    // timeout stops xdotool after patience seconds, and kills it 5 s later if it still runs.
    const std::string command =
        "timeout -k 5 " + std::to_string(patience.count()) + " xdotool " + arguments + " 2>'" + name + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        outcome.finished = true;
        outcome.complaint = "it could not be started";
        unlink(name.c_str());
        return outcome;
    }
    char chunk[256] = {};
    // Standard output is read to its end before pclose, which waits for the command to finish.
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        outcome.output += chunk;
    }
    const int status = pclose(pipe);
    // timeout(1) answers 124 when it had to stop the command.
    outcome.finished = !WIFEXITED(status) || WEXITSTATUS(status) != 124;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream complaint(name);
    // Standard error is read only after pclose, when the command has finished writing the file.
    outcome.complaint.assign(std::istreambuf_iterator<char>(complaint), std::istreambuf_iterator<char>());
    unlink(name.c_str());
    trim_end(outcome.output);
    trim_end(outcome.complaint);
    return outcome;
}

std::string said(const Outcome& outcome)
{
    if (!outcome.finished) {
        // A command stopped at the deadline is reported by the deadline alone, whatever its status
        // or complaint.
        return "no answer within " + std::to_string(patience.count()) + " s";
    }
    std::string text = outcome.status >= 0 ? "exit status " + std::to_string(outcome.status) : "no exit status";
    if (!outcome.complaint.empty()) {
        text += ": " + outcome.complaint;
    }
    return text;
}

std::string window_name(Window window)
{
    // What XGetInputFocus may answer besides a window.
    if (window == None) {
        return "no window";
    }
    if (window == PointerRoot) {
        return "the window under the pointer (PointerRoot)";
    }
    std::ostringstream out;
    out << "window 0x" << std::hex << window;
    return out.str();
}

} // namespace

void pause_briefly()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// ready is tried before the deadline is checked, so it runs at least once even with a zero limit.
// between runs only after a failed try that still lies before the deadline.
bool wait_until(const std::function<bool()>& ready, const Between& between, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        between();
    }
    return true;
}

void report_x_errors()
{
    XSetErrorHandler(on_x_error);
}

// Pushes this object onto the stack. The destructor pops it by restoring the saved outer one,
// which is why scoped locals, ending in reverse order, keep the stack right.
ExpectedXErrors::ExpectedXErrors() : outer_(expected)
{
    expected = this;
}

ExpectedXErrors::~ExpectedXErrors()
{
    expected = outer_;
}

Connection::~Connection()
{
    // A Connection whose display never opened has nothing to close.
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

bool viewable(Display* display, Window window)
{
    // The window may already be destroyed; its error is absorbed, XGetWindowAttributes answers 0,
    // and the result is false.
    const ExpectedXErrors gone;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

Picture grab(Display* display, Window window)
{
    Picture picture;
    // The window can be unmapped or destroyed between the attribute query and XGetImage; such
    // errors are absorbed and an empty Picture comes back.
    const ExpectedXErrors unsteady;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return picture;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Pixels are stored row by row at y * width + x. Only the low 24 bits are kept, the
            // form that Spot colours and hex() use.
            picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return picture;
}

::testing::AssertionResult xdotool(const std::string& arguments, std::string* output)
{
    const Outcome outcome = run_xdotool(arguments);
    if (output != nullptr) {
        *output = outcome.output;
    }
    // Success needs both a finish before the deadline and exit status 0.
    if (outcome.finished && outcome.status == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "xdotool " << arguments << ": " << said(outcome);
}

::testing::AssertionResult find_window(const std::string& search, Window& window, const Between& between)
{
    Outcome last;
    // Polls xdotool search until it ends with status 0 and prints a line. When several windows
    // match, the id on the last line is taken.
    const bool found = wait_until(
        [&] {
            last = run_xdotool("search " + search);
            return last.finished && last.status == 0 && !last_line(last.output).empty();
        },
        between);
    if (!found) {
        // Status 1 and nothing said is xdotool's "no such window".
        return ::testing::AssertionFailure()
               << "no window that `xdotool search " << search << "` finds appeared within " << patience.count()
               << " s" << (last.finished && last.status == 1 && last.complaint.empty() ? "" : " (" + said(last) + ")");
    }
    window = static_cast<Window>(std::stoul(last_line(last.output)));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult focus(Display* display, Window window, const Between& between)
{
    // Focus is only tried on a viewable window.
    if (!wait_until([&] { return viewable(display, window); }, between)) {
        return ::testing::AssertionFailure() << window_name(window) << " was not mapped within " << patience.count()
                                             << " s";
    }
    Window holder = None;
    const bool focused = wait_until(
        [&] {
            // Unmapped again meanwhile: the X server refuses, and the next look tries again.
            const ExpectedXErrors unmapped;
            // The focus is set, then read back, on each try. holder keeps the last answer, so the
            // failure message can name what held the focus instead.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            int revert = 0;
            XGetInputFocus(display, &holder, &revert);
            return holder == window;
        },
        between);
    if (!focused) {
        return ::testing::AssertionFailure() << window_name(window) << " did not take the keyboard focus within "
                                             << patience.count() << " s (" << window_name(holder) << " kept it)";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult shows(Display* display, Window window, const std::vector<Spot>& spots,
                                 const Between& between)
{
    Picture last;
    const auto shown = [&last](const Spot& spot) {
        // Bounds are checked before at(), so an empty picture from a failed grab fails every spot
        // without being read.
        return spot.x < last.width && spot.y < last.height && last.at(spot.x, spot.y) == spot.colour;
    };
    const bool seen = wait_until(
        [&] {
            last = grab(display, window);
            for (const Spot& spot : spots) {
                if (!shown(spot)) {
                    return false;
                }
            }
            return true;
        },
        between);
    if (seen) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "after " << patience.count() << " s, " << window_name(window);
    // An empty picture means the last grab found the window unviewable or could not read its
    // image.
    if (last.empty()) {
        return failure << " showed no picture (not viewable)";
    }
    failure << " (" << last.width << "x" << last.height << ") showed";
    const char* separator = " ";
    for (const Spot& spot : spots) {
        failure << separator << "at (" << spot.x << ", " << spot.y << ") ";
        // Each spot is reported, with matching ones shown too, so the message shows the whole
        // picture of what was seen.
        if (spot.x >= last.width || spot.y >= last.height) {
            failure << "nothing (outside the picture)";
        } else {
            failure << hex(last.at(spot.x, spot.y));
        }
        if (!shown(spot)) {
            failure << " instead of " << hex(spot.colour);
        }
        separator = ", ";
    }
    return failure;
}

std::string hex(uint32_t colour)
{
    char text[16] = {};
    // Always six hex digits, enough for the 24 bits that grab keeps: 0x12 prints as 0x000012.
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

} // namespace xtest
