/*
 * Creates a new file beside target on Windows, trying up to 100 names built from the process id,
 * tick count and a counter, and wraps the first handle it gets in a write stream. Only a name
 * clash moves on to the next name.
 */
#include "sign/tempfile.h"

#include "base/ansi.h"

#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace orv::sign {

std::FILE* CreateFileBeside(const std::string& target, std::string& path) {
    // Shared by every call and thread, so two calls within the same tick still get different
    // names.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char ending[48];
        std::snprintf(ending, sizeof ending, ".signing-%lx-%llx-%x", GetCurrentProcessId(),
                      static_cast<unsigned long long>(GetTickCount64()), counter++);
        std::string name = target + ending;
        std::wstring wide = Widen(name);
        // CREATE_NEW fails on any existing name, a link included, so
        // nothing is opened through one.
        HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
                continue;
            return nullptr;
        }
        // From here the descriptor owns the handle, so closing it closes the handle too.
        int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
        if (fd == -1) {
            CloseHandle(h);
            DeleteFileW(wide.c_str());
            return nullptr;
        }
        std::FILE* f = _fdopen(fd, "wb");
        if (!f) {
            // This also closes the handle, which lets DeleteFileW remove the empty file.
            _close(fd);
            DeleteFileW(wide.c_str());
            return nullptr;
        }
        path = name;
        return f;
    }
    // Every one of the 100 names already existed.
    return nullptr;
}

} // namespace orv::sign
