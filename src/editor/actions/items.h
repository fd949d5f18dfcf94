// The rules of the item editors that need no window: fresh names among
// siblings, captions without their accelerator marks, widths typed as
// text, menu shortcuts as text, and a menu's items as the editor's working
// records (name and actions taken out of the item's hint).
#pragma once

#include "base/report.h"
#include "model/actions.h"
#include "model/kinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::editor::actions {

// base followed by the smallest N >= 1 that no name in siblings has
// (exact, case-sensitive comparison).
std::string FreshName(const std::string& base, const std::vector<std::string>& siblings);

// A caption without its accelerator marks: a single "&" goes, "&&" (a
// literal ampersand) stays as one "&".
std::string StripAccelerators(const std::string& caption);

// A width typed as text, brought into 1..9999; empty or non-numeric text
// keeps old.
int32_t WidthFromText(const std::string& text, int32_t old);

// Menu shortcuts: key code in the low byte, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt in the high bits. The 108 shortcuts the editor's list offers,
// in order ("Ctrl+A" .. "Shift+Alt+BkSp").
const std::vector<std::string>& ShortcutTexts();
std::string ShortcutToText(int16_t code);        // empty for 0 or an unknown code
int16_t TextToShortcut(const std::string& text); // 0 when the text names none

// One menu item as the menu editor holds it.
struct MenuRecord {
    std::string name;
    std::string caption;
    int16_t shortCut = 0;
    bool radioItem = false;
    uint8_t groupIndex = 0;
    bool enabled = true;
    bool isDefault = false;
    bool checked = false;
    bool autoCheck = false;
    bool visible = true;
    model::TPicture bitmap;
    model::TAuActions onClick;
    std::vector<MenuRecord> items;
    // The item's hint could not be decoded; it is written back unchanged
    // unless the item's actions are edited.
    bool hintDamaged = false;
    std::string hint;
};

// The editor's records of a menu; damaged hints are counted in damaged.
std::vector<MenuRecord> MenuToRecords(const std::vector<model::TMenuItem>& items, int* damaged);
// The menu built back from the records. Reports 5501 through r when an
// action list cannot be encoded; false then.
bool RecordsToMenu(const std::vector<MenuRecord>& records, std::vector<model::TMenuItem>& out,
                   Reporter& r);
// A fresh record named with base "MenuItem" among siblings.
MenuRecord NewMenuRecord(const std::vector<MenuRecord>& siblings);

// A tree node's children list (the items its associated list view shows)
// kept in step when a child node is added: an empty list of a node that
// already had children first gets one entry per existing child, with its
// caption; then an entry with the new child's caption is appended.
void AddChildEntry(model::TListViewItem& node, const std::vector<std::string>& childCaptions,
                   const std::string& newCaption);
// The entry at a deleted child's former position goes too, when the list is
// that long.
void RemoveChildEntry(model::TListViewItem& node, size_t position);

} // namespace orv::editor::actions
