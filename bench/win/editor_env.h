// The editor's environment for the benchmarks that open its window.
#pragma once

#include "base/ansi.h"
#include "base/fsys.h"
#include "editor/mainform.h"
#include "win/platform.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::bench {

// The editor's own folder (its settings file, Tips.rtf, templates) is an
// empty folder of the benchmark's: with Tips.rtf beside it and no version
// recorded, an editor window that lives 100 ms with its messages served
// opens the modal "What's New?" window, which nobody here closes. The
// launcher is still copied from the Orvexa.exe beside the benchmark.
inline editor::EditorEnvironment EditorEnvironmentForBench() {
    static const std::string folder = [] {
        std::string f = fsys::Join(fsys::TempFolder(), "orvexa-bench-editor-program-" +
                                                           std::to_string(GetCurrentProcessId()));
        fsys::CreateDir(f);
        return f;
    }();
    std::string exe = fsys::ExecutablePath();
    return {folder, fsys::Join(exe.substr(0, exe.find_last_of('\\')), "Orvexa.exe"), "1.0.0.0"};
}

// Runs the benchmarks as the editor runs: aware of each monitor's
// resolution, so that its windows open at the display's scale (run under
// LogPixels 192 for 200 %).
inline int RunBenchmarksPerMonitor(int argc, char** argv) {
    win::BecomePerMonitorAware();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the item of the editor's File menu with that caption (without its
// access key's mark and shortcut); a missing item ends the benchmark.
inline void FileMenu(HWND frame, const std::string& item) {
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(file, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        std::string caption = orv::Narrow(text);
        caption = caption.substr(0, caption.find('\t'));
        // The access key's mark is not part of what the item says.
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        if (caption == item) {
            SendMessageW(frame, WM_COMMAND, GetMenuItemID(file, i), 0);
            return;
        }
    }
    std::abort();
}

} // namespace orv::bench
