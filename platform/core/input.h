// Input service: the keyboard, the mouse and the attached game controllers, each read
// as a record of its current state.
//
// A program creates the service, then a device by its identifier, gives the device
// its window and the record layout it wants, acquires it and reads it as often as it
// likes. Every operation takes the handles it was given back safely: a null or
// released handle makes it fail and touches nothing. Each fallible operation can be
// made to fail by fault injection (platform/core/fault.h) under the name in its trailing
// comment, where <device> is "keyboard", "mouse" or "joystick".
//
// Keys are numbered by their PC set-1 scan code (extended keys with 0x80 added: Up is
// 200); a held key reads 0x80, a free one 0. A key held while the window loses focus
// counts as released from then on.
//
// A quick tap is never lost between two reads: a key pressed since a reader's previous
// read reads as held in that read, then follows its real state. Each reader keeps its
// own account (every keyboard device, the virtual-key query, each KeyReader), so one
// reader taking a press hides it from no other. A press is kept for the reads of the
// frame it arrived for: it is forgotten at the second event pump after it (a pump is
// the backend's turn at the start of message_peek), so a reader that did not look in
// that frame does not see it long after, as a key held all along would not be.
//
// A game controller's D-pad and left stick hold the arrow keys, its Back button holds
// Escape, and its A and Start buttons (the accept buttons) hold Space and Enter in the
// keyboard device's record. To the virtual-key query an accept button is one key: each
// press counts as whichever of Space (32) and Enter (13) is asked for first after it,
// and goes on counting as that key only, for as long as it is held. So a picture
// screen that waits for Space and the next one, tested in the same frame, that waits
// for Enter, take one press each.
#pragma once

#include <cstdint>

#include <reef/platform/types.h>

#include "platform/core/window.h"

namespace platform {

/// @defgroup platform_input Input service
/// @brief The keyboard, the mouse and game controllers, and keys read without a device.
/// @{

/// The keyboard every machine has.
extern const DeviceGuid system_keyboard_guid;
/// The mouse every machine has.
extern const DeviceGuid system_mouse_guid;

/// Called once per attached game controller: returns 1 to hear of the next, 0 to stop.
using DeviceReport = int (*)(const DeviceInstance* instance, void* context);

/// The record layouts a device can deliver (device_set_data_format()).
enum class DataFormat {
    keyboard,  ///< 256 bytes, one per scan code: 0x80 while held.
    mouse,     ///< A platform::MouseState.
    joystick,  ///< A platform::JoystickState.
};

/// Bytes in the keyboard's record.
constexpr uint32_t keyboard_record_size = 256;

/// A game controller's axes, for device_set_axis_range() and device_set_axis_dead_zone().
enum class JoystickAxis {
    x,        ///< JoystickState::x.
    y,        ///< JoystickState::y.
    z,        ///< JoystickState::z.
    rx,       ///< JoystickState::rx.
    ry,       ///< JoystickState::ry.
    rz,       ///< JoystickState::rz.
    slider0,  ///< JoystickState::sliders[0].
    slider1,  ///< JoystickState::sliders[1].
};

// --- Service ------------------------------------------------------------------

/// Makes the input service.
/// @param instance The process instance (platform::instance()).
/// @return The service, or null when it cannot be made.
InputService* input_create(Instance instance);  // fault: "input.create"
/// Reports each attached game controller in turn, until `report` returns 0.
/// @param service The service.
/// @param report Called once per controller.
/// @param context Handed to `report` as it is.
/// @return False for a bad service.
bool input_enum_game_controllers(InputService* service, DeviceReport report, void* context);
/// Releases the service; its devices go with it.
/// @param service The service; null is harmless.
void input_release(InputService* service);

// --- Devices ------------------------------------------------------------------

/// Opens a device.
/// @param service The service.
/// @param guid #system_keyboard_guid, #system_mouse_guid, or a controller's
///        DeviceInstance::instance_guid.
/// @return The device, or null when no attached device has that identifier.
InputDevice* input_create_device(InputService* service, const DeviceGuid& guid);  // fault: "<device>.create"
/// Gives the device its window: shared with other programs and readable while the
/// window is not in front (the only level there is).
/// @param device The device.
/// @param window A live window, normally `main_window_handle`.
/// @return False for a window that is not live.
bool device_set_cooperative_level(InputDevice* device, Window* window);  // fault: "<device>.cooperative_level"
/// Chooses the record reads deliver.
/// @param device The device.
/// @param format The layout; it must suit the device (the keyboard's for a keyboard).
/// @return False for a layout that does not suit the device.
bool device_set_data_format(InputDevice* device, DataFormat format);  // fault: "<device>.data_format"
/// Sets the values an axis of a game controller reads from one end to the other.
/// @param device A game controller.
/// @param axis The axis.
/// @param min The value at one end.
/// @param max The value at the other; min > max reverses the axis.
/// @return False for a device that is not a game controller.
bool device_set_axis_range(InputDevice* device, JoystickAxis axis, int32_t min,
                           int32_t max);  // fault: "joystick.range"
/// Sets the part of an axis around its centre that reads as the centre.
/// @param device A game controller.
/// @param axis The axis.
/// @param ten_thousandths The dead zone in ten-thousandths of the whole axis, 0–10000.
/// @return False for a device that is not a game controller or a value out of range.
bool device_set_axis_dead_zone(InputDevice* device, JoystickAxis axis,
                               int32_t ten_thousandths);  // fault: "joystick.dead_zone"
/// Lets reads start; the data format must be set.
/// @param device The device.
/// @return False before device_set_data_format().
bool device_acquire(InputDevice* device);  // fault: "<device>.acquire"
/// Stops reads until the next device_acquire().
/// @param device The device.
/// @return False for a bad handle.
bool device_unacquire(InputDevice* device);
/// Takes a game controller's state now, for the next device_get_state() (nothing to
/// take for a keyboard or mouse).
/// @param device An acquired device.
/// @return False when the device is not acquired, or for a game controller once it is
///         detached.
bool device_poll(InputDevice* device);  // fault: "joystick.poll"
/// Copies the device's state into a record. An acquired keyboard and mouse read live
/// state; a game controller reads what its last device_poll() took.
/// @param device The device, acquired.
/// @param size The record's size, which must match the format: 256, 16 or 80 bytes.
/// @param record Receives the state.
/// @return False when the device is not acquired or the size is wrong.
bool device_get_state(InputDevice* device, uint32_t size, void* record);  // fault: "<device>.read"
/// Releases a device.
/// @param device The device; null is harmless.
void device_release(InputDevice* device);

// --- Keys outside the devices -------------------------------------------------

/// Pushes a key into the input service as if the player pressed it or let it go, on
/// whichever backend runs: every reader sees it as it would a key of the keyboard. Key
/// scripts drive a program this way.
/// @param scan_code The key's scan code, 1–255.
/// @param down True: pressed; false: let go.
/// @return False for a scan code out of range (nothing changes).
bool input_push_key(int scan_code, bool down);

/// Starts or ends a replay: while one is on, a key script plays the program through
/// input_push_key() alone, so the run is the script's. What the player does on the
/// backend's keyboard, game controllers and mouse reaches no reader (a controller's
/// device reads centred, its buttons let go), and losing the focus lets no scripted key
/// go. Only the player's Escape is noted, from the keyboard or a controller's Back, for
/// input_replay_escape(). A replay starts from no key held: what the player held goes up.
/// @param on True: a replay starts; false: it ends, and the player's input counts again
///        from the next thing the player does.
void input_replay(bool on);
/// Whether a replay is on (input_replay()).
/// @return True between input_replay(true) and input_replay(false).
bool input_replaying();
/// Whether the player pressed Escape, on the keyboard or a controller's Back, since the
/// replay started.
/// @return True once such a press came during the replay; false when no replay is on.
bool input_replay_escape();

/// Whether a key is held, or was pressed since the previous read of this code, read from
/// the same key state as the keyboard device, without needing one: `virtual_key_held(27)`
/// is Escape. A read takes the presses of the keys answering to this code only, so a tap
/// between two reads is seen once.
/// @param virtual_key A virtual-key code (platform/core/keys.h): 13 Enter, 27 Escape, 32 Space,
///        37–40 the arrows, 16/17/18 either Shift/Ctrl/Alt, 'A'–'Z', '0'–'9', 112–123 F1–F12.
/// @return True while a key with that code is held, or when one was pressed since the
///         previous read of this code.
bool virtual_key_held(int virtual_key);
/// Whether the key with this scan code is held (by the keyboard or a controller), read
/// from the same key state; takes no press from any reader.
/// @param scan_code The key's scan code, as the keyboard record indexes it.
/// @return True while it is held.
bool key_held(int scan_code);

/// A reader of its own of the keys as the virtual-key query sees them (an accept button
/// as the key it counts as), for a program that follows what another part of it reads,
/// such as a recorder of the keys a game saw. Started with key_reader_start().
struct KeyReader {
    uint32_t presses_seen[256];    ///< The presses of each scan code this reader has seen.
    uint32_t accept_presses_seen;  ///< The accept button's presses this reader has seen.
};
/// What key_reader_look() saw of one key.
struct KeyLook {
    bool pressed;  ///< The key went down since this reader's previous look at it.
    bool held;     ///< The key is held now.
};
/// Starts a reader: presses before this moment are not its to see.
/// @param reader The reader to start.
void key_reader_start(KeyReader& reader);
/// Looks at one key, taking its press for this reader alone.
/// @param reader A reader started with key_reader_start().
/// @param scan_code The key's scan code, 1–255.
/// @return Whether it was pressed since this reader's previous look, and whether it is held.
KeyLook key_reader_look(KeyReader& reader, int scan_code);

/// @}

} // namespace platform
