// A page of fifty drawn objects (shapes, balloons, notes and fade buttons
// with captions): the time to show it, as a page switch does (the controls
// built from their records and every drawing made and painted into the
// page's back buffer once), and the time of a repaint once the drawings
// are made, beside the repaint of the same page without them.
#include "model/object.h"
#include "objects/aucontrol.h"
#include "objects/containers.h"
#include "objects/drawn.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

using namespace orv;
using model::TAuObject;
using model::TAuObjectKind;

// Page and buffer size. The five columns of 240-wide objects, 254 apart, end at 10 + 4 × 254 + 240
// = 1266, within 1280. The ten rows of 90-high objects, 98 apart, end at 10 + 9 × 98 + 90 = 982,
// within 1000.
constexpr int kWidth = 1280, kHeight = 1000;

// A page host that ignores every object event; the benchmarks only build and paint.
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
    // A borderless tool window of the page's size with a white background.
    Window() {
        SetBounds(0, 0, kWidth, kHeight);
        SetColor(0x00FFFFFF);
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW, nullptr, L"drawn");
    }
};

// Builds a root panel of the page's size holding count objects, five a row, which cycle through
// the four drawn kinds. Each object's caption goes into whichever property block its kind carries,
// tested in the same order as kinds.
std::unique_ptr<TAuObject> DrawnPage(int count = 50) {
    auto root = std::make_unique<TAuObject>(TAuObjectKind::Panel);
    root->Name = "Page";
    root->Align = 5;
    root->Width = kWidth;
    root->Height = kHeight;
    const TAuObjectKind kinds[] = {TAuObjectKind::Shape, TAuObjectKind::Balloon,
                                   TAuObjectKind::Note, TAuObjectKind::FadeButton};
    for (int i = 0; i < count; ++i) {
        auto o = std::make_unique<TAuObject>(kinds[i % 4]);
        o->Name = "Object" + std::to_string(i + 1);
        o->Left = 10 + (i % 5) * 254;
        o->Top = 10 + (i / 5) * 98;
        o->Width = 240;
        o->Height = 90;
        const std::string caption = "Entry number " + std::to_string(i + 1);
        if (auto* p = o->If<model::ShapeProps>()) {
            p->Shape = 2;
            p->BrushStyle = 1;
            p->Text = caption;
        } else if (auto* b = o->If<model::BalloonProps>()) {
            b->Text = caption;
        } else if (auto* n = o->If<model::NoteProps>()) {
            n->Text = caption;
            n->Graphic = 3;
        } else if (auto* f = o->If<model::FadeButtonProps>()) {
            f->Caption = caption;
        }
        root->AddChild(std::move(o));
    }
    return root;
}

// An off-screen bitmap of the page's size, selected into a memory DC compatible with the screen.
// The destructor selects the old bitmap back before deleting the new one, and releases the screen
// DC last.
struct Buffer {
    Buffer() {
        screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, kWidth, kHeight);
        old = SelectObject(dc, bmp);
    }
    ~Buffer() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    HDC screen, dc;
    HBITMAP bmp;
    HGDIOBJ old;
};

// Each iteration builds a fresh record tree and its controls, paints once and destroys them, so
// the drawings are made anew every time.
void BM_FiftyDrawnObjectsShown(benchmark::State& state) {
    Window window;
    Page host;
    Buffer buffer;
    for (auto _ : state) {
        std::unique_ptr<TAuObject> root = DrawnPage();
        objects::BuildControls(*root, window, host);
        window.PaintTo(buffer.dc, 0, 0);
        objects::DestroyKindControl(*root);
    }
}
BENCHMARK(BM_FiftyDrawnObjectsShown)->Unit(benchmark::kMillisecond);

void BM_FiftyDrawnObjectsRepainted(benchmark::State& state) {
    Window window;
    Page host;
    Buffer buffer;
    std::unique_ptr<TAuObject> root = DrawnPage();
    // Building the controls and painting once before the loop makes the drawings, so the loop
    // times only repaints.
    objects::BuildControls(*root, window, host);
    window.PaintTo(buffer.dc, 0, 0);
    for (auto _ : state)
        window.PaintTo(buffer.dc, 0, 0);
    objects::DestroyKindControl(*root);
}
BENCHMARK(BM_FiftyDrawnObjectsRepainted)->Unit(benchmark::kMillisecond);

// The yardstick: the same page with no objects on it.
void BM_EmptyPageRepainted(benchmark::State& state) {
    Window window;
    Page host;
    Buffer buffer;
    std::unique_ptr<TAuObject> root = DrawnPage(0);
    // No paint before the loop here, since there are no drawings to make.
    objects::BuildControls(*root, window, host);
    for (auto _ : state)
        window.PaintTo(buffer.dc, 0, 0);
    objects::DestroyKindControl(*root);
}
BENCHMARK(BM_EmptyPageRepainted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
