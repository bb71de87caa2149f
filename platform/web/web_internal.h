// State shared by the web backend's files. The backend runs inside a page (web/page/)
// that made the canvas, loads the data and starts the program; the frame loop runs as
// it does on the desktop and gives the browser its turn through Asyncify (a pass that
// waits sleeps, a pass that does not waits for the next animation frame).
#pragma once

#include <cstdint>

#include "platform/backend/backend.h"

namespace platform {
namespace web {

void fill_window_driver(WindowDriver& driver);
void fill_clock_driver(ClockDriver& driver);
void fill_display_driver(DisplayDriver& driver);
void fill_input_driver(InputDriver& driver);
void fill_audio_driver(AudioDriver& driver);

// Animation frames the browser has begun since the page started (its refreshes).
uint32_t animation_frames();
// Gives the browser its turn until its next animation frame.
void wait_for_animation_frame();
// Gives the browser its turn for about `ms` milliseconds.
void sleep_ms(uint32_t ms);
// Turns the program has given the browser so far (sleeps and waits for a frame).
uint32_t turns_given();

// Sizes the canvas on the page to the browser window: the picture in whole multiples
// of its size where they fit, aspect kept, centred.
void layout_canvas();
// Screen pixels (CSS pixels) per picture pixel as the canvas is shown now.
double css_pixels_per_picture_pixel();
void toggle_fullscreen();

void remove_input_callbacks();

} // namespace web
} // namespace platform
