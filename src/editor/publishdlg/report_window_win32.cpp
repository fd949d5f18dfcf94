/*
 * Builds and runs a modal window that shows the publish report. ShowPublishReport registers the
 * class, creates the window with a ReportState on its own stack as the creation parameter, adds a
 * folder line, a read-only edit box holding EditText of the report and two buttons, then runs the
 * modal loop. ReportProc reaches that state through WindowSelf. OK, Cancel and Close set done and
 * only hide the window, so the loop ends and the window is destroyed afterwards, while st still
 * exists.
 */
#include "editor/publishdlg/report_window.h"

#include "base/fsys.h"
#include "win/interact.h"
#include "win/layout.h"
#include "win/modal.h"
#include "win/window_self.h"

#include <shellapi.h>

namespace orv::editor {

namespace {

constexpr const wchar_t* kReportClass = L"OrvexaPublishReport";
constexpr const char* kReportFile = "publish-report.txt";
constexpr int kIdOpen = 100;

// Shared by ShowPublishReport and ReportProc; file is the report's full path and done is what the
// modal loop polls to end.
struct ReportState {
    std::string file;
    bool done = false;
};

LRESULT CALLBACK ReportProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = win::WindowSelf<ReportState>(hwnd, msg, lp);
    if (st && msg == WM_COMMAND && LOWORD(wp) == kIdOpen) {
        auto code = reinterpret_cast<INT_PTR>(ShellExecuteW(
            hwnd, L"open", win::Widen(st->file).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success with a value above 32, so 32 or less means the file could
        // not be opened, for example when no program opens .txt files.
        if (code <= 32)
            win::UI().Show("The report \"" + st->file +
                               "\" could not be opened. Open it with a text editor.",
                           kPublishReportCaption, mb::kOk | mb::kIconWarning);
        return 0;
    }
    if (st && (msg == WM_CLOSE ||
               (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)))) {
        st->done = true;
        // Hidden rather than destroyed: DestroyWindow runs only after RunModalLoop returns, so the
        // procedure never sees st after it is gone.
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The report's text for an edit box: UTF-8 to the program's text, every
// line ended by CR LF.
std::string EditText(const std::string& utf8) {
    std::wstring wide;
    // The first call only measures; empty or undecodable input yields 0 and leaves wide empty, so
    // the box shows nothing.
    if (int n =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        n > 0) {
        wide.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    }
    std::string text = win::Narrow(wide), out;
    // Every CR is dropped and every LF gets a CR in front, so "a\r\nb\n" becomes "a\r\nb\r\n" with
    // no doubled CR.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace

void ShowPublishReport(HWND owner, const std::string& target, const std::string& reportUtf8) {
    namespace lay = win::layout;
    lay::RegisterDialogClass(kReportClass, ReportProc);
    ReportState st;
    st.file = fsys::Join(target, kReportFile);
    HWND hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kReportClass,
                                win::Widen(kPublishReportCaption).c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 0,
                                owner, nullptr, GetModuleHandleW(nullptr), &st);
    if (!hwnd)
        return;
    lay::Prepare(hwnd);
    HWND where =
        lay::MakeChild(hwnd, L"STATIC", "The web page folder was written to " + target + ".",
                       SS_LEFT | SS_NOPREFIX, 0, 0);
    HWND report = lay::MakeChild(hwnd, L"EDIT", EditText(reportUtf8),
                                 WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                 WS_EX_CLIENTEDGE, 101);
    HWND open =
        lay::MakeChild(hwnd, L"BUTTON", kOpenReportButton, WS_TABSTOP | BS_PUSHBUTTON, 0, kIdOpen);
    HWND ok = lay::MakeChild(hwnd, L"BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    lay::Attach(
        hwnd, lay::Column({lay::Item(where).Wrap(80), lay::Item(report).Chars(80).Lines(20).Grow(),
                           lay::Buttons({open, ok})},
                          6));
    lay::CenterOn(hwnd, owner);
    // OK starts with focus and is the default button, so Enter closes the window.
    SetFocus(ok);
    win::RunModalLoop(
        hwnd, owner, [&st] { return st.done; }, [hwnd] { UpdateWindow(hwnd); });
    DestroyWindow(hwnd);
}

} // namespace orv::editor
