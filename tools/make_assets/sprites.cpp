// The sprite sheets: frames in a grid of one-pixel lines, cell (cx, cy) of a w x h
// sprite starting at (cx * (w + 1) + 1, cy * (h + 1) + 1); index 0 around the art is
// the transparent key.
#include <cstdio>
#include <functional>
#include <string>

#include "app/game_data.h"
#include "tools/make_assets/assets.h"
#include "tools/make_assets/diver.h"
#include "tools/make_assets/draw.h"
#include "tools/make_assets/props.h"

namespace assets {

namespace {

using FramePainter = std::function<void(Canvas& frame, int index)>;

// Draws each frame on its own canvas, outlines it and places it in its cell.
bool write_sheet(const std::string& path, const game_data::SheetLayout& layout, const FramePainter& paint)
{
    // The grid has one more line than cells in each direction, so the last column and row are
    // closed on their far side. For example, frame_width 56 and columns 4 put vertical lines at x
    // = 0, 57, 114, 171 and 228, so grid_right is 228.
    Canvas sheet(layout.file_width(), layout.file_height());
    const int grid_right = layout.columns * (layout.frame_width + 1);
    const int grid_bottom = layout.rows * (layout.frame_height + 1);
    for (int column = 0; column <= layout.columns; ++column) {
        const int x = column * (layout.frame_width + 1);
        fill_rect(sheet, x, 0, x + 1, grid_bottom + 1, colour::grid);
    }
    for (int row = 0; row <= layout.rows; ++row) {
        const int y = row * (layout.frame_height + 1);
        fill_rect(sheet, 0, y, grid_right + 1, y + 1, colour::grid);
    }
    // Each frame gets a fresh canvas, so outline_art only traces that frame's art. The +1 offsets
    // place the frame just inside the grid lines drawn above.
    for (int index = 0; index < layout.frames; ++index) {
        Canvas frame(layout.frame_width, layout.frame_height);
        paint(frame, index);
        outline_art(frame, colour::ink);
        const game_data::Cell cell = layout.cell(index);
        blit_keyed(sheet, frame, cell.x * (layout.frame_width + 1) + 1, cell.y * (layout.frame_height + 1) + 1);
    }
    return write_canvas(path, sheet);
}

} // namespace

bool write_sprites(const std::string& data_dir)
{
    const std::string folder = data_dir + "/";
    // Indexed by the frame index, so diver_sheet.frames must not exceed 4. Being static, the
    // lambdas below can use it without capturing it.
    static const DiverPose poses[4] = {DiverPose::glide, DiverPose::near_up, DiverPose::near_down, DiverPose::rest};
    for (int direction = 0; direction < game_data::diver_directions; ++direction) {
        const auto paint = [direction](Canvas& frame, int index) {
            draw_diver(frame, {28.0f, 36.0f}, direction, poses[index], 0.88f);
        };
        // snprintf cuts a formatted name longer than 39 characters to fit the buffer. The format
        // must take a single int, the direction.
        char name[40] = {};
        std::snprintf(name, sizeof name, game_data::diver_sheet_format, direction);
        // The first failing sheet ends the run; sheets already written stay on disk.
        if (!write_sheet(folder + name, game_data::diver_sheet, paint)) {
            return false;
        }
    }
    // All four prop sheets draw around the same centre. Because && short-circuits, no sheet after
    // a failure is written.
    const Vec middle{36.0f, 42.0f};
    return write_sheet(folder + game_data::nuke_sheet_file, game_data::nuke_sheet,
                       [middle](Canvas& frame, int index) { draw_nuke_barrel(frame, middle, index, 1.0f); }) &&
           write_sheet(folder + game_data::oil_sheet_file, game_data::oil_sheet,
                       [middle](Canvas& frame, int index) { draw_oil_barrel(frame, middle, index, 1.0f); }) &&
           write_sheet(folder + game_data::bubble_sheet_file, game_data::bubble_sheet,
                       [middle](Canvas& frame, int index) { draw_air_bubble(frame, middle, index, 1.0f); }) &&
           write_sheet(folder + game_data::token_sheet_file, game_data::token_sheet,
                       [middle](Canvas& frame, int index) { draw_speed_token(frame, middle, index, 1.0f); });
}

} // namespace assets
