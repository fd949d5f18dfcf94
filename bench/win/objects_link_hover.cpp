// A large Link under the pointer: the time to paint it once while it
// hovers (half way through its fade into the hot look), as every tick of
// the fade and every repaint of the page does. The link is 1200 x 300
// with a 72-point caption, a shadow in both looks and the hot look's own
// colours.
#include "model/object.h"
#include "objects/aucontrol.h"
#include "objects/containers.h"
#include "objects/effecttext.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>

namespace {

using namespace orv;
using model::TAuObject;
using model::TAuObjectKind;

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

constexpr int kWidth = 1280, kHeight = 400;

class Window : public win::WinControl {
public:
    Window() {
        SetBounds(0, 0, kWidth, kHeight);
        SetColor(0x00FFFFFF);
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW, nullptr, L"link");
    }
};

std::unique_ptr<TAuObject> LinkPage() {
    auto root = std::make_unique<TAuObject>(TAuObjectKind::Panel);
    root->Name = "Page";
    root->Align = 5;
    root->Width = kWidth;
    root->Height = kHeight;
    auto link = std::make_unique<TAuObject>(TAuObjectKind::Link);
    link->Name = "Web";
    link->Left = 40;
    link->Top = 50;
    link->Width = 1200;
    link->Height = 300;
    auto& p = link->As<model::LinkProps>();
    p.Caption = "Visit our web site";
    p.BackColor = 0x00FFFFFF;
    p.Font = model::ArialFont(72, model::fontstyle::kBold, 0x00804020);
    p.Effect.Shadow.Enabled = true;
    p.HotLink.BackColor = 0x00E0F0FF;
    p.HotLink.Color = 0x000000FF;
    p.HotLink.FontEffect.Shadow.Enabled = true;
    p.HotLink.FadeDelay = 400;
    root->AddChild(std::move(link));
    return root;
}

void BM_LargeHoveringLinkPainted(benchmark::State& state) {
    Window window;
    Page host;
    std::unique_ptr<TAuObject> root = LinkPage();
    objects::TAuControl* page = objects::BuildControls(*root, window, host);
    auto& panel = static_cast<win::WinControl&>(page->Ctl());
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bmp);
    window.PaintTo(dc, 0, 0); // laid out and drawn once at rest
    // The pointer comes over the link; no message is taken afterwards, so
    // the fade stays where it is while the paints are timed.
    SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(600, 200));
    for (auto _ : state)
        window.PaintTo(dc, 0, 0);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    objects::DestroyKindControl(*root);
}
BENCHMARK(BM_LargeHoveringLinkPainted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
