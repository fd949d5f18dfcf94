// The effect the text-renderer benchmarks draw with: shadow (blur 80,
// alpha 70, offset 2, 2), outline and a blue-to-orange gradient.
#pragma once

#include "fxtext/effect.h"

namespace orv::fx {

inline TFxEffect ShadowOutlineGradient() {
    TFxEffect e;
    e.Shadow.Enabled = true;
    e.Outline = true;
    e.Gradual.Enabled = true;
    e.Gradual.StartColor = 0x0000FF;
    e.Gradual.EndColor = 0xFF8000;
    return e;
}

} // namespace orv::fx
