#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/main_window.h>
#include <reef/platform/types.h>

/// @file
/// @brief The frame loop, the main window and the three hooks every program provides.
///
/// A program defines Game_Init(), Game_Main() and Game_Shutdown(); WinMain() (usually
/// reached through shell_run() in shell/runner.h) opens the main window and calls them:
/// Game_Init() once, Game_Main() once per pass of the loop, Game_Shutdown() once at the
/// end. The window is published in `main_window_handle` before Game_Init() runs, so the
/// display, input and sound libraries can be started there. What else a program needs of
/// the shell (quitting, a key, the pointer, its own folder) is in @ref shell_program.

/// @defgroup shell Shell: main window and frame loop
/// @brief The program's hooks, the loop that calls them and the window they run in.
/// @{

/// The program's start: called once, after the main window exists (`main_window_handle`
/// is set) and before the first pass. Bring up the libraries here in this order:
/// DDraw_Init() (needs the main window), input, DSound_Init(), DMusic_Init(); then load
/// pictures, sounds and songs.
///
/// The shell ignores the result: the loop starts whatever it returns, so Game_Main()
/// must cope with whatever failed. To give up instead, call Shell_Quit() with an exit
/// status, `Shell_Quit(1)`: Game_Main() runs once more, then the loop ends,
/// Game_Shutdown() still runs, and the program exits with that status.
/// @param parms Always null.
/// @param num_parms Always 0.
/// @return Ignored by the shell; return 1 for success and 0 for failure by convention.
int Game_Init(void* parms, int num_parms);

/// One frame: called once per pass of the loop, after at most one window message has
/// been handled, until the quit message arrives. It must return after one frame's work;
/// the shell never waits, so pacing is the hook's own (Start_Clock() at the top,
/// Wait_Clock() at the end). To quit, call Shell_Quit(0): the next pass hands the main
/// window its destroy message, which WindowProc() answers with the quit message, and
/// still calls Game_Main(); the pass that takes the quit message ends the loop without
/// calling it.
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
/// Programs started by shell_run() do not call it themselves; for one that does, the
/// backend is the one `REEF_PLATFORM` names (`sdl` or `headless`), else the window
/// backend, started when the window is opened.
/// @param hinstance The process instance (`platform::instance()`), stored in
///        `main_instance`.
/// @param hprevinstance Not used; pass null.
/// @param lpcmdline Not used; pass null.
/// @param ncmdshow Not used; pass 0.
/// @return The quit message's exit code (0 after a close, the status given to
///         Shell_Quit(); 0 when #shell_observer ends the loop). When the window
///         cannot be made no hook is called, and the result is 1 when that is because no
///         platform backend could start (no display and no `REEF_PLATFORM=headless`; a
///         line on stderr says so), else 0. It is 1, with no hook called, also when the
///         program defines no hooks, `hinstance` is not `platform::instance()`,
///         #shell_window_title is null, or WinMain() is already running (called from a
///         hook).
int WinMain(platform::Instance hinstance, platform::Instance hprevinstance, char* lpcmdline, int ncmdshow);

/// The main window's procedure: creation and painting need nothing (the picture comes
/// from the display library), `platform::MSG_DESTROY` posts the quit message with the
/// exit status it carries in `wparam` (0 when the window was closed, the status given to
/// Shell_Quit()), and every other message gets the default handling (a close request,
/// such as the window's close button, becomes `platform::MSG_DESTROY`).
/// @param hwnd The window the message is for; null is refused (nothing is done).
/// @param msg The message code (`platform::MSG_...`).
/// @param wparam The message's first value.
/// @param lparam The message's second value.
/// @return 0 for the messages handled here and for a null `hwnd`, else the default
///         handling's result.
int32_t WindowProc(platform::Window* hwnd, uint32_t msg, uint32_t wparam, int32_t lparam);

/// Opens the program's main window: 640 × 480 at the desktop's origin, titled `title`,
/// with WindowProc() as its procedure, and publishes it in `main_window_handle` and the
/// process instance in `main_instance`. WinMain() calls it; tools and tests that use the
/// libraries without a frame loop call it themselves before DDraw_Init(). It may be
/// called again: each call opens another window and publishes it.
/// @param title The window's title; null is refused.
/// @return The new window, or null when it cannot be made or `title` is null
///         (`main_window_handle` is then left as it was).
platform::Window* shell_open_main_window(const char* title);

/// Title of the window WinMain() opens ("Reef" unless set; WinMain() refuses null). A
/// program sets its own name here before WinMain(); shell_run() sets it from
/// ShellProgram::title or ShellProgram::name.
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

/// @defgroup shell_program What a program asks of the shell
/// @brief Quitting, a key by its code, the mouse pointer, the program's own folder and the
/// backend it runs on.
/// @{

/// Ends the program as closing its main window does: the next pass hands the window its
/// destroy message, and Game_Main() still runs in that pass; the pass after ends the
/// loop, Game_Shutdown() runs, and WinMain() returns `status`. From Game_Init() it gives
/// up before the program has really started (Game_Main() must cope with what failed).
/// @param status The exit status to end with: 0 for a normal quit. Any value is taken;
///        as with `exit`, the system passes on its low 8 bits (-1 ends with 255).
void Shell_Quit(int status);

/// Whether a key is held, or was pressed since the previous call for the same code, so
/// a tap between two frames is seen once: `Shell_Key_Held(VK_ESCAPE)`. It needs neither
/// the input library nor a keyboard device, and takes no press from them. A game
/// controller's D-pad and left stick answer as the arrows, its Back button as Escape, and
/// its A or Start button as whichever of Space and Enter is asked for first after the
/// press.
/// @param virtual_key A virtual-key code, one of the `VK_` constants of
///        <reef/input/input.h>: `VK_ESCAPE`, `VK_RETURN`, `VK_SPACE`, the arrows
///        `VK_LEFT`, `VK_UP`, `VK_RIGHT`, `VK_DOWN`, `VK_SHIFT`, `VK_CONTROL` and
///        `VK_MENU` (either Shift, Ctrl, Alt), `VK_A`–`VK_Z`, `VK_0`–`VK_9`,
///        `VK_F1`–`VK_F12` and the rest.
/// @return 1 while such a key is held or when one was pressed since the previous call
///         for this code, else 0; also 0, a failure, for a code outside 1–255 or one no
///         key has (such as 'a': letters are capitals).
int Shell_Key_Held(int virtual_key);

/// Shows or hides the mouse pointer over the program's windows; a full-screen game
/// usually hides it in Game_Init().
/// @param show Nonzero shows it, 0 hides it (any value is taken).
void Shell_Show_Cursor(int show);

/// The folder the program's executable lies in, ending in '/' ("/usr/games/"): the place
/// to look for data that was built or installed with the program, whatever folder it was
/// started from, as `std::string(Shell_Base_Path()) + "data"`.
/// @return The folder, found once and kept for the program's life; null, a failure, when
///         the system does not tell (a browser page has no such folder).
const char* Shell_Base_Path();

/// The platform backend the program runs on, starting it first when none runs.
/// @return "sdl" (a window on the desktop), "headless" (no window, a virtual clock),
///         "web" (a browser page), or "default" when no backend could start and nothing
///         can be shown.
const char* Shell_Backend_Name();

/// @}
