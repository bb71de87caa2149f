// The display service: devices, surfaces in system memory, palettes and clippers, the
// clipped fills and copies between surfaces, and the picture handed to the backend's
// presenter whenever the primary surface or its palette changed.
//
// How a frame reaches the screen. This is the one place that tells it whole; the
// pieces on the way point here.
//
// 1. The program draws into the back surface: locked, through `back_buffer`, for the
//    raster functions (gfx/raster.cpp and its neighbours write the memory directly), or
//    unlocked for fills, sprites, bitmaps and text, which come here as surface_fill and
//    surface_blt (their pixel loops in blit.cpp). Nothing of it is on the screen yet.
// 2. The flip makes it the picture (DDraw_Flip, gfx/display.cpp). Full screen,
//    surface_flip swaps the pixel memory of the primary and back surfaces; in a window,
//    the back surface is copied into the primary at the window's place. The primary
//    surface unlocked after the program drew straight into it is a finished picture
//    too (a wipe drawn step by step).
// 3. Pacing. A flip or that unlock goes out as a page flip does, at most one picture a
//    refresh of the display: show_finished calls the backend's wait_for_refresh, which
//    sleeps until the previous picture has had its refresh (the SDL backend from the
//    display's rate, the page from its animation frames; headless never waits, as
//    virtual time must not pass for a picture nobody sees), then presents. A program
//    that draws faster than the screen shows waits there. Every other change of the
//    primary (a fill or copy into it, the windowed flip's copy, a change of its palette)
//    only marks the device dirty; display_service, called at every message taken
//    (window.cpp) and every wait (clock.cpp), presents it once the backend is
//    ready_to_present.
// 4. The picture handed over. visible_frame describes what is on the screen as a Frame
//    (platform/backend/backend.h): the primary's pixels, or the window's part of them,
//    their pitch and depth, and the device palette as 0x00RRGGBB entries, kept beside
//    the palette's own entries whenever they change, so presenting converts nothing
//    but the pixels.
// 5. The palette conversion and the present are the backend's present: it runs the
//    picture through those entries (blit::indexed_to_xrgb; 16-bit pictures through
//    blit::rgb16_to_xrgb) straight into what it shows. The SDL backend
//    (platform/sdl/sdl_display.cpp) leaves out a picture identical to the one on the
//    screen, converts into a streaming texture and draws it letterboxed (letterbox(),
//    below); the page (platform/web/web_display.cpp) puts it on its canvas. Headless
//    presents nothing: display_capture converts the same Frame when a screenshot is
//    asked for (--shot, platform/core/png_writer.cpp).
//
// So a palette change shows without a pixel redrawn: the next present converts the same
// indices through the new entries.
#include "platform/core/display.h"

#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/blit.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"
#include "platform/core/internal.h"

namespace platform {

struct DisplayDevice {
    Window* window;
    bool fullscreen;
    bool mode_set;
    int width;
    int height;
    int bpp;
    Surface* primary;  // not a reference: the primary's release clears it
    bool dirty;
};

struct Palette {
    int refs;
    PALETTEENTRY entries[256];
    uint32_t rgb[256];  // entries as 0x00RRGGBB, what the presenter looks up
};

struct Clipper {
    int refs;         // the program's references: its handle is live while it holds one
    int attachments;  // surfaces it is attached to, which keep it until they let it go
    std::vector<RECT> rects;
    RECT bounds;
    Window* window;  // clip to this window instead of the list
};

struct Surface {
    int refs;
    DisplayDevice* device;
    int width;
    int height;
    int bpp;
    int32_t pitch;
    uint8_t* pixels;
    bool has_key;
    uint32_t key;
    int locks;
    bool is_primary;
    Palette* palette;
    Clipper* clipper;
    Surface* back;  // a flipping primary's back buffer (one reference held)
};

namespace {

constexpr int max_surface_side = 16384;

Handles handles;
DisplayDevice* shown_device = nullptr;  // the device whose primary is on the screen

uint32_t entry_rgb(const PALETTEENTRY& e)
{
    return (static_cast<uint32_t>(e.peRed) << 16) | (static_cast<uint32_t>(e.peGreen) << 8) | e.peBlue;
}

bool visible_frame(Frame& frame);

// A change of the primary shows at the next present: when the picture is finished, or at
// the next message or wait, whichever comes first.
void mark_dirty(Surface* surface)
{
    if (surface->is_primary && handles.live(surface->device) != nullptr) {
        surface->device->dirty = true;
    }
}

void present_now(DisplayDevice* device)
{
    Frame frame{};
    if (!visible_frame(frame)) {
        return;
    }
    device->dirty = false;
    drivers().display.present(frame);
}

// A finished picture (a flip, or the primary released after the program drew into it)
// goes out as a page flip does: at most one a refresh. A program that draws faster than
// the screen shows waits here, as it would for the flip, instead of keeping a core busy
// with pictures nobody sees.
void show_finished(Surface* primary)
{
    mark_dirty(primary);
    DisplayDevice* device = handles.live(shown_device);
    if (device == nullptr || device->primary != primary || !device->dirty) {
        return;
    }
    drivers().display.wait_for_refresh();
    present_now(device);
}

Surface* new_surface(DisplayDevice* device, int width, int height, int bpp)
{
    if (width <= 0 || height <= 0 || width > max_surface_side || height > max_surface_side) {
        return nullptr;
    }
    const int row_bytes = width * (bpp / 8);
    const int32_t pitch = std::max(row_bytes, drivers().display.pitch_for_row(row_bytes));
    const size_t bytes = (static_cast<size_t>(pitch) * static_cast<size_t>(height) + 63) & ~static_cast<size_t>(63);
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
    if (pixels == nullptr) {
        return nullptr;
    }
    std::memset(pixels, 0, bytes);
    auto* surface = new Surface{};
    surface->refs = 1;
    surface->device = device;
    surface->width = width;
    surface->height = height;
    surface->bpp = bpp;
    surface->pitch = pitch;
    surface->pixels = pixels;
    handles.add(surface);
    return surface;
}

void release_palette(Palette* palette)
{
    if (--palette->refs == 0) {
        handles.remove(palette);
        delete palette;
    }
}

// A surface lets go of its clipper; the last holder frees it.
void detach_clipper(Clipper* clipper)
{
    if (--clipper->attachments == 0 && clipper->refs == 0) {
        delete clipper;
    }
}

bool intersect(RECT& a, const RECT& b)
{
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a.left < a.right && a.top < a.bottom;
}

// The rectangles a write into `surface` is limited to: its clipper's, or the whole surface.
void clip_rects(const Surface* surface, std::vector<RECT>& out)
{
    const RECT whole{0, 0, surface->width, surface->height};
    out.clear();
    const Clipper* clipper = surface->clipper;
    if (clipper == nullptr) {
        out.push_back(whole);
        return;
    }
    if (clipper->window != nullptr) {
        RECT r{};
        if (window_rect(clipper->window, r) && intersect(r, whole)) {
            out.push_back(r);
        }
        return;
    }
    for (RECT r : clipper->rects) {
        if (intersect(r, whole)) {
            out.push_back(r);
        }
    }
}

// Whole rows of a surface are one run, the padding between them being ours too: a
// `width` x `height` block that spans them becomes a single row (when rows are apart
// by whole pixels).
void join_whole_rows(const Surface* s, int& width, int& height)
{
    const int bytes_pp = s->bpp / 8;
    if (s->pitch % bytes_pp == 0) {
        const std::ptrdiff_t row_pixels = bytes_pp == 2 ? blit::pitch16(s->pitch) : s->pitch;
        width = static_cast<int>((height - 1) * row_pixels + width);
        height = 1;
    }
}

uint8_t* pixel_at(const Surface* s, int x, int y)
{
    return s->pixels + static_cast<std::ptrdiff_t>(y) * s->pitch + x * (s->bpp / 8);
}

void fill_rect(Surface* s, const RECT& r, uint32_t color)
{
    uint8_t* dst = pixel_at(s, r.left, r.top);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    if (width == s->width) {
        join_whole_rows(s, width, height);
    }
    if (s->bpp == 8) {
        blit::fill8(dst, s->pitch, width, height, static_cast<uint8_t>(color));
    } else {
        blit::fill16(dst, s->pitch, width, height, static_cast<uint16_t>(color));
    }
}

thread_local std::vector<RECT> scratch_rects;
thread_local std::vector<int32_t> scratch_map;
thread_local std::vector<uint8_t> scratch_copy;

} // namespace

// --- Device -------------------------------------------------------------------

DisplayDevice* display_create()
{
    if (fault_should_fail("display.create") || !drivers().display.open()) {
        return nullptr;
    }
    auto* device = new DisplayDevice{};
    handles.add(device);
    return device;
}

bool display_set_cooperative_level(DisplayDevice* device, Window* window, bool fullscreen)
{
    if (handles.live(device) == nullptr || !window_is_live(window) || fault_should_fail("display.cooperative_level")) {
        return false;
    }
    device->window = window;
    device->fullscreen = fullscreen;
    return true;
}

bool display_set_mode(DisplayDevice* device, int width, int height, int bpp)
{
    if (handles.live(device) == nullptr || device->window == nullptr || (bpp != 8 && bpp != 16) || width <= 0 ||
        height <= 0 || width > max_surface_side || height > max_surface_side ||
        fault_should_fail("display.set_mode")) {
        return false;
    }
    if (!drivers().display.set_mode(device->window, width, height, bpp, device->fullscreen)) {
        return false;
    }
    device->width = width;
    device->height = height;
    device->bpp = bpp;
    device->mode_set = true;
    return true;
}

void display_wait_vblank(DisplayDevice* device)
{
    if (handles.live(device) != nullptr) {
        drivers().display.wait_vblank();
    }
}

void display_release(DisplayDevice* device)
{
    if (handles.live(device) == nullptr) {
        return;
    }
    if (shown_device == device) {
        shown_device = nullptr;
    }
    if (device->primary != nullptr) {
        device->primary->device = nullptr;
    }
    handles.remove(device);
    delete device;
    drivers().display.close();
}

// --- Surfaces -----------------------------------------------------------------

Surface* display_create_primary(DisplayDevice* device, bool flipping, int bpp)
{
    if (handles.live(device) == nullptr || device->primary != nullptr || fault_should_fail("surface.create_primary")) {
        return nullptr;
    }
    int width = device->width;
    int height = device->height;
    if (device->fullscreen) {
        if (!device->mode_set) {
            return nullptr;
        }
        bpp = device->bpp;
    } else {
        if (bpp != 8 && bpp != 16) {
            return nullptr;
        }
        display_desktop_size(width, height);
        device->bpp = bpp;
    }
    Surface* primary = new_surface(device, width, height, bpp);
    if (primary == nullptr) {
        return nullptr;
    }
    primary->is_primary = true;
    if (flipping && device->fullscreen) {
        primary->back = new_surface(device, width, height, bpp);
        if (primary->back == nullptr) {
            surface_release(primary);
            return nullptr;
        }
    }
    device->primary = primary;
    device->dirty = true;
    shown_device = device;
    return primary;
}

Surface* display_create_surface(DisplayDevice* device, int width, int height, uint32_t mem_flags)
{
    (void)mem_flags;  // all surfaces live in system memory
    if (handles.live(device) == nullptr || fault_should_fail("surface.create")) {
        return nullptr;
    }
    const int bpp = device->bpp != 0 ? device->bpp : 8;
    return new_surface(device, width, height, bpp);
}

Surface* surface_get_back_buffer(Surface* primary)
{
    if (handles.live(primary) == nullptr || primary->back == nullptr || fault_should_fail("surface.back_buffer")) {
        return nullptr;
    }
    ++primary->back->refs;
    return primary->back;
}

int surface_pixel_format(Surface* surface)
{
    if (handles.live(surface) == nullptr || fault_should_fail("surface.pixel_format")) {
        return 0;
    }
    return surface->bpp == 16 ? drivers().display.reported_16bit_format() : surface->bpp;
}

bool surface_set_color_key(Surface* surface, uint32_t key)
{
    if (handles.live(surface) == nullptr || fault_should_fail("surface.color_key")) {
        return false;
    }
    surface->has_key = true;
    surface->key = key;
    return true;
}

bool surface_lock(Surface* surface, LockInfo& info)
{
    if (handles.live(surface) == nullptr || fault_should_fail("surface.lock")) {
        return false;
    }
    ++surface->locks;
    info.pixels = surface->pixels;
    info.pitch = surface->pitch;
    info.width = surface->width;
    info.height = surface->height;
    return true;
}

bool surface_unlock(Surface* surface)
{
    if (handles.live(surface) == nullptr || surface->locks == 0) {
        return false;
    }
    --surface->locks;
    if (surface->locks == 0) {
        show_finished(surface);
    }
    return true;
}

bool surface_size(Surface* surface, int& width, int& height)
{
    if (handles.live(surface) == nullptr) {
        return false;
    }
    width = surface->width;
    height = surface->height;
    return true;
}

bool surface_fill(Surface* surface, const RECT* rect, uint32_t color)
{
    if (handles.live(surface) == nullptr || fault_should_fail("surface.fill")) {
        return false;
    }
    RECT target = rect != nullptr ? *rect : RECT{0, 0, surface->width, surface->height};
    if (target.right <= target.left || target.bottom <= target.top) {
        return false;
    }
    clip_rects(surface, scratch_rects);
    for (const RECT& clip : scratch_rects) {
        RECT r = target;
        if (intersect(r, clip)) {
            fill_rect(surface, r, color);
        }
    }
    mark_dirty(surface);
    return true;
}

bool surface_blt(Surface* dst, const RECT* dst_rect, Surface* src, const RECT* src_rect, bool keyed)
{
    if (handles.live(dst) == nullptr || handles.live(src) == nullptr || dst->bpp != src->bpp ||
        fault_should_fail("surface.blt")) {
        return false;
    }
    const RECT d = dst_rect != nullptr ? *dst_rect : RECT{0, 0, dst->width, dst->height};
    const RECT s = src_rect != nullptr ? *src_rect : RECT{0, 0, src->width, src->height};
    if (d.right <= d.left || d.bottom <= d.top || s.right <= s.left || s.bottom <= s.top || s.left < 0 ||
        s.top < 0 || s.right > src->width || s.bottom > src->height) {
        return false;
    }
    const int dw = d.right - d.left;
    const int dh = d.bottom - d.top;
    const int sw = s.right - s.left;
    const int sh = s.bottom - s.top;
    const bool stretched = dw != sw || dh != sh;
    const bool use_key = keyed && src->has_key;
    const int bytes_pp = src->bpp / 8;
    const blit::Kernel kernel = blit::pick_kernel(bytes_pp, use_key, stretched);

    blit::BlitInfo info{};
    info.key = src->key;
    info.dst_pitch = dst->pitch;
    const uint8_t* source = pixel_at(src, s.left, s.top);
    int32_t source_pitch = src->pitch;
    // A copy within one surface reads from a snapshot of the source, so overlap is harmless.
    if (src == dst) {
        const int row_bytes = sw * bytes_pp;
        scratch_copy.resize(static_cast<size_t>(row_bytes) * static_cast<size_t>(sh));
        blit::BlitInfo snapshot{};
        snapshot.dst = scratch_copy.data();
        snapshot.dst_pitch = row_bytes;
        snapshot.src = source;
        snapshot.src_pitch = source_pitch;
        snapshot.width = sw;
        snapshot.height = sh;
        blit::pick_kernel(bytes_pp, false, false)(snapshot);
        source = scratch_copy.data();
        source_pitch = row_bytes;
    }
    info.src_pitch = source_pitch;
    // Whole rows on both sides with equal pitches are one block.
    const bool joinable = !use_key && !stretched && src != dst && sw == dst->width && source_pitch == dst->pitch;

    clip_rects(dst, scratch_rects);
    for (const RECT& clip : scratch_rects) {
        RECT r = d;
        if (!intersect(r, clip)) {
            continue;
        }
        info.dst = pixel_at(dst, r.left, r.top);
        info.width = r.right - r.left;
        info.height = r.bottom - r.top;
        if (stretched) {
            scratch_map.resize(static_cast<size_t>(info.width) + static_cast<size_t>(info.height));
            int32_t* xmap = scratch_map.data();
            int32_t* ymap = xmap + info.width;
            blit::stretch_map(xmap, r.left - d.left, info.width, dw, sw);
            blit::stretch_map(ymap, r.top - d.top, info.height, dh, sh);
            info.src = source;
            info.xmap = xmap;
            info.ymap = ymap;
        } else {
            info.src = source + static_cast<std::ptrdiff_t>(r.top - d.top) * source_pitch + (r.left - d.left) * bytes_pp;
            if (joinable && info.width == dst->width) {
                join_whole_rows(dst, info.width, info.height);
            }
        }
        kernel(info);
    }
    mark_dirty(dst);
    return true;
}

bool surface_flip(Surface* primary)
{
    if (handles.live(primary) == nullptr || primary->back == nullptr || primary->locks != 0 ||
        primary->back->locks != 0 || fault_should_fail("surface.flip")) {
        return false;
    }
    std::swap(primary->pixels, primary->back->pixels);
    show_finished(primary);
    return true;
}

bool surface_attach_palette(Surface* surface, Palette* palette)
{
    if (handles.live(surface) == nullptr || handles.live(palette) == nullptr ||
        fault_should_fail("surface.attach_palette")) {
        return false;
    }
    ++palette->refs;
    if (surface->palette != nullptr) {
        release_palette(surface->palette);
    }
    surface->palette = palette;
    mark_dirty(surface);
    return true;
}

bool surface_palette_entries(Surface* surface, PALETTEENTRY* entries)
{
    if (handles.live(surface) == nullptr || entries == nullptr) {
        return false;
    }
    const Palette* palette = surface->palette;
    if (palette == nullptr && handles.live(surface->device) != nullptr &&
        surface->device->primary != nullptr) {
        palette = surface->device->primary->palette;
    }
    if (palette == nullptr) {
        return false;
    }
    std::memcpy(entries, palette->entries, sizeof palette->entries);
    return true;
}

bool surface_attach_clipper(Surface* surface, Clipper* clipper)
{
    if (handles.live(surface) == nullptr || (clipper != nullptr && handles.live(clipper) == nullptr) ||
        fault_should_fail("surface.attach_clipper")) {
        return false;
    }
    if (clipper != nullptr) {
        ++clipper->attachments;
    }
    if (surface->clipper != nullptr) {
        detach_clipper(surface->clipper);
    }
    surface->clipper = clipper;
    return true;
}

bool surface_release(Surface* surface)
{
    if (handles.live(surface) == nullptr) {
        return false;
    }
    if (--surface->refs > 0) {
        return true;
    }
    handles.remove(surface);
    if (surface->palette != nullptr) {
        release_palette(surface->palette);
    }
    if (surface->clipper != nullptr) {
        detach_clipper(surface->clipper);
    }
    if (surface->back != nullptr) {
        surface_release(surface->back);
    }
    if (surface->is_primary && handles.live(surface->device) != nullptr) {
        surface->device->primary = nullptr;
    }
    std::free(surface->pixels);
    delete surface;
    return true;
}

// --- Palettes -----------------------------------------------------------------

Palette* display_create_palette(DisplayDevice* device, const PALETTEENTRY* entries, bool all_entries)
{
    (void)all_entries;  // every entry of our palettes is the program's
    if (handles.live(device) == nullptr || entries == nullptr || fault_should_fail("palette.create")) {
        return nullptr;
    }
    auto* palette = new Palette{};
    palette->refs = 1;
    for (int i = 0; i < 256; ++i) {
        palette->entries[i] = entries[i];
        palette->rgb[i] = entry_rgb(entries[i]);
    }
    handles.add(palette);
    return palette;
}

bool palette_set_entries(Palette* palette, int first, int count, const PALETTEENTRY* entries)
{
    if (handles.live(palette) == nullptr || entries == nullptr || first < 0 || count < 0 || first + count > 256 ||
        fault_should_fail("palette.set_entries")) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        palette->entries[first + i] = entries[i];
        palette->rgb[first + i] = entry_rgb(entries[i]);
    }
    if (shown_device != nullptr && shown_device->primary != nullptr && shown_device->primary->palette == palette) {
        mark_dirty(shown_device->primary);
    }
    return true;
}

bool palette_get_entries(Palette* palette, int first, int count, PALETTEENTRY* entries)
{
    if (handles.live(palette) == nullptr || entries == nullptr || first < 0 || count < 0 || first + count > 256 ||
        fault_should_fail("palette.get_entries")) {
        return false;
    }
    std::memcpy(entries, palette->entries + first, sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    return true;
}

void palette_release(Palette* palette)
{
    if (handles.live(palette) != nullptr) {
        release_palette(palette);
    }
}

// --- Clippers -----------------------------------------------------------------

Clipper* display_create_clipper(DisplayDevice* device)
{
    if (handles.live(device) == nullptr || fault_should_fail("clipper.create")) {
        return nullptr;
    }
    auto* clipper = new Clipper{};
    clipper->refs = 1;
    handles.add(clipper);
    return clipper;
}

bool clipper_set_clip_list(Clipper* clipper, const RECT* rects, int count, const RECT& bounds)
{
    if (handles.live(clipper) == nullptr || count < 0 || (count > 0 && rects == nullptr) ||
        fault_should_fail("clipper.set_clip_list")) {
        return false;
    }
    clipper->rects.assign(rects, rects + count);
    clipper->bounds = bounds;
    clipper->window = nullptr;
    return true;
}

bool clipper_set_window(Clipper* clipper, Window* window)
{
    if (handles.live(clipper) == nullptr || !window_is_live(window) || fault_should_fail("clipper.set_window")) {
        return false;
    }
    clipper->window = window;
    return true;
}

int clipper_get_clip_list(Clipper* clipper, RECT* rects, int capacity, RECT* bounds)
{
    if (handles.live(clipper) == nullptr) {
        return 0;
    }
    const int count = static_cast<int>(clipper->rects.size());
    for (int i = 0; i < count && i < capacity; ++i) {
        rects[i] = clipper->rects[static_cast<size_t>(i)];
    }
    if (bounds != nullptr) {
        *bounds = clipper->bounds;
    }
    return count;
}

// The program's last reference ends the handle at once, so a second release is refused
// rather than taking the reference of a surface that still clips by it.
bool clipper_release(Clipper* clipper)
{
    if (handles.live(clipper) == nullptr) {
        return false;
    }
    if (--clipper->refs == 0) {
        handles.remove(clipper);
        if (clipper->attachments == 0) {
            delete clipper;
        }
    }
    return true;
}

// --- The visible picture ------------------------------------------------------

void display_desktop_size(int& width, int& height)
{
    drivers().display.desktop_size(width, height);
}

Letterbox letterbox(int picture_width, int picture_height, int output_width, int output_height)
{
    Letterbox box{0, 0, output_width, output_height, 1.0};
    if (picture_width <= 0 || picture_height <= 0 || output_width <= 0 || output_height <= 0) {
        return box;
    }
    const int whole = std::min(output_width / picture_width, output_height / picture_height);
    if (whole >= 1) {
        box.width = picture_width * whole;
        box.height = picture_height * whole;
        box.scale = whole;
    } else if (static_cast<int64_t>(output_width) * picture_height <
               static_cast<int64_t>(output_height) * picture_width) {
        box.height = static_cast<int>(static_cast<int64_t>(output_width) * picture_height / picture_width);
        box.scale = static_cast<double>(output_width) / picture_width;
    } else {
        box.width = static_cast<int>(static_cast<int64_t>(output_height) * picture_width / picture_height);
        box.scale = static_cast<double>(output_height) / picture_height;
    }
    box.x = (output_width - box.width) / 2;
    box.y = (output_height - box.height) / 2;
    return box;
}

namespace {

// What is on the screen now: the primary of a full-screen display, or the window's
// part of a windowed one (parts of the window off the desktop stay black).
bool visible_frame(Frame& frame)
{
    DisplayDevice* device = handles.live(shown_device);
    if (device == nullptr || device->primary == nullptr) {
        return false;
    }
    const Surface* primary = device->primary;
    RECT area{0, 0, primary->width, primary->height};
    if (!device->fullscreen && !window_rect(device->window, area)) {
        return false;
    }
    static const uint32_t black[256] = {};
    frame.area_width = area.right - area.left;
    frame.area_height = area.bottom - area.top;
    frame.bpp = primary->bpp;
    frame.format_555 = primary->bpp == 16 && drivers().display.reported_16bit_format() == 15;
    frame.palette_rgb = primary->palette != nullptr ? primary->palette->rgb : black;
    frame.pitch = primary->pitch;
    RECT shown = area;
    if (!intersect(shown, RECT{0, 0, primary->width, primary->height})) {
        frame.pixels = primary->pixels;
        frame.width = 0;
        frame.height = 0;
        frame.x = 0;
        frame.y = 0;
        return true;
    }
    frame.pixels = pixel_at(primary, shown.left, shown.top);
    frame.width = shown.right - shown.left;
    frame.height = shown.bottom - shown.top;
    frame.x = shown.left - area.left;
    frame.y = shown.top - area.top;
    return true;
}

} // namespace

blit::BlitInfo frame_conversion(const Frame& frame, uint8_t* dst, int32_t dst_pitch)
{
    blit::BlitInfo info{};
    info.dst = dst;
    info.dst_pitch = dst_pitch;
    info.src = frame.pixels;
    info.src_pitch = frame.pitch;
    info.width = frame.width;
    info.height = frame.height;
    info.palette_rgb = frame.palette_rgb;
    info.format_555 = frame.format_555;
    return info;
}

bool display_visible_size(int& width, int& height)
{
    Frame frame{};
    if (!visible_frame(frame)) {
        return false;
    }
    width = frame.area_width;
    height = frame.area_height;
    return true;
}

bool display_capture(uint8_t* rgb, int width, int height)
{
    Frame frame{};
    if (rgb == nullptr || !visible_frame(frame) || width != frame.area_width || height != frame.area_height) {
        return false;
    }
    std::memset(rgb, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    std::vector<uint32_t> row(static_cast<size_t>(frame.width));
    for (int y = 0; y < frame.height; ++y) {
        blit::BlitInfo conversion = frame_conversion(frame, reinterpret_cast<uint8_t*>(row.data()), 0);
        conversion.src = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        conversion.height = 1;
        if (frame.bpp == 8) {
            blit::indexed_to_xrgb(conversion);
        } else {
            blit::rgb16_to_xrgb(conversion);
        }
        uint8_t* out = rgb + (static_cast<size_t>(frame.y + y) * static_cast<size_t>(width) + static_cast<size_t>(frame.x)) * 3;
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t pixel = row[static_cast<size_t>(x)];
            out[x * 3 + 0] = static_cast<uint8_t>(pixel >> 16);
            out[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
            out[x * 3 + 2] = static_cast<uint8_t>(pixel);
        }
    }
    return true;
}

void display_invalidate()
{
    if (DisplayDevice* device = handles.live(shown_device)) {
        device->dirty = true;
    }
}

void display_service()
{
    DisplayDevice* device = handles.live(shown_device);
    // A primary surface locked by the program may be changing under its pointer (a
    // wipe drawn step by step into it), so it counts as changed whenever it is locked.
    const bool changing = device != nullptr && device->primary != nullptr && device->primary->locks > 0;
    if (device == nullptr || !(device->dirty || changing) || !drivers().display.ready_to_present()) {
        return;
    }
    present_now(device);
}

} // namespace platform
