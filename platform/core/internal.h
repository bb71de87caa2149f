// Records behind the platform's opaque handles, shared by the service code and the
// backends. Nothing outside platform/ includes this.
#pragma once

#include <cstdint>
#include <string>

#include <reef/platform/types.h>

#include "platform/backend/backend.h"
#include "platform/core/blit.h"
#include "platform/core/window.h"

namespace platform {

struct Window {
    std::string class_name;
    std::string title;
    WindowProcedure procedure;
    RECT rect;
    bool needs_paint;   // a paint message is queued or due
    void* native;       // the backend's own window object
};

// True while `window` is a live window of this process.
bool window_is_live(const Window* window);

// The picture on the screen must be shown again (the window moved or was exposed).
void display_invalidate();

// A Frame's picture as the conversion to 32-bit pixels takes it, to be written at `dst`
// with rows `dst_pitch` bytes apart: blit::indexed_to_xrgb for 8 bits, through the
// frame's palette, or blit::rgb16_to_xrgb for 16.
blit::BlitInfo frame_conversion(const Frame& frame, uint8_t* dst, int32_t dst_pitch);

// The backend has turned its pending events into messages and input: key presses older
// than the previous such turn are forgotten.
void input_events_taken();

} // namespace platform
