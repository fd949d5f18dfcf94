// The property inspector's name/value grid: a title row, then one row per
// setting with its label and its value as text. The current row gets its
// editor over the value cell: an edit box (text and numbers), a drop-down
// list, or a "..." button for a dialog (typed rows with a picker get both).
// Text is applied at every key, numbers and names when the cell is left;
// a refused value is put back and the edit keeps the focus.
#pragma once

#include "editor/inspector/rows.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::editor::inspector {

// Messages a test (or a screen reader) may send to find a row on screen.
// IGM_FINDROW: lParam a const char* label; returns the row's index or -1.
// IGM_GETROWRECT: wParam the index, lParam a RECT* filled with the row's
// value cell in client coordinates; returns FALSE when it is not shown.
inline constexpr UINT IGM_FINDROW = WM_USER + 201;
inline constexpr UINT IGM_GETROWRECT = WM_USER + 202;
// IGM_GETPAINTEDVALUE: wParam the index, lParam a std::string* given the
// text the row's value cell showed when the grid last painted it (under
// the current row's editor, the editor's own text is what shows); returns
// FALSE when that row was not painted.
inline constexpr UINT IGM_GETPAINTEDVALUE = WM_USER + 203;
inline constexpr const wchar_t* kGridClass = L"OrvexaInspector";

// The system's message font as a window at dpi shows it: the system's
// metrics are for the system's resolution, so its height is rescaled.
LOGFONTW MessageFontAt(int dpi);

// The editors of lists and texts that other parts of the editor provide;
// the main window fills them in. A row whose editor is not set opens
// nothing.
struct ItemEditors {
    // The action list editor, with its caption ("Actions (OnClick)").
    std::function<bool(HWND owner, const std::string& caption, model::TAuActions& list)>
        editActions;
    // The multi-line text editor.
    std::function<bool(HWND owner, const std::string& caption, std::string& text)> editText;
    // A page's menu bar or an object's popup menu.
    std::function<bool(HWND owner, std::vector<model::TMenuItem>& items)> editMenu;
    std::function<bool(HWND owner, std::vector<model::TStatusPanel>& panels)> editStatusPanels;
    std::function<bool(HWND owner, std::vector<model::TListColumn>& columns)> editListColumns;
    // Items of a ListBox or DropDownList: the object itself.
    std::function<bool(HWND owner, model::TAuObject& list)> editListItems;
    // Items of a ListView or the nodes of a TreeView: the object itself.
    std::function<bool(HWND owner, model::TAuObject& view)> editViewItems;
};

class Grid {
public:
    struct Events {
        // A value was applied to the subject.
        std::function<void(const Row&)> changed;
        // A value was refused; message says why.
        std::function<void(const std::string& message)> refused;
        // A row's "..." button was pressed.
        std::function<void(const Row&)> button;
        // A typed number was taken at a limit of its row; message says so.
        std::function<void(const std::string& message)> note;
    };

    Grid(HWND parent, Events events);
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    HWND Handle() const { return hwnd_; }
    // Shows the rows of subject. The rows stay where the pointer left them:
    // the same rows (another object of the kind, or the same subject again)
    // keep the current row and the scroll position; a row set that changed
    // for the same subject keeps the current row at its place on screen;
    // any other shows its first rows, the current row kept by label only
    // when it is among them.
    void Fill(const Subject& subject, std::vector<Row> rows);
    // Gives the keyboard focus to the current row's editor (the grid itself
    // for a row edited in a dialog), as after a click on the row.
    void FocusCurrent();
    void Clear();
    // Rewrites every value cell from the subject.
    void RefreshValues();
    // Applies the value being typed into a number or name cell. False when
    // it was refused (the cell then shows the value in effect again).
    bool Commit();
    const Subject& CurrentSubject() const { return subject_; }
    // Takes the fonts, row height and margins of a display at dpi (the
    // grid starts at its window's), lays the editors out again and repaints.
    void SetDpi(int dpi);
    // A value was refused and the edit has not taken the focus back yet:
    // a command started by the same click must not go on.
    bool Refused() const { return refused_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                     DWORD_PTR data);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Paint(HDC dc);
    int RowHeight() const { return rowHeight_; }
    // Pixels at the grid's resolution of a length at 96 DPI.
    int S(int v) const { return MulDiv(v, dpi_, 96); }
    void MakeFonts();
    void MeasureLabels();
    int LabelWidth() const;
    int VisibleRows() const;
    RECT ValueRect(int index) const;
    int RowAt(int y) const;
    // Makes index the current row (after ending the edit of the old one);
    // false when the old row's value was refused.
    bool Select(int index, bool focusEditor);
    void PlaceEditors();
    void ShowValue();
    void OnEditChange();
    void OnListChange();
    void ScrollTo(int top);
    void EnsureVisible(int index);

    HWND hwnd_ = nullptr, edit_ = nullptr, list_ = nullptr, button_ = nullptr;
    HFONT font_ = nullptr, bold_ = nullptr;
    Events events_;
    Subject subject_;
    std::vector<Row> rows_;
    // The value texts as last painted, by row; rows not painted are absent.
    std::vector<std::optional<std::string>> painted_;
    int current_ = -1;
    int top_ = 0;
    int rowHeight_ = 18;
    int dpi_ = 96;
    int labelsWidth_ = 0; // the widest label of the rows shown
    // Set while the grid writes into its editors itself, so the change
    // notifications this causes are not taken as typing.
    bool filling_ = false;
    bool committing_ = false;
    bool refused_ = false;
};

} // namespace orv::editor::inspector
