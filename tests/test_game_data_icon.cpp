// The application icon as make_assets writes it: a PNG with an alpha channel in each
// size the desktop asks for, round (see-through corners, solid middle, soft edge), a
// real picture rather than a blank, and the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "testing/data_files.h"
#include "testing/png_file.h"

namespace {

using reef_testing::game_data;

constexpr int icon_sizes[] = {48, 128, 256};

// The icon of one size, by its name in the data folder.
std::string icon_file(int size)
{
    const std::string side = std::to_string(size);
    return "icons/hicolor/" + side + "x" + side + "/apps/reefdiver.png";
}

struct Icon {
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    uint32_t colour(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
};

bool read_icon(const std::string& path, Icon& icon)
{
    reef_testing::PngPicture picture = reef_testing::read_png(path);
    icon.width = picture.width;
    icon.height = picture.height;
    icon.has_alpha = picture.had_alpha;
    icon.rgba = std::move(picture.rgba);
    return !icon.rgba.empty();
}

TEST(GameIcon, EachSizeIsARoundPictureWithAnAlphaChannel)
{
    const std::string data = game_data();
    ASSERT_FALSE(data.empty()) << "REEF_GAME_DATA names no data folder";
    for (const int size : icon_sizes) {
        const std::string path = data + "/" + icon_file(size);
        Icon icon;
        ASSERT_TRUE(read_icon(path, icon)) << path;
        EXPECT_EQ(size, icon.width) << path;
        EXPECT_EQ(size, icon.height) << path;
        EXPECT_TRUE(icon.has_alpha) << path;
        const int last = size - 1;
        for (const auto& corner : {std::make_pair(0, 0), {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(0, icon.alpha(corner.first, corner.second)) << path << " corner " << corner.first << ","
                                                                   << corner.second;
        }
        EXPECT_EQ(255, icon.alpha(size / 2, size / 2)) << path;
        int soft = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint8_t a = icon.alpha(x, y);
                soft += a > 0 && a < 255 ? 1 : 0;
                if (a == 255) {
                    colours.insert(icon.colour(x, y));
                }
            }
        }
        // The round edge is smoothed all the way round, not cut in steps.
        EXPECT_GT(soft, size) << path;
        // Sea, sand, diver and bubbles, not a flat disc.
        EXPECT_GT(colours.size(), static_cast<size_t>(size)) << path;
    }
}

TEST(GameIcon, ASecondRunWritesTheSameBytes)
{
    ASSERT_FALSE(game_data().empty()) << "REEF_GAME_DATA names no data folder";
    const reef_testing::SecondDataRun again;
    ASSERT_TRUE(again.made()) << again.command();
    for (const int size : icon_sizes) {
        EXPECT_TRUE(again.same_as_built(icon_file(size))) << size;
    }
}

} // namespace
