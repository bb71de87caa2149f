// The display fixture: the shell's main window up, everything down and reset after.
#include "testing/display_fixture.h"

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>

#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "platform/headless/headless.h"

namespace reef_testing {

void DisplayFixture::SetUp()
{
    // Resets the fault table, the headless backend and the window state before the main window
    // opens. A null window is a fatal failure, so the test body does not run.
    platform::fault_clear();
    platform::headless::reset();
    platform::window_reset();
    ASSERT_NE(nullptr, shell_open_main_window("test"));
}

void DisplayFixture::TearDown()
{
    // Each unlock repeats until it returns 0, so locks a test left taken are undone before
    // DDraw_Shutdown.
    while (DDraw_Unlock_Back_Surface() != 0) {
    }
    while (DDraw_Unlock_Primary_Surface() != 0) {
    }
    DDraw_Shutdown();
    // The globals are cleared so that the next test does not see pointers from this one.
    lpdd = nullptr;
    lpddsprimary = nullptr;
    lpddsback = nullptr;
    lpddpal = nullptr;
    lpddclipper = nullptr;
    lpddclipperwin = nullptr;
    platform::fault_clear();
    platform::window_reset();
}

} // namespace reef_testing
