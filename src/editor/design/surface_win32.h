// The design surface of the editor window: the design window that mirrors
// the page host's frame and shows a picture of its page with the selection
// marks, the mouse gestures and keys that select, move, resize and create
// objects, the object palette, the align and z-order commands, the undo
// history, and the object template palette.
//
// The page's live objects stay in the page host; the surface reads their
// geometry from their controls, changes them there, and copies the bounds
// into the records, so the page writer sees every change.
#pragma once

#include "editor/design/geometry.h"
#include "editor/design/picture_cache_win32.h"
#include "editor/design/selection.h"
#include "editor/mainform.h"
#include "editor/undo.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::objects {
class TAuControl;
}

namespace orv::editor {

class DesignSurface {
public:
    // The message of a Splitter put where it cannot go.
    static constexpr const char* kSplitterText =
        "Page or Panel object can not be container (parent) for Splitter object, please try to "
        "add the Splitter to the ScrollBox, GroupBox or TabSheet object.";
    static constexpr const char* kSplitterCaption = "Add Splitter Object";

    explicit DesignSurface(MainForm::Impl& form);
    ~DesignSurface();
    DesignSurface(const DesignSurface&) = delete;
    DesignSurface& operator=(const DesignSurface&) = delete;

    // Creates the design window inside the design area, the object palette
    // and the template palette in the frame, and takes the key sink's keys.
    void Create();
    // Where the palette goes in the toolbar row, and its height.
    int PaletteHeight() const;
    void Place(const RECT& toolbarRow, int toolbarWidth, const RECT& templates);
    // Makes the palette's pictures and the template thumbnails for the
    // window's resolution, the template tabs in font.
    void ApplyDpi(HFONT font);

    // Copies the page host's frame onto the design window and repaints.
    void RebuildFrame();
    // Hides the design window (the project node is selected); the next
    // repaint with a page shows it again.
    void Hide();
    // Paints the page host's picture with the selection marks.
    void Repaint();
    // The same after objects only moved or changed size, painting the page
    // host again only under area (page coordinates); the rest of the
    // picture is kept, and native controls are drawn from their kept
    // pictures.
    void RepaintArea(design::Box area);
    // The same after moved changed place or size, before being where they
    // were: they print themselves again, and only their old and new places
    // are painted.
    void RepaintMoved(const std::vector<model::TAuObject*>& moved, design::Box before);
    // The same when only the selection changed: the marks are drawn again
    // over the picture as it is.
    void RepaintMarks();
    // The loaded page is about to leave the page host, which may keep its
    // controls built: its picture is kept too, for the page host showing
    // that build again.
    void KeepPicture();
    // Where the selected objects are, in page coordinates.
    design::Box SelectedArea() const;
    // The state of the surface's menu items and their commands; false when
    // id is none of them.
    bool ItemState(UINT id, bool& enabled) const;
    bool Command(UINT id);

    // A change to the loaded page's objects is about to be made: keeps the
    // page as it is for Undo.
    void BeforeChange();
    // Keeps page bytes taken before a change already made (an inspector
    // edit) as one step for Undo.
    void RecordPageBytes(std::vector<uint8_t> before);
    // The loaded page's record as the page writer writes it.
    std::vector<uint8_t> PageBytes();
    // The loaded page's record as the page writer writes it.
    // The page list is about to change: keeps every page for Undo.
    void BeforePageListChange();
    // Another project opened: the pages the history names are gone.
    void ForgetHistory() { history_.Clear(); }
    const UndoHistory& History() const { return history_; }

    HWND Window() const { return window_; }

private:
    struct Live;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PaletteProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK TemplatesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK AreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                     DWORD_PTR data);
    static LRESULT CALLBACK KeySinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                        DWORD_PTR data);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

    // The frame.
    void CopyIcons();
    void BuildStrip();
    // The design window was sized by its border: the page takes the size.
    void SizedByBorder();
    // Centres the design window in the design area where it fits, and
    // places it by the area's scroll position where it does not.
    void PlaceInArea();
    // A scroll bar of the design area moved (bar SB_HORZ or SB_VERT).
    void ScrollArea(int bar, int code);
    void WheelArea(int delta, bool horizontal);
    void Paint(HDC dc);
    void DrawMarks(HDC dc, POINT origin);
    design::Pt ToDesign(LPARAM lp) const;
    POINT PageOrigin() const;

    // Gestures.
    void MouseDown(design::Pt p, bool left, bool ctrl);
    void MouseMove(design::Pt p);
    void MouseUp(design::Pt p, bool left, bool ctrl);
    void SetHoverCursor(design::Pt p);
    void ApplyDrag(int dx, int dy);
    // The selected objects a drag moves or sizes.
    std::vector<model::TAuObject*> DragTargets() const;
    bool KeyDown(WPARAM vk);
    void ShowContextMenu(POINT screen);

    // Objects.
    model::TAuObject* Root() const;
    bool CreateAt(model::TAuObjectKind kind, model::TAuObject& container, design::Pt p);
    void CreateTabSheet();
    void SyncTree();
    void Align(design::AlignEdge edge);
    void AlignToGrid();
    void ZOrder(bool front);
    void GridChanged();
    void StoreBoundsOf(model::TAuObject& obj);
    std::vector<model::TAuObject*> SelectedSiblings() const;
    model::TAuObject* TreeObject() const;

    // Undo.
    bool EditFrameParts(design::Pt p);
    // Every page as it is now; pageList stays false when one cannot be read.
    UndoStep PageListState();
    void RestorePageList(bool undo);
    void Restore(bool undo);
    void RestoreBounds(bool undo);
    // Where objects are and their bounds in page units, for Undo.
    std::vector<BoundsCopy> CopyBounds(const std::vector<model::TAuObject*>& objects);

    // Palettes.
    void BuildPalette();
    int PaletteWidth() const;
    int PaletteKind() const;
    void ResetPalette();
    void AddTemplateHint();
    void BuildTemplateGroups();
    void FillTemplates();
    std::string GroupFolder() const;
    void DropTemplate(design::Pt p);
    std::unique_ptr<model::TAuObject> ReadTemplate(const std::string& name,
                                                   model::TAuObject& container);
    void InsertTemplateAtFreeSpot(const std::string& name);
    void InsertTemplate(model::TAuObject& container, std::unique_ptr<model::TAuObject> fresh, int x,
                        int y);
    void AddToTemplates();
    gfx::Image Thumbnail(model::TAuObject& obj);

    MainForm::Impl& f_;
    std::unique_ptr<Live> live_;
    HWND window_ = nullptr, palette_ = nullptr, paletteBar_ = nullptr, templates_ = nullptr,
         tabs_ = nullptr, list_ = nullptr;
    HWND paletteScroller_ = nullptr; // holds paletteBar_
    HWND templateTip_ = nullptr;     // the template list's hint
    HIMAGELIST paletteImages_ = nullptr, thumbs_ = nullptr;
    gfx::Image picture_;                         // the page host's client area
    std::unique_ptr<win::Surface> paintSurface_; // where the host paints, kept between steps
    design::PictureCache pictures_;              // native controls' pictures
    uint64_t pictureBuild_ = 0;                  // the page host's build picture_ shows
    // Pictures of pages the page host may show again as they were built.
    struct KeptPicture {
        uint64_t build = 0;
        gfx::Image picture;
        std::unique_ptr<design::PictureCache> pictures;
    };
    std::vector<KeptPicture> keptPictures_; // most recent first
    // The kept picture of the build the page host shows, taken; false when
    // none of that size is kept.
    bool TakeKeptPicture(int width, int height);
    bool frameRebuilt_ = false;                    // the frame was just copied for another page
    const model::TAuObject* framedRoot_ = nullptr; // the page the frame was copied for
    int stripHeight_ = 0;
    struct StripItem {
        std::string caption; // without its "&"
        gfx::Image bitmap;
    };
    std::vector<StripItem> strip_; // the page's top-level menu items
    bool placing_ = false;
    bool rebuilding_ = false;
    bool createdOnPress_ = false;
    int dragMode_ = -1; // -1 idle, 0 band, 2 move or resize
    bool moved_ = false;
    int handle_ = 0;
    design::Pt origin_{}, pressAt_{};
    design::Box band_{-1, -1, 0, 0};
    bool bandShown_ = false;
    std::vector<BoundsCopy> pending_; // where the objects dragged were
    bool recorded_ = false;
    UndoHistory history_;
    std::vector<std::string> groups_;
    bool draggingTemplate_ = false;
    std::string dragTemplate_;
};

} // namespace orv::editor
