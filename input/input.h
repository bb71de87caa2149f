#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/key_list.h>
#include <reef/platform/types.h>

/// @file
/// @brief Keyboard, mouse and game controller, read into global records once a frame.
///
/// Order of calls: DInput_Init(); then any of DInput_Init_Keyboard(),
/// DInput_Init_Mouse() and DInput_Init_Joystick(); then the reads, typically once a
/// frame; then the releases; DInput_Shutdown() last. The main window must exist first
/// (`main_instance` and `main_window_handle`, set by the shell before Game_Init()).
/// The openers and the reads return 1 for success and 0 for failure (the releases and
/// DInput_Shutdown() return nothing); a failure does nothing else (the reads
/// keep or clear their record as each says) and keeps its reason for Reef_Get_Error().
/// @code
/// DInput_Init();
/// DInput_Init_Keyboard();
/// // every frame:
/// DInput_Read_Keyboard();
/// if (keyboard_state[DIK_UP]) { ... }   // 0x80 while held
/// // at the end:
/// DInput_Release_Keyboard();
/// DInput_Shutdown();
/// @endcode

/// @defgroup input Input
/// @brief The input service, its three devices and the records they are read into.
/// @{

// ============================================================================
// Records
// ============================================================================

/// The mouse record (mouse_state): `x` and `y`, the movement since the previous read in
/// pixels of the 640 × 480 picture (right and down positive); `z`, the wheel, 120 per
/// notch away from the user; `buttons[4]` (left, right, middle, fourth), 0x80 while held.
using DIMOUSESTATE = platform::MouseState;
/// The game controller record (joy_state): the axes `x`, `y`, `z`, `rx`, `ry`, `rz`,
/// two `sliders`, four point-of-view hats `pov` (hundredths of a degree clockwise from
/// up, -1 when centred) and 32 `buttons` (0x80 while held). `x` and `y` read within the
/// range given to DInput_Init_Joystick(), the other axes within 0..65535; axes the
/// controller lacks read 0.
using DIJOYSTATE = platform::JoystickState;
/// A device instance identifier: 16 bytes, all zero naming none.
using GUID = platform::DeviceGuid;
/// What an enumeration reports about one attached controller: `instance_guid` and
/// `product_name` (UTF-8, valid during the report only).
using DIDEVICEINSTANCEA = platform::DeviceInstance;

/// DInput_Enum_Joysticks()'s answer: stop after this controller.
constexpr int DIENUM_STOP = 0;
/// An enumeration callback's answer: report the next controller too.
constexpr int DIENUM_CONTINUE = 1;

// ============================================================================
// Globals
// ============================================================================

/// The input service, made by DInput_Init(); null before it and after DInput_Shutdown().
extern platform::InputService* lpdi;
/// The keyboard, opened by DInput_Init_Keyboard(); null when not open.
extern platform::InputDevice* lpdikey;
/// The mouse, opened by DInput_Init_Mouse(); null when not open.
extern platform::InputDevice* lpdimouse;
/// The game controller, opened by DInput_Init_Joystick(); null when not open.
extern platform::InputDevice* lpdijoy;
/// The keyboard as of the last DInput_Read_Keyboard(), one byte per key indexed by its
/// scan code (`DIK_...`): 0x80 while the key is held, or when it was pressed since the
/// previous read (so a quick tap between two frames is never missed), else 0. A key held
/// while the window loses focus counts as released.
extern uint8_t keyboard_state[256];
/// The mouse as of the last DInput_Read_Mouse(): movement since the read before, the
/// wheel and four buttons (see ::DIMOUSESTATE).
extern DIMOUSESTATE mouse_state;
/// The game controller as of the last DInput_Read_Joystick() (see ::DIJOYSTATE).
extern DIJOYSTATE joy_state;
/// 1 once DInput_Init_Joystick() has succeeded, else 0.
extern int joystick_found;
/// The identifier of the first attached controller, from the last DInput_Init_Joystick();
/// all zero if none was reported.
extern GUID joystickGUID;
/// That controller's product name, zero-terminated, cut to at most 79 bytes (never
/// inside a UTF-8 character).
extern char joyname[80];

// ============================================================================
// Functions
// ============================================================================

/// Creates the input service into #lpdi, releasing one made by an earlier call.
/// Needs the main window (`main_instance`); call before the device openers.
/// @return 1, or 0 when the service cannot be made, or when there is no main window
///         (`main_instance` null: an earlier service then stays).
int DInput_Init();
/// Releases the input service and sets #lpdi to null. Devices still open go with it
/// (#lpdikey, #lpdimouse and #lpdijoy become null), so nothing reads on after it: a
/// later read fails as one before the device was opened. Harmless when nothing is open.
void DInput_Shutdown();
/// Opens the keyboard into #lpdikey (releasing one opened before), binds it to
/// `main_window_handle` and acquires it. Needs DInput_Init().
/// @return 1, or 0 when any step fails; a device made before the failing step stays in
///         #lpdikey for DInput_Release_Keyboard().
int DInput_Init_Keyboard();
/// Opens the mouse into #lpdimouse, as DInput_Init_Keyboard() does the keyboard.
/// @return 1, or 0 when any step fails.
int DInput_Init_Mouse();
/// Opens the first attached game controller into #lpdijoy: reports it through
/// DInput_Enum_Joysticks() (filling #joystickGUID and #joyname), sets the ranges of its
/// x and y axes and their dead zone, acquires it and sets #joystick_found. A controller
/// that refuses the ranges or the dead zone is still used. Needs DInput_Init().
/// @param min_x The value the x axis reads at its left end.
/// @param max_x The value it reads at its right end (below `min_x` reverses the axis;
///        equal to it, refused).
/// @param min_y The value the y axis reads at its top end.
/// @param max_y The value it reads at its bottom end (equal to `min_y`, refused).
/// @param dead_zone The part of each axis around its centre that reads as the centre, in
///        percent of the axis, 0 to 100.
/// @return 1, or 0 when no controller is attached or a step fails; also 0 for a range
///         whose ends are equal or a dead zone outside 0 to 100, refused before the
///         controller is looked at (nothing changes, #joyname included).
int DInput_Init_Joystick(int min_x, int max_x, int min_y, int max_y, int dead_zone);
/// The enumeration callback of DInput_Init_Joystick(): keeps the reported controller's
/// identifier and its name (in #joyname), and stops at the first controller.
/// @param lpddi The reported controller; null is refused (nothing is kept).
/// @param guid_ptr Where the identifier (a ::GUID) is copied; null: not copied.
/// @return Always #DIENUM_STOP, the failure of a null `lpddi` included.
int DInput_Enum_Joysticks(const DIDEVICEINSTANCEA* lpddi, void* guid_ptr);
/// Copies the keyboard's state into #keyboard_state. Call once a frame.
/// @return 1; 0 when the read fails (#keyboard_state keeps what it held) or the
///         keyboard is not open (#keyboard_state is cleared: no key held).
int DInput_Read_Keyboard();
/// Copies the mouse's movement since the previous read, its wheel and buttons into
/// #mouse_state. Call once a frame.
/// @return 1; 0 when the read fails (#mouse_state keeps what it held) or the mouse is
///         not open (#mouse_state is cleared).
int DInput_Read_Mouse();
/// Polls the game controller and copies its state into #joy_state. Call once a frame.
/// @return 1; 0 when no controller was opened or it has been detached (#joy_state keeps
///         what it held), or after DInput_Release_Joystick() (#joy_state is cleared).
int DInput_Read_Joystick();
/// Releases the keyboard and sets #lpdikey to null; harmless when it is not open.
void DInput_Release_Keyboard();
/// Releases the mouse and sets #lpdimouse to null; harmless when it is not open.
void DInput_Release_Mouse();
/// Releases the game controller and sets #lpdijoy to null; harmless when it is not open.
void DInput_Release_Joystick();

// ============================================================================
// Keyboard scan codes: indices into keyboard_state (PC set 1, extended keys + 0x80)
// ============================================================================

/// @name Keyboard scan codes
/// Indices into #keyboard_state: the key's PC set-1 scan code, 0x80 added for the
/// extended keys (so #DIK_UP is 200). They come from the key list,
/// <reef/platform/key_list.h>.
/// @{

/// Declares `DIK_<name>` as the key's scan code, with its description.
#define REEF_DIK_CONSTANT(name, scan_code, usb_usage, virtual_key, script_name, description) \
    constexpr int DIK_##name = scan_code; description
/// A key with another's scan code has no constant of its own.
#define REEF_NO_DIK_CONSTANT(scan_code, usb_usage, virtual_key, script_name, description)
REEF_KEYS(REEF_DIK_CONSTANT, REEF_NO_DIK_CONSTANT)
#undef REEF_DIK_CONSTANT
#undef REEF_NO_DIK_CONSTANT
/// @}

// ============================================================================
// Virtual-key codes (for Shell_Key_Held)
// ============================================================================

/// @cond
// The virtual key of each key of the list, by its scan code, for the VK_ constants.
namespace reef_key_list {
struct Codes {
    int scan_code;
    int virtual_key;
};
#define REEF_KEY_CODES(name, scan_code, usb_usage, virtual_key, script_name, description) {scan_code, virtual_key},
#define REEF_NO_KEY_CODES(scan_code, usb_usage, virtual_key, script_name, description)
constexpr Codes codes[] = {REEF_KEYS(REEF_KEY_CODES, REEF_NO_KEY_CODES)};
#undef REEF_KEY_CODES
#undef REEF_NO_KEY_CODES
constexpr int virtual_key_of(int scan_code)
{
    for (const Codes& key : codes) {
        if (key.scan_code == scan_code) {
            return key.virtual_key;
        }
    }
    return 0;
}
} // namespace reef_key_list
/// @endcond

/// @name Virtual-key codes
/// What Shell_Key_Held() asks about: `Shell_Key_Held(VK_LEFT)`. A code stands for every
/// key that has it (#VK_SHIFT is either Shift); letters and digits are their capital
/// ASCII codes (#VK_A is 'A'). They come from the key list, <reef/platform/key_list.h>.
/// @{

/// Declares `VK_<name>` as the virtual key of the key `DIK_<key>`, with its description.
#define REEF_VK_CONSTANT(name, key, description) \
    constexpr int VK_##name = reef_key_list::virtual_key_of(DIK_##key); description
REEF_VIRTUAL_KEYS(REEF_VK_CONSTANT)
#undef REEF_VK_CONSTANT
/// @}

/// @}
