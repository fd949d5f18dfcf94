/*
 * Starts a file or program through ShellExecuteExW and can wait for the started process to end.
 * When waiting, a small Please Wait window is shown and the thread's other windows are disabled
 * meanwhile. PumpUntilEnded keeps messages flowing during the wait so windows still repaint.
 * Without waiting, the call returns as soon as the shell has handled the request.
 */
#include "player/shell.h"

#include "player/modal.h"

#include "win/interact.h"
#include "win/platform.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>

namespace orv::player {

namespace {

constexpr wchar_t kWaitClass[] = L"TOrvexaPleaseWait";
constexpr int kWaitWidth = 220, kWaitHeight = 64;

LRESULT CALLBACK WaitProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        // The font is created for each paint and deleted only after the old font is selected back,
        // since a font still selected into a DC should not be deleted.
        HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 L"MS Sans Serif");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, L"Please Wait...", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The small modal window: borderless, 200/255 opaque, centred on the
// screen; while it lives the thread's other windows take no input.
class PleaseWait {
public:
    PleaseWait() {
        // Disabled before the wait window exists, so the enumeration cannot catch the wait window
        // itself.
        others_.emplace();
        HINSTANCE inst = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        // The class is registered only the first time; later waits reuse it.
        if (!GetClassInfoW(inst, kWaitClass, &wc)) {
            wc.lpfnWndProc = WaitProc;
            wc.hInstance = inst;
            wc.hCursor = LoadCursor(nullptr, IDC_WAIT);
            wc.lpszClassName = kWaitClass;
            RegisterClassW(&wc);
        }
        int x = (GetSystemMetrics(SM_CXSCREEN) - kWaitWidth) / 2;
        int y = (GetSystemMetrics(SM_CYSCREEN) - kWaitHeight) / 2;
        hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWaitClass,
                                L"Please Wait...", WS_POPUP, x, y, kWaitWidth, kWaitHeight, nullptr,
                                nullptr, inst, nullptr);
        if (hwnd_) {
            SetLayeredWindowAttributes(hwnd_, 0, 200, LWA_ALPHA);
            // Shown without taking activation; UpdateWindow paints it at once, before the thread
            // blocks.
            ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
            UpdateWindow(hwnd_);
        }
    }
    ~PleaseWait() {
        // The others first, so that one of them becomes active again.
        others_.reset();
        if (hwnd_)
            DestroyWindow(hwnd_);
    }
    PleaseWait(const PleaseWait&) = delete;
    PleaseWait& operator=(const PleaseWait&) = delete;

private:
    std::optional<OtherWindowsDisabled> others_;
    HWND hwnd_ = nullptr;
};

// Runs the thread's messages until the process ends. A quit message ends
// the wait and is posted again for the loop outside.
void PumpUntilEnded(HANDLE process) {
    for (;;) {
        // WAIT_OBJECT_0 means the process ended; WAIT_OBJECT_0 + 1 means input arrived for this
        // thread.
        DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (r != WAIT_OBJECT_0 + 1)
            return; // ended, or the wait itself failed
        if (!win::DispatchPendingMessages())
            return;
    }
}

void PumpPending() {
    win::DispatchPendingMessages();
}

} // namespace

uint32_t ShellStartOnPlatform(const ShellRequest& r) {
    std::wstring verb = win::Widen(r.verb), file = win::Widen(r.file),
                 params = win::Widen(r.parameters);
    // When waiting and no folder is given, the program runs in the folder of its own file.
    std::wstring folder = win::Widen(r.wait && r.folder.empty() ? FolderOfFile(r.file) : r.folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOASYNC makes the call finish the start before it returns; NOCLOSEPROCESS asks for the
    // process handle, which is needed only to wait.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (r.wait ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpVerb = verb.empty() ? nullptr : verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = params.empty() ? nullptr : params.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = r.show;
    if (!r.wait) {
        if (!ShellExecuteExW(&info))
            return GetLastError();
        // Success returns 33, and a failure returns the system error code.
        return 33;
    }
    // Lives until this function returns, so the other windows stay disabled through the whole
    // wait.
    PleaseWait window;
    // Let the window paint before the start takes the thread.
    Sleep(10);
    PumpPending();
    if (!ShellExecuteExW(&info))
        return GetLastError();
    // No handle comes back when the shell started no new process, and then nothing is waited for.
    if (info.hProcess) {
        // Waits up to 10 seconds for the program to become idle for input, then pumps messages
        // until it exits.
        WaitForInputIdle(info.hProcess, 10000);
        PumpUntilEnded(info.hProcess);
        CloseHandle(info.hProcess);
    }
    return 33;
}

} // namespace orv::player
