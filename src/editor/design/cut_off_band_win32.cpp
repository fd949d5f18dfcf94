#include "editor/design/cut_off_band_win32.h"

#include "editor/mainform_impl.h"

#include <algorithm>

namespace orv::editor {

SIZE MainForm::Impl::LoadedPageCutOff() {
    SIZE cut{0, 0};
    if (ep_.loadedPage < 0 || !host_ || !host_->Page().Root)
        return cut;
    if (!pagePlaces_) {
        // Found again only after the pages changed, reading only the pages
        // whose records the save check has not seen (that check keeps what
        // it read here too); a page that cannot be read links nowhere.
        auto places = std::make_unique<PagePlaces>();
        RecordingReporter quiet;
        model::ReadPageLinks(ReferencePages(), places->links, quiet, &ep_.actionChecks);
        places->plays = model::PagesSwitchedInPlace(places->links);
        pagePlaces_ = std::move(places);
    }
    const model::TPageRecord& page = host_->Page();
    for (const model::PagePlay& play : pagePlaces_->plays) {
        if (play.page != ep_.loadedPage || play.window == ep_.loadedPage ||
            play.window >= static_cast<int>(pagePlaces_->links.size()))
            continue;
        const model::PageLinks& window = pagePlaces_->links[static_cast<size_t>(play.window)];
        cut.cx = std::max<LONG>(cut.cx, page.Width - window.width);
        cut.cy = std::max<LONG>(cut.cy, page.Height - window.height);
    }
    // Page pixels are at 96 DPI; the design window shows them at its own.
    cut.cx = MulDiv(cut.cx, dpi_, 96);
    cut.cy = MulDiv(cut.cy, dpi_, 96);
    return cut;
}

void DrawCutOffBand(HDC dc, HWND designWindow, SIZE cut) {
    if (cut.cx <= 0 && cut.cy <= 0)
        return;
    RECT client;
    GetClientRect(designWindow, &client);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, kCutOffBandColor);
    HBRUSH edge = CreateSolidBrush(kCutOffBandColor);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Hatching lets the page show through; a line marks the window's edge.
    auto band = [&](RECT r, RECT line) {
        FillRect(dc, &r, hatch);
        FillRect(dc, &line, edge);
    };
    if (cut.cx > 0) {
        const LONG x = std::max(client.left, client.right - cut.cx);
        band({x, client.top, client.right, client.bottom}, {x, client.top, x + 1, client.bottom});
    }
    if (cut.cy > 0) {
        const LONG y = std::max(client.top, client.bottom - cut.cy);
        band({client.left, y, client.right, client.bottom}, {client.left, y, client.right, y + 1});
    }
    SetBkMode(dc, oldMode);
    DeleteObject(edge);
    DeleteObject(hatch);
}

} // namespace orv::editor
