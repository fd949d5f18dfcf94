// The page host and the page tree: loading the selected page, the tree
// nodes, and the page commands.
#include "editor/mainform_impl.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "editor/pages.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/services.h"

#include <cstdio>
#include <cstdlib>

namespace orv::editor {

void MainForm::Impl::RebuildDesignFrame() {
    RepaintDesignView();
}

void MainForm::Impl::RepaintDesignView() {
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
    RepaintDesignView();
    RefreshInspector();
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
    RepaintDesignView();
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

} // namespace orv::editor
