#pragma once
// Layer masks are 32-bit sets of layer numbers.

class LayerMaskExtensions {
  public:
    /// True when the layer's bit is set in `mask`; the layer number is taken
    /// modulo 32 (layer 33 tests bit 1).
    static bool Contains(int mask, int layer);
};
