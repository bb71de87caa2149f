// The application icon: the diver in a round porthole of sea, bubbles rising past it,
// sand below. Drawn on a canvas of the shared palette at four times the icon's size and
// averaged down 4 x 4, so edges and the dithered shading come out smooth and the round
// outline see-through, then written as RGBA PNG in each size the desktop asks for.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/png_writer.h"
#include "tools/make_assets/assets.h"
#include "tools/make_assets/diver.h"
#include "tools/make_assets/draw.h"

namespace assets {

namespace {

constexpr int supersample = 4;
constexpr int icon_sizes[] = {48, 128, 256};

// Creates every missing folder of `path`.
bool make_folders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "make_assets: cannot create %s\n", folder.c_str());
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

void draw_sea(Canvas& canvas, Vec centre, float radius)
{
    const float size = static_cast<float>(canvas.width);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d > 1.0f) {
                continue;
            }
            // Light from the surface above, fading with depth and toward the rim; two
            // slanted shafts of light.
            const float depth = (dy / radius + 1.0f) * 0.5f;
            float light = 0.92f - 0.62f * depth - 0.18f * d * d;
            const float shaft = dx / radius + 0.45f * depth;
            light += 0.10f * std::max(0.0f, 1.0f - std::fabs(shaft + 0.25f) * 9.0f) * (1.0f - depth);
            light += 0.07f * std::max(0.0f, 1.0f - std::fabs(shaft - 0.35f) * 12.0f) * (1.0f - depth);
            canvas.set(x, y, ramp_shade(water_ramp, light, x, y));
            // The sea floor: a gentle dune across the bottom of the porthole.
            const float floor = 0.62f + 0.07f * std::sin(dx / size * 9.0f + 0.8f);
            if (dy / radius > floor) {
                const float sand = 0.62f - 0.35f * (dy / radius - floor) / (1.0f - floor) - 0.12f * d;
                canvas.set(x, y, ramp_shade(sand_ramp, sand, x, y));
            }
        }
    }
}

void draw_bubble(Canvas& canvas, Vec centre, float radius)
{
    shade_ellipse(canvas, centre, radius, radius, bubble_ramp, 0.2f);
    shade_ellipse(canvas, centre + Vec{-radius * 0.35f, -radius * 0.35f}, radius * 0.28f, radius * 0.28f, bubble_ramp,
                  0.6f);
}

// The porthole's rim: a dark ring, with a glint of light on its upper left.
void draw_rim(Canvas& canvas, Vec centre, float outer, float inner)
{
    const float pi = 3.14159265f;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > outer || d < inner) {
                continue;
            }
            // Lit from the upper left like everything else: brighter where the ring
            // faces the light.
            const float facing = (-dx * 0.6f - dy * 0.8f) / d;
            const float across = (d - inner) / (outer - inner);
            const float light = 0.35f + 0.35f * facing + 0.25f * std::sin(across * pi);
            canvas.set(x, y, ramp_shade(steel_ramp, light, x, y));
        }
    }
}

Canvas draw_icon(int size)
{
    const int big = size * supersample;
    const float s = static_cast<float>(big);
    Canvas canvas(big, big);
    const Vec centre{s * 0.5f, s * 0.5f};
    const float outer = s * 0.48f;
    const float inner = s * 0.43f;
    draw_sea(canvas, centre, inner + 1.0f);

    // The diver, drawn apart and ringed with light so it stands out against the sea.
    Canvas diver(big, big);
    draw_diver(diver, Vec{s * 0.47f, s * 0.55f}, 1, DiverPose::glide, s / 92.0f);
    outline_art(diver, ramp_step(glass_ramp, 6));
    blit_keyed(canvas, diver, 0, 0);

    draw_bubble(canvas, Vec{s * 0.66f, s * 0.24f}, s * 0.030f);
    draw_bubble(canvas, Vec{s * 0.61f, s * 0.15f}, s * 0.040f);
    draw_rim(canvas, centre, outer, inner);
    return canvas;
}

// Averages each block of supersample x supersample canvas pixels into one RGBA pixel:
// transparent pixels count toward the alpha only, so the edge keeps its true colour.
std::vector<uint8_t> reduce(const Canvas& canvas, int size)
{
    const std::array<PALETTEENTRY, 256>& entries = shared_palette();
    constexpr int block = supersample * supersample;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int red = 0;
            int green = 0;
            int blue = 0;
            int opaque = 0;
            for (int j = 0; j < supersample; ++j) {
                for (int i = 0; i < supersample; ++i) {
                    const uint8_t index = canvas.at(x * supersample + i, y * supersample + j);
                    if (index == colour::transparent) {
                        continue;
                    }
                    const PALETTEENTRY& e = entries[index];
                    red += e.peRed;
                    green += e.peGreen;
                    blue += e.peBlue;
                    ++opaque;
                }
            }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            if (opaque > 0) {
                out[0] = static_cast<uint8_t>((red + opaque / 2) / opaque);
                out[1] = static_cast<uint8_t>((green + opaque / 2) / opaque);
                out[2] = static_cast<uint8_t>((blue + opaque / 2) / opaque);
                out[3] = static_cast<uint8_t>((opaque * 255 + block / 2) / block);
            }
        }
    }
    return rgba;
}

} // namespace

bool write_icons(const std::string& data_dir)
{
    for (const int size : icon_sizes) {
        const std::string folder =
            data_dir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        const std::string path = folder + "/reefdiver.png";
        if (!make_folders(folder)) {
            return false;
        }
        const std::vector<uint8_t> rgba = reduce(draw_icon(size), size);
        if (!platform::write_png_rgba(path.c_str(), rgba.data(), size, size)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace assets
