// PNG files through libpng: RGB pictures, and the visible screen captured as one.
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"

namespace platform {

namespace {

// Writes `channels` bytes a pixel (3: RGB, 4: RGBA), top row first. Nothing in the file
// depends on when or where it was written, so the same pixels give the same bytes.
bool write_rows(const char* path, const uint8_t* pixels, int width, int height, int channels)
{
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, pixels + static_cast<size_t>(y) * row_bytes);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}

} // namespace

bool write_png(const char* path, const uint8_t* rgb, int width, int height)
{
    return write_rows(path, rgb, width, height, 3);
}

bool write_png_rgba(const char* path, const uint8_t* rgba, int width, int height)
{
    return write_rows(path, rgba, width, height, 4);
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
