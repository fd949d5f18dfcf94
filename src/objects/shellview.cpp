// ShellListView and ShellTreeView: the folders and files below a root
// folder on the disc, in a list view and a tree view with the shell's
// icons. They read the file system directly, so a missing or unreadable
// folder simply shows nothing.
#include "objects/lists.h"
#include "win/interact.h"

#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>

namespace orv::objects {

namespace {

// Returns the desktop folder's path, or an empty string when the shell cannot give it. IsFolder
// rejects an empty path, so SetFolder and SetRootFolder refuse it.
std::wstring DesktopFolder() {
    wchar_t buf[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, buf)))
        return buf;
    return {};
}

// True only for an existing directory. An empty path, a missing path or a plain file gives false,
// which is how SetFolder and SetRootFolder turn away bad folders.
bool IsFolder(const std::wstring& path) {
    if (path.empty())
        return false;
    const DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// Adds a separator only when the folder lacks one: "C:\" plus "a.txt" gives "C:\a.txt", and
// "C:\Pics" plus "a.txt" gives "C:\Pics\a.txt".
std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

// Matches exactly the "." and ".." entries that directory enumeration returns, so the listings and
// the subfolder checks skip them.
bool IsDots(const wchar_t* name) {
    return (name[0] == L'.' && name[1] == 0) ||
           (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

// The shell's image list of small or large icons (shared; never destroyed).
HIMAGELIST SystemImages(bool small) {
    // With SHGFI_SYSICONINDEX the call returns the system image list handle itself; the path only
    // serves to make the call.
    SHFILEINFOW sfi{};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof sfi,
                       SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON)));
}

// Looks up the index into the system small-icon list by name and attributes alone; when the lookup
// fails, index 0 is used.
int IconIndex(const std::wstring& path, bool folder) {
    SHFILEINFOW sfi{};
    // The attributes stand in for the file itself, so slow media are not
    // read for every entry.
    if (SHGetFileInfoW(path.c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL,
                       &sfi, sizeof sfi,
                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
        return sfi.iIcon;
    return 0;
}

// Stops at the first real subfolder, so a large folder is not read in full. A folder that cannot
// be listed counts as having none. AddNode uses this to decide whether a node gets an expand
// button before its children are read.
bool HasSubfolders(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(Join(folder, L"*").c_str(), &fd);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(fd.cFileName))
            found = true;
    } while (!found && FindNextFileW(f, &fd));
    FindClose(f);
    return found;
}

// Prefers the shell's display name. When that is empty, the last path part is used: "D:\Pics\Trip"
// gives "Trip". A path ending in a separator, such as "D:\", or a path with no separator at all is
// returned whole.
std::wstring DisplayName(const std::wstring& folder) {
    SHFILEINFOW sfi{};
    if (SHGetFileInfoW(folder.c_str(), 0, &sfi, sizeof sfi, SHGFI_DISPLAYNAME) &&
        sfi.szDisplayName[0])
        return sfi.szDisplayName;
    const size_t cut = folder.find_last_of(L'\\');
    return cut == std::wstring::npos || cut + 1 == folder.size() ? folder : folder.substr(cut + 1);
}

// The shell's own context menu of a file or folder at a screen point; the
// command chosen runs through the shell. Nothing shows when the shell has
// no menu for the path.
constexpr UINT kFirstShellCommand = 1, kLastShellCommand = 0x7FFF;

void ShowShellMenu(HWND owner, const std::wstring& path, POINT screen) {
    if (!owner || path.empty())
        return;
    // The shell's objects want the thread in an apartment (it may be one
    // already; every successful call is balanced).
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Turns the path into an absolute item ID list. A path the shell cannot parse ends here,
    // undoing the apartment join first.
    PIDLIST_ABSOLUTE pidl = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &pidl, 0, nullptr)) || !pidl) {
        if (SUCCEEDED(com))
            CoUninitialize();
        return;
    }
    IShellFolder* parent = nullptr;
    PCUITEMID_CHILD child = nullptr;
    IContextMenu* menu = nullptr;
    // The context menu is asked of the item's parent folder for its one relative child ID (count
    // 1), so both must be bound first.
    if (SUCCEEDED(
            SHBindToParent(pidl, IID_IShellFolder, reinterpret_cast<void**>(&parent), &child)) &&
        parent &&
        SUCCEEDED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                        reinterpret_cast<void**>(&menu))) &&
        menu) {
        if (HMENU popup = CreatePopupMenu()) {
            // Shell commands are numbered from kFirstShellCommand up to kLastShellCommand; a menu
            // with no items is not shown.
            if (SUCCEEDED(menu->QueryContextMenu(popup, 0, kFirstShellCommand, kLastShellCommand,
                                                 CMF_NORMAL)) &&
                GetMenuItemCount(popup) > 0) {
                // TPM_RETURNCMD makes the call return the chosen ID instead of posting WM_COMMAND.
                // A dismissed menu returns 0, which is below kFirstShellCommand, so nothing runs.
                const UINT chosen = static_cast<UINT>(TrackPopupMenu(
                    popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
                if (chosen >= kFirstShellCommand) {
                    CMINVOKECOMMANDINFO info{};
                    info.cbSize = sizeof info;
                    info.hwnd = owner;
                    // The verb is the command's offset from the first ID, passed as an integer
                    // resource; for example, ID 5 becomes offset 4.
                    info.lpVerb = MAKEINTRESOURCEA(chosen - kFirstShellCommand);
                    info.nShow = SW_SHOWNORMAL;
                    menu->InvokeCommand(&info);
                }
            }
            DestroyMenu(popup);
        }
    }
    // Every path past the parse releases the menu, the parent and the ID list, in the reverse
    // order they were obtained.
    if (menu)
        menu->Release();
    if (parent)
        parent->Release();
    CoTaskMemFree(pidl);
    if (SUCCEEDED(com))
        CoUninitialize();
}

// Sets the background and text colours of either a tree or a list view from the stored colour and
// the font's colour. The list view also takes the text background, so item labels match the
// control. The whole control is then repainted.
void ApplyViewColors(HWND h, bool tree, const model::TFont& font, int32_t back) {
    if (!h)
        return;
    const COLORREF bk = win::ResolveColor(back);
    if (tree) {
        TreeView_SetBkColor(h, bk);
        TreeView_SetTextColor(h, win::FontColor(font));
    } else {
        ListView_SetBkColor(h, bk);
        ListView_SetTextBkColor(h, bk);
        ListView_SetTextColor(h, win::FontColor(font));
    }
    ::InvalidateRect(h, nullptr, TRUE);
}

} // namespace

// -------------------------------------------------------- TAuShellListView

TAuShellListView::TAuShellListView(TAuObject& record) : TAuViewControl(record) {
    // The background colour is set before any window exists. The root starts at the desktop until
    // PropertiesChanged finds an existing Root folder.
    SetColor(Props().BackColor);
    root_ = DesktopFolder();
}

TAuShellListView::~TAuShellListView() {
    DestroyHandle();
}

void TAuShellListView::FillCreateArgs(win::CreateArgs& args) {
    const model::ShellListViewProps& p = Props();
    // Picks the view style by ViewStyle index 0 to 3; any larger stored value falls back to the
    // icon view.
    static const DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    args.className = WC_LISTVIEWW;
    // LVS_SHAREIMAGELISTS keeps the control from destroying the shared system image lists it is
    // given.
    args.style |= kViews[p.ViewStyle < 4 ? p.ViewStyle : 0] | LVS_AUTOARRANGE |
                  LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | (p.TabStop ? WS_TABSTOP : 0);
    args.exStyle |= p.Border ? WS_EX_CLIENTEDGE : 0;
}

void TAuShellListView::HandleCreated() {
    HWND h = Handle();
    ListView_SetImageList(h, SystemImages(false), LVSIL_NORMAL);
    ListView_SetImageList(h, SystemImages(true), LVSIL_SMALL);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // The column texts sit in writable arrays because the column structure takes a non-const text
    // pointer.
    wchar_t name[] = L"Name";
    wchar_t size[] = L"Size";
    col.fmt = LVCFMT_LEFT;
    col.cx = 160;
    col.pszText = name;
    // Column 0 holds names and column 1 the right-aligned size; the size column only shows in the
    // report view.
    SendMessageW(h, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    col.fmt = LVCFMT_RIGHT;
    col.cx = 80;
    col.pszText = size;
    SendMessageW(h, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    // Colours, hot tracking, font and the first folder listing all come from PropertiesChanged
    // once the window exists.
    PropertiesChanged();
}

void TAuShellListView::PropertiesChanged() {
    const model::ShellListViewProps& p = Props();
    SetColor(p.BackColor);
    HWND h = Handle();
    if (!h)
        return;
    DWORD ex = 0;
    // The hot-track styles are added only with HotTrack on. Otherwise every extended style is
    // cleared, including those of an earlier setting.
    if (p.HotTrack) {
        ex |= LVS_EX_TRACKSELECT;
        if (p.HotTrackStyles & model::hottrack::kHandPoint)
            ex |= LVS_EX_ONECLICKACTIVATE;
        if (p.HotTrackStyles & model::hottrack::kUnderlineCold)
            ex |= LVS_EX_UNDERLINECOLD;
        if (p.HotTrackStyles & model::hottrack::kUnderlineHot)
            ex |= LVS_EX_UNDERLINEHOT;
    }
    ListView_SetExtendedListViewStyle(h, ex);
    ApplyFont(p.Font);
    ApplyViewColors(h, false, p.Font, p.BackColor);
    // The Root folder when it exists; otherwise the current root stays.
    const std::wstring folder = ShellRootFolder(ProjectFolder(), p.Root);
    if (!folder.empty())
        root_ = folder;
    // When the root cannot be opened, Fill still re-reads the current folder so the list matches
    // the disc.
    if (!SetFolder(root_))
        Fill();
}

bool TAuShellListView::SetFolder(const std::wstring& folder) {
    // A path that is not an existing folder leaves the current folder and the list untouched.
    if (!IsFolder(folder))
        return false;
    folder_ = folder;
    Fill();
    return true;
}

void TAuShellListView::Fill() {
    // The entries are rebuilt even without a window, so EntryNames and EntryPath work before the
    // control is created.
    entries_.clear();
    if (!folder_.empty()) {
        WIN32_FIND_DATAW fd;
        HANDLE f = FindFirstFileW(Join(folder_, L"*").c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                if (IsDots(fd.cFileName))
                    continue;
                Entry e;
                e.name = fd.cFileName;
                e.folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                // Joins the two 32-bit halves into the full 64-bit file size.
                e.size = (uint64_t{fd.nFileSizeHigh} << 32) | fd.nFileSizeLow;
                entries_.push_back(std::move(e));
            } while (FindNextFileW(f, &fd));
            FindClose(f);
        }
    }
    // Folders come first, then names without regard to case; for example, folder "Zip", "A.txt"
    // and "b.txt" list in that order.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return lstrcmpiW(a.name.c_str(), b.name.c_str()) < 0;
    });
    HWND h = Handle();
    if (!h)
        return;
    // Redraw is off during the refill, so the control paints once at the end rather than once per
    // item.
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(h);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // Items are inserted in entries_ order and the list view does not sort them. An item's
        // index therefore equals its entry index, which EntryPath and OpenEntry rely on.
        item.iItem = static_cast<int>(i);
        item.pszText = e.name.data();
        item.iImage = IconIndex(Join(folder_, e.name), e.folder);
        item.lParam = static_cast<LPARAM>(i);
        const int at =
            static_cast<int>(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (at >= 0 && !e.folder) {
            // Sizes round up to whole kilobytes: 0 bytes shows "0 KB", 1 byte "1 KB" and 1025
            // bytes "2 KB". Folders get no size text.
            std::wstring size = std::to_wstring((e.size + 1023) / 1024) + L" KB";
            LVITEMW sub{};
            sub.iSubItem = 1;
            sub.pszText = size.data();
            SendMessageW(h, LVM_SETITEMTEXTW, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(&sub));
        }
    }
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(h, nullptr, TRUE);
}

std::vector<std::string> TAuShellListView::EntryNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        out.push_back(win::Narrow(e.name));
    return out;
}

std::wstring TAuShellListView::EntryPath(int index) const {
    // Out-of-range indices, including the -1 of no selection, give an empty path, which callers
    // treat as no entry.
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return {};
    return Join(folder_, entries_[static_cast<size_t>(index)].name);
}

int TAuShellListView::EntryAt(POINT client) const {
    if (!Handle())
        return -1;
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int at = ListView_HitTest(Handle(), &hit);
    // Only hits on an item count; empty space between items gives -1.
    return at >= 0 && (hit.flags & LVHT_ONITEM) ? at : -1;
}

bool TAuShellListView::OpenEntry(int index) {
    const std::wstring path = EntryPath(index);
    if (path.empty())
        return false;
    // A folder opens in place by navigating into it; SetFolder's result tells whether that worked.
    if (entries_[static_cast<size_t>(index)].folder)
        return SetFolder(path);
    // Files open with their associated program, through the window.
    if (TAuPageHost* sink = SinkOf(*this))
        sink->ObjectOpenFile(*this, win::Narrow(path));
    // Returns true for a file even when no page host is found.
    return true;
}

bool TAuShellListView::ShowEntryMenu(POINT screen) {
    HWND h = Handle();
    // The shell menu is offered only when the record has no popup menu of its own and a page host
    // exists. Returning false leaves the message to the base handling.
    if (!h || !Record() || !Record()->PopupMenu.empty() || !SinkOf(*this))
        return false;
    int at = -1;
    // A context-menu message with both coordinates at -1 comes from the keyboard rather than the
    // mouse.
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: the selected entry, at the pointer.
        at = ListView_GetNextItem(h, -1, LVNI_SELECTED);
        GetCursorPos(&screen);
    } else {
        at = EntryAt(ScreenToClient(screen));
    }
    const std::wstring path = EntryPath(at);
    if (path.empty())
        return false;
    // Selects and focuses the entry under the menu, so the user sees which item the menu acts on.
    ListView_SetItemState(h, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The menu runs later through Defer, with copies of the path and point captured in the
    // closure.
    Defer([this, path, screen] { ShowShellMenu(Handle(), path, screen); });
    return true;
}

void TAuShellListView::DoDblClick() {
    // The base double-click handling may destroy this object; the life token tells whether `this`
    // is still valid before going on.
    std::weak_ptr<char> life = LifeToken();
    TAuViewControl::DoDblClick();
    if (life.expired())
        return;
    // Opening is deferred and reads the selection when it runs. With no window nothing happens;
    // with no selection, EntryPath gives an empty path for -1 and nothing opens.
    Defer([this] {
        if (HWND h = Handle())
            OpenEntry(ListView_GetNextItem(h, -1, LVNI_SELECTED));
    });
}

LRESULT TAuShellListView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A context menu that was shown is consumed; otherwise the message passes on to the base
    // handler.
    if (msg == WM_CONTEXTMENU && ShowEntryMenu(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}))
        return 0;
    if (msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_BACK)) {
        // Enter opens the selected entry and Backspace goes up one folder, both deferred. The key
        // still reaches the base handler.
        Defer([this, wp] {
            HWND h = Handle();
            if (!h)
                return;
            if (wp == VK_RETURN) {
                OpenEntry(ListView_GetNextItem(h, -1, LVNI_SELECTED));
            } else if (lstrcmpiW(folder_.c_str(), root_.c_str()) != 0) {
                // Back up one folder, never above the root.
                const size_t cut = folder_.find_last_of(L'\\');
                // Goes up by cutting at the last separator, so "D:\Pics\Trip" becomes "D:\Pics".
                // The comparison with the root ignores case.
                if (cut != std::wstring::npos && cut > 0)
                    SetFolder(folder_.substr(0, cut));
            }
        });
    }
    return TAuViewControl::HandleMessage(msg, wp, lp);
}

void TAuShellListView::SetFont(const model::TFont& font) {
    // Both setters store the value in the properties, so later PropertiesChanged calls keep it,
    // and then apply it at once.
    Props().Font = font;
    ApplyFont(font);
    ApplyViewColors(Handle(), false, font, Props().BackColor);
}

void TAuShellListView::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetColor(color);
    ApplyViewColors(Handle(), false, Props().Font, color);
}

// -------------------------------------------------------- TAuShellTreeView

TAuShellTreeView::TAuShellTreeView(TAuObject& record) : TAuViewControl(record) {
    SetColor(Props().BackColor);
}

TAuShellTreeView::~TAuShellTreeView() {
    // Cleared before the window goes, so selection changes sent while the tree is torn down do not
    // reach the linked list.
    attached_ = false;
    DestroyHandle();
}

void TAuShellTreeView::FillCreateArgs(win::CreateArgs& args) {
    const model::ShellTreeViewProps& p = Props();
    args.className = WC_TREEVIEWW;
    // Hot tracking is a creation style here; PropertiesChanged does not change it on an existing
    // window.
    args.style |= TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS |
                  (p.HotTrack ? TVS_TRACKSELECT : 0) | (p.TabStop ? WS_TABSTOP : 0);
    args.exStyle |= p.Border ? WS_EX_CLIENTEDGE : 0;
}

void TAuShellTreeView::HandleCreated() {
    TreeView_SetImageList(Handle(), SystemImages(true), TVSIL_NORMAL);
    // The desktop is the first root; PropertiesChanged then replaces it with the Root folder when
    // that exists.
    SetRootFolder(DesktopFolder());
    PropertiesChanged();
}

void TAuShellTreeView::PropertiesChanged() {
    const model::ShellTreeViewProps& p = Props();
    SetColor(p.BackColor);
    if (!Handle())
        return;
    ApplyFont(p.Font);
    ApplyViewColors(Handle(), true, p.Font, p.BackColor);
    ApplyRoot();
}

void TAuShellTreeView::StartPass(bool media) {
    // Only a pass with media false applies the Root folder again.
    if (!media)
        ApplyRoot();
}

// The Root folder, when it exists, becomes the tree's root and its top
// node is named after Root; otherwise the current root stays.
void TAuShellTreeView::ApplyRoot() {
    const std::wstring folder = ShellRootFolder(ProjectFolder(), Props().Root);
    // A Root that resolves to nothing, or to a path that is not an existing folder, leaves the
    // tree as it is.
    if (folder.empty() || !SetRootFolder(folder))
        return;
    if (HTREEITEM top = TreeView_GetRoot(Handle())) {
        // The top node's text comes from ShellRootCaption instead of the shell display name
        // SetRootFolder gave it.
        std::wstring text = win::Widen(ShellRootCaption(Props().Root));
        TVITEMW item{};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = top;
        item.pszText = text.data();
        SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

HTREEITEM TAuShellTreeView::AddNode(HTREEITEM parent, const std::wstring& path,
                                    const std::wstring& text) {
    // The path is stored first, so the node's lParam can be its 1-based index into paths_: the
    // first node gets 1, and 0 means no path. paths_ only grows until SetRootFolder clears it.
    paths_.push_back(path);
    std::wstring t = text;
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    ins.item.pszText = t.data();
    ins.item.lParam = static_cast<LPARAM>(paths_.size());
    ins.item.iImage = ins.item.iSelectedImage = IconIndex(path, true);
    // Children are read when the node first opens.
    ins.item.cChildren = HasSubfolders(path) ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void TAuShellTreeView::AddSubfolders(HTREEITEM node) {
    const std::wstring folder = NodeFolder(node);
    // A node that already has children is not read again, so expanding a node a second time adds
    // no duplicates.
    if (folder.empty() || TreeView_GetChild(Handle(), node))
        return;
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(Join(folder, L"*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(fd.cFileName))
                names.push_back(fd.cFileName);
        } while (FindNextFileW(f, &fd));
        FindClose(f);
    }
    // Subfolders appear in case-insensitive name order; files are never added to the tree.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return lstrcmpiW(a.c_str(), b.c_str()) < 0;
    });
    for (const std::wstring& n : names)
        AddNode(node, Join(folder, n), n);
}

bool TAuShellTreeView::SetRootFolder(const std::wstring& folder) {
    HWND h = Handle();
    // With no window, or a path that is not an existing folder, returns false and keeps the
    // current tree.
    if (!h || !IsFolder(folder))
        return false;
    root_ = folder;
    const bool was = attached_;
    // Link updates are off while the tree is rebuilt, so deleting and selecting nodes does not
    // push interim folders to the list. The former state is restored afterwards.
    attached_ = false;
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(h);
    // paths_ restarts with the new tree, so the root node takes index 1.
    paths_.clear();
    HTREEITEM top = AddNode(TVI_ROOT, folder, DisplayName(folder));
    if (top) {
        // The root's subfolders are read at once, and the root is opened and selected, so one
        // level shows without a click.
        AddSubfolders(top);
        TreeView_Expand(h, top, TVE_EXPAND);
        TreeView_SelectItem(h, top);
    }
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(h, nullptr, TRUE);
    attached_ = was;
    // The linked list is told the new root directly, since selection updates were off during the
    // rebuild.
    if (TAuShellListView* list = LinkedList())
        list->SetFolder(folder);
    return true;
}

std::wstring TAuShellTreeView::NodeFolder(HTREEITEM node) const {
    if (!Handle() || !node)
        return {};
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = node;
    if (!SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return {};
    const size_t i = static_cast<size_t>(item.lParam);
    // lParam is 1-based: 1 names paths_[0], and 0 or a value beyond paths_ gives an empty path.
    return i >= 1 && i <= paths_.size() ? paths_[i - 1] : std::wstring{};
}

std::wstring TAuShellTreeView::SelectedFolder() const {
    return Handle() ? NodeFolder(TreeView_GetSelection(Handle())) : std::wstring{};
}

TAuShellListView* TAuShellTreeView::LinkedList() const {
    // The list pointer is handed out only while the list's life token lives, so a destroyed list
    // is never reached.
    return list_ && !listLife_.expired() ? list_ : nullptr;
}

void TAuShellTreeView::Link(TAuShellListView* list) {
    list_ = list;
    // Keeps a weak token instead of owning the list; a null list unlinks.
    listLife_ = list ? list->LifeToken() : std::weak_ptr<char>{};
    if (list) {
        // The list shows the tree's selected folder straight away when there is one.
        const std::wstring folder = SelectedFolder();
        if (!folder.empty())
            list->SetFolder(folder);
    }
}

// A ShellListView named by the ShellListView path shows the folder chosen
// here; any other object is ignored.
void TAuShellTreeView::PageBuilt() {
    TAuPageHost* sink = SinkOf(*this);
    if (!sink || Props().ShellListView.empty())
        return;
    TAuObject* target = sink->FindPageObject(Props().ShellListView);
    // An object with that name but of another kind is not linked.
    if (!target || target->Kind() != TAuObjectKind::ShellListView)
        return;
    // dynamic_cast checks that the control really is a shell list view before linking.
    if (auto* list = dynamic_cast<TAuShellListView*>(ControlOf(*target)))
        Link(list);
}

bool TAuShellTreeView::HandleNotify(const NMHDR& hdr, LRESULT& result) {
    // The cast holds for the tree notifications handled below; both the wide and the ANSI code of
    // each are accepted.
    const auto& nm = reinterpret_cast<const NMTREEVIEWW&>(hdr);
    switch (hdr.code) {
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDINGA:
        // Children are filled in just before a node opens; FALSE lets the expansion go ahead.
        if (nm.action & TVE_EXPAND)
            AddSubfolders(nm.itemNew.hItem);
        result = FALSE;
        return true;
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA:
        // While attached_ is true, each new selection shows its folder in the linked list. A node
        // without a path gives an empty folder, which SetFolder refuses.
        if (attached_)
            if (TAuShellListView* list = LinkedList())
                list->SetFolder(NodeFolder(nm.itemNew.hItem));
        result = 0;
        return true;
    default:
        return false;
    }
}

void TAuShellTreeView::SetFont(const model::TFont& font) {
    Props().Font = font;
    ApplyFont(font);
    ApplyViewColors(Handle(), true, font, Props().BackColor);
}

void TAuShellTreeView::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetColor(color);
    ApplyViewColors(Handle(), true, Props().Font, color);
}

} // namespace orv::objects
