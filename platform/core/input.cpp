// The input service: the key and mouse state every backend reports into, and the
// service's devices over the backend's game controllers.
#include "platform/core/input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/backend/backend.h"
#include "platform/backend/input_backend.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"
#include "platform/core/internal.h"
#include "platform/core/keys.h"

namespace platform {

const DeviceGuid system_keyboard_guid = {{1}};
const DeviceGuid system_mouse_guid = {{2}};

namespace {

constexpr uint8_t guid_joystick_tag = 3;
constexpr uint8_t held = 0x80;
constexpr int axis_count = 8;
constexpr int32_t default_axis_min = 0;
constexpr int32_t default_axis_max = 65535;
constexpr int32_t dead_zone_whole = 10000;

// Who holds a key down: the keyboard, a game controller steering (or its Back), a
// controller's accept button.
constexpr uint8_t holder_keyboard = 1;
constexpr uint8_t holder_controller = 2;
constexpr uint8_t holder_accept = 4;
uint8_t holders[256] = {};

// Keys as one kind of reader sees them: held or not, how many presses so far, and
// when the last one came (1 + the event pumps done before it; 0: none to show).
struct KeyView {
    uint8_t held[256];
    uint32_t presses[256];
    uint64_t press_pump[256];
};
// Everything holding a key: what keyboard devices read.
KeyView device_keys = {};
// Without the accept buttons, which the virtual-key reads see as one key of their own.
KeyView virtual_keys = {};

uint64_t pumps_done = 0;

// A replay plays the program through input_push_key alone: what the backend reports of
// the player is dropped, except that an Escape is noted.
bool replaying = false;
bool replay_escape = false;
const KeyInfo& escape_key = *key_by_name("ESC");

// True when a report of the player's is to be dropped; an Escape going down is noted.
bool muted(int scan_code, bool down)
{
    if (replaying && down && scan_code == escape_key.scan_code) {
        replay_escape = true;
    }
    return replaying;
}

// The accept buttons (A, Start) as one key: its presses, and the key it counts as for
// the virtual-key reads (0 until one asks for Space or Enter).
struct AcceptButton {
    bool held;
    uint32_t presses;
    uint64_t press_pump;
    int counts_as;
};
AcceptButton accept = {};

// The keys the accept button stands for, as the key table numbers them.
const KeyInfo& space_key = *key_by_name("SPACE");
const KeyInfo& enter_key = *key_by_name("ENTER");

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

struct InputService {
    int devices;       // open devices keep the service alive after the program released it
    bool released;
    bool controllers;  // the backend's controller support started with the service
};

struct InputDevice {
    InputService* service;
    DeviceKind kind;
    uint32_t presses_seen[256];  // a keyboard's account of the presses it read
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

// A press still to be shown: at most one event pump has finished since it came.
bool recent(uint64_t press_pump)
{
    return press_pump != 0 && press_pump >= pumps_done;
}

void set_held(KeyView& view, int scan_code, bool down)
{
    if (down && view.held[scan_code] == 0) {
        ++view.presses[scan_code];
        view.press_pump[scan_code] = pumps_done + 1;
    }
    view.held[scan_code] = down ? held : 0;
}

void holders_changed(int scan_code)
{
    set_held(device_keys, scan_code, holders[scan_code] != 0);
    set_held(virtual_keys, scan_code, (holders[scan_code] & ~holder_accept) != 0);
}

void set_holder(int scan_code, uint8_t holder, bool down)
{
    if (scan_code > 0 && scan_code < 256) {
        holders[scan_code] = static_cast<uint8_t>(down ? holders[scan_code] | holder : holders[scan_code] & ~holder);
        holders_changed(scan_code);
    }
}

// Held now, or pressed since the reader's account of the key; the press is then taken.
bool look(const KeyView& view, uint32_t& seen, int scan_code, bool& pressed)
{
    pressed = view.presses[scan_code] != seen && recent(view.press_pump[scan_code]);
    seen = view.presses[scan_code];
    return view.held[scan_code] != 0 || pressed;
}

// The accept button as the virtual-key reads see it, for `virtual_key` (Space or Enter):
// an unclaimed press (or one held since before anyone asked) becomes that key's.
bool look_accept(uint32_t& seen, int virtual_key, bool& pressed)
{
    const bool fresh = accept.presses != seen && recent(accept.press_pump);
    if (accept.counts_as == 0 && (accept.held || fresh)) {
        accept.counts_as = virtual_key;
    }
    if (accept.counts_as != virtual_key) {
        pressed = false;
        return false;
    }
    seen = accept.presses;
    pressed = fresh;
    return accept.held || fresh;
}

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
    std::snprintf(name, sizeof name, "%s%s", kind_name(device->kind), operation);
    return fault_should_fail(name);
}

void delete_service_when_unused(InputService* service)
{
    if (service->released && service->devices == 0) {
        if (service->controllers) {
            drivers().input.close();
        }
        delete service;
    }
}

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
    reading = JoystickReading{};
    std::fill(std::begin(reading.hats), std::end(reading.hats), -1);
}

// A raw axis value placed in its range: the dead zone around the centre reads as the
// centre, and the rest is stretched so the axis still reaches both ends.
int32_t scale_axis(int32_t raw, const AxisSetting& setting)
{
    double position = raw >= 0 ? raw / 32767.0 : raw / 32768.0;
    position = std::min(1.0, std::max(-1.0, position));
    const double dead = setting.dead_zone / static_cast<double>(dead_zone_whole);
    double live_part = 0.0;
    if (std::fabs(position) > dead) {
        live_part = (std::fabs(position) - dead) / (1.0 - dead);
    }
    if (position < 0.0) {
        live_part = -live_part;
    }
    const double span = static_cast<double>(setting.max) - static_cast<double>(setting.min);
    return static_cast<int32_t>(std::floor(setting.min + (live_part + 1.0) / 2.0 * span + 0.5));
}

void joystick_record(const InputDevice* device, JoystickState& state)
{
    const JoystickReading& reading = device->reading;
    int32_t values[axis_count] = {};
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
    if (!muted(scan_code, down)) {
        set_holder(scan_code, holder_keyboard, down);
    }
}

bool input_push_key(int scan_code, bool down)
{
    if (scan_code < 1 || scan_code > 255) {
        return false;
    }
    set_holder(scan_code, holder_keyboard, down);
    return true;
}

void input_replay(bool on)
{
    // The replay starts from no key held: whatever the player holds now is not the script's.
    if (on && !replaying) {
        input_release_all();
    }
    replaying = on;
    replay_escape = false;
}

bool input_replaying()
{
    return replaying;
}

bool input_replay_escape()
{
    return replaying && replay_escape;
}

void input_key_withdraw(int scan_code)
{
    if (replaying) {
        return;
    }
    if (scan_code > 0 && scan_code < 256) {
        set_holder(scan_code, holder_keyboard, false);
        device_keys.press_pump[scan_code] = 0;
        virtual_keys.press_pump[scan_code] = 0;
    }
}

void input_controller_key(int scan_code, bool down)
{
    if (!muted(scan_code, down)) {
        set_holder(scan_code, holder_controller, down);
    }
}

void input_controller_accept(bool down)
{
    if (replaying) {
        return;
    }
    if (down && !accept.held) {
        ++accept.presses;
        accept.press_pump = pumps_done + 1;
        accept.counts_as = 0;
    }
    accept.held = down;
    set_holder(space_key.scan_code, holder_accept, down);
    set_holder(enter_key.scan_code, holder_accept, down);
}

void input_release_all()
{
    // The scripted keys are the replay's: a focus lost in the middle lets none go.
    if (replaying) {
        return;
    }
    for (int scan_code = 1; scan_code < 256; ++scan_code) {
        holders[scan_code] = 0;
        holders_changed(scan_code);
        device_keys.press_pump[scan_code] = 0;
        virtual_keys.press_pump[scan_code] = 0;
    }
    accept.held = false;
    accept.press_pump = 0;
    std::memset(mouse.buttons, 0, sizeof mouse.buttons);
}

void input_events_taken()
{
    ++pumps_done;
}

void input_mouse_move(int32_t dx, int32_t dy)
{
    if (replaying) {
        return;
    }
    mouse.x += dx;
    mouse.y += dy;
}

void input_mouse_wheel(int32_t dz)
{
    if (replaying) {
        return;
    }
    mouse.z += dz;
}

void input_mouse_button(int button, bool down)
{
    if (!replaying && button >= 0 && button < 4) {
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

namespace {

// The virtual-key query's own account of the presses it has shown.
KeyReader virtual_reader = {};

} // namespace

bool virtual_key_held(int virtual_key)
{
    if (virtual_key <= 0) {
        return false;
    }
    bool down = false;
    bool pressed = false;
    int count = 0;
    const KeyInfo* keys = key_table(count);
    for (int i = 0; i < count; ++i) {
        const int scan_code = keys[i].scan_code;
        if (keys[i].virtual_key == virtual_key &&
            look(virtual_keys, virtual_reader.presses_seen[scan_code], scan_code, pressed)) {
            down = true;
        }
    }
    if ((virtual_key == space_key.virtual_key || virtual_key == enter_key.virtual_key) &&
        look_accept(virtual_reader.accept_presses_seen, virtual_key, pressed)) {
        down = true;
    }
    return down;
}

bool key_held(int scan_code)
{
    return scan_code > 0 && scan_code < 256 && device_keys.held[scan_code] != 0;
}

void key_reader_start(KeyReader& reader)
{
    std::memcpy(reader.presses_seen, virtual_keys.presses, sizeof reader.presses_seen);
    reader.accept_presses_seen = accept.presses;
}

KeyLook key_reader_look(KeyReader& reader, int scan_code)
{
    KeyLook result{false, false};
    if (scan_code <= 0 || scan_code >= 256) {
        return result;
    }
    look(virtual_keys, reader.presses_seen[scan_code], scan_code, result.pressed);
    result.held = virtual_keys.held[scan_code] != 0;
    // The accept button shows as the main Space or Enter key, once it counts as one.
    const int claimed = accept.counts_as == space_key.virtual_key ? space_key.scan_code
                        : accept.counts_as == enter_key.virtual_key ? enter_key.scan_code
                                                        : 0;
    bool accept_pressed = false;
    if (claimed == scan_code) {
        look_accept(reader.accept_presses_seen, accept.counts_as, accept_pressed);
        result.held = result.held || accept.held;
        result.pressed = result.pressed || accept_pressed;
    }
    return result;
}

// --- Service ------------------------------------------------------------------

InputService* input_create(Instance instance)
{
    if (instance == nullptr || fault_should_fail("input.create")) {
        return nullptr;
    }
    auto* service = new InputService{};
    service->controllers = drivers().input.open();
    handles.add(service);
    return service;
}

bool input_enum_game_controllers(InputService* service, DeviceReport report, void* context)
{
    if (handles.live(service) == nullptr || report == nullptr) {
        return false;
    }
    if (!service->controllers) {
        return true;
    }
    const int count = drivers().input.joystick_count();
    for (int index = 0; index < count; ++index) {
        int32_t id = 0;
        const char* name = nullptr;
        if (!drivers().input.joystick_describe(index, id, name)) {
            continue;
        }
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
    const char* fault_name = kind == DeviceKind::keyboard ? "keyboard.create"
                             : kind == DeviceKind::mouse  ? "mouse.create"
                                                          : "joystick.create";
    if (fault_should_fail(fault_name)) {
        return nullptr;
    }
    if (kind == DeviceKind::joystick &&
        (!service->controllers || !drivers().input.joystick_open(joystick_id))) {
        return nullptr;
    }
    auto* device = new InputDevice{};
    device->service = service;
    device->kind = kind;
    // Presses before the device existed are not its to report.
    std::memcpy(device->presses_seen, device_keys.presses, sizeof device->presses_seen);
    device->joystick_id = joystick_id;
    for (AxisSetting& axis : device->axes) {
        axis = AxisSetting{default_axis_min, default_axis_max, 0};
    }
    centred_reading(device->reading);
    ++service->devices;
    handles.add(device);
    return device;
}

bool device_set_cooperative_level(InputDevice* device, Window* window)
{
    return handles.live(device) != nullptr && window_is_live(window) && !device_fault(device, ".cooperative_level");
}

bool device_set_data_format(InputDevice* device, DataFormat format)
{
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
    if (handles.live(device) == nullptr || !device->has_format || device_fault(device, ".acquire")) {
        return false;
    }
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
        if (drivers().input.joystick_read(device->joystick_id, reading) && !replaying) {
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
    device->acquired = false;
    return true;
}

bool device_poll(InputDevice* device)
{
    if (handles.live(device) == nullptr || !device->acquired) {
        return false;
    }
    if (device->kind != DeviceKind::joystick) {
        return true;
    }
    if (fault_should_fail("joystick.poll")) {
        return false;
    }
    JoystickReading reading{};
    centred_reading(reading);
    if (!drivers().input.joystick_read(device->joystick_id, reading)) {
        return false;
    }
    if (replaying) {
        centred_reading(reading);
    }
    device->reading = reading;
    return true;
}

bool device_get_state(InputDevice* device, uint32_t size, void* record)
{
    if (handles.live(device) == nullptr || record == nullptr || !device->acquired ||
        size != record_size(device->kind) || device_fault(device, ".read")) {
        return false;
    }
    switch (device->kind) {
    case DeviceKind::keyboard: {
        auto* keys = static_cast<uint8_t*>(record);
        bool pressed = false;
        keys[0] = 0;
        for (int scan_code = 1; scan_code < 256; ++scan_code) {
            keys[scan_code] = look(device_keys, device->presses_seen[scan_code], scan_code, pressed) ? held : 0;
        }
        break;
    }
    case DeviceKind::mouse: {
        MouseState state{};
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
    if (device->kind == DeviceKind::joystick) {
        drivers().input.joystick_close(device->joystick_id);
    }
    InputService* service = device->service;
    delete device;
    --service->devices;
    delete_service_when_unused(service);
}

} // namespace platform
