// Internal to the graphics library: float positions to whole pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace gfx {

// Truncates toward zero as a plain cast does, but NaN gives 0 and anything beyond
// +-limit gives +-limit, so neither the conversion nor the arithmetic done with the
// result can overflow. `limit` is a whole number well inside int32 range.
inline int32_t truncate_within(float value, float limit)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value > limit) {
        return static_cast<int32_t>(limit);
    }
    if (value < -limit) {
        return -static_cast<int32_t>(limit);
    }
    return static_cast<int32_t>(value);
}

} // namespace gfx
