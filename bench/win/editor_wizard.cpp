// Starting and finishing a project in the editor under Wine, driven through
// its menus and dialogs as in wintest_wizard: from OK in the wizard's
// confirmation to the editor showing the new project (main, splash and exit
// pages), and publishing from the publish dialog to a folder and to a
// single file (the save before publishing included): a 10-page project of
// 50 objects a page, and the bundled demo menu.
#include "base/ansi.h"
#include "base/fsys.h"
#include "base/messagelog.h"
#include "demo.h"
#include "editor/mainform.h"
#include "editor_env.h"
#include "model/project.h"
#include "win/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

using namespace orv;
using namespace orv::editor;

namespace {

using Clock = std::chrono::steady_clock;

// Returns a folder under the temp folder whose name carries both the given name and the process
// id, so two runs at once never share one. The folder is created here before it is returned.
std::string Scratch(const std::string& name) {
    std::string f = fsys::Join(fsys::TempFolder(), "orvexa-bench-wizard-" + name + "-" +
                                                       std::to_string(GetCurrentProcessId()));
    fsys::CreateDir(f);
    return f;
}

// Writes a ten-page project of fifty labels a page into a fresh folder and returns that folder.
// Each page is stored in its record's cache before the project file is written.
std::string MakeProject() {
    std::string folder = Scratch("project");
    model::TAuProject p;
    p.ApplicationTitle = "Bench";
    RecordingReporter r;
    for (int i = 0; i < 10; ++i) {
        auto e = std::make_unique<model::TFormData>();
        e->Name = "Page " + std::to_string(i + 1);
        auto page = model::MakeBlankPage(e->Name);
        for (int j = 0; j < 50; ++j) {
            auto o = std::make_unique<model::TAuObject>(model::TAuObjectKind::Label);
            o->Name = "Label" + std::to_string(j + 1);
            // Ten labels a row, 60 apart, and rows 40 apart. For example, label j = 23 stands at
            // Left 180, Top 80.
            o->Left = (j % 10) * 60;
            o->Top = (j / 10) * 40;
            page->Root->AddChild(std::move(o));
        }
        model::StorePageInCache(*e, *page, r);
        p.Pages.push_back(std::move(e));
    }
    // The project file is written only after every page has been stored. A failed write ends the
    // run.
    if (!model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r))
        std::abort();
    return folder;
}

EditorEnvironment Environment() {
    return bench::EditorEnvironmentForBench();
}

// Serves the thread's messages for at least ms milliseconds, sleeping 1 ms between passes. The do
// loop makes one pass even when ms is 0.
void Pump(int ms) {
    auto end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    } while (GetTickCount() < end);
}

// Finds the direct child whose text equals caption, reading only its first 255 characters. With
// after set, it returns the window that follows that child instead, which is how the field next to
// a label is reached. If no child matches, the run is aborted.
HWND Child(HWND parent, const std::string& caption, bool after = false) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t buf[256] = {};
        GetWindowTextW(c, buf, 256);
        if (orv::Narrow(buf) == caption)
            return after ? GetWindow(c, GW_HWNDNEXT) : c;
    }
    std::abort();
}

void Click(HWND dialog, const std::string& caption) {
    SendMessageW(Child(dialog, caption), BM_CLICK, 0, 0);
}

// Set by InModal and read by Drive: the steps to run, and the class of the window they wait for.
std::function<void(HWND)> gSteps;
std::wstring gClass;

// Timer callback, served by whatever message loop is running, a modal dialog's included. It
// returns until a visible window of gClass exists, then stops its own timer and runs the steps.
// gSteps is moved out first, so the steps may call InModal again to arm the next dialog without
// overwriting themselves while they run.
void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = FindWindowW(gClass.c_str(), nullptr);
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    auto steps = std::move(gSteps);
    steps(w);
}

// Must be called before the command that opens a modal window. The call that opens the window
// returns only after it closes, so the steps run inside that window's own modal loop.
void InModal(const wchar_t* cls, std::function<void(HWND)> steps) {
    gSteps = std::move(steps);
    gClass = cls;
    SetTimer(nullptr, 0, 10, Drive);
}

// Passes the log path and the queued answers through the environment, then makes MessageLog read
// them again. Every answers string built in this file puts a '|' after each answer.
void SetAnswers(const std::string& answers, const std::string& log) {
    _putenv(("ORVEXA_MESSAGE_LOG=" + log).c_str());
    _putenv(("ORVEXA_ANSWERS=" + answers).c_str());
    MessageLog::Reload();
}

// Opens the ten-page project once. Each iteration then runs the project wizard with splash and
// exit pages and is timed from OK in the confirmation until the menu command has returned and the
// window is updated.
void BM_WizardOkToProjectShown(benchmark::State& state) {
    std::string project = MakeProject(), fresh = Scratch("fresh"), logs = Scratch("logs");
    std::string answers;
    // All answers are queued before the first iteration, enough for every question asked in all of
    // them.
    for (int i = 0; i < 20; ++i)
        answers += "No|"; // the new project is never saved
    SetAnswers(answers, fsys::Join(logs, "log.txt"));
    EditorProject ep;
    RecordingReporter r;
    if (!OpenProjectFolder(ep, project, r))
        std::abort();
    MainForm form(ep, Environment());
    Pump(100);
    for (auto _ : state) {
        Clock::time_point ok;
        // The nested InModal arms the confirmation's timer from inside the wizard. Finish then
        // opens the confirmation, whose OK sets the start of the measured time.
        InModal(L"OrvexaProjectWizard", [&](HWND w) {
            SetWindowTextW(Child(w, "Project Folder:", true), orv::Widen(fresh).c_str());
            Click(w, "Include Splash Screen Page");
            Click(w, "Include Exit Page");
            InModal(L"OrvexaConfirmForm", [&](HWND c) {
                ok = Clock::now();
                Click(c, "&OK");
            });
            Click(w, "&Finish");
        });
        bench::FileMenu(form.Handle(), "Project Wizard...");
        UpdateWindow(form.Handle());
        // ok was set by the confirmation's steps, which had run before FileMenu returned.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - ok).count());
        // Main, splash and exit pages: any other count means the wizard did not leave the expected
        // project open.
        if (ep.project.Pages.size() != 3)
            std::abort();
    }
    state.SetLabel("main, splash and exit pages");
}
BENCHMARK(BM_WizardOkToProjectShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The demo menu's folder, written afresh.
std::string MakeDemo() {
    std::string folder = Scratch("demo");
    RecordingReporter r;
    if (!demo::WriteDemoFolder(folder, r))
        std::abort();
    return folder;
}

// range(0) 0: to a folder, 1: to a single file; range(1) 0: the made-up
// project, 1: the demo.
void BM_PublishFromDialog(benchmark::State& state) {
    const bool single = state.range(0) == 1, demo = state.range(1) == 1;
    std::string project = demo ? MakeDemo() : MakeProject(),
                out = Scratch(std::string(single ? "single" : "folder") + (demo ? "-demo" : "")),
                logs = Scratch("logs");
    std::string answers;
    // One answer per iteration, five in all. A folder target is created beforehand. A single-file
    // target is followed by one "No" for the question asked after it.
    for (int i = 0; i < 5; ++i) {
        std::string target = fsys::Join(out, std::to_string(i));
        if (single) {
            answers += target + "|No|";
        } else {
            fsys::CreateDir(target);
            answers += target + "|";
        }
    }
    SetAnswers(answers, fsys::Join(logs, "log.txt"));
    EditorProject ep;
    RecordingReporter r;
    if (!OpenProjectFolder(ep, project, r))
        std::abort();
    MainForm form(ep, Environment());
    Pump(100);
    int i = 0;
    for (auto _ : state) {
        InModal(L"OrvexaPublishDialog", [&](HWND d) {
            Click(d, single ? "Single File Executable" : "Hard Drive Folder");
            Click(d, "OK");
        });
        bench::FileMenu(form.Handle(), "Save and Publish...");
        // The i-th publish consumed the i-th answer, so its output is looked for there: target.exe
        // for a single file, or autorun.exe inside the target folder.
        std::string made = fsys::Join(out, std::to_string(i++));
        if (!fsys::FileExists(single ? made + ".exe" : fsys::Join(made, "autorun.exe")))
            std::abort();
    }
    state.SetLabel(std::string(single ? "single file, " : "folder, ") +
                   (demo ? "demo menu" : "10 pages x 50 objects"));
}
// Opening the publish dialog on a project of 10 pages x 50 objects, from
// the menu command until it stands on screen, then Cancel (the counter dpi
// says at which resolution).
void BM_OpenPublishDialog(benchmark::State& state) {
    std::string project = MakeProject(), logs = Scratch("logs-open");
    SetAnswers("", fsys::Join(logs, "log.txt"));
    EditorProject ep;
    RecordingReporter r;
    if (!OpenProjectFolder(ep, project, r))
        std::abort();
    MainForm form(ep, Environment());
    Pump(100);
    int dpi = 0;
    for (auto _ : state) {
        InModal(L"OrvexaPublishDialog", [&](HWND d) {
            dpi = win::WindowDpi(d);
            Click(d, "Cancel");
        });
        bench::FileMenu(form.Handle(), "Save and Publish...");
    }
    // Only the value seen in the last iteration is reported.
    state.counters["dpi"] = dpi;
}
BENCHMARK(BM_OpenPublishDialog)->Unit(benchmark::kMillisecond)->Iterations(20);

// Registered after BM_OpenPublishDialog. The four Args cover every pairing of target and project.
BENCHMARK(BM_PublishFromDialog)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return orv::bench::RunBenchmarksPerMonitor(argc, argv);
}
