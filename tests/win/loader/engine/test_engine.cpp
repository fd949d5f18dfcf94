// A stand-in installer engine for the loader's tests, a program of the ANSI
// code page as the real engine is. It writes what it was given (and the
// path of its own file, as the ANSI functions and in UTF-8 as the system
// has it) to the file named by VYK_ENGINE_RECORD and returns the number in
// VYK_ENGINE_RESULT. With VYK_ENGINE_PIN=1 it loads itself once more and
// never lets go, so its file stays locked after the loader unloads it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Env(const char* name, char* buf, DWORD size) {
    const DWORD n = GetEnvironmentVariableA(name, buf, size);
    return n > 0 && n < size;
}

} // namespace

extern "C" DWORD WINAPI VykRunInstallerA(LPCSTR commandLine, DWORD reserved) {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&VykRunInstallerA), &self);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(self, path, MAX_PATH);
    // The same name as the system has it, in UTF-8.
    wchar_t wide[MAX_PATH] = {};
    GetModuleFileNameW(self, wide, MAX_PATH);
    char widePath[4 * MAX_PATH] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, widePath, sizeof widePath, nullptr, nullptr);

    char value[MAX_PATH];
    if (Env("VYK_ENGINE_RECORD", value, sizeof value)) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA(path, GetFileExInfoStandard, &data);
        const unsigned long long writeTime = (unsigned long long)data.ftLastWriteTime.dwHighDateTime
                                                 << 32 |
                                             data.ftLastWriteTime.dwLowDateTime;
        if (FILE* f = std::fopen(value, "wb")) {
            std::fprintf(f,
                         "cmdline=%s\npath=%s\nwidepath=%s\nattributes=%lu\nwritetime=%llu\n"
                         "reserved=%lu\n",
                         commandLine ? commandLine : "(null)", path, widePath,
                         (unsigned long)data.dwFileAttributes, writeTime, (unsigned long)reserved);
            std::fclose(f);
        }
    }
    if (Env("VYK_ENGINE_PIN", value, sizeof value) && value[0] == '1')
        LoadLibraryA(path);
    if (Env("VYK_ENGINE_RESULT", value, sizeof value))
        return DWORD(std::strtoul(value, nullptr, 10));
    return 0;
}
