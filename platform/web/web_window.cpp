// The page is the one window: its title is the window's, closing the tab ends the
// program with the page. The pump is where a pass that did not wait gives the browser
// its turn, so a pass costs no more than one refresh (while the page is hidden, every
// wait lasts until it is shown again); it also reads the gamepads, which send no events,
// and takes what the person did since the last pump (web_internal.h).
#include <emscripten.h>

#include "platform/core/internal.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

uint32_t turns_at_last_pump = 0;

EM_JS(void, set_title, (const char* title), {
    document.title = UTF8ToString(title);
});

EM_JS(void, set_cursor, (int show), {
    Module.canvas.style.cursor = show ? 'auto' : 'none';
});

bool create(Window* window)
{
    set_title(window->title.c_str());
    return true;
}

void pump()
{
    if (turns_given() == turns_at_last_pump) {
        give_turn();
    }
    turns_at_last_pump = turns_given();
    poll_gamepads();
    take_reports();
}

void show_cursor(bool show)
{
    set_cursor(show ? 1 : 0);
}

} // namespace

void fill_window_driver(WindowDriver& driver)
{
    // Closing and moving keep the defaults': the page stays where the browser put it.
    driver.create = create;
    driver.pump = pump;
    driver.show_cursor = show_cursor;
}

} // namespace web
} // namespace platform
