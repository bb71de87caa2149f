// Window and message service: one top-level window per class registration, a
// message queue that never blocks, and the default handling of window messages.
//
// The backend turns its own events (a close button, an expose) into messages here; the
// shell registers its window class, opens the main window and runs the message loop. Messages are taken one at a time with message_peek and
// delivered to the window's procedure with message_dispatch. Each fallible operation
// can be made to fail by fault injection (platform/core/fault.h) under the name in its
// trailing comment.
#pragma once

#include <cstdint>

#include <reef/platform/main_window.h>
#include <reef/platform/types.h>

namespace platform {

/// @defgroup platform_window Windows and messages
/// @brief The program's windows, the message queue, and the main window.
/// @{

/// One message, as message_peek() hands it out.
struct Message {
    Window* window;   ///< The window it is for; null for #MSG_QUIT.
    uint32_t code;    ///< What happened: `MSG_...`.
    uint32_t wparam;  ///< The first value: the exit status for #MSG_QUIT, else as posted.
    int32_t lparam;   ///< The second value, as posted.
};

/// A window's procedure: receives the window's messages and answers each (0 when
/// handled). Pass what it does not handle to window_default_procedure().
using WindowProcedure = int32_t (*)(Window* window, uint32_t code, uint32_t wparam, int32_t lparam);

/// What window_register_class() registers.
struct WindowClass {
    const char* name;           ///< The class's name, unique in the process; copied.
    WindowProcedure procedure;  ///< The procedure of every window of the class.
    uint32_t style;             ///< Kept as given; not used.
};

/// Registers a window class, so windows of it can be made.
/// @param window_class The class; its name is copied.
/// @return False when the name or procedure is null or a class of that name exists.
bool window_register_class(const WindowClass& window_class);  // fault: "window.register_class"
/// Makes a visible window of a registered class; its procedure receives #MSG_CREATE
/// before this returns, and a #MSG_PAINT is queued for it.
/// @param class_name The registered class.
/// @param title The title shown on the window; copied.
/// @param x,y The outer top-left corner on the desktop.
/// @param width,height The outer size in pixels.
/// @return The window, or null when the class is not registered or the backend cannot
///         make it (no backend could start, see platform/core/platform.h).
Window* window_create(const char* class_name, const char* title, int x, int y, int width,
                      int height);  // fault: "window.create"
/// The window's outer rectangle in desktop coordinates.
/// @param window The window.
/// @param rect Receives the rectangle.
/// @return False (and `rect` untouched) for a window that is not live.
bool window_rect(Window* window, RECT& rect);
/// Moves the window on the desktop (the headless desktop included), keeping its size.
/// @param window The window.
/// @param x,y The new outer top-left corner.
/// @return False for a window that is not live.
bool window_move(Window* window, int x, int y);
/// The default handling of a message: #MSG_CLOSE destroys the window, #MSG_PAINT marks
/// it drawn, anything else is ignored.
/// @param window The window the message is for.
/// @param code The message code.
/// @param wparam The message's first value.
/// @param lparam The message's second value.
/// @return 0.
int32_t window_default_procedure(Window* window, uint32_t code, uint32_t wparam, int32_t lparam);
/// Marks the window's picture as up to date, so no further #MSG_PAINT is sent for it
/// until it is exposed again.
/// @param window The window; nothing happens for one that is not live.
void window_validate(Window* window);
/// Shows or hides the mouse pointer over the program's windows.
/// @param show True to show it.
void window_show_cursor(bool show);
/// Destroys a window: its procedure receives #MSG_DESTROY, and its queued messages are
/// dropped. The handle is not live afterwards.
/// @param window The window; nothing happens for one that is not live.
void window_destroy(Window* window);

/// Takes the oldest message, after letting the backend turn what it saw into messages
/// and showing a changed picture. Never waits.
/// @param message Receives the message.
/// @return False when the queue is empty.
bool message_peek(Message& message);
/// Delivers a message to its window's procedure.
/// @param message A message from message_peek().
/// @return The procedure's result; 0 for a window that is not live.
int32_t message_dispatch(const Message& message);
/// Queues a message for a window: `message_post(main_window_handle, MSG_DESTROY, 0, 0)`
/// is how a program quits.
/// @param window The window.
/// @param code The message code.
/// @param wparam The first value.
/// @param lparam The second value.
/// @return False for a window that is not live.
bool message_post(Window* window, uint32_t code, uint32_t wparam, int32_t lparam);  // fault: "message.post"
/// Queues #MSG_QUIT: the shell's loop ends at the pass that takes it and the program
/// exits with `exit_code`.
/// @param exit_code The exit status.
void message_post_quit(int exit_code);
/// Destroys every window, drops every queued message and every registered class, and
/// clears `main_window_handle`: a fresh start for tests and restarts.
void window_reset();

/// @}

} // namespace platform
