// Input part of the backend contract. Keys and the mouse are pushed: a backend reports
// what happens with the input_* calls below, and the common code keeps the state.
// Game controllers are pulled: the driver enumerates, opens and reads them.
#pragma once

#include <cstdint>

namespace platform {

// One game controller's raw state.
struct JoystickReading {
    int axis_count;       // axes present, in the order x, y, z, rx, ry, rz, slider 0, slider 1
    int32_t axes[8];      // -32768..32767
    int32_t hats[4];      // hundredths of a degree clockwise from up; -1 centred or absent
    uint8_t buttons[32];  // non-zero while held
};

struct InputDriver {
    // The input service starts and stops (a backend may start its controller support).
    bool (*open)();
    void (*close)();
    // Attached game controllers, in the order they are reported.
    int (*joystick_count)();
    // The identifier and product name of the `index`th; false when there is none. The
    // name stays valid until the backend next handles its events.
    bool (*joystick_describe)(int index, int32_t& id, const char*& name);
    // Opens count: each open is paired with a close.
    bool (*joystick_open)(int32_t id);
    void (*joystick_close)(int32_t id);
    // The state of an open controller now; false once it is detached.
    bool (*joystick_read)(int32_t id, JoystickReading& reading);
};

void default_input_driver(InputDriver& driver);

// --- What backends report -----------------------------------------------------

// A key, by its set-1 scan code (1..255), went down or up.
void input_key(int scan_code, bool down);
// A key the keyboard holds goes up for the program, and a press of it that no reader
// has seen yet is forgotten (a chord the window keeps for itself).
void input_key_withdraw(int scan_code);
// A game controller holds a key (an arrow, Escape) or lets it go. The keyboard and the
// controllers hold keys apart: a key is held while either holds it.
void input_controller_key(int scan_code, bool down);
// Any game controller's accept button (A or Start) is held, or none is.
void input_controller_accept(bool down);
// Focus went elsewhere: every key, controller key and mouse button counts as released.
void input_release_all();
// Mouse movement in pixels of the picture, wheel movement (120 per notch) and buttons
// (0 left, 1 right, 2 middle, 3 fourth).
void input_mouse_move(int32_t dx, int32_t dy);
void input_mouse_wheel(int32_t dz);
void input_mouse_button(int button, bool down);
// Movement that comes in fractions of a picture pixel or of a wheel unit (a scaled
// window, a smooth wheel): the whole part of `carried` + `amount`, the rest kept in
// `carried` for the next event, so slow movement still adds up.
int32_t take_whole_part(double& carried, double amount);

} // namespace platform
