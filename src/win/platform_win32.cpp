/*
 * Fills one table of optional platform functions on first use and answers the resolution questions
 * from it. Each answer falls back to the system-wide resolution, or to the older unscaled call,
 * when a table entry is null or returns nothing usable. SystemDpi keeps its first answer for the
 * life of the process, so a later change of the system resolution is not seen. ScrollTarget and
 * DispatchPendingMessages are plain message helpers that do not use the table.
 */
#include "win/platform.h"

namespace orv::win {

namespace {

// A missing module leaves the entry null, so callers only need to test the pointer; the cast
// through void* turns the pointer GetProcAddress returns into the type of F.
template <class F> void Load(HMODULE module, const char* name, F& into) {
    into = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

} // namespace

const LateBound& Platform() {
    // A function-local static is initialised once, thread-safely since C++11, so every caller
    // reads the same table.
    static const LateBound table = [] {
        LateBound t;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        Load(user, "GetDpiForWindow", t.GetDpiForWindow);
        Load(user, "GetDpiForSystem", t.GetDpiForSystem);
        Load(user, "AdjustWindowRectExForDpi", t.AdjustWindowRectExForDpi);
        Load(user, "GetSystemMetricsForDpi", t.GetSystemMetricsForDpi);
        Load(user, "SystemParametersInfoForDpi", t.SystemParametersInfoForDpi);
        // Loaded for the life of the process, as the table is.
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        Load(shcore, "GetDpiForMonitor", t.GetDpiForMonitor);
        return t;
    }();
    return table;
}

int SystemDpi() {
    // A zero from GetDpiForSystem or from LOGPIXELSY, or no screen DC at all, ends in 96, so
    // callers always get a positive value.
    static const int dpi = [] {
        if (Platform().GetDpiForSystem)
            if (UINT v = Platform().GetDpiForSystem(); v > 0)
                return static_cast<int>(v);
        HDC dc = GetDC(nullptr);
        int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return dpi;
}

int WindowDpi(HWND hwnd) {
    if (hwnd && Platform().GetDpiForWindow)
        if (UINT v = Platform().GetDpiForWindow(hwnd); v > 0)
            return static_cast<int>(v);
    return SystemDpi();
}

int MonitorDpi(HMONITOR monitor) {
    UINT x = 0, y = 0;
    // Only the vertical resolution is kept; a failed call or a zero y falls back to the system's
    // value.
    if (monitor && Platform().GetDpiForMonitor &&
        SUCCEEDED(Platform().GetDpiForMonitor(monitor, 0, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return SystemDpi();
}

RECT FrameOf(DWORD style, DWORD exStyle, bool menu, int dpi) {
    RECT r{0, 0, 0, 0};
    if (Platform().AdjustWindowRectExForDpi &&
        Platform().AdjustWindowRectExForDpi(&r, style, menu ? TRUE : FALSE, exStyle,
                                            static_cast<UINT>(dpi)))
        return r;
    // Reset because the failed call may have written to r; the fallback then gives the frame at
    // the system's resolution, whatever dpi asked for.
    r = RECT{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, menu ? TRUE : FALSE, exStyle);
    return r;
}

void BecomePerMonitorAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set)
        set(reinterpret_cast<HANDLE>(-4)); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}

std::optional<int> ScrollTarget(HWND hwnd, int bar, int code, int line) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &si);
    switch (code) {
    case SB_LINEUP:
        return si.nPos - line;
    case SB_LINEDOWN:
        return si.nPos + line;
    case SB_PAGEUP:
        return si.nPos - static_cast<int>(si.nPage);
    case SB_PAGEDOWN:
        return si.nPos + static_cast<int>(si.nPage);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Follow the thumb while it is dragged.
        return si.nTrackPos;
    case SB_TOP:
        return si.nMin;
    case SB_BOTTOM:
        return si.nMax;
    default:
        return std::nullopt;
    }
}

bool DispatchPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posted again so that the outer GetMessage loop still sees the quit and ends with the
            // same exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

} // namespace orv::win
