// The shell: the process's main window, its frame loop and the three hooks a program
// built on the library provides. Most programs start it through the runner
// (shell/runner.h), which adds the command line every program shares.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The hooks, defined by the program; called with (null, 0), results ignored.
int Game_Init(void* parms, int num_parms);
int Game_Main(void* parms, int num_parms);
int Game_Shutdown(void* parms, int num_parms);

// Runs the program: opens the main window, calls Game_Init, then one message (at most)
// and one Game_Main per pass until the quit message, then Game_Shutdown. Returns the
// quit message's code, or 0 if the window cannot be made.
int WinMain(platform::Instance hinstance, platform::Instance hprevinstance, char* lpcmdline, int ncmdshow);

// The window's procedure: create and paint do nothing, destroy asks to quit.
int32_t WindowProc(platform::Window* hwnd, uint32_t msg, uint32_t wparam, int32_t lparam);

// Opens the program's main window: 640x480 at the desktop origin, titled `title`, with
// WindowProc as its procedure, and publishes it with the process instance in
// main_window_handle and main_instance. Null when it cannot be made. WinMain calls it;
// tools and tests that use the libraries without a frame loop call it themselves.
platform::Window* shell_open_main_window(const char* title);

// Title of the window WinMain opens; a program sets its own name here before WinMain
// (the runner does so from its program record).
extern const char* shell_window_title;

// Lets a tool follow the frame loop (a scripted or recorded session): `before_pass` runs
// at the start of each pass, before its message is taken; `after_pass` after the pass's
// Game_Main, and returning false ends the loop as the quit message does. Passes are
// counted from 1. Either may be null.
struct ShellObserver {
    void (*before_pass)(long pass);
    bool (*after_pass)(long pass);
};
extern ShellObserver shell_observer;
