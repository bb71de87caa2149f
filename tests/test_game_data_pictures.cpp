// The game's pictures and sprite sheets as make_assets writes them: plain 8-bit BMP
// files of the sizes the game cuts, one shared palette holding pure green, the obstacle
// colour only in the reef of the play background (which leaves room to play and stops
// everything that falls), sprite cells framed by one-pixel lines, a diver that changes
// pose as it swims, the same bytes on every run, and the library reading them as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <reef/gfx/gfx.h>

#include "app/game_data.h"
#include "testing/data_files.h"
#include "testing/files.h"
#include "tools/make_assets/reef_layout.h"

namespace {

using reef_testing::Bytes;
using reef_testing::game_data;
using reef_testing::le16;
using reef_testing::le32;
using reef_testing::read_file;

// The palette index that the obstacle tests below scan for.
constexpr uint8_t obstacle = game_data::obstacle_index;

// Formats one diver direction's sheet name from the game's pattern into a 40-byte buffer.
std::string diver_file(int direction)
{
    char name[40] = {};
    std::snprintf(name, sizeof name, game_data::diver_sheet_format, direction);
    return name;
}

// A file of the game's data, by its name in the data folder.
std::string graphics(const std::string& name)
{
    return game_data() + "/" + name;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::array<PALETTEENTRY, 256> palette{};
    // Holds height rows of width bytes with no padding, turned from the file's bottom-up order by
    // read_bmp.
    Bytes pixels;  // top row first

    // There is no bounds check here, so x and y must lie within the picture.
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads the file strictly as the classic layout: 14-byte file header, 40-byte
// information header, 256 colours, rows bottom-up padded to four bytes. An empty
// string means it is all as it should be.
std::string read_bmp(const Bytes& file, Picture& picture)
{
    // 54 header bytes and a 1024-byte palette of 256 four-byte entries come before any pixel.
    if (file.size() < 54 + 1024) {
        return "too short";
    }
    if (file[0] != 'B' || file[1] != 'M') {
        return "no BM signature";
    }
    // Offset 2 holds the whole file's size.
    if (le32(file, 2) != file.size()) {
        return "file size field " + std::to_string(le32(file, 2));
    }
    // Pixels must start right after the header and the palette, at byte 1078.
    if (le32(file, 10) != 54 + 1024) {
        return "pixel offset " + std::to_string(le32(file, 10));
    }
    if (le32(file, 14) != 40) {
        return "information header size " + std::to_string(le32(file, 14));
    }
    // A positive height means rows are stored bottom-up. A negative (top-down) height is refused,
    // as is a width that is not positive.
    const auto width = static_cast<int32_t>(le32(file, 18));
    const auto height = static_cast<int32_t>(le32(file, 22));
    if (width <= 0 || height <= 0) {
        return "not a bottom-up picture";
    }
    // Planes sit at 26, bits per pixel at 28 and compression at 30, where zero means uncompressed.
    if (le16(file, 26) != 1 || le16(file, 28) != 8 || le32(file, 30) != 0) {
        return "not one plane of uncompressed 8-bit pixels";
    }
    // Each row is padded to a multiple of four bytes: a width of 641 takes 644.
    const uint32_t row_bytes = (static_cast<uint32_t>(width) + 3u) & ~3u;
    if (le32(file, 34) != row_bytes * static_cast<uint32_t>(height)) {
        return "image size field " + std::to_string(le32(file, 34));
    }
    // Zero colours used stands for all 256 at 8 bits, so either value is accepted.
    if (le32(file, 46) != 0 && le32(file, 46) != 256) {
        return "colours used " + std::to_string(le32(file, 46));
    }
    // The file must end exactly after the last padded row.
    if (file.size() != 54 + 1024 + static_cast<size_t>(row_bytes) * static_cast<size_t>(height)) {
        return "pixel data of the wrong length";
    }
    picture.width = width;
    picture.height = height;
    for (size_t i = 0; i < 256; ++i) {
        const size_t quad = 54 + 4 * i;
        // Entries are stored blue, green, red, reserved, while PALETTEENTRY takes red first, so
        // the bytes are swapped and the flags set to zero.
        picture.palette[i] = PALETTEENTRY{file[quad + 2], file[quad + 1], file[quad], 0};
    }
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Picture row y comes from file row height - 1 - y, so with height 480 the top row is the
        // file's last.
        const size_t row = 54 + 1024 + static_cast<size_t>(height - 1 - y) * row_bytes;
        std::copy(file.begin() + static_cast<long>(row), file.begin() + static_cast<long>(row + static_cast<size_t>(width)),
                  picture.pixels.begin() + static_cast<long>(y) * width);
    }
    return "";
}

Picture load(const std::string& name)
{
    Picture picture;
    const std::string problem = read_bmp(read_file(graphics(name)), picture);
    // EXPECT is used because a function returning a value cannot use ASSERT. A bad file is
    // reported, and the picture comes back with whatever read_bmp had filled.
    EXPECT_EQ("", problem) << name;
    return picture;
}

const std::vector<std::string>& screen_pictures()
{
    // These are the four screens, checked below to be 640 x 480.
    static const std::vector<std::string> names = {game_data::play_picture, game_data::instructions_picture,
                                                   game_data::game_over_picture, game_data::title_picture};
    return names;
}

struct Sheet {
    std::string file;
    game_data::SheetLayout layout;
};

const std::vector<Sheet>& sprite_sheets()
{
    // The list is built once, on first call, by a lambda that runs at once: the eight diver
    // directions, then the four other sheets, twelve in all.
    static const std::vector<Sheet> sheets = [] {
        std::vector<Sheet> all;
        for (int k = 0; k < 8; ++k) {
            all.push_back({diver_file(k), game_data::diver_sheet});
        }
        all.push_back({game_data::nuke_sheet_file, game_data::nuke_sheet});
        all.push_back({game_data::oil_sheet_file, game_data::oil_sheet});
        all.push_back({game_data::bubble_sheet_file, game_data::bubble_sheet});
        all.push_back({game_data::token_sheet_file, game_data::token_sheet});
        return all;
    }();
    return sheets;
}

std::vector<std::string> every_file()
{
    // Gives sixteen names, the four screens first and then the twelve sheets.
    std::vector<std::string> names = screen_pictures();
    for (const Sheet& sheet : sprite_sheets()) {
        names.push_back(sheet.file);
    }
    return names;
}

// --- Files and palette ---------------------------------------------------------------

TEST(GamePictureFiles, ArePlain8BitBitmapsOfTheSizesTheGameCuts)
{
    for (const std::string& name : screen_pictures()) {
        const Picture picture = load(name);
        EXPECT_EQ(640, picture.width) << name;
        EXPECT_EQ(480, picture.height) << name;
    }
    // The game cuts frame i of a w x h sprite at (cx * (w + 1) + 1, cy * (h + 1) + 1).
    const struct {
        const char* file;
        int frame_width;
        int frame_height;
        int cells_across;
        int cells_down;
    } cut[] = {
        {"Graphics/SWIMGUY0.BMP", 56, 72, 3, 2}, {"Graphics/SWIMGUY7.BMP", 56, 72, 3, 2},
        {game_data::nuke_sheet_file, 72, 84, 4, 1}, {game_data::oil_sheet_file, 72, 84, 3, 1},
        {game_data::bubble_sheet_file, 72, 84, 2, 1}, {game_data::token_sheet_file, 72, 84, 3, 1},
    };
    for (const auto& sheet : cut) {
        const Picture picture = load(sheet.file);
        EXPECT_GE(picture.width, sheet.cells_across * (sheet.frame_width + 1) + 1) << sheet.file;
        EXPECT_GE(picture.height, sheet.cells_down * (sheet.frame_height + 1) + 1) << sheet.file;
        EXPECT_EQ(0, picture.width % 4) << sheet.file << ": rows need no padding";
    }
}

TEST(GamePictureFiles, ShareOnePaletteWithPureGreenBeforeTheObstacleEntry)
{
    const Picture title = load(game_data::title_picture);
    // The title is compared with itself too, which always passes. Every other file must match it
    // entry by entry in red, green and blue, with the flags byte ignored.
    for (const std::string& name : every_file()) {
        const Picture picture = load(name);
        for (size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(title.palette[i].peRed, picture.palette[i].peRed) << name << " entry " << i;
            EXPECT_EQ(title.palette[i].peGreen, picture.palette[i].peGreen) << name << " entry " << i;
            EXPECT_EQ(title.palette[i].peBlue, picture.palette[i].peBlue) << name << " entry " << i;
        }
    }
    // The status texts ask for (0, 255, 0); the nearest entry search must find it
    // before entry 29, whose green the game pulses up to 255.
    int pure_green = -1;
    // The loop stops at the lowest index holding exact pure green.
    for (int i = 0; i < 256 && pure_green < 0; ++i) {
        const PALETTEENTRY& e = title.palette[static_cast<size_t>(i)];
        if (e.peRed == 0 && e.peGreen == 255 && e.peBlue == 0) {
            pure_green = i;
        }
    }
    EXPECT_GE(pure_green, 0);
    EXPECT_LT(pure_green, obstacle);
    const PALETTEENTRY& reef = title.palette[obstacle];
    // Green must exceed both red and blue in the obstacle entry.
    EXPECT_GT(reef.peGreen, reef.peRed) << "the obstacle entry is stored as a reef green";
    EXPECT_GT(reef.peGreen, reef.peBlue) << "the obstacle entry is stored as a reef green";
}

TEST(GamePictureFiles, TheLibraryReadsThemAsWritten)
{
    for (const std::string& name : every_file()) {
        const Picture picture = load(name);
        BITMAP_FILE_TAG bitmap = {};
        ASSERT_EQ(1, Load_Bitmap_File(&bitmap, graphics(name).c_str())) << name;
        EXPECT_EQ(picture.width, bitmap.info_header.biWidth) << name;
        EXPECT_EQ(8, bitmap.info_header.biBitCount) << name;
        // A null buffer makes the comparison fail at once, without reading it.
        bool same = bitmap.buffer != nullptr;
        for (int y = 0; same && y < picture.height; ++y) {
            for (int x = 0; same && x < picture.width; ++x) {
                // The library's buffer is indexed top row first, like picture, so a match also
                // shows that it turns the file's bottom-up rows over.
                same = bitmap.buffer[static_cast<size_t>(y * picture.width + x)] == picture.at(x, y);
            }
        }
        EXPECT_TRUE(same) << name << ": the library reads other pixels than were meant";
        for (size_t i = 0; i < 256; ++i) {
            // Only the green channel of the library's palette is compared.
            EXPECT_EQ(picture.palette[i].peGreen, bitmap.palette[i].peGreen) << name << " entry " << i;
        }
        Unload_Bitmap_File(&bitmap);
    }
}

// --- The play background -------------------------------------------------------------

bool in_reef_area(int x, int y)
{
    // Each rectangle includes its left and top edges but excludes its right and bottom.
    for (const assets::Area& area : assets::reef_areas) {
        if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
            return true;
        }
    }
    return false;
}

TEST(GamePlayBackground, UsesTheObstacleColourOnlyInTheReef)
{
    const Picture play = load(game_data::play_picture);
    std::vector<int> per_area(std::size(assets::reef_areas), 0);
    for (int y = 0; y < play.height; ++y) {
        for (int x = 0; x < play.width; ++x) {
            if (play.at(x, y) != obstacle) {
                continue;
            }
            // ASSERT ends the test at the first stray pixel, so one place is reported rather than
            // many.
            ASSERT_TRUE(in_reef_area(x, y)) << "obstacle pixel outside the reef at " << x << "," << y;
            // A pixel lying in overlapping areas counts for each of them.
            for (size_t a = 0; a < per_area.size(); ++a) {
                const assets::Area& area = assets::reef_areas[a];
                if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
                    ++per_area[a];
                }
            }
        }
    }
    for (size_t a = 0; a < per_area.size(); ++a) {
        EXPECT_GT(per_area[a], 200) << "reef area " << a << " holds (almost) no obstacle";
    }
}

TEST(GamePlayBackground, NoOtherPictureOrSpriteUsesTheObstacleColour)
{
    for (const std::string& name : every_file()) {
        // The play background is the one file allowed the obstacle colour; the test above checks
        // where it may appear.
        if (name == game_data::play_picture) {
            continue;
        }
        const Picture picture = load(name);
        size_t count = 0;
        for (uint8_t pixel : picture.pixels) {
            count += pixel == obstacle ? 1 : 0;
        }
        EXPECT_EQ(0u, count) << name;
    }
}

// The game's obstacle test: index 29 anywhere in the inclusive rectangle.
bool blocked(Picture& play, int x1, int y1, int x2, int y2)
{
    // Color_Scan gets the index range obstacle..obstacle and the pixel rows with play.width as
    // their pitch, which fits because Picture rows carry no padding. A result of 1 means it found
    // such a pixel.
    return Color_Scan(x1, y1, x2, y2, obstacle, obstacle, play.pixels.data(), play.width) == 1;
}

TEST(GamePlayBackground, LeavesTheDiverMostOfTheScreenToSwimIn)
{
    Picture play = load(game_data::play_picture);
    // The diver (56 x 72) steps 2 pixels from (0, 128) within x 0..584, y 0..408, and is
    // stopped where its inner rectangle (inset 16) would touch an obstacle.
    constexpr int columns = 584 / 2 + 1;
    // Positions are counted in 2-pixel steps: x 0..584 gives 293 columns and y 0..408 gives 205
    // rows, 60065 places in all.
    constexpr int rows = 408 / 2 + 1;
    auto free_at = [&play](int cx, int cy) {
        const int x = cx * 2;
        const int y = cy * 2;
        // This is the inner rectangle of a 56 x 72 diver inset by 16 on each side, from (x + 16, y
        // + 16) to (x + 40, y + 56) inclusive.
        return !blocked(play, x + 16, y + 16, x + 40, y + 56);
    };
    // The start at (0, 128) is cell (0, 64).
    ASSERT_TRUE(free_at(0, 64)) << "the diver starts inside the reef";
    std::vector<uint8_t> seen(static_cast<size_t>(columns * rows), 0);
    std::vector<std::pair<int, int>> open = {{0, 64}};
    // Marks the start cell, row 64 and column 0, as seen.
    seen[64 * columns] = 1;
    size_t reached = 0;
    // Runs a depth-first flood fill with an explicit stack over four-way steps. A cell is marked
    // seen when first examined, so each is tested once and pushed at most once, and a blocked cell
    // is marked but never pushed.
    while (!open.empty()) {
        const auto [cx, cy] = open.back();
        open.pop_back();
        ++reached;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int nx = cx + step[0];
            const int ny = cy + step[1];
            if (nx < 0 || ny < 0 || nx >= columns || ny >= rows || seen[static_cast<size_t>(ny * columns + nx)] != 0) {
                continue;
            }
            seen[static_cast<size_t>(ny * columns + nx)] = 1;
            if (free_at(nx, ny)) {
                open.push_back({nx, ny});
            }
        }
    }
    // More than 80 % of the 60065 places, that is over 48052, must be reachable from the start.
    EXPECT_GT(reached, static_cast<size_t>(columns * rows) * 8 / 10) << "of " << columns * rows << " places";
}

TEST(GamePlayBackground, StopsEveryFallingThingLowOnTheScreen)
{
    Picture play = load(game_data::play_picture);
    // Barrels, bubble and token (72 x 84) start at x 0..599, y -20, fall straight down
    // and are sent back when their inner rectangle touches an obstacle. Nothing may fall
    // past the reef for good, nor be stopped in open water.
    for (int x = 0; x < 600; ++x) {
        // Each x is dropped one pixel at a time from y = -20 until its inner rectangle meets an
        // obstacle or its inner top reaches 480. For a 72 x 84 sprite inset by 16, that rectangle
        // runs from (x + 16, y + 16) to (x + 56, y + 68).
        int y = -20;
        while (y + 16 < 480 && !blocked(play, x + 16, y + 16, x + 56, y + 68)) {
            ++y;
        }
        // Reaching 480 means nothing stopped the sprite.
        ASSERT_LT(y + 16, 480) << "a sprite at x " << x << " falls past the reef";
        // Where the sprite stops, its inner bottom must be at row 300 or lower on the screen.
        EXPECT_GE(y + 68, 300) << "a sprite at x " << x << " is stopped high in the water";
    }
}

TEST(GamePlayBackground, KeepsTheStatusRowsDarkForThePureGreenTexts)
{
    const Picture play = load(game_data::play_picture);
    // Contrast of at least 4.5 : 1 against (0, 255, 0), by relative luminance.
    auto linear = [](int channel) {
        // Turns an sRGB channel into linear light, the curve that relative luminance uses.
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Pure green's relative luminance is just the green weight, since linear(255) is 1 and
    // linear(0) is 0.
    const double green = 0.7152;
    // Only the top assets::status_rows rows are checked.
    for (int y = 0; y < assets::status_rows; ++y) {
        for (int x = 0; x < play.width; ++x) {
            const PALETTEENTRY& e = play.palette[play.at(x, y)];
            const double luminance = 0.2126 * linear(e.peRed) + 0.7152 * linear(e.peGreen) + 0.0722 * linear(e.peBlue);
            // Contrast is (lighter + 0.05) / (darker + 0.05), so a ratio of 4.5 allows a pixel
            // luminance of at most 0.7652 / 4.5 - 0.05, about 0.120.
            ASSERT_GE((green + 0.05) / (luminance + 0.05), 4.5) << "at " << x << "," << y;
        }
    }
}

// --- Sprite sheets -------------------------------------------------------------------

TEST(GameSpriteSheets, FramesSitInCellsFramedByOnePixelLines)
{
    for (const Sheet& sheet : sprite_sheets()) {
        const Picture picture = load(sheet.file);
        const game_data::SheetLayout& layout = sheet.layout;
        const int step_x = layout.frame_width + 1;
        const int step_y = layout.frame_height + 1;
        // The grid colour is taken from the top-left pixel, which lies on the first lines. Index 0
        // is the transparent colour.
        const uint8_t line = picture.at(0, 0);
        EXPECT_NE(0, line) << sheet.file << ": grid lines in the transparent colour";
        bool whole = true;
        // Vertical lines sit at each multiple of frame_width + 1, columns + 1 of them, each
        // running the grid's full height inclusive. The loop below does the same for the
        // horizontal lines, and `whole` stays false once any pixel differs.
        for (int c = 0; c <= layout.columns; ++c) {
            for (int y = 0; y <= layout.rows * step_y; ++y) {
                whole = whole && picture.at(c * step_x, y) == line;
            }
        }
        for (int r = 0; r <= layout.rows; ++r) {
            for (int x = 0; x <= layout.columns * step_x; ++x) {
                whole = whole && picture.at(x, r * step_y) == line;
            }
        }
        EXPECT_TRUE(whole) << sheet.file << ": a grid line is broken";

        for (int i = 0; i < layout.frames; ++i) {
            const game_data::Cell cell = layout.cell(i);
            // A frame starts one pixel inside its cell's lines. For the diver, cell (2, 1) starts
            // at (2 * 57 + 1, 1 * 73 + 1) = (115, 74).
            const int left = cell.x * step_x + 1;
            const int top = cell.y * step_y + 1;
            int drawn = 0;
            int grid_coloured = 0;
            for (int y = top; y < top + layout.frame_height; ++y) {
                for (int x = left; x < left + layout.frame_width; ++x) {
                    drawn += picture.at(x, y) != 0 ? 1 : 0;
                    grid_coloured += picture.at(x, y) == line ? 1 : 0;
                }
            }
            const int area = layout.frame_width * layout.frame_height;
            // Non-zero pixels must cover more than a tenth and less than nine tenths of the frame:
            // for 56 x 72 = 4032 pixels, that is more than 403 and fewer than 3628.
            EXPECT_GT(drawn, area / 10) << sheet.file << " frame " << i << " is (nearly) empty";
            EXPECT_LT(drawn, area * 9 / 10) << sheet.file << " frame " << i << " leaves no transparent key";
            // No pixel inside a frame may use the grid line's index.
            EXPECT_EQ(0, grid_coloured) << sheet.file << " frame " << i << " uses the grid colour";
            // The art stays off the cell's edges, so no frame shows a cut or a line.
            int on_edge = 0;
            for (int x = left; x < left + layout.frame_width; ++x) {
                // Each comparison adds as 0 or 1. Corner pixels are counted twice, which can only
                // raise a count that must be zero.
                on_edge += (picture.at(x, top) != 0) + (picture.at(x, top + layout.frame_height - 1) != 0);
            }
            for (int y = top; y < top + layout.frame_height; ++y) {
                on_edge += (picture.at(left, y) != 0) + (picture.at(left + layout.frame_width - 1, y) != 0);
            }
            EXPECT_EQ(0, on_edge) << sheet.file << " frame " << i << " touches its cell's edge";
        }
    }
}

// Copies frame `index` row by row, top row first, starting one pixel inside its cell, with the
// same offsets as the grid test.
Bytes cell_pixels(const Picture& picture, const game_data::SheetLayout& layout, int index)
{
    const game_data::Cell cell = layout.cell(index);
    Bytes pixels;
    for (int y = 0; y < layout.frame_height; ++y) {
        for (int x = 0; x < layout.frame_width; ++x) {
            pixels.push_back(picture.at(cell.x * (layout.frame_width + 1) + 1 + x, cell.y * (layout.frame_height + 1) + 1 + y));
        }
    }
    return pixels;
}

// Counts differing positions over the shorter of the two; frames of one layout are the same size,
// so this covers the whole frame.
int differences(const Bytes& a, const Bytes& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

TEST(GameSpriteSheets, TheDiverKicksThroughThreePosesInEachOfEightDirections)
{
    std::vector<Bytes> middles;
    for (int k = 0; k < 8; ++k) {
        const std::string name = diver_file(k);
        const Picture picture = load(name);
        const Bytes middle = cell_pixels(picture, game_data::diver_sheet, 0);
        const Bytes kick_one = cell_pixels(picture, game_data::diver_sheet, 1);
        const Bytes kick_two = cell_pixels(picture, game_data::diver_sheet, 2);
        // The animation plays cells 0, 1, 0, 2: each step must visibly move the legs.
        EXPECT_GT(differences(middle, kick_one), 60) << name;
        EXPECT_GT(differences(middle, kick_two), 60) << name;
        EXPECT_GT(differences(kick_one, kick_two), 60) << name;
        // Each direction's middle frame must differ in over 400 pixels from every earlier
        // direction's, so after 28 comparisons all eight are told apart.
        for (size_t j = 0; j < middles.size(); ++j) {
            EXPECT_GT(differences(middle, middles[j]), 400) << name << " looks like direction " << j;
        }
        middles.push_back(middle);
    }
}

// --- Every run the same ------------------------------------------------------------------

TEST(GamePictureFiles, ASecondRunWritesTheSameBytes)
{
    const reef_testing::SecondDataRun again;
    ASSERT_TRUE(again.made()) << again.command();
    // All sixteen files must come out byte for byte the same as the built ones.
    for (const std::string& name : every_file()) {
        EXPECT_TRUE(again.same_as_built(name)) << name;
    }
}

} // namespace
