// Glyph sets for glyph files: every glyph empty unless given one, glyphs whose masks
// hold a pattern, and the set the native text service renders from its font.
#pragma once

#include "platform/core/glyph_file.h"

namespace reef_testing {

// 256 empty glyphs: no pixels, no advance.
platform::GlyphSet empty_glyph_set(int ascent = 12, int line_height = 16);

// A glyph of `width` x `height` with a diagonal pattern of set pixels.
platform::Glyph patterned_glyph(int left, int top, int width, int height, int advance);

// The 256 glyphs the native text service draws with; empty when its font is missing.
platform::GlyphSet rendered_glyph_set();

} // namespace reef_testing
