// State shared by the web backend's files. The backend runs inside a page (web/page/)
// that made the canvas, loads the data and starts the program; the frame loop runs as
// it does on the desktop and gives the browser its turn through Asyncify (a pass that
// waits sleeps, a pass that does not waits for the frame that shows its picture, or
// sleeps a refresh's time on a still screen, which soon rests until something comes in).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend/backend.h"

namespace platform {
namespace web {

void fill_window_driver(WindowDriver& driver);
void fill_clock_driver(ClockDriver& driver);
void fill_display_driver(DisplayDriver& driver);
void fill_input_driver(InputDriver& driver);
void fill_audio_driver(AudioDriver& driver);

// The page asked for a virtual clock (its ?clock=virtual), as the headless backend's:
// waits take no real time, the sound output takes what that time holds (a capture hears
// it; nothing is played), and pictures go on the canvas without waiting for the frames
// that show them. The browser still gets a short turn every few milliseconds.
bool virtual_clock();
// Virtual time passed: the sound output takes the frames it holds.
void audio_time_passed(uint32_t ms);

// Gives the browser its turn until its next animation frame.
void wait_for_animation_frame();
// Gives the browser its turn for about `ms` milliseconds.
void sleep_ms(uint32_t ms);
// Gives the browser the turn of a pass that did not wait: until the frame that shows
// the picture just put on the canvas, or a refresh's time when there is none.
void give_turn();
// Something came in (input, a change of the window): a resting loop runs its next pass
// now, and the passes after it go at full pace.
void wake();
// Turns the program has given the browser so far (sleeps and waits for a frame).
uint32_t turns_given();
// A picture went on the canvas; it is shown once the next animation frame begins.
void picture_put();
// False from a picture put until the animation frame that shows it.
bool picture_shown();

// Sizes the canvas on the page to the browser window: the picture in whole multiples
// of its size where they fit, aspect kept, centred.
void layout_canvas();
// Screen pixels (CSS pixels) per picture pixel as the canvas is shown now.
double css_pixels_per_picture_pixel();
void toggle_fullscreen();

void remove_input_callbacks();

// What the page tells of the person (keys, the mouse, the focus, touch controls and
// gamepads) waits for the pump at the start of the next pass, as the desktop's events
// wait in their queue: the browser has its turns while a pass waits for its frame, and
// a key that came then counts for the next pass, which is the one a recording names.
void report_later(std::function<void()> report);
// The pump's part: what was told since the last pump goes into the key and mouse state,
// in the order it came.
void take_reports();

// The gamepads read now (the page calls in with what changed).
void poll_gamepads();
// The page has the keyboard (true) or lost it: the controls count only while it has.
void controls_focus(bool has_focus);
// No more reading of the gamepads: the program has ended.
void stop_controls();

} // namespace web
} // namespace platform
