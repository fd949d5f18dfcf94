#include "editor/mainform.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "base/text.h"
#include "editor/objects.h"
#include "editor/pages.h"
#include "gfx/codecs.h"
#include "player/autorunform.h"
#include "publish/publish.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/services.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace orv::editor {

namespace {

using model::TAuObject;

// Command ids of the menus.
enum Cmd : UINT {
    kNewProject = 101,
    kWizard,
    kOpen,
    kSave,
    kSaveAs,
    kSaveTest,
    kSavePublish,
    kSaveObject,
    kLoadObject,
    kExit,
    kReopenFirst = 150, // .. 159
    kCut = 201,
    kCopy,
    kPaste,
    kDelete,
    kAlignGrid,
    kAlignLeft,
    kAlignCenterH,
    kAlignRight,
    kAlignTop,
    kAlignCenterV,
    kAlignBottom,
    kBringFront,
    kSendBack,
    kAddPage = 301,
    kDuplicatePage,
    kLoadTemplate,
    kDeletePage,
    kPreview,
    kMoveUp,
    kMoveDown,
    kDisplayGrid = 401,
    kSnapGrid,
    kPageTemplates,
    kAddToTemplates,
    kGridSize,
    kBackground,
    kHelpDoc = 501,
    kSupport,
    kHomePage,
    kWhatsNew,
    kAbout,
    kReopenEmpty = 599,
};

// The left column's width and the splitter beside it, in page units.
constexpr int kTreeWidth = 193;
constexpr int kSplitter = 4;
constexpr const wchar_t* kFrameClass = L"OrvexaEditor";
constexpr const wchar_t* kDesignClass = L"OrvexaDesignArea";
// The design area's colour as laid out: the tooltip background.
const int32_t kDefaultDesignColor = static_cast<int32_t>(GetSysColor(COLOR_INFOBK));

// What a tree node stands for.
struct NodeInfo {
    int level = 0;               // 0 project, 1 page, 2 and deeper objects
    int page = -1;               // the page's index
    TAuObject* object = nullptr; // the live record on the loaded page
};

void AddItem(HMENU menu, UINT id, const char* caption, const char* keys = nullptr) {
    std::string text = caption;
    if (keys)
        text += std::string("\t") + keys;
    AppendMenuW(menu, MF_STRING, id, win::Widen(text).c_str());
}

void AddSeparator(HMENU menu) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void Enable(HMENU menu, UINT id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

} // namespace

class MainForm::Impl {
public:
    Impl(EditorProject& ep, const EditorEnvironment& env) : ep_(ep), env_(env) {}

    void Create();
    void Destroy();
    bool PreTranslate(MSG& msg) {
        return frame_ && accel_ && TranslateAcceleratorW(frame_, accel_, &msg);
    }

    HWND frame_ = nullptr;
    bool closed_ = false;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK DesignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void BuildMenus();
    void BuildAccelerators();
    void Layout();
    void Command(UINT id);
    void InitMenu(HMENU menu);
    int Scale(int v) const { return MulDiv(v, dpi_, 96); }

    // ---- project
    bool Save();
    bool ConfirmLeave();
    void NewProject();
    void Open(const std::string& folder);
    void OpenCommand();
    void SaveAs();
    void SaveAndTest();
    void AfterProjectChange();
    void WriteSettingsKey(const std::function<void(IniFile&)>& write);
    std::string SettingsPath() const { return fsys::Join(env_.programFolder, "Orvexa.ini"); }

    // ---- page host and tree
    bool StoreLoadedPage();
    void LoadPage(int index);
    void BuildTree();
    void FillPageNode(HTREEITEM item);
    void AddObjectNodes(HTREEITEM parent, const model::TObjectInfo& info, int page);
    void AddLiveNodes(HTREEITEM parent, TAuObject& obj, int page, int level);
    HTREEITEM AddNode(HTREEITEM parent, const std::string& text, NodeInfo info);
    const NodeInfo* Selected() const;
    void SelectionChanged();
    void Select(int page, const TAuObject* object);
    void SetPageModified();
    void SetProjectModified();
    void UpdateStatus();
    void TakeSnapshot();
    void WriteWindowSnapshot();

    // ---- commands on pages and objects
    void AddPageCommand(bool duplicate);
    void DeletePageCommand();
    void MovePageCommand(int step);
    bool EditPage(const std::function<bool(model::TPageRecord&)>& edit);
    static TAuObject* Resolve(model::TPageRecord& page, const std::string& path);
    void DeleteObjects();
    bool CopyObjects();
    void PasteObjects();
    void SaveObjectToFile();
    void LoadObjectFromFile();

    EditorProject& ep_;
    EditorEnvironment env_;
    EditorSettings settings_;
    HMENU menu_ = nullptr, fileMenu_ = nullptr, editMenu_ = nullptr, pageMenu_ = nullptr,
          toolsMenu_ = nullptr, reopenMenu_ = nullptr;
    HACCEL accel_ = nullptr;
    HWND tree_ = nullptr, design_ = nullptr, status_ = nullptr, keySink_ = nullptr;
    std::unique_ptr<player::TAutoRunForm> host_;
    std::vector<std::unique_ptr<NodeInfo>> nodes_;
    bool building_ = false;
    gfx::Image snapshot_;
    UINT clipFormat_ = 0;
    int pasteOffset_ = kPasteStep;
    CopyOrigin copyOrigin_;
    int dpi_ = 96;
};

// ------------------------------------------------------------ creation

void MainForm::Impl::Create() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    wc.hIcon = LoadIconW(inst, L"MAINICON");
    RegisterClassW(&wc);
    wc.lpfnWndProc = DesignProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kDesignClass;
    wc.hIcon = nullptr;
    RegisterClassW(&wc);

    clipFormat_ = RegisterClipboardFormatW(L"OrvexaObjects");
    IniFile ini;
    ini.Load(SettingsPath());
    settings_ = ReadEditorSettings(ini);
    if (!settings_.hasBackgroundColor)
        settings_.backgroundColor = kDefaultDesignColor;

    BuildMenus();
    BuildAccelerators();
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    frame_ = CreateWindowExW(0, kFrameClass, L"Orvexa", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             work.left, work.top, work.right - work.left, work.bottom - work.top,
                             nullptr, menu_, inst, this);
    HDC dc = GetDC(frame_);
    dpi_ = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(frame_, dc);
    win::UI().SetOwner(frame_);

    tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                            0, 0, 10, 10, frame_, nullptr, inst, nullptr);
    TreeView_SetIndent(tree_, Scale(19));
    design_ = CreateWindowExW(WS_EX_CLIENTEDGE, kDesignClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10,
                              10, frame_, nullptr, inst, this);
    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame_,
                              nullptr, inst, nullptr);
    // Takes the keyboard when the design area is clicked, so the keys of
    // the design surface reach the editor and not a page object.
    keySink_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, -200, -200, 10, 10, frame_,
                               nullptr, inst, nullptr);
    SendMessageW(keySink_, EM_LIMITTEXT, 1, 0);

    // The page host: a player window that is never shown; the design area
    // shows pictures of it.
    host_ = std::make_unique<player::TAutoRunForm>(ep_.context);

    CheckMenuItem(toolsMenu_, kDisplayGrid, settings_.displayGrid ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(toolsMenu_, kSnapGrid, settings_.snapToGrid ? MF_CHECKED : MF_UNCHECKED);
    Layout();
    ShowWindow(frame_, SW_SHOW);
    UpdateStatus();
    BuildTree();
    UpdateWindow(frame_);
}

void MainForm::Impl::BuildMenus() {
    menu_ = CreateMenu();
    fileMenu_ = CreatePopupMenu();
    AddItem(fileMenu_, kNewProject, "New Project...");
    AddItem(fileMenu_, kWizard, "Project Wizard...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kOpen, "Open...", "Ctrl+O");
    reopenMenu_ = CreatePopupMenu();
    AppendMenuW(fileMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(reopenMenu_), L"Reopen");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSave, "Save", "Ctrl+S");
    AddItem(fileMenu_, kSaveAs, "Save As...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSaveTest, "Save and Test...", "Ctrl+T");
    AddItem(fileMenu_, kSavePublish, "Save and Publish...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSaveObject, "Save Object to File...");
    AddItem(fileMenu_, kLoadObject, "Load Object from File...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kExit, "Exit", "Ctrl+Alt+E");

    editMenu_ = CreatePopupMenu();
    AddItem(editMenu_, kCut, "Cut", "Ctrl+X");
    AddItem(editMenu_, kCopy, "Copy", "Ctrl+C");
    AddItem(editMenu_, kPaste, "Paste", "Ctrl+V");
    AddItem(editMenu_, kDelete, "Delete", "Ctrl+Del");
    AddSeparator(editMenu_);
    HMENU align = CreatePopupMenu();
    AddItem(align, kAlignGrid, "Align to Grid");
    AddSeparator(align);
    AddItem(align, kAlignLeft, "Align Left");
    AddItem(align, kAlignCenterH, "Align Center");
    AddItem(align, kAlignRight, "Align Right");
    AddSeparator(align);
    AddItem(align, kAlignTop, "Align Top");
    AddItem(align, kAlignCenterV, "Align Center");
    AddItem(align, kAlignBottom, "Align Bottom");
    AppendMenuW(editMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(align), L"Align");
    AddSeparator(editMenu_);
    AddItem(editMenu_, kBringFront, "Bring to Front");
    AddItem(editMenu_, kSendBack, "Send to Back");

    pageMenu_ = CreatePopupMenu();
    AddItem(pageMenu_, kAddPage, "Add Page", "Ctrl+Alt+P");
    AddItem(pageMenu_, kDuplicatePage, "Duplicate Page");
    AddItem(pageMenu_, kLoadTemplate, "Load Template...");
    AddItem(pageMenu_, kDeletePage, "Delete Page");
    AddSeparator(pageMenu_);
    AddItem(pageMenu_, kPreview, "Preview Page...");
    AddSeparator(pageMenu_);
    AddItem(pageMenu_, kMoveUp, "Move Up");
    AddItem(pageMenu_, kMoveDown, "Move Down");

    toolsMenu_ = CreatePopupMenu();
    AddItem(toolsMenu_, kDisplayGrid, "Display Grid");
    AddItem(toolsMenu_, kSnapGrid, "Snap to Grid");
    AddSeparator(toolsMenu_);
    AddItem(toolsMenu_, kPageTemplates, "Page Templates...");
    AddItem(toolsMenu_, kAddToTemplates, "Add Object to Templates...");
    AddSeparator(toolsMenu_);
    AddItem(toolsMenu_, kGridSize, "Grid Size...");
    AddItem(toolsMenu_, kBackground, "Background Color...");

    HMENU help = CreatePopupMenu();
    AddItem(help, kHelpDoc, "Help Document...", "F1");
    AddItem(help, kSupport, "Technical Support...");
    AddItem(help, kHomePage, "Visit Home Page...");
    AddSeparator(help);
    AddItem(help, kWhatsNew, "What's New...");
    AddSeparator(help);
    AddItem(help, kAbout, "About...");

    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu_), L"File");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(editMenu_), L"Edit");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(pageMenu_), L"Page");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu_), L"Tools");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Help");
}

void MainForm::Impl::BuildAccelerators() {
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'O', kOpen},
        {FCONTROL | FVIRTKEY, 'S', kSave},
        {FCONTROL | FVIRTKEY, 'T', kSaveTest},
        {FCONTROL | FALT | FVIRTKEY, 'E', kExit},
        {FCONTROL | FVIRTKEY, 'X', kCut},
        {FCONTROL | FVIRTKEY, 'C', kCopy},
        {FCONTROL | FVIRTKEY, 'V', kPaste},
        {FCONTROL | FVIRTKEY, VK_DELETE, kDelete},
        {FCONTROL | FALT | FVIRTKEY, 'P', kAddPage},
        {FVIRTKEY, VK_F1, kHelpDoc},
    };
    accel_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void MainForm::Impl::Destroy() {
    if (accel_)
        DestroyAcceleratorTable(accel_);
    accel_ = nullptr;
    host_.reset();
    if (frame_ && IsWindow(frame_))
        DestroyWindow(frame_);
    frame_ = nullptr;
}

void MainForm::Impl::Layout() {
    RECT rc;
    GetClientRect(frame_, &rc);
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT sr;
    GetWindowRect(status_, &sr);
    int statusH = sr.bottom - sr.top;
    int h = rc.bottom - statusH;
    int treeW = Scale(kTreeWidth);
    MoveWindow(tree_, 0, 0, treeW, h, TRUE);
    int left = treeW + Scale(kSplitter);
    MoveWindow(design_, left, 0, std::max(0, static_cast<int>(rc.right) - left), h, TRUE);
}

// ------------------------------------------------------------- messages

LRESULT CALLBACK MainForm::Impl::FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->frame_ = hwnd;
    }
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && self->frame_ == hwnd)
        return self->Handle(msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainForm::Impl::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        if (status_)
            Layout();
        return 0;
    case WM_INITMENUPOPUP:
        InitMenu(reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_COMMAND:
        if (lp == 0) {
            Command(LOWORD(wp));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->hwndFrom == tree_ && hdr->code == TVN_SELCHANGEDW && !building_)
            SelectionChanged();
        if (hdr->hwndFrom == tree_ && hdr->code == TVN_ITEMEXPANDINGW)
            FillPageNode(reinterpret_cast<NMTREEVIEWW*>(lp)->itemNew.hItem);
        break;
    }
    case WM_CLOSE:
        if (!ConfirmLeave())
            return 0;
        DestroyWindow(frame_);
        return 0;
    case WM_DESTROY: {
        IniFile ini;
        ini.Load(SettingsPath());
        WriteRecentProjects(ini, settings_);
        ini.Save(SettingsPath());
        closed_ = true;
        win::UI().SetOwner(nullptr);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(frame_, msg, wp, lp);
}

LRESULT CALLBACK MainForm::Impl::DesignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        SetFocus(self->keySink_);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        COLORREF bg = static_cast<COLORREF>(self->settings_.backgroundColor) & 0xFFFFFF;
        HBRUSH brush = CreateSolidBrush(bg);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        const gfx::Image& img = self->snapshot_;
        if (!img.Empty()) {
            // Centred, never left of or above the area's corner.
            int x = std::max(0, (static_cast<int>(rc.right) - img.width) / 2);
            int y = std::max(0, (static_cast<int>(rc.bottom) - img.height) / 2);
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof bi.bmiHeader;
            bi.bmiHeader.biWidth = img.width;
            bi.bmiHeader.biHeight = -img.height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(
                dc, x, y, static_cast<DWORD>(img.width), static_cast<DWORD>(img.height), 0, 0, 0,
                static_cast<UINT>(img.height), img.pixels.data(), &bi, DIB_RGB_COLORS);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void MainForm::Impl::InitMenu(HMENU menu) {
    const NodeInfo* sel = Selected();
    bool onPage = sel && sel->level >= 1;
    bool onObject = sel && sel->level >= 2 && sel->object;
    if (menu == fileMenu_) {
        while (GetMenuItemCount(reopenMenu_) > 0)
            DeleteMenu(reopenMenu_, 0, MF_BYPOSITION);
        auto items =
            ReopenItems(settings_, [](const std::string& f) { return fsys::DirectoryExists(f); });
        for (const auto& item : items)
            AppendMenuW(reopenMenu_, MF_STRING, kReopenFirst + static_cast<UINT>(item.index),
                        win::Widen(item.caption).c_str());
        if (items.empty())
            AppendMenuW(reopenMenu_, MF_STRING | MF_GRAYED, kReopenEmpty, L"(Empty)");
        Enable(fileMenu_, kSaveObject, onObject);
        Enable(fileMenu_, kLoadObject, onObject);
        // Owned by the wizard and publishing, which are not part of this
        // window yet.
        Enable(fileMenu_, kWizard, false);
        Enable(fileMenu_, kSavePublish, false);
    } else if (menu == editMenu_) {
        for (UINT id : {kCut, kCopy, kDelete})
            Enable(editMenu_, id, onObject);
        Enable(editMenu_, kPaste, onPage && IsClipboardFormatAvailable(clipFormat_));
        // Arranging objects belongs to the design surface.
        for (UINT id : {kAlignGrid, kAlignLeft, kAlignCenterH, kAlignRight, kAlignTop,
                        kAlignCenterV, kAlignBottom, kBringFront, kSendBack})
            EnableMenuItem(menu_, id, MF_BYCOMMAND | MF_GRAYED);
    } else if (menu == pageMenu_) {
        Enable(pageMenu_, kDuplicatePage, onPage);
        Enable(pageMenu_, kDeletePage, onPage);
        Enable(pageMenu_, kPreview, false);
        Enable(pageMenu_, kLoadTemplate, false);
        Enable(pageMenu_, kMoveUp, sel && sel->level == 1);
        Enable(pageMenu_, kMoveDown, sel && sel->level == 1);
    } else if (menu == toolsMenu_) {
        for (UINT id : {kPageTemplates, kAddToTemplates, kGridSize})
            Enable(toolsMenu_, id, false);
    }
}

void MainForm::Impl::Command(UINT id) {
    // A greyed item is refused as the menu itself refuses it (shortcuts
    // reach here without the menu opening, so the state is computed).
    HMENU owner = nullptr;
    for (HMENU m : {fileMenu_, editMenu_, pageMenu_, toolsMenu_})
        if (GetMenuState(m, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            owner = m;
            break;
        }
    if (owner) {
        InitMenu(owner);
        if (GetMenuState(owner, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
            return;
    }
    if (id >= kReopenFirst && id < kReopenFirst + kRecentCount) {
        size_t i = id - kReopenFirst;
        if (i < settings_.recentFolders.size()) {
            std::string folder = settings_.recentFolders[i];
            if (!folder.empty() && fsys::DirectoryExists(folder) && ConfirmLeave())
                Open(folder);
        }
        return;
    }
    switch (id) {
    case kNewProject:
        NewProject();
        break;
    case kOpen:
        OpenCommand();
        break;
    case kSave:
        Save();
        break;
    case kSaveAs:
        SaveAs();
        break;
    case kSaveTest:
        SaveAndTest();
        break;
    case kSaveObject:
        SaveObjectToFile();
        break;
    case kLoadObject:
        LoadObjectFromFile();
        break;
    case kExit:
        PostMessageW(frame_, WM_CLOSE, 0, 0);
        break;
    case kCut:
        if (CopyObjects())
            DeleteObjects();
        break;
    case kCopy:
        CopyObjects();
        break;
    case kPaste:
        PasteObjects();
        break;
    case kDelete:
        DeleteObjects();
        break;
    case kAddPage:
        AddPageCommand(false);
        break;
    case kDuplicatePage:
        AddPageCommand(true);
        break;
    case kDeletePage:
        DeletePageCommand();
        break;
    case kMoveUp:
        MovePageCommand(-1);
        break;
    case kMoveDown:
        MovePageCommand(+1);
        break;
    case kDisplayGrid:
        settings_.displayGrid = !settings_.displayGrid;
        CheckMenuItem(toolsMenu_, kDisplayGrid, settings_.displayGrid ? MF_CHECKED : MF_UNCHECKED);
        WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
        break;
    case kSnapGrid:
        settings_.snapToGrid = !settings_.snapToGrid;
        CheckMenuItem(toolsMenu_, kSnapGrid, settings_.snapToGrid ? MF_CHECKED : MF_UNCHECKED);
        WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
        break;
    case kBackground:
        if (win::UI().PickColor(settings_.backgroundColor)) {
            InvalidateRect(design_, nullptr, FALSE);
            WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
            WriteWindowSnapshot();
        }
        break;
    case kHelpDoc: {
        std::string guide = fsys::Join(env_.programFolder, "Help\\index.html");
        if (!fsys::FileExists(guide))
            win::UI().Show("The user guide is missing: \"" + guide + "\".", "Help",
                           mb::kOk | mb::kIconInformation);
        else
            ShellExecuteW(frame_, L"open", win::Widen(guide).c_str(), nullptr, nullptr,
                          SW_SHOWNORMAL);
        break;
    }
    case kAbout:
        win::UI().Show("Orvexa " + env_.ownVersion +
                           "\nMenus for CDs, DVDs and USB drives: design the pages here, "
                           "and the launcher plays them.",
                       "About Orvexa", mb::kOk | mb::kIconInformation);
        break;
    default:
        break;
    }
}

// -------------------------------------------------------------- project

void MainForm::Impl::WriteSettingsKey(const std::function<void(IniFile&)>& write) {
    IniFile ini;
    if (!ini.Load(SettingsPath()))
        return;
    write(ini);
    ini.Save(SettingsPath());
}

bool MainForm::Impl::StoreLoadedPage() {
    if (ep_.loadedPage < 0 || ep_.loadedPage >= static_cast<int>(ep_.project.Pages.size()))
        return true;
    auto& entry = *ep_.project.Pages[static_cast<size_t>(ep_.loadedPage)];
    if (!model::StorePageInCache(entry, host_->Page(), win::UI()))
        return false;
    ep_.pageModified = false;
    return true;
}

bool MainForm::Impl::Save() {
    SaveSteps steps;
    steps.storeLoadedPage = [this] { return StoreLoadedPage(); };
    steps.refreshLauncher = [this] {
        publish::LauncherContext ctx{ep_.folder, env_.programPath, env_.ownVersion,
                                     ep_.project.CDLabel};
        return publish::RefreshLauncherFiles(ctx, win::UI());
    };
    steps.remember = [this] {
        WriteSettingsKey(
            [&](IniFile& ini) { ini.WriteString("START", "DefaultPath", ep_.folder); });
        AddRecentProject(settings_, ep_.project.ApplicationTitle, ep_.folder);
    };
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool ok = SaveProject(ep_, win::UI(), steps);
    SetCursor(old);
    BuildTree();
    return ok;
}

bool MainForm::Impl::ConfirmLeave() {
    return ConfirmLeaveProject(ep_, win::UI(), [this] { return Save(); });
}

void MainForm::Impl::AfterProjectChange() {
    ep_.loadedPage = -1;
    ep_.pageModified = false;
    UpdateStatus();
    BuildTree();
}

void MainForm::Impl::NewProject() {
    if (!ConfirmLeave())
        return;
    std::string folder = ep_.folder;
    if (!win::UI().BrowseForFolder("Select Project Folder", "", folder) || folder.empty())
        return;
    if (StartNewProject(ep_, folder, win::UI()))
        AfterProjectChange();
}

void MainForm::Impl::Open(const std::string& folder) {
    model::ProjectReadOptions options;
    options.readSummaries = true;
    options.askPassword = [](const std::string& title, const std::string& prompt,
                             std::string& answer) {
        return win::UI().InputText(title, prompt, answer, true);
    };
    if (OpenProjectFolder(ep_, folder, win::UI(), options))
        AfterProjectChange();
}

void MainForm::Impl::OpenCommand() {
    if (!ConfirmLeave())
        return;
    std::string folder = ep_.folder;
    if (win::UI().BrowseForFolder("Select Folder", "", folder) && !folder.empty())
        Open(folder);
}

void MainForm::Impl::SaveAs() {
    std::string target = ep_.folder;
    if (!win::UI().BrowseForFolder("Select Folder", "", target) || target.empty())
        return;
    target = ExcludeTrailingBackslash(target);
    if (!CheckSaveAsTarget(ep_.folder, target, win::UI()))
        return;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool copied = CopyFolderTree(ep_.folder, target);
    SetCursor(old);
    if (!copied) {
        win::UI().Show("Copy files to the project folder \"" + target + "\" failed!", "Error",
                       mb::kOk | mb::kIconError);
        return;
    }
    ep_.folder = target;
    UpdateStatus();
    Save();
}

void MainForm::Impl::SaveAndTest() {
    if (!Save())
        return;
    std::wstring cmd = L"\"" + win::Widen(fsys::Join(ep_.folder, "autorun.exe")) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       win::Widen(ep_.folder).c_str(), &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void MainForm::Impl::UpdateStatus() {
    SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(win::Widen(ep_.folder).c_str()));
}

// ------------------------------------------------------- host and tree

void MainForm::Impl::TakeSnapshot() {
    snapshot_ = ep_.loadedPage >= 0 ? host_->PageArea().Snapshot() : gfx::Image();
    InvalidateRect(design_, nullptr, FALSE);
    WriteWindowSnapshot();
}

// With ORVEXA_SNAPSHOT_DIR set, a picture of the editor's client area after
// every change of what it shows: <sequence>-editor.png.
void MainForm::Impl::WriteWindowSnapshot() {
    const char* dir = std::getenv("ORVEXA_SNAPSHOT_DIR");
    if (!dir || !*dir || !IsWindowVisible(frame_))
        return;
    RedrawWindow(frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    gfx::Image img = win::CaptureWindow(frame_, true);
    std::vector<uint8_t> png;
    if (img.Empty() || !gfx::EncodePng(img, png))
        return;
    static int sequence = 0;
    char name[32];
    std::snprintf(name, sizeof name, "%03d-editor.png", sequence++);
    FileStream f;
    if (f.Open(fsys::Join(dir, name), FileStream::Mode::Create)) {
        f.WriteExact(png.data(), png.size());
        f.Close();
    }
}

void MainForm::Impl::LoadPage(int index) {
    if (index == ep_.loadedPage)
        return;
    if (ep_.pageModified)
        StoreLoadedPage();
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool ok = host_->LoadPageByIndex(index, 0);
    SetCursor(old);
    ep_.loadedPage = ok ? index : -1;
    ep_.pageModified = false;
    if (ok) {
        host_->SetCurrentPage(index);
        host_->ApplyPlacement();
    }
}

HTREEITEM MainForm::Impl::AddNode(HTREEITEM parent, const std::string& text, NodeInfo info) {
    nodes_.push_back(std::make_unique<NodeInfo>(info));
    std::wstring w = win::Widen(text);
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = w.data();
    ins.item.lParam = reinterpret_cast<LPARAM>(nodes_.back().get());
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void MainForm::Impl::AddObjectNodes(HTREEITEM parent, const model::TObjectInfo& info, int page) {
    for (const auto& c : info.Children) {
        HTREEITEM n = AddNode(parent, c.Name, {3, page, nullptr});
        AddObjectNodes(n, c, page);
    }
}

void MainForm::Impl::AddLiveNodes(HTREEITEM parent, TAuObject& obj, int page, int level) {
    for (const auto& c : obj.Children()) {
        HTREEITEM n = AddNode(parent, c->Name, {level, page, c.get()});
        c->TreeNode = n;
        AddLiveNodes(n, *c, page, level + 1);
    }
}

void MainForm::Impl::BuildTree() {
    // Keep the selection's page and object across the rebuild.
    const NodeInfo* sel = Selected();
    int selPage = sel ? sel->page : -1;
    const TAuObject* selObject = sel ? sel->object : nullptr;
    if (ep_.loadedPage < 0 && !ep_.project.Pages.empty())
        selPage = 0;
    if (selPage >= static_cast<int>(ep_.project.Pages.size()))
        selPage = static_cast<int>(ep_.project.Pages.size()) - 1;
    if (selPage >= 0)
        LoadPage(selPage);

    building_ = true;
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    nodes_.clear();
    HTREEITEM root =
        AddNode(TVI_ROOT, ep_.project.ApplicationTitle + (ep_.project.Modified ? " *" : ""),
                {0, -1, nullptr});
    HTREEITEM select = root;
    for (size_t i = 0; i < ep_.project.Pages.size(); ++i) {
        const auto& page = *ep_.project.Pages[i];
        bool unsaved = page.Cache || (static_cast<int>(i) == ep_.loadedPage && ep_.pageModified);
        std::string text = page.Name + (i == 0 ? " [Main]" : "") + (unsaved ? " *" : "");
        HTREEITEM p = AddNode(root, text, {1, static_cast<int>(i), nullptr});
        if (static_cast<int>(i) == ep_.loadedPage && host_->Page().Root) {
            AddLiveNodes(p, *host_->Page().Root, static_cast<int>(i), 2);
        } else if (!page.Summary.Children.empty()) {
            // The other pages' objects are added when their node is first
            // opened: a large project would otherwise fill the tree with
            // every object of every page before the window shows.
            TVITEMW it{};
            it.mask = TVIF_CHILDREN;
            it.hItem = p;
            it.cChildren = 1;
            TreeView_SetItem(tree_, &it);
        }
        if (static_cast<int>(i) == selPage) {
            select = p;
            TreeView_Expand(tree_, p, TVE_EXPAND);
        }
    }
    TreeView_Expand(tree_, root, TVE_EXPAND);
    if (selObject && selObject->TreeNode && ep_.loadedPage == selPage)
        select = static_cast<HTREEITEM>(selObject->TreeNode);
    TreeView_SelectItem(tree_, select);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
    building_ = false;
    TakeSnapshot();
}

// Adds the summary's nodes below a page node opened for the first time.
void MainForm::Impl::FillPageNode(HTREEITEM item) {
    if (!item || TreeView_GetChild(tree_, item))
        return;
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    TreeView_GetItem(tree_, &it);
    auto* info = reinterpret_cast<const NodeInfo*>(it.lParam);
    if (!info || info->level != 1 || info->page < 0 ||
        info->page >= static_cast<int>(ep_.project.Pages.size()))
        return;
    bool was = building_;
    building_ = true;
    AddObjectNodes(item, ep_.project.Pages[static_cast<size_t>(info->page)]->Summary, info->page);
    building_ = was;
}

const NodeInfo* MainForm::Impl::Selected() const {
    if (!tree_)
        return nullptr;
    HTREEITEM item = TreeView_GetSelection(tree_);
    if (!item)
        return nullptr;
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    TreeView_GetItem(tree_, &it);
    return reinterpret_cast<const NodeInfo*>(it.lParam);
}

void MainForm::Impl::SelectionChanged() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level == 0) {
        snapshot_ = gfx::Image();
        InvalidateRect(design_, nullptr, FALSE);
        return;
    }
    if (sel->page != ep_.loadedPage) {
        LoadPage(sel->page);
        int page = sel->page;
        BuildTree(); // the page's nodes now stand for its live records
        (void)page;
        return;
    }
    if (host_->Page().Root) {
        std::function<void(TAuObject&)> clear = [&](TAuObject& o) {
            o.Selected = false;
            for (const auto& c : o.Children())
                clear(*c);
        };
        clear(*host_->Page().Root);
    }
    if (sel->object)
        sel->object->Selected = true;
    TakeSnapshot();
}

void MainForm::Impl::SetPageModified() {
    ep_.pageModified = true;
}

void MainForm::Impl::SetProjectModified() {
    ep_.project.Modified = true;
}

// ------------------------------------------------------- page commands

void MainForm::Impl::AddPageCommand(bool duplicate) {
    if (ep_.pageModified && !StoreLoadedPage())
        return;
    int index = duplicate && ep_.loadedPage >= 0 ? AppendPage(ep_.project, host_->Page(), win::UI())
                                                 : AddPage(ep_.project, win::UI());
    if (index < 0)
        return;
    LoadPage(index);
    BuildTree();
}

void MainForm::Impl::DeletePageCommand() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level < 1)
        return;
    int page = sel->page;
    if (win::UI().Show("Delete current page, continue?", "Delete Page",
                       mb::kYesNo | mb::kIconQuestion) != answer::kYes)
        return;
    ep_.loadedPage = -1;
    ep_.pageModified = false;
    DeletePage(ep_.project, page);
    BuildTree();
}

void MainForm::Impl::MovePageCommand(int step) {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level != 1)
        return;
    int from = sel->page;
    if (!MovePage(ep_.project, from, step))
        return;
    if (ep_.loadedPage == from)
        ep_.loadedPage = from + step;
    else if (ep_.loadedPage == from + step)
        ep_.loadedPage = from;
    host_->SetCurrentPage(ep_.loadedPage);
    BuildTree();
}

// ----------------------------------------------------- object commands

// Edits a copy of the loaded page's record and loads the result into the
// page host, so no live control is left pointing at a removed record.
// edit finds its objects by path in the copy; false leaves the page alone.
bool MainForm::Impl::EditPage(const std::function<bool(model::TPageRecord&)>& edit) {
    MemoryStream m;
    if (!host_->WritePage(m))
        return false;
    m.Seek(0);
    model::TPageRecord copy;
    if (!model::ReadPageRecord(m, copy, win::UI()) || !copy.Root || !edit(copy))
        return false;
    MemoryStream out;
    if (!model::WritePageRecord(out, copy, win::UI()))
        return false;
    out.Seek(0);
    host_->LoadPage(out, 0);
    host_->ApplyPlacement();
    SetPageModified();
    return true;
}

TAuObject* MainForm::Impl::Resolve(model::TPageRecord& page, const std::string& path) {
    return path.empty() ? page.Root.get() : model::FindObject(*page.Root, path);
}

void MainForm::Impl::DeleteObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object || !sel->object->Parent())
        return;
    const TAuObject* parent = sel->object->Parent();
    std::string parentPath = model::ObjectPath(*parent);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i).Selected)
            chosen.push_back(i);
    EditPage([&](model::TPageRecord& page) {
        TAuObject* p = Resolve(page, parentPath);
        if (!p)
            return false;
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            if (*it < p->ChildCount())
                p->TakeChild(*it);
        return true;
    });
    BuildTree();
}

bool MainForm::Impl::CopyObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object || !sel->object->Parent())
        return false;
    auto objects = CopyCandidates(*sel->object->Parent());
    if (objects.empty())
        return false;
    std::vector<uint8_t> block;
    if (!WriteObjectsPayload(objects, block, win::UI()))
        return false;
    // The clipboard block's length comes from the clipboard writer.
    MemoryStream body(block.data() + 4, block.size() - 4);
    if (!win::PutStreamOnClipboard(body, clipFormat_))
        return false;
    copyOrigin_ = OriginOf(objects);
    pasteOffset_ = kPasteStep;
    return true;
}

void MainForm::Impl::PasteObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level < 1 || sel->page != ep_.loadedPage || !host_->Page().Root)
        return;
    TAuObject* live = sel->object ? PasteContainer(*sel->object) : host_->Page().Root.get();
    std::string containerPath = model::ObjectPath(*live);
    MemoryStream body;
    if (!win::GetStreamFromClipboard(body, clipFormat_))
        return;
    // The clipboard reader has checked the length; the payload reader
    // takes the block with it again.
    MemoryStream whole;
    whole.WriteI32(static_cast<int32_t>(body.Size()));
    whole.Write(body.Data().data(), body.Data().size());
    const std::vector<uint8_t>& block = whole.Data();
    std::vector<std::string> pasted;
    EditPage([&](model::TPageRecord& page) {
        TAuObject* container = Resolve(page, containerPath);
        if (!container)
            return false;
        std::vector<std::unique_ptr<TAuObject>> read;
        // Records read before a damaged one are kept, as they were whole.
        ReadObjectsPayload(block.data(), block.size(), container, read, win::UI());
        for (auto& o : read) {
            TAuObject& added = container->AddChild(std::move(o));
            MakeNamesUnique(added);
            PlacePasted(added, pasteOffset_, copyOrigin_, container->Width, container->Height);
            pasted.push_back(model::ObjectPath(added));
        }
        return !read.empty();
    });
    if (pasted.empty())
        return;
    pasteOffset_ += kPasteStep;
    TAuObject* last = nullptr;
    for (const auto& path : pasted)
        if ((last = model::FindObject(*host_->Page().Root, path)))
            last->Selected = true;
    BuildTree();
    if (last && last->TreeNode) {
        building_ = true;
        TreeView_SelectItem(tree_, static_cast<HTREEITEM>(last->TreeNode));
        building_ = false;
    }
}

void MainForm::Impl::SaveObjectToFile() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object)
        return;
    std::string file;
    if (!win::UI().PickFile(true, "Orvexa Object (*.aeo)|*.aeo", "aeo", file))
        return;
    model::SaveObjectFile(*sel->object, file, win::UI());
}

void MainForm::Impl::LoadObjectFromFile() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object)
        return;
    std::string file;
    if (!win::UI().PickFile(false, "Orvexa Object (*.aeo)|*.aeo", "aeo", file))
        return;
    std::string path = model::ObjectPath(*sel->object);
    EditPage([&](model::TPageRecord& page) {
        TAuObject* target = Resolve(page, path);
        return target && LoadObjectInto(*target, file, win::UI());
    });
    BuildTree();
}

// ---------------------------------------------------------------- public

MainForm::MainForm(EditorProject& ep, const EditorEnvironment& env)
    : impl_(std::make_unique<Impl>(ep, env)) {
    impl_->Create();
}

MainForm::~MainForm() {
    impl_->Destroy();
}

HWND MainForm::Handle() const {
    return impl_->frame_;
}

bool MainForm::PreTranslate(MSG& msg) {
    return impl_->PreTranslate(msg);
}

bool MainForm::Closed() const {
    return impl_->closed_;
}

void RunEditor(EditorProject& ep, const EditorEnvironment& env) {
    MainForm form(ep, env);
    MSG msg;
    while (!form.Closed() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (form.PreTranslate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace orv::editor
