// The burning window TCDBurnerForm. The project folder is laid out once
// when the window opens; writing a disc and saving an ISO file stream that
// same image on a worker thread, which reports back with posted messages,
// so the window stays responsive and the engine (the image) is never freed
// while a write runs: the close box and "Close" are disabled until it ends.
#include "burn/burn.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "iso/disc_space.h"
#include "iso/image.h"
#include "win/controls/surface.h"
#include "win/controls/window.h"
#include "win/interact.h"
#include "win/layout.h"
#include "win/platform.h"
#include "win/snapshot.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <objbase.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace orv::burn {
namespace {

// What the window says.
constexpr const char* kCaption = "Burn CD/DVD";
constexpr const char* kError = "Error";
constexpr const char* kInformation = "Information";
constexpr const char* kAddFilesHeader = "========== ADD FILES TO CD/DVD LAYOUT ... ";
constexpr const char* kWriteHeader = "========== WRITE DATA TO CD/DVD ... ";
constexpr const char* kSaveIsoHeader = "========== SAVE IMAGE AS ISO FILE ... ";
constexpr const char* kEraseHeader = "========== ERASE DISC ... ";
// Said in the window's log and status line, not in a message box before
// the window: without a disc service the window still saves ISO images.
constexpr const char* kNoService =
    "No disc writer was found on this computer. You can still save the disc as an ISO image "
    "with \"Save ISO File...\".";
// Said the same way when the service runs but gives no drive to write on.
constexpr const char* kNoDevices = "Devices cannot be initialized! You can still save the disc "
                                   "as an ISO image with \"Save ISO File...\".";
constexpr const char* kNoDevice = "There is no compatible device! You can still save the disc "
                                  "as an ISO image with \"Save ISO File...\".";
constexpr const char* kInsertMedia = "Please insert writable media before continuing!";
constexpr const char* kWriteNotStarted = "Disc write can not be started!";
constexpr const char* kIsoNotCreated = "Error creating ISO File.";
constexpr const char* kIsoInProject = "The ISO file can not be in the project folder.";
constexpr const char* kIsoFilter = "ISO File (*.iso)|*.iso";
constexpr const char* kEraseNotStarted = "Can not start erase operation!";

// Rows of the log: their icons in the image list (0 is the drive).
enum LogIcon {
    kNoIcon = -1,
    kFolderIcon = 1,
    kFileIcon = 2,
    kProgressIcon = 3,
    kErrorIcon = 4,
    kDoneIcon = 5
};

// Status codes of a running write or save, and of an erase.
enum WriteStatus {
    kPreparing = 0,
    kWriting = 2,
    kClosingTrack = 4,
    kLeadIn = 5,
    kLeadOut = 6,
    kUpdatingVolume = 8,
    kCompleted = 9,
    kCancelled = 10,
    kFailed = 11
};
enum EraseStatus { kEraseStarted = 0, kEraseProgress = 1, kEraseDone = 2, kEraseFailed = 3 };

constexpr UINT kMsgWriteStatus = WM_APP + 1; // wParam status, lParam percent
constexpr UINT kMsgWriteError = WM_APP + 2;  // lParam: std::string* text (taken)
constexpr UINT kMsgEraseStatus = WM_APP + 3;
constexpr UINT kMsgEraseError = WM_APP + 4;
constexpr UINT kMsgEraseNotStarted = WM_APP + 5;

enum ControlId {
    kDeviceList = 101,
    kSpeedList,
    kLog,
    kStatus,
    kProgress,
    kWriteButton = 201,
    kAbortButton,
    kEraseButton,
    kEjectButton,
    kCloseTrayButton,
    kCloseButton,
    kSaveIsoButton,
};

// The log's icons, size x size pixels: the drive, a folder and a file from
// the shell, information and error from the system, then a green tick
// drawn here. The shell's and the system's pictures are resources with a
// few sizes each; the closest one is taken (and scaled when none is
// exactly size).
HICON TickIcon(int s) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP color = CreateCompatibleBitmap(screen, s, s);
    HBITMAP mask = CreateBitmap(s, s, 1, 1, nullptr);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, s, s, WHITENESS);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 0, 0, s, s);
    SelectObject(dc, color);
    PatBlt(dc, 0, 0, s, s, BLACKNESS);
    HBRUSH green = CreateSolidBrush(RGB(0, 150, 60));
    HPEN greenPen = CreatePen(PS_SOLID, 1, RGB(0, 150, 60));
    SelectObject(dc, green);
    SelectObject(dc, greenPen);
    Ellipse(dc, 0, 0, s, s);
    HPEN white = CreatePen(PS_SOLID, std::max(2, s / 8), RGB(255, 255, 255));
    SelectObject(dc, white);
    MoveToEx(dc, s * 4 / 16, s * 8 / 16, nullptr);
    LineTo(dc, s * 7 / 16, s * 11 / 16);
    LineTo(dc, s * 12 / 16, s * 5 / 16);
    SelectObject(dc, old);
    DeleteObject(white);
    DeleteObject(greenPen);
    DeleteObject(green);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

// The icon at index of a module or icon file (a negative index is a
// resource number) at s x s pixels; null when there is none.
HICON IconFrom(const wchar_t* file, int index, int s) {
    if (!file || !*file)
        return nullptr;
    HICON icon = nullptr;
    UINT id = 0;
    if (PrivateExtractIconsW(file, index, s, s, &icon, &id, 1, 0) == 1 && icon)
        return icon;
    return nullptr;
}

// One of the system's icons at s x s (the application's stands in for a
// picture the shell does not give).
HICON SystemIcon(const wchar_t* which, int s) {
    if (auto icon = static_cast<HICON>(LoadImageW(nullptr, which, IMAGE_ICON, s, s, 0)))
        return icon;
    return CopyIcon(LoadIconW(nullptr, which));
}

// Picture index of the shell's image lists to an icon at s x s: taken from
// the list whose pictures are the closest size at or above s (the largest
// when none is), and made s x s when the list adds it. Null when there is
// none.
HICON SystemImage(int index, int s) {
    if (index < 0)
        return nullptr;
    IUnknown* best = nullptr;
    int bestSide = 0;
    for (int which : {SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE, SHIL_JUMBO}) {
        IUnknown* list = nullptr;
        if (FAILED(SHGetImageList(which, __uuidof(IImageList), reinterpret_cast<void**>(&list))) ||
            !list)
            continue;
        int side = 0, unused = 0;
        ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &side, &unused);
        const bool better =
            !best || (bestSide < s ? side > bestSide : side >= s && side < bestSide);
        if (better) {
            if (best)
                best->Release();
            best = list;
            bestSide = side;
        } else {
            list->Release();
        }
    }
    if (!best)
        return nullptr;
    HICON icon = ImageList_GetIcon(reinterpret_cast<HIMAGELIST>(best), index, ILD_TRANSPARENT);
    best->Release();
    return icon;
}

// The shell's icon of a folder or of a plain file.
HICON ShellIcon(bool folder, int s) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(folder ? L"folder" : L"file.txt",
                       folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &info,
                       sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        if (HICON icon = SystemImage(info.iIcon, s))
            return icon;
    return SystemIcon(IDI_APPLICATION, s);
}

// The shell's icon of a disc drive: its stock icon, else that of the
// machine's first disc drive, else the one shell32 holds.
HICON DriveIcon(int s) {
    SHSTOCKICONINFO stock{};
    stock.cbSize = sizeof stock;
    if (SUCCEEDED(SHGetStockIconInfo(SIID_DRIVECD, SHGSI_SYSICONINDEX, &stock)))
        if (HICON icon = SystemImage(stock.iSysImageIndex, s))
            return icon;
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if (!(drives & (1u << (letter - L'A'))) || GetDriveTypeW(root) != DRIVE_CDROM)
            continue;
        SHFILEINFOW info{};
        if (SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX))
            if (HICON icon = SystemImage(info.iIcon, s))
                return icon;
        break;
    }
    if (HICON icon = IconFrom(L"shell32.dll", 11, s))
        return icon;
    return SystemIcon(IDI_APPLICATION, s);
}

// The side of the log's small icons at dpi: the system's small icon size
// there.
int IconSide(int dpi) {
    if (win::Platform().GetSystemMetricsForDpi)
        if (int v = win::Platform().GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi));
            v > 0)
            return v;
    return MulDiv(GetSystemMetrics(SM_CXSMICON), dpi, win::SystemDpi());
}

HIMAGELIST MakeImageList(int dpi) {
    const int s = IconSide(dpi);
    HIMAGELIST list = ImageList_Create(s, s, ILC_COLOR32 | ILC_MASK, 6, 0);
    HICON icons[] = {DriveIcon(s),
                     ShellIcon(true, s),
                     ShellIcon(false, s),
                     SystemIcon(IDI_INFORMATION, s), // progress
                     SystemIcon(IDI_ERROR, s),
                     TickIcon(s)};
    for (HICON icon : icons) {
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
    }
    return list;
}

// The status a write stage reports.
int StageStatus(WriteStage stage) {
    switch (stage) {
    case WriteStage::LeadIn:
        return kLeadIn;
    case WriteStage::ClosingTrack:
        return kClosingTrack;
    case WriteStage::LeadOut:
        return kLeadOut;
    case WriteStage::UpdatingVolume:
        return kUpdatingVolume;
    }
    return -1;
}

// The message of a write or an ISO save that failed. A source file fails
// either; the ISO file is the only output file; a disc write words the
// failure by its kind, and one that brought no detail as a write error.
std::string FailureText(const iso::WriteResult& r, const DeviceError& e, bool toDisc) {
    const std::string code = std::to_string(r.code);
    if (r.error == iso::WriteError::SourceFile)
        return "Source File Error: (" + code + ") - " + r.message;
    if (!toDisc)
        return "Output File Error: (" + code + ") - " + r.message;
    if (e.message.empty())
        return "Write Error: (" + code + ") " + r.message;
    const std::string device = std::to_string(e.code);
    if (e.kind == DeviceError::Kind::System)
        return "System Error: (" + device + ") " + e.message;
    return "Device Error: (" + device + ")  " + e.message + "\r\n(" + e.device + ") " + e.detail;
}

std::string SpeedText(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", factor);
    return text;
}

class TCDBurnerForm final : public win::Window {
public:
    TCDBurnerForm(std::string folder, std::string label, DeviceService* devices)
        : folder_(std::move(folder)), label_(std::move(label)), devices_(devices) {
        if (!devices_) {
            own_ = MakeDiscService();
            devices_ = own_.get();
        }
    }

    ~TCDBurnerForm() override {
        cancel_ = true;
        if (worker_.joinable())
            worker_.join();
        if (HasHandle())
            DestroyHandle();
        if (images_)
            ImageList_Destroy(images_);
    }

    bool Run(HWND owner) {
        if (!Create(owner))
            return false;
        win::Interaction& ui = win::UI();
        void* previousOwner = ui.Owner();
        ui.SetOwner(Handle());
        LayOutFolder();
        SetWindowTextW(status_, L"");
        FillDevices();
        Centre();
        ShowWindow(Handle(), SW_SHOW);
        UpdateWindow(Handle());
        WriteSnapshot("open");
        if (owner)
            EnableWindow(owner, FALSE);
        while (!closed_) {
            MSG msg;
            BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got <= 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!IsDialogMessageW(Handle(), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (owner) {
            EnableWindow(owner, TRUE);
            SetActiveWindow(owner);
        }
        ui.SetOwner(previousOwner);
        ShowWindow(Handle(), SW_HIDE);
        return true;
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(Handle(), &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            m->itemHeight = static_cast<UINT>(ItemHeight(win::layout::MetricsOf(Handle())));
            return TRUE;
        }
        case WM_DRAWITEM:
            if (wp == kDeviceList) {
                DrawDevice(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
                return TRUE;
            }
            break;
        case WM_CLOSE:
            // While a write runs only "Abort" ends it.
            if (!busy_)
                closed_ = true;
            return 0;
        case kMsgWriteStatus:
            OnWriteStatus(static_cast<int>(wp), static_cast<int>(lp));
            return 0;
        case kMsgWriteError:
        case kMsgEraseError: {
            std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lp));
            win::UI().Show(*text, kError, mb::kIconError | mb::kOk);
            if (msg == kMsgEraseError)
                Log(*text, kErrorIcon);
            return 0;
        }
        case kMsgEraseStatus:
            OnEraseStatus(static_cast<int>(wp), static_cast<int>(lp));
            return 0;
        case kMsgEraseNotStarted:
            JoinWorker();
            Show(kEraseNotStarted, kError, mb::kIconError);
            SetIdle();
            return 0;
        default:
            break;
        }
        return Window::HandleMessage(msg, wp, lp);
    }

private:
    std::string folder_, label_;
    std::unique_ptr<DeviceService> own_;
    DeviceService* devices_;
    iso::Image image_;
    Device* current_ = nullptr;
    Device* writer_ = nullptr; // the drive of the last disc write
    bool writingToDisc_ = false;
    bool busy_ = false;
    bool closed_ = false;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    HIMAGELIST images_ = nullptr;
    HWND deviceList_ = nullptr, speedList_ = nullptr, log_ = nullptr, status_ = nullptr,
         progress_ = nullptr;
    HWND buttons_[7] = {};

    HWND Button(int id) const { return buttons_[id - kWriteButton]; }

    HWND Child(const wchar_t* cls, const std::string& text, DWORD style, int id = 0,
               DWORD exStyle = 0) {
        return win::layout::MakeChild(Handle(), cls, text, style, exStyle, id);
    }

    bool Create(HWND owner) {
        INITCOMMONCONTROLSEX icc{sizeof icc,
                                 ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);

        win::CreateArgs args;
        args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        args.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
        args.parent = owner;
        args.text = win::Widen(kCaption);
        if (!CreateHandle(args))
            return false;
        const win::layout::Metrics m = win::layout::Prepare(Handle());

        HWND deviceLabel = Child(L"STATIC", "Device:", SS_LEFT);
        deviceList_ =
            Child(WC_COMBOBOXW, "",
                  CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP | WS_VSCROLL,
                  kDeviceList);
        HWND speedLabel = Child(L"STATIC", "Write Speed:", SS_LEFT);
        speedList_ =
            Child(WC_COMBOBOXW, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, kSpeedList);
        log_ = Child(WC_LISTVIEWW, "",
                     LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                         WS_TABSTOP | WS_BORDER,
                     kLog, WS_EX_CLIENTEDGE);
        images_ = MakeImageList(m.dpi);
        ListView_SetImageList(log_, images_, LVSIL_SMALL);
        ListView_SetExtendedListViewStyle(log_, LVS_EX_FULLROWSELECT);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = m.Px(450);
        ListView_InsertColumn(log_, 0, &column);
        status_ = Child(L"STATIC", "", SS_LEFT | SS_SUNKEN | SS_ENDELLIPSIS | SS_NOPREFIX, kStatus);
        progress_ = Child(PROGRESS_CLASSW, "", 0, kProgress);
        SendMessageW(progress_, PBM_SETRANGE32, 0, 100);

        const struct {
            int id;
            const char* text;
        } buttons[] = {
            {kWriteButton, "&Write"},          {kAbortButton, "&Abort"},
            {kEraseButton, "&Quick Erase"},    {kEjectButton, "&Eject"},
            {kCloseTrayButton, "Close &Tray"}, {kSaveIsoButton, "&Save ISO File..."},
            {kCloseButton, "&Close"},
        };
        for (const auto& b : buttons) {
            DWORD kind = b.id == kWriteButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            buttons_[b.id - kWriteButton] = Child(L"BUTTON", b.text, WS_TABSTOP | kind, b.id);
        }

        ApplyItemHeights(m);

        // The drive and disc buttons share the width of the window in
        // equal parts; they set that width, so "&Close", as many characters
        // wide, lines up under "Close &Tray".
        using win::layout::Item;
        constexpr int kButtonChars = 15;
        auto wide = [](HWND b) { return Item(b).Chars(kButtonChars).GrowX(); };
        Item root = win::layout::Column({
            win::layout::Pairs({
                {deviceLabel, Item(deviceList_).Chars(30).GrowX()},
                {speedLabel, Item(speedList_).Chars(12)},
            }),
            Item(log_).Chars(40).Lines(13).Grow(),
            Item(status_).GrowX().MinDlu(0, 10),
            Item(progress_).GrowX(),
            win::layout::Row({wide(Button(kWriteButton)), wide(Button(kAbortButton)),
                              wide(Button(kEraseButton)), wide(Button(kEjectButton)),
                              wide(Button(kCloseTrayButton))}),
            win::layout::Row({Item(Button(kSaveIsoButton)), win::layout::Stretch(),
                              Item(Button(kCloseButton)).Chars(kButtonChars)}),
        });
        win::layout::Options options;
        options.rescale = [this](const win::layout::Metrics& now) { Rescale(now); };
        options.changed = [this](const win::layout::Metrics&) { FitLogColumn(); };
        win::layout::Attach(Handle(), root, std::move(options));
        return true;
    }

    // The device list's entries hold the drive icon beside a line of text.
    int ItemHeight(const win::layout::Metrics& m) const {
        int icon = 0, unused = 0;
        if (images_)
            ImageList_GetIconSize(images_, &icon, &unused);
        return std::max(icon, m.charHeight) + m.Px(2);
    }

    void ApplyItemHeights(const win::layout::Metrics& m) {
        const int h = ItemHeight(m);
        SendMessageW(deviceList_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), h);
        SendMessageW(deviceList_, CB_SETITEMHEIGHT, 0, h);
    }

    // At a new resolution: the icons drawn again at its size, and the device
    // list's entries as high as they now need (before the window is
    // measured, as the closed list's height follows them).
    void Rescale(const win::layout::Metrics& m) {
        HIMAGELIST old = images_;
        images_ = MakeImageList(m.dpi);
        ListView_SetImageList(log_, images_, LVSIL_SMALL);
        if (old)
            ImageList_Destroy(old);
        ApplyItemHeights(m);
    }

    // The log's one column spans the list, less a vertical scroll bar, so
    // that it never scrolls across.
    void FitLogColumn() {
        RECT r{};
        GetClientRect(log_, &r);
        const int dpi = win::layout::MetricsOf(Handle()).dpi;
        int bar = GetSystemMetrics(SM_CXVSCROLL);
        if (win::Platform().GetSystemMetricsForDpi)
            bar = win::Platform().GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi));
        if (!(GetWindowLongW(log_, GWL_STYLE) & WS_VSCROLL))
            r.right -= bar;
        ListView_SetColumnWidth(log_, 0, std::max<int>(r.right, 0));
    }

    void Centre() { win::layout::CenterOn(Handle(), nullptr); }

    // Adds a row at the end of the log, shows it, and puts the text into
    // the status panel.
    void Log(const std::string& text, int icon) {
        std::wstring w = win::Widen(text);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = ListView_GetItemCount(log_);
        item.iImage = icon < 0 ? I_IMAGENONE : icon;
        item.pszText = w.data();
        int at = ListView_InsertItem(log_, &item);
        ListView_EnsureVisible(log_, at, FALSE);
        SetWindowTextW(status_, w.c_str());
    }

    void Show(const std::string& text, const char* caption, uint32_t icon) {
        win::UI().Show(text, caption, icon | mb::kOk);
    }

    // Every folder of the project folder as a folder of the disc, then every
    // file, in the order the platform lists them. A folder or file that is
    // refused is reported with the image's reason on a second line (such as
    // the limit of 65,535 folders), and the reason is logged.
    void LayOutFolder() {
        image_.Reset();
        image_.SetLabel(label_);
        Log(kAddFilesHeader, kNoIcon);
        std::vector<std::string> dirs, files;
        fsys::ListDir(folder_, true, dirs);
        fsys::ListDir(folder_, false, files);
        std::string error;
        for (const std::string& d : dirs) {
            std::string path = fsys::Join(folder_, d);
            if (image_.AddFolder(path, "\\" + d, error)) {
                Log(d, kFolderIcon);
            } else {
                Log(error, kErrorIcon);
                Show("\"" + path + "\\*.*\" can not be added to the CD/DVD image!\r\n" + error,
                     kError, mb::kIconError);
            }
        }
        for (const std::string& f : files) {
            std::string path = fsys::Join(folder_, f);
            if (image_.AddFile(path, "\\" + f, error)) {
                Log(f, kFileIcon);
            } else {
                Log(error, kErrorIcon);
                Show("Can not add \"" + path + "\" to the image!\r\n" + error, kError,
                     mb::kIconError);
            }
        }
        for (const std::string& w : image_.Warnings())
            Log(w, kProgressIcon);
    }

    void FillDevices() {
        SendMessageW(deviceList_, CB_RESETCONTENT, 0, 0);
        // A service that does not start, or gives no drive, is said in the
        // window's log and status line, with no box before the window shows:
        // the window still saves ISO images, which need no drive.
        const DeviceService::StartResult started = devices_->Start();
        if (started == DeviceService::StartResult::Missing)
            Log(kNoService, kProgressIcon);
        else if (started == DeviceService::StartResult::NoDevices)
            Log(kNoDevices, kErrorIcon);
        if (started == DeviceService::StartResult::Ready) {
            for (int i = 0; i < devices_->Count(); ++i) {
                Device* d = devices_->At(i);
                if (!d || !d->IsWriter())
                    continue;
                LRESULT at = SendMessageW(deviceList_, CB_ADDSTRING, 0,
                                          reinterpret_cast<LPARAM>(win::Widen(d->Name()).c_str()));
                SendMessageW(deviceList_, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
            }
        }
        if (SendMessageW(deviceList_, CB_GETCOUNT, 0, 0) == 0) {
            if (started == DeviceService::StartResult::Ready)
                Log(kNoDevice, kProgressIcon);
        } else {
            SendMessageW(deviceList_, CB_SETCURSEL, 0, 0);
            ChooseDevice();
        }
        SetIdle();
    }

    void ChooseDevice() {
        current_ = nullptr;
        SendMessageW(speedList_, CB_RESETCONTENT, 0, 0);
        LRESULT sel = SendMessageW(deviceList_, CB_GETCURSEL, 0, 0);
        if (sel < 0)
            return;
        int index = static_cast<int>(SendMessageW(deviceList_, CB_GETITEMDATA, sel, 0));
        current_ = devices_->At(index);
        if (!current_)
            return;
        current_->RefreshMedia(); // the speeds depend on the loaded disc
        std::vector<int32_t> speeds = current_->WriteSpeeds();
        if (speeds.empty()) {
            AddSpeed("MAX", 0);
        } else {
            for (int32_t code : speeds)
                AddSpeed(SpeedText(current_->SpeedFactor(code)), code);
        }
        SendMessageW(speedList_, CB_SETCURSEL, 0, 0);
    }

    void AddSpeed(const std::string& text, int32_t code) {
        LRESULT at = SendMessageW(speedList_, CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(win::Widen(text).c_str()));
        SendMessageW(speedList_, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
    }

    void DrawDevice(const DRAWITEMSTRUCT& d) {
        bool selected = d.itemState & ODS_SELECTED;
        FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (d.itemID == static_cast<UINT>(-1))
            return;
        const win::layout::Metrics m = win::layout::MetricsOf(Handle());
        int icon = 0, unused = 0;
        ImageList_GetIconSize(images_, &icon, &unused);
        ImageList_Draw(images_, 0, d.hDC, d.rcItem.left + m.Px(1),
                       d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - icon) / 2, ILD_TRANSPARENT);
        wchar_t text[256] = {};
        SendMessageW(d.hwndItem, CB_GETLBTEXT, d.itemID, reinterpret_cast<LPARAM>(text));
        RECT r = d.rcItem;
        // The name begins 20 pixels (at 96 DPI) from the entry's left edge,
        // clear of the icon.
        r.left += std::max(m.Px(20), m.Px(4) + icon);
        SetBkMode(d.hDC, TRANSPARENT);
        SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextW(d.hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    void Enable(int id, bool on) { EnableWindow(Button(id), on ? TRUE : FALSE); }

    void SetIdle() {
        busy_ = false;
        bool device = SendMessageW(deviceList_, CB_GETCURSEL, 0, 0) >= 0;
        bool any = SendMessageW(deviceList_, CB_GETCOUNT, 0, 0) > 0;
        for (int id : {kWriteButton, kEraseButton, kEjectButton, kCloseTrayButton})
            Enable(id, device);
        Enable(kSaveIsoButton, true);
        Enable(kCloseButton, true);
        Enable(kAbortButton, false);
        EnableWindow(deviceList_, any);
        EnableWindow(speedList_, any);
        EnableMenuItem(GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    }

    void SetBusy() {
        busy_ = true;
        for (int id = kWriteButton; id <= kSaveIsoButton; ++id)
            Enable(id, id == kAbortButton);
        EnableWindow(deviceList_, FALSE);
        EnableWindow(speedList_, FALSE);
        // The image must live until the write ends: no closing meanwhile.
        EnableMenuItem(GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        SetFocus(Button(kAbortButton));
    }

    void OnCommand(int id, int code) {
        if (busy_ && id != kAbortButton)
            return;
        switch (id) {
        case IDOK:
            if (IsWindowEnabled(Button(kWriteButton)))
                OnWrite();
            break;
        case IDCANCEL:
        case kCloseButton:
            if (IsWindowEnabled(Button(kCloseButton)))
                closed_ = true;
            break;
        case kDeviceList:
            if (code == CBN_SELCHANGE)
                ChooseDevice();
            break;
        case kWriteButton:
            OnWrite();
            break;
        case kAbortButton:
            cancel_ = true;
            Log("Aborting write...", kProgressIcon);
            break;
        case kEraseButton:
            OnQuickErase();
            break;
        case kEjectButton:
            if (current_)
                current_->Eject();
            break;
        case kCloseTrayButton:
            if (current_)
                current_->CloseTray();
            break;
        case kSaveIsoButton:
            OnSaveIso();
            break;
        default:
            break;
        }
    }

    bool FreeSpaceCheck() {
        if (!current_)
            return false;
        MediaInfo m = current_->RefreshMedia();
        if (m.type == 0 || !m.writable) {
            Show(kInsertMedia, kInformation, mb::kIconInformation);
            return false;
        }
        int64_t free = iso::FreeBytes(m.freeBlocks, iso::kBlockSize);
        int64_t size = image_.Size();
        if (size <= free)
            return true;
        Show(iso::NoRoomText(free, size), kInformation, mb::kIconInformation);
        return false;
    }

    void Post(UINT msg, int status, int percent) {
        PostMessageW(Handle(), msg, static_cast<WPARAM>(status), percent);
    }
    void PostText(UINT msg, const std::string& text) {
        PostMessageW(Handle(), msg, 0, reinterpret_cast<LPARAM>(new std::string(text)));
    }

    // Progress of the worker as percent steps, and the cancel request.
    iso::ProgressFn Progress() {
        return [this, last = -1](int64_t done, int64_t total) mutable {
            int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent != last) {
                last = percent;
                Post(kMsgWriteStatus, kWriting, percent);
            }
            return !cancel_;
        };
    }

    void StartWorker(std::function<void()> work) {
        if (worker_.joinable())
            worker_.join();
        cancel_ = false;
        worker_ = std::thread(std::move(work));
    }

    void Finish(const iso::WriteResult& r, const DeviceError& device, bool toDisc) {
        if (r.ok()) {
            Post(kMsgWriteStatus, kCompleted, 100);
            return;
        }
        if (r.error == iso::WriteError::Cancelled) {
            Post(kMsgWriteStatus, kCancelled, 0);
            return;
        }
        PostText(kMsgWriteError, FailureText(r, device, toDisc));
        Post(kMsgWriteStatus, kFailed, 0);
    }

    void OnWrite() {
        if (!FreeSpaceCheck())
            return;
        image_.SetLabel(label_);
        LRESULT sel = SendMessageW(speedList_, CB_GETCURSEL, 0, 0);
        int32_t speed =
            sel < 0 ? 0 : static_cast<int32_t>(SendMessageW(speedList_, CB_GETITEMDATA, sel, 0));
        Log(kWriteHeader, kNoIcon);
        Device* device = current_;
        if (!device) {
            Show(kWriteNotStarted, kError, mb::kIconError);
            return;
        }
        writingToDisc_ = true;
        writer_ = device;
        SetBusy();
        StartWorker([this, device, speed, progress = Progress()] {
            Post(kMsgWriteStatus, kPreparing, 0);
            DeviceError error;
            iso::WriteResult r = device->Write(
                image_, speed, progress,
                [this](WriteStage stage) { Post(kMsgWriteStatus, StageStatus(stage), 0); }, error);
            Finish(r, error, true);
        });
    }

    void OnSaveIso() {
        std::string path;
        if (!win::UI().PickFile(true, kIsoFilter, "iso", path))
            return;
        // A laid-out file could be read while the image overwrites it.
        if (IsInsideFolder(folder_, path)) {
            Show(kIsoInProject, kInformation, mb::kIconInformation);
            return;
        }
        image_.SetLabel(label_);
        Log(kSaveIsoHeader, kNoIcon);
        Log("File name: " + path, kFileIcon);
        {
            FileStream probe;
            if (!probe.Open(path, FileStream::Mode::Create)) {
                Show(kIsoNotCreated, kError, mb::kIconError);
                return;
            }
        }
        writingToDisc_ = false;
        SetBusy();
        StartWorker([this, path, progress = Progress()] {
            Post(kMsgWriteStatus, kPreparing, 0);
            Finish(image_.WriteFile(path, progress), DeviceError{}, false);
        });
    }

    void OnWriteStatus(int status, int percent) {
        switch (status) {
        case kPreparing:
            Log("Preparing image...", kProgressIcon);
            break;
        case 1:
        case kWriting:
        case 3:
            SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
            break;
        case kClosingTrack:
            Log("Closing track...", kProgressIcon);
            break;
        case kLeadIn:
            Log("Writing lead-in...", kProgressIcon);
            break;
        case kLeadOut:
            Log("Writing lead-out...", kProgressIcon);
            break;
        case kUpdatingVolume:
            Log("Updating volume...", kProgressIcon);
            break;
        case kCompleted:
            JoinWorker();
            SendMessageW(progress_, PBM_SETPOS, 100, 0);
            if (writingToDisc_) {
                Log("Write completed!", kDoneIcon);
                if (current_)
                    current_->Eject();
                Show(writer_ && writer_->Verified() ? "Write and verify complete!"
                                                    : "Write complete!",
                     kInformation, mb::kIconInformation);
            } else {
                Log("Save ISO image file completed!", kDoneIcon);
                SetIdle();
                WriteSnapshot("saved");
                Show("Save ISO image completed!", kInformation, mb::kIconInformation);
            }
            SetIdle();
            break;
        case kCancelled:
            JoinWorker();
            Log("Write cancelled!", kErrorIcon);
            SetIdle();
            break;
        case kFailed:
            JoinWorker();
            Log("Write error!", kErrorIcon);
            SetIdle();
            break;
        default:
            break;
        }
    }

    void JoinWorker() {
        if (worker_.joinable())
            worker_.join();
    }

    void OnQuickErase() {
        if (!current_)
            return;
        MediaInfo m = current_->RefreshMedia();
        if (m.type == 0) {
            Show("No media loaded!", kInformation, mb::kIconInformation);
            return;
        }
        if (!m.rewritable) {
            Show("The current media is not re-writable!", kInformation, mb::kIconInformation);
            return;
        }
        if (!m.canErase) {
            Show("Selected drive does not support re-writable discs of this format.", kError,
                 mb::kIconError);
            return;
        }
        Log(kEraseHeader, kNoIcon);
        Device* device = current_;
        // Busy before the worker runs: a Write or Save ISO clicked before
        // its first status arrives must not wait for the erase here.
        SetBusy();
        StartWorker([this, device] {
            DeviceError error;
            EraseResult r =
                device->QuickErase([this] { Post(kMsgEraseStatus, kEraseStarted, 0); }, error);
            if (r == EraseResult::Done) {
                Post(kMsgEraseStatus, kEraseDone, 100);
            } else if (r == EraseResult::NotStarted) {
                PostMessageW(Handle(), kMsgEraseNotStarted, 0, 0);
            } else {
                PostText(kMsgEraseError, "Device Error: (" + std::to_string(error.code) + ") " +
                                             error.message + "\r\n(" + error.device + ") - " +
                                             error.detail);
                Post(kMsgEraseStatus, kEraseFailed, 0);
            }
        });
    }

    void OnEraseStatus(int status, int percent) {
        switch (status) {
        case kEraseStarted:
            Log("Erasing disc, please wait...", kProgressIcon);
            SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
            break;
        case kEraseProgress:
            SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
            break;
        case kEraseDone:
            JoinWorker();
            SendMessageW(progress_, PBM_SETPOS, 100, 0);
            Log("Erase operation complete!", kDoneIcon);
            Show("Erase operation complete.", kInformation, mb::kIconInformation);
            SetIdle();
            break;
        case kEraseFailed:
            JoinWorker();
            Log("Error erasing disc!", kErrorIcon);
            SetIdle();
            break;
        default:
            break;
        }
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of the window:
    // burn-<sequence>-<moment>.png.
    void WriteSnapshot(const char* moment) {
        if (win::SnapshotDir().empty() || !IsWindowVisible(Handle()))
            return;
        char name[64];
        static int sequence = 0;
        std::snprintf(name, sizeof name, "burn-%02d-%s.png", sequence++, moment);
        win::WriteWindowSnapshot(Handle(), name, false);
    }
};

} // namespace

bool ShowBurnWindow(HWND owner, const std::string& projectFolder, const std::string& label,
                    DeviceService* devices) {
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool shown;
    {
        TCDBurnerForm form(ExcludeTrailingBackslash(projectFolder), label, devices);
        shown = form.Run(owner);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return shown;
}

} // namespace orv::burn
