// The thumbnails that templates store: a whole page a page host holds, and
// one object shown by it.
#pragma once

#include "editor/design/geometry.h"
#include "gfx/codecs.h"

namespace orv::model {
class TAuObject;
}
namespace orv::player {
class TAutoRunForm;
}

namespace orv::editor {

// Paints the host's page area at its client size, without the design grid,
// into a 128 x 96 thumbnail.
gfx::Image PageThumbnail(player::TAutoRunForm& host);

// The 64 x 48 thumbnail of an object of a page, white around it: the
// object paints itself, a windowless one alone on backdrop (a stored
// colour; a light text may want a dark one). The picture is fitted without
// enlarging it and centred.
gfx::Image ObjectThumbnail(model::TAuObject& obj, int32_t backdrop = 0xFFFFFF);

} // namespace orv::editor
