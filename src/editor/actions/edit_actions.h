// The action list editor and its parameter dialogs, as the inspector rows
// and the item editors open them. Every dialog is modal, works on a copy
// of what it is given and hands the copy back only when closed with OK
// after a change; Cancel, Escape and the close box change nothing.
#pragma once

#include "model/actions.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::model {
class TAuObject;
struct TAuProject;
struct TListColumn;
} // namespace orv::model

namespace orv::editor::actions {

// What the editor offers while editing one list.
struct ActionEditContext {
    const model::TAuProject* project = nullptr; // its page names fill the page lists
    std::string projectFolder;                  // file and folder choosers start here
    const model::TAuObject* pageRoot = nullptr; // its objects fill the object lists
    int statusPanelCount = 0;                   // the page's status bar panels
    bool projectLevel = false; // the project's start and exit lists (and what nests in them)
};

// The action list editor. caption is the window's caption ("Actions
// (OnClick)"); the dialog opens at left, top when both are non-zero, else
// centred. True, with actions replaced, only after OK with a change.
// Actions whose records do not copy are named in a message when the dialog
// opens and are kept as they were unless the user deletes them.
bool EditActions(HWND owner, const ActionEditContext& ctx, model::TAuActions& actions,
                 const std::string& caption = "Actions", int left = 0, int top = 0);

// The condition of an IfThenElse action (Number and Param1..Param3).
bool EditCondition(HWND owner, const ActionEditContext& ctx, model::TAuAction& action);
// The parameter strings of LaunchSlideShow and CopyFile.
bool EditSlideShowSettings(HWND owner, const ActionEditContext& ctx, std::string& settings);
bool EditCopyFileSettings(HWND owner, const ActionEditContext& ctx, std::string& settings);
// The object picker: the chosen index on OK, current otherwise.
int PickObject(HWND owner, const std::vector<std::string>& names, int current);
// The colour picker: true when OK was pressed on another colour.
bool PickColor(HWND owner, int32_t& color);
// The multi-line text editor.
bool EditText(HWND owner, std::string& text);

// ------------------------------------------------------- item editors

// The menu editor ("Menu Editor") on a page's menu bar or an object's popup
// menu. Items added get fresh names among their siblings; each item's
// OnClick list opens in the action list editor.
bool EditMenuItems(HWND owner, const ActionEditContext& ctx, std::vector<model::TMenuItem>& items);
// The status bar panel editor and the list view column editor: captions,
// alignments and widths (a width that is not a number keeps the old one).
bool EditStatusPanels(HWND owner, std::vector<model::TStatusPanel>& panels);
bool EditListColumns(HWND owner, std::vector<model::TListColumn>& columns);
// The item editors of ListBox and DropDownList objects ("List Item
// Editor") and of ListView and TreeView objects ("ListView Item Editor",
// "TreeView Item Editor"): captions, icons, the two action lists of each
// item, sub-items of list view items, nested tree nodes. False at once for
// objects of other kinds.
bool EditListItems(HWND owner, const ActionEditContext& ctx, model::TAuObject& object);
bool EditViewItems(HWND owner, const ActionEditContext& ctx, model::TAuObject& object);

} // namespace orv::editor::actions
