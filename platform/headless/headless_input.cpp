// Headless input: keys and mouse go straight into the shared state; game controllers
// are virtual sticks that the caller attaches and moves.
#include "platform/headless/headless_input.h"

#include <algorithm>
#include <deque>
#include <string>

#include "platform/backend/input_backend.h"
#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "platform/headless/headless_internal.h"

namespace platform {
namespace headless {
namespace {

// Wheel units per notch: turn_wheel(2) passes 240, turn_wheel(-1) passes -120.
constexpr int notch = 120;

// The three limits decide which axis, hat and button indexes the set_joystick_ calls accept.
struct VirtualStick {
    std::string name;
    bool attached;
    int opens;  // a stick reads only while opened, as a real one does
    JoystickReading reading;
    int axis_limit;
    int hat_limit;
    int button_limit;
};

// A deque keeps names where they are while more sticks are attached.
std::deque<VirtualStick> sticks;
// Numbers are never given twice, so a device left open across a reset reads nothing.
int first_number = 0;

// Joystick numbers are first_number plus the slot index. After a reset with first_number 3, an old
// number 1 gives index -2 and so no stick.
VirtualStick* stick(int joystick)
{
    const int index = joystick - first_number;
    if (index < 0 || index >= static_cast<int>(sticks.size())) {
        return nullptr;
    }
    return &sticks[static_cast<size_t>(index)];
}

// Detached sticks keep their slot so numbers stay put; this filters them out.
VirtualStick* attached_stick(int32_t id)
{
    VirtualStick* found = stick(id);
    return found != nullptr && found->attached ? found : nullptr;
}

bool open() { return true; }
void close() {}

int joystick_count()
{
    return static_cast<int>(std::count_if(sticks.begin(), sticks.end(), [](const VirtualStick& s) { return s.attached; }));
}

// `index` counts attached sticks only: with slot 0 detached and slot 1 attached, index 0 yields id
// first_number + 1.
bool joystick_describe(int index, int32_t& id, const char*& name)
{
    int seen = 0;
    for (size_t i = 0; i < sticks.size(); ++i) {
        if (sticks[i].attached && seen++ == index) {
            id = first_number + static_cast<int32_t>(i);
            name = sticks[i].name.c_str();
            return true;
        }
    }
    return false;
}

// Opens nest: each successful open needs its own close before reads stop.
bool joystick_open(int32_t id)
{
    VirtualStick* found = attached_stick(id);
    if (found == nullptr) {
        return false;
    }
    ++found->opens;
    return true;
}

void joystick_close(int32_t id)
{
    // Closing works on a detached stick too, and the count never goes below zero.
    VirtualStick* found = stick(id);
    if (found != nullptr && found->opens > 0) {
        --found->opens;
    }
}

bool joystick_read(int32_t id, JoystickReading& reading)
{
    const VirtualStick* found = attached_stick(id);
    // Reads need both: attached and opened at least once more than closed.
    if (found == nullptr || found->opens == 0) {
        return false;
    }
    reading = found->reading;
    return true;
}

} // namespace

void fill_input_driver(InputDriver& driver)
{
    driver.open = open;
    driver.close = close;
    driver.joystick_count = joystick_count;
    driver.joystick_describe = joystick_describe;
    driver.joystick_open = joystick_open;
    driver.joystick_close = joystick_close;
    driver.joystick_read = joystick_read;
}

void press_key(int scan_code)
{
    input_key(scan_code, true);
}

void release_key(int scan_code)
{
    input_key(scan_code, false);
}

int key_code(const char* name)
{
    const KeyInfo* key = key_by_name(name);
    return key != nullptr ? key->scan_code : 0;
}

void lose_focus()
{
    input_release_all();
}

void move_mouse(int dx, int dy)
{
    input_mouse_move(dx, dy);
}

void turn_wheel(int notches)
{
    input_mouse_wheel(notches * notch);
}

void set_mouse_button(int button, bool held)
{
    input_mouse_button(button, held);
}

int attach_joystick(const char* name, int axes, int hats, int buttons)
{
    // Value-initialised, so every axis and button starts at 0 and opens at 0.
    VirtualStick added{};
    added.name = name != nullptr ? name : "";
    added.attached = true;
    // Counts are clamped: 12 axes become 8, -1 hats become 0, 40 buttons become 32.
    added.axis_limit = std::min(std::max(axes, 0), 8);
    added.hat_limit = std::min(std::max(hats, 0), 4);
    added.button_limit = std::min(std::max(buttons, 0), 32);
    added.reading.axis_count = added.axis_limit;
    // Every hat, even past hat_limit, starts at -1, the value set_joystick_hat stores for a
    // negative input.
    std::fill(std::begin(added.reading.hats), std::end(added.reading.hats), -1);
    sticks.push_back(added);
    // The new stick's number, the one stick() maps back to its slot.
    return first_number + static_cast<int>(sticks.size()) - 1;
}

void detach_joystick(int joystick)
{
    if (VirtualStick* found = stick(joystick)) {
        // The slot, its open count and its reading stay; only describing, opening and reading
        // stop.
        found->attached = false;
    }
}

void set_joystick_axis(int joystick, int axis, int value)
{
    VirtualStick* found = stick(joystick);
    if (found != nullptr && axis >= 0 && axis < found->axis_limit) {
        // Values are clamped to the 16-bit signed range: 40000 becomes 32767.
        found->reading.axes[axis] = std::min(32767, std::max(-32768, value));
    }
}

void set_joystick_hat(int joystick, int hat, int hundredths)
{
    VirtualStick* found = stick(joystick);
    if (found != nullptr && hat >= 0 && hat < found->hat_limit) {
        // Non-negative values wrap at 36000, so 45000 becomes 9000; any negative value becomes -1.
        found->reading.hats[hat] = hundredths >= 0 ? hundredths % 36000 : -1;
    }
}

void set_joystick_button(int joystick, int button, bool held)
{
    VirtualStick* found = stick(joystick);
    if (found != nullptr && button >= 0 && button < found->button_limit) {
        found->reading.buttons[button] = held ? 1 : 0;
    }
}

// Counts opens whether or not the stick is still attached.
bool joystick_is_open(int joystick)
{
    const VirtualStick* found = stick(joystick);
    return found != nullptr && found->opens > 0;
}

void reset_input()
{
    input_replay(false);
    input_release_all();
    // Moving first_number past every number handed out keeps old numbers from reaching sticks
    // attached later.
    first_number += static_cast<int>(sticks.size());
    sticks.clear();
}

} // namespace headless
} // namespace platform
