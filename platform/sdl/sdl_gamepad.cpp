// Game controllers as keys: any controller SDL's game controller support knows (its own
// mapping list, plus SDL_GAMECONTROLLERCONFIG) steers with its D-pad and left stick as
// the arrow keys, quits with Back as Escape, and its A and Start buttons are the accept
// button of the common key state. Controllers come and go while the program runs. They
// count only while one of the program's windows has the keyboard, as keys do.
//
// The library's joystick devices are apart from this: a controller is still an SDL
// joystick there too, read as the program polls it.
#include <algorithm>
#include <map>

#include "platform/backend/input_backend.h"
#include "platform/core/keys.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {
namespace sdl {
namespace {

// The stick counts as pushed past this much of its travel, and as let go when it comes
// back inside the smaller amount, so a stick held near the edge does not flicker.
constexpr Sint16 stick_pushed = 8000;
constexpr Sint16 stick_released = 6000;

// The keys the controls stand for, as the key table numbers them.
const int scan_up = key_by_name("UP")->scan_code;
const int scan_left = key_by_name("LEFT")->scan_code;
const int scan_right = key_by_name("RIGHT")->scan_code;
const int scan_down = key_by_name("DOWN")->scan_code;
const int scan_escape = key_by_name("ESC")->scan_code;

struct Pad {
    SDL_GameController* controller;
    bool stick_left;
    bool stick_right;
    bool stick_up;
    bool stick_down;
};

// What all controllers hold together.
struct Held {
    bool up;
    bool down;
    bool left;
    bool right;
    bool back;
    bool accept;
};

bool started = false;
std::map<SDL_JoystickID, Pad> pads;
Held reported = {};

bool pressed(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

// Past the dead zone, with the hysteresis of `was`.
bool pushed(Sint16 value, bool was)
{
    return was ? value > stick_released : value > stick_pushed;
}

void follow_stick(Pad& pad)
{
    const Sint16 x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    // Negated in 32 bits: -32768 has no 16-bit opposite.
    pad.stick_right = pushed(x, pad.stick_right);
    pad.stick_left = pushed(static_cast<Sint16>(std::min(-static_cast<int>(x), 32767)), pad.stick_left);
    pad.stick_down = pushed(y, pad.stick_down);
    pad.stick_up = pushed(static_cast<Sint16>(std::min(-static_cast<int>(y), 32767)), pad.stick_up);
}

void report(int scan_code, bool now, bool& was)
{
    if (now != was) {
        was = now;
        input_controller_key(scan_code, now);
    }
}

// The control a button press event stands for. SDL's button state is the newest one, so
// a press let go again before its events are handled reads as never pressed; counting
// the press event itself keeps such a quick tap, as the keyboard keeps its taps.
Held pressed_by(const SDL_Event& event)
{
    Held held{};
    if (event.type != SDL_CONTROLLERBUTTONDOWN || pads.count(event.cbutton.which) == 0) {
        return held;
    }
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        held.up = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        held.down = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        held.left = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        held.right = true;
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
        held.back = true;
        break;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        held.accept = true;
        break;
    default:
        break;
    }
    return held;
}

// Puts what the controllers hold now, and the control just pressed, into the key state.
void report_all(const Held& just_pressed)
{
    Held now{};
    if (SDL_GetKeyboardFocus() != nullptr) {
        now = just_pressed;
        for (auto& entry : pads) {
            Pad& pad = entry.second;
            follow_stick(pad);
            SDL_GameController* c = pad.controller;
            now.up = now.up || pressed(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || pad.stick_up;
            now.down = now.down || pressed(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || pad.stick_down;
            now.left = now.left || pressed(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || pad.stick_left;
            now.right = now.right || pressed(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || pad.stick_right;
            now.back = now.back || pressed(c, SDL_CONTROLLER_BUTTON_BACK);
            now.accept = now.accept || pressed(c, SDL_CONTROLLER_BUTTON_A) || pressed(c, SDL_CONTROLLER_BUTTON_START);
        }
    }
    report(scan_up, now.up, reported.up);
    report(scan_down, now.down, reported.down);
    report(scan_left, now.left, reported.left);
    report(scan_right, now.right, reported.right);
    report(scan_escape, now.back, reported.back);
    if (now.accept != reported.accept) {
        reported.accept = now.accept;
        input_controller_accept(now.accept);
    }
}

void add(int device_index)
{
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads.count(id) != 0) {
        SDL_GameControllerClose(controller);  // known already: SDL counts the opens
        return;
    }
    pads[id] = Pad{controller, false, false, false, false};
}

void remove(SDL_JoystickID id)
{
    auto found = pads.find(id);
    if (found != pads.end()) {
        SDL_GameControllerClose(found->second.controller);
        pads.erase(found);
    }
}

} // namespace

void gamepads_start()
{
    // Whatever an earlier run of the backend had open went with SDL_Quit.
    pads.clear();
    reported = Held{};
    // Controllers attached now are announced by events, as ones plugged in later are.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void gamepad_event(const SDL_Event& event)
{
    if (!started) {
        return;
    }
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        add(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        remove(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
            return;
        }
        // Losing the focus let go of every key already; gaining it, held controls count.
        reported = Held{};
        break;
    default:
        return;
    }
    report_all(pressed_by(event));
}

} // namespace sdl
} // namespace platform
