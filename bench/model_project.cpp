// A project of 1,000 pages with 100 objects each: opening it as the player
// and the editor do (the page table only, and with the object summaries),
// parsing every page, and saving it unchanged (page records copied from the
// old file) next to a plain copy of the same bytes. Both writes flush to the
// device, as a save does.
//
// Each is measured on the project in both text forms, the legacy one (code
// page 1251) and the Unicode one (first argument 0 / 1), with plain ASCII
// texts and with Russian page names, captions and actions (second argument
// 0 / 1), so the cost of the conversions shows.
#include "base/codepage.h"
#include "base/fsys.h"
#include "model/project.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace orv;
using namespace orv::model;

namespace {

constexpr int kPages = 1000;
constexpr int kObjects = 100;
constexpr int kLegacyCodePage = 1251;

std::string PageName(int index, bool russian) {
    return (russian ? "Страница " : "Page ") + std::to_string(index);
}

std::unique_ptr<TPageRecord> MakePage(int index, bool russian) {
    auto page = MakeBlankPage(PageName(index, russian));
    TAuObject& root = *page->Root;
    TAuAction go;
    go.Kind = static_cast<uint8_t>(TAuActionKind::GoToPage);
    go.Param1 = PageName((index + 1) % kPages, russian);
    TAuObject* panel = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        auto kind = static_cast<TAuObjectKind>(i % kKindCount);
        if (kind == TAuObjectKind::TabSheet)
            kind = TAuObjectKind::Label;
        // Every tenth object goes into the last panel, for some depth.
        TAuObject& parent = (panel && i % 10 == 9) ? *panel : root;
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = NewObjectName(&parent, kind);
        if (russian)
            o->Hint = "Подсказка к объекту " + std::to_string(i);
        o->Left = i * 3;
        o->Top = i * 2;
        o->OnClick.push_back(go);
        TAuObject& added = parent.AddChild(std::move(o));
        if (kind == TAuObjectKind::Panel)
            panel = &added;
    }
    return page;
}

struct Fixture {
    std::string dir, file, saved, copy;
    int64_t bytes = 0;
    Fixture(TextForm form, bool russian) {
        const std::string tag = std::to_string(static_cast<int>(form)) + (russian ? "r" : "a");
        dir = fsys::TempFolder() + "/orvexa-bench-model-" + std::to_string(getpid()) + "-" + tag;
        fsys::CreateDir(dir);
        file = dir + "/autorun.aru";
        saved = dir + "/saved.aru";
        copy = dir + "/copy.aru";
        TAuProject project;
        RecordingReporter r;
        for (int i = 0; i < kPages; ++i) {
            auto e = std::make_unique<TFormData>();
            e->Name = PageName(i, russian);
            if (!StorePageInCache(*e, *MakePage(i, russian), r))
                std::abort();
            project.Pages.push_back(std::move(e));
        }
        ProjectWriteOptions o;
        o.form = form;
        if (!WriteProjectFile(project, file, "", r, o) || !fsys::FileSize(file, bytes))
            std::abort();
    }
    ~Fixture() {
        for (const std::string& f : {file, saved, copy})
            fsys::RemoveFile(f);
        fsys::RemoveDir(dir);
    }
};

Fixture& Data(const benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<Fixture>> all;
    SetLegacyCodePage(kLegacyCodePage);
    const TextForm form = state.range(0) ? TextForm::Unicode : TextForm::Legacy;
    const bool russian = state.range(1) != 0;
    auto& f = all[state.range(0) * 2 + state.range(1)];
    if (!f)
        f = std::make_unique<Fixture>(form, russian);
    return *f;
}

// Legacy and Unicode, ASCII and Russian texts.
void Forms(benchmark::internal::Benchmark* b) {
    b->ArgNames({"unicode", "russian"});
    for (int form : {0, 1})
        for (int russian : {0, 1})
            b->Args({form, russian});
}

void OpenTable(benchmark::State& state, bool summaries) {
    Fixture& f = Data(state);
    ProjectReadOptions o;
    o.readSummaries = summaries;
    for (auto _ : state) {
        TAuProject p;
        RecordingReporter r;
        if (!ReadProjectFile(p, f.file, r, o))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(p.Pages.size());
    }
}

void BM_OpenPlayer(benchmark::State& state) {
    OpenTable(state, false);
}
BENCHMARK(BM_OpenPlayer)->Apply(Forms)->Unit(benchmark::kMillisecond);

void BM_OpenEditor(benchmark::State& state) {
    OpenTable(state, true);
}
BENCHMARK(BM_OpenEditor)->Apply(Forms)->Unit(benchmark::kMillisecond);

// Every page read from the file (as a window does) and parsed into objects.
void BM_ParseEveryPage(benchmark::State& state) {
    Fixture& f = Data(state);
    TAuProject p;
    RecordingReporter r;
    if (!ReadProjectFile(p, f.file, r))
        std::abort();
    size_t objects = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPages; ++i) {
            TPageRecord page;
            if (!ReadProjectPage(p, i, f.file, page, r))
                state.SkipWithError("page failed");
            objects += page.Root->ChildCount();
        }
    }
    benchmark::DoNotOptimize(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
}
BENCHMARK(BM_ParseEveryPage)->Apply(Forms)->Unit(benchmark::kMillisecond);

// Saving with every page record copied from the old file, into a new file:
// the project keeps its form.
void BM_SaveUnchanged(benchmark::State& state) {
    Fixture& f = Data(state);
    TAuProject p;
    RecordingReporter r;
    if (!ReadProjectFile(p, f.file, r, {true, nullptr}))
        std::abort();
    for (auto _ : state) {
        std::vector<PageSpan> spans;
        TextForm written;
        if (!WriteProjectFile(p, f.saved, f.file, r, {}, &spans, &written) || written != p.Form)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
}
BENCHMARK(BM_SaveUnchanged)->Apply(Forms)->Unit(benchmark::kMillisecond);

// Saving with one page edited (its record in the editor's cache, in the
// Unicode form): a legacy project puts it back into its code page.
void BM_SaveOneEdited(benchmark::State& state) {
    Fixture& f = Data(state);
    TAuProject p;
    RecordingReporter r;
    if (!ReadProjectFile(p, f.file, r, {true, nullptr}))
        std::abort();
    const bool russian = state.range(1) != 0;
    if (!StorePageInCache(*p.Pages[0], *MakePage(0, russian), r))
        std::abort();
    for (auto _ : state) {
        std::vector<PageSpan> spans;
        TextForm written;
        if (!WriteProjectFile(p, f.saved, f.file, r, {}, &spans, &written) || written != p.Form)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
}
BENCHMARK(BM_SaveOneEdited)->Apply(Forms)->Unit(benchmark::kMillisecond);

// The same bytes copied plainly through the same streams, flushed likewise.
void BM_PlainCopy(benchmark::State& state) {
    Fixture& f = Data(state);
    for (auto _ : state) {
        FileStream in, out;
        if (!in.Open(f.file, FileStream::Mode::Read) || !out.Open(f.copy, FileStream::Mode::Create))
            state.SkipWithError("open failed");
        out.CopyFrom(in, in.Size());
        if (!out.Sync() || !out.Close())
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
}
BENCHMARK(BM_PlainCopy)->Args({1, 0})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
