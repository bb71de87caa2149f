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

namespace platform {

struct KeyInfo {
    uint8_t scan_code;
    uint8_t usb_usage;
    uint8_t virtual_key;
    const char* name;
};

// The whole table, in scan-code order (HASH and BACKSLASH appear once each).
const KeyInfo* key_table(int& count);

// The key of that name, scan code, USB usage or virtual-key code; null when none has
// it. A scan code or virtual key shared by two keys gives the first in the table
// (BACKSLASH; the left Shift, Ctrl and Alt; the main Enter).
const KeyInfo* key_by_name(const char* name);
const KeyInfo* key_by_scan_code(int scan_code);
const KeyInfo* key_by_usb_usage(int usage);
const KeyInfo* key_by_virtual_key(int virtual_key);

} // namespace platform
