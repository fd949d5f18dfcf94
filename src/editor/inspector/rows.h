// The rows of the property inspector as one table: for the project, a page
// and each of the 35 kinds, every row's label, editor, limits, list entries
// (each mapped by name to its stored number), how its value reads and
// writes, and what the editor refreshes after a change. No window here:
// the grid shows these rows and hands typed text back to ApplyCellText.
#pragma once

#include "editor/color_names.h"
#include "model/project.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::editor::inspector {

// How a row's cell is edited.
enum class Editor : uint8_t {
    Text,       // typed, applied on every change
    Number,     // typed decimal integer, applied when the cell is left
    List,       // picked from the row's entries
    Dialog,     // read-only, a button opens the row's dialog
    TextDialog, // typed, and a button opens a picker
};

// The dialog a row's button opens.
enum class Dialog : uint8_t {
    None,
    Font,
    Color,
    Picture,
    Text,         // the multi-line text editor
    RichText,     // the rich text editor
    ListItems,    // items of ListBox, DropDownList
    ViewItems,    // items of ListView, TreeView
    Columns,      // ListView report columns
    MenuBar,      // the page's menu bar
    StatusPanels, // the page's status bar panels
    PopupMenu,    // an object's popup menu
    Cursor,
    AddTabSheet,
    Actions,
    Folder,    // a folder below the project folder
    File,      // a project file, all files
    FlashFile, // a project file, Flash movies first
    FileInfo,  // the launcher's file information
    CDIcon,    // autorun.ico
};

// What the editor does after a row's value changed.
enum class Refresh : uint8_t {
    None,     // stored in the record only
    Control,  // the object's control re-reads its block; the design view repaints
    Shared,   // the control takes the record's shared properties (bounds,
              // alignment, enabled state, cursor, hint), then as Control
    Frame,    // the page's window settings: the design frame is rebuilt
    PageRoot, // the page root's control re-reads its block
    TreeText, // the name shown in the page tree changed
    Project,  // a project setting; nothing to redraw
    Rows,     // the rows themselves follow the value: the inspector is refilled
};

// Groups of rows; a group's first row carries the group's icon.
enum class Section : uint8_t {
    Own,
    Common,
    Cursor,
    Geometry,
    Events,
    Select,
    MenuStatus,
    Background,
    Alpha,
    TextEffect,
    HotEffect,
    UserPassword,
};

// What the rows read and write: the project, a page (its record and its
// index) or an object of the loaded page.
struct Subject {
    model::TAuProject* project = nullptr;
    int pageIndex = -1;
    model::TPageRecord* page = nullptr;
    model::TAuObject* object = nullptr;
};

struct ListEntry {
    std::string text;
    int64_t value;
};

struct Row {
    std::string label;
    Editor editor = Editor::Text;
    Dialog dialog = Dialog::None;
    Section section = Section::Own;
    Refresh refresh = Refresh::Control;
    // A name: checked when the cell is left, not at every key.
    bool isName = false;
    std::optional<int64_t> min, max;
    // A limit that follows the subject (ScrollText's FadeHeight).
    std::function<std::optional<int64_t>(const Subject&)> maxOf;
    // What the stored field holds: a number beyond it is refused, not
    // wrapped (the default is a 32-bit field).
    int64_t storedMin = INT32_MIN, storedMax = INT32_MAX;
    std::vector<ListEntry> entries;

    // Text rows (and the value text of some dialog rows).
    std::function<std::string(const Subject&)> getText;
    std::function<void(const Subject&, const std::string&)> setText;
    // Number, list and colour rows.
    std::function<int64_t(const Subject&)> getNumber;
    std::function<void(const Subject&, int64_t)> setNumber;
    // Dialog rows, by what they edit.
    std::function<model::TFont*(const Subject&)> font;
    std::function<model::TPicture*(const Subject&)> picture;
    std::function<model::TAuActions*(const Subject&)> actions;
    std::function<std::string*(const Subject&)> string; // text, rich text, folder, file
};

// The rows of the selection, in the order shown.
std::vector<Row> ProjectRows();
std::vector<Row> PageRows();
std::vector<Row> ObjectRows(const model::TAuObject& object);
std::vector<Row> RowsFor(const Subject& s);

// The text a row's value cell shows.
std::string ValueText(const Row& row, const Subject& s);

// The caption of an event row's action list editor: "Actions (OnClick)".
std::string ActionsCaption(const Row& row);

enum class Outcome { Unchanged, Changed, Refused };
struct ApplyResult {
    Outcome outcome = Outcome::Unchanged;
    std::string message; // why it was refused
    // A number beyond the row's limits was taken at the nearest one:
    // "Width is at most 8192".
    std::string note;
};

// Applies the text of a row's cell: text rows store it (names checked),
// number rows parse and clamp it, list rows store the number of the entry
// with exactly that text (another text changes nothing).
ApplyResult ApplyCellText(const Row& row, const Subject& s, const std::string& text);

// The effective limits of a number row for the subject.
std::optional<int64_t> MaxOf(const Row& row, const Subject& s);

// A decimal integer with an optional sign and blanks around it; nothing
// else. False when the text is not one or lies beyond 64 bits.
bool ParseDecimal(const std::string& text, int64_t& value);

// The message of a number that does not parse.
std::string InvalidValueText(const std::string& text);

// Why a name is refused, or empty when it may be used. Objects: not empty,
// no " - " (paths join names with it), no sibling of the same name. Pages:
// not empty, no other page of the same name.
std::string CheckObjectName(const model::TAuObject& object, const std::string& name);
std::string CheckPageName(const model::TAuProject& project, int index, const std::string& name);

// The Panel's one "Border" list over its two stored bytes (the platform
// border and the painted border): the entries in order, and the entry of
// the stored pair and back.
extern const char* const kPanelBorderNames[8];
int PanelBorderIndex(uint8_t standard, uint8_t painted);
void SetPanelBorder(int index, uint8_t& standard, uint8_t& painted);

// Object bounds: a size of at least 2 and at most what a drawn object can
// allocate on a side.
inline constexpr int64_t kMinObjectSize = 2;
inline constexpr int64_t kMaxObjectSize = 8192;

} // namespace orv::editor::inspector
