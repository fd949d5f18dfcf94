// Text in every script as the screen shows it: each string of a table is
// put on a page as an effect-text Label, a Button caption and a ListBox
// item, the page is captured from the screen, and every drawn string is
// held against the same text drawn by plain GDI in a face that has all its
// glyphs (the reference), against the plain drawing in the chosen font
// (boxes where that font lacks glyphs) and against as many "?" as the text
// has characters. The comparison is on ink: the width of the inked part and
// the shape of its column profile.
#include "gfx/textchars.h"
#include "win/controls/drawing.h"
#include "win/controls/page.h"

#include <gtest/gtest.h>

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::objects {
namespace {

using K = TAuObjectKind;
using test::Pump;
using test::TestPage;

struct Script {
    const char* name;
    const char* text;
    uint8_t charset; // the stored font's character set
};

constexpr Script kScripts[] = {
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
constexpr int kRows = static_cast<int>(std::size(kScripts));

constexpr int kPoints = 16;
constexpr int kRowHeight = 40;
constexpr int kColumnWidth = 380;

model::TFont FontOf(const Script& s) {
    model::TFont f = model::ArialFont(kPoints, 0, 0x000000);
    f.Charset = s.charset;
    return f;
}

std::wstring Wide(const std::string& utf8) {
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
Ink InkOf(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1, uint32_t back) {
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
double Likeness(const Ink& a, const Ink& b) {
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

gfx::Image ImageOf(const std::vector<uint32_t>& px, int w, int h) {
    gfx::Image img = gfx::MakeImage(w, h);
    for (size_t i = 0; i < px.size(); ++i)
        img.pixels[i] = 0xFF000000u | px[i];
    return img;
}

// ---- the references, drawn by plain GDI alone

// text drawn at (x, y) by the platform's shaping engine in the font
// selected in dc, with no fallback: plain GDI output does not draw
// characters outside the basic plane under every system.
void ShapedOut(HDC dc, int x, int y, const std::wstring& text) {
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int n = static_cast<int>(text.size());
    if (SUCCEEDED(ScriptStringAnalyse(dc, text.c_str(), n, n * 3 / 2 + 16, -1, SSA_GLYPHS, 0,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, &ssa))) {
        ScriptStringOut(ssa, x, y, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&ssa);
    }
}

// The pixels of text drawn black on white in the font selected in dc.
std::vector<uint32_t> Pixels(HDC dc, const std::wstring& text) {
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
bool FaceHasAll(HDC dc, const std::string& utf8) {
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

int CALLBACK AddFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM p) {
    auto* v = reinterpret_cast<std::vector<std::wstring>*>(p);
    if (lf->lfFaceName[0] != L'@' && std::find(v->begin(), v->end(), lf->lfFaceName) == v->end())
        v->push_back(lf->lfFaceName);
    return 1;
}

// The face the reference is drawn in: the one the stored font selects when
// it has every glyph, otherwise the first installed face that has them.
// Empty when no installed face has them all.
std::wstring ReferenceFace(const LOGFONTW& stored, const std::string& text) {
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

int shots = 0;

// text drawn black on white in a font, and its ink: by the shaping engine
// (the reference), or by plain DrawTextW (what the font alone shows).
Ink PlainInk(LOGFONTW lf, const std::wstring& text, bool shaped) {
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
std::vector<uint32_t> ScreenOf(HWND hwnd, int w, int h) {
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

TEST(Scripts, EveryScriptIsDrawnWithItsOwnGlyphsOnTheScreen) {
    const int pageW = 3 * kColumnWidth + 40, pageH = kRows * kRowHeight + 20;
    TestPage page(pageW, pageH);
    for (int i = 0; i < kRows; ++i) {
        const Script& s = kScripts[i];
        const int y = 10 + i * kRowHeight;
        TAuObject& label =
            page.Add(*page.root, K::Label, "Label" + std::to_string(i), 10, y, kColumnWidth, 34);
        auto& lp = label.As<model::LabelProps>();
        lp.Caption = s.text;
        lp.Font = FontOf(s);
        lp.Alignment = 0;
        lp.Effect = model::TFxEffect{};
        lp.Effect.Shadow.Enabled = false;
        lp.Effect.Texture.Enabled = false;
        TAuObject& button = page.Add(*page.root, K::Button, "Button" + std::to_string(i),
                                     20 + kColumnWidth, y, kColumnWidth, 34);
        auto& bp = button.As<model::ButtonProps>();
        bp.Caption = s.text;
        bp.Font = FontOf(s);
        TAuObject& list = page.Add(*page.root, K::ListBox, "List" + std::to_string(i),
                                   30 + 2 * kColumnWidth, y, kColumnWidth, 36);
        auto& ls = list.As<model::ListBoxProps>();
        ls.Font = FontOf(s);
        ls.ItemHeight = 30;
        ls.IconWidth = 0;
        model::TListBoxItem item;
        item.Name = "Item";
        item.Caption = s.text;
        ls.Items.push_back(item);
    }
    page.Build();
    Pump(200);
    const std::vector<uint32_t> screen = ScreenOf(page.host.Handle(), pageW, pageH);
    test::KeepShot(ImageOf(screen, pageW, pageH), "scripts-screen");

    for (int i = 0; i < kRows; ++i) {
        const Script& s = kScripts[i];
        const std::wstring text = Wide(s.text);
        const LOGFONTW stored = win::LogFontOf(FontOf(s));
        LOGFONTW ref = stored;
        const std::wstring face = ReferenceFace(stored, s.text);
        // The machine needs a font for every script of the table (CJK:
        // fonts-wqy-microhei; the rest: fonts-dejavu).
        ASSERT_FALSE(face.empty()) << s.name << ": no installed font has all its characters";
        wcsncpy(ref.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        ref.lfCharSet = DEFAULT_CHARSET;
        const Ink reference = PlainInk(ref, text, true);
        const Ink boxes = PlainInk(stored, text, false);
        const Ink questions = PlainInk(stored, std::wstring(gfx::CountChars(s.text), L'?'), false);
        ASSERT_GT(reference.Width(), 20) << s.name << ": the reference shows nothing";
        // The reference differs from the plain drawing where the stored
        // font lacks glyphs.
        const bool fallback =
            Likeness(boxes, reference) < 0.98 || std::abs(boxes.Width() - reference.Width()) > 2;

        const int y = 10 + i * kRowHeight;
        const struct {
            const char* control;
            int x0, y0, x1, y1;
        } places[] = {
            {"label", 10, y, 10 + kColumnWidth, y + 34},
            {"button", 20 + kColumnWidth + 5, y + 5, 20 + 2 * kColumnWidth - 5, y + 29},
            {"list", 30 + 2 * kColumnWidth + 3, y + 3, 30 + 3 * kColumnWidth - 3, y + 33},
        };
        for (const auto& at : places) {
            const uint32_t back = screen[static_cast<size_t>(at.y0) * pageW + at.x1 - 2] & 0xFFFFFF;
            const Ink drawn = InkOf(screen, pageW, at.x0, at.y0, at.x1, at.y1, back);
            const double toReference = Likeness(drawn, reference);
            const double toQuestions = Likeness(drawn, questions);
            const double toBoxes = Likeness(drawn, boxes);
            std::printf("measured: %-30s %-6s width %3d (reference %3d, boxes %3d) likeness "
                        "%.2f, to boxes %.2f, to ? %.2f\n",
                        s.name, at.control, drawn.Width(), reference.Width(), boxes.Width(),
                        toReference, toBoxes, toQuestions);
            SCOPED_TRACE(std::string(s.name) + " in the " + at.control);
            EXPECT_NEAR(drawn.Width(), reference.Width(), std::max(4, reference.Width() / 8))
                << "drawn " << drawn.Width() << " px wide, the reference " << reference.Width();
            EXPECT_GT(toReference, 0.6);
            EXPECT_GT(toReference, toQuestions + 0.1) << "looks like question marks";
            if (fallback) {
                EXPECT_GT(toReference, toBoxes + 0.05) << "looks like boxes";
                EXPECT_GT(std::abs(drawn.Width() - boxes.Width()), 0) << "as wide as the boxes";
            }
        }
    }
}

// A multi-line Text with CJK and no spaces wraps inside its box: the rows
// of ink are counted on the screen, and none reaches past the box.
TEST(Scripts, CjkTextWithoutSpacesWrapsInsideItsBox) {
    TestPage page(400, 300);
    TAuObject& text = page.Add(*page.root, K::Text, "Body", 20, 20, 130, 200);
    auto& tp = text.As<model::TextProps>();
    // Twelve wide characters, about 250 pixels at 16 points: two rows or
    // more in a box 130 pixels wide.
    tp.Text = "日本語のテキストを折り返す";
    tp.Font = model::ArialFont(kPoints, 0, 0x000000);
    tp.Effect = model::TFxEffect{};
    tp.Effect.Shadow.Enabled = false;
    tp.Effect.Texture.Enabled = false;
    page.Build();
    Pump(150);
    const std::vector<uint32_t> screen = ScreenOf(page.host.Handle(), 400, 300);
    test::KeepShot(ImageOf(screen, 400, 300), "scripts-cjk-wrap");
    int rows = 0, right = 0;
    bool inRow = false;
    for (int y = 20; y < 220; ++y) {
        bool ink = false;
        for (int x = 0; x < 400; ++x)
            if ((screen[static_cast<size_t>(y) * 400 + x] & 0xFF) < 100) {
                ink = true;
                right = std::max(right, x);
            }
        rows += ink && !inRow;
        inRow = ink;
    }
    EXPECT_GE(rows, 2) << "the line was not wrapped";
    EXPECT_LT(right, 150) << "ink beyond the box";
}

} // namespace
} // namespace orv::objects
