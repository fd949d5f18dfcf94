// The band over the part of a page that the window it plays in does not
// show: a page switched to in place keeps the size of the window it came
// into, so what lies right of or below that size is cut off when it plays.
#pragma once

#include <windows.h>

namespace orv::editor {

// The band's colour: hatching over the page, and the window's edge.
inline constexpr COLORREF kCutOffBandColor = RGB(220, 0, 0);

// Draws the band into dc, which holds the design window's client area:
// cut is how much of the page, in device pixels, lies beyond the window's
// right and bottom edges (zero for none).
void DrawCutOffBand(HDC dc, HWND designWindow, SIZE cut);

} // namespace orv::editor
