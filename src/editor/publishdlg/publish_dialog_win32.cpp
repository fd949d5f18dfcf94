#include "editor/publishdlg/publish_dialog.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "editor/session.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/modal.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace orv::editor {

namespace {

constexpr const wchar_t* kClass = L"OrvexaPublishDialog";

enum : int {
    kIdFileIcon = 100,
    kIdDescription,
    kIdCompany,
    kIdCopyright,
    kIdChangeInfo,
    kIdCDIcon,
    kIdCDLabel,
    kIdChangeCD,
    kIdTargetDisc,
    kIdTargetFolder,
    kIdTargetFile,
};

// Publishing's dialogs and actions through the editor's interaction module.
class DialogUi : public publish::PublishUi {
public:
    explicit DialogUi(PublishHooks& hooks) : hooks_(hooks) {}
    Reporter& Messages() override { return win::UI(); }
    bool PickOpenFile(const std::string& title, const std::string& filter,
                      std::string& path) override {
        return win::UI().PickFile(false, filter, "", path, title);
    }
    bool PickSaveFile(const std::string& filter, const std::string& defaultExtension,
                      std::string& path) override {
        return win::UI().PickFile(true, filter, defaultExtension, path);
    }
    bool SaveProject() override { return hooks_.save && hooks_.save(); }
    void OpenFile(const std::string& path) override {
        ShellExecuteW(nullptr, L"open", win::Widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    void SetBusy(bool busy) override {
        if (busy)
            old_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        else
            SetCursor(old_);
    }

private:
    PublishHooks& hooks_;
    HCURSOR old_ = nullptr;
};

// One string of the file's version information (the first translation),
// through version.dll loaded when needed; empty when there is none.
std::string VersionString(const std::string& file, const char* key) {
    using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    static HMODULE lib = LoadLibraryW(L"version.dll");
    if (!lib)
        return {};
    auto size = reinterpret_cast<SizeFn>(
        reinterpret_cast<void*>(GetProcAddress(lib, "GetFileVersionInfoSizeW")));
    auto info = reinterpret_cast<InfoFn>(
        reinterpret_cast<void*>(GetProcAddress(lib, "GetFileVersionInfoW")));
    auto query =
        reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(lib, "VerQueryValueW")));
    if (!size || !info || !query)
        return {};
    std::wstring wfile = win::Widen(file);
    DWORD handle = 0;
    DWORD n = size(wfile.c_str(), &handle);
    if (n == 0)
        return {};
    std::vector<uint8_t> block(n);
    if (!info(wfile.c_str(), 0, n, block.data()))
        return {};
    struct Translation {
        WORD language, codePage;
    }* tr = nullptr;
    UINT len = 0;
    if (!query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) ||
        len < sizeof(Translation))
        return {};
    wchar_t path[128];
    std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%hs", tr->language, tr->codePage, key);
    wchar_t* text = nullptr;
    if (!query(block.data(), path, reinterpret_cast<void**>(&text), &len) || !text)
        return {};
    std::string s = win::Narrow(std::wstring(text, len > 0 ? len - 1 : 0));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

class PublishDialog {
public:
    explicit PublishDialog(PublishHooks& hooks) : hooks_(hooks), ui_(hooks) {}
    ~PublishDialog() {
        if (fileIcon_)
            DestroyIcon(fileIcon_);
        if (cdIcon_)
            DestroyIcon(cdIcon_);
    }

    int Run(HWND owner) {
        static bool registered = false;
        HINSTANCE inst = GetModuleHandleW(nullptr);
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = inst;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            wc.lpszClassName = kClass;
            RegisterClassW(&wc);
            registered = true;
        }
        RECT want{0, 0, 470, 330};
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        AdjustWindowRectEx(&want, style, FALSE, WS_EX_DLGMODALFRAME);
        int w = want.right - want.left, h = want.bottom - want.top;
        RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner)
            GetWindowRect(owner, &o);
        hwnd_ = CreateWindowExW(
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClass, win::Widen(kPublishCaption).c_str(),
            style, o.left + (o.right - o.left - w) / 2, o.top + (o.bottom - o.top - h) / 2, w, h,
            owner, nullptr, inst, this);
        if (!hwnd_)
            return -1;
        Build();
        win::RunModalLoop(
            hwnd_, owner, [this] { return done_; },
            [this] {
                UpdateWindow(hwnd_);
                Snapshot();
            });
        DestroyWindow(hwnd_);
        return result_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = win::WindowSelf<PublishDialog>(hwnd, msg, lp);
        if (self) {
            if (msg == WM_COMMAND) {
                self->Command(LOWORD(wp));
                return 0;
            }
            if (msg == WM_CLOSE) {
                self->Finish();
                return 0;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h,
             int id) {
        HWND c = CreateWindowExW(0, cls, win::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, x,
                                 y, w, h, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     TRUE);
        return c;
    }

    void Build() {
        Add(L"BUTTON", "Executable File Information", BS_GROUPBOX, 8, 6, 454, 92, 0);
        Add(L"STATIC", "", SS_ICON, 20, 28, 32, 32, kIdFileIcon);
        Add(L"STATIC", "", SS_LEFT, 64, 26, 300, 18, kIdDescription);
        Add(L"STATIC", "", SS_LEFT, 64, 46, 300, 18, kIdCompany);
        Add(L"STATIC", "", SS_LEFT, 64, 66, 300, 18, kIdCopyright);
        Add(L"BUTTON", "Change...", WS_TABSTOP | BS_PUSHBUTTON, 376, 26, 76, 24, kIdChangeInfo);
        Add(L"BUTTON", "CD Information", BS_GROUPBOX, 8, 104, 454, 70, 0);
        Add(L"STATIC", "", SS_ICON, 20, 124, 32, 32, kIdCDIcon);
        Add(L"STATIC", "", SS_LEFT, 64, 132, 300, 18, kIdCDLabel);
        Add(L"BUTTON", "Change...", WS_TABSTOP | BS_PUSHBUTTON, 376, 124, 76, 24, kIdChangeCD);
        Add(L"BUTTON", "Build && Publish Target", BS_GROUPBOX, 8, 180, 454, 100, 0);
        Add(L"BUTTON", "Burn CD-R/CD-RW or Create ISO Image File",
            WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 20, 200, 420, 20, kIdTargetDisc);
        Add(L"BUTTON", "Hard Drive Folder", BS_AUTORADIOBUTTON, 20, 224, 420, 20, kIdTargetFolder);
        Add(L"BUTTON", "Single File Executable", BS_AUTORADIOBUTTON, 20, 248, 420, 20,
            kIdTargetFile);
        CheckRadioButton(hwnd_, kIdTargetDisc, kIdTargetFile, kIdTargetDisc);
        Add(L"BUTTON", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 302, 292, 76, 26, IDOK);
        Add(L"BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 386, 292, 76, 26, IDCANCEL);
        RefreshFileInformation();
        RefreshCDInformation();
    }

    std::string Launcher() const {
        return fsys::Join(hooks_.launcher.projectFolder, publish::kLauncherFile);
    }

    void RefreshFileInformation() {
        std::string file = Launcher();
        SetDlgItemTextW(
            hwnd_, kIdDescription,
            win::Widen("File Description: " + VersionString(file, "FileDescription")).c_str());
        SetDlgItemTextW(hwnd_, kIdCompany,
                        win::Widen("Company Name: " + VersionString(file, "CompanyName")).c_str());
        SetDlgItemTextW(
            hwnd_, kIdCopyright,
            win::Widen("Legal Copyright: " + VersionString(file, "LegalCopyright")).c_str());
        if (fileIcon_)
            DestroyIcon(fileIcon_);
        fileIcon_ = nullptr;
        try {
            fileIcon_ = static_cast<HICON>(publish::CreateMainIcon(file));
        } catch (const std::exception&) {
            fileIcon_ = nullptr;
        }
        SendDlgItemMessageW(hwnd_, kIdFileIcon, STM_SETICON, reinterpret_cast<WPARAM>(fileIcon_),
                            0);
    }

    void RefreshCDInformation() {
        std::string icon = fsys::Join(hooks_.launcher.projectFolder, publish::kCDIconFile);
        if (!fsys::FileExists(icon))
            icon =
                fsys::Join(ExtractFileDir(hooks_.launcher.programPath), publish::kDefaultIconFile);
        if (cdIcon_)
            DestroyIcon(cdIcon_);
        cdIcon_ = static_cast<HICON>(
            LoadImageW(nullptr, win::Widen(icon).c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
        SendDlgItemMessageW(hwnd_, kIdCDIcon, STM_SETICON, reinterpret_cast<WPARAM>(cdIcon_), 0);
        SetDlgItemTextW(hwnd_, kIdCDLabel,
                        win::Widen("CD Label: " + hooks_.launcher.cdLabel).c_str());
    }

    void Command(int id) {
        switch (id) {
        case kIdChangeInfo:
            if (!hooks_.editFileInformation)
                win::UI().Show(kNoFileInfoText, kPublishCaption, mb::kOk | mb::kIconInformation);
            else if (hooks_.editFileInformation(hwnd_))
                RefreshFileInformation();
            break;
        case kIdChangeCD: {
            bool changed = publish::ChooseCDIcon(hooks_.launcher, ui_);
            std::string label = hooks_.launcher.cdLabel;
            if (win::UI().InputText("CD Label", "Input CD Label:", label) &&
                label != hooks_.launcher.cdLabel) {
                hooks_.launcher.cdLabel = label;
                if (hooks_.setCDLabel)
                    hooks_.setCDLabel(label);
                changed = true;
            }
            if (changed)
                RefreshCDInformation();
            break;
        }
        case IDOK:
            Publish();
            break;
        case IDCANCEL:
            Finish();
            break;
        default:
            break;
        }
    }

    // Ends the modal loop; the window hides at once.
    void Finish() {
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
    }

    int Target() const {
        if (IsDlgButtonChecked(hwnd_, kIdTargetFolder) == BST_CHECKED)
            return 1;
        if (IsDlgButtonChecked(hwnd_, kIdTargetFile) == BST_CHECKED)
            return 2;
        return 0;
    }

    void Publish() {
        if (!hooks_.save || !hooks_.save())
            return;
        int target = Target();
        bool ok = false;
        if (target == 0) {
            if (!hooks_.burn)
                win::UI().Show(kNoBurnText, kPublishCaption, mb::kOk | mb::kIconInformation);
            else
                ok = hooks_.burn(hwnd_, hooks_.launcher.projectFolder, hooks_.launcher.cdLabel);
        } else if (target == 1) {
            ok = CopyToFolder();
        } else {
            ok = publish::BuildSingleFile(hooks_.launcher, ui_);
        }
        if (ok) {
            result_ = target;
            Finish();
        }
    }

    // The project folder copied to a folder the user picks, with Save As's
    // checks, without moving the editor to it.
    bool CopyToFolder() {
        std::string target = hooks_.launcher.projectFolder;
        if (!win::UI().BrowseForFolder("Select Folder", "", target) || target.empty())
            return false;
        target = ExcludeTrailingBackslash(target);
        if (!CheckSaveAsTarget(hooks_.launcher.projectFolder, target, win::UI()))
            return false;
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        bool copied = CopyProjectFolder(hooks_.launcher.projectFolder, target, win::UI());
        SetCursor(old);
        return copied;
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of the dialog as first shown.
    void Snapshot() { win::WriteWindowSnapshot(hwnd_, "publish-dialog.png"); }

    PublishHooks& hooks_;
    DialogUi ui_;
    HWND hwnd_ = nullptr;
    HICON fileIcon_ = nullptr, cdIcon_ = nullptr;
    bool done_ = false;
    int result_ = -1;
};

} // namespace

int ShowPublishDialog(HWND owner, PublishHooks& hooks) {
    PublishDialog dialog(hooks);
    return dialog.Run(owner);
}

} // namespace orv::editor
