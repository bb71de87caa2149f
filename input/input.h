#pragma once

#include <cstdint>

#include <reef/platform/types.h>

/// @file
/// @brief Keyboard, mouse and game controller, read into global records once a frame.
///
/// Order of calls: DInput_Init(); then any of DInput_Init_Keyboard(),
/// DInput_Init_Mouse() and DInput_Init_Joystick(); then the reads, typically once a
/// frame; then the releases; DInput_Shutdown() last. The main window must exist first
/// (`main_instance` and `main_window_handle`, set by the shell before Game_Init()).
/// Results are 1 for success and 0 for failure; nothing is logged.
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
/// @return 1, or 0 when the service cannot be made.
int DInput_Init();
/// Releases the input service and sets #lpdi to null. Release the devices first.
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
/// @param max_x The value it reads at its right end (below `min_x` reverses the axis).
/// @param min_y The value the y axis reads at its top end.
/// @param max_y The value it reads at its bottom end.
/// @param dead_zone The part of each axis around its centre that reads as the centre, in
///        percent of the axis (0..100; other values leave the controller's own).
/// @return 1, or 0 when no controller is attached or a step fails.
int DInput_Init_Joystick(int min_x, int max_x, int min_y, int max_y, int dead_zone);
/// The enumeration callback of DInput_Init_Joystick(): keeps the reported controller's
/// identifier and its name (in #joyname), and stops at the first controller.
/// @param lpddi The reported controller; null reports nothing.
/// @param guid_ptr Where the identifier (a ::GUID) is copied; null: not copied.
/// @return Always #DIENUM_STOP.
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
// Virtual-key codes (for Shell_Key_Held)
// ============================================================================

// Shell_Key_Held(code) asks whether a key is held right now (or was tapped since the
// previous ask for that code), without the input service or a keyboard device; letters
// and digits are their capital ASCII codes.
constexpr int VK_RETURN = 13;  ///< Enter, for Shell_Key_Held().
constexpr int VK_ESCAPE = 27;  ///< Escape, for Shell_Key_Held().
constexpr int VK_SPACE = 32;   ///< Space bar, for Shell_Key_Held().
constexpr int VK_PRIOR = 33;   ///< Page Up, for Shell_Key_Held().
constexpr int VK_NEXT = 34;    ///< Page Down, for Shell_Key_Held().

// ============================================================================
// Keyboard scan codes: indices into keyboard_state (PC set 1, extended keys + 0x80)
// ============================================================================

/// @name Keyboard scan codes
/// Indices into #keyboard_state: the key's PC set-1 scan code, 0x80 added for the
/// extended keys (so #DIK_UP is 200).
/// @{

constexpr int DIK_ESCAPE = 0x01;    ///< Escape
constexpr int DIK_1 = 0x02;         ///< 1 on the main block
constexpr int DIK_2 = 0x03;         ///< 2 on the main block
constexpr int DIK_3 = 0x04;         ///< 3 on the main block
constexpr int DIK_4 = 0x05;         ///< 4 on the main block
constexpr int DIK_5 = 0x06;         ///< 5 on the main block
constexpr int DIK_6 = 0x07;         ///< 6 on the main block
constexpr int DIK_7 = 0x08;         ///< 7 on the main block
constexpr int DIK_8 = 0x09;         ///< 8 on the main block
constexpr int DIK_9 = 0x0A;         ///< 9 on the main block
constexpr int DIK_0 = 0x0B;         ///< 0 on the main block
constexpr int DIK_MINUS = 0x0C;     ///< - (minus) on the main block
constexpr int DIK_EQUALS = 0x0D;    ///< = (equals)
constexpr int DIK_BACK = 0x0E;      ///< Backspace
constexpr int DIK_TAB = 0x0F;       ///< Tab
constexpr int DIK_Q = 0x10;         ///< Q
constexpr int DIK_W = 0x11;         ///< W
constexpr int DIK_E = 0x12;         ///< E
constexpr int DIK_R = 0x13;         ///< R
constexpr int DIK_T = 0x14;         ///< T
constexpr int DIK_Y = 0x15;         ///< Y
constexpr int DIK_U = 0x16;         ///< U
constexpr int DIK_I = 0x17;         ///< I
constexpr int DIK_O = 0x18;         ///< O
constexpr int DIK_P = 0x19;         ///< P
constexpr int DIK_LBRACKET = 0x1A;  ///< [ (left bracket)
constexpr int DIK_RBRACKET = 0x1B;  ///< ] (right bracket)
constexpr int DIK_RETURN = 0x1C;    ///< Enter on the main block
constexpr int DIK_LCONTROL = 0x1D;  ///< left Ctrl
constexpr int DIK_A = 0x1E;         ///< A
constexpr int DIK_S = 0x1F;         ///< S
constexpr int DIK_D = 0x20;         ///< D
constexpr int DIK_F = 0x21;         ///< F
constexpr int DIK_G = 0x22;         ///< G
constexpr int DIK_H = 0x23;         ///< H
constexpr int DIK_J = 0x24;         ///< J
constexpr int DIK_K = 0x25;         ///< K
constexpr int DIK_L = 0x26;         ///< L
constexpr int DIK_SEMICOLON = 0x27; ///< ; (semicolon)
constexpr int DIK_APOSTROPHE = 0x28;///< ' (apostrophe)
constexpr int DIK_GRAVE = 0x29;     ///< ` (grave accent), left of 1
constexpr int DIK_LSHIFT = 0x2A;    ///< left Shift
constexpr int DIK_BACKSLASH = 0x2B; ///< \ (backslash); also the ISO key beside Enter
constexpr int DIK_Z = 0x2C;         ///< Z
constexpr int DIK_X = 0x2D;         ///< X
constexpr int DIK_C = 0x2E;         ///< C
constexpr int DIK_V = 0x2F;         ///< V
constexpr int DIK_B = 0x30;         ///< B
constexpr int DIK_N = 0x31;         ///< N
constexpr int DIK_M = 0x32;         ///< M
constexpr int DIK_COMMA = 0x33;     ///< , (comma)
constexpr int DIK_PERIOD = 0x34;    ///< . (full stop) on the main block
constexpr int DIK_SLASH = 0x35;     ///< / (slash) on the main block
constexpr int DIK_RSHIFT = 0x36;    ///< right Shift
constexpr int DIK_MULTIPLY = 0x37;  ///< * on the keypad
constexpr int DIK_LMENU = 0x38;     ///< left Alt
constexpr int DIK_SPACE = 0x39;     ///< Space bar
constexpr int DIK_CAPITAL = 0x3A;   ///< Caps Lock
constexpr int DIK_F1 = 0x3B;        ///< F1
constexpr int DIK_F2 = 0x3C;        ///< F2
constexpr int DIK_F3 = 0x3D;        ///< F3
constexpr int DIK_F4 = 0x3E;        ///< F4
constexpr int DIK_F5 = 0x3F;        ///< F5
constexpr int DIK_F6 = 0x40;        ///< F6
constexpr int DIK_F7 = 0x41;        ///< F7
constexpr int DIK_F8 = 0x42;        ///< F8
constexpr int DIK_F9 = 0x43;        ///< F9
constexpr int DIK_F10 = 0x44;       ///< F10
constexpr int DIK_NUMLOCK = 0x45;   ///< Num Lock
constexpr int DIK_SCROLL = 0x46;    ///< Scroll Lock
constexpr int DIK_NUMPAD7 = 0x47;   ///< 7 on the keypad
constexpr int DIK_NUMPAD8 = 0x48;   ///< 8 on the keypad
constexpr int DIK_NUMPAD9 = 0x49;   ///< 9 on the keypad
constexpr int DIK_SUBTRACT = 0x4A;  ///< - on the keypad
constexpr int DIK_NUMPAD4 = 0x4B;   ///< 4 on the keypad
constexpr int DIK_NUMPAD5 = 0x4C;   ///< 5 on the keypad
constexpr int DIK_NUMPAD6 = 0x4D;   ///< 6 on the keypad
constexpr int DIK_ADD = 0x4E;       ///< + on the keypad
constexpr int DIK_NUMPAD1 = 0x4F;   ///< 1 on the keypad
constexpr int DIK_NUMPAD2 = 0x50;   ///< 2 on the keypad
constexpr int DIK_NUMPAD3 = 0x51;   ///< 3 on the keypad
constexpr int DIK_NUMPAD0 = 0x52;   ///< 0 on the keypad
constexpr int DIK_DECIMAL = 0x53;   ///< . on the keypad
constexpr int DIK_OEM_102 = 0x56;   ///< the ISO key beside left Shift
constexpr int DIK_F11 = 0x57;       ///< F11
constexpr int DIK_F12 = 0x58;       ///< F12
constexpr int DIK_NUMPADENTER = 0x9C;///< Enter on the keypad
constexpr int DIK_RCONTROL = 0x9D;  ///< right Ctrl
constexpr int DIK_DIVIDE = 0xB5;    ///< / on the keypad
constexpr int DIK_SYSRQ = 0xB7;     ///< Print Screen
constexpr int DIK_RMENU = 0xB8;     ///< right Alt (AltGr)
constexpr int DIK_PAUSE = 0xC5;     ///< Pause
constexpr int DIK_HOME = 0xC7;      ///< Home
constexpr int DIK_UP = 0xC8;        ///< Up arrow
constexpr int DIK_PRIOR = 0xC9;     ///< Page Up
constexpr int DIK_LEFT = 0xCB;      ///< Left arrow
constexpr int DIK_RIGHT = 0xCD;     ///< Right arrow
constexpr int DIK_END = 0xCF;       ///< End
constexpr int DIK_DOWN = 0xD0;      ///< Down arrow
constexpr int DIK_NEXT = 0xD1;      ///< Page Down
constexpr int DIK_INSERT = 0xD2;    ///< Insert
constexpr int DIK_DELETE = 0xD3;    ///< Delete
constexpr int DIK_LWIN = 0xDB;      ///< left logo (Super) key
constexpr int DIK_RWIN = 0xDC;      ///< right logo (Super) key
constexpr int DIK_APPS = 0xDD;      ///< the menu key
/// @}

/// @}
