// The keys of a 105-key PC keyboard, each under the three numbers it goes by and the
// name key scripts write it with.
//
//   scan code    PC set 1, extended keys with 0x80 added (Up is 200): the index into
//                the keyboard state, as the input library's DIK_ codes number it
//   USB usage    the USB HID keyboard usage, which is what SDL's scan codes are
//   virtual key  the code virtual_key_held answers to (13 Enter, 27 Escape, 32 Space,
//                37-40 the arrows, 'A'-'Z', '0'-'9', 112-123 F1-F12, ...), 0 for none;
//                a few keys share one (both Shifts are 16, both Enters 13)
//
// Names, matched in any case: ESC SPACE ENTER UP DOWN LEFT RIGHT; A-Z; 0-9; F1-F12;
// TAB BACKSPACE CAPSLOCK LSHIFT RSHIFT LCTRL RCTRL LALT RALT LWIN RWIN MENU;
// MINUS EQUALS LBRACKET RBRACKET SEMICOLON APOSTROPHE GRAVE BACKSLASH HASH COMMA PERIOD
// SLASH OEM_102; PRINTSCREEN SCROLLLOCK PAUSE INSERT DELETE HOME END PAGEUP PAGEDOWN;
// NUMLOCK KP0-KP9 KP_DIVIDE KP_MULTIPLY KP_MINUS KP_PLUS KP_ENTER KP_PERIOD.
// HASH is the ISO key beside Enter, which shares BACKSLASH's scan code; OEM_102 is the
// ISO key beside left Shift.
#pragma once

#include <cstdint>

/// @file
/// @brief The key table: every key of a 105-key PC keyboard under its three numbers and
/// the name key scripts write it with.
///
/// | number | what it is |
/// |---|---|
/// | scan code | PC set 1, extended keys with 0x80 added (Up is 200): the index into the keyboard record, as the input library's `DIK_` codes number it |
/// | USB usage | the USB HID keyboard usage |
/// | virtual key | the code platform::virtual_key_held() answers to (13 Enter, 27 Escape, 32 Space, 37–40 the arrows, 'A'–'Z', '0'–'9', 112–123 F1–F12, ...), 0 for none; a few keys share one (both Shifts are 16, both Enters 13) |
///
/// Names, matched in any case: `ESC SPACE ENTER UP DOWN LEFT RIGHT`; `A`–`Z`; `0`–`9`;
/// `F1`–`F12`; `TAB BACKSPACE CAPSLOCK LSHIFT RSHIFT LCTRL RCTRL LALT RALT LWIN RWIN MENU`;
/// `MINUS EQUALS LBRACKET RBRACKET SEMICOLON APOSTROPHE GRAVE BACKSLASH HASH COMMA PERIOD
/// SLASH OEM_102`; `PRINTSCREEN SCROLLLOCK PAUSE INSERT DELETE HOME END PAGEUP PAGEDOWN`;
/// `NUMLOCK KP0`–`KP9 KP_DIVIDE KP_MULTIPLY KP_MINUS KP_PLUS KP_ENTER KP_PERIOD`. HASH is
/// the ISO key beside Enter, which shares BACKSLASH's scan code; OEM_102 is the ISO key
/// beside left Shift. Key scripts (the runner's `--keys`) name keys this way.

namespace platform {

/// @defgroup platform_keys Key table
/// @brief Keys by name, scan code, USB usage and virtual-key code.
/// @{

/// One key of the table.
struct KeyInfo {
    uint8_t scan_code;    ///< PC set-1 scan code, extended keys with 0x80 added.
    uint8_t usb_usage;    ///< USB HID keyboard usage.
    uint8_t virtual_key;  ///< Virtual-key code; 0 for none.
    const char* name;     ///< The name key scripts use, upper case.
};

/// The whole table, in scan-code order (HASH and BACKSLASH appear once each).
/// @param count Receives the number of keys.
/// @return The first key; the table lives as long as the program.
const KeyInfo* key_table(int& count);

/// The key of that name.
/// @param name A name of the table, in any case.
/// @return The key, or null when no key has that name (or `name` is null).
const KeyInfo* key_by_name(const char* name);
/// The key with that scan code; of two keys sharing one, the first in the table
/// (BACKSLASH).
/// @param scan_code The scan code.
/// @return The key, or null when none has it.
const KeyInfo* key_by_scan_code(int scan_code);
/// The key with that USB usage.
/// @param usage The USB HID keyboard usage.
/// @return The key, or null when none has it.
const KeyInfo* key_by_usb_usage(int usage);
/// The key with that virtual-key code; of keys sharing one, the first in the table (the
/// left Shift, Ctrl and Alt; the main Enter).
/// @param virtual_key The virtual-key code.
/// @return The key, or null when none has it (0 included).
const KeyInfo* key_by_virtual_key(int virtual_key);

/// @}

} // namespace platform
