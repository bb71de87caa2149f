// PNG files of RGB and RGBA pictures, and the visible screen captured as one, through
// the encoder of this build.
#include "platform/core/png_writer.h"

#include <cstddef>
#include <vector>

#include "platform/backend/png_encoder.h"
#include "platform/core/display.h"

namespace platform {

bool write_png(const char* path, const uint8_t* rgb, int width, int height)
{
    return write_png_file(path, rgb, width, height, 3);
}

bool write_png_rgba(const char* path, const uint8_t* rgba, int width, int height)
{
    return write_png_file(path, rgba, width, height, 4);
}

bool capture_png(const char* path)
{
    int width = 0;
    int height = 0;
    if (!display_visible_size(width, height)) {
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    return display_capture(rgb.data(), width, height) && write_png(path, rgb.data(), width, height);
}

} // namespace platform
