/*
 * Builds and runs the modal Publish Project dialog: ShowPublishDialog makes a PublishDialog, whose
 * Run creates the window, lays out its controls and runs a modal loop until Finish sets done_.
 * Clicks reach Command through Proc, and OK goes through Publish. Publish loads a PFX signer when
 * signing is on, saves the project, warns of a stale launcher signature and signs the launcher for
 * the disc and folder targets. It then hands off to burning, folder copying, single-file building
 * or web folder writing. DialogUi adapts the editor's interaction module to publishing's
 * PublishUi, and the information panels are refreshed from the launcher and icon files whenever
 * these or the dpi change.
 */
#include "editor/publishdlg/publish_dialog.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "editor/a11y_report.h"
#include "editor/pickers.h"
#include "editor/publishdlg/report_window.h"
#include "editor/session.h"
#include "editor/settings.h"
#include "gfx/codecs.h"
#include "pe/icons.h"
#include "webpub/render.h"
#include "webpub/webfolder.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/layout.h"
#include "win/modal.h"
#include "win/platform.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace orv::editor {

namespace {

// Registered in Run with Proc as its window procedure.
constexpr const wchar_t* kClass = L"OrvexaPublishDialog";

// Ids count up from 100 in the order written; group boxes and labels made without an id get 0
// through Add's default.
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
    kIdAccessibility,
    kIdCheckAccessibility,
    kIdTargetWeb,
    kIdSign,
    kIdCertificate,
    kIdBrowseCertificate,
    kIdPassword,
    kIdTimestamp,
    kIdProgress,
};

// A description and its patterns, separated by '|'.
constexpr const char* kCertificateFilter = "Certificate Files (*.pfx;*.p12)|*.pfx;*.p12";

// A window's text as UTF-8 (the encoding a PFX password is taken in), with
// the wide copy wiped.
std::string WindowTextUtf8(HWND window) {
    // The length is asked first and the buffer gets one more slot for the terminator
    // GetWindowTextW writes; n then becomes the count actually copied.
    int n = GetWindowTextLengthW(window);
    std::wstring wide(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(window, wide.data(), n + 1);
    std::string text;
    if (n > 0) {
        // The first call with a null buffer only measures the UTF-8 size; passing n rather than -1
        // keeps the terminator out of the result.
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, text.data(), bytes, nullptr, nullptr);
    }
    // The whole wide buffer, terminator slot included, is zeroed whether or not any text was read.
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
    return text;
}

std::string WindowText(HWND window) {
    int n = GetWindowTextLengthW(window);
    std::wstring wide(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(window, wide.data(), n + 1);
    // A failed read (n of 0) gives an empty string instead of the buffer's null characters.
    return win::Narrow(wide.substr(0, static_cast<size_t>(n > 0 ? n : 0)));
}

// Publishing's dialogs and actions through the editor's interaction module.
class DialogUi : public publish::PublishUi {
public:
    // Keeps a reference to the hooks, so the PublishHooks must outlive this object.
    explicit DialogUi(PublishHooks& hooks) : hooks_(hooks) {}
    Reporter& Messages() override { return win::UI(); }
    bool PickOpenFile(const std::string& title, const std::string& filter,
                      std::string& path) override {
        return win::UI().PickFile(false, filter, "", path, title);
    }
    bool PickSaveFile(const std::string& filter, const std::string& defaultExtension,
                      std::string& path) override {
        // The single file is proposed under the project's title beside the
        // project folder.
        if (path.empty())
            path = ProposedSingleFile(hooks_.launcher.projectFolder, hooks_.projectTitle);
        // A path the caller already set stays as the starting value; only an empty one is replaced
        // by the proposal.
        return win::UI().PickFile(true, filter, defaultExtension, path);
    }
    // Without a save hook this returns false instead of calling an empty std::function.
    bool SaveProject() override { return hooks_.save && hooks_.save(); }
    void OpenFile(const std::string& path) override {
        // The shell opens the path with its default verb; the result is not checked.
        ShellExecuteW(nullptr, L"open", win::Widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    // The cursor shown before SetBusy(true) is kept in old_ and put back by SetBusy(false), so the
    // calls go in pairs.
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
    // Loaded on first use and kept for the process; a failed load stays null, and every later call
    // then returns an empty string.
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
    // A size of zero means the file has no version resource or could not be read.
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
    // Only the first translation entry is used; a len below one entry's size means the table is
    // empty.
    if (!query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) ||
        len < sizeof(Translation))
        return {};
    wchar_t path[128];
    // The language and code page form eight hex digits: language 0x0409 with code page 0x04b0
    // gives \StringFileInfo\040904b0\CompanyName.
    std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%hs", tr->language, tr->codePage, key);
    wchar_t* text = nullptr;
    if (!query(block.data(), path, reinterpret_cast<void**>(&text), &len) || !text)
        return {};
    // len is taken to count the terminator, so one character is dropped; trailing spaces and nulls
    // are then trimmed.
    std::string s = win::Narrow(std::wstring(text, len > 0 ? len - 1 : 0));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// The launcher's main icon at size pixels: of the images in its icon
// group, the smallest that is at least that size (the richest in colour of
// equals), else the largest, so that it is drawn from the closest picture
// there is; null when it has none.
HICON MainIconAt(const std::string& file, int size) {
    pe::IconGroup group;
    if (!pe::ReadMainIconGroup(file, group))
        return nullptr;
    const pe::IconImage* best = nullptr;
    // A stored width of 0 stands for 256 pixels, as in the icon directory format.
    auto width = [](const pe::IconImage& i) { return i.Width() == 0 ? 256 : i.Width(); };
    // Any image at least size wide beats a smaller one; among those that fit the narrower wins,
    // among those that do not the wider. Equal widths prefer the larger data block. At size 32
    // with widths 16, 48 and 256 this picks 48; with only 16 and 24 it picks 24.
    auto better = [&](const pe::IconImage& a, const pe::IconImage& b) {
        const bool aFits = width(a) >= size, bFits = width(b) >= size;
        if (aFits != bFits)
            return aFits;
        if (width(a) != width(b))
            return aFits ? width(a) < width(b) : width(a) > width(b);
        return a.data.size() > b.data.size();
    };
    // Images without data are skipped.
    for (const auto& g : group.images)
        if (!g.image.data.empty() && (!best || better(g.image, *best)))
            best = &g.image;
    if (!best)
        return nullptr;
    // A copy goes to CreateIconFromResourceEx, which takes a non-const buffer; 0x00030000 is the
    // format version that function expects.
    std::vector<uint8_t> data = best->data;
    return CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), TRUE, 0x00030000,
                                    size, size, LR_DEFAULTCOLOR);
}

class PublishDialog {
public:
    explicit PublishDialog(PublishHooks& hooks) : hooks_(hooks), ui_(hooks) {}
    // Both icons are created by the refresh methods and owned here; each is destroyed on
    // replacement or in the destructor.
    ~PublishDialog() {
        if (fileIcon_)
            DestroyIcon(fileIcon_);
        if (cdIcon_)
            DestroyIcon(cdIcon_);
    }

    int Run(HWND owner) {
        HINSTANCE inst = GetModuleHandleW(nullptr);
        win::layout::RegisterDialogClass(kClass, Proc);
        // The layout sizes the window to its contents and centres it.
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        // this is passed as the creation parameter, which WindowSelf in Proc picks up so that
        // messages reach this object; the zero size is replaced by the layout.
        hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClass,
                                win::Widen(kPublishCaption).c_str(), style, 0, 0, 0, 0, owner,
                                nullptr, inst, this);
        if (!hwnd_)
            return -1;
        Build();
        win::layout::CenterOn(hwnd_, owner);
        // The loop runs until Finish sets done_; its second callback forces a paint before the
        // snapshot is written.
        win::RunModalLoop(
            hwnd_, owner, [this] { return done_; },
            [this] {
                UpdateWindow(hwnd_);
                Snapshot();
            });
        // The window is destroyed only after the loop, so the controls stay valid for the whole
        // run; result_ is still -1 unless a target was carried out.
        DestroyWindow(hwnd_);
        return result_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        // self is null until WindowSelf has tied the window to its object; messages before that go
        // only to DefWindowProcW.
        auto* self = win::WindowSelf<PublishDialog>(hwnd, msg, lp);
        if (self) {
            // Every WM_COMMAND goes to Command by control id, whatever its notification code, so
            // radio and checkbox clicks arrive there too.
            if (msg == WM_COMMAND) {
                self->Command(LOWORD(wp));
                return 0;
            }
            // Closing from the caption acts as Cancel, so a close during web publishing only asks
            // for a stop.
            if (msg == WM_CLOSE) {
                self->Command(IDCANCEL);
                return 0;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    // Children made through Add get no extended style; the edit fields call MakeChild directly for
    // WS_EX_CLIENTEDGE.
    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, int id = 0) {
        return win::layout::MakeChild(hwnd_, cls, text, style, 0, id);
    }

    void Build() {
        namespace lay = win::layout;
        lay::Prepare(hwnd_);
        HWND infoBox = Add(L"BUTTON", "Executable File Information", BS_GROUPBOX);
        HWND fileIcon = Add(L"STATIC", "", SS_ICON, kIdFileIcon);
        HWND description = Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, kIdDescription);
        HWND company = Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, kIdCompany);
        HWND copyright = Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, kIdCopyright);
        HWND changeInfo = Add(L"BUTTON", "Change...", WS_TABSTOP | BS_PUSHBUTTON, kIdChangeInfo);
        HWND cdBox = Add(L"BUTTON", "CD Information", BS_GROUPBOX);
        HWND cdIcon = Add(L"STATIC", "", SS_ICON, kIdCDIcon);
        HWND cdLabel = Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, kIdCDLabel);
        HWND changeCD = Add(L"BUTTON", "Change...", WS_TABSTOP | BS_PUSHBUTTON, kIdChangeCD);
        HWND targetBox = Add(L"BUTTON", "Build && Publish Target", BS_GROUPBOX);
        HWND disc = Add(L"BUTTON", "Burn CD-R/CD-RW or Create ISO Image File",
                        WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, kIdTargetDisc);
        HWND folder = Add(L"BUTTON", "Hard Drive Folder", BS_AUTORADIOBUTTON, kIdTargetFolder);
        HWND single = Add(L"BUTTON", "Single File Executable", BS_AUTORADIOBUTTON, kIdTargetFile);
        HWND web = Add(L"BUTTON", "Web Page Folder", BS_AUTORADIOBUTTON, kIdTargetWeb);
        // How far the web page folder's pictures have come while they are
        // rendered.
        HWND progress = Add(L"STATIC", " ", SS_LEFT | SS_NOPREFIX, kIdProgress);
        // The disc target is the one checked when the dialog opens.
        CheckRadioButton(hwnd_, kIdTargetDisc, kIdTargetFile, kIdTargetDisc);
        // Signing: off until asked for; the certificate file last used is
        // offered again, the password never.
        HWND signBox = Add(L"BUTTON", "Sign the published program", BS_GROUPBOX);
        HWND signCheck = Add(L"BUTTON", "Sign with a code-signing certificate",
                             WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kIdSign);
        HWND certLabel = Add(L"STATIC", "Certificate (PFX) file:", SS_LEFT);
        std::string remembered;
        // Without a settings file the certificate field starts empty.
        if (!hooks_.settingsFile.empty())
            remembered = LoadEditorSettings(hooks_.settingsFile).signCertificate;
        HWND cert = win::layout::MakeChild(hwnd_, L"EDIT", remembered, WS_TABSTOP | ES_AUTOHSCROLL,
                                           WS_EX_CLIENTEDGE, kIdCertificate);
        HWND browse = Add(L"BUTTON", "Browse...", WS_TABSTOP | BS_PUSHBUTTON, kIdBrowseCertificate);
        HWND passwordLabel = Add(L"STATIC", "Password:", SS_LEFT);
        HWND password =
            win::layout::MakeChild(hwnd_, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD,
                                   WS_EX_CLIENTEDGE, kIdPassword);
        HWND timestampLabel = Add(L"STATIC", "Time-stamp server (optional):", SS_LEFT);
        HWND timestamp = win::layout::MakeChild(hwnd_, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL,
                                                WS_EX_CLIENTEDGE, kIdTimestamp);
        // The checkbox starts unchecked, so this disables the certificate, browse, password and
        // time-stamp controls.
        EnableSigningFields();
        // The accessibility check's count, with the way to its list.
        HWND a11yCount = nullptr, a11yCheck = nullptr;
        // The count line and its button exist only when the hook gives a count of zero or more;
        // the layout below checks a11yCount before placing them.
        if (hooks_.accessibilityWarnings >= 0) {
            a11yCount = Add(L"STATIC", WarningCountText(hooks_.accessibilityWarnings),
                            SS_LEFT | SS_NOPREFIX, kIdAccessibility);
            a11yCheck = Add(L"BUTTON", "Check...", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                            kIdCheckAccessibility);
        }
        HWND ok = Add(L"BUTTON", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK);
        HWND cancel = Add(L"BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
        // The texts and icons go in before the layout measures them.
        RefreshFileInformation();
        RefreshCDInformation();
        using A = lay::Item::Align;
        // Each information line is as wide as its text; the first group
        // keeps a dialog's width when the texts are short.
        lay::Item info = lay::Row({lay::Item(fileIcon).Px(32, 32).AlignY(A::Start),
                                   lay::Column({description, company, copyright}, 2).GrowX(),
                                   lay::Item(changeInfo).AlignY(A::Start)},
                                  8);
        lay::Item cd = lay::Row({lay::Item(cdIcon).Px(32, 32).AlignY(A::Start),
                                 lay::Item(cdLabel).GrowX(), lay::Item(changeCD).AlignY(A::Start)},
                                8);
        lay::Item targets =
            lay::Column({disc, folder, single, web, lay::Item(progress).Chars(30).GrowX()}, 3);
        lay::Item signing = lay::Column(
            {signCheck,
             lay::Pairs({{certLabel, lay::Row({lay::Item(cert).Chars(30).GrowX(), browse})},
                         {passwordLabel, lay::Item(password).Chars(20)},
                         {timestampLabel, lay::Item(timestamp).Chars(30).GrowX()}})},
            3);
        std::vector<lay::Item> parts{lay::Group(infoBox, info).MinDlu(260, 0),
                                     lay::Group(cdBox, cd), lay::Group(targetBox, targets),
                                     lay::Group(signBox, signing)};
        if (a11yCount)
            parts.push_back(lay::Row({lay::Item(a11yCount).GrowX(), a11yCheck}, 8));
        parts.push_back(lay::Buttons({ok, cancel}));
        lay::Item root = lay::Column(std::move(parts), 6);
        lay::Options options;
        // The layout calls this with new metrics; FollowDpi reloads the icons only when the dpi
        // differs from iconDpi_.
        options.changed = [this](const lay::Metrics& m) { FollowDpi(m); };
        // Set before Attach, so a first change call at the same dpi reloads nothing.
        iconDpi_ = lay::MetricsOf(hwnd_).dpi;
        lay::Attach(hwnd_, root, options);
    }

    // The icons are loaded at the window's resolution; at a new one they
    // are loaded again at its size.
    void FollowDpi(const win::layout::Metrics& m) {
        // Metrics changes that keep the dpi leave the icons as they are.
        if (m.dpi == iconDpi_)
            return;
        iconDpi_ = m.dpi;
        RefreshFileInformation();
        RefreshCDInformation();
        // Relayout runs after the new icons and texts are in place, since the layout measures
        // them.
        win::layout::Relayout(hwnd_);
    }

    // 32 pixels scaled to the window's current metrics.
    int IconSize() const { return win::layout::MetricsOf(hwnd_).Px(32); }

    std::string Launcher() const {
        return fsys::Join(hooks_.launcher.projectFolder, publish::kLauncherFile);
    }

    // Each label keeps its prefix even when VersionString returns empty, so a launcher without
    // version information shows the prefixes alone.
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
        // Nulled right after the old icon is destroyed, so a throw from MainIconAt leaves no stale
        // handle.
        fileIcon_ = nullptr;
        try {
            fileIcon_ = MainIconAt(file, IconSize());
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
        // A failed load leaves cdIcon_ null, and that null is what the static is given.
        cdIcon_ = static_cast<HICON>(LoadImageW(nullptr, win::Widen(icon).c_str(), IMAGE_ICON,
                                                IconSize(), IconSize(), LR_LOADFROMFILE));
        SendDlgItemMessageW(hwnd_, kIdCDIcon, STM_SETICON, reinterpret_cast<WPARAM>(cdIcon_), 0);
        SetDlgItemTextW(hwnd_, kIdCDLabel,
                        win::Widen("CD Label: " + hooks_.launcher.cdLabel).c_str());
    }

    // Dispatches by control id; only OK and Cancel can end the dialog, through Publish or Finish.
    void Command(int id) {
        switch (id) {
        case kIdChangeInfo:
            // With no file information hook the button only shows a notice.
            if (!hooks_.editFileInformation)
                win::UI().Show(kNoFileInfoText, kPublishCaption, mb::kOk | mb::kIconInformation);
            else if (hooks_.editFileInformation(hwnd_)) {
                RefreshFileInformation();
                win::layout::Relayout(hwnd_);
            }
            break;
        case kIdChangeCD: {
            // The icon choice runs first, then the label prompt; the panel is refreshed if either
            // one changed something.
            bool changed = publish::ChooseCDIcon(hooks_.launcher, ui_);
            std::string label = hooks_.launcher.cdLabel;
            // A cancelled or unchanged label leaves the project and the hooks untouched.
            if (win::UI().InputText("CD Label", "Input CD Label:", label) &&
                label != hooks_.launcher.cdLabel) {
                hooks_.launcher.cdLabel = label;
                if (hooks_.setCDLabel)
                    hooks_.setCDLabel(label);
                changed = true;
            }
            if (changed) {
                RefreshCDInformation();
                win::layout::Relayout(hwnd_);
            }
            break;
        }
        case kIdSign:
            EnableSigningFields();
            break;
        case kIdBrowseCertificate: {
            std::string path = WindowText(GetDlgItem(hwnd_, kIdCertificate));
            // The field's text is the picker's starting path; an empty pick leaves the field as it
            // was.
            if (win::UI().PickFile(false, kCertificateFilter, "", path,
                                   "Select Certificate File") &&
                !path.empty())
                SetDlgItemTextW(hwnd_, kIdCertificate, win::Widen(path).c_str());
            break;
        }
        case kIdCheckAccessibility:
            if (hooks_.showAccessibility)
                hooks_.showAccessibility(hwnd_);
            break;
        case IDOK:
            Publish();
            break;
        // While publishing_ is set, Cancel only raises cancelRequested_, which the web writer's
        // cancelled callback reads between pages.
        case IDCANCEL:
            // While the web page folder is written, Cancel stops that.
            if (publishing_)
                cancelRequested_ = true;
            else
                Finish();
            break;
        default:
            break;
        }
    }

    // Ends the modal loop; the window hides at once.
    void Finish() {
        // Setting done_ lets the modal loop return; the window hides at once, while destruction
        // waits for Run.
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
    }

    // Checked in folder, file, web order; with none of these checked the disc target, 0, is
    // returned.
    int Target() const {
        if (IsDlgButtonChecked(hwnd_, kIdTargetFolder) == BST_CHECKED)
            return 1;
        if (IsDlgButtonChecked(hwnd_, kIdTargetFile) == BST_CHECKED)
            return 2;
        if (IsDlgButtonChecked(hwnd_, kIdTargetWeb) == BST_CHECKED)
            return 3;
        return 0;
    }

    bool SigningOn() const { return IsDlgButtonChecked(hwnd_, kIdSign) == BST_CHECKED; }

    // The certificate fields take input only while signing is on.
    void EnableSigningFields() {
        // The state is read from the checkbox on each call, so it holds whether called from Build
        // or from a kIdSign click.
        for (int id : {kIdCertificate, kIdBrowseCertificate, kIdPassword, kIdTimestamp})
            EnableWindow(GetDlgItem(hwnd_, id), SigningOn());
    }

    // Reads the PFX file with the password typed, before anything is
    // written. A refusal is shown with its reason and the password field
    // takes the focus again. The password is wiped as soon as it was used,
    // from the field as well.
    bool LoadSigner(sign::IdentityPtr& identity) {
        std::string file = WindowText(GetDlgItem(hwnd_, kIdCertificate));
        HWND passwordEdit = GetDlgItem(hwnd_, kIdPassword);
        // Taken as UTF-8 for LoadPfx; the wide copy is wiped inside WindowTextUtf8.
        std::string password = WindowTextUtf8(passwordEdit);
        // The field lets go of it too: each publish asks for it again.
        SetWindowTextW(passwordEdit, L"");
        sign::PfxResult r = sign::LoadPfx(file, password);
        // Wiped right after LoadPfx, whether the load succeeded or not.
        publish::WipeSecret(password);
        // On failure identity is left unchanged and nothing is written to the settings.
        if (r.error != sign::PfxError::None) {
            win::UI().ShowErrorText(r.message);
            SetFocus(passwordEdit);
            return false;
        }
        identity = std::move(r.identity);
        // The certificate path is remembered only after it loaded, so a wrong file or password
        // does not replace the remembered one.
        if (!hooks_.settingsFile.empty())
            SaveSignCertificate(hooks_.settingsFile, file);
        return true;
    }

    void Publish() {
        // identity owns the signer for the whole of Publish; signing holds only a raw pointer to
        // it, so it must stay alive until the target is done.
        sign::IdentityPtr identity;
        publish::Signing signing;
        // The signer is loaded first, so a bad certificate or password stops before the project is
        // saved or anything is written.
        if (SigningOn()) {
            if (!LoadSigner(identity))
                return;
            signing.identity = identity.get();
            signing.options.timestampUrl = WindowText(GetDlgItem(hwnd_, kIdTimestamp));
        }
        // A missing save hook or a failed save ends publishing here.
        if (!hooks_.save || !hooks_.save())
            return;
        // A launcher whose signature went stale: with signing it is signed
        // again below, so this only tells; without, the user may stop here.
        if (publish::WarnOfStaleSignature(Launcher(), win::UI(), kPublishCaption,
                                          SigningOn() ? mb::kOk : mb::kOkCancel) == answer::kCancel)
            return;
        int target = Target();
        // The disc and the folder carry the project folder's launcher:
        // signed before it is copied or burnt.
        if ((target == 0 || target == 1) &&
            !publish::SignPublishedFile(Launcher(), signing, win::UI()))
            return;
        // ok stays false when the burn hook is missing, so the notice leaves the dialog open.
        bool ok = false;
        if (target == 0) {
            if (!hooks_.burn)
                win::UI().Show(kNoBurnText, kPublishCaption, mb::kOk | mb::kIconInformation);
            else
                ok = hooks_.burn(hwnd_, hooks_.launcher.projectFolder, hooks_.launcher.cdLabel);
        } else if (target == 1) {
            ok = CopyToFolder();
        } else if (target == 3) {
            // The web page folder is written without signing.
            ok = PublishWebPage();
        } else {
            // The single file gets the signing settings passed along instead of the launcher being
            // signed here.
            ok = publish::BuildSingleFile(hooks_.launcher, ui_, signing);
        }
        // A failed or declined target keeps the dialog open for another try; only success records
        // the target and ends the loop.
        if (ok) {
            result_ = target;
            Finish();
        }
    }

    // The project folder copied to a folder the user picks, with Save As's
    // checks, without moving the editor to it.
    bool CopyToFolder() {
        // Starts in the folder last picked for publishing during this run, else in the project
        // folder.
        std::string target =
            LastPickedFolder(PickerPurpose::PublishTarget, hooks_.launcher.projectFolder);
        if (!win::UI().BrowseForFolder("Select Folder", "", target) || target.empty())
            return false;
        target = ExcludeTrailingBackslash(target);
        // Remembered before the checks, so a refused folder is still where the next picker starts.
        RememberPickedFolder(PickerPurpose::PublishTarget, target);
        if (!CheckSaveAsTarget(hooks_.launcher.projectFolder, target, win::UI()))
            return false;
        // The wait cursor is shown only around the copy, and the previous cursor comes back
        // whatever the result.
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        bool copied = CopyProjectFolder(hooks_.launcher.projectFolder, target, win::UI());
        SetCursor(old);
        return copied;
    }

    // The menu as a web page folder the user picks: written beside it and
    // moved into place when complete; then its whole report is shown. A
    // folder that may not be written is refused with its reason, and the
    // picker opens again beside it, until the user cancels it.
    bool PublishWebPage() {
        // start moves to the parent of each refused pick, so the picker reopens beside it:
        // refusing C:\Proj\web starts the next picker in C:\Proj.
        std::string start =
            LastPickedFolder(PickerPurpose::PublishTarget, hooks_.launcher.projectFolder);
        for (;;) {
            std::string target = start;
            if (!win::UI().BrowseForFolder("Select Folder", "", target) || target.empty())
                return false;
            target = ExcludeTrailingBackslash(target);
            RememberPickedFolder(PickerPurpose::PublishTarget, target);
            start = ExtractFileDir(target);
            // A target inside the project folder is refused here, and the loop asks again.
            if (IsInsideFolder(hooks_.launcher.projectFolder, target)) {
                win::UI().Show(kSaveAsInsideText, kPublishCaption, mb::kOk | mb::kIconInformation);
                continue;
            }
            webpub::WebResult r = WriteWebFolder(target);
            if (r.ok) {
                // The whole report, where the folder went and a way to the file.
                ShowPublishReport(hwnd_, target, r.report);
                return true;
            }
            // A cancellation or a refused target is shown as information, any other failure as an
            // error; only a refused target loops back to the picker.
            win::UI().Show(
                r.message, kPublishCaption,
                mb::kOk | (r.cancelled || r.targetRefused ? mb::kIconInformation : mb::kIconError));
            if (!r.targetRefused)
                return false;
        }
    }

    // publishing_ and the disabled OK button bracket only PublishWebFolder; when the renderer
    // cannot be made, r carries its error message instead.
    webpub::WebResult WriteWebFolder(const std::string& target) {
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        std::string error;
        auto renderer = webpub::MakePlayerRenderer(hooks_.launcher.projectFolder, error);
        webpub::WebResult r;
        if (renderer) {
            webpub::WebOptions o;
            o.projectFolder = hooks_.launcher.projectFolder;
            o.target = target;
            o.renderer = renderer.get();
            // Each progress call updates the line and pumps pending messages, which is how a
            // Cancel click reaches Command during the write.
            o.progress = [this](int rendered, int total, const std::string&) {
                SetProgress("Pages rendered: " + std::to_string(rendered) + " of " +
                            std::to_string(total));
                // Cancel is pressed between pages.
                win::DispatchPendingMessages();
            };
            o.cancelled = [this] { return cancelRequested_; };
            // OK waits while Cancel stops publishing.
            publishing_ = true;
            // Reset before each write, so a Cancel from an earlier run does not stop this one.
            cancelRequested_ = false;
            EnableWindow(GetDlgItem(hwnd_, IDOK), FALSE);
            r = webpub::PublishWebFolder(o);
            publishing_ = false;
            EnableWindow(GetDlgItem(hwnd_, IDOK), TRUE);
        } else {
            r.message = error;
        }
        SetCursor(old);
        return r;
    }

    void SetProgress(const std::string& text) {
        HWND progress = GetDlgItem(hwnd_, kIdProgress);
        SetWindowTextW(progress, win::Widen(text).c_str());
        // UpdateWindow paints the label at once, as messages are pumped only inside the progress
        // callback while the folder is written.
        UpdateWindow(progress);
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of the dialog as first shown.
    void Snapshot() { win::WriteWindowSnapshot(hwnd_, "publish-dialog.png"); }

    // A reference, not a copy, so changes such as a new cdLabel reach the caller's PublishHooks.
    PublishHooks& hooks_;
    DialogUi ui_;
    HWND hwnd_ = nullptr;
    HICON fileIcon_ = nullptr, cdIcon_ = nullptr;
    // Replaced by the window's own dpi in Build before the layout is attached.
    int iconDpi_ = 96;
    bool done_ = false;
    // Stays -1 until Publish records a finished target.
    int result_ = -1;
    bool publishing_ = false, cancelRequested_ = false;
};

} // namespace

int ShowPublishDialog(HWND owner, PublishHooks& hooks) {
    // The dialog object lives on the stack for the whole modal run, and Proc reaches it through
    // the window.
    PublishDialog dialog(hooks);
    return dialog.Run(owner);
}

} // namespace orv::editor
