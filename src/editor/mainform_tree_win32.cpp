// The page host and the page tree: loading the selected page, the tree
// nodes, and the page commands.
#include "editor/mainform_impl.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "editor/icons_win32.h"
#include "editor/pages.h"
#include "gfx/codecs.h"
#include "objects/containers.h"
#include "player/actions.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/services.h"
#include "win/snapshot.h"

#include <cstdio>
#include <cstdlib>

namespace orv::editor {

// With ORVEXA_SNAPSHOT_DIR set, a picture of the editor's client area after
// every change of what it shows: <sequence>-editor.png.
void MainForm::Impl::WriteWindowSnapshot() {
    if (win::SnapshotDir().empty() || !IsWindowVisible(frame_))
        return;
    static int sequence = 0;
    char name[32];
    std::snprintf(name, sizeof name, "%03d-editor.png", sequence++);
    win::WriteWindowSnapshot(frame_, name);
}

// How many pages shown before the page host keeps built.
constexpr size_t kKeptPages = 3;

bool MainForm::Impl::LoadPage(int index) {
    if (index == ep_.loadedPage)
        return true;
    // The page leaving the host keeps its edits only when they are stored.
    if (ep_.pageModified && !StoreLoadedPage())
        return false;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // The page leaving stays built (hidden) with its picture, and shows again
    // without being built when it is selected again unchanged: building a
    // page's native controls is most of what selecting it costs.
    host_->KeepBuiltPages(kKeptPages);
    surface_->KeepPicture();
    // The page's controls are made with the page area not drawing: each
    // one made on a visible window would be shown (and the window's picture
    // made again) on its own, though the design view paints the page once
    // they are all there.
    HWND area = host_->PageArea().Handle();
    if (area)
        SendMessageW(area, WM_SETREDRAW, FALSE, 0);
    bool ok = host_->LoadPageByIndex(index, 0);
    if (area)
        SendMessageW(area, WM_SETREDRAW, TRUE, 0);
    SetCursor(old);
    ep_.loadedPage = ok ? index : -1;
    ep_.pageModified = false;
    if (ok) {
        host_->SetCurrentPage(index);
        host_->ApplyPlacement();
    }
    return true;
}

// The loaded page's changes stored before another page is shown. When
// they cannot be, the page stays loaded and selected (its node, or the
// node of its first selected object), and the user is told why.
bool MainForm::Impl::StoreBeforeLeaving() {
    if (!ep_.pageModified || ep_.loadedPage < 0 || StoreLoadedPage())
        return true;
    HTREEITEM keep = PageNode(ep_.loadedPage);
    if (TAuObject* root = host_->Page().Root.get()) {
        std::function<TAuObject*(TAuObject&)> first = [&](TAuObject& o) -> TAuObject* {
            for (const auto& c : o.Children()) {
                if (c->Selected && c->TreeNode)
                    return c.get();
                if (TAuObject* hit = first(*c))
                    return hit;
            }
            return nullptr;
        };
        if (TAuObject* sel = first(*root))
            keep = static_cast<HTREEITEM>(sel->TreeNode);
    }
    bool was = building_;
    building_ = true;
    TreeView_SelectItem(tree_, keep);
    building_ = was;
    const std::string& name = ep_.project.Pages[static_cast<size_t>(ep_.loadedPage)]->Name;
    win::UI().Show("Page \"" + name +
                       "\" could not be stored, so it stays selected with its changes. Undo "
                       "the last change or remove what cannot be stored, then try again.",
                   "Warning", mb::kOk | mb::kIconWarning);
    return false;
}

HTREEITEM MainForm::Impl::AddNode(HTREEITEM parent, const std::string& text, NodeInfo info,
                                  int image, HTREEITEM after) {
    nodes_.push_back(std::make_unique<NodeInfo>(info));
    std::wstring w = win::Widen(text);
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = w.data();
    ins.item.iImage = ins.item.iSelectedImage = image;
    ins.item.lParam = reinterpret_cast<LPARAM>(nodes_.back().get());
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

NodeInfo* MainForm::Impl::InfoOf(HTREEITEM item) const {
    if (!item)
        return nullptr;
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    if (!TreeView_GetItem(tree_, &it))
        return nullptr;
    return reinterpret_cast<NodeInfo*>(it.lParam);
}

void MainForm::Impl::SetNode(HTREEITEM item, const std::string& text, int image) {
    std::wstring w = win::Widen(text);
    // A node that already shows the text and picture is left alone: setting
    // an item makes the tree measure and paint it again, which for the
    // hundreds of nodes of a large page is most of selecting it.
    std::wstring now(w.size() + 2, L'\0');
    TVITEMW was{};
    was.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    was.hItem = item;
    was.pszText = now.data();
    was.cchTextMax = static_cast<int>(now.size());
    if (TreeView_GetItem(tree_, &was) && was.iImage == image && was.iSelectedImage == image &&
        std::wstring(now.c_str()) == w)
        return;
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    it.pszText = w.data();
    it.iImage = it.iSelectedImage = image;
    TreeView_SetItem(tree_, &it);
}

void MainForm::Impl::AddObjectNodes(HTREEITEM parent, const model::TObjectInfo& info, int page,
                                    int level) {
    for (const auto& c : info.Children) {
        HTREEITEM n = AddNode(parent, c.Name, {level, page, nullptr},
                              TreeKindImage(static_cast<model::TAuObjectKind>(c.Kind)));
        AddObjectNodes(n, c, page, level + 1);
    }
}

void MainForm::Impl::AddLiveNodes(HTREEITEM parent, TAuObject& obj, int page, int level) {
    for (const auto& c : obj.Children()) {
        HTREEITEM n = AddNode(parent, c->Name, {level, page, c.get()}, TreeKindImage(c->Kind()));
        c->TreeNode = n;
        AddLiveNodes(n, *c, page, level + 1);
    }
}

HTREEITEM MainForm::Impl::PageNode(int index) const {
    // No page is loaded (-1): there is no node, not the first page's.
    if (index < 0)
        return nullptr;
    HTREEITEM item = TreeView_GetChild(tree_, TreeView_GetRoot(tree_));
    for (int i = 0; item && i < index; ++i)
        item = TreeView_GetNextSibling(tree_, item);
    return item;
}

// A page node at the given place with its objects: the live ones for the
// loaded page, the others' from their summary when the node is opened.
HTREEITEM MainForm::Impl::AddPageNode(int index, HTREEITEM after) {
    const auto& page = *ep_.project.Pages[static_cast<size_t>(index)];
    HTREEITEM root = TreeView_GetRoot(tree_);
    HTREEITEM p = AddNode(root, page.Name, {1, index, nullptr}, kTreePageImage, after);
    if (index == ep_.loadedPage && host_->Page().Root) {
        AddLiveNodes(p, *host_->Page().Root, index, 2);
    } else if (!page.Summary.Children.empty()) {
        // Filled when first opened: a large project would otherwise fill
        // the tree with every object of every page before the window shows.
        TVITEMW it{};
        it.mask = TVIF_CHILDREN;
        it.hItem = p;
        it.cChildren = 1;
        TreeView_SetItem(tree_, &it);
    }
    return p;
}

void MainForm::Impl::BuildTree() {
    ForgetPagePlaces();
    building_ = true;
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    nodes_.clear();
    ep_.loadedPage = -1;
    ep_.pageModified = false;
    HTREEITEM root =
        AddNode(TVI_ROOT, ep_.project.ApplicationTitle, {0, -1, nullptr}, kTreeProjectImage);
    for (size_t i = 0; i < ep_.project.Pages.size(); ++i)
        AddPageNode(static_cast<int>(i), TVI_LAST);
    TreeView_Expand(tree_, root, TVE_EXPAND);
    UpdatePageCaptions();
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    building_ = false;
    // Selecting the first page loads it.
    HTREEITEM first = PageNode(0);
    TreeView_SelectItem(tree_, first ? first : root);
    if (first)
        TreeView_Expand(tree_, first, TVE_EXPAND);
    else
        SelectionChanged();
    UpdateTreeIcons();
}

void MainForm::Impl::UpdatePageCaptions() {
    UpdateTreeIcons();
}

// The project's node and the pages' nodes show their names; a star after a
// name, and the marked picture, say that the project's own settings or page
// list, or that page, have changes not saved yet.
void MainForm::Impl::UpdateTreeIcons() {
    if (HTREEITEM root = TreeView_GetRoot(tree_)) {
        const bool modified = ep_.project.Modified;
        SetNode(root, ep_.project.ApplicationTitle + (modified ? "*" : ""),
                modified ? kTreeProjectModifiedImage : kTreeProjectImage);
    }
    HTREEITEM item = PageNode(0);
    for (size_t i = 0; item && i < ep_.project.Pages.size(); ++i) {
        bool unsaved = ep_.project.Pages[i]->Cache ||
                       (static_cast<int>(i) == ep_.loadedPage && ep_.pageModified);
        std::string text = ep_.project.Pages[i]->Name + (unsaved ? "*" : "");
        if (i == 0)
            text += " [Main]";
        SetNode(item, text, unsaved ? kTreePageModifiedImage : kTreePageImage);
        item = TreeView_GetNextSibling(tree_, item);
    }
    UpdateTitle();
}

// Page nodes carry their page's index: after pages were added, removed or
// moved, every node of every page is told its page again.
void MainForm::Impl::RenumberPages() {
    std::function<void(HTREEITEM, int)> mark = [&](HTREEITEM item, int page) {
        for (; item; item = TreeView_GetNextSibling(tree_, item)) {
            if (NodeInfo* info = InfoOf(item))
                info->page = page;
            mark(TreeView_GetChild(tree_, item), page);
        }
    };
    HTREEITEM item = PageNode(0);
    for (int i = 0; item; ++i, item = TreeView_GetNextSibling(tree_, item)) {
        if (NodeInfo* info = InfoOf(item))
            info->page = i;
        mark(TreeView_GetChild(tree_, item), i);
    }
}

// The loaded page's nodes made to stand for its live records, child by
// child: surplus nodes go, missing ones are added, and the rest are reused
// (so the selected node stays selected where it can).
void MainForm::Impl::MatchLiveNodes() {
    HTREEITEM pageNode = PageNode(ep_.loadedPage);
    if (!pageNode || !host_->Page().Root)
        return;
    bool was = building_;
    building_ = true;
    std::function<void(HTREEITEM, TAuObject&, int)> match = [&](HTREEITEM node, TAuObject& obj,
                                                                int level) {
        std::vector<HTREEITEM> kids;
        for (HTREEITEM c = TreeView_GetChild(tree_, node); c; c = TreeView_GetNextSibling(tree_, c))
            kids.push_back(c);
        size_t want = obj.ChildCount();
        while (kids.size() > want) {
            TreeView_DeleteItem(tree_, kids.back());
            kids.pop_back();
        }
        while (kids.size() < want)
            kids.push_back(AddNode(node, "", {level, ep_.loadedPage, nullptr}, 0));
        for (size_t i = 0; i < want; ++i) {
            TAuObject& child = obj.Child(i);
            NodeInfo* info = InfoOf(kids[i]);
            if (info) {
                info->level = level;
                info->page = ep_.loadedPage;
                info->object = &child;
            }
            child.TreeNode = kids[i];
            SetNode(kids[i], child.Name, TreeKindImage(child.Kind()));
            match(kids[i], child, level + 1);
        }
    };
    match(pageNode, *host_->Page().Root, 2);
    building_ = was;
}

void MainForm::Impl::RefreshTree() {
    MatchLiveNodes();
    UpdateTreeIcons();
    RefreshInspector();
}

// The nodes of the page leaving the page host keep their texts but no
// longer stand for live records.
void MainForm::Impl::UnlinkLiveNodes() {
    HTREEITEM pageNode = PageNode(ep_.loadedPage);
    std::function<void(HTREEITEM)> unlink = [&](HTREEITEM item) {
        for (; item; item = TreeView_GetNextSibling(tree_, item)) {
            if (NodeInfo* info = InfoOf(item))
                info->object = nullptr;
            unlink(TreeView_GetChild(tree_, item));
        }
    };
    if (pageNode)
        unlink(TreeView_GetChild(tree_, pageNode));
}

// Adds the summary's nodes below a page node opened for the first time.
void MainForm::Impl::FillPageNode(HTREEITEM item) {
    if (!item || TreeView_GetChild(tree_, item))
        return;
    NodeInfo* info = InfoOf(item);
    if (!info || info->level != 1 || info->page < 0 ||
        info->page >= static_cast<int>(ep_.project.Pages.size()))
        return;
    bool was = building_;
    building_ = true;
    AddObjectNodes(item, ep_.project.Pages[static_cast<size_t>(info->page)]->Summary, info->page,
                   2);
    building_ = was;
}

const NodeInfo* MainForm::Impl::Selected() const {
    if (!tree_)
        return nullptr;
    return InfoOf(TreeView_GetSelection(tree_));
}

void MainForm::Impl::ClearSelection() {
    if (!host_->Page().Root)
        return;
    std::function<void(TAuObject&)> clear = [&](TAuObject& o) {
        o.Selected = false;
        for (const auto& c : o.Children())
            clear(*c);
    };
    clear(*host_->Page().Root);
}

// Makes every tab sheet holding obj the active sheet of its notebook.
void MainForm::Impl::RevealObject(const TAuObject& obj) {
    for (const TAuObject* o = &obj; o->Parent(); o = o->Parent()) {
        if (o->Kind() != model::TAuObjectKind::TabSheet)
            continue;
        auto* book = dynamic_cast<objects::TAuTabNotebook*>(objects::ControlOf(*o->Parent()));
        const objects::TAuControl* sheet = objects::ControlOf(*o);
        if (!book || !sheet)
            continue;
        for (int i = 0; i < book->SheetCount(); ++i)
            if (static_cast<const objects::TAuControl*>(book->Sheet(i)) == sheet) {
                if (book->ActiveSheet() != i)
                    book->SetActiveSheet(i);
                break;
            }
    }
}

// Selects an object of a page as a click on its node in the page tree
// does: the page's node first when the page is not the loaded one (which
// loads it), then the object's.
void MainForm::Impl::SelectPlace(int page, const ObjectPlace& place) {
    HTREEITEM node = PageNode(page);
    if (!node)
        return;
    if (page != ep_.loadedPage) {
        TreeView_SelectItem(tree_, node);
        if (page != ep_.loadedPage)
            return; // the page host kept the other page
    }
    if (!place.empty())
        if (TAuObject* root = host_->Page().Root.get())
            if (TAuObject* o = ObjectAt(*root, place); o && o->TreeNode)
                node = static_cast<HTREEITEM>(o->TreeNode);
    TreeView_SelectItem(tree_, node);
    TreeView_EnsureVisible(tree_, node);
    SetFocus(tree_);
}

void MainForm::Impl::SelectionChanged() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level == 0) {
        surface_->Hide();
        UpdateToolbar();
        RefreshInspector();
        return;
    }
    if (sel->page != ep_.loadedPage && !StoreBeforeLeaving())
        return;
    ClearSelection();
    if (sel->page != ep_.loadedPage) {
        HTREEITEM item = TreeView_GetSelection(tree_);
        HTREEITEM pageNode = PageNode(sel->page);
        UnlinkLiveNodes();
        LoadPage(sel->page);
        FillPageNode(pageNode);
        MatchLiveNodes();
        UpdateTreeIcons();
        // The same node now stands for its live record.
        sel = InfoOf(item);
        if (!sel)
            return;
    }
    if (sel->object) {
        sel->object->Selected = true;
        // An object on a tab sheet is shown by making its sheet the active one.
        RevealObject(*sel->object);
    }
    RepaintDesignView();
    UpdateToolbar();
    RefreshInspector();
}

void MainForm::Impl::SetPageModified() {
    ep_.pageModified = true;
    UpdateTreeIcons();
}

void MainForm::Impl::SetProjectModified() {
    ep_.project.Modified = true;
    ForgetPagePlaces();
    UpdateTreeIcons();
}

// Shows the loaded page, as it stands, in a player window of its own where
// its actions run. An Exit there closes only the preview, and sounds it
// started stop with it.
void MainForm::Impl::PreviewPage() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level < 1 || ep_.loadedPage < 0)
        return;
    MemoryStream page;
    if (!host_->WritePage(page))
        return;
    page.Seek(0);
    ep_.context.previewFlag = true;
    player::TAutoRunForm::RunPreview(ep_.context, page, ep_.loadedPage);
    for (int channel = 0; channel < 3; ++channel)
        player::Platform().StopSound(channel);
    ep_.context.exitRequested = false;
    ep_.context.previewFlag = false;
    SetForegroundWindow(frame_);
}

// ------------------------------------------------------- page commands

// After page index's record was replaced: its node is made again from the
// stored record at the same place and selected, which loads the page. The
// other pages' nodes, and the editor's place in the project, stay.
void MainForm::Impl::ReloadPageNode(int index) {
    HTREEITEM old = PageNode(index);
    if (!old)
        return;
    bool was = building_;
    building_ = true;
    if (index == ep_.loadedPage) {
        UnlinkLiveNodes();
        ep_.loadedPage = -1;
        ep_.pageModified = false;
    }
    HTREEITEM after = index == 0 ? TVI_FIRST : PageNode(index - 1);
    TreeView_DeleteItem(tree_, old);
    HTREEITEM node = AddPageNode(index, after);
    building_ = was;
    UpdatePageCaptions();
    TreeView_SelectItem(tree_, node);
    TreeView_Expand(tree_, node, TVE_EXPAND);
    UpdateTreeIcons();
}

void MainForm::Impl::AddPageCommand(bool duplicate) {
    if (ep_.pageModified && !StoreLoadedPage())
        return;
    surface_->BeforePageListChange();
    int index = duplicate && ep_.loadedPage >= 0
                    ? AppendPage(ep_.project, host_->Page(), win::UI())
                    : AddPage(ep_.project, win::UI(), ep_.ProjectFile());
    if (index < 0)
        return;
    HTREEITEM node = AddPageNode(index, TVI_LAST);
    TreeView_SelectItem(tree_, node); // loads it
    UpdatePageCaptions();
    SetProjectModified();
}

void MainForm::Impl::DeletePageCommand() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level < 1)
        return;
    int page = sel->page;
    if (page < 0 || page >= static_cast<int>(ep_.project.Pages.size()))
        return;
    // Actions that go to the page by its name (those it keeps itself go
    // with it) are counted, so the question can say what breaks.
    const std::string name = ep_.project.Pages[size_t(page)]->Name;
    std::string question = "Delete the page \"" + name + "\", continue?";
    int count = 0;
    RecordingReporter unread; // a page that cannot be read adds nothing
    if (ep_.project.FindPage(name) == page)
        model::CountProjectPageReferences(ReferencePages(), name, page, count, unread);
    if (count > 0)
        question =
            (count == 1 ? std::string("1 action goes") : std::to_string(count) + " actions go") +
            " to the page \"" + name + "\" and will do nothing once it is deleted.\n\n" + question;
    if (win::UI().Show(question, "Delete Page", mb::kYesNo | mb::kIconQuestion) != answer::kYes)
        return;
    surface_->BeforePageListChange();
    HTREEITEM node = PageNode(page);
    ep_.loadedPage = -1;
    ep_.pageModified = false;
    host_->ResetPage(std::string());
    DeletePage(ep_.project, page);
    // The tree picks the node taking the deleted one's place, which loads
    // its page once the indexes are right again.
    building_ = true;
    TreeView_DeleteItem(tree_, node);
    building_ = false;
    RenumberPages();
    UpdatePageCaptions();
    SelectionChanged();
    SetProjectModified();
}

void MainForm::Impl::MovePageCommand(int step) {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level != 1)
        return;
    int from = sel->page;
    int count = static_cast<int>(ep_.project.Pages.size());
    if (from + step < 0 || from + step >= count)
        return;
    surface_->BeforePageListChange();
    if (!MovePage(ep_.project, from, step))
        return;
    if (ep_.loadedPage == from)
        ep_.loadedPage = from + step;
    else if (ep_.loadedPage == from + step)
        ep_.loadedPage = from;
    host_->SetCurrentPage(ep_.loadedPage);
    // The node is made again at its new place, with its objects.
    building_ = true;
    TreeView_DeleteItem(tree_, PageNode(from));
    RenumberPages();
    int to = from + step;
    HTREEITEM after = to == 0 ? TVI_FIRST : PageNode(to - 1);
    HTREEITEM node = AddPageNode(to, after);
    RenumberPages();
    if (to == ep_.loadedPage)
        MatchLiveNodes();
    TreeView_SelectItem(tree_, node);
    TreeView_Expand(tree_, node, TVE_EXPAND);
    building_ = false;
    UpdatePageCaptions();
    SetProjectModified();
}

} // namespace orv::editor
