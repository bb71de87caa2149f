// The input service: the key and mouse state every backend reports into, and the
// service's devices over the backend's game controllers.
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/backend.h"
#include "platform/fault.h"
#include "platform/handles.h"
#include "platform/input_backend.h"
#include "platform/internal.h"
#include "platform/keys.h"

namespace platform {

// Byte 0 tells the built-in devices apart and the other fifteen bytes are zero;
// input_create_device compares all 16 bytes, so a guid with byte 0 of 1 and any other byte set
// names no device.
const DeviceGuid system_keyboard_guid = {{1}};
const DeviceGuid system_mouse_guid = {{2}};

namespace {

// Byte 0 of every guid that joystick_guid makes; the driver's joystick id sits little-endian in
// bytes 4..7, and is_joystick_guid ignores bytes 1..3 and 8..15.
constexpr uint8_t guid_joystick_tag = 3;
constexpr uint8_t held = 0x80;
constexpr int axis_count = 8;
// With a zero dead zone this default range reads a raw 0 as floor(0 + 0.5 * 65535 + 0.5) = 32768,
// the centre.
constexpr int32_t default_axis_min = 0;
constexpr int32_t default_axis_max = 65535;
// The dead zone's denominator. At the full 10000, dead becomes 1.0 in scale_axis, no position
// exceeds it, and the axis always reads its centre without dividing by zero.
constexpr int32_t dead_zone_whole = 10000;

// What the backend has reported so far.
uint8_t key_state[256] = {};
// Running sums of everything the backend reported, kept 64-bit so they cannot overflow; a mouse
// device reports the difference from the totals it saw at its previous read.
struct MouseTotals {
    int64_t x;
    int64_t y;
    int64_t z;
    uint8_t buttons[4];
};
MouseTotals mouse = {};

enum class DeviceKind { keyboard, mouse, joystick };

struct AxisSetting {
    int32_t min;
    int32_t max;
    int32_t dead_zone;
};

} // namespace

// A service is deleted only once it is released and its last device is gone, so devices keep
// working after the program releases the service.
struct InputService {
    int devices;       // open devices keep the service alive after the program released it
    bool released;
    bool controllers;  // the backend's controller support started with the service
};

// Every device of any kind reads the one shared key and mouse state; only the joystick fields and
// reading are per device.
struct InputDevice {
    InputService* service;
    DeviceKind kind;
    int32_t joystick_id;
    bool has_format;
    bool acquired;
    int64_t mouse_seen_x;  // mouse totals at the previous read
    int64_t mouse_seen_y;
    int64_t mouse_seen_z;
    AxisSetting axes[axis_count];
    JoystickReading reading;  // what the last poll took
};

namespace {

Handles handles;

const char* kind_name(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::keyboard:
        return "keyboard";
    case DeviceKind::mouse:
        return "mouse";
    case DeviceKind::joystick:
        break;
    }
    return "joystick";
}

// "keyboard.read" and the like.
bool device_fault(const InputDevice* device, const char* operation)
{
    char name[48] = {};
    // The operation starts with a dot, so "mouse" and ".read" make "mouse.read"; snprintf cuts
    // anything past 47 characters.
    std::snprintf(name, sizeof name, "%s%s", kind_name(device->kind), operation);
    return fault_should_fail(name);
}

void delete_service_when_unused(InputService* service)
{
    if (service->released && service->devices == 0) {
        // The driver is closed only when its open succeeded at input_create.
        if (service->controllers) {
            drivers().input.close();
        }
        delete service;
    }
}

// Example: id 258 (0x102) gives bytes[4] = 0x02 and bytes[5] = 0x01; a negative id passes through
// uint32_t and comes back unchanged from is_joystick_guid.
DeviceGuid joystick_guid(int32_t id)
{
    DeviceGuid guid{};
    guid.bytes[0] = guid_joystick_tag;
    const auto value = static_cast<uint32_t>(id);
    for (int i = 0; i < 4; ++i) {
        guid.bytes[4 + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return guid;
}

// `id` is written only when the tag matches.
bool is_joystick_guid(const DeviceGuid& guid, int32_t& id)
{
    if (guid.bytes[0] != guid_joystick_tag) {
        return false;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(guid.bytes[4 + i]) << (8 * i);
    }
    id = static_cast<int32_t>(value);
    return true;
}

void centred_reading(JoystickReading& reading)
{
    // Every axis and button is zeroed, and the hats are then set to -1 because 0 would read as up.
    reading = JoystickReading{};
    std::fill(std::begin(reading.hats), std::end(reading.hats), -1);
}

// A raw axis value placed in its range: the dead zone around the centre reads as the
// centre, and the rest is stretched so the axis still reaches both ends.
int32_t scale_axis(int32_t raw, const AxisSetting& setting)
{
    // The two divisors map -32768 and 32767 both to exactly -1.0 and 1.0; the clamp keeps raw
    // values beyond those ends at the ends.
    double position = raw >= 0 ? raw / 32767.0 : raw / 32768.0;
    position = std::min(1.0, std::max(-1.0, position));
    const double dead = setting.dead_zone / static_cast<double>(dead_zone_whole);
    double live_part = 0.0;
    // Positions inside the dead zone keep live_part 0, the centre; past it, the remainder is
    // stretched over 0..1. Example: dead zone 2000 and raw 3276 gives 0.09998 < 0.2, read as the
    // centre.
    if (std::fabs(position) > dead) {
        live_part = (std::fabs(position) - dead) / (1.0 - dead);
    }
    if (position < 0.0) {
        live_part = -live_part;
    }
    // Taken in double so that a range near the int32 limits cannot overflow, and so that min > max
    // gives a negative span that reverses the axis.
    const double span = static_cast<double>(setting.max) - static_cast<double>(setting.min);
    // floor(x + 0.5) rounds halves upward; raw 32767 reads max and raw -32768 reads min.
    return static_cast<int32_t>(std::floor(setting.min + (live_part + 1.0) / 2.0 * span + 0.5));
}

void joystick_record(const InputDevice* device, JoystickState& state)
{
    const JoystickReading& reading = device->reading;
    int32_t values[axis_count] = {};
    // The backend's axis count is clamped to 0..8; axes past it stay 0 in the record.
    const int present = std::min(std::max(reading.axis_count, 0), axis_count);
    for (int i = 0; i < present; ++i) {
        values[i] = scale_axis(reading.axes[i], device->axes[i]);
    }
    state.x = values[0];
    state.y = values[1];
    state.z = values[2];
    state.rx = values[3];
    state.ry = values[4];
    state.rz = values[5];
    state.sliders[0] = values[6];
    state.sliders[1] = values[7];
    // All four hats and 32 buttons are copied whatever the controller has; any nonzero button
    // becomes 0x80.
    for (int i = 0; i < 4; ++i) {
        state.pov[i] = reading.hats[i];
    }
    for (int i = 0; i < 32; ++i) {
        state.buttons[i] = reading.buttons[i] != 0 ? held : 0;
    }
}

int32_t clamp_to_int32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(),
                                                  std::max<int64_t>(std::numeric_limits<int32_t>::min(), value)));
}

// Reading moves this device's baseline to the current totals, so each read consumes the movement
// for this device only; two mouse devices each see the same movement.
void mouse_record(InputDevice* device, MouseState& state)
{
    state.x = clamp_to_int32(mouse.x - device->mouse_seen_x);
    state.y = clamp_to_int32(mouse.y - device->mouse_seen_y);
    state.z = clamp_to_int32(mouse.z - device->mouse_seen_z);
    std::memcpy(state.buttons, mouse.buttons, sizeof state.buttons);
    device->mouse_seen_x = mouse.x;
    device->mouse_seen_y = mouse.y;
    device->mouse_seen_z = mouse.z;
}

uint32_t record_size(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::keyboard:
        return keyboard_record_size;
    case DeviceKind::mouse:
        return sizeof(MouseState);
    case DeviceKind::joystick:
        break;
    }
    return sizeof(JoystickState);
}

// Each format suits only its own kind of device, so a keyboard cannot be given the mouse format.
bool format_suits(DeviceKind kind, DataFormat format)
{
    switch (format) {
    case DataFormat::keyboard:
        return kind == DeviceKind::keyboard;
    case DataFormat::mouse:
        return kind == DeviceKind::mouse;
    case DataFormat::joystick:
        break;
    }
    return kind == DeviceKind::joystick;
}

// With these defaults open returns false, so the service's controllers stays false, enumeration
// reports nothing and no joystick device can be created.
bool no_controller_support() { return false; }
void no_close() {}
int no_joysticks() { return 0; }
bool no_joystick_described(int, int32_t&, const char*&) { return false; }
bool no_joystick_opened(int32_t) { return false; }
void no_joystick_closed(int32_t) {}
bool no_joystick_read(int32_t, JoystickReading&) { return false; }

} // namespace

void default_input_driver(InputDriver& driver)
{
    driver.open = no_controller_support;
    driver.close = no_close;
    driver.joystick_count = no_joysticks;
    driver.joystick_describe = no_joystick_described;
    driver.joystick_open = no_joystick_opened;
    driver.joystick_close = no_joystick_closed;
    driver.joystick_read = no_joystick_read;
}

// --- What backends report -----------------------------------------------------

void input_key(int scan_code, bool down)
{
    // Scan code 0 and anything outside 1..255 are ignored, so key_state[0] always stays 0.
    if (scan_code > 0 && scan_code < 256) {
        key_state[scan_code] = down ? held : 0;
    }
}

// Mouse totals are kept, so movement already reported is still read; only keys and buttons let go.
void input_release_all()
{
    std::memset(key_state, 0, sizeof key_state);
    std::memset(mouse.buttons, 0, sizeof mouse.buttons);
}

void input_mouse_move(int32_t dx, int32_t dy)
{
    mouse.x += dx;
    mouse.y += dy;
}

void input_mouse_wheel(int32_t dz)
{
    mouse.z += dz;
}

void input_mouse_button(int button, bool down)
{
    if (button >= 0 && button < 4) {
        mouse.buttons[button] = down ? held : 0;
    }
}

int32_t take_whole_part(double& carried, double amount)
{
    const double total = carried + amount;
    const double whole = std::trunc(total);
    carried = total - whole;
    return static_cast<int32_t>(std::max(-2147483647.0, std::min(2147483647.0, whole)));
}

// Zero and negative codes are refused first because the table uses 0 for keys without a virtual
// key.
bool virtual_key_held(int virtual_key)
{
    if (virtual_key <= 0) {
        return false;
    }
    int count = 0;
    const KeyInfo* keys = key_table(count);
    // Every table key with the code is checked, so either Shift held answers 16.
    for (int i = 0; i < count; ++i) {
        if (keys[i].virtual_key == virtual_key && key_state[keys[i].scan_code] != 0) {
            return true;
        }
    }
    return false;
}

bool key_held(int scan_code)
{
    return scan_code > 0 && scan_code < 256 && key_state[scan_code] != 0;
}

// --- Service ------------------------------------------------------------------

InputService* input_create(Instance instance)
{
    if (instance == nullptr || fault_should_fail("input.create")) {
        return nullptr;
    }
    auto* service = new InputService{};
    // Remembered so that enumeration, joystick creation and the final close know whether the
    // driver opened.
    service->controllers = drivers().input.open();
    handles.add(service);
    return service;
}

bool input_enum_game_controllers(InputService* service, DeviceReport report, void* context)
{
    if (handles.live(service) == nullptr || report == nullptr) {
        return false;
    }
    // Without controller support enumeration still succeeds, reporting nothing.
    if (!service->controllers) {
        return true;
    }
    const int count = drivers().input.joystick_count();
    for (int index = 0; index < count; ++index) {
        int32_t id = 0;
        const char* name = nullptr;
        // An index the driver cannot describe is skipped and the rest are still reported.
        if (!drivers().input.joystick_describe(index, id, name)) {
            continue;
        }
        // The instance lives on this stack only while `report` runs; a null driver name becomes an
        // empty string.
        const DeviceInstance instance{joystick_guid(id), name != nullptr ? name : ""};
        if (report(&instance, context) == 0) {
            break;
        }
    }
    return true;
}

void input_release(InputService* service)
{
    if (handles.live(service) != nullptr) {
        // The handle goes first so that every later call with it fails, even while open devices
        // keep the object alive.
        handles.remove(service);
        service->released = true;
        delete_service_when_unused(service);
    }
}

// --- Devices ------------------------------------------------------------------

InputDevice* input_create_device(InputService* service, const DeviceGuid& guid)
{
    if (handles.live(service) == nullptr) {
        return nullptr;
    }
    DeviceKind kind = DeviceKind::keyboard;
    int32_t joystick_id = 0;
    if (std::memcmp(&guid, &system_keyboard_guid, sizeof guid) == 0) {
        kind = DeviceKind::keyboard;
    } else if (std::memcmp(&guid, &system_mouse_guid, sizeof guid) == 0) {
        kind = DeviceKind::mouse;
    } else if (is_joystick_guid(guid, joystick_id)) {
        kind = DeviceKind::joystick;
    } else {
        return nullptr;
    }
    // Checked before the joystick is opened, so an injected failure never opens it.
    const char* fault_name = kind == DeviceKind::keyboard ? "keyboard.create"
                             : kind == DeviceKind::mouse  ? "mouse.create"
                                                          : "joystick.create";
    if (fault_should_fail(fault_name)) {
        return nullptr;
    }
    // A failure here returns before anything is allocated or counted.
    if (kind == DeviceKind::joystick &&
        (!service->controllers || !drivers().input.joystick_open(joystick_id))) {
        return nullptr;
    }
    auto* device = new InputDevice{};
    device->service = service;
    device->kind = kind;
    device->joystick_id = joystick_id;
    for (AxisSetting& axis : device->axes) {
        axis = AxisSetting{default_axis_min, default_axis_max, 0};
    }
    centred_reading(device->reading);
    // Balanced by the decrement in device_release.
    ++service->devices;
    handles.add(device);
    return device;
}

bool device_set_cooperative_level(InputDevice* device, Window* window)
{
    // Stores nothing: the call only checks the device, the window and fault injection.
    return handles.live(device) != nullptr && window_is_live(window) && !device_fault(device, ".cooperative_level");
}

bool device_set_data_format(InputDevice* device, DataFormat format)
{
    // The format cannot change while acquired. Only a flag is kept, because the device's kind
    // alone fixes the record layout.
    if (handles.live(device) == nullptr || device->acquired || !format_suits(device->kind, format) ||
        device_fault(device, ".data_format")) {
        return false;
    }
    device->has_format = true;
    return true;
}

bool device_set_axis_range(InputDevice* device, JoystickAxis axis, int32_t min, int32_t max)
{
    const int index = static_cast<int>(axis);
    // min and max are not checked against each other; with min equal to max every read gives that
    // value.
    if (handles.live(device) == nullptr || device->kind != DeviceKind::joystick || index < 0 || index >= axis_count ||
        fault_should_fail("joystick.range")) {
        return false;
    }
    device->axes[index].min = min;
    device->axes[index].max = max;
    return true;
}

bool device_set_axis_dead_zone(InputDevice* device, JoystickAxis axis, int32_t ten_thousandths)
{
    const int index = static_cast<int>(axis);
    if (handles.live(device) == nullptr || device->kind != DeviceKind::joystick || index < 0 || index >= axis_count ||
        ten_thousandths < 0 || ten_thousandths > dead_zone_whole || fault_should_fail("joystick.dead_zone")) {
        return false;
    }
    device->axes[index].dead_zone = ten_thousandths;
    return true;
}

bool device_acquire(InputDevice* device)
{
    // The fault is checked before the acquired test, so acquiring an already acquired device can
    // also fail.
    if (handles.live(device) == nullptr || !device->has_format || device_fault(device, ".acquire")) {
        return false;
    }
    // Acquiring again keeps the existing mouse baseline.
    if (device->acquired) {
        return true;
    }
    device->acquired = true;
    // Movement before the device was acquired is not its to report.
    device->mouse_seen_x = mouse.x;
    device->mouse_seen_y = mouse.y;
    device->mouse_seen_z = mouse.z;
    if (device->kind == DeviceKind::joystick) {
        JoystickReading reading{};
        centred_reading(reading);
        // A failed read keeps the previous reading, centred for a new device.
        if (drivers().input.joystick_read(device->joystick_id, reading)) {
            device->reading = reading;
        }
    }
    return true;
}

bool device_unacquire(InputDevice* device)
{
    if (handles.live(device) == nullptr) {
        return false;
    }
    // The mouse baseline is kept, but the next acquire replaces it.
    device->acquired = false;
    return true;
}

bool device_poll(InputDevice* device)
{
    if (handles.live(device) == nullptr || !device->acquired) {
        return false;
    }
    // A keyboard or mouse poll always succeeds, with no fault check, because they read live state.
    if (device->kind != DeviceKind::joystick) {
        return true;
    }
    if (fault_should_fail("joystick.poll")) {
        return false;
    }
    JoystickReading reading{};
    centred_reading(reading);
    // A failed read leaves the last reading in place, so device_get_state still returns it.
    if (!drivers().input.joystick_read(device->joystick_id, reading)) {
        return false;
    }
    device->reading = reading;
    return true;
}

bool device_get_state(InputDevice* device, uint32_t size, void* record)
{
    // The size must equal the kind's record exactly: 256, 16 or 80.
    if (handles.live(device) == nullptr || record == nullptr || !device->acquired ||
        size != record_size(device->kind) || device_fault(device, ".read")) {
        return false;
    }
    switch (device->kind) {
    case DeviceKind::keyboard:
        std::memcpy(record, key_state, keyboard_record_size);
        break;
    case DeviceKind::mouse: {
        MouseState state{};
        // This moves the device's baseline, so the next read starts from here.
        mouse_record(device, state);
        std::memcpy(record, &state, sizeof state);
        break;
    }
    case DeviceKind::joystick: {
        JoystickState state{};
        joystick_record(device, state);
        std::memcpy(record, &state, sizeof state);
        break;
    }
    }
    return true;
}

void device_release(InputDevice* device)
{
    if (handles.live(device) == nullptr) {
        return;
    }
    handles.remove(device);
    // The driver's joystick is closed before the device memory goes.
    if (device->kind == DeviceKind::joystick) {
        drivers().input.joystick_close(device->joystick_id);
    }
    InputService* service = device->service;
    delete device;
    // The service pointer was saved before the delete; the service itself may be deleted on the
    // next line.
    --service->devices;
    delete_service_when_unused(service);
}

} // namespace platform
