// PNG files as tests read and write them (png_file.h).
#include "testing/png_file.h"

#include <png.h>

namespace reef_testing {

PngPicture read_png(const std::string& path)
{
    PngPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return picture;
    }
    // The file's own alpha is noted before the format is overwritten, because every picture is
    // then read as RGBA and the flag would be lost.
    picture.had_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE uses the format just set, so the buffer holds width * height * 4 bytes; the
    // stride of 0 below means packed rows.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        picture.rgba.clear();
        return picture;
    }
    // Width and height are set only after a full read, so a failed read leaves them 0 along with
    // an empty rgba.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

bool write_png(const std::string& path, const PngPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // Stride 0 means rows of width * 4 bytes are taken from `rgba`, top row first.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

} // namespace reef_testing
