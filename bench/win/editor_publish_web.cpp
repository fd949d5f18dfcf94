// Publishing the bundled demo menu from the publish dialog, as a user does
// (File > Save and Publish..., the target, OK, the folder answered through
// the message log): to a web page folder (every page and look painted by
// the player's windows) and, in the same run, to a hard-drive folder (a
// copy). Each iteration publishes to both; the time measured is the web
// publish, and the counters give the folder's time and the ratio.
#include "base/ansi.h"
#include "base/fsys.h"
#include "base/messagelog.h"
#include "demo.h"
#include "editor/mainform.h"
#include "editor_env.h"
#include "model/project.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

using namespace orv;
using namespace orv::editor;

namespace {

using Clock = std::chrono::steady_clock;

std::string Scratch(const std::string& name) {
    std::string f = fsys::Join(fsys::TempFolder(), "orvexa-bench-publish-web-" + name + "-" +
                                                       std::to_string(GetCurrentProcessId()));
    fsys::CreateDir(f);
    return f;
}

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

HWND Child(HWND parent, const std::string& caption) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t buf[256] = {};
        GetWindowTextW(c, buf, 256);
        if (orv::Narrow(buf) == caption)
            return c;
    }
    std::abort();
}

void Click(HWND dialog, const std::string& caption) {
    SendMessageW(Child(dialog, caption), BM_CLICK, 0, 0);
}

std::function<void(HWND)> gSteps;

// Acts in the publish dialog once it stands on screen (its modal loop
// serves the timer).
void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = FindWindowW(L"OrvexaPublishDialog", nullptr);
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    auto steps = std::move(gSteps);
    steps(w);
}

// Publishes through the dialog to target (the folder the dialog asks for)
// and returns the seconds from the menu command until the dialog has gone.
double PublishTo(MainForm& form, const std::string& radio, const std::string& target,
                 const std::string& log) {
    _putenv(("ORVEXA_MESSAGE_LOG=" + log).c_str());
    _putenv(("ORVEXA_ANSWERS=" + target).c_str());
    MessageLog::Reload();
    gSteps = [radio](HWND d) {
        Click(d, radio);
        Click(d, "OK");
    };
    SetTimer(nullptr, 0, 10, Drive);
    const auto start = Clock::now();
    bench::FileMenu(form.Handle(), "Save and Publish...");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PublishDemoToWebBesideFolder(benchmark::State& state) {
    std::string project = Scratch("demo"), out = Scratch("out"), logs = Scratch("logs");
    RecordingReporter r;
    if (!demo::WriteDemoFolder(project, r))
        std::abort();
    EditorProject ep;
    if (!OpenProjectFolder(ep, project, r))
        std::abort();
    MainForm form(ep, bench::EditorEnvironmentForBench());
    Pump(100);
    double web = 0, folder = 0;
    int i = 0;
    for (auto _ : state) {
        const std::string n = std::to_string(i++);
        const std::string copy = fsys::Join(out, "folder" + n), site = fsys::Join(out, "web" + n);
        fsys::CreateDir(copy);
        const double f = PublishTo(form, "Hard Drive Folder", copy, fsys::Join(logs, "log.txt"));
        const double w = PublishTo(form, "Web Page Folder", site, fsys::Join(logs, "log.txt"));
        if (!fsys::FileExists(fsys::Join(copy, "autorun.exe")) ||
            !fsys::FileExists(fsys::Join(site, "pictures\\p0@2x.png")))
            std::abort();
        state.SetIterationTime(w);
        web += w;
        folder += f;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["web_s"] = web / n;
    state.counters["folder_s"] = folder / n;
    state.counters["web_per_folder"] = folder > 0 ? web / folder : 0;
    state.SetLabel("demo menu: web page folder, beside a hard-drive folder");
}
BENCHMARK(BM_PublishDemoToWebBesideFolder)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return orv::bench::RunBenchmarksPerMonitor(argc, argv);
}
