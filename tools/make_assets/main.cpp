// make_assets DATA_DIR: writes the game data into DATA_DIR/Graphics and DATA_DIR/Sounds,
// and the application icon into DATA_DIR/icons.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>

#include "platform/core/platform.h"
#include "tools/make_assets/assets.h"

namespace {

// Creates only the last folder of `path`, not its parents, so callers must make outer folders
// first; a folder that already exists counts as success.
bool make_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "make_assets: cannot create %s\n", path.c_str());
        return false;
    }
    return true;
}

// The pictures are drawn with the library itself, on surfaces of a headless display.
bool start_display()
{
    if (!platform::platform_init("headless")) {
        return false;
    }
    // The window has to open before DDraw_Init, and the display counts as started only when
    // DDraw_Init returns 1; its 640 x 480 size is the size of the pictures drawn later.
    return shell_open_main_window("make_assets") != nullptr && DDraw_Init(640, 480, 8, 0) == 1;
}

} // namespace

namespace assets {

bool write_binary_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    // Both the write count and fclose are checked, because buffered data may only fail to reach
    // the disk when the file is closed.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assets

int main(int argc, char** argv)
{
    // Exit status 2 marks a wrong command line; 1 marks any failure to create folders, start the
    // display or write data.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets DATA_DIR\n");
        return 2;
    }
    const std::string data_dir = argv[1];
    // DATA_DIR has to exist before its subfolders, because make_folder creates one level only.
    if (!make_folder(data_dir) || !make_folder(data_dir + "/Graphics") || !make_folder(data_dir + "/Sounds")) {
        return 1;
    }
    if (!start_display()) {
        std::fprintf(stderr, "make_assets: cannot start the headless display\n");
        return 1;
    }
    // The && chain stops at the first writer that fails, so the assets after it are not written.
    const bool written = assets::write_pictures(data_dir) && assets::write_sprites(data_dir) &&
                         assets::write_sounds(data_dir) && assets::write_songs(data_dir) &&
                         assets::write_icons(data_dir);
    // The display and the platform are shut down whether or not the writing succeeded.
    DDraw_Shutdown();
    platform::platform_shutdown();
    return written ? 0 : 1;
}
