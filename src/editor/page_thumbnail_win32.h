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

// The 64 x 48 thumbnail of an object of the host's page, white around it:
// a windowed object paints itself, a windowless one is cut out of the
// host's page picture at box (its place in the page area). The picture is
// fitted without enlarging it and centred.
gfx::Image ObjectThumbnail(player::TAutoRunForm& host, model::TAuObject& obj,
                           const design::Box& box);

} // namespace orv::editor
