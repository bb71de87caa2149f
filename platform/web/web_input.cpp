// Browser input: key events by KeyboardEvent.code, mapped to the key table's names and
// through it to scan codes; mouse movement in picture pixels; everything released when
// the page loses focus. Window resizes and full-screen changes arrive here too; the
// gamepads and touch controls are in web_controls.cpp.
#include <emscripten/html5.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/backend/input_backend.h"
#include "platform/core/internal.h"
#include "platform/core/keys.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
constexpr const char* canvas = "#canvas";
constexpr double wheel_notch = 120.0;

struct CodeName {
    const char* code;
    const char* name;
};

// KeyboardEvent.code values and the key table's names for them. Letters, digits, keypad
// digits and function keys are worked out from their codes below.
constexpr CodeName named_keys[] = {
    {"Enter", "ENTER"},                {"Escape", "ESC"},                 {"Backspace", "BACKSPACE"},
    {"Tab", "TAB"},                    {"Space", "SPACE"},                {"Minus", "MINUS"},
    {"Equal", "EQUALS"},               {"BracketLeft", "LBRACKET"},       {"BracketRight", "RBRACKET"},
    {"Backslash", "BACKSLASH"},        {"Semicolon", "SEMICOLON"},        {"Quote", "APOSTROPHE"},
    {"Backquote", "GRAVE"},            {"Comma", "COMMA"},                {"Period", "PERIOD"},
    {"Slash", "SLASH"},                {"CapsLock", "CAPSLOCK"},          {"PrintScreen", "PRINTSCREEN"},
    {"ScrollLock", "SCROLLLOCK"},      {"Pause", "PAUSE"},                {"Insert", "INSERT"},
    {"Home", "HOME"},                  {"PageUp", "PAGEUP"},              {"Delete", "DELETE"},
    {"End", "END"},                    {"PageDown", "PAGEDOWN"},          {"ArrowRight", "RIGHT"},
    {"ArrowLeft", "LEFT"},             {"ArrowDown", "DOWN"},             {"ArrowUp", "UP"},
    {"NumLock", "NUMLOCK"},            {"NumpadDivide", "KP_DIVIDE"},     {"NumpadMultiply", "KP_MULTIPLY"},
    {"NumpadSubtract", "KP_MINUS"},    {"NumpadAdd", "KP_PLUS"},          {"NumpadEnter", "KP_ENTER"},
    {"NumpadDecimal", "KP_PERIOD"},    {"IntlBackslash", "OEM_102"},      {"ContextMenu", "MENU"},
    {"ControlLeft", "LCTRL"},          {"ShiftLeft", "LSHIFT"},           {"AltLeft", "LALT"},
    {"MetaLeft", "LWIN"},              {"ControlRight", "RCTRL"},         {"ShiftRight", "RSHIFT"},
    {"AltRight", "RALT"},              {"MetaRight", "RWIN"},
};

// The key of the key table that a KeyboardEvent.code names; null for one it lacks.
const KeyInfo* key_of(const char* code)
{
    const size_t length = std::strlen(code);
    if (length == 4 && std::strncmp(code, "Key", 3) == 0) {
        return key_by_name(code + 3);  // "KeyA" is A
    }
    if (length == 6 && std::strncmp(code, "Digit", 5) == 0) {
        return key_by_name(code + 5);  // "Digit1" is 1
    }
    if (length == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9') {
        const char name[] = {'K', 'P', code[6], '\0'};  // "Numpad1" is KP1
        return key_by_name(name);
    }
    if ((length == 2 || length == 3) && code[0] == 'F') {
        return key_by_name(code);  // F1 to F12 are named as the browser names them
    }
    for (const CodeName& key : named_keys) {
        if (std::strcmp(key.code, code) == 0) {
            return key_by_name(key.name);
        }
    }
    return nullptr;
}

bool is_function_key(const KeyInfo& key)
{
    return key.virtual_key >= 112 && key.virtual_key <= 123;  // F1 to F12
}

// The browser keeps its own keys: function keys (reload, full screen, its tools) and
// shortcuts with Ctrl or Meta. Every other key the game knows does only what the game does
// with it: no scrolling with arrows, Space or Page Down, no leaving with Backspace.
bool game_owns(const KeyInfo* key, const EmscriptenKeyboardEvent& event)
{
    return key != nullptr && !is_function_key(*key) && event.ctrlKey == EM_FALSE && event.metaKey == EM_FALSE;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*)
{
    wake();
    const KeyInfo* key = key_of(event->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Alt+Enter stays with the page: its Enter never reaches the program, and the Alt
    // held for it is taken back (the browser repeats no Alt down that would bring it back).
    if (down && key == key_by_name("ENTER") && event->altKey != EM_FALSE) {
        for (const char* alt : {"LALT", "RALT"}) {
            if (const KeyInfo* held_alt = key_by_name(alt)) {
                const int scan_code = held_alt->scan_code;
                report_later([scan_code] { input_key_withdraw(scan_code); });
            }
        }
        if (event->repeat == EM_FALSE) {
            toggle_fullscreen();
        }
        return EM_TRUE;
    }
    // A repeat of a key held already changes nothing; one of a key the program saw let
    // go (the page lost the focus meanwhile) is the key held again, and counts as a press.
    if (key != nullptr) {
        const int scan_code = key->scan_code;
        report_later([scan_code, down] { input_key(scan_code, down); });
    }
    return game_owns(key, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*)
{
    // Keys let go elsewhere are never reported to the page: none may stay held.
    report_later([] {
        input_release_all();
        controls_focus(false);
    });
    wake();
    return EM_FALSE;
}

EM_BOOL on_focus(int, const EmscriptenFocusEvent*, void*)
{
    report_later([] { controls_focus(true); });
    wake();
    return EM_FALSE;
}

EM_JS(int, page_has_focus, (), {
    return document.hasFocus() ? 1 : 0;
});

EM_BOOL on_hidden(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    const bool hidden = event->hidden != EM_FALSE;
    const bool has_focus = !hidden && page_has_focus() != 0;
    report_later([hidden, has_focus] {
        if (hidden) {
            input_release_all();
        }
        controls_focus(has_focus);
    });
    wake();
    return EM_FALSE;
}

// What the person did since the last pump, in order (report_later()).
std::vector<std::function<void()>> reports;

// Parts of a picture pixel (and of a wheel unit) not reported yet.
double motion_left_x = 0.0;
double motion_left_y = 0.0;
double wheel_left = 0.0;

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*)
{
    wake();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        const double scale = css_pixels_per_picture_pixel();
        const int32_t dx = take_whole_part(motion_left_x, event->movementX / scale);
        const int32_t dy = take_whole_part(motion_left_y, event->movementY / scale);
        report_later([dx, dy] { input_mouse_move(dx, dy); });
        return EM_FALSE;
    }
    // DOM buttons: 0 left, 1 middle, 2 right, 3 back.
    constexpr int buttons[] = {0, 2, 1, 3};
    if (event->button >= 0 && event->button < 4) {
        const int button = buttons[event->button];
        const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        report_later([button, down] { input_mouse_button(button, down); });
    }
    return EM_FALSE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* event, void*)
{
    wake();
    // Lines or pages of scrolling count as notches; pixels as a notch per 100.
    const double notches = event->deltaMode == DOM_DELTA_PIXEL ? event->deltaY / 100.0 : event->deltaY;
    const int32_t dz = take_whole_part(wheel_left, -notches * wheel_notch);
    report_later([dz] { input_mouse_wheel(dz); });
    return EM_TRUE;
}

EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*)
{
    layout_canvas();
    display_invalidate();
    wake();
    return EM_FALSE;
}

EM_BOOL on_fullscreen(int, const EmscriptenFullscreenChangeEvent*, void*)
{
    layout_canvas();
    display_invalidate();
    wake();
    return EM_FALSE;
}

bool open()
{
    return true;
}

void close() {}

} // namespace

void toggle_fullscreen()
{
    EmscriptenFullscreenChangeEvent status{};
    if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen != EM_FALSE) {
        emscripten_exit_fullscreen();
    } else {
        emscripten_request_fullscreen("#screen", EM_FALSE);
    }
}

void report_later(std::function<void()> report)
{
    reports.push_back(std::move(report));
}

void take_reports()
{
    // A report may tell of more (a focus regained reports what the controls hold),
    // which is taken in the same pump.
    std::vector<std::function<void()>> taken;
    while (!reports.empty()) {
        taken.swap(reports);
        for (const std::function<void()>& report : taken) {
            report();
        }
        taken.clear();
    }
}

void remove_input_callbacks()
{
    emscripten_html5_remove_all_event_listeners();
    stop_controls();
}

void fill_input_driver(InputDriver& driver)
{
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, on_key);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, on_blur);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, on_focus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_hidden);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, on_mouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, on_wheel);
    emscripten_set_resize_callback(page, nullptr, EM_TRUE, on_resize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_fullscreen);
    controls_focus(page_has_focus() != 0);
    driver.open = open;
    driver.close = close;
}

} // namespace web
} // namespace platform
