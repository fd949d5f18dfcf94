// Where the running editor keeps its settings file.
#include "editor/settings.h"

#include "base/ansi.h"
#include "base/fsys.h"

#include <windows.h>

#include <shlobj.h>

namespace orv {

namespace {

// Whether a file can be made in folder: one is made and removed again
// (the folder's attributes say nothing about the user's rights).
bool CanWriteIn(const std::string& folder) {
    std::wstring probe = Widen(fsys::Join(folder, "Orvexa-write-test.tmp"));
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

} // namespace

std::string EditorSettingsFile(const std::string& programFolder) {
    wchar_t appData[MAX_PATH] = {};
    std::string folder;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)))
        folder = Narrow(appData);
    return ChooseSettingsFile(programFolder, folder, CanWriteIn);
}

} // namespace orv
