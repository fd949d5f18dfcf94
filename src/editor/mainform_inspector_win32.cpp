// The property inspector in the editor window: filling it for the tree's
// selection, applying its changes to the live objects, the page record or
// the project, and the dialogs its rows open.
#include "editor/mainform_impl.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/text.h"
#include "editor/actions/edit_actions.h"
#include "editor/dialogs/dialogs.h"
#include "editor/icons_win32.h"
#include "editor/project_file_win32.h"
#include "objects/aucontrol.h"
#include "win/interact.h"
#include "win/services.h"

namespace orv::editor {

using inspector::Dialog;
using inspector::Refresh;
using inspector::Row;

namespace {

constexpr const char* kAllFilter = "All (*.*)|*.*";
constexpr const char* kFlashFilter = "SWF (*.swf)|*.swf|All (*.*)|*.*";

// Adapts the editor's interaction to what the CD icon choice asks.
class PublishDialogs : public publish::PublishUi {
public:
    Reporter& Messages() override { return win::UI(); }
    bool PickOpenFile(const std::string& title, const std::string& filter,
                      std::string& path) override {
        return win::UI().PickFile(false, filter, "", path, title);
    }
    bool PickSaveFile(const std::string& filter, const std::string& ext,
                      std::string& path) override {
        return win::UI().PickFile(true, filter, ext, path);
    }
    bool SaveProject() override { return false; }
    void OpenFile(const std::string&) override {}
};

} // namespace

void MainForm::Impl::CreateInspector() {
    inspector::Grid::Events events;
    events.changed = [this](const Row& row) { InspectorChanged(row); };
    events.refused = [this](const std::string& message) {
        editAccepted_ = false;
        win::UI().Show(message, "Information", mb::kOk | mb::kIconInformation);
    };
    events.button = [this](const Row& row) {
        InspectorButton(row);
        // The keys go on in the row the dialog was opened from.
        if (inspector_ && row.dialog != Dialog::AddTabSheet && IsWindowEnabled(frame_))
            inspector_->FocusCurrent();
    };
    events.note = [this](const std::string& message) {
        SendMessageW(status_, SB_SETTEXTW, 0,
                     reinterpret_cast<LPARAM>(win::Widen(message).c_str()));
    };
    inspector_ = std::make_unique<inspector::Grid>(frame_, std::move(events));
    // The list and text editors the rows open.
    editors_.editActions = [this](HWND owner, const std::string& caption, model::TAuActions& list) {
        return actions::EditActions(owner, ActionContext(), list, caption);
    };
    editors_.editText = [](HWND owner, const std::string&, std::string& text) {
        return actions::EditText(owner, text);
    };
    editors_.editMenu = [this](HWND owner, std::vector<model::TMenuItem>& items) {
        return actions::EditMenuItems(owner, ActionContext(), items);
    };
    editors_.editStatusPanels = [](HWND owner, std::vector<model::TStatusPanel>& panels) {
        return actions::EditStatusPanels(owner, panels);
    };
    editors_.editListColumns = [](HWND owner, std::vector<model::TListColumn>& columns) {
        return actions::EditListColumns(owner, columns);
    };
    editors_.editListItems = [this](HWND owner, model::TAuObject& list) {
        return actions::EditListItems(owner, ActionContext(), list);
    };
    editors_.editViewItems = [this](HWND owner, model::TAuObject& view) {
        return actions::EditViewItems(owner, ActionContext(), view);
    };
}

// What the action and item editors offer for the inspector's subject: the
// project's pages, the loaded page's objects and status panels; the
// project's own lists get the kinds that run without a page.
actions::ActionEditContext MainForm::Impl::ActionContext() const {
    actions::ActionEditContext ctx;
    ctx.project = &ep_.project;
    ctx.projectFolder = ep_.folder;
    const inspector::Subject& s = inspector_->CurrentSubject();
    if (s.page) {
        ctx.pageRoot = s.page->Root.get();
        ctx.statusPanelCount = static_cast<int>(s.page->StatusBarPanels.size());
    } else {
        ctx.projectLevel = true;
    }
    return ctx;
}

void MainForm::Impl::RefreshInspector() {
    if (!inspector_)
        return;
    inspectorFilling_ = true;
    const NodeInfo* sel = Selected();
    inspector::Subject s;
    if (sel && sel->level == 0) {
        s.project = &ep_.project;
    } else if (sel && sel->page == ep_.loadedPage && host_->Page().Root) {
        s.project = &ep_.project;
        s.pageIndex = sel->page;
        s.page = &host_->Page();
        s.object = sel->level >= 2 ? sel->object : nullptr;
    }
    // A node of a page that is not loaded (or an object not yet live)
    // shows nothing.
    if (sel && sel->level >= 2 && !s.object)
        s = {};
    inspector_->Fill(s, inspector::RowsFor(s));
    inspectorFilling_ = false;
    inspectorName_ = s.object ? s.object->Name
                     : s.page ? ep_.project.Pages[size_t(s.pageIndex)]->Name
                              : std::string();
    // The page as it is before the next change made through these rows:
    // the step Undo goes back to.
    inspectorBefore_ = s.page && surface_ ? surface_->PageBytes() : std::vector<uint8_t>();
    inspectorUndoRow_.clear();
}

void MainForm::Impl::RefreshInspectorValues() {
    if (!inspector_)
        return;
    const NodeInfo* sel = Selected();
    const inspector::Subject& shown = inspector_->CurrentSubject();
    model::TAuObject* object = sel && sel->level >= 2 ? sel->object : nullptr;
    if (!sel || sel->level == 0 || sel->page != ep_.loadedPage || !shown.page ||
        shown.page != &host_->Page() || shown.object != object) {
        RefreshInspector();
        return;
    }
    inspectorFilling_ = true;
    inspector_->RefreshValues();
    inspectorFilling_ = false;
    // The page as it is now is what the next edit in the rows goes back from.
    inspectorBefore_ = surface_ ? surface_->PageBytes() : std::vector<uint8_t>();
    inspectorUndoRow_.clear();
}

void MainForm::Impl::InspectorChanged(const Row& row) {
    if (inspectorFilling_)
        return;
    const inspector::Subject& s = inspector_->CurrentSubject();
    // A rename takes the actions naming the old name along; a page's
    // rename keeps its own Undo step.
    bool undoKept = row.isName && FollowRename(s);
    // One Undo step per row edited in a row: typing a caption key by key
    // comes back as one step.
    if (!undoKept && s.page && !inspectorBefore_.empty() && row.label != inspectorUndoRow_) {
        surface_->RecordPageBytes(std::move(inspectorBefore_));
        inspectorUndoRow_ = row.label;
    }
    bool project = row.refresh == Refresh::Project || (!s.page && s.project);
    if (project || row.label == "PageName")
        SetProjectModified();
    if (s.page)
        SetPageModified();
    // Whether the design view already shows the change (or has nothing new
    // to show): painting the whole page again is the costly part of an edit.
    bool shown = false;
    objects::TAuControl* control = nullptr;
    if (s.object)
        control = objects::ControlOf(*s.object);
    switch (row.refresh) {
    case Refresh::Shared:
        if (control) {
            objects::ApplySharedProperties(*control, true);
            control->PropertiesChanged();
        }
        break;
    case Refresh::Control:
        if (control)
            control->PropertiesChanged();
        break;
    case Refresh::PageRoot:
        if (s.page && s.page->Root)
            if (auto* root = objects::ControlOf(*s.page->Root))
                root->PropertiesChanged();
        break;
    case Refresh::Frame:
        if (s.page && !s.object && row.label == "Caption") {
            // Typing a caption changes only the two windows' titles: the
            // frame and the page stay as they are, so each key shows at once.
            const std::wstring caption = win::Widen(s.page->Caption);
            SetWindowTextW(host_->Handle(), caption.c_str());
            SetWindowTextW(surface_->Window(), caption.c_str());
            WriteWindowSnapshot();
            shown = true;
            break;
        }
        if (s.page && !s.object && row.section == inspector::Section::Cursor) {
            if (auto* root = objects::ControlOf(*s.page->Root))
                objects::ApplySharedProperties(*root, true);
        } else if (s.page && !s.object) {
            // The page host takes the window settings from the record; the
            // design window then copies its frame.
            host_->ApplyPageFrame();
        }
        RebuildDesignFrame();
        shown = true;
        break;
    case Refresh::TreeText:
        // The selected node is the renamed object's; pages and the project
        // take their captions from the records.
        if (s.object) {
            if (HTREEITEM item = TreeView_GetSelection(tree_))
                SetNode(item, s.object->Name, TreeKindImage(s.object->Kind()));
        } else {
            UpdatePageCaptions();
        }
        if (control)
            control->PropertiesChanged();
        break;
    case Refresh::Rows:
        if (control)
            control->PropertiesChanged();
        // Refilled once the grid's own notification is over.
        PostMessageW(frame_, kRefillInspector, 0, 0);
        break;
    case Refresh::None:
    case Refresh::Project:
        break;
    }
    if (s.page) {
        if (!shown)
            RepaintDesignView();
        inspectorBefore_ = surface_->PageBytes();
    }
    UpdateStatus();
}

model::ProjectPages MainForm::Impl::ReferencePages() {
    model::ProjectPages pages{ep_.project, ep_.ProjectFile(), -1, nullptr};
    if (ep_.loadedPage >= 0 && host_->Page().Root) {
        pages.livePage = ep_.loadedPage;
        pages.live = &host_->Page();
    }
    return pages;
}

bool MainForm::Impl::FollowRename(const inspector::Subject& s) {
    const std::string from = inspectorName_;
    if (s.object) {
        TAuObject& obj = *s.object;
        const std::string to = obj.Name;
        inspectorName_ = to;
        if (from == to || !s.page || !s.page->Root)
            return false;
        // Actions name an object by its path on its own page, and the
        // first object found under a path is the one they act on: they
        // follow only when that was this one. The inspector's page step
        // brings the name and the actions back together.
        obj.Name = from;
        const std::string fromPath = model::ObjectPath(obj);
        bool named = model::FindObject(*s.page->Root, fromPath) == &obj;
        obj.Name = to;
        if (named)
            model::RenameObjectReferences(*s.page, fromPath, model::ObjectPath(obj), win::UI());
        return false;
    }
    if (!s.page || s.pageIndex < 0 || s.pageIndex >= static_cast<int>(ep_.project.Pages.size()))
        return false;
    model::TFormData& entry = *ep_.project.Pages[size_t(s.pageIndex)];
    const std::string to = entry.Name;
    inspectorName_ = to;
    if (from == to)
        return false;
    // One Undo step for the rename and every page and project list it
    // changes: all of them as they were, the old name included.
    entry.Name = from;
    surface_->BeforePageListChange();
    bool named = ep_.project.FindPage(from) == s.pageIndex;
    entry.Name = to;
    inspectorUndoRow_.clear();
    if (named) {
        model::ProjectPages pages = ReferencePages();
        int changed = 0;
        model::RenameProjectPageReferences(pages, from, to, changed, win::UI());
    }
    return true;
}

bool MainForm::Impl::PickProjectFile(std::string& relative, const std::string& filter) {
    return editor::PickProjectFile(nullptr, ep_.folder, filter, relative);
}

void MainForm::Impl::InspectorButton(const Row& row) {
    const inspector::Subject& s = inspector_->CurrentSubject();
    bool changed = false;
    switch (row.dialog) {
    case Dialog::Font: {
        model::TFont* f = row.font(s);
        win::Interaction::FontChoice c{f->Name, f->Size, f->Style, f->Color};
        if (!win::UI().PickFont(c))
            break;
        // A system colour the user did not change stays a system colour.
        int32_t color =
            (f->Color < 0 && (c.color & 0xFFFFFF) == (f->Color & 0xFFFFFF)) ? f->Color : c.color;
        model::TFont next = *f;
        next.Name = c.face;
        next.Size = c.size;
        next.Style = static_cast<uint8_t>(c.style);
        next.Color = color;
        changed = !(next == *f);
        *f = next;
        break;
    }
    case Dialog::Color: {
        // The colour window of the whole editor: named and system colours
        // as well as any other, so "Button Face" stays a system colour.
        auto color = static_cast<int32_t>(row.getNumber(s));
        if (actions::PickColor(frame_, color) && color != row.getNumber(s)) {
            row.setNumber(s, color);
            changed = true;
        }
        break;
    }
    case Dialog::Picture:
        changed = dialogs::EditPicture(frame_, *row.picture(s));
        break;
    case Dialog::RichText:
        changed = dialogs::EditRichText(frame_, *row.string(s));
        break;
    case Dialog::Cursor: {
        int cursor = static_cast<int>(row.getNumber(s));
        if (dialogs::PickCursor(frame_, cursor)) {
            row.setNumber(s, cursor);
            changed = true;
        }
        break;
    }
    case Dialog::Text:
        if (editors_.editText)
            changed = editors_.editText(frame_, row.label, *row.string(s));
        break;
    case Dialog::Actions:
        if (editors_.editActions)
            changed = editors_.editActions(frame_, inspector::ActionsCaption(row), *row.actions(s));
        break;
    case Dialog::MenuBar:
        if (editors_.editMenu && s.page)
            changed = editors_.editMenu(frame_, s.page->MenuBarItems);
        break;
    case Dialog::PopupMenu: {
        model::TAuObject* target = s.object ? s.object : (s.page ? s.page->Root.get() : nullptr);
        if (editors_.editMenu && target)
            changed = editors_.editMenu(frame_, target->PopupMenu);
        break;
    }
    case Dialog::StatusPanels:
        if (editors_.editStatusPanels && s.page)
            changed = editors_.editStatusPanels(frame_, s.page->StatusBarPanels);
        break;
    case Dialog::Columns:
        if (editors_.editListColumns && s.object)
            changed = editors_.editListColumns(frame_,
                                               s.object->As<model::ListViewProps>().ReportColumns);
        break;
    case Dialog::ListItems:
        if (editors_.editListItems && s.object)
            changed = editors_.editListItems(frame_, *s.object);
        break;
    case Dialog::ViewItems:
        if (editors_.editViewItems && s.object)
            changed = editors_.editViewItems(frame_, *s.object);
        break;
    case Dialog::Folder: {
        std::string folder = *row.string(s);
        if (win::ChooseSubfolder(ep_.folder, folder) && folder != *row.string(s)) {
            *row.string(s) = folder;
            changed = true;
        }
        break;
    }
    case Dialog::File:
    case Dialog::FlashFile: {
        std::string file = *row.string(s);
        if (PickProjectFile(file, row.dialog == Dialog::File ? kAllFilter : kFlashFilter) &&
            file != *row.string(s)) {
            *row.string(s) = file;
            changed = true;
        }
        break;
    }
    case Dialog::AddTabSheet:
        if (s.object) {
            // The sheet is captioned with its name, as the design window's
            // "New TabSheet" gives it. The page stays loaded with its
            // unsaved edits and marked modified; the new sheet is selected.
            ObjectPlace book = PlaceOf(*s.object), added;
            if (EditPage([&](model::TPageRecord& page) {
                    TAuObject* b = Resolve(page, book);
                    if (!b || b->Kind() != model::TAuObjectKind::TabNotebook)
                        return false;
                    auto sheet = std::make_unique<TAuObject>(model::TAuObjectKind::TabSheet);
                    sheet->Name = model::NewObjectName(b, model::TAuObjectKind::TabSheet);
                    sheet->As<model::TabSheetProps>().Caption = sheet->Name;
                    added = PlaceOf(b->AddChild(std::move(sheet)));
                    return true;
                })) {
                AfterPageEdit({added}, added);
                // Its notebook shows it.
                if (TAuObject* sheet =
                        host_->Page().Root ? ObjectAt(*host_->Page().Root, added) : nullptr) {
                    RevealObject(*sheet);
                    RepaintDesignView();
                }
            }
            return;
        }
        break;
    case Dialog::FileInfo: {
        publish::LauncherContext ctx{ep_.folder, env_.programPath, env_.ownVersion,
                                     ep_.project.CDLabel, ep_.project.ApplicationTitle};
        dialogs::EditFileInformation(frame_, ctx);
        return;
    }
    case Dialog::CDIcon: {
        publish::LauncherContext ctx{ep_.folder, env_.programPath, env_.ownVersion,
                                     ep_.project.CDLabel, ep_.project.ApplicationTitle};
        PublishDialogs ui;
        publish::ChooseCDIcon(ctx, ui);
        return;
    }
    case Dialog::None:
        break;
    }
    if (!changed)
        return;
    InspectorChanged(row);
    inspector_->RefreshValues();
}

void MainForm::Impl::GridSizeCommand() {
    int x = settings_.gridSizeX, y = settings_.gridSizeY;
    if (!dialogs::EditGridSize(frame_, x, y))
        return;
    settings_.gridSizeX = x;
    settings_.gridSizeY = y;
    WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
    // The page's background draws its dots at the new spacing.
    surface_->Command(kDisplayGrid);
}

} // namespace orv::editor
