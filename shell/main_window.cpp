// The main window every program runs in. Its procedure does next to nothing: the
// picture comes from the display library, not from painting the window. Kept apart
// from the frame loop so tools and tests can open the window without providing hooks.
#include <reef/shell/shell.h>

#include "platform/core/diagnostics.h"
#include "platform/core/window.h"

namespace {

constexpr const char* class_name = "WINCLASS1";

} // namespace

int32_t WindowProc(platform::Window* hwnd, uint32_t msg, uint32_t wparam, int32_t lparam)
{
    // A message for no window would still end the program (a destroy message quits).
    if (hwnd == nullptr) {
        platform::diagnose("WindowProc", "no window (null)");
        return 0;
    }
    switch (msg) {
    case platform::MSG_CREATE:
        return 0;
    case platform::MSG_PAINT:
        // Nothing to draw: the display library paints; this only stops the paint messages.
        platform::window_validate(hwnd);
        return 0;
    case platform::MSG_DESTROY:
        // A closed window carries 0; Shell_Quit carries the program's status.
        platform::message_post_quit(static_cast<int>(wparam));
        return 0;
    default:
        return platform::window_default_procedure(hwnd, msg, wparam, lparam);
    }
}

platform::Window* shell_open_main_window(const char* title)
{
    if (title == nullptr) {
        platform::diagnose("shell_open_main_window", "no title (null)");
        return nullptr;
    }
    main_instance = platform::instance();
    // A second registration is refused; the class from the first one serves, so a tool
    // or test may open its window more than once. Without the class the window fails.
    // No class style: the window layer keeps one but nothing it does depends on it.
    const platform::WindowClass winclass{class_name, WindowProc, 0};
    platform::window_register_class(winclass);
    platform::Window* const window = platform::window_create(class_name, title, 0, 0, 640, 480);
    if (window != nullptr) {
        main_window_handle = window;
    }
    return window;
}
