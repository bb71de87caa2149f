// The key table and its look-ups. The table is small and looked up once per key event
// at most, so a straight walk serves every look-up.
#include "platform/core/keys.h"

#include <strings.h>

namespace platform {
namespace {

// Every key of a 105-key PC keyboard, in scan-code order, from the key list.
#define REEF_KEY_INFO(name, scan_code, usb_usage, virtual_key, script_name, description) \
    {scan_code, usb_usage, virtual_key, script_name},
#define REEF_SHARED_KEY_INFO(scan_code, usb_usage, virtual_key, script_name, description) \
    {scan_code, usb_usage, virtual_key, script_name},
constexpr KeyInfo keys[] = {REEF_KEYS(REEF_KEY_INFO, REEF_SHARED_KEY_INFO)};
#undef REEF_KEY_INFO
#undef REEF_SHARED_KEY_INFO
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
