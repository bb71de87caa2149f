// PNG files through libpng, for the native build (platform/backend/png_encoder.h).
#include <png.h>

#include <cstdio>

#include "platform/backend/png_encoder.h"

namespace platform {

// Each row is read as width × channels bytes; 4 channels give an RGBA header, any other count RGB.
bool write_png_file(const char* path, const uint8_t* pixels, int width, int height, int channels)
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
    // libpng reports an error by jumping back here with a nonzero value, leaving written false.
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
    // Runs after success or a jump, before the file is closed.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // Closing flushes buffered bytes and can fail, so both the close and the writing must succeed.
    return std::fclose(file) == 0 && written;
}

} // namespace platform
