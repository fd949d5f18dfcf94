// The object commands: delete, copy, cut, paste, and object files.
#include "editor/mainform_impl.h"

#include "base/stream.h"
#include "objects/aucontrol.h"
#include "win/interact.h"
#include "win/services.h"

namespace orv::editor {

// Edits a copy of the loaded page's record and loads the result into the
// page host, so no live control is left pointing at a removed record.
// edit finds its objects by their place in the copy (names may repeat
// among siblings); false leaves the page alone.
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
    surface_->BeforeChange();
    host_->LoadPage(out, 0);
    host_->ApplyPlacement();
    // The tree's nodes stand for the new records before anything reads them.
    MatchLiveNodes();
    SetPageModified();
    return true;
}

// After the page host was loaded again from an edited record: the tree
// follows the new records, the objects at selectPlaces are selected and the
// node of focusPlace (the page node when empty) becomes the tree's
// selection.
void MainForm::Impl::AfterPageEdit(const std::vector<ObjectPlace>& selectPlaces,
                                   const ObjectPlace& focusPlace) {
    MatchLiveNodes();
    ClearSelection();
    TAuObject* root = host_->Page().Root.get();
    HTREEITEM focus = PageNode(ep_.loadedPage);
    for (const auto& place : selectPlaces)
        if (TAuObject* o = root && !place.empty() ? ObjectAt(*root, place) : nullptr)
            o->Selected = true;
    if (TAuObject* f = root && !focusPlace.empty() ? ObjectAt(*root, focusPlace) : nullptr)
        if (f->TreeNode)
            focus = static_cast<HTREEITEM>(f->TreeNode);
    building_ = true;
    TreeView_SelectItem(tree_, focus);
    TreeView_EnsureVisible(tree_, focus);
    building_ = false;
    UpdateTreeIcons();
    RepaintDesignView();
    RefreshInspector();
}

TAuObject* MainForm::Impl::Resolve(model::TPageRecord& page, const ObjectPlace& place) {
    return page.Root ? ObjectAt(*page.Root, place) : nullptr;
}

void MainForm::Impl::DeleteObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object || !sel->object->Parent())
        return;
    const TAuObject* parent = sel->object->Parent();
    ObjectPlace parentPlace = PlaceOf(*parent);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i).Selected)
            chosen.push_back(i);
    // Actions of the page that name what goes are counted first, so the
    // user can keep it.
    int count = 0;
    for (size_t i : chosen)
        count += model::CountObjectReferences(host_->Page(), model::ObjectPath(parent->Child(i)));
    if (count > 0) {
        std::string who = chosen.size() == 1 ? "\"" + parent->Child(chosen[0]).Name + "\""
                                             : std::string("the selected objects");
        std::string text = (count == 1 ? std::string("1 action refers to ")
                                       : std::to_string(count) + " actions refer to ") +
                           who + " and will do nothing once " +
                           (chosen.size() == 1 ? "it is deleted.\n\nDelete it, continue?"
                                               : "they are deleted.\n\nDelete them, continue?");
        if (win::UI().Show(text, "Delete", mb::kYesNo | mb::kIconQuestion) != answer::kYes)
            return;
    }
    bool done = EditPage([&](model::TPageRecord& page) {
        TAuObject* p = Resolve(page, parentPlace);
        if (!p)
            return false;
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            if (*it < p->ChildCount())
                p->TakeChild(*it);
        return true;
    });
    // The parent's node takes the selection (the page's for a top-level
    // object).
    if (done)
        AfterPageEdit({}, parentPlace);
}

// Puts the selected objects on the clipboard. False only when they could
// not be written or put there, so that Cut deletes nothing it failed to
// keep; with nothing to copy (a TabSheet never goes to the clipboard) Cut
// still deletes.
bool MainForm::Impl::CopyObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || !sel->object || !sel->object->Parent())
        return false;
    auto objects = CopyCandidates(*sel->object->Parent());
    if (objects.empty())
        return true;
    std::vector<uint8_t> block;
    if (!WriteObjectsPayload(objects, block, win::UI()))
        return false;
    // The clipboard block's length comes from the clipboard writer.
    MemoryStream body(block.data() + 4, block.size() - 4);
    if (!win::PutStreamOnClipboard(body, clipFormat_))
        return false;
    pasteOffset_ = kPasteStep;
    return true;
}

void MainForm::Impl::PasteObjects() {
    const NodeInfo* sel = Selected();
    if (!sel || sel->level < 1 || sel->page != ep_.loadedPage || !host_->Page().Root)
        return;
    TAuObject* live = sel->object ? PasteContainer(*sel->object) : host_->Page().Root.get();
    ObjectPlace containerPlace = PlaceOf(*live);
    // Pasted objects stay inside the container's client area as it shows.
    objects::TAuControl* liveCtl = objects::ControlOf(*live);
    win::WinControl* area = liveCtl ? liveCtl->ChildParent() : nullptr;
    if (!area)
        return;
    RECT client = area->PageScale().ToPage(area->ClientArea());
    int32_t width = client.right - client.left, height = client.bottom - client.top;
    MemoryStream body;
    if (!win::GetStreamFromClipboard(body, clipFormat_))
        return;
    // The clipboard reader has checked the length; the payload reader
    // takes the block with it again.
    MemoryStream whole;
    whole.WriteI32(static_cast<int32_t>(body.Size()));
    whole.Write(body.Data().data(), body.Data().size());
    const std::vector<uint8_t>& block = whole.Data();
    std::vector<ObjectPlace> pasted;
    EditPage([&](model::TPageRecord& page) {
        TAuObject* container = Resolve(page, containerPlace);
        if (!container)
            return false;
        std::vector<std::unique_ptr<TAuObject>> read;
        // Records read before a damaged one are kept, as they were whole.
        ReadObjectsPayload(block.data(), block.size(), container, read, win::UI());
        bool refused = false;
        for (auto& o : read) {
            // The container rules of the design surface hold for pasted
            // objects too: no Splitter straight on a page or a panel.
            if (!design::AcceptsChild(*container, o->Kind())) {
                refused = true;
                continue;
            }
            TAuObject& added = container->AddChild(std::move(o));
            MakeNamesUnique(added);
            PlacePasted(added, pasteOffset_, width, height);
            pasted.push_back(PlaceOf(added));
        }
        if (refused)
            win::UI().Show(DesignSurface::kSplitterText, DesignSurface::kSplitterCaption,
                           mb::kOk | mb::kIconInformation);
        return !pasted.empty();
    });
    if (pasted.empty())
        return;
    pasteOffset_ += kPasteStep;
    AfterPageEdit(pasted, pasted.back());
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
    ObjectPlace place = PlaceOf(*sel->object);
    if (EditPage([&](model::TPageRecord& page) {
            TAuObject* target = Resolve(page, place);
            return target && LoadObjectInto(*target, file, win::UI());
        }))
        AfterPageEdit({place}, place);
}

} // namespace orv::editor
