// The program's trace as each pass ends, for a follower inside the process: the browser
// page keeps the lines for itself and its tests (web/page_hooks.cpp).
#pragma once

#include <string>

// Hears the program's trace line of each pass (what --trace writes, newline included)
// as the pass ends, before the next one starts.
using TraceFollower = void (*)(long pass, const std::string& line);

// Sets the follower of every run from now on; null: none.
void shell_follow_trace(TraceFollower follower);
