#include "maker/extensions/layer_mask_extensions.h"

#include <cstdint>

bool LayerMaskExtensions::Contains(int mask, int layer) {
    // Keeping the low five bits is the modulo for negative numbers too, and
    // keeps the shift defined.
    const unsigned bit = static_cast<unsigned>(layer) & 31u;
    return (static_cast<uint32_t>(mask) >> bit) & 1u;
}
