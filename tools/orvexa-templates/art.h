// The starter templates' pictures, drawn pixel by pixel with integer
// arithmetic only, so every build of the generator produces the same bytes.
// They share one palette of deep blue, sky blue and amber.
#pragma once

#include "gfx/codecs.h"

namespace orv::templates {

// Soft blue waves for a stretched page background.
gfx::Image WavesImage(int width, int height);
// A small seamless tile of faint diamonds (for a tiled background).
gfx::Image DiamondTileImage();
// A landscape placeholder for a page's picture area: sky, sun and hills.
gfx::Image LandscapeImage(int width, int height);
// A disc emblem with a transparent surround.
gfx::Image DiscImage(int size);
// A five-pointed amber star with a transparent surround.
gfx::Image StarImage(int size);

} // namespace orv::templates
