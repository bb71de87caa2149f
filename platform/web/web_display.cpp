// The presenter: the picture goes through the palette into RGBA pixels, which are put
// on the page's canvas (a canvas of the picture's size, scaled by the browser without
// smoothing). At most one picture per animation frame: the browser shows no more. A
// picture identical to the one on the canvas is not put again: the picture screens
// redraw theirs every pass, and each put would cost the browser a repaint.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "platform/core/blit.h"
#include "platform/core/internal.h"
#include "platform/core/shown_picture.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

std::vector<uint32_t> rgba;  // the picture as the canvas takes it: bytes R, G, B, A
uint32_t rgba_palette[256] = {};
int canvas_width = 0;
int canvas_height = 0;
double shown_scale = 1.0;

// The picture on the canvas.
ShownPicture shown;

// A 0x00RRGGBB pixel as the canvas takes it: the bytes R, G, B, 255 in memory.
uint32_t canvas_pixel(uint32_t xrgb)
{
    return 0xFF000000u | ((xrgb & 0xFF) << 16) | (xrgb & 0xFF00) | ((xrgb >> 16) & 0xFF);
}

EM_JS(void, put_picture, (const uint32_t* pixels, int width, int height), {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const context = canvas.getContext('2d', {alpha: false});
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    if (Module.onPicture) {
        Module.onPicture();
    }
});

EM_JS(void, window_size, (double* width, double* height, double* pixel_ratio), {
    HEAPF64[width >> 3] = window.innerWidth;
    HEAPF64[height >> 3] = window.innerHeight;
    HEAPF64[pixel_ratio >> 3] = window.devicePixelRatio || 1;
});

EM_JS(void, desktop_size_js, (int* width, int* height), {
    HEAP32[width >> 2] = window.screen.width | 0;
    HEAP32[height >> 2] = window.screen.height | 0;
});

// The canvas's place on the page in CSS pixels; the page then places what goes around it.
EM_JS(void, place_canvas, (double left, double top, double width, double height), {
    const style = Module.canvas.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    if (Module.onLayout) {
        Module.onLayout();
    }
});

// A change of the pixel ratio alone (a zoom, the window moved to another screen) sends
// no resize: the page asks to hear when the ratio stops being the present one. Not every
// change is announced (an emulated one, one in a frame), so it also looks: once a second
// while passes run, and every few seconds while the frame loop rests on a still screen,
// where a look each second would be most of what the resting page costs.
EM_JS(void, follow_pixel_ratio, (), {
    let ratio = window.devicePixelRatio || 1;
    const changed = () => {
        if ((window.devicePixelRatio || 1) !== ratio) {
            ratio = window.devicePixelRatio || 1;
            Module._reef_web_relayout();
        }
    };
    const follow = () => {
        matchMedia('(resolution: ' + ratio + 'dppx)').addEventListener('change', () => {
            changed();
            follow();
        }, {once: true});
    };
    follow();
    const look = () => {
        changed();
        setTimeout(look, Module.reefWake ? 4000 : 1000);
    };
    setTimeout(look, 1000);
});

void close()
{
    rgba.clear();
    rgba.shrink_to_fit();
    shown.release();
}

bool set_mode(Window*, int width, int height, int, bool)
{
    canvas_width = width;
    canvas_height = height;
    layout_canvas();
    return true;
}

void (*default_desktop_size)(int& width, int& height) = nullptr;

void desktop_size(int& width, int& height)
{
    desktop_size_js(&width, &height);
    if (width <= 0 || height <= 0) {
        default_desktop_size(width, height);
    }
}

// On the virtual clock pictures go out as they are finished: no time passes waiting.
bool ready_to_present()
{
    return virtual_clock() || picture_shown();
}

// A finished picture waits, as a page flip does, for the next animation frame when one
// went on the canvas in this one already; the wait gives the browser its turn.
void wait_for_refresh()
{
    if (!virtual_clock() && !picture_shown()) {
        wait_for_animation_frame();
    }
}

void present(const Frame& frame)
{
    const size_t pixels = static_cast<size_t>(frame.area_width) * static_cast<size_t>(frame.area_height);
    if (pixels == 0 || shown.already_shown(frame)) {
        return;
    }
    if (rgba.size() != pixels || frame.width != frame.area_width || frame.height != frame.area_height) {
        rgba.assign(pixels, 0xFF000000u);
    }
    const int32_t pitch = frame.area_width * 4;
    uint32_t* first = rgba.data() + static_cast<size_t>(frame.y) * static_cast<size_t>(frame.area_width) +
                      static_cast<size_t>(frame.x);
    blit::BlitInfo conversion = frame_conversion(frame, reinterpret_cast<uint8_t*>(first), pitch);
    if (frame.bpp == 8) {
        // The shared conversion through a palette already in the canvas's byte order.
        for (int i = 0; i < 256; ++i) {
            rgba_palette[i] = canvas_pixel(frame.palette_rgb[i]);
        }
        conversion.palette_rgb = rgba_palette;
        blit::indexed_to_xrgb(conversion);
    } else {
        blit::rgb16_to_xrgb(conversion);
        for (int y = 0; y < frame.height; ++y) {
            uint32_t* row = first + static_cast<size_t>(y) * static_cast<size_t>(frame.area_width);
            for (int x = 0; x < frame.width; ++x) {
                row[x] = canvas_pixel(row[x]);
            }
        }
    }
    if (frame.area_width != canvas_width || frame.area_height != canvas_height) {
        canvas_width = frame.area_width;
        canvas_height = frame.area_height;
        layout_canvas();
    }
    put_picture(rgba.data(), frame.area_width, frame.area_height);
    picture_put();
}

void wait_vblank()
{
    if (!virtual_clock()) {
        wait_for_animation_frame();
    }
}

} // namespace

void layout_canvas()
{
    double width = 0.0;
    double height = 0.0;
    double ratio = 1.0;
    window_size(&width, &height, &ratio);
    if (canvas_width <= 0 || canvas_height <= 0 || width <= 0.0 || height <= 0.0 || ratio <= 0.0) {
        return;
    }
    // Placed as every presenter places its picture, in the device pixels of the screen:
    // its corner and size are whole device pixels, so every picture pixel covers the
    // same number of them.
    const Letterbox box = letterbox(canvas_width, canvas_height, static_cast<int>(std::floor(width * ratio)),
                                    static_cast<int>(std::floor(height * ratio)));
    shown_scale = box.scale / ratio;
    place_canvas(box.x / ratio, box.y / ratio, box.width / ratio, box.height / ratio);
}

double css_pixels_per_picture_pixel()
{
    return shown_scale > 0.0 ? shown_scale : 1.0;
}

void fill_display_driver(DisplayDriver& driver)
{
    // Opening, row pitch and 16-bit format stay the defaults'.
    static bool following = false;
    if (!following) {
        following = true;
        follow_pixel_ratio();
    }
    default_desktop_size = driver.desktop_size;
    driver.close = close;
    driver.set_mode = set_mode;
    driver.desktop_size = desktop_size;
    driver.ready_to_present = ready_to_present;
    driver.wait_for_refresh = wait_for_refresh;
    driver.present = present;
    driver.wait_vblank = wait_vblank;
}

} // namespace web
} // namespace platform

// The pixel ratio changed: the picture is placed again on the device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void reef_web_relayout()
{
    platform::web::layout_canvas();
    platform::display_invalidate();
    platform::web::wake();
}
