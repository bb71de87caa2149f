// The window and message service: registered classes, the program's windows with their
// rectangles on a pretend desktop, and one message queue fed by the program and by the
// backend's events.
#include "platform/core/window.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "platform/core/internal.h"

platform::Instance main_instance = nullptr;
platform::Window* main_window_handle = nullptr;

namespace platform {
namespace {

// Kept index for index with class_names; find_class and window_register_class rely on entry i of
// each matching.
std::vector<WindowClass> classes;
std::vector<std::string> class_names;  // owns the names the records point to
std::vector<std::unique_ptr<Window>> windows;
std::deque<Message> queue;

// Compares against the owned copies by content, so a caller's name string need not outlive
// registration.
const WindowClass* find_class(const char* name)
{
    for (size_t i = 0; i < classes.size(); ++i) {
        if (class_names[i] == name) {
            return &classes[i];
        }
    }
    return nullptr;
}

// Only the address matters: instance() hands out this constant's address, the same non-null value
// on every call.
const char process_instance_tag = 0;

} // namespace

Instance instance()
{
    return &process_instance_tag;
}

// A handle is live only while its Window is owned by `windows`, so destroyed handles compare
// unequal to every entry.
bool window_is_live(const Window* window)
{
    if (window == nullptr) {
        return false;
    }
    for (const auto& w : windows) {
        if (w.get() == window) {
            return true;
        }
    }
    return false;
}

bool window_register_class(const WindowClass& window_class)
{
    // Fault injection is consulted before the arguments are checked; a null name or procedure or
    // an already used name is refused.
    if (fault_should_fail("window.register_class") || window_class.name == nullptr ||
        window_class.procedure == nullptr || find_class(window_class.name) != nullptr) {
        return false;
    }
    class_names.emplace_back(window_class.name);
    classes.push_back(window_class);
    classes.back().name = class_names.back().c_str();
    // Growing the vector may move the strings; point every record at its own copy again.
    for (size_t i = 0; i < classes.size(); ++i) {
        classes[i].name = class_names[i].c_str();
    }
    return true;
}

Window* window_create(const char* class_name, const char* title, int x, int y, int width, int height)
{
    // A null name is not passed to find_class, where comparing a std::string with a null pointer
    // would be undefined.
    const WindowClass* window_class = class_name != nullptr ? find_class(class_name) : nullptr;
    if (window_class == nullptr || fault_should_fail("window.create")) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->class_name = window_class->name;
    window->title = title != nullptr ? title : "";
    window->procedure = window_class->procedure;
    // Width and height become the far corner: x 10, y 20, width 640, height 480 give {10, 20, 650,
    // 500}.
    window->rect = RECT{x, y, x + width, y + height};
    window->needs_paint = false;
    window->native = nullptr;
    // On backend failure the unique_ptr frees the window, which never joins `windows`.
    if (!drivers().window.create(window.get())) {
        return nullptr;
    }
    Window* handle = window.get();
    // The window is owned and live before MSG_CREATE, so its procedure can already use it through
    // the other calls.
    windows.push_back(std::move(window));
    handle->procedure(handle, MSG_CREATE, 0, 0);
    // A new window has never been painted.
    if (window_is_live(handle)) {
        handle->needs_paint = true;
        queue.push_back(Message{handle, MSG_PAINT, 0, 0});
    }
    return handle;
}

bool window_rect(Window* window, RECT& rect)
{
    if (!window_is_live(window)) {
        return false;
    }
    rect = window->rect;
    return true;
}

bool window_move(Window* window, int x, int y)
{
    if (!window_is_live(window)) {
        return false;
    }
    // The size is taken from the current rectangle: {10, 20, 650, 500} moved to (0, 0) becomes {0,
    // 0, 640, 480}.
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    window->rect = RECT{x, y, x + width, y + height};
    drivers().window.move(window, x, y);
    // A moved window shows a different part of the picture, so the display is told to present
    // again.
    display_invalidate();
    return true;
}

void window_destroy(Window* window)
{
    if (!window_is_live(window)) {
        return;
    }
    // MSG_DESTROY arrives while the handle is still live; after the erase below the Window is
    // freed and the handle dangles.
    window->procedure(window, MSG_DESTROY, 0, 0);
    drivers().window.destroy(window);
    // Drops every queued message for this window, using the iterator erase returns.
    for (auto it = queue.begin(); it != queue.end();) {
        it = it->window == window ? queue.erase(it) : it + 1;
    }
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->get() == window) {
            windows.erase(it);
            break;
        }
    }
}

int32_t window_default_procedure(Window* window, uint32_t code, uint32_t wparam, int32_t lparam)
{
    (void)wparam;
    (void)lparam;
    switch (code) {
    case MSG_CLOSE:
        window_destroy(window);
        return 0;
    case MSG_PAINT:
        // Clearing needs_paint keeps message_dispatch from queuing the paint again.
        window_validate(window);
        return 0;
    default:
        return 0;
    }
}

void window_validate(Window* window)
{
    if (window_is_live(window)) {
        window->needs_paint = false;
    }
}

void window_show_cursor(bool show)
{
    drivers().window.show_cursor(show);
}

bool message_peek(Message& message)
{
    // Backend events become messages and input and a pending picture are handled before the queue
    // is read, so one call sees what happened since the last.
    drivers().window.pump();
    input_events_taken();
    display_service();
    while (!queue.empty()) {
        message = queue.front();
        queue.pop_front();
        // A paint message whose window was validated meanwhile is stale.
        const bool stale_paint = message.code == MSG_PAINT && window_is_live(message.window) &&
                                 !message.window->needs_paint;
        if (!stale_paint) {
            return true;
        }
    }
    return false;
}

int32_t message_dispatch(const Message& message)
{
    if (!window_is_live(message.window)) {
        return 0;
    }
    Window* window = message.window;
    const int32_t result = window->procedure(window, message.code, message.wparam, message.lparam);
    // A procedure that neither validates nor passes MSG_PAINT to the default procedure gets it
    // again, queued at the back behind newer messages.
    if (message.code == MSG_PAINT && window_is_live(window) && window->needs_paint) {
        queue.push_back(message);
    }
    return result;
}

bool message_post(Window* window, uint32_t code, uint32_t wparam, int32_t lparam)
{
    if (!window_is_live(window) || fault_should_fail("message.post")) {
        return false;
    }
    if (code == MSG_PAINT) {
        // Paints are merged: while one is pending, another post succeeds without queuing a second.
        if (window->needs_paint) {
            return true;
        }
        window->needs_paint = true;
    }
    queue.push_back(Message{window, code, wparam, lparam});
    return true;
}

void message_post_quit(int exit_code)
{
    // The null window makes message_dispatch return 0 for it; a negative exit code is stored
    // wrapped into the unsigned wparam.
    queue.push_back(Message{nullptr, MSG_QUIT, static_cast<uint32_t>(exit_code), 0});
}

void window_reset()
{
    // Windows go last to first through the backend only; their procedures receive no MSG_DESTROY.
    while (!windows.empty()) {
        Window* window = windows.back().get();
        drivers().window.destroy(window);
        windows.pop_back();
    }
    queue.clear();
    classes.clear();
    class_names.clear();
    main_window_handle = nullptr;
}

} // namespace platform
