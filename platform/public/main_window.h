#pragma once

#include <cstdint>

#include <reef/platform/types.h>

/// @file
/// @brief The program's main window as the libraries see it, and the messages its
/// procedure receives.
///
/// The shell opens the main window and publishes it in `main_window_handle` before
/// Game_Init(); DDraw_Init(), the input devices and DSound_Init() attach to it. The
/// window's procedure, WindowProc(), receives the `MSG_...` messages below.

namespace platform {

/// @defgroup platform_main_window Main window and messages
/// @brief The window the libraries attach to, the process instance, and the messages a
/// window procedure receives.
/// @{

/// Message: a window was made; its procedure receives it before the window exists for
/// the program.
constexpr uint32_t MSG_CREATE = 1;
/// Message: the window is being destroyed; `wparam` carries the exit status a quit asked
/// for (Shell_Quit()), 0 when the window was closed. The shell's procedure answers it by
/// posting the quit message.
constexpr uint32_t MSG_DESTROY = 2;
/// Message: the window's picture must be drawn again (after it was made or exposed).
constexpr uint32_t MSG_PAINT = 15;
/// Message: a close was asked for (the window's close button); the default handling
/// destroys the window.
constexpr uint32_t MSG_CLOSE = 16;
/// Message: the program should end; its `wparam` is the exit status. Taken by the
/// shell's loop, never handed to a window.
constexpr uint32_t MSG_QUIT = 18;

/// The process's instance handle, as the shell passes it to WinMain().
using Instance = const void*;
/// The process's instance handle.
/// @return The same non-null value for the whole process.
Instance instance();

/// @}

} // namespace platform

/// @addtogroup platform_main_window
/// @{

/// The process instance WinMain() was given; null before it runs.
extern platform::Instance main_instance;
/// The program's main window, opened and published by the shell (shell_open_main_window())
/// before Game_Init(); null before that. DDraw_Init(), the input devices and DSound_Init()
/// attach to it.
extern platform::Window* main_window_handle;

/// @}
