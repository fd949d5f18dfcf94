// The thumbnail of the page a page host holds, as page templates store it.
#pragma once

#include "gfx/codecs.h"

namespace orv::player {
class TAutoRunForm;
}

namespace orv::editor {

// Paints the host's page area at its client size, without the design grid,
// into a 128 x 96 thumbnail.
gfx::Image PageThumbnail(player::TAutoRunForm& host);

} // namespace orv::editor
