// The misuses test_bad_arguments makes of the libraries' public functions, one table per
// library, each in a file of its own (bad_arguments_gfx.cpp, ...).
//
// A misuse is a call with a bad argument (a null pointer, an index or size out of range)
// or made before the library is started or after it is shut down. Each must come to no
// crash, the failure value its function documents, nothing written, and one line with the
// reason: on stderr under REEF_DEBUG, and from Reef_Get_Error().
#pragma once

#include <vector>

namespace bad_arguments {

// The state a misuse is made in; the test brings it about before the call and undoes it
// after.
enum class Setting {
    nothing,    // the main window open, nothing of the libraries started
    no_window,  // not even the main window
    display,    // DDraw_Init(640, 480, 8, 0) done
    locked,     // the display up and its back surface locked (back_buffer, back_lpitch)
    shut_down,  // the display brought up and shut down again
};

struct Misuse {
    const char* function;  // the public function misused, as its header names it
    const char* misuse;    // what is wrong with the call
    Setting setting;
    long long (*call)();   // makes the call and returns its result (0 for a function without one)
    long long failure;     // the result it documents for the misuse
    const char* reason;    // Reef_Get_Error() after it is "FUNCTION: REASON"
};

// A public function with nothing a caller can get wrong, and why.
struct Harmless {
    const char* function;
    const char* why;
};

// The graphics library's (bad_arguments_gfx.cpp).
const std::vector<Misuse>& gfx_misuses();
const std::vector<Harmless>& gfx_harmless();

} // namespace bad_arguments
