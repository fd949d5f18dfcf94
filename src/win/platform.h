// Platform functions that only later versions of Windows have, looked up
// once at run time so that the program still starts where they are
// missing, and the display resolution questions built on them.
#pragma once

#include <windows.h>

#include <optional>

namespace orv::win {

// One table of dynamically loaded functions; a null entry is a function
// this system lacks. The types are spelled out here because older headers
// do not declare them.
struct LateBound {
    // user32 (Windows 10 1607 and later)
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* GetDpiForSystem)() = nullptr;
    BOOL(WINAPI* AdjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* GetSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* SystemParametersInfoForDpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
    // shcore (Windows 8.1 and later); the second argument is the kind of
    // resolution, 0 for the effective one.
    HRESULT(WINAPI* GetDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};
const LateBound& Platform();

// The resolution of the whole system (what GDI's LOGPIXELSY says): the
// fallback where the per-monitor functions are missing.
int SystemDpi();
// The resolution of the monitor a window is on, for a process that is
// aware of per-monitor resolutions; the system's where the platform cannot
// tell.
int WindowDpi(HWND hwnd);
// The resolution of a monitor; the system's where the platform cannot tell.
int MonitorDpi(HMONITOR monitor);
// The size of the frame around a client area at a resolution (the system's
// frame where the platform cannot size it for another one): the window
// rectangle of a client rectangle at (0, 0).
RECT FrameOf(DWORD style, DWORD exStyle, bool menu, int dpi);
// Makes the process aware of each monitor's resolution (version 2), as
// the programs' manifests do: for test and benchmark programs, which have
// none. Call before the first window is made.
void BecomePerMonitorAware();

// Handles every message waiting for this thread. A quit message stops it
// and is posted again for the loop outside; false then.
bool DispatchPendingMessages();
// Where a scroll bar command (the code of WM_HSCROLL or WM_VSCROLL) moves
// the bar of hwnd: a line is line pixels, a page the bar's page, the thumb
// where it is dragged. None for a command that moves nothing.
std::optional<int> ScrollTarget(HWND hwnd, int bar, int code, int line);

} // namespace orv::win
