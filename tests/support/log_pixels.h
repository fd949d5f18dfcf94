// The display resolution of Windows test processes started from now on.
// Wine reads HKCU\Control Panel\Desktop\LogPixels when a process starts, so
// a test sets it before it starts the program it tests at a scale, and the
// guard puts the old value (or its absence) back when it goes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace orv::test {

class LogPixelsGuard {
public:
    explicit LogPixelsGuard(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueExW(key_, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
            old_ = value;
        RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof dpi);
    }
    ~LogPixelsGuard() {
        if (old_)
            RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*old_),
                           sizeof(DWORD));
        else
            RegDeleteValueW(key_, L"LogPixels");
        RegCloseKey(key_);
    }
    LogPixelsGuard(const LogPixelsGuard&) = delete;
    LogPixelsGuard& operator=(const LogPixelsGuard&) = delete;

private:
    HKEY key_ = nullptr;
    std::optional<DWORD> old_;
};

// Makes this process aware of each monitor's resolution, as the editor's
// and the player's manifests make them, so that its windows are measured
// in device pixels. Call it before the first window is made.
inline void BecomePerMonitorAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set)
        set(reinterpret_cast<HANDLE>(-4)); // per monitor, version 2
}

// The resolution this test program was started again at by RunSelfAtDpi,
// or 0 in the program started by the test runner.
inline int ChildDpi() {
    char value[16] = {};
    if (GetEnvironmentVariableA("ORVEXA_TEST_DPI", value, sizeof value) == 0)
        return 0;
    return atoi(value);
}

struct ChildRun {
    bool started = false;
    DWORD exitCode = 1;
    std::string output; // what the child wrote, standard output and errors
};

// Runs this test program again, with LogPixels at dpi and ORVEXA_TEST_DPI
// set, on the tests that match filter, and waits at most timeoutMs for it.
// A child test calls ChildDpi() to know it is one (and skips otherwise).
inline ChildRun RunSelfAtDpi(int dpi, const std::string& filter, DWORD timeoutMs = 300000) {
    ChildRun run;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char temp[MAX_PATH] = {}, outPath[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    GetTempFileNameA(temp, "dpi", 0, outPath);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string cmd = "\"" + std::string(self) + "\" --gtest_filter=" + filter;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // Wine reads the value while the child starts; it stays set until the
    // child ends.
    LogPixelsGuard scale(static_cast<DWORD>(dpi));
    SetEnvironmentVariableA("ORVEXA_TEST_DPI", std::to_string(dpi).c_str());
    run.started = CreateProcessA(self, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                                 &pi) != FALSE;
    SetEnvironmentVariableA("ORVEXA_TEST_DPI", nullptr);
    CloseHandle(out);
    if (run.started) {
        if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 99);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    HANDLE in = CreateFileA(outPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        char buf[4096];
        DWORD n = 0;
        while (::ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0)
            run.output.append(buf, n);
        CloseHandle(in);
    }
    DeleteFileA(outPath);
    return run;
}

} // namespace orv::test
