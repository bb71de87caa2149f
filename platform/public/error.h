#pragma once

/// @file
/// @brief The reason the last library call failed, as text a program can show or log.

/// @defgroup errors Last error
/// @brief Why the last library call failed, for a program's own dialog, log or test.
///
/// Every library call that fails (returns 0, -1 or null, or, for the calls without a
/// result, does nothing) keeps its reason as one line, `FUNCTION: REASON`:
///
/// ```cpp
/// if (!Load_Bitmap_File(&bitmap16bit, "Graphics/OCEANBACK.BMP")) {
///     std::fprintf(stderr, "%s\n", Reef_Get_Error());
///     // Load_Bitmap_File: Graphics/OCEANBACK.BMP: No such file or directory
/// }
/// ```
///
/// The reason is kept whether or not `REEF_DEBUG` is set; `REEF_DEBUG=1` prints the
/// same lines on stderr, once each, and an error log open with Open_Error_File() gets
/// each of them once too. What the platform tells the player itself ("reef: no display
/// could be opened ...") is kept the same way. Each thread has its own last error: a
/// failure on another thread never changes this thread's.
/// @{

/// The reason of the last failure on this thread, as `FUNCTION: REASON` (such as
/// `DDraw_Flip: a surface is locked (unlock it before the flip)`). Calls that succeed
/// leave it as it is, so read it right after a call reports a failure: before that, it
/// may tell of an older one. A reason longer than 511 bytes is cut there, never inside a
/// UTF-8 character.
/// @return The text, "" when nothing failed on this thread since it started or since
///         Reef_Clear_Error(); it stays valid until this thread's next failure or clear.
const char* Reef_Get_Error();
/// Forgets this thread's last error: Reef_Get_Error() gives "" until the next failure.
/// Other threads keep theirs.
void Reef_Clear_Error();

/// @}
