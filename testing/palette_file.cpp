// The text of palette files as the library saves them.
#include "testing/palette_file.h"

namespace reef_testing {

std::string palette_file_text(const PALETTEENTRY* entries, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        text += "\n" + std::to_string(e.peRed) + " " + std::to_string(e.peGreen) + " " + std::to_string(e.peBlue) +
                " " + std::to_string(e.peFlags);
    }
    return text;
}

} // namespace reef_testing
