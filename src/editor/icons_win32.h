// The editor's pictures as Windows images: icons with smooth edges and
// image lists for the page tree and the toolbar.
#pragma once

#include "editor/icons.h"
#include "win/controls/surface.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace orv::editor {

// An icon of picture (straight alpha kept); the caller destroys it.
using win::IconOf;
// The icon of a kind of page object at size x size pixels (palette buttons,
// tree nodes); the caller destroys it.
HICON KindIcon(model::TAuObjectKind kind, int size);

// The page tree's images: the project, the unsaved project, the page, the
// unsaved page, then one per kind in kind order.
inline constexpr int kTreeProjectImage = 0;
inline constexpr int kTreeProjectModifiedImage = 1;
inline constexpr int kTreePageImage = 2;
inline constexpr int kTreePageModifiedImage = 3;
inline int TreeKindImage(model::TAuObjectKind kind) {
    return 4 + static_cast<int>(kind);
}
HIMAGELIST MakeTreeImages(int size);
// The product logo, the mark followed by the name, height pixels high on a
// background of the given colour; the caller deletes it.
HBITMAP MakeLogoBitmap(int height, COLORREF background);

// An image list of the given glyphs in order.
HIMAGELIST MakeGlyphImages(std::initializer_list<Glyph> glyphs, int size);

// Adds a template to the end of a list view of thumbnails: its preview to
// the view's image list thumbs, whose images are width x height (white, the
// preview opaque at the top left, cut to the cell when it is larger, as
// another program's previews may be), and an item with its caption.
void AddTemplateItem(HWND list, HIMAGELIST thumbs, const std::string& caption,
                     const gfx::Image& preview, int width, int height);

} // namespace orv::editor
