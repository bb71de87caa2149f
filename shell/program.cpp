// What a program asks of the shell besides its frame loop, so that it needs nothing from
// under the libraries: quitting, a key by its code, the pointer, its own folder, the
// backend.
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include <reef/shell/shell.h>

#include "platform/core/diagnostics.h"
#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"

namespace {

// Whether a key of the table answers to the code (1 to 255): worked out once, so asking
// costs a frame nothing.
bool key_has_code(int virtual_key)
{
    static const std::array<bool, 256> has_code = [] {
        std::array<bool, 256> codes{};
        int count = 0;
        const platform::KeyInfo* keys = platform::key_table(count);
        for (int i = 0; i < count; ++i) {
            if (keys[i].virtual_key != 0) {
                codes[keys[i].virtual_key] = true;
            }
        }
        return codes;
    }();
    return has_code[static_cast<size_t>(virtual_key)];
}

} // namespace

void Shell_Quit(int status)
{
    // The main window's procedure answers its destroy message with the quit message of
    // this status, so a quit takes the same passes however it was asked for.
    if (!platform::message_post(main_window_handle, platform::MSG_DESTROY, static_cast<uint32_t>(status), 0)) {
        platform::message_post_quit(status);
    }
}

int Shell_Key_Held(int virtual_key)
{
    if (virtual_key < 1 || virtual_key > 255) {
        platform::diagnose("Shell_Key_Held", "%d is no virtual-key code (1 to 255)", virtual_key);
        return 0;
    }
    // A code no key has can never be held: most often a small letter ('a' for VK_A).
    if (!key_has_code(virtual_key)) {
        platform::diagnose("Shell_Key_Held", "no key has the virtual-key code %d (the VK_ constants name them)", virtual_key);
        return 0;
    }
    return platform::virtual_key_held(virtual_key) ? 1 : 0;
}

void Shell_Show_Cursor(int show)
{
    platform::window_show_cursor(show != 0);
}

const char* Shell_Base_Path()
{
    static const std::string folder = [] {
        char exe[PATH_MAX] = {};
        const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (length <= 0) {
            return std::string();
        }
        const std::string path(exe, static_cast<size_t>(length));
        return path.substr(0, path.rfind('/') + 1);
    }();
    if (folder.empty()) {
        platform::diagnose("Shell_Base_Path", "the system does not tell where the program lies");
        return nullptr;
    }
    return folder.c_str();
}

const char* Shell_Backend_Name()
{
    return platform::platform_backend_name();
}
