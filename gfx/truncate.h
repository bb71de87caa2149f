// Internal to the graphics library: float positions to whole pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace gfx {

// Truncates toward zero as a plain cast does, but NaN gives 0 and anything beyond
// +-limit gives +-limit, so neither the conversion nor the arithmetic done with the
// result can overflow.
template <int32_t limit>
int32_t truncate_within(float value)
{
    constexpr float bound = static_cast<float>(limit);
    if (std::isnan(value)) {
        return 0;
    }
    if (value > bound) {
        return limit;
    }
    if (value < -bound) {
        return -limit;
    }
    return static_cast<int32_t>(value);
}

} // namespace gfx
