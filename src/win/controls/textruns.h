// Text in any script through GDI: a line is measured and drawn with the
// font selected in the DC where that font has the characters, and with a
// fallback font where it does not, so that Japanese typed into a caption in
// Arial, or Hebrew next to a Japanese font, shows its own glyphs and not
// boxes. Which characters a font has comes from its character map; a
// fallback is looked for first among the fonts the platform picks for the
// script's character set (what a stored charset such as SHIFTJIS_CHARSET
// selects), then among well-known faces, then among every installed face.
// Right-to-left runs are put in visual order across fonts.
//
// When the DC's font has every character, each function does exactly what
// the plain GDI call does.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace orv::win {

// One piece of a line drawn with one font.
struct TextRun {
    size_t begin = 0, end = 0; // UTF-16 offsets into the line
    HFONT font = nullptr;      // null: the DC's own font
    int width = 0;
    int ascent = 0;
    // Characters outside the basic plane are drawn by glyph through the
    // platform's shaping engine (plain GDI output does not map surrogate
    // pairs everywhere).
    bool shaped = false;
};

// A line cut into runs, in visual order from the left.
struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
    int ascent = 0;
    int height = 0;
    // One run in the DC's own font with no pair of surrogates: the plain
    // GDI calls draw it.
    bool plain = true;
};

// The runs of one line (no line breaks in it) for the DC's current font.
TextLine LayOutLine(HDC dc, std::wstring_view text);

// Whether the DC's font has a glyph for every character of text (control
// characters and spaces count as present).
bool FontHasAllChars(HDC dc, std::wstring_view text);

// GetTextExtentPoint32W with fallback fonts: the width of all runs, the
// height from the highest ascent to the lowest descent.
SIZE TextExtentFallback(HDC dc, std::wstring_view text);

// ExtTextOutW(dc, x, y, options, clip, text) with fallback fonts, for
// options 0, ETO_CLIPPED and ETO_OPAQUE, honouring the DC's text alignment
// and the font's escapement. Runs share one baseline.
bool TextOutFallback(HDC dc, int x, int y, std::wstring_view text, UINT options = 0,
                     const RECT* clip = nullptr);

// DrawTextW with fallback fonts, for what the controls use: left, centre
// or right alignment, DT_SINGLELINE with DT_VCENTER or DT_BOTTOM,
// DT_WORDBREAK (breaking at spaces and around wide characters),
// DT_NOPREFIX or "&" prefixes, DT_EXPANDTABS, DT_CALCRECT and DT_NOCLIP.
// Returns the height of the text, as DrawTextW does.
int DrawTextFallback(HDC dc, std::wstring_view text, RECT& rect, UINT flags);

} // namespace orv::win
