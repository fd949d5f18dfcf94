/*
 * Writes the start-up time line on Windows. The first MarkStep opens the log named by
 * ORVEXA_STARTUP_LOG exactly once and keeps it in a function-local static. Every step after that
 * reads the clock, subtracts the process's creation time and appends one line to the file with a
 * single WriteFile call.
 */
#include "startup/timeline.h"

#include <windows.h>

#include <cstdio>

namespace orv::startup {

namespace {

using PreciseTime = void(WINAPI*)(LPFILETIME);

struct Timeline {
    HANDLE file = INVALID_HANDLE_VALUE;
    ULONGLONG created = 0; // the process's creation, in 100 ns units
    PreciseTime now = nullptr;
};

ULONGLONG Ticks(const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void Write(const Timeline& t, double ms, const char* step) {
    char line[160];
    // snprintf returns the length the line would need, so a step too long for the buffer is
    // written cut to its first 159 characters.
    int n = std::snprintf(line, sizeof line, "%.1f\t%s\n", ms, step);
    if (n <= 0)
        return;
    if (n >= static_cast<int>(sizeof line))
        n = static_cast<int>(sizeof line) - 1;
    DWORD written = 0;
    WriteFile(t.file, line, static_cast<DWORD>(n), &written, nullptr);
}

// Opened on the first step; nothing is open when the variable is unset.
Timeline* Open() {
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(L"ORVEXA_STARTUP_LOG", path, MAX_PATH + 1);
    // A result of 0 means the variable is unset. A result above MAX_PATH is the size the path
    // would need, so a path that does not fit turns the log off instead of being cut.
    if (n == 0 || n > MAX_PATH)
        return nullptr;
    HANDLE f = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return nullptr;
    // Static, so the returned pointer stays valid for the rest of the run. The file handle is
    // never closed.
    static Timeline t;
    t.file = f;
    // The precise clock where the system has one; the plain one otherwise.
    t.now = reinterpret_cast<PreciseTime>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    if (!t.now)
        t.now = GetSystemTimeAsFileTime;
    FILETIME created{}, exited{}, kernel{}, user{};
    // When the creation time cannot be read, created stays 0, and every step prints the whole
    // clock value in milliseconds.
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        t.created = Ticks(created);
    Write(t, 0.0, "process created");
    return &t;
}

} // namespace

void MarkStep(const char* step) {
    // Open runs on the first call only. When it returns null, every later step returns here after
    // this one test.
    static Timeline* const timeline = Open();
    if (!timeline)
        return;
    FILETIME now{};
    timeline->now(&now);
    const ULONGLONG ticks = Ticks(now);
    // A reading at or before the creation time gives 0 rather than a wrapped unsigned difference.
    // The units are 100 ns, so 12,345,000 ticks print as 1234.5.
    const double ms =
        ticks > timeline->created ? static_cast<double>(ticks - timeline->created) / 1e4 : 0.0;
    Write(*timeline, ms, step);
}

} // namespace orv::startup
