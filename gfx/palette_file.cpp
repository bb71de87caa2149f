// The palette text file: 256 records of red, green, blue and flags.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/file_reasons.h"

int Load_Palette_From_File(const char* filename, PALETTEENTRY* palette)
{
    // Null arguments are reported and return 0, the same result as a file that cannot be opened,
    // before any file is touched.
    if (filename == nullptr || palette == nullptr) {
        platform::diagnose("Load_Palette_From_File", "%s", filename == nullptr ? "no file name (null)" : "no palette (null)");
        return 0;
    }
    // A folder opens for reading and would read as an empty palette: refused first.
    const std::string unreadable = platform::file_unreadable(filename);
    std::FILE* file = unreadable.empty() ? std::fopen(filename, "r") : nullptr;
    if (file == nullptr) {
        // The reason reported is the check's own text when it refused the path, otherwise the C
        // library's message for the errno left by fopen.
        platform::diagnose("Load_Palette_From_File", "%s: %s", filename, unreadable.empty() ? std::strerror(errno) : unreadable.c_str());
        return 0;
    }
    for (int index = 0; index < 256; ++index) {
        // Fields the text does not supply keep what the array held.
        PALETTEENTRY& entry = palette[index];
        int red = entry.peRed;
        int green = entry.peGreen;
        int blue = entry.peBlue;
        int flags = entry.peFlags;
        // Once fscanf meets text that is not a number it stops there, so every later call fails at
        // the same place and all remaining entries keep their old values.
        const int fields = std::fscanf(file, "%d %d %d %d", &red, &green, &blue, &flags);
        (void)fields;
        // Each field is stored modulo 256 by the cast: 300 becomes 44, and -1 becomes 255.
        entry.peRed = static_cast<uint8_t>(red);
        entry.peGreen = static_cast<uint8_t>(green);
        entry.peBlue = static_cast<uint8_t>(blue);
        entry.peFlags = static_cast<uint8_t>(flags);
    }
    std::fclose(file);
    return 1;
}

int Save_Palette_To_File(const char* filename, const PALETTEENTRY* palette)
{
    if (filename == nullptr || palette == nullptr) {
        platform::diagnose("Save_Palette_To_File", "%s", filename == nullptr ? "no file name (null)" : "no palette (null)");
        return 0;
    }
    std::FILE* file = std::fopen(filename, "w");
    if (file == nullptr) {
        platform::diagnose("Save_Palette_To_File", "%s: %s", filename, std::strerror(errno));
        return 0;
    }
    for (int index = 0; index < 256; ++index) {
        const PALETTEENTRY& entry = palette[index];
        // The line break comes before each record, so the file starts with an empty line and has
        // none at the end; %d skips that white space when the file is read back.
        std::fprintf(file, "\n%u %u %u %u", static_cast<unsigned>(entry.peRed), static_cast<unsigned>(entry.peGreen),
                     static_cast<unsigned>(entry.peBlue), static_cast<unsigned>(entry.peFlags));
    }
    std::fclose(file);
    return 1;
}
