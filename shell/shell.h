// The shell: the process's main window, its frame loop and the three hooks a program
// built on the library provides. Most programs start it through the runner
// (shell/runner.h), which adds the command line every program shares.
#pragma once

#include <cstdint>

#include <reef/platform/window.h>

/// @file
/// @brief The frame loop, the main window and the three hooks every program provides.
///
/// A program defines Game_Init(), Game_Main() and Game_Shutdown(); WinMain() (usually
/// reached through shell_run() in shell/runner.h) opens the main window and calls them:
/// Game_Init() once, Game_Main() once per pass of the loop, Game_Shutdown() once at the
/// end. The window is published in `main_window_handle` (platform/window.h) before
/// Game_Init() runs, so the display, input and sound libraries can be started there.

/// @defgroup shell Shell: main window and frame loop
/// @brief The program's hooks, the loop that calls them and the window they run in.
/// @{

/// The program's start: called once, after the main window exists (`main_window_handle`
/// is set) and before the first pass. Bring up the libraries here in this order:
/// DDraw_Init() (needs the main window), input, DSound_Init(), DMusic_Init(); then load
/// pictures, sounds and songs.
///
/// The shell ignores the result: the loop starts whatever it returns, so Game_Main()
/// must cope with whatever failed. To give up instead, post a quit message with an exit
/// status, `platform::message_post_quit(1)`: the loop ends at the pass that takes it
/// (Game_Main() may run once before, for a message queued earlier), Game_Shutdown() still
/// runs, and the program exits with that status.
/// @param parms Always null.
/// @param num_parms Always 0.
/// @return Ignored by the shell; return 1 for success and 0 for failure by convention.
int Game_Init(void* parms, int num_parms);

/// One frame: called once per pass of the loop, after at most one window message has
/// been handled, until the quit message arrives. It must return after one frame's work;
/// the shell never waits, so pacing is the hook's own (Start_Clock() at the top,
/// Wait_Clock() at the end). To quit, post `platform::MSG_DESTROY` to
/// `main_window_handle`: the next pass hands it to WindowProc(), which posts the quit
/// message, and still calls Game_Main(); the pass that takes the quit message ends the
/// loop without calling it.
/// @param parms Always null.
/// @param num_parms Always 0.
/// @return Ignored by the shell; return 1 by convention.
int Game_Main(void* parms, int num_parms);

/// The program's end: called once, after the loop has ended (also when the window was
/// closed or a `--frames` limit was reached); Game_Main() is not called again. Release
/// in the reverse order of Game_Init(): sprites and images, sounds and songs,
/// DSound_Shutdown() and DMusic_Shutdown(), input, and DDraw_Shutdown() last.
/// @param parms Always null.
/// @param num_parms Always 0.
/// @return Ignored by the shell; return 1 by convention.
int Game_Shutdown(void* parms, int num_parms);

/// Runs the program: opens the main window titled #shell_window_title (see
/// shell_open_main_window()), calls Game_Init(), then each pass takes at most one
/// message and dispatches it to WindowProc() and calls Game_Main(), until the quit
/// message is taken (that pass calls no Game_Main()), then calls Game_Shutdown().
/// Programs started by shell_run() do not call it themselves; a program that does may
/// choose the backend first with `platform::platform_init` (platform/platform.h), else
/// the default one starts when the window is opened.
/// @param hinstance The process instance (`platform::instance()`), stored in
///        `main_instance`.
/// @param hprevinstance Not used; pass null.
/// @param lpcmdline Not used; pass null.
/// @param ncmdshow Not used; pass 0.
/// @return The quit message's exit code (0 after a close or a posted
///         `platform::MSG_DESTROY`; 0 when #shell_observer ends the loop). When the window
///         cannot be made no hook is called, and the result is 1 when that is because no
///         platform backend could start (no display and no `REEF_PLATFORM=headless`; a
///         line on stderr says so), else 0.
int WinMain(platform::Instance hinstance, platform::Instance hprevinstance, char* lpcmdline, int ncmdshow);

/// The main window's procedure: creation and painting need nothing (the picture comes
/// from the display library), `platform::MSG_DESTROY` posts the quit message with exit
/// code 0, and every other message gets the default handling (a close request, such as
/// the window's close button, becomes `platform::MSG_DESTROY`).
/// @param hwnd The window the message is for.
/// @param msg The message code (`platform::MSG_...`).
/// @param wparam The message's first value.
/// @param lparam The message's second value.
/// @return 0 for the messages handled here, else the default handling's result.
int32_t WindowProc(platform::Window* hwnd, uint32_t msg, uint32_t wparam, int32_t lparam);

/// Opens the program's main window: 640 × 480 at the desktop's origin, titled `title`,
/// with WindowProc() as its procedure, and publishes it in `main_window_handle` and the
/// process instance in `main_instance`. WinMain() calls it; tools and tests that use the
/// libraries without a frame loop call it themselves before DDraw_Init(). It may be
/// called again: each call opens another window and publishes it.
/// @param title The window's title.
/// @return The new window, or null when it cannot be made (`main_window_handle` is then
///         left as it was).
platform::Window* shell_open_main_window(const char* title);

/// Title of the window WinMain() opens ("Reef" unless set). A program sets its own name
/// here before WinMain(); shell_run() sets it from ShellProgram::title or
/// ShellProgram::name.
extern const char* shell_window_title;

/// Hooks that let a tool follow the frame loop (a scripted or recorded session).
/// Passes are counted from 1. Either hook may be null.
struct ShellObserver {
    /// Runs at the start of each pass, before its message is taken.
    /// The pass number is its one argument.
    void (*before_pass)(long pass);
    /// Runs after the pass's Game_Main(), with the pass number; returning false ends the
    /// loop as the quit message does (WinMain() then returns 0).
    bool (*after_pass)(long pass);
};

/// The observer WinMain() calls each pass; both hooks null unless set. shell_run() sets
/// its own for the length of the run (key scripts, screenshots, `--frames`).
extern ShellObserver shell_observer;

/// @}
