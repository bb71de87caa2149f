// The text of a palette file as Save_Palette_To_File writes it: each entry on a line of
// its own, "red green blue flags", every line opened by its newline.
#pragma once

#include <string>

#include <reef/gfx/gfx.h>

namespace reef_testing {

std::string palette_file_text(const PALETTEENTRY* entries, int count);

} // namespace reef_testing
