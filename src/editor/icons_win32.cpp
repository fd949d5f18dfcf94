/*
 * Turns the editor's drawn pictures into Windows objects: single icons, image lists for the page
 * tree and toolbars, the logo bitmap, and thumbnail items for a template list view. Each function
 * gets a straight-alpha gfx::Image at the wanted size from icons.h. It converts that image either
 * through IconOf or by writing 32-bit pixels straight into a top-down DIB section. Every GDI
 * object made along the way is released before returning, except the handle that is returned,
 * which the caller owns.
 */
#include "editor/icons_win32.h"

#include "base/ansi.h"

#include <algorithm>
#include <cstring>

namespace orv::editor {

HICON KindIcon(model::TAuObjectKind kind, int size) {
    return IconOf(KindPicture(kind, size));
}

HBITMAP MakeLogoBitmap(int height, COLORREF background) {
    // The mark is square, height x height, and fills the left end of the bitmap.
    gfx::Image mark = GlyphPicture(Glyph::Mark, height);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    // A negative height asks for a character height, here three quarters of the bitmap: 36 pixels
    // for a 48-pixel logo.
    lf.lfHeight = -height * 3 / 4;
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = CLEARTYPE_QUALITY;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const wchar_t* name = L"Orvexa";
    SIZE ext{};
    GetTextExtentPoint32W(dc, name, 6, &ext);
    int gap = height / 4;
    // The bitmap holds the mark, a quarter-height gap, the name and a spare pixel: at height 48
    // with a 100-pixel name, 48 + 12 + 100 + 1 = 161 pixels wide.
    int width = height + gap + ext.cx + 1;
    BITMAPINFO bi = win::TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    // bits points at width x height 32-bit pixels, top row first, which the loops below write
    // directly.
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    auto* px = static_cast<uint32_t*>(bits);
    // COLORREF keeps red in its low byte while DIB pixels keep blue there, so the channels are
    // swapped into 0x00RRGGBB.
    uint32_t bg =
        (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
    for (int i = 0; i < width * height; ++i)
        px[i] = bg;
    // The mark blended onto the background.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < height; ++x) {
            uint32_t s = mark.At(x, y), a = s >> 24;
            auto mix = [&](int sh) {
                // Each channel is mark x alpha + background x (255 - alpha), divided by 255 to the
                // nearest: a 255 channel at alpha 128 over 0 gives (32640 + 127) / 255 = 128.
                return ((((s >> sh) & 0xFF) * a + ((bg >> sh) & 0xFF) * (255 - a) + 127) / 255)
                       << sh;
            };
            px[y * width + x] = mix(16) | mix(8) | mix(0);
        }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x37, 0x41, 0x4C));
    TextOutW(dc, height + gap, (height - ext.cy) / 2, name, 6);
    // The queued text drawing is flushed so it has reached the section's bits before the bitmap is
    // handed out.
    GdiFlush();
    SelectObject(dc, oldBmp);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    return bmp;
}

namespace {

// The image list takes its own copy of the icon, so the icon is destroyed right after; when no
// icon can be made, nothing is added.
void AddIcon(HIMAGELIST list, const gfx::Image& picture) {
    if (HICON icon = IconOf(picture)) {
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
    }
}

} // namespace

HIMAGELIST MakeTreeImages(int size) {
    // Four glyphs come first, then every kind, in the order that the kTree constants and
    // TreeKindImage assume.
    HIMAGELIST list =
        ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4 + model::kKindCount, 0);
    for (Glyph g : {Glyph::Project, Glyph::ProjectModified, Glyph::Page, Glyph::PageModified})
        AddIcon(list, GlyphPicture(g, size));
    for (int k = 0; k < model::kKindCount; ++k)
        AddIcon(list, KindPicture(static_cast<model::TAuObjectKind>(k), size));
    return list;
}

HIMAGELIST MakeGlyphImages(std::initializer_list<Glyph> glyphs, int size) {
    HIMAGELIST list =
        ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(glyphs.size()), 0);
    for (Glyph g : glyphs)
        AddIcon(list, GlyphPicture(g, size));
    return list;
}

void AddTemplateItem(HWND list, HIMAGELIST thumbs, const std::string& caption,
                     const gfx::Image& preview, int width, int height) {
    gfx::Image cell;
    cell.width = width;
    cell.height = height;
    // Every pixel starts opaque white, so the part that a smaller preview leaves uncovered stays
    // white.
    cell.pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
    // The copy stops at the smaller of cell and preview: a 200 x 150 preview in a 160 x 120 cell
    // keeps its top-left 160 x 120, and an 80 x 60 one leaves white to the right and below.
    for (int y = 0; y < std::min(height, preview.height); ++y)
        for (int x = 0; x < std::min(width, preview.width); ++x)
            cell.At(x, y) = preview.At(x, y) | 0xFF000000u;
    BITMAPINFO bi = win::TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    int image = -1;
    if (bmp && bits) {
        // The DIB is top-down and 32-bit, the same layout as cell.pixels, so one copy of 4 bytes a
        // pixel fills it.
        std::memcpy(bits, cell.pixels.data(), cell.pixels.size() * 4);
        // The image list keeps its own copy, which is why the bitmap can be deleted next; image
        // stays -1 when no bitmap could be made.
        image = ImageList_Add(thumbs, bmp, nullptr);
    }
    if (bmp)
        DeleteObject(bmp);
    std::wstring text = Widen(caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = ListView_GetItemCount(list);
    item.iImage = image;
    item.pszText = text.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace orv::editor
