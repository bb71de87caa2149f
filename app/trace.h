// The game's trace: its state after a pass as one JSON object a line (--trace FILE), for
// tests and tools that follow a run.
#pragma once

#include <cstdio>

void write_trace(std::FILE* out, long pass);
