// What the screen shows of text in every script, for the tests that draw
// it: the table of strings, the ink of a drawn string (how wide, and the
// shape of its column profile), and the references drawn by the platform
// alone: the shaping engine in a face that has every glyph, plain
// DrawTextW in the stored font (boxes where it lacks glyphs), and "?".
#pragma once

#include "gfx/codecs.h"
#include "gfx/raster.h"
#include "gfx/textchars.h"
#include "model/values.h"
#include "support/pump.h"
#include "win/controls/drawing.h"

#include <windows.h>

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::test::scripts {

struct Script {
    const char* name;
    const char* text;
    uint8_t charset; // the stored font's character set
};

inline constexpr Script kScripts[] = {
    {"Polish", "Zażółć gęślą jaźń", DEFAULT_CHARSET},
    {"German", "Größe Übermaß", DEFAULT_CHARSET},
    {"French, combining accents", "e\u0301te\u0301 garc\u0327on", DEFAULT_CHARSET},
    {"Greek", "Καλημέρα κόσμε", DEFAULT_CHARSET},
    {"Russian", "Привет, мир", DEFAULT_CHARSET},
    {"Hebrew", "שלום עולם", DEFAULT_CHARSET},
    {"Arabic", "مرحبا بالعالم", DEFAULT_CHARSET},
    {"Japanese", "日本語のテキスト", DEFAULT_CHARSET},
    {"Chinese", "中文文本显示", DEFAULT_CHARSET},
    {"Korean", "한국어 텍스트", DEFAULT_CHARSET},
    {"Emoji outside the basic plane", "😀😁😊", DEFAULT_CHARSET},
    // A stored character set keeps choosing the platform's font for it:
    // Latin letters too are then drawn in that font.
    {"Japanese in a SHIFTJIS font", "Abc 日本語", SHIFTJIS_CHARSET},
    {"Russian in a RUSSIAN font", "Привет", RUSSIAN_CHARSET},
};
inline constexpr int kRows = static_cast<int>(std::size(kScripts));

inline constexpr int kPoints = 16;
inline constexpr int kRowHeight = 40;
inline constexpr int kColumnWidth = 380;

inline model::TFont FontOf(const Script& s) {
    model::TFont f = model::ArialFont(kPoints, 0, 0x000000);
    f.Charset = s.charset;
    return f;
}

inline std::wstring Wide(const std::string& utf8) {
    const std::u16string w = gfx::ToUtf16(utf8);
    return std::wstring(w.begin(), w.end());
}

// ---- ink

struct Ink {
    int left = -1, right = -1;   // inked columns, inclusive; -1 when none
    std::vector<double> columns; // darkness per column, left to right
    int Width() const { return left < 0 ? 0 : right - left + 1; }
};

// Ink of a 0x00RRGGBB picture (w pixels a row) inside a rectangle, against
// its background colour: how far each pixel is from it (0..1), summed per
// column. A column is inked when one of its pixels is far from it.
inline Ink InkOf(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1,
                 uint32_t back) {
    Ink ink;
    std::vector<double> cols;
    std::vector<bool> inked;
    for (int x = x0; x < x1; ++x) {
        double sum = 0;
        bool any = false;
        for (int y = y0; y < y1; ++y) {
            const uint32_t c = px[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
            int d = 0;
            for (int sh = 0; sh < 24; sh += 8)
                d = std::max(d, std::abs(static_cast<int>((c >> sh) & 0xFF) -
                                         static_cast<int>((back >> sh) & 0xFF)));
            sum += d / 255.0;
            any = any || d > 110;
        }
        cols.push_back(sum);
        inked.push_back(any);
    }
    for (size_t i = 0; i < cols.size(); ++i)
        if (inked[i]) {
            if (ink.left < 0)
                ink.left = static_cast<int>(i);
            ink.right = static_cast<int>(i);
        }
    if (ink.left >= 0)
        ink.columns.assign(cols.begin() + ink.left, cols.begin() + ink.right + 1);
    return ink;
}

// How alike two column profiles are: the correlation of both, smoothed over
// 3 columns (anti-aliasing moves edges by a pixel) and stretched to the
// longer one's length; 1 for the same shape.
inline double Likeness(const Ink& a, const Ink& b) {
    if (a.columns.empty() || b.columns.empty())
        return 0;
    const size_t n = std::max(a.columns.size(), b.columns.size());
    auto at = [n](const std::vector<double>& v, size_t i) {
        const size_t k = std::min(v.size() - 1, i * v.size() / n);
        double s = v[k];
        s += k > 0 ? v[k - 1] : 0;
        s += k + 1 < v.size() ? v[k + 1] : 0;
        return s;
    };
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += at(a.columns, i);
        mb += at(b.columns, i);
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        const double da = at(a.columns, i) - ma, db = at(b.columns, i) - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

inline gfx::Image ImageOf(const std::vector<uint32_t>& px, int w, int h) {
    gfx::Image img = gfx::MakeImage(w, h);
    for (size_t i = 0; i < px.size(); ++i)
        img.pixels[i] = 0xFF000000u | px[i];
    return img;
}

// ---- the references, drawn by plain GDI alone

// text drawn at (x, y) by the platform's shaping engine in the font
// selected in dc, with no fallback: plain GDI output does not draw
// characters outside the basic plane under every system.
inline void ShapedOut(HDC dc, int x, int y, const std::wstring& text) {
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int n = static_cast<int>(text.size());
    if (SUCCEEDED(ScriptStringAnalyse(dc, text.c_str(), n, n * 3 / 2 + 16, -1, SSA_GLYPHS, 0,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, &ssa))) {
        ScriptStringOut(ssa, x, y, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&ssa);
    }
}

// The pixels of text drawn black on white in the font selected in dc.
inline std::vector<uint32_t> Pixels(HDC dc, const std::wstring& text) {
    const int w = 200, h = 60;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    std::fill_n(static_cast<uint32_t*>(bits), w * h, 0xFFFFFFu);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ShapedOut(dc, 4, 4, text);
    GdiFlush();
    std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(dc, old);
    DeleteObject(bmp);
    return px;
}

// Whether the font selected in dc has a glyph for every character of text:
// each character drawn alone must differ from the font's missing-glyph box,
// drawn for an unassigned code point (U+0378) once per code point of the
// character.
inline bool FaceHasAll(HDC dc, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const size_t end = gfx::NextCharBoundary(utf8, i);
        const std::wstring one = Wide(utf8.substr(i, end - i));
        i = end;
        if (one == L" ")
            continue;
        const auto points = static_cast<size_t>(std::count_if(
            one.begin(), one.end(), [](wchar_t c) { return c < 0xDC00 || c > 0xDFFF; }));
        if (Pixels(dc, one) == Pixels(dc, std::wstring(points, L'\u0378')))
            return false;
    }
    return true;
}

inline int CALLBACK AddFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM p) {
    auto* v = reinterpret_cast<std::vector<std::wstring>*>(p);
    if (lf->lfFaceName[0] != L'@' && std::find(v->begin(), v->end(), lf->lfFaceName) == v->end())
        v->push_back(lf->lfFaceName);
    return 1;
}

// The face the reference is drawn in: the one the stored font selects when
// it has every glyph, otherwise the first installed face that has them.
// Empty when no installed face has them all.
inline std::wstring ReferenceFace(const LOGFONTW& stored, const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::wstring> faces;
    auto faceOf = [&](const LOGFONTW& lf) {
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, name);
        const bool all = FaceHasAll(dc, text);
        SelectObject(dc, old);
        DeleteObject(f);
        return std::make_pair(std::wstring(name), all);
    };
    auto [chosen, all] = faceOf(stored);
    if (!all && stored.lfCharSet == DEFAULT_CHARSET) {
        LOGFONTW any{};
        any.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc, &any, AddFace, reinterpret_cast<LPARAM>(&faces), 0);
        for (const std::wstring& face : faces) {
            LOGFONTW lf = stored;
            wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            auto [name, has] = faceOf(lf);
            if (has) {
                chosen = name;
                all = true;
                break;
            }
        }
    }
    DeleteDC(dc);
    return all ? chosen : std::wstring();
}

inline int shots = 0;

// text drawn black on white in a font, and its ink: by the shaping engine
// (the reference), or by plain DrawTextW (what the font alone shows).
inline Ink PlainInk(LOGFONTW lf, const std::wstring& text, bool shaped) {
    const int w = 600, h = 80;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    std::fill_n(static_cast<uint32_t*>(bits), w * h, 0xFFFFFFu);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT r{10, 10, w, h};
    if (shaped)
        ShapedOut(dc, 10, 10, text);
    else
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
    test::KeepShot(ImageOf(px, w, h), "scripts-reference-" + std::to_string(++shots));
    return InkOf(px, w, 0, 0, w, h, 0xFFFFFF);
}

// What the screen shows over a window's client area.
inline std::vector<uint32_t> ScreenOf(HWND hwnd, int w, int h) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    BitBlt(dc, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return px;
}

} // namespace orv::test::scripts
