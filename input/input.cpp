// The input library over the platform's input service.
#include <reef/input/input.h>

#include <cstring>

#include "platform/core/diagnostics.h"
#include "platform/core/input.h"

// The service and the three device handles are shared by every function below: each opener
// replaces its handle, each release sets it back to null, and the reads test it for null before
// touching the device.
platform::InputService* lpdi = nullptr;
platform::InputDevice* lpdikey = nullptr;
platform::InputDevice* lpdimouse = nullptr;
platform::InputDevice* lpdijoy = nullptr;
uint8_t keyboard_state[256] = {};
DIMOUSESTATE mouse_state = {};
DIJOYSTATE joy_state = {};
// Set to 1 only by a successful DInput_Init_Joystick and not cleared by any release here, so
// DInput_Read_Joystick also checks lpdijoy on its own.
int joystick_found = 0;
GUID joystickGUID = {};
char joyname[80] = {};

namespace {

// Dead zones are given in percent but passed on in ten-thousandths of the axis: 25 percent becomes
// 2500.
constexpr int percent_to_ten_thousandths = 100;

// Unacquires and releases a device and forgets it, so it is never released twice nor
// read after it is gone.
void release_device(platform::InputDevice*& device)
{
    if (device != nullptr) {
        platform::device_unacquire(device);
        platform::device_release(device);
        device = nullptr;
    }
}

// The common steps of the keyboard and mouse openers. A device left by an earlier,
// failed attempt is released first rather than lost; one that fails part-way here
// stays in `device` for its release function.
int open_device(const char* function, platform::InputDevice*& device, const GUID& guid, platform::DataFormat format)
{
    // Releasing first means a second call never loses a device opened by the first.
    release_device(device);
    device = platform::input_create_device(lpdi, guid);
    if (device == nullptr) {
        // The message tells a missing service apart from a device that could not be made.
        platform::diagnose(function, "%s", lpdi == nullptr ? "no input service (DInput_Init first)" : "cannot open the device");
        return 0;
    }
    // From here on a failure returns with the device still in `device`, so the matching release
    // function can free it.
    if (!platform::device_set_cooperative_level(device, main_window_handle)) {
        platform::diagnose(function, "no main window");
        return 0;
    }
    if (!platform::device_set_data_format(device, format) || !platform::device_acquire(device)) {
        platform::diagnose(function, "cannot acquire the device");
        return 0;
    }
    return 1;
}

// Copies at most `capacity` - 1 bytes of a UTF-8 name, never splitting a character.
void copy_name(char* out, size_t capacity, const char* name)
{
    // With capacity 80 and a longer name, length becomes 79; if byte 79 is a continuation byte the
    // loop steps back to the lead byte of that character, which is then left out, so the copy ends
    // on a whole character.
    size_t length = std::strlen(name);
    if (length >= capacity) {
        length = capacity - 1;
        // Back off continuation bytes (10xxxxxx) and the lead byte they belong to.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(out, name, length);
    out[length] = '\0';
}

} // namespace

int DInput_Init()
{
    // Checked before the old service is released, so a call without a main window leaves an
    // earlier service in place.
    if (main_instance == nullptr) {
        platform::diagnose("DInput_Init", "no main window (the shell opens it before Game_Init)");
        return 0;
    }
    if (lpdi != nullptr) {
        platform::input_release(lpdi);
    }
    lpdi = platform::input_create(main_instance);
    if (lpdi == nullptr) {
        platform::diagnose("DInput_Init", "cannot create the input service");
        return 0;
    }
    return 1;
}

void DInput_Shutdown()
{
    // Devices left open would outlive the service and go on reading: they go with it.
    release_device(lpdijoy);
    release_device(lpdimouse);
    release_device(lpdikey);
    if (lpdi != nullptr) {
        platform::input_release(lpdi);
        lpdi = nullptr;
    }
}

int DInput_Init_Keyboard()
{
    return open_device("DInput_Init_Keyboard", lpdikey, platform::system_keyboard_guid, platform::DataFormat::keyboard);
}

int DInput_Init_Mouse()
{
    return open_device("DInput_Init_Mouse", lpdimouse, platform::system_mouse_guid, platform::DataFormat::mouse);
}

int DInput_Enum_Joysticks(const DIDEVICEINSTANCEA* lpddi, void* guid_ptr)
{
    if (lpddi == nullptr) {
        platform::diagnose("DInput_Enum_Joysticks", "no controller (null)");
        return DIENUM_STOP;
    }
    if (guid_ptr != nullptr) {
        // Copies exactly sizeof(GUID) bytes, so `guid_ptr` must point at a GUID.
        std::memcpy(guid_ptr, &lpddi->instance_guid, sizeof(GUID));
    }
    // A controller without a product name leaves joyname empty.
    copy_name(joyname, sizeof joyname, lpddi->product_name != nullptr ? lpddi->product_name : "");
    // Stopping here keeps the first controller reported.
    return DIENUM_STOP;
}

int DInput_Init_Joystick(int min_x, int max_x, int min_y, int max_y, int dead_zone)
{
    // Refused before anything is asked of the controller, so a bad call changes nothing.
    if (min_x == max_x || min_y == max_y) {
        platform::diagnose("DInput_Init_Joystick", "the %s axis range %d to %d is empty (its ends must differ)",
                           min_x == max_x ? "x" : "y", min_x == max_x ? min_x : min_y, min_x == max_x ? max_x : max_y);
        return 0;
    }
    if (dead_zone < 0 || dead_zone > 100) {
        platform::diagnose("DInput_Init_Joystick", "dead zone %d is outside 0 to 100 (percent of the axis)", dead_zone);
        return 0;
    }
    // The callback writes the identifier into joystickGUID, and the next lines open whatever
    // identifier it then holds.
    platform::input_enum_game_controllers(lpdi, DInput_Enum_Joysticks, &joystickGUID);

    release_device(lpdijoy);
    lpdijoy = platform::input_create_device(lpdi, joystickGUID);
    if (lpdijoy == nullptr) {
        platform::diagnose("DInput_Init_Joystick", "%s",
                           lpdi == nullptr ? "no input service (DInput_Init first)" : "no game controller attached");
        return 0;
    }
    if (!platform::device_set_cooperative_level(lpdijoy, main_window_handle)) {
        platform::diagnose("DInput_Init_Joystick", "no main window");
        return 0;
    }
    if (!platform::device_set_data_format(lpdijoy, platform::DataFormat::joystick)) {
        platform::diagnose("DInput_Init_Joystick", "cannot read the game controller");
        return 0;
    }
    // Range and dead zone are wishes: a controller that refuses them is still used.
    platform::device_set_axis_range(lpdijoy, platform::JoystickAxis::x, min_x, max_x);
    platform::device_set_axis_range(lpdijoy, platform::JoystickAxis::y, min_y, max_y);
    // dead_zone is 0 to 100 here, so units lies in 0 to 10000.
    const int32_t units = dead_zone * percent_to_ten_thousandths;
    platform::device_set_axis_dead_zone(lpdijoy, platform::JoystickAxis::x, units);
    platform::device_set_axis_dead_zone(lpdijoy, platform::JoystickAxis::y, units);
    if (!platform::device_acquire(lpdijoy)) {
        platform::diagnose("DInput_Init_Joystick", "cannot acquire the game controller");
        return 0;
    }
    // Set only after every required step has succeeded.
    joystick_found = 1;
    return 1;
}

int DInput_Read_Keyboard()
{
    if (lpdikey == nullptr) {
        // Clearing means a caller that ignores the 0 sees no key held rather than the keys of an
        // earlier read.
        std::memset(keyboard_state, 0, sizeof keyboard_state);
        platform::diagnose("DInput_Read_Keyboard", "no keyboard (DInput_Init_Keyboard first)");
        return 0;
    }
    // On a failed read keyboard_state is not cleared here.
    if (!platform::device_get_state(lpdikey, sizeof keyboard_state, keyboard_state)) {
        platform::diagnose("DInput_Read_Keyboard", "cannot read the keyboard");
        return 0;
    }
    return 1;
}

int DInput_Read_Mouse()
{
    if (lpdimouse == nullptr) {
        std::memset(&mouse_state, 0, sizeof mouse_state);
        platform::diagnose("DInput_Read_Mouse", "no mouse (DInput_Init_Mouse first)");
        return 0;
    }
    if (!platform::device_get_state(lpdimouse, sizeof mouse_state, &mouse_state)) {
        platform::diagnose("DInput_Read_Mouse", "cannot read the mouse");
        return 0;
    }
    return 1;
}

int DInput_Read_Joystick()
{
    // After DInput_Release_Joystick joystick_found is still 1, so that case falls through to the
    // null check below, which clears joy_state.
    if (joystick_found == 0) {
        platform::diagnose("DInput_Read_Joystick", "no game controller (DInput_Init_Joystick found none)");
        return 0;
    }
    if (lpdijoy == nullptr) {
        std::memset(&joy_state, 0, sizeof joy_state);
        platform::diagnose("DInput_Read_Joystick", "the game controller was released");
        return 0;
    }
    // The controller is polled before its state is read; if polling fails the read is skipped.
    if (!platform::device_poll(lpdijoy) || !platform::device_get_state(lpdijoy, sizeof joy_state, &joy_state)) {
        platform::diagnose("DInput_Read_Joystick", "cannot read the game controller (detached?)");
        return 0;
    }
    return 1;
}

void DInput_Release_Keyboard()
{
    // The release functions only forward to release_device, which also makes a repeated release
    // harmless.
    release_device(lpdikey);
}

void DInput_Release_Mouse()
{
    release_device(lpdimouse);
}

void DInput_Release_Joystick()
{
    release_device(lpdijoy);
}
