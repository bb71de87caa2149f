// The key table: every key of a 105-key PC keyboard under its three numbers (scan code,
// USB usage, virtual key) and the name key scripts write it with, as the key list
// (<reef/platform/key_list.h>) gives them, and the look-ups by each. HASH is the ISO key
// beside Enter, which shares BACKSLASH's scan code; OEM_102 is the ISO key beside left
// Shift.
#pragma once

#include <cstdint>

#include <reef/platform/key_list.h>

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
