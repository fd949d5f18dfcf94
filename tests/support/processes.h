// Running other programs from a Windows test: a program of ours with its
// output captured, and Linux programs beside Wine (the outside readers of
// disc images: isoinfo, 7-Zip).
#pragma once

#include "base/ansi.h"
#include "base/fsys.h"
#include "support/tempdir.h"

#include <windows.h>

#include <string>

namespace orv::test {

// Runs a command line with its standard output and error in one file;
// returns its exit code (-1 when it did not start or end in two minutes)
// and the bytes it wrote.
inline int RunCaptured(const std::string& commandLine, std::string& output) {
    TempDir dir;
    const std::wstring file = Widen(dir / "output.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return -1;
    std::wstring cmd = Widen(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    int result = -1;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
        if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            result = static_cast<int>(code);
        } else {
            TerminateProcess(pi.hProcess, 99);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(out);
    output = ReadFile(dir / "output.txt");
    return result;
}

// The Linux file name of a path under Wine; empty elsewhere.
inline std::string UnixPath(const std::string& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(Widen(path).c_str()) : nullptr;
    if (!name)
        return {};
    std::string s = name;
    HeapFree(GetProcessHeap(), 0, name);
    return s;
}

// Runs a Linux shell command beside Wine and gives what it wrote. Wine
// starts Linux programs but cannot wait for them: the output is written to
// a file that is renamed when complete. False when there is no such way.
inline bool RunLinuxCommand(const std::string& command, std::string& output) {
    TempDir dir;
    const std::string part = UnixPath(dir / "out.part"), done = UnixPath(dir / "out.txt");
    if (part.empty() || command.find('"') != std::string::npos)
        return false;
    std::wstring cmd = Widen("/bin/sh -c \"(" + command + ") >'" + part + "' 2>&1; mv '" + part +
                             "' '" + done + "'\"");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int waited = 0; waited < 60000 && !fsys::FileExists(dir / "out.txt"); waited += 100)
        Sleep(100);
    output = ReadFile(dir / "out.txt");
    return fsys::FileExists(dir / "out.txt");
}

} // namespace orv::test
