// The frame loop around the program's hooks: one message at most and one Game_Main a
// pass, never waiting.
#include <reef/shell/shell.h>

#include <cstring>

#include "platform/core/diagnostics.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"

// A shared shell library is linked by programs that only open the main window (tools,
// tests) and so define no hooks; there the hooks are weak references, and WinMain
// checks for them. A static library leaves the check to the linker.
#ifdef REEF_SHELL_WEAK_HOOKS
int Game_Init(void* parms, int num_parms) __attribute__((weak));
int Game_Main(void* parms, int num_parms) __attribute__((weak));
int Game_Shutdown(void* parms, int num_parms) __attribute__((weak));
#endif

namespace {

bool program_has_hooks()
{
#ifdef REEF_SHELL_WEAK_HOOKS
    return Game_Init != nullptr && Game_Main != nullptr && Game_Shutdown != nullptr;
#else
    return true;
#endif
}

// A WinMain called from a hook would run the program again inside itself.
bool running = false;

} // namespace

const char* shell_window_title = "Reef";
ShellObserver shell_observer = {nullptr, nullptr};

int WinMain(platform::Instance hinstance, platform::Instance hprevinstance, char* lpcmdline, int ncmdshow)
{
    (void)hprevinstance;
    (void)lpcmdline;
    (void)ncmdshow;

    if (!program_has_hooks()) {
        platform::announce("WinMain", "the program defines no Game_Init, Game_Main and Game_Shutdown");
        return 1;
    }
    if (hinstance != platform::instance()) {
        platform::diagnose("WinMain", "not the process instance (pass platform::instance())");
        return 1;
    }
    if (running) {
        platform::diagnose("WinMain", "already running (called from a hook)");
        return 1;
    }
    if (shell_window_title == nullptr) {
        platform::diagnose("WinMain", "no window title (shell_window_title is null)");
        return 1;
    }
    if (shell_open_main_window(shell_window_title) == nullptr) {
        // No backend could start (platform.h said why): status 1, so a program with no
        // display ends as a failure. A window that fails otherwise gives 0.
        return std::strcmp(platform::platform_backend_name(), platform::no_backend_name) == 0 ? 1 : 0;
    }
    main_instance = hinstance;
    running = true;

    Game_Init(nullptr, 0);

    platform::Message msg{};
    for (long pass = 1;; ++pass) {
        if (shell_observer.before_pass != nullptr) {
            shell_observer.before_pass(pass);
        }
        if (platform::message_peek(msg)) {
            if (msg.code == platform::MSG_QUIT) {
                break;
            }
            platform::message_dispatch(msg);
        }
        Game_Main(nullptr, 0);
        if (shell_observer.after_pass != nullptr && !shell_observer.after_pass(pass)) {
            msg.wparam = 0;
            break;
        }
    }

    Game_Shutdown(nullptr, 0);
    running = false;
    return static_cast<int>(msg.wparam);
}
