// The editor under Wine: from opening a project to its window shown with
// the first page in the design area, for a one-page project and for one of
// 1,000 pages with 100 objects each; and saving each after one change (a
// page added), launcher refresh and the check of the actions included, with
// the time of each stage of the save.
#include "base/fsys.h"
#include "editor/mainform.h"
#include "editor/pages.h"
#include "editor_env.h"
#include "model/project.h"
#include "publish/publish.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

using namespace orv;
using namespace orv::editor;
using model::TAuObject;
using model::TAuObjectKind;

namespace {

std::unique_ptr<model::TPageRecord> MakePage(int index, int objects) {
    auto page = model::MakeBlankPage("Page " + std::to_string(index));
    TAuObject& root = *page->Root;
    TAuObject* panel = nullptr;
    for (int i = 0; i < objects; ++i) {
        auto kind = static_cast<TAuObjectKind>(i % model::kKindCount);
        // Kinds that open media or browse the disk are left to the player
        // tests; sheets need a notebook.
        if (kind == TAuObjectKind::TabSheet || kind == TAuObjectKind::Browser ||
            kind == TAuObjectKind::MediaPlayer || kind == TAuObjectKind::FlashPlayer ||
            kind == TAuObjectKind::ShellListView || kind == TAuObjectKind::ShellTreeView)
            kind = TAuObjectKind::Label;
        TAuObject& parent = (panel && i % 10 == 9) ? *panel : root;
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = model::NewObjectName(&parent, kind);
        o->Left = (i % 10) * 60;
        o->Top = (i / 10) * 40;
        o->Width = 50;
        o->Height = 30;
        TAuObject& added = parent.AddChild(std::move(o));
        if (kind == TAuObjectKind::Panel)
            panel = &added;
    }
    return page;
}

struct Project {
    std::string folder;
    Project(int pages, int objects) {
        folder = fsys::Join(fsys::TempFolder(), "orvexa-bench-editor-" + std::to_string(pages) +
                                                    "-" + std::to_string(GetCurrentProcessId()));
        fsys::CreateDir(folder);
        model::TAuProject project;
        RecordingReporter r;
        for (int i = 0; i < pages; ++i) {
            auto e = std::make_unique<model::TFormData>();
            e->Name = "Page " + std::to_string(i);
            if (!model::StorePageInCache(*e, *MakePage(i, objects), r))
                std::abort();
            project.Pages.push_back(std::move(e));
        }
        if (!model::WriteProjectFile(project, fsys::Join(folder, "autorun.aru"), "", r))
            std::abort();
    }
};

Project& Small() {
    static Project p(1, 20);
    return p;
}
Project& Large() {
    static Project p(1000, 100);
    return p;
}

EditorEnvironment Environment() {
    return bench::EditorEnvironmentForBench();
}

void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Reading the project as the editor does (with the object summaries) and
// creating its window, which loads and shows the first page.
void BM_OpenToFirstPage(benchmark::State& state) {
    Project& p = state.range(0) ? Large() : Small();
    for (auto _ : state) {
        EditorProject ep;
        RecordingReporter r;
        model::ProjectReadOptions options;
        options.readSummaries = true;
        if (!OpenProjectFolder(ep, p.folder, r, options))
            std::abort();
        MainForm form(ep, Environment());
        Drain();
        benchmark::DoNotOptimize(form.Handle());
        state.PauseTiming();
        DestroyWindow(form.Handle());
        Drain();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "1,000 pages x 100 objects" : "1 page x 20 objects");
}
BENCHMARK(BM_OpenToFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The time of each stage of the timed saves, as counters in milliseconds
// per iteration (stage_write, stage_check, ...).
struct StageTimes {
    using Clock = std::chrono::steady_clock;
    std::map<std::string, double> ms;
    Clock::time_point last;
    bool timing = false;

    void Start() {
        timing = true;
        last = Clock::now();
    }
    void Stop() { timing = false; }
    void Done(const char* stage) {
        if (!timing)
            return;
        Clock::time_point now = Clock::now();
        ms[stage] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }
    void Report(benchmark::State& state) const {
        for (const auto& [stage, total] : ms)
            state.counters["stage_" + stage] =
                benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    }
};

SaveSteps MakeSaveSteps(EditorProject& ep, RecordingReporter& r, EditorEnvironment& env,
                        StageTimes& times) {
    SaveSteps steps;
    steps.refreshLauncher = [&] {
        publish::LauncherContext ctx{ep.folder, env.programPath, env.ownVersion, "CDROM", ""};
        return publish::RefreshLauncherFiles(ctx, r);
    };
    steps.stageDone = [&](const char* stage) { times.Done(stage); };
    return steps;
}

void OpenForSave(EditorProject& ep, const Project& p, RecordingReporter& r) {
    model::ProjectReadOptions options;
    options.readSummaries = true;
    if (!OpenProjectFolder(ep, p.folder, r, options))
        std::abort();
}

// Times the save of the page just added, then deletes that page and saves
// again untimed, so that every iteration starts from the same project.
void TimeSaveThenTakeThePageBack(benchmark::State& state, EditorProject& ep, RecordingReporter& r,
                                 const SaveSteps& steps, StageTimes& times) {
    times.Start();
    if (!SaveProject(ep, r, steps))
        std::abort();
    times.Stop();
    state.PauseTiming();
    DeletePage(ep.project, static_cast<int>(ep.project.Pages.size()) - 1);
    if (!SaveProject(ep, r, steps))
        std::abort();
    state.ResumeTiming();
}

// One page added, then the editor's save: the new page's record from its
// cache, the others copied from the old file, the launcher files refreshed,
// the actions checked. The project was saved once before (as the editor has
// after its first save since opening it).
void BM_SaveAfterOneChange(benchmark::State& state) {
    Project& p = state.range(0) ? Large() : Small();
    EditorProject ep;
    RecordingReporter r;
    OpenForSave(ep, p, r);
    EditorEnvironment env = Environment();
    StageTimes times;
    SaveSteps steps = MakeSaveSteps(ep, r, env, times);
    ep.project.Modified = true;
    if (!SaveProject(ep, r, steps))
        std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        if (AddPage(ep.project, r) < 0)
            std::abort();
        state.ResumeTiming();
        TimeSaveThenTakeThePageBack(state, ep, r, steps, times);
    }
    times.Report(state);
    state.SetLabel(state.range(0) ? "1,000 pages x 100 objects" : "1 page x 20 objects");
}
BENCHMARK(BM_SaveAfterOneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first save after opening the project: one page added, then the save.
void BM_FirstSaveAfterOpen(benchmark::State& state) {
    Project& p = state.range(0) ? Large() : Small();
    EditorEnvironment env = Environment();
    StageTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        EditorProject ep;
        RecordingReporter r;
        OpenForSave(ep, p, r);
        SaveSteps steps = MakeSaveSteps(ep, r, env, times);
        if (AddPage(ep.project, r) < 0)
            std::abort();
        state.ResumeTiming();
        TimeSaveThenTakeThePageBack(state, ep, r, steps, times);
    }
    times.Report(state);
    state.SetLabel(state.range(0) ? "1,000 pages x 100 objects" : "1 page x 20 objects");
}
BENCHMARK(BM_FirstSaveAfterOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
