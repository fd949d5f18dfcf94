// The demo's busiest page (Products: a tab notebook with group boxes, a
// list, check boxes, texts, a scroll box and a splitter) shown at 96 and at
// 192 DPI: one iteration builds its controls from the page record into a
// window of that scale and paints the window once off screen, as showing
// the page does.
//
// It reads the published demo project: ORVEXA_DEMO_PROJECT names its
// autorun.aru (scripts/play-demo writes it into build/demo).
#include "base/report.h"
#include "base/stream.h"
#include "model/page.h"
#include "model/project.h"
#include "objects/aucontrol.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace orv;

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
    explicit Window(int dpi) {
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW, nullptr, L"products");
        SetDpi(dpi);
    }
};

class QuietReporter : public Reporter {
public:
    int Show(const std::string&, const std::string&, uint32_t) override { return 0; }
};

// The page record's bytes of the demo's Products page, read once.
const std::vector<uint8_t>* ProductsBytes() {
    static std::vector<uint8_t> bytes;
    static bool read = [] {
        const char* file = std::getenv("ORVEXA_DEMO_PROJECT");
        if (!file)
            return false;
        model::TAuProject project;
        QuietReporter r;
        if (!model::ReadProjectFile(project, file, r))
            return false;
        for (size_t i = 0; i < project.Pages.size(); ++i)
            if (project.Pages[i]->Name == "Products")
                return model::LoadPageBytes(project, static_cast<int>(i), file, bytes, r);
        return false;
    }();
    return read ? &bytes : nullptr;
}

void BM_DemoProductsPageShown(benchmark::State& state) {
    const std::vector<uint8_t>* bytes = ProductsBytes();
    if (!bytes) {
        state.SkipWithError("ORVEXA_DEMO_PROJECT names no demo project with a Products page");
        return;
    }
    const int dpi = static_cast<int>(state.range(0));
    Window window(dpi);
    QuietReporter r;
    Page host;
    model::TPageRecord page;
    {
        MemoryStream s(*bytes);
        if (!model::ReadPageRecord(s, page, r) || !page.Root) {
            state.SkipWithError("the Products page does not read");
            return;
        }
    }
    // The page's client size at the window's scale.
    const win::Scale& scale = window.PageScale();
    const int width = scale.ToDevice(page.Width), height = scale.ToDevice(page.Height);
    window.SetBounds(0, 0, width, height);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bmp);
    page.Root->Align = static_cast<uint8_t>(win::Align::Client);
    for (auto _ : state) {
        window.DisableAlign();
        objects::BuildControls(*page.Root, window, host);
        window.EnableAlign();
        objects::PageBuiltPass(*page.Root);
        window.PaintTo(dc, 0, 0);
        objects::DestroyKindControl(*page.Root);
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_DemoProductsPageShown)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
