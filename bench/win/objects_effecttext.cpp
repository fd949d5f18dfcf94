// A page of twenty 24-point Labels with shadow and outline: the time to lay
// them out and draw them into the page's back buffer, as a page switch or
// a full repaint does. One iteration builds the twenty controls from their
// records and paints the page once off screen.
#include "model/object.h"
#include "objects/aucontrol.h"
#include "objects/containers.h"
#include "objects/effecttext.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

using namespace orv;
using model::TAuObject;
using model::TAuObjectKind;

// Host for the built controls: every click, hover and mouse callback is empty, so nothing but
// layout and painting is timed.
class Page : public objects::TAuPageHost {
public:
    void ObjectClick(objects::TAuControl&) override {}
    void ObjectDblClick(objects::TAuControl&) override {}
    void ObjectMouseEnter(objects::TAuControl&) override {}
    void ObjectMouseLeave(objects::TAuControl&) override {}
    void ObjectMouseDown(objects::TAuControl&, const win::MouseArgs&) override {}
    void ObjectMouseMove(objects::TAuControl&, const win::MouseArgs&) override {}
    void ObjectMouseUp(objects::TAuControl&, const win::MouseArgs&) override {}
};

class Window : public win::WinControl {
public:
    // Sized like the page record and the back buffer (1280 x 1000), so the whole page is painted
    // into the bitmap with a white background.
    Window() {
        SetBounds(0, 0, 1280, 1000);
        SetColor(0x00FFFFFF);
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW, nullptr, L"labels");
    }
};

// Builds the page record: a panel holding twenty labels in two columns of ten. For example, label
// 6 (i = 5) gets Left 20 + 620 = 640 and Top 20 + 2 * 95 = 210, and the last row (i = 18, 19) ends
// at 875 + 60 = 935, inside the 1000-pixel page.
std::unique_ptr<TAuObject> LabelPage() {
    auto root = std::make_unique<TAuObject>(TAuObjectKind::Panel);
    root->Name = "Page";
    root->Align = 5;
    root->Width = 1280;
    root->Height = 1000;
    for (int i = 0; i < 20; ++i) {
        auto label = std::make_unique<TAuObject>(TAuObjectKind::Label);
        label->Name = "Label" + std::to_string(i + 1);
        label->Left = 20 + (i % 2) * 620;
        label->Top = 20 + (i / 2) * 95;
        label->Width = 600;
        label->Height = 60;
        auto& p = label->As<model::LabelProps>();
        p.Caption = "Menu entry number " + std::to_string(i + 1);
        p.Font = model::ArialFont(24, model::fontstyle::kBold, 0x00804020);
        p.Effect.Shadow.Enabled = true;
        p.Effect.Outline = true;
        // Texture stays off, so the labels are drawn with shadow and outline only.
        p.Effect.Texture.Enabled = false;
        root->AddChild(std::move(label));
    }
    return root;
}

void BM_TwentyLabelsLaidOutAndDrawn(benchmark::State& state) {
    Window window;
    Page host;
    // The screen DC, the memory DC and the bitmap are made once, outside the timed loop, so only
    // the page's work is measured.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 1280, 1000);
    HGDIOBJ old = SelectObject(dc, bmp);
    for (auto _ : state) {
        // A fresh record tree each pass, so building the controls from their records is part of
        // every iteration.
        std::unique_ptr<TAuObject> root = LabelPage();
        objects::BuildControls(*root, window, host);
        window.PaintTo(dc, 0, 0);
        // The controls are destroyed inside the loop, so their tear-down also counts in each
        // iteration.
        objects::DestroyKindControl(*root);
    }
    // The original bitmap is selected back before the bitmap and DC are deleted, because a GDI
    // bitmap should not be deleted while it is selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_TwentyLabelsLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
