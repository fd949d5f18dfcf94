// The editor's pictures, drawn by our own code at any size: an icon for
// each kind of page object (tree nodes and palette buttons), the toolbar's
// pictures, the project and page icons of the page tree with their
// "unsaved" variants, and the product mark.
#pragma once

#include "gfx/codecs.h"
#include "model/kinds.h"

namespace orv::editor {

enum class Glyph {
    Project,
    ProjectModified,
    Page,
    PageModified,
    Wizard,
    Open,
    Save,
    SaveTest,
    Publish,
    Copy,
    Paste,
    AddPage,
    LoadTemplate,
    Preview,
    Select,
    Group, // a group of templates: a folder holding pages
    Mark,  // the product mark: a disc with a menu page on it
};
inline constexpr int kGlyphCount = static_cast<int>(Glyph::Mark) + 1;

// A size x size picture with straight alpha, transparent around the
// drawing, edges smoothed.
gfx::Image KindPicture(model::TAuObjectKind kind, int size);
gfx::Image GlyphPicture(Glyph glyph, int size);

} // namespace orv::editor
