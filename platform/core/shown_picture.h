// The picture a backend last put on the screen, kept so that the same picture shown again
// (still screens redraw it on every pass) leaves the screen alone. The SDL backend and the
// page both ask it before they convert and present.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

class ShownPicture {
public:
    // True when `frame` is the picture shown; else it becomes that picture. Each row is
    // read once: compared, and copied only when it differs (in play most rows do not).
    bool already_shown(const Frame& frame);

    // The screen no longer holds the picture (a window exposed, a present that failed):
    // the next frame is shown whatever it holds.
    void forget() { valid_ = false; }

    // Forgets the picture and gives its memory back.
    void release();

private:
    bool valid_ = false;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int area_width_ = 0;
    int area_height_ = 0;
    int bpp_ = 0;
    bool format_555_ = false;
    uint32_t palette_rgb_[256] = {};
    std::vector<uint8_t> rows_;  // width * bpp / 8 bytes a row, no padding
};

} // namespace platform
