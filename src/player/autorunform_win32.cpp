/*
 * Plays a project's pages in one top-level window: it builds each page record's frame, menu bar,
 * status bar and object controls, shows the page, runs its action lists and closes it. A page
 * comes from a stream (LoadPage) or from the project by index (LoadPageByIndex) and is installed
 * by ShowRecord. Mode 0 takes the whole record and rebuilds the frame; other modes swap only the
 * content into the existing window. Timers defer after-show work, page switches and closes until
 * the current message handler has returned. Sub pages run either modal, in their own message
 * loops, or modeless, freed by a message-only deleter window after they close. As the editor's
 * design host, the window sits beyond the virtual desktop and keeps built pages aside, so
 * reloading an unchanged record reuses its controls.
 */
#include "player/autorunform.h"

#include "base/fsys.h"
#include "base/path.h"
#include "gfx/codecs.h"
#include "model/accessibility.h"
#include "player/modal.h"
#include "player/placement.h"
#include "player/shell.h"
#include "win/controls/drawing.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/platform.h"
#include "win/snapshot.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace orv::player {

using model::TAuActions;
using model::TAuObject;
using objects::TAuControl;

namespace {

// Delay for deferred work (after-show, page switch, close request), so it runs after the handler
// that asked for it has returned.
constexpr unsigned kTimerMs = 10;
// Menu bar commands are numbered from here. Popup menus number from 1 in their own map, because
// TrackPopupMenu returns their choice directly.
constexpr UINT kFirstMenuCommand = 0x1000;
// Posted to the deleter window, with the form's pointer as lParam.
constexpr UINT kDeleteForm = WM_APP + 1;
// A screen reader asked for an object's default action (wp: its child id).
constexpr UINT kPressObject = WM_APP + 2;

// Snapshots of all windows are numbered in the order they were taken.
int g_snapshotSequence = 0;

// With ORVEXA_SNAPSHOT_SCREEN=1 beside ORVEXA_SNAPSHOT_DIR, every snapshot
// also has a capture of the screen where the window is.
bool ScreenSnapshotsWanted() {
    // True only when the variable exists and is exactly "1"; any other value, including an empty
    // one, means no screen captures.
    std::string v;
    return fsys::GetEnv("ORVEXA_SNAPSHOT_SCREEN", v) && v == "1";
}

// Gives the window and the display time to settle (test seam only): the
// messages of its showing (activation, focus) are served, and waiting for
// messages is where the platform's display driver copies window surfaces
// to the screen.
void LetScreenCatchUp(bool serveMessages) {
    // Batched GDI drawing is pushed out before waiting. The loop runs six rounds of up to 25 ms of
    // waiting plus 10 ms of sleep, so it takes about 210 ms at most.
    GdiFlush();
    for (int i = 0; i < 6; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
        MSG msg;
        // With serveMessages false, queued messages stay queued; the wait still wakes early when
        // input arrives.
        while (serveMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// A message-only window that frees sub pages once their close has fully
// returned, so a window is never freed inside its own message handler.
LRESULT CALLBACK DeleterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kDeleteForm) {
        // A repost leaves the form in place and checks again on a later pass through the queue, so
        // deletion happens only once no action list is running on it.
        auto* form = reinterpret_cast<TAutoRunForm*>(l);
        // A list still running on the window (in a message box's loop, say)
        // keeps it alive until it returns.
        if (form->ListsRunning())
            PostMessageW(h, kDeleteForm, 0, l);
        else
            delete form;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

HWND Deleter() {
    // Function-local static: the class is registered and the window created once, on the first
    // call, and the same handle is returned afterwards.
    static HWND hwnd = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DeleterProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvexaFormDeleter";
        RegisterClassW(&wc);
        // The HWND_MESSAGE parent makes this a message-only window: it is never shown and only
        // receives messages sent or posted to it directly.
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    }();
    return hwnd;
}

// A 32-bit icon from a stored picture, or null.
HICON IconFromPicture(const model::TPicture& p) {
    if (p.Empty())
        return nullptr;
    gfx::Image img;
    // The picture's class chooses the decoder. A failed decode or an empty image gives null, which
    // clears the window's icon.
    if (!gfx::DecodePicture(model::PictureFormatOf(p.Class), p.Bytes.data(), p.Bytes.size(),
                            &img) ||
        img.Empty())
        return nullptr;
    return win::IconOf(img);
}

// A page name made safe as part of a file name.
std::string SafeFileName(std::string name) {
    // Control characters and characters Windows forbids in file names become '_'; for example,
    // "A/B:1" becomes "A_B_1".
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            c = '_';
    // An empty name becomes "page", so the file name keeps a readable part after its sequence
    // number.
    return name.empty() ? "page" : name;
}

} // namespace

// ------------------------------------------------------------ status bar

class TAutoRunForm::StatusBar : public win::WinControl {
public:
    void SetPanels(const std::vector<model::TStatusPanel>& panels, const model::TFont& font) {
        // With no native window yet, there is nothing to send the font or panels to.
        if (!Handle())
            return;
        // The font is realised at the page's current scale, so the panel text follows DPI changes
        // made through UpdateStatusBar.
        SendMessageW(Handle(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(win::FontHandle(font, PageScale())), TRUE);
        // Panel widths are page units; their right edges are converted.
        std::vector<int> rights;
        int x = 0;
        for (size_t i = 0; i < panels.size(); ++i) {
            x += std::max(0, panels[i].Width);
            // Right edges are running sums of the panel widths, converted to device pixels; the
            // last panel gets -1 and stretches to the bar's end. For example, widths 50, 80, 40 at
            // identity scale give 50, 130, -1. A negative width counts as 0.
            rights.push_back(i + 1 == panels.size() ? -1 : PageScale().ToDevice(x));
        }
        // With no panels, the bar still gets one full-width part.
        if (rights.empty())
            rights.push_back(-1);
        // SB_SETPARTS takes the count and the array of right edges; panel texts are then set by
        // their zero-based part index.
        SendMessageW(Handle(), SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
        for (size_t i = 0; i < panels.size(); ++i) {
            // A tab before the text centres it, two right-align it.
            std::wstring prefix = panels[i].Alignment == 2   ? L"\t"
                                  : panels[i].Alignment == 1 ? L"\t\t"
                                                             : L"";
            std::wstring text = prefix + win::Widen(panels[i].Text);
            SendMessageW(Handle(), SB_SETTEXTW, i, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }

protected:
    void FillCreateArgs(win::CreateArgs& args) override {
        win::WinControl::FillCreateArgs(args);
        // The common-controls status bar. The style keeps only the visibility bit from the base
        // arguments. CCS_NORESIZE and CCS_NOPARENTALIGN stop the control from sizing and docking
        // itself, so the bounds and bottom alignment set by the form hold.
        args.className = STATUSCLASSNAMEW;
        // Shown only while it has panels: the visibility is the control's.
        args.style =
            (args.style & WS_VISIBLE) | WS_CHILD | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    }
};

// --------------------------------------------------------------- window

TAutoRunForm::TAutoRunForm(PlayerContext& context, bool blankPage)
    : ctx_(context), page_(model::MakeBlankPage("")) {
    // The top-level window exists first, so the status bar and page area added below have a
    // parent.
    CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, nullptr, L"");
    auto bar = std::make_unique<StatusBar>();
    bar->SetAlign(win::Align::Bottom);
    // Initial height only: UpdateStatusBar sets the page's height. The bar stays hidden until a
    // page has panels.
    bar->SetBounds(0, 0, 100, 19);
    bar->SetVisible(false);
    // statusBar_ and pageArea_ point at controls owned by the form through Add. The page's object
    // controls are built under pageArea_.
    statusBar_ = &Add(std::move(bar));
    auto area = std::make_unique<win::WinControl>();
    area->SetAlign(win::Align::Client);
    pageArea_ = &Add(std::move(area));
    SetDesignView(ctx_.DesignView());
    // With blankPage, an empty page is built at once; otherwise the caller must load one before
    // the form is used.
    if (blankPage)
        ResetPage("");
}

TAutoRunForm::~TAutoRunForm() {
    // Kept pages' controls are destroyed first. Then the context's pointers to this form are
    // cleared, so nothing reaches the freed form through them. Then the current page's controls
    // go, then the window, then the menu.
    ForgetBuiltPages();
    if (ctx_.mainForm == this)
        ctx_.mainForm = nullptr;
    if (ctx_.backgroundForm == this)
        ctx_.backgroundForm = nullptr;
    DestroyControls();
    if (Handle())
        DestroyHandle();
    if (menu_)
        DestroyMenu(menu_);
}

void TAutoRunForm::MakeMainWindow() {
    // Only the main form posts WM_QUIT on close and runs the project's exit actions.
    ctx_.mainForm = this;
    isMain_ = true;
}

void TAutoRunForm::ResetPage(const std::string& caption) {
    DestroyControls();
    // A blank page has no input-triggered or timed close.
    closeOnInput_ = false;
    closeAfter_ = 0;
    page_ = model::MakeBlankPage(caption);
    ApplyFrame();
    BuildMenu();
    UpdateStatusBar();
    BuildControls();
    // Built-page work runs only when playing, after BuildControls, so every object's control
    // exists by then.
    if (!ctx_.DesignView() && page_->Root)
        objects::PageBuiltPass(*page_->Root);
    SetWindowTextW(Handle(), win::Widen(caption).c_str());
}

void TAutoRunForm::DestroyControls() {
    // The root's control tree is destroyed first; the remaining windows under pageArea_ are then
    // removed, except those belonging to kept pages.
    if (page_ && page_->Root)
        objects::DestroyKindControl(*page_->Root);
    if (!pageArea_)
        return;
    if (kept_.empty()) {
        pageArea_->DestroyChildren();
        return;
    }
    // The kept pages' controls stay.
    for (int i = pageArea_->ChildCount() - 1; i >= 0; --i) {
        // The loop runs backwards, so removing a child never shifts the indexes still to be
        // visited.
        win::Control* child = &pageArea_->Child(i);
        bool keep = false;
        // A child is kept when it is the root control of any kept page.
        for (const KeptPage& k : kept_)
            keep = keep || (k.page->Root && objects::ControlOf(*k.page->Root) &&
                            &objects::ControlOf(*k.page->Root)->Ctl() == child);
        if (!keep)
            pageArea_->DestroyChild(child);
    }
}

namespace {

size_t CountObjects(const TAuObject& o) {
    // Counts the object itself plus all descendants. For example, a root with two children, one of
    // which has three children, counts 1 + 1 + (1 + 3) = 6.
    size_t n = 1;
    for (const auto& c : o.Children())
        n += CountObjects(*c);
    return n;
}

// The objects the kept pages may hold in all: each has a window or more,
// and a process has only so many.
constexpr size_t kKeptObjectsMax = 3000;

} // namespace

bool TAutoRunForm::WriteLeavingRecords(Stream& s) {
    struct Bounds {
        TAuObject* record;
        int32_t left, top, width, height;
    };
    std::vector<Bounds> kept;
    // WritePage copies each top-level object's live control bounds into its record. These are the
    // only records it changes, so saving and restoring just their bounds leaves the page's records
    // as they were before the write.
    for (size_t i = 0; page_->Root && i < page_->Root->ChildCount(); ++i) {
        TAuObject& c = page_->Root->Child(i);
        kept.push_back({&c, c.Left, c.Top, c.Width, c.Height});
    }
    const bool ok = WritePage(s);
    for (const Bounds& b : kept) {
        b.record->Left = b.left;
        b.record->Top = b.top;
        b.record->Width = b.width;
        b.record->Height = b.height;
    }
    return ok;
}

void TAutoRunForm::DropKeptPage(size_t index) {
    // The index must be valid. The page's control tree is destroyed before its entry, which owns
    // the page record, is erased.
    KeptPage& k = kept_[index];
    if (k.page->Root)
        objects::DestroyKindControl(*k.page->Root);
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TAutoRunForm::ForgetBuiltPages() {
    // Dropping from the back means no remaining entry moves.
    while (!kept_.empty())
        DropKeptPage(kept_.size() - 1);
}

void TAutoRunForm::SetLoadedPageAside() {
    // Does nothing when keeping is off (keepCount_ 0) or no built page is loaded.
    if (keepCount_ == 0 || !page_ || !page_->Root)
        return;
    TAuControl* root = objects::ControlOf(*page_->Root);
    MemoryStream now;
    // If the root has no control or writing fails, the page stays loaded and nothing is kept.
    // Otherwise the key below is chosen. If the page writes exactly what it wrote right after
    // being built, the loaded record's bytes are the key. If it has changed since (a moved object,
    // say), its current bytes are the key, so reloading the old record will not match it.
    if (!root || !WriteLeavingRecords(now))
        return;
    // A page left as it was built is known by the record it was built from
    // (building adjusts some values, such as a list's height); a page
    // changed since, by what it writes now.
    std::vector<uint8_t> key = !loadedRecord_.empty() && now.Data() == builtRecord_
                                   ? std::move(loadedRecord_)
                                   : now.Data();
    // The page is hidden, not destroyed: its controls stay under pageArea_, and DestroyControls
    // passes over them.
    root->Ctl().SetVisible(false);
    const size_t objects = CountObjects(*page_->Root);
    // The newest kept page goes to the front, so trimming from the back drops the oldest first.
    kept_.insert(kept_.begin(),
                 KeptPage{std::move(page_), std::move(key), std::move(now.Data()),
                          ctx_.projectFolder, PageScale().dpi, buildNumber_, objects});
    // page_ is never left null: a blank page and a clean build number replace the one set aside.
    page_ = model::MakeBlankPage("");
    buildNumber_ = 0;
    loadedRecord_.clear();
    builtRecord_.clear();
    size_t total = 0;
    for (const KeptPage& k : kept_)
        total += k.objects;
    // At most keepCount_ pages and kKeptObjectsMax objects are kept. For example, with keepCount_
    // 3 and pages of 1200, 1000, 900 and 800 objects (newest first), 800 goes because there are
    // four, then 900 because 3100 is still over the limit, leaving 2200. A single page over the
    // limit is dropped too.
    while (!kept_.empty() && (kept_.size() > keepCount_ || total > kKeptObjectsMax)) {
        total -= kept_.back().objects;
        DropKeptPage(kept_.size() - 1);
    }
}

namespace {

// The system's high-contrast mode (or the test seam that stands for it).
bool HighContrastOn() {
    std::string seam;
    // A non-empty override wins: a leading '1' means on and anything else means off. An empty
    // value falls through to the system setting.
    if (fsys::GetEnv("ORVEXA_HIGH_CONTRAST", seam) && !seam.empty())
        return seam[0] == '1';
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

uint32_t SystemRgb(int index) {
    // COLORREF keeps red in its low byte; the result is repacked as 0xRRGGBB. For example,
    // COLORREF 0x00FF8000 (blue FF, green 80, red 00) gives 0x0080FF.
    const COLORREF c = GetSysColor(index);
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

} // namespace

void TAutoRunForm::BuildControls() {
    if (!page_->Root)
        return;
    // In high contrast, text the page would show faintly is shown in the
    // system's colours instead (the played copy of the page only).
    if (!ctx_.DesignView() && HighContrastOn())
        model::UseSystemTextColors(*page_->Root, SystemRgb(COLOR_WINDOWTEXT),
                                   SystemRgb(COLOR_WINDOW));
    // The root always fills the page area, whatever alignment its record stored.
    page_->Root->Align = static_cast<uint8_t>(win::Align::Client);
    // lastBuild_ counts every build on this form. buildNumber_ names this build, travels with a
    // kept page and comes back with it.
    buildNumber_ = ++lastBuild_;
    // Alignment is held off while the whole tree is built, and resumes once every control exists.
    pageArea_->DisableAlign();
    objects::BuildControls(*page_->Root, *pageArea_, *this);
    pageArea_->EnableAlign();
}

// What keeps the editor's page host out of the way: it takes no clicks and
// no activation and, should a display ever show it, is fully transparent
// (owned by the editor, it has no taskbar button). Out of sight it is kept
// by its place (below). No style here may change its frame: its client
// area must stay the player's.
constexpr DWORD kDesignHostEx = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;

// Where the editor's page host stands: right of the whole virtual desktop,
// so that no monitor shows any of it. A layered window at alpha 0 alone is
// not enough: without a compositor (plain X servers, some remote desktops
// and screen recorders) it is drawn as if opaque.
POINT DesignHostOrigin() {
    // The host sits 64 pixels beyond the right edge of the virtual desktop, at its top. For
    // example, monitors spanning x from -1920 to 2560 give SM_XVIRTUALSCREEN -1920 and a width of
    // 4480, so x is 2624.
    return POINT{GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 64,
                 GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

void TAutoRunForm::ApplyFrame() {
    const model::TPageRecord& p = *page_;
    // The style is rebuilt from BorderStyle. Only the current WS_VISIBLE bit is carried over, so
    // applying a frame neither shows nor hides the window.
    DWORD style = WS_CLIPCHILDREN | (GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE);
    DWORD ex = 0;
    switch (p.BorderStyle) {
    case 0: // None
        style |= WS_POPUP;
        break;
    case 1: // Single
        style |= WS_CAPTION | WS_BORDER;
        break;
    case 3: // Dialog
        style |= WS_CAPTION | WS_DLGFRAME;
        ex |= WS_EX_DLGMODALFRAME;
        break;
    case 4: // ToolWindow
        style |= WS_CAPTION;
        ex |= WS_EX_TOOLWINDOW;
        break;
    case 5: // SizeToolWin
        style |= WS_CAPTION | WS_THICKFRAME;
        ex |= WS_EX_TOOLWINDOW;
        break;
    default: // Sizeable
        style |= WS_CAPTION | WS_THICKFRAME;
    }
    // The system menu needs a caption, so a borderless page gets none. Minimize and maximize boxes
    // are added only for BorderStyle 1 or 2.
    if (p.BorderStyle != 0 && (p.BorderIcons & model::bordericon::kSystemMenu)) {
        style |= WS_SYSMENU;
        if (p.BorderStyle == 1 || p.BorderStyle == 2) {
            if (p.BorderIcons & model::bordericon::kMinimize)
                style |= WS_MINIMIZEBOX;
            if (p.BorderIcons & model::bordericon::kMaximize)
                style |= WS_MAXIMIZEBOX;
        }
        // The context-help button is added only when there is no minimize or maximize box, because
        // Windows does not show it beside them.
        if ((p.BorderIcons & model::bordericon::kHelp) &&
            !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
            ex |= WS_EX_CONTEXTHELP;
    }
    // A background form is a bare popup, whatever frame its page asks for.
    if (background_)
        style = (style & WS_VISIBLE) | WS_POPUP | WS_CLIPCHILDREN;
    if (designHost_)
        ex |= kDesignHostEx;
    SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongW(Handle(), GWL_EXSTYLE, static_cast<LONG>(ex));
    // FormStyle 3 makes the window topmost; any other value clears topmost. SWP_FRAMECHANGED makes
    // the new styles take effect and recomputes the non-client area.
    SetWindowPos(Handle(), p.FormStyle == 3 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // DeviceSize measures frames from the styles just set, so it must come after them.
    const Placement size = DeviceSize();
    if (designHost_) {
        const POINT at = DesignHostOrigin();
        SetBounds(at.x, at.y, size.width, size.height);
        return;
    }
    SetBounds(PageScale().ToDevice(p.Left), PageScale().ToDevice(p.Top), size.width, size.height);
}

Placement TAutoRunForm::DeviceSize() const {
    const model::TPageRecord& p = *page_;
    // Each side is at least 1.
    const int width = std::max(p.Width, 1), height = std::max(p.Height, 1);
    const win::Scale& scale = PageScale();
    // At page DPI, the stored outer size is used as it stands.
    if (scale.Identity())
        return Placement{0, 0, width, height};
    // The stored size is the outer size of the window with the frame it
    // had at 96 DPI. Its client part scales; the frame is the platform's
    // at the window's resolution.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE));
    const bool menu = !p.MenuBarItems.empty();
    const RECT pageFrame = win::FrameOf(style, ex, menu, win::Scale::kPageDpi);
    const RECT deviceFrame = win::FrameOf(style, ex, menu, scale.dpi);
    const int pageFrameWidth = pageFrame.right - pageFrame.left;
    const int pageFrameHeight = pageFrame.bottom - pageFrame.top;
    const int deviceFrameWidth = deviceFrame.right - deviceFrame.left;
    const int deviceFrameHeight = deviceFrame.bottom - deviceFrame.top;
    // Worked example: a stored width of 400 with a 16-pixel frame at 96 DPI leaves a client width
    // of 384. At 144 DPI (scale 1.5) that becomes 576, plus a device frame of, say, 24 pixels, for
    // 600.
    const int clientWidth = std::max(width - pageFrameWidth, 0);
    const int clientHeight = std::max(height - pageFrameHeight, 0);
    return Placement{0, 0, std::max(scale.ToDevice(clientWidth) + deviceFrameWidth, 1),
                     std::max(scale.ToDevice(clientHeight) + deviceFrameHeight, 1)};
}

void TAutoRunForm::MakeDesignHost(HWND owner) {
    designHost_ = true;
    // For a top-level window, GWLP_HWNDPARENT sets the owner, so the host follows the editor's
    // window and gets no taskbar button.
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // The host's alpha is forced to 0 and it is moved off the desktop, keeping its current size.
    ApplyAlpha();
    const POINT at = DesignHostOrigin();
    SetBounds(at.x, at.y, Width(), Height());
}

void TAutoRunForm::ApplyAlpha() {
    const model::TPageRecord& p = *page_;
    if (designHost_) {
        SetWindowLongW(Handle(), GWL_EXSTYLE,
                       GetWindowLongW(Handle(), GWL_EXSTYLE) | static_cast<LONG>(kDesignHostEx));
        // Alpha 0 with LWA_ALPHA only; any colour key of the page is ignored for the host.
        SetLayeredWindowAttributes(Handle(), 0, 0, LWA_ALPHA);
        return;
    }
    // In design view nothing blends; only colour-key transparency can apply. A fading page starts
    // at alpha 0, and AfterShow fades it in from there.
    bool blend = (p.Fade || p.Alpha != 100) && !ctx_.DesignView();
    alpha_ = p.Fade ? 0 : AlphaFromPercent(p.Alpha);
    LONG ex = GetWindowLongW(Handle(), GWL_EXSTYLE);
    // With neither blending nor a colour key, the layered style is removed and the window draws
    // normally.
    if (!blend && !p.Transparent) {
        SetWindowLongW(Handle(), GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongW(Handle(), GWL_EXSTYLE, ex | WS_EX_LAYERED);
    DWORD flags = (blend ? LWA_ALPHA : 0) | (p.Transparent ? LWA_COLORKEY : 0);
    // When only the colour key is used, 255 is passed but LWA_ALPHA is not set, so the alpha is
    // not applied.
    SetLayeredWindowAttributes(Handle(), win::ResolveColor(p.TransparentColor),
                               static_cast<BYTE>(blend ? alpha_ : 255), flags);
}

namespace {

// Builds a menu of items; commands of the items without sub-items are
// numbered from next and remembered in commands.
HMENU MakeMenu(const std::vector<model::TMenuItem>& items, bool bar,
               std::map<UINT, const model::TMenuItem*>& commands, UINT& next) {
    // bar chooses a menu bar; sub-menus are always popups.
    HMENU m = bar ? CreateMenu() : CreatePopupMenu();
    // Every item can be reached from the keyboard: captions the author gave
    // no access key get one.
    std::vector<std::string> captions;
    for (const model::TMenuItem& item : items)
        if (item.Visible)
            captions.push_back(item.Caption);
    // Access keys are worked out over the visible captions only. shown walks them in step with the
    // visible items, so each item gets its own caption.
    captions = model::WithAccessKeys(captions);
    size_t shown = 0;
    for (const model::TMenuItem& item : items) {
        if (!item.Visible)
            continue;
        const std::wstring caption = win::Widen(captions[shown++]);
        UINT flags = MF_STRING | (item.Enabled ? 0 : MF_GRAYED) | (item.Checked ? MF_CHECKED : 0);
        // The separator test uses the author's caption, before access keys were added. A separator
        // still uses up its caption slot.
        if (item.Caption == "-") {
            AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
        } else if (!item.Items.empty()) {
            // Sub-menus share commands and next, so command numbers are unique across the whole
            // tree.
            AppendMenuW(m, flags | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(MakeMenu(item.Items, false, commands, next)),
                        caption.c_str());
        } else {
            // The map holds pointers into the page's menu items, so it is valid only while those
            // items are neither changed nor freed.
            commands[next] = &item;
            AppendMenuW(m, flags, next++, caption.c_str());
        }
    }
    return m;
}

} // namespace

void TAutoRunForm::BuildMenu() {
    // The old menu is detached by SetMenu before it is destroyed. The command map is cleared and
    // rebuilt, so its numbers match the new menu.
    HMENU old = GetMenu(Handle());
    menuCommands_.clear();
    UINT next = kFirstMenuCommand;
    SetMenu(Handle(), page_->MenuBarItems.empty()
                          ? nullptr
                          : MakeMenu(page_->MenuBarItems, true, menuCommands_, next));
    if (old)
        DestroyMenu(old);
    menu_ = GetMenu(Handle());
    DrawMenuBar(Handle());
}

void TAutoRunForm::ObjectPopupMenu(TAuControl& control, POINT screen) {
    TAuObject* record = control.Record();
    // No popup in design view, and none for objects without popup items.
    if (!record || record->PopupMenu.empty() || ctx_.DesignView())
        return;
    std::map<UINT, const model::TMenuItem*> commands;
    UINT next = 1;
    HMENU menu = MakeMenu(record->PopupMenu, false, commands, next);
    // With TPM_RETURNCMD, the chosen number is returned instead of being posted as WM_COMMAND. A
    // dismissed menu returns 0, which is never in the map because numbering starts at 1.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                                   screen.y, 0, Handle(), nullptr));
    DestroyMenu(menu);
    auto it = commands.find(chosen);
    if (it != commands.end())
        RunMenuItem(*this, *it->second);
}

void TAutoRunForm::UpdateStatusBar() {
    const model::TPageRecord& p = *page_;
    // Full client width, and a height of at least one page unit at the current scale. Realign then
    // resizes the page area around the bar.
    statusBar_->SetBounds(0, 0, ClientArea().right,
                          PageScale().ToDevice(std::max(1, p.StatusBarHeight)));
    statusBar_->SetPanels(p.StatusBarPanels, p.StatusBarFont);
    statusBar_->SetVisible(!p.StatusBarPanels.empty());
    Realign();
}

bool TAutoRunForm::LoadPage(Stream& s, int mode) {
    auto fresh = std::make_unique<model::TPageRecord>();
    // A record that fails to read is dropped before anything is destroyed, so the current page
    // stays as it was.
    if (!model::ReadPageRecord(s, *fresh, win::UI()))
        return false;
    return ShowRecord(std::move(fresh), mode);
}

bool TAutoRunForm::ShowRecord(std::unique_ptr<model::TPageRecord> fresh, int mode) {
    DestroyControls();
    loadedRecord_.clear();
    builtRecord_.clear();
    // Login failures are counted per shown page.
    runState.loginFailures.clear();
    if (mode == 0) {
        page_ = std::move(fresh);
        ApplyFrame();
        BuildMenu();
    } else {
        // A page switched in keeps the window: frame, size, transparency,
        // fading, menu bar and the OnClose list it was opened with.
        model::TPageRecord& p = *page_;
        // Only the page's content, placement, icon, OnShow list and status bar are taken from the
        // new record; the other fields stay the window's.
        p.Caption = fresh->Caption;
        p.PositionBy = fresh->PositionBy;
        p.PositionMargin = fresh->PositionMargin;
        p.Position = fresh->Position;
        p.WindowState = fresh->WindowState;
        p.PageIcon = fresh->PageIcon;
        p.OnShow = std::move(fresh->OnShow);
        p.StatusBarHeight = fresh->StatusBarHeight;
        p.StatusBarFont = fresh->StatusBarFont;
        p.StatusBarPanels = std::move(fresh->StatusBarPanels);
        p.Root = std::move(fresh->Root);
    }
    SetWindowTextW(Handle(), win::Widen(page_->Caption).c_str());
    UpdateStatusBar();
    BuildControls();
    if (!ctx_.DesignView() && page_->Root)
        objects::PageBuiltPass(*page_->Root);
    // Alpha and placement change only with a new frame (mode 0). The icon is set in every mode.
    if (mode == 0) {
        ApplyAlpha();
        ApplyPlacement();
    }
    ApplyIcon();
    return true;
}

void TAutoRunForm::ApplyIcon() {
    HICON icon = IconFromPicture(page_->PageIcon);
    HICON oldBig = reinterpret_cast<HICON>(
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
    HICON oldSmall = reinterpret_cast<HICON>(
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    // The same handle serves both sizes. The handles the window gave back are destroyed, and a
    // shared old handle only once.
    if (oldBig)
        DestroyIcon(oldBig);
    if (oldSmall && oldSmall != oldBig)
        DestroyIcon(oldSmall);
}

void TAutoRunForm::ApplyPageFrame() {
    // Reapplies everything around a page whose controls already exist, such as a kept page brought
    // back. No controls are built here.
    ApplyFrame();
    BuildMenu();
    SetWindowTextW(Handle(), win::Widen(page_->Caption).c_str());
    UpdateStatusBar();
    ApplyAlpha();
    ApplyPlacement();
    ApplyIcon();
    Realign();
}

bool TAutoRunForm::LoadPageByIndex(int index, int mode) {
    const model::TAuProject& project = ctx_.project;
    if (index < 0 || index >= static_cast<int>(project.Pages.size()))
        return false;
    std::vector<uint8_t> bytes;
    if (!model::LoadPageBytes(project, index, ctx_.ProjectFile(), bytes, win::UI()))
        return false;
    MemoryStream s(std::move(bytes));
    // Only the design host loading in mode 0 with keeping on takes the kept-page path; every other
    // load builds the page afresh.
    if (!designHost_ || mode != 0 || keepCount_ == 0)
        return LoadPage(s, mode);
    auto fresh = std::make_unique<model::TPageRecord>();
    if (!model::ReadPageRecord(s, *fresh, win::UI()))
        return false;
    // A kept page is known by its record as written; the page read is
    // written too, so that bytes stored by another version still match.
    MemoryStream written;
    // If the record cannot be written back, the page is shown but cannot be matched against kept
    // pages.
    if (!model::WritePageRecord(written, *fresh, win::UI()))
        return ShowRecord(std::move(fresh), mode);
    // The current page is set aside before the search, so reloading that same page finds it among
    // the kept ones.
    SetLoadedPageAside();
    for (size_t i = 0; i < kept_.size(); ++i) {
        KeptPage& k = kept_[i];
        // A kept page is reused only when its bytes, its project folder and its DPI all match and
        // its root still has a control.
        if (k.record != written.Data() || k.folder != ctx_.projectFolder ||
            k.dpi != PageScale().dpi || !k.page->Root || !objects::ControlOf(*k.page->Root))
            continue;
        DestroyControls();
        runState.loginFailures.clear();
        page_ = std::move(k.page);
        buildNumber_ = k.build;
        loadedRecord_ = std::move(k.record);
        builtRecord_ = std::move(k.built);
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
        // The root control was hidden when the page was set aside.
        objects::ControlOf(*page_->Root)->Ctl().SetVisible(true);
        ApplyPageFrame();
        return true;
    }
    if (!ShowRecord(std::move(fresh), mode))
        return false;
    // After a fresh build, the written record becomes loadedRecord_ and what the built page writes
    // becomes builtRecord_. SetLoadedPageAside compares against these two.
    MemoryStream built;
    if (WriteLeavingRecords(built)) {
        loadedRecord_ = std::move(written.Data());
        builtRecord_ = std::move(built.Data());
    }
    return true;
}

bool TAutoRunForm::WritePage(Stream& s) {
    // Live control bounds are copied into the top-level records first, so the written page holds
    // where objects are now. This changes those records.
    if (page_->Root)
        for (size_t i = 0; i < page_->Root->ChildCount(); ++i)
            if (TAuControl* c = objects::ControlOf(page_->Root->Child(i)))
                objects::StoreBounds(*c);
    return model::WritePageRecord(s, *page_, win::UI());
}

void TAutoRunForm::ApplyPlacement() {
    const model::TPageRecord& p = *page_;
    PlaceRect area;
    // PositionBy 1 places within the work area and 2 within the virtual desktop; anything else
    // uses the primary screen.
    if (p.PositionBy == 1) {
        RECT r;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        area = {r.left, r.top, r.right, r.bottom};
    } else if (p.PositionBy == 2) {
        int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        area = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    } else {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // The placement works in device pixels of the monitor the page lands
    // on: a window on a monitor of another resolution takes its scale first.
    const RECT areaRect{area.left, area.top, area.right, area.bottom};
    // The DPI of the monitor nearest the area decides the scale. On a change, SetDpi comes first
    // and the size is recomputed at the new scale.
    const int dpi = win::MonitorDpi(MonitorFromRect(&areaRect, MONITOR_DEFAULTTONEAREST));
    if (dpi != PageScale().dpi) {
        SetDpi(dpi);
        const Placement size = DeviceSize();
        SetSize(size.width, size.height);
    }
    // Even when the DPI changes, the host is kept off the desktop.
    if (designHost_) {
        // The editor shows the page at its designed size, in the normal
        // state, and never where the player would put it.
        const POINT at = DesignHostOrigin();
        SetBounds(at.x, at.y, Width(), Height());
        return;
    }
    const win::Scale& scale = PageScale();
    Placement cur{Left(), Top(), Width(), Height()};
    // PlaceWindow takes the area, the position mode, the margin and stored origin in device
    // pixels, and the current bounds, and returns the new bounds.
    Placement at = orv::PlaceWindow(area, p.Position, scale.ToDevice(p.PositionMargin),
                                    scale.ToDevice(p.Left), scale.ToDevice(p.Top), cur);
    SetBounds(at.left, at.top, at.width, at.height);
    // The window state is applied only to a window already showing; a hidden window gets it from
    // ShowPage.
    if (IsWindowVisible(Handle()))
        ShowWindow(Handle(), p.WindowState == 1   ? SW_SHOWMINIMIZED
                             : p.WindowState == 2 ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL);
}

TAuObject* TAutoRunForm::FindObject(const std::string& path) {
    return page_->Root ? model::FindObject(*page_->Root, path) : nullptr;
}

// ------------------------------------------------------ showing and closing

void TAutoRunForm::ShowPage() {
    const model::TPageRecord& p = *page_;
    // WindowState 1 shows minimised and 2 maximised; a background form is always maximised.
    int cmd = p.WindowState == 1   ? SW_SHOWMINIMIZED
              : p.WindowState == 2 ? SW_SHOWMAXIMIZED
                                   : SW_SHOW;
    if (background_)
        cmd = SW_SHOWMAXIMIZED;
    ShowWindow(Handle(), cmd);
    // Start steps are reported for the first show only, then dropped.
    if (startStep_)
        startStep_("shown");
    UpdateWindow(Handle());
    if (startStep_) {
        startStep_("first page painted");
        startStep_ = nullptr;
    }
    // In design view there is no snapshot, no OnShow list and no after-show timer.
    if (ctx_.DesignView())
        return;
    shown_ = true;
    // The page as shown, before its OnShow list may switch it away.
    WriteSnapshot();
    RunList(page_->OnShow);
    // AfterShow runs once, from a one-shot timer, after OnShow and the queued messages of the
    // showing have been handled.
    afterShowTimer_ = StartTimer(kTimerMs, [this] {
        StopTimer(afterShowTimer_);
        afterShowTimer_ = 0;
        AfterShow();
    });
}

void TAutoRunForm::RunStartPass(bool media) {
    if (page_->Root && !ctx_.DesignView())
        objects::StartPass(*page_->Root, media);
}

void TAutoRunForm::AfterShow() {
    // The repaint comes first. Then the start passes run twice, without media and then with it,
    // around the fade-in and the close timer.
    InvalidateRect(ClientRect());
    UpdateWindow(Handle());
    RunStartPass(false);
    if (page_->Fade) {
        // FadeTo blocks the thread until the fade ends; alpha_ then holds the final alpha, which
        // is where CloseNow fades out from.
        FadeTo(0, AlphaFromPercent(page_->Alpha), page_->FadeInStep);
        alpha_ = AlphaFromPercent(page_->Alpha);
    }
    // closeAfter_ is in milliseconds; 100 or less means no timed close. The closeRequested_ check
    // stops a second WM_CLOSE when RequestClose already posted one.
    if (closeAfter_ > 100)
        closeTimer_ = StartTimer(static_cast<unsigned>(closeAfter_), [this] {
            StopTimer(closeTimer_);
            closeTimer_ = 0;
            if (!closeRequested_)
                PostMessageW(Handle(), WM_CLOSE, 0, 0);
        });
    RunStartPass(true);
}

void TAutoRunForm::FadeTo(int from, int to, int stepPercent) {
    LONG ex = GetWindowLongW(Handle(), GWL_EXSTYLE);
    SetWindowLongW(Handle(), GWL_EXSTYLE, ex | WS_EX_LAYERED);
    // Each step sleeps 25 ms, so a fade of 20 steps takes about half a second, with the message
    // loop held.
    const std::vector<int> steps =
        to >= from ? FadeInSteps(stepPercent, to) : FadeOutSteps(stepPercent, from);
    DWORD flags = LWA_ALPHA | (page_->Transparent ? LWA_COLORKEY : 0);
    for (int a : steps) {
        SetLayeredWindowAttributes(Handle(), win::ResolveColor(page_->TransparentColor),
                                   static_cast<BYTE>(a), flags);
        UpdateWindow(Handle());
        Sleep(25);
    }
}

void TAutoRunForm::GoToPage(int index) {
    // Only the latest index counts: each call restarts the timer, so several calls in one handler
    // switch once, to the last page asked for.
    pendingPage_ = index;
    if (switchTimer_)
        StopTimer(switchTimer_);
    switchTimer_ = StartTimer(kTimerMs, [this] {
        StopTimer(switchTimer_);
        switchTimer_ = 0;
        SwitchPage();
    });
}

void TAutoRunForm::SwitchPage() {
    int index = pendingPage_;
    if (index < 0 || index >= static_cast<int>(ctx_.project.Pages.size()))
        return;
    // The old page is hidden before loading, so it is not seen while the new one is built. Mode 1
    // keeps the window's frame.
    if (page_->Root)
        if (TAuControl* c = objects::ControlOf(*page_->Root))
            c->Ctl().SetVisible(false);
    if (LoadPageByIndex(index, 1)) {
        currentPage_ = index;
        RunStartPass(false);
        RunStartPass(true);
    }
    // A snapshot is written even when the load fails.
    WriteSnapshot();
}

void TAutoRunForm::RequestClose() {
    // Once a close is posted, further requests do nothing. Until then, each request restarts the
    // timer, so the close comes after the requesting action list has finished.
    if (closeRequested_)
        return;
    if (closeTimer_)
        StopTimer(closeTimer_);
    closeTimer_ = StartTimer(kTimerMs, [this] {
        StopTimer(closeTimer_);
        closeTimer_ = 0;
        closeRequested_ = true;
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
    });
}

void TAutoRunForm::CloseNow() {
    // CloseNow runs once, even if WM_CLOSE arrives again. When playing, the page fades out, then
    // OnClose runs, then the project's exit actions (main window, player only).
    if (closing_)
        return;
    closing_ = true;
    if (!ctx_.DesignView()) {
        if (page_->Fade && IsWindowVisible(Handle()))
            FadeTo(alpha_, 0, page_->FadeOutStep);
        RunList(page_->OnClose);
        if (isMain_ && !ctx_.editorMode)
            RunExitActions(ctx_);
    }
    // This ends the dialog that OpenSubPage announced to screen readers.
    if (inModalLoop_)
        NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, Handle(), OBJID_WINDOW, CHILDID_SELF);
    ShowWindow(Handle(), SW_HIDE);
    DestroyControls();
    if (ctx_.backgroundForm == this)
        ctx_.backgroundForm = nullptr;
    // Closing the main window ends RunMessageLoop through WM_QUIT.
    if (isMain_)
        PostQuitMessage(0);
    // A modeless sub page is deleted later, through the deleter window, never inside its own
    // handler.
    if (freeOnClose_)
        PostMessageW(Deleter(), kDeleteForm, 0, reinterpret_cast<LPARAM>(this));
}

void TAutoRunForm::WriteSnapshot() {
    // Snapshots are written only when a snapshot folder is set and the window is visible.
    if (win::SnapshotDir().empty() || !IsWindowVisible(Handle()))
        return;
    const bool screen = ScreenSnapshotsWanted();
    if (screen) {
        // Both pictures show the window as it settles: the platform may
        // still move the focus into it while it waits (a focused edit box
        // draws another frame).
        RedrawWindow(Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        LetScreenCatchUp(true);
    }
    // The client area only: the frame and the menu bar are the platform's.
    gfx::Image whole = Snapshot();
    RECT wr, cr;
    GetWindowRect(Handle(), &wr);
    GetClientRect(Handle(), &cr);
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    // This is the client origin inside the window image. For example, a window at (100,100) with
    // its client origin at (108,131) and a 400x300 client area gives offsets 8 and 31 and copies
    // columns 8 to 407 and rows 31 to 330.
    int ox = origin.x - wr.left, oy = origin.y - wr.top;
    gfx::Image img;
    // The crop is made only when the image has the window's size and the client area lies inside
    // it; otherwise the whole image is written.
    if (whole.width == wr.right - wr.left && whole.height == wr.bottom - wr.top && ox >= 0 &&
        oy >= 0 && ox + cr.right <= whole.width && oy + cr.bottom <= whole.height) {
        img.width = cr.right;
        img.height = cr.bottom;
        img.pixels.resize(static_cast<size_t>(img.width) * img.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.At(x, y) = whole.At(x + ox, y + oy);
    } else {
        img = std::move(whole);
    }
    const auto& pages = ctx_.project.Pages;
    // The project's page name is used when currentPage_ is a valid index; otherwise the caption.
    std::string name = currentPage_ >= 0 && currentPage_ < static_cast<int>(pages.size())
                           ? pages[static_cast<size_t>(currentPage_)]->Name
                           : page_->Caption;
    char seq[16];
    // A zero-padded three-digit sequence, such as "007-Intro.png". Past 999 it simply grows, as in
    // "1000".
    snprintf(seq, sizeof seq, "%03d", ++g_snapshotSequence);
    const std::string base = std::string(seq) + "-" + SafeFileName(name);
    win::WriteSnapshotImage(img, base + ".png");
    if (screen) {
        // What the display shows over the whole window, frame included, so
        // that a test can hold the painted picture against the screen.
        RedrawWindow(Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        LetScreenCatchUp(false);
        win::WriteSnapshotImage(win::CaptureScreen(wr), base + ".screen.png");
    }
}

bool TAutoRunForm::OpenSubPage(PlayerContext& ctx, int index, int mode, bool closeOnInput,
                               int closeAfter) {
    // An invalid index opens nothing and returns false.
    if (index < 0 || index >= static_cast<int>(ctx.project.Pages.size()))
        return false;
    auto form = std::make_unique<TAutoRunForm>(ctx);
    // Mode 2 is the background form. Modes 1 and 3 run modally here, and mode 3 also reports
    // whether login passed.
    if (mode == 2)
        form->background_ = true;
    // On failure, the unique_ptr frees the unshown form.
    if (!form->LoadPageByIndex(index, 0))
        return false;
    form->ApplyPlacement();
    form->freeOnClose_ = true;
    form->currentPage_ = index;
    if (mode == 2) {
        form->ApplyFrame();
        EnableWindow(form->Handle(), FALSE);
        // Only one background form is kept: the previous one is asked to close and the new one
        // takes its place.
        if (ctx.backgroundForm)
            PostMessageW(ctx.backgroundForm->Handle(), WM_CLOSE, 0, 0);
        ctx.backgroundForm = form.get();
    }
    // Modes 1 and 3 are recorded as the modal kind; all others are kNodalNone-free modeless forms,
    // recorded as kModalNone.
    form->modalKind_ = (mode == 1 || mode == 3) ? static_cast<uint8_t>(mode) : kModalNone;
    form->closeAfter_ = closeAfter;
    form->closeOnInput_ = closeOnInput;
    form->loginPassed_ = false;
    if (mode == 1 || mode == 3) {
        // A modal form belongs to the unique_ptr here and is freed when this function returns, not
        // through the deleter. A login page (mode 3) neither closes on input nor closes on a
        // timer.
        form->freeOnClose_ = false;
        if (mode == 3) {
            form->closeAfter_ = 0;
            form->closeOnInput_ = false;
        }
        // The owner is read before the loop, so it can be brought forward when the modal page
        // ends.
        HWND owner = ctx.mainForm ? ctx.mainForm->Handle() : nullptr;
        // Modal over the whole player: the main window, modeless sub pages
        // and the background take no input while it is up.
        std::optional<OtherWindowsDisabled> others(std::in_place, form->Handle());
        // The loop below runs until WM_CLOSE clears inModalLoop_.
        form->inModalLoop_ = true;
        form->ShowPage();
        // Screen readers treat a modal sub page or login page as a dialog.
        NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, form->Handle(), OBJID_WINDOW, CHILDID_SELF);
        MSG m;
        while (form->inModalLoop_) {
            int r = GetMessageW(&m, nullptr, 0, 0);
            // 0 means WM_QUIT: it is posted again with its exit code so the outer loop ends too.
            // -1 is an error and posts 0.
            if (r <= 0) {
                PostQuitMessage(r == 0 ? static_cast<int>(m.wParam) : 0);
                break;
            }
            PreTranslate(m);
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        // Other windows are re-enabled before the owner is activated.
        others.reset();
        if (owner)
            SetForegroundWindow(owner);
        // True only for a login page that was passed while the loop ran.
        return mode == 3 && form->loginPassed_;
    }
    // A modeless page returns at once; CloseNow later posts it to the deleter.
    TAutoRunForm* f = form.release(); // frees itself when closed
    f->ShowPage();
    // After a background form is shown, the main window is activated, so the background sits
    // behind it.
    if (mode == 2 && ctx.mainForm)
        SetForegroundWindow(ctx.mainForm->Handle());
    return false;
}

bool TAutoRunForm::RunPreview(PlayerContext& ctx, Stream& page, int index) {
    // Runs a page from a stream with the same modal loop as a modal sub page, and returns true
    // once the preview has closed.
    auto form = std::make_unique<TAutoRunForm>(ctx);
    if (!form->LoadPage(page, 0))
        return false;
    form->ApplyPlacement();
    form->currentPage_ = index;
    form->modalKind_ = kModalSubPage;
    std::optional<OtherWindowsDisabled> others(std::in_place, form->Handle());
    form->inModalLoop_ = true;
    form->ShowPage();
    MSG m;
    while (form->inModalLoop_) {
        int r = GetMessageW(&m, nullptr, 0, 0);
        if (r <= 0) {
            PostQuitMessage(r == 0 ? static_cast<int>(m.wParam) : 0);
            break;
        }
        PreTranslate(m);
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    others.reset();
    return true;
}

bool TAutoRunForm::PreTranslate(const MSG& m) {
    // Only key releases are handled. The message is always dispatched afterwards, since this
    // returns false.
    if (m.message != WM_KEYUP || !m.hwnd)
        return false;
    auto* form = dynamic_cast<TAutoRunForm*>(win::Window::FromHandle(GetAncestor(m.hwnd, GA_ROOT)));
    // The form is found from the root ancestor of the message's window. It asks to close when it
    // closes on input or is a preview.
    if (form && (form->closeOnInput_ || form->ctx_.Preview()))
        form->RequestClose();
    return false;
}

int TAutoRunForm::RunMessageLoop() {
    MSG m;
    // The loop ends on WM_QUIT (0) or an error (-1). The returned wParam is the quit code.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        PreTranslate(m);
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}

void TAutoRunForm::CheckProjectFile() {
    if (!ctx_.checkProjectFile)
        return;
    // A differing file age means the project file changed since it was recorded.
    if (fsys::FileAge(ctx_.ProjectFile()) == ctx_.projectFileTime)
        return;
    // The check is turned off first, so the message box appears only once, then the player quits.
    ctx_.checkProjectFile = false;
    win::UI().Show("Project file changed, terminate!", "Terminate", mb::kIconInformation | mb::kOk);
    PostQuitMessage(0);
}

LRESULT TAutoRunForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        CloseNow();
        // Clearing inModalLoop_ ends a modal loop. Returning 0 skips the default handling, which
        // would destroy the window; the window's lifetime stays with the form.
        inModalLoop_ = false;
        return 0;
    case WM_DPICHANGED:
        // The page host keeps the scale the editor's placement gave it; the
        // monitor beside its hidden place does not decide it.
        if (designHost_)
            return 0;
        break;
    case WM_DISPLAYCHANGE:
        // Monitors came or went: stay beyond the desktop's new edge.
        if (designHost_) {
            const POINT at = DesignHostOrigin();
            SetBounds(at.x, at.y, Width(), Height());
        }
        break;
    case WM_COMMAND:
        // HIWORD 0 and lParam 0 mark a menu command, not an accelerator or a control notification.
        if (HIWORD(wp) == 0 && lp == 0) {
            auto it = menuCommands_.find(LOWORD(wp));
            if (it != menuCommands_.end()) {
                RunMenuItem(*this, *it->second);
                return 0;
            }
        }
        break;
    case WM_ACTIVATEAPP:
        // Checked when the player's main window comes to the front.
        if (wp && isMain_ && !ctx_.editorMode)
            CheckProjectFile();
        break;
    case WM_GETMINMAXINFO:
        break;
    case WM_GETOBJECT:
        if (!designHost_) {
            // The accessible object is created on the first request. The design host answers no
            // request.
            if (!accessible_)
                accessible_ = std::make_unique<PageAccessibility>(*this);
            if (LRESULT r = accessible_->Answer(wp, lp))
                return r;
        }
        break;
    case kPressObject: {
        // With no built page there is nothing to press.
        if (!page_ || !page_->Root)
            return 0;
        auto all = AccessibleChildren(*page_->Root);
        const size_t id = static_cast<size_t>(wp);
        // Child ids are 1-based into AccessibleChildren; 0 (CHILDID_SELF) and ids beyond the list
        // are ignored.
        if (id >= 1 && id <= all.size())
            if (TAuControl* c = objects::ControlOf(*all[id - 1])) {
                auto* w = dynamic_cast<win::WinControl*>(&c->Ctl());
                // The buffer holds 15 characters plus the terminator. A longer class name is cut
                // short and never equals "Button".
                wchar_t cls[16] = {};
                if (w && w->Handle())
                    GetClassNameW(w->Handle(), cls, 16);
                // A native button is clicked as the mouse clicks it (a check
                // box changes); everything else gets its click.
                if (lstrcmpiW(cls, L"Button") == 0)
                    SendMessageW(w->Handle(), BM_CLICK, 0, 0);
                else
                    c->Ctl().DoClick();
            }
        return 0;
    }
    }
    return win::WinControl::HandleMessage(msg, wp, lp);
}

const TAuObject* TAutoRunForm::FocusedObject() {
    // A windowless control holding keyboard focus in this form wins first. Otherwise the walk goes
    // up from the native focus window to the first window with an object.
    if (win::Control* k = win::KeyboardControl(); k && &k->Root() == this)
        if (TAuControl* t = TAuControl::From(k))
            return t->Record();
    HWND f = GetFocus();
    if (!f || !Handle() || !IsChild(Handle(), f))
        return nullptr;
    for (HWND h = f; h && h != Handle(); h = GetParent(h))
        if (auto* c = dynamic_cast<win::Control*>(win::Window::FromHandle(h)))
            if (TAuControl* t = TAuControl::From(c))
                return t->Record();
    return nullptr;
}

void TAutoRunForm::FocusObject(const TAuObject& object) {
    TAuControl* c = objects::ControlOf(object);
    if (!c)
        return;
    // A windowed control gets native focus, and the windowless keyboard control is cleared. A
    // windowless control becomes the keyboard control and raises the focus event itself.
    if (c->Ctl().IsWindowed()) {
        win::SetKeyboardControl(nullptr);
        if (HWND h = static_cast<win::WinControl&>(c->Ctl()).Handle())
            SetFocus(h);
    } else {
        win::SetKeyboardControl(&c->Ctl());
        ObjectKeyboardFocus(*c);
    }
}

void TAutoRunForm::PressObject(const TAuObject& object) {
    // Posted, so the press runs after the current handler, through the kPressObject case.
    if (page_ && Handle())
        PostMessageW(Handle(), kPressObject, static_cast<WPARAM>(ChildIdOf(*page_->Root, object)),
                     0);
}

void TAutoRunForm::ObjectKeyboardFocus(TAuControl& control) {
    if (control.Record() && page_ && Handle())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT,
                       ChildIdOf(*page_->Root, *control.Record()));
}

void TAutoRunForm::ObjectTextChanged(TAuObject& record) {
    if (page_ && Handle())
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT,
                       ChildIdOf(*page_->Root, record));
}

void TAutoRunForm::ScaleChanged() {
    // Status bar height and font follow the new scale.
    UpdateStatusBar();
}

void TAutoRunForm::HandleDestroyed() {
    // Screen readers may hold the page's object longer; it answers no more.
    accessible_.reset();
    win::WinControl::HandleDestroyed();
}

// ---------------------------------------------------------------- events

void TAutoRunForm::RunList(const TAuActions& list) {
    // An empty list runs nothing.
    if (!list.empty())
        RunActionList(*this, list);
}

void TAutoRunForm::ObjectClick(TAuControl& control) {
    RunList(control.Record()->OnClick);
    // OnClick runs before a close on input is requested.
    if (closeOnInput_)
        RequestClose();
}

void TAutoRunForm::ObjectSelectActions(TAuControl&, const TAuActions& list) {
    if (!ctx_.DesignView())
        RunList(list);
}

void TAutoRunForm::ObjectOpenFile(TAuControl&, const std::string& file) {
    if (!ctx_.DesignView())
        ShellRun("open", file, "", false, SW_SHOWNORMAL, FolderOfFile(file));
}

void TAutoRunForm::ObjectDblClick(TAuControl& control) {
    RunList(control.Record()->OnDoubleClick);
}

void TAutoRunForm::ObjectMouseEnter(TAuControl& control) {
    if (!control.Ctl().Enabled())
        return;
    // The hovered state is set only for kinds whose row fades on hover; leaving always clears it.
    if (objects::KindRowOf(control.Kind()).hoverFade)
        control.SetHovered(true);
    RunList(control.Record()->OnMouseEnter);
}

void TAutoRunForm::ObjectMouseLeave(TAuControl& control) {
    control.SetHovered(false);
    if (control.Ctl().Enabled())
        RunList(control.Record()->OnMouseLeave);
}

void TAutoRunForm::ObjectMouseDown(TAuControl& control, const win::MouseArgs& args) {
    if (args.button != win::MouseButton::Left)
        return;
    // The press point is recorded whether or not the control is enabled, so a title-bar object can
    // always drag the window.
    dragStart_ = {args.x, args.y};
    if (control.Ctl().Enabled())
        RunList(control.Record()->OnMouseDown);
}

void TAutoRunForm::ObjectMouseMove(TAuControl& control, const win::MouseArgs& args) {
    // Dragging a title-bar object with the left button alone moves the window.
    const unsigned buttonsAndKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
    // Only the left button with no other button, Shift or Ctrl drags, and only on an object marked
    // as a window title bar.
    if ((args.keys & buttonsAndKeys) != MK_LBUTTON || !control.Record()->WindowTitleBar)
        return;
    // Positions are relative to the control, which moves with the window, so each move shifts by
    // the new offset only. For example, a press at (10,5) and a move to (14,7) move the window by
    // 4 and 2.
    int dx = args.x - dragStart_.x, dy = args.y - dragStart_.y;
    if (dx || dy)
        SetPosition(Left() + dx, Top() + dy);
}

void TAutoRunForm::ObjectMouseUp(TAuControl& control, const win::MouseArgs& args) {
    if (args.button != win::MouseButton::Left)
        return;
    RunList(control.Record()->OnMouseUp);
}

// ------------------------------------------------------ engine's window

ActionTarget* TAutoRunForm::TargetOf(TAuObject& record) {
    // Null when the object has no control, or its control is not an ActionTarget.
    return dynamic_cast<ActionTarget*>(objects::ControlOf(record));
}

void TAutoRunForm::SetObjectEnabled(TAuObject& record, bool enabled) {
    record.Enabled = enabled;
    // The record is updated even when no control exists, so a later build uses the new state.
    if (TAuControl* c = objects::ControlOf(record))
        c->Ctl().SetEnabled(enabled);
}

void TAutoRunForm::SetObjectVisible(TAuObject& record, bool visible) {
    record.Visible = visible;
    // In design view hidden objects stay shown, so they can be edited; the record keeps the flag.
    if (TAuControl* c = objects::ControlOf(record))
        c->Ctl().SetVisible(visible || ctx_.DesignView());
    if (page_ && Handle() && !designHost_)
        NotifyWinEvent(visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, Handle(), OBJID_CLIENT,
                       ChildIdOf(*page_->Root, record));
}

void TAutoRunForm::RequestCloseMain() {
    if (ctx_.mainForm)
        ctx_.mainForm->RequestClose();
}

void TAutoRunForm::SetWindowState(int state) {
    // 1 minimises and 2 maximises; any other value restores.
    ShowWindow(Handle(), state == 1 ? SW_MINIMIZE : state == 2 ? SW_MAXIMIZE : SW_RESTORE);
}

bool TAutoRunForm::IsPreview() const {
    return ctx_.Preview();
}

int TAutoRunForm::StatusPanelCount() const {
    return static_cast<int>(page_->StatusBarPanels.size());
}

void TAutoRunForm::SetStatusPanelText(int index, const std::string& text) {
    if (index < 0 || index >= StatusPanelCount())
        return;
    // An out-of-range index is ignored. The text is stored in the record, then all panels are sent
    // again.
    page_->StatusBarPanels[static_cast<size_t>(index)].Text = text;
    statusBar_->SetPanels(page_->StatusBarPanels, page_->StatusBarFont);
}

void TAutoRunForm::LoadObjectFromFile(const std::string& objectPath, const std::string& file) {
    TAuObject* record = FindObject(objectPath);
    // Only an object with a parent can be reloaded, since the new control goes under the parent's
    // container.
    if (!record || !record->Parent())
        return;
    TAuControl* parentControl = objects::ControlOf(*record->Parent());
    // The container is read before the old control is destroyed. Without one, the record is
    // reloaded but no control is built.
    win::WinControl* box = parentControl ? parentControl->ChildParent() : nullptr;
    objects::DestroyKindControl(*record);
    model::LoadObjectFile(*record, file, win::UI());
    if (box) {
        box->DisableAlign();
        objects::BuildControls(*record, *box, *this);
        box->EnableAlign();
    }
}

void PlayProject(PlayerContext& context, StartStep step,
                 std::unique_ptr<model::TPageRecord> firstPage) {
    // The form starts blank only when no first page was handed in.
    TAutoRunForm form(context, !firstPage);
    if (step)
        step("player window");
    // A handed-in page is shown directly; otherwise page 0 is loaded, and on failure the function
    // returns without showing anything.
    if (firstPage)
        form.ShowRecord(std::move(firstPage), 0);
    else if (!form.LoadPageByIndex(0, 0))
        return;
    if (step)
        step("first page built");
    // Placement, the current page, main-window status and start steps all come before showing. The
    // loop then runs until the main window posts WM_QUIT.
    form.ApplyPlacement();
    form.SetCurrentPage(0);
    form.MakeMainWindow();
    form.TellShowSteps(step);
    form.ShowPage();
    TAutoRunForm::RunMessageLoop();
}

} // namespace orv::player
