// Where the picture editor shows a picture: inside a 385 x 265 box, a
// preview area of at most 365 x 246. A smaller picture is drawn at its own
// size centred in that area; a larger one is stretched to fit, keeping its
// proportions.
#pragma once

#include "model/values.h"

namespace orv::editor::dialogs {

inline constexpr int kPreviewBoxWidth = 385, kPreviewBoxHeight = 265;
inline constexpr int kPreviewWidth = 365, kPreviewHeight = 246;

struct PreviewArea {
    int left = 0, top = 0, width = 0, height = 0;
    bool stretched = false; // the picture fills the area
};

// The area for a picture of width x height (both at least 1), in the box.
PreviewArea LayPreview(int width, int height);

// A PNG picture with a palette becomes a truecolour PNG with alpha of the
// same size: pixels that show the same over black and over white (the
// opaque ones) get alpha 255, all others alpha 0. True when the picture
// was such a PNG and was converted; other pictures are left alone.
bool ConvertPalettePng(model::TPicture& picture);

} // namespace orv::editor::dialogs
