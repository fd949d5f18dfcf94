// The editor window's shared declarations: its command ids, what a tree
// node stands for, and the window's state, whose methods are spread over
// the mainform_*_win32.cpp files by subject.
#pragma once

#include "base/fsys.h"
#include "editor/a11y_report.h"
#include "editor/actions/edit_actions.h"
#include "editor/design/surface_win32.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "editor/objects.h"
#include "editor/settings.h"
#include "editor/templates/template_dialog.h"
#include "gfx/codecs.h"
#include "model/page_fit.h"
#include "model/references.h"
#include "player/autorunform.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::editor {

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
    kUndo = 220,
    kRedo,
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
    kAccessibility,
    kHelpDoc = 501,
    kSupport,
    kHomePage,
    kWhatsNew,
    kAbout,
    kReopenEmpty = 599,
};
constexpr UINT_PTR kStartupTimer = 1;
// Where Help's "Technical Support..." and "Visit Home Page..." lead.
constexpr const char* kSupportAddress = "support@orvexa.com";
constexpr const char* kHomePageAddress = "https://www.orvexa.com/";

// The layout's sizes as first shown, in page units: the left column's
// width, the page tree's height, the object template palette's height, and
// the splitters between them (the user drags them to other sizes). The
// column is wide enough for the inspector's labels and whole values beside
// them (a long font name such as "Nimbus Sans L" in bold among them).
constexpr int kTreeWidth = 260;
constexpr int kTreeHeight = 233;
constexpr int kTemplatesHeight = 98;
constexpr int kSplitter = 4;
constexpr int kColumnSplitter = 3;
constexpr const wchar_t* kFrameClass = L"OrvexaEditor";
constexpr const wchar_t* kDesignClass = L"OrvexaDesignArea";
// Posted by the inspector when its rows must be rebuilt after a change.
constexpr UINT kRefillInspector = WM_APP + 19;

// What a tree node stands for.
struct NodeInfo {
    int level = 0;               // 0 project, 1 page, 2 and deeper objects
    int page = -1;               // the page's index
    TAuObject* object = nullptr; // the live record on the loaded page
};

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
    friend class DesignSurface;
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK DesignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void BuildMenus();
    void BuildAccelerators();
    void BuildToolbar();
    // The toolbar's buttons, pictures and sizes at the window's resolution.
    void FillToolbar();
    // Makes the pictures and fonts of the window's parts again for a
    // display at dpi (the window moved to a monitor of another scale).
    void ApplyDpi(int dpi);
    void MakeScaledParts();
    static const char* ToolHint(UINT id);
    void UpdateToolbar();
    void PlaceLogo();
    void WhatsNew(bool forced);
    void OpenAddress(const std::string& address);
    void PreviewPage();
    void Layout();
    // Where the window's parts go, in client pixels.
    struct Panes {
        RECT toolbar{}, tree{}, inspector{}, design{}, templates{};
        RECT columnSplit{}, treeSplit{}, templatesSplit{};
    };
    Panes ComputePanes() const;
    // The splitter under a client point: 0 none, 1 the column's right edge,
    // 2 under the tree, 3 above the template palette.
    int SplitterAt(POINT pt) const;
    void DragSplitter(int which, POINT pt);
    // Ends an edit in progress in the property inspector: moves the focus
    // off it (which makes it check the value) and tells whether the value
    // was taken. Commands that change or leave the current state stop when
    // it is false.
    bool CommitPendingEdit();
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
    // Found once: trying whether the program's folder can be written
    // makes and removes a file.
    std::string SettingsPath() const {
        if (settingsPath_.empty())
            settingsPath_ = EditorSettingsFile(env_.programFolder);
        return settingsPath_;
    }
    mutable std::string settingsPath_;

    // ---- page host and tree
    bool StoreLoadedPage();
    // False when the modified page in the host could not be stored first
    // (it then stays); true otherwise, loaded or not.
    bool LoadPage(int index);
    bool StoreBeforeLeaving();
    void BuildTree();
    void FillPageNode(HTREEITEM item);
    void AddObjectNodes(HTREEITEM parent, const model::TObjectInfo& info, int page, int level);
    void AddLiveNodes(HTREEITEM parent, TAuObject& obj, int page, int level);
    HTREEITEM AddNode(HTREEITEM parent, const std::string& text, NodeInfo info, int image,
                      HTREEITEM after = TVI_LAST);
    HTREEITEM AddPageNode(int index, HTREEITEM after);
    HTREEITEM PageNode(int index) const;
    NodeInfo* InfoOf(HTREEITEM item) const;
    void SetNode(HTREEITEM item, const std::string& text, int image);
    void UpdatePageCaptions();
    void UpdateTreeIcons();
    // The main window's title: the program, the project's title and a star
    // while anything is unsaved.
    void UpdateTitle();
    void RenumberPages();
    void MatchLiveNodes();
    // The loaded page's records changed: its nodes follow them and the
    // unsaved marks are brought up to date.
    void RefreshTree();
    void UnlinkLiveNodes();
    const NodeInfo* Selected() const;
    void SelectionChanged();
    void ClearSelection();
    void RevealObject(const TAuObject& obj);
    void SetPageModified();
    void SetProjectModified();
    void UpdateStatus();
    // The design area: RebuildDesignFrame follows a newly loaded page or a
    // change of the page's frame; RepaintDesignView shows the page host's
    // current picture with the selection.
    void RebuildDesignFrame();
    void RepaintDesignView();
    void WriteWindowSnapshot();

    // ---- commands on pages and objects
    void AddPageCommand(bool duplicate);
    void DeletePageCommand();
    void MovePageCommand(int step);
    void ReloadPageNode(int index);
    bool EditPage(const std::function<bool(model::TPageRecord&)>& edit);
    void AfterPageEdit(const std::vector<ObjectPlace>& selectPlaces, const ObjectPlace& focusPlace);
    static TAuObject* Resolve(model::TPageRecord& page, const ObjectPlace& place);
    void DeleteObjects();
    bool CopyObjects();
    void PasteObjects();
    void SaveObjectToFile();
    void LoadObjectFromFile();

    // ---- wizard, page templates and publishing (mainform_wizard_win32.cpp)
    void PublishCommand();
    // The accessibility check of every page; a chosen row selects its
    // object (or page) through the page tree.
    void AccessibilityCommand();
    AccessibilityReport CheckAccessibility();
    void SelectPlace(int page, const ObjectPlace& place);
    void WizardCommand();
    void LoadTemplateCommand();
    void PageTemplatesCommand();
    // What the page template window may use: the preview's context, and
    // the loaded page to add when withPage and a page or object is selected.
    PageTemplateHooks TemplateHooks(bool withPage);
    std::string PageTemplateRoot() const {
        return fsys::Join(env_.programFolder, "Templates\\Pages");
    }

    // ---- property inspector (mainform_inspector_win32.cpp)
    void CreateInspector();
    void RefreshInspector();
    // After objects only moved or changed size: the rows shown keep their
    // places and show the values as they are now, when they are the rows of
    // the selection; otherwise the inspector is filled again.
    void RefreshInspectorValues();
    void InspectorChanged(const inspector::Row& row);
    void InspectorButton(const inspector::Row& row);
    // A project file for a row: a file outside the project folder is
    // copied into it; the result is relative ("\name" in the folder itself).
    bool PickProjectFile(std::string& relative, const std::string& filter);
    void GridSizeCommand();
    // A name row was applied: the actions that named the page or object by
    // its old name follow it (a page's in the whole project, as one Undo
    // step with the rename). False when nothing but the name changed.
    bool FollowRename(const inspector::Subject& s);
    // The project's pages as the reference search reaches them, the loaded
    // page taken live from the page host.
    model::ProjectPages ReferencePages();
    // How much of the loaded page, in page pixels from its right and its
    // bottom edge, the smallest window it is switched into in place does
    // not show (zero when it fits every such window).
    SIZE LoadedPageCutOff();
    // Pages were added, removed, renamed or stored: where pages are
    // switched to is read again when next needed.
    void ForgetPagePlaces() { pagePlaces_.reset(); }

public:
    // The list and text editors the inspector's rows open.
    inspector::ItemEditors editors_;
    actions::ActionEditContext ActionContext() const;

private:
    std::unique_ptr<inspector::Grid> inspector_;
    bool inspectorFilling_ = false;
    std::vector<uint8_t> inspectorBefore_;
    std::string inspectorUndoRow_;
    // The name of the page or object the inspector shows, as it was before
    // the name row's latest change.
    std::string inspectorName_;
    EditorProject& ep_;
    EditorEnvironment env_;
    EditorSettings settings_;
    HMENU menu_ = nullptr, fileMenu_ = nullptr, editMenu_ = nullptr, pageMenu_ = nullptr,
          toolsMenu_ = nullptr, reopenMenu_ = nullptr;
    HACCEL accel_ = nullptr;
    HWND tree_ = nullptr, design_ = nullptr, status_ = nullptr, keySink_ = nullptr,
         toolbar_ = nullptr, logo_ = nullptr;
    HIMAGELIST treeImages_ = nullptr, toolImages_ = nullptr;
    HBITMAP logoBitmap_ = nullptr;
    // The message font at the window's resolution: the status bar's and the
    // template palette's tabs.
    HFONT uiFont_ = nullptr;
    std::wstring tipText_;
    std::unique_ptr<player::TAutoRunForm> host_;
    std::vector<std::unique_ptr<NodeInfo>> nodes_;
    bool building_ = false;
    UINT clipFormat_ = 0;
    int pasteOffset_ = kPasteStep;
    int dpi_ = 96;
    // Cleared by the inspector when it refuses the value being edited.
    bool editAccepted_ = true;
    // The user's splitter positions, in page units.
    int treeWidth_ = kTreeWidth, treeHeight_ = kTreeHeight, templatesHeight_ = kTemplatesHeight;
    int dragging_ = 0; // the splitter being dragged
    // The design window, the palettes and the undo history.
    std::unique_ptr<DesignSurface> surface_;
    // Every page's size and links, and where pages are switched in place.
    struct PagePlaces {
        std::vector<model::PageLinks> links;
        std::vector<model::PagePlay> plays;
    };
    std::unique_ptr<PagePlaces> pagePlaces_;
};

} // namespace orv::editor
