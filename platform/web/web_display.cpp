// The presenter: the picture goes through the palette into RGBA pixels, which are put
// on the page's canvas (a canvas of the picture's size, scaled by the browser without
// smoothing). At most one picture per animation frame: the browser shows no more. A
// picture identical to the one on the canvas is not put again: the picture screens
// redraw theirs every pass, and each put would cost the browser a repaint.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "platform/core/blit.h"
#include "platform/core/internal.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

std::vector<uint32_t> rgba;  // the picture as the canvas takes it: bytes R, G, B, A
uint32_t rgba_palette[256] = {};
int canvas_width = 0;
int canvas_height = 0;
double shown_scale = 1.0;

// The picture on the canvas, as the frame that made it.
struct ShownPicture {
    bool valid;
    int x;
    int y;
    int width;
    int height;
    int area_width;
    int area_height;
    int bpp;
    bool format_555;
    uint32_t palette_rgb[256];
    std::vector<uint8_t> rows;  // width * bpp / 8 bytes a row, no padding
};
ShownPicture shown{};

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

// The C library's memcmp goes a byte at a time in WebAssembly; a still screen compares
// its whole picture every pass, so rows are compared 64 bytes at a time.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t size)
{
#ifdef __wasm_simd128__
    size_t at = 0;
    for (; at + 64 <= size; at += 64) {
        const v128_t differ = wasm_v128_or(
            wasm_v128_or(wasm_v128_xor(wasm_v128_load(a + at), wasm_v128_load(b + at)),
                         wasm_v128_xor(wasm_v128_load(a + at + 16), wasm_v128_load(b + at + 16))),
            wasm_v128_or(wasm_v128_xor(wasm_v128_load(a + at + 32), wasm_v128_load(b + at + 32)),
                         wasm_v128_xor(wasm_v128_load(a + at + 48), wasm_v128_load(b + at + 48))));
        if (wasm_v128_any_true(differ)) {
            return false;
        }
    }
    return std::memcmp(a + at, b + at, size - at) == 0;
#else
    return std::memcmp(a, b, size) == 0;
#endif
}

// True when `frame` is the picture on the canvas; else it becomes that picture. Each
// row is read once: compared, and copied only when it differs.
bool already_shown(const Frame& frame)
{
    const size_t row_bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.bpp / 8);
    const bool same_shape = shown.valid && shown.x == frame.x && shown.y == frame.y && shown.width == frame.width &&
                            shown.height == frame.height && shown.area_width == frame.area_width &&
                            shown.area_height == frame.area_height && shown.bpp == frame.bpp &&
                            shown.format_555 == frame.format_555;
    bool same = same_shape;
    if (!same_shape) {
        shown.valid = true;
        shown.x = frame.x;
        shown.y = frame.y;
        shown.width = frame.width;
        shown.height = frame.height;
        shown.area_width = frame.area_width;
        shown.area_height = frame.area_height;
        shown.bpp = frame.bpp;
        shown.format_555 = frame.format_555;
        shown.rows.assign(row_bytes * static_cast<size_t>(frame.height), 0);
    }
    if (frame.bpp == 8 && !same_bytes(reinterpret_cast<const uint8_t*>(shown.palette_rgb),
                                      reinterpret_cast<const uint8_t*>(frame.palette_rgb), sizeof shown.palette_rgb)) {
        std::memcpy(shown.palette_rgb, frame.palette_rgb, sizeof shown.palette_rgb);
        same = false;
    }
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* kept_row = shown.rows.data() + static_cast<size_t>(y) * row_bytes;
        const uint8_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        if (!same_shape || !same_bytes(kept_row, row, row_bytes)) {
            std::memcpy(kept_row, row, row_bytes);
            same = false;
        }
    }
    return same;
}

void close()
{
    rgba.clear();
    rgba.shrink_to_fit();
    shown.valid = false;
    shown.rows.clear();
    shown.rows.shrink_to_fit();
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

bool ready_to_present()
{
    return picture_shown();
}

// A finished picture waits, as a page flip does, for the next animation frame when one
// went on the canvas in this one already; the wait gives the browser its turn.
void wait_for_refresh()
{
    if (!picture_shown()) {
        wait_for_animation_frame();
    }
}

void present(const Frame& frame)
{
    const size_t pixels = static_cast<size_t>(frame.area_width) * static_cast<size_t>(frame.area_height);
    if (pixels == 0 || already_shown(frame)) {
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
    wait_for_animation_frame();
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
