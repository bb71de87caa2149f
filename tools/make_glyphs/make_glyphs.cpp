// make_glyphs FONT OUT: renders the text service's 256 glyphs from FONT with FreeType,
// exactly as the native text service does, into the glyph file the browser build reads.
#include <cstdio>

#include "platform/backend/font.h"
#include "platform/core/glyph_file.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_glyphs FONT.ttf OUT.glyphs\n");
        return 2;
    }
    platform::FontHandle font = platform::font_open(argv[1]);
    if (font == nullptr) {
        std::fprintf(stderr, "make_glyphs: cannot load the font %s\n", argv[1]);
        return 1;
    }
    platform::GlyphSet set{platform::font_ascent(*font), platform::font_line_height(*font), {}};
    for (int code = 0; code < 256; ++code) {
        set.glyphs.push_back(platform::font_glyph(*font, static_cast<uint8_t>(code)));
    }
    const std::vector<uint8_t> bytes = platform::glyph_file_encode(set);
    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "make_glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
