// Pictures checked against a hash of the picture once checked by eye. When the hash
// differs, the picture that was made is written as a PNG file beside the test, and the
// failure names it, so there is something to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

namespace reef_testing {

// FNV-1a over the low byte of each pixel (the palette index), row by row: a change of
// any index changes it.
uint64_t picture_hash(const std::vector<uint32_t>& pixels);

// Whether the `width` x `height` picture of palette indices hashes to `expected`. If
// not, writes it as `name`.png in the working folder, through `colours` (null: a
// palette that tells every index apart), and says so in the failure.
::testing::AssertionResult picture_has_hash(const std::vector<uint32_t>& pixels, int width, int height,
                                            uint64_t expected, const std::string& name,
                                            const PALETTEENTRY* colours = nullptr);

} // namespace reef_testing
