// A screen reader on a page of 200 objects: the page's accessible object
// asked for through WM_GETOBJECT, then every child's name, role, state and
// place, as a reader builds its tree; and one hit test under the pointer.
#include "base/report.h"
#include "base/stream.h"
#include "model/page.h"
#include "player/autorunform.h"
#include "player/context.h"

#include <benchmark/benchmark.h>

#include <oleacc.h>

namespace {

using namespace orv;
using model::TAuObjectKind;

// 200 objects in rows of 20: labels, fade buttons and images in turn.
struct Window {
    player::PlayerContext ctx;
    player::TAutoRunForm form{ctx};
    Window() {
        auto page = model::MakeBlankPage("Bench");
        page->Fade = false;
        page->Width = 1000;
        page->Height = 400;
        const TAuObjectKind kinds[] = {TAuObjectKind::Label, TAuObjectKind::FadeButton,
                                       TAuObjectKind::Image};
        for (int i = 0; i < 200; ++i) {
            auto o = std::make_unique<model::TAuObject>(kinds[i % 3]);
            o->Name = "Object" + std::to_string(i);
            o->Left = 5 + (i % 20) * 48;
            o->Top = 5 + (i / 20) * 38;
            o->Width = 44;
            o->Height = 34;
            o->Hint = "Hint " + std::to_string(i);
            page->Root->AddChild(std::move(o));
        }
        MemoryStream s;
        RecordingReporter r;
        model::WritePageRecord(s, *page, r);
        s.Seek(0);
        form.LoadPage(s, 0);
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    }
    IAccessible* Accessible() {
        IAccessible* acc = nullptr;
        AccessibleObjectFromWindow(form.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(&acc));
        return acc;
    }
};

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

void BM_AccessibleTreeOf200Objects(benchmark::State& state) {
    Window w;
    long total = 0;
    for (auto _ : state) {
        IAccessible* acc = w.Accessible();
        long count = 0;
        acc->get_accChildCount(&count);
        for (long id = 1; id <= count; ++id) {
            BSTR name = nullptr;
            acc->get_accName(Child(id), &name);
            SysFreeString(name);
            VARIANT role, st;
            acc->get_accRole(Child(id), &role);
            acc->get_accState(Child(id), &st);
            long x, y, cx, cy;
            acc->accLocation(&x, &y, &cx, &cy, Child(id));
            total += x;
        }
        acc->Release();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AccessibleTreeOf200Objects)->Unit(benchmark::kMillisecond);

void BM_HitTestOn200Objects(benchmark::State& state) {
    Window w;
    IAccessible* acc = w.Accessible();
    // The first object: the hit test looks from the top of the order down,
    // so this is its longest search.
    POINT p{5 + 20, 5 + 15};
    ClientToScreen(w.form.Handle(), &p);
    for (auto _ : state) {
        VARIANT hit;
        acc->accHitTest(p.x, p.y, &hit);
        if (hit.vt != VT_I4 || hit.lVal != 1) {
            state.SkipWithError("the hit test did not find the first object");
            break;
        }
    }
    acc->Release();
}
BENCHMARK(BM_HitTestOn200Objects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
