// The key table and its look-ups. The table is small and looked up once per key event
// at most, so a straight walk serves every look-up.
#include "platform/core/keys.h"

#include <strings.h>

namespace platform {
namespace {

// Every key of a 105-key PC keyboard, in scan-code order. The ISO key beside Enter
// reports its own usage but shares the backslash key's scan code.
constexpr KeyInfo keys[] = {
    {0x01, 41, 27, "ESC"},         {0x02, 30, '1', "1"},           {0x03, 31, '2', "2"},
    {0x04, 32, '3', "3"},          {0x05, 33, '4', "4"},           {0x06, 34, '5', "5"},
    {0x07, 35, '6', "6"},          {0x08, 36, '7', "7"},           {0x09, 37, '8', "8"},
    {0x0A, 38, '9', "9"},          {0x0B, 39, '0', "0"},           {0x0C, 45, 0, "MINUS"},
    {0x0D, 46, 0, "EQUALS"},       {0x0E, 42, 8, "BACKSPACE"},     {0x0F, 43, 9, "TAB"},
    {0x10, 20, 'Q', "Q"},          {0x11, 26, 'W', "W"},           {0x12, 8, 'E', "E"},
    {0x13, 21, 'R', "R"},          {0x14, 23, 'T', "T"},           {0x15, 28, 'Y', "Y"},
    {0x16, 24, 'U', "U"},          {0x17, 12, 'I', "I"},           {0x18, 18, 'O', "O"},
    {0x19, 19, 'P', "P"},          {0x1A, 47, 0, "LBRACKET"},      {0x1B, 48, 0, "RBRACKET"},
    {0x1C, 40, 13, "ENTER"},       {0x1D, 224, 17, "LCTRL"},       {0x1E, 4, 'A', "A"},
    {0x1F, 22, 'S', "S"},          {0x20, 7, 'D', "D"},            {0x21, 9, 'F', "F"},
    {0x22, 10, 'G', "G"},          {0x23, 11, 'H', "H"},           {0x24, 13, 'J', "J"},
    {0x25, 14, 'K', "K"},          {0x26, 15, 'L', "L"},           {0x27, 51, 0, "SEMICOLON"},
    {0x28, 52, 0, "APOSTROPHE"},   {0x29, 53, 0, "GRAVE"},         {0x2A, 225, 16, "LSHIFT"},
    {0x2B, 49, 0, "BACKSLASH"},    {0x2B, 50, 0, "HASH"},          {0x2C, 29, 'Z', "Z"},
    {0x2D, 27, 'X', "X"},          {0x2E, 6, 'C', "C"},            {0x2F, 25, 'V', "V"},
    {0x30, 5, 'B', "B"},           {0x31, 17, 'N', "N"},           {0x32, 16, 'M', "M"},
    {0x33, 54, 0, "COMMA"},        {0x34, 55, 0, "PERIOD"},        {0x35, 56, 0, "SLASH"},
    {0x36, 229, 16, "RSHIFT"},     {0x37, 85, 0, "KP_MULTIPLY"},   {0x38, 226, 18, "LALT"},
    {0x39, 44, 32, "SPACE"},       {0x3A, 57, 0, "CAPSLOCK"},      {0x3B, 58, 112, "F1"},
    {0x3C, 59, 113, "F2"},         {0x3D, 60, 114, "F3"},          {0x3E, 61, 115, "F4"},
    {0x3F, 62, 116, "F5"},         {0x40, 63, 117, "F6"},          {0x41, 64, 118, "F7"},
    {0x42, 65, 119, "F8"},         {0x43, 66, 120, "F9"},          {0x44, 67, 121, "F10"},
    {0x45, 83, 0, "NUMLOCK"},      {0x46, 71, 0, "SCROLLLOCK"},    {0x47, 95, 0, "KP7"},
    {0x48, 96, 0, "KP8"},          {0x49, 97, 0, "KP9"},           {0x4A, 86, 0, "KP_MINUS"},
    {0x4B, 92, 0, "KP4"},          {0x4C, 93, 0, "KP5"},           {0x4D, 94, 0, "KP6"},
    {0x4E, 87, 0, "KP_PLUS"},      {0x4F, 89, 0, "KP1"},           {0x50, 90, 0, "KP2"},
    {0x51, 91, 0, "KP3"},          {0x52, 98, 0, "KP0"},           {0x53, 99, 0, "KP_PERIOD"},
    {0x56, 100, 0, "OEM_102"},     {0x57, 68, 122, "F11"},         {0x58, 69, 123, "F12"},
    {0x9C, 88, 13, "KP_ENTER"},    {0x9D, 228, 17, "RCTRL"},       {0xB5, 84, 0, "KP_DIVIDE"},
    {0xB7, 70, 0, "PRINTSCREEN"},  {0xB8, 230, 18, "RALT"},        {0xC5, 72, 0, "PAUSE"},
    {0xC7, 74, 36, "HOME"},        {0xC8, 82, 38, "UP"},           {0xC9, 75, 33, "PAGEUP"},
    {0xCB, 80, 37, "LEFT"},        {0xCD, 79, 39, "RIGHT"},        {0xCF, 77, 35, "END"},
    {0xD0, 81, 40, "DOWN"},        {0xD1, 78, 34, "PAGEDOWN"},     {0xD2, 73, 45, "INSERT"},
    {0xD3, 76, 46, "DELETE"},      {0xDB, 227, 0, "LWIN"},         {0xDC, 231, 0, "RWIN"},
    {0xDD, 101, 0, "MENU"},
};
constexpr int key_count = static_cast<int>(sizeof keys / sizeof keys[0]);

template <typename Matches>
const KeyInfo* find_key(Matches matches)
{
    for (const KeyInfo& key : keys) {
        if (matches(key)) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace

const KeyInfo* key_table(int& count)
{
    count = key_count;
    return keys;
}

const KeyInfo* key_by_name(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return find_key([name](const KeyInfo& key) { return strcasecmp(key.name, name) == 0; });
}

const KeyInfo* key_by_scan_code(int scan_code)
{
    return find_key([scan_code](const KeyInfo& key) { return key.scan_code == scan_code; });
}

const KeyInfo* key_by_usb_usage(int usage)
{
    return find_key([usage](const KeyInfo& key) { return key.usb_usage == usage; });
}

const KeyInfo* key_by_virtual_key(int virtual_key)
{
    if (virtual_key <= 0) {
        return nullptr;
    }
    return find_key([virtual_key](const KeyInfo& key) { return key.virtual_key == virtual_key; });
}

} // namespace platform
