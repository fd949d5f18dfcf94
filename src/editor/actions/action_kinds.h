// What the action list editor knows about each action kind, with no window:
// the kinds offered in each context, the settings column text, the layout
// of the settings area per kind, the defaults a kind starts with, and the
// working copy of a list (rows copied through the record stream, with the
// records that do not copy kept as they were).
#pragma once

#include "editor/color_names.h"
#include "model/actions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::model {
class TAuObject;
}

namespace orv::editor::actions {

using model::TAuAction;
using model::TAuActions;

// Icon index of a kind in the editor's small image list.
int KindIcon(uint8_t code);
// Whether a kind may stand in the project's start and exit lists.
bool KindForProject(uint8_t code);
// The kinds of the kind selector, in the order it lists them.
const std::vector<uint8_t>& OfferedKinds(bool projectLevel);
// The code of a kind name (exact comparison), or -1.
int KindCodeFromName(const std::string& name);

// The eleven condition texts of IfThenElse; empty for any other code.
std::string ConditionText(int32_t code);
inline constexpr int kConditionCount = 11;

// The colour picker's palette picture, kPaletteWidth x kPaletteHeight: a
// frame of RGB (127, 128, 128) outside and RGB (1, 0, 0) inside it, hues
// from left to right, from full colour at the top to black at the bottom
// with a grey strip at the right. A click on either frame colour picks
// nothing.
inline constexpr int kPaletteWidth = 240, kPaletteHeight = 120;
int32_t PaletteColor(int x, int y);
bool IsPaletteFrame(int32_t color);

// The text of the list's "Settings" column for an action.
std::string SettingsText(const TAuAction& a);

// What a fresh action of a kind holds: every field reset (Number 1, no
// picture or font, empty nested lists), then the kind's own defaults.
TAuAction FreshAction(uint8_t code);

// ------------------------------------------------------------ the layout

// The field a control of the settings area edits.
enum class Field : uint8_t { None, Param1, Param2, Param3, Flag, Number, Then, Else };

// How a row shows its value.
enum class Box : uint8_t {
    None,     // row unused (disabled)
    Text,     // editable text box
    List,     // drop-down list without free text
    Display,  // read-only box filled by the row's button
    Actions,  // "[Actions]" or "[None]" of a nested list
    Disabled, // caption shown, everything disabled
};

// Where a list's entries come from.
enum class Choices : uint8_t {
    None,
    Pages,        // the project's page names, stored as text
    Objects,      // the page's objects of the row's kinds, stored as path
    Players,      // the three sound players, stored as text
    CloseAfter,   // "Never", "500" .. "300000", stored in Number
    FalseTrue,    // "False", "True", stored in Flag
    Alpha,        // "0" .. "100", stored in Number
    WindowState,  // "Normal", "Minimized", "Maximized", stored in Number
    MessageIcons, // the five ShowMessage boxes, stored in Number and Param3
    ObjectItems,  // the chosen object's items (index - text), in Number
};

// What a row's button does.
enum class Tool : uint8_t {
    None,
    ProjectFile,       // file chooser relative to the project folder
    ProjectFolder,     // folder chooser below the project folder
    ObjectPicker,      // the object picker on the row's list
    TextEditor,        // the text editor on Param1
    PictureEditor,     // a picture file for Picture
    FontDialog,        // the font dialog on Font
    ColorPicker,       // the colour picker on Number
    SlideShowSettings, // the slide-show settings on Param1
    CopyFileSettings,  // the copy-file settings on Param1
    Condition,         // the condition dialog
    NestedThen,        // a nested editor on ThenActions
    NestedElse,        // a nested editor on ElseActions
};

// Display boxes of rows that show something computed.
enum class Show : uint8_t { None, PictureName, FontName, ColorName, SettingsMark, Condition };

struct RowLayout {
    const char* caption = nullptr; // null: the row keeps its neutral caption
    Box box = Box::None;
    Field field = Field::None;
    Choices choices = Choices::None;
    uint64_t objectKinds = 0;  // bit n: object kind n is listed
    bool statusPanels = false; // also list the page's status bar panels
    Show show = Show::None;
    Tool button = Tool::None;
    const char* buttonCaption = "Select...";
    const char* filter = nullptr;        // file chooser filter
    const char* nestedCaption = nullptr; // caption of a nested editor
};

struct KindLayout {
    RowLayout rows[3];                  // rows 2, 3 and 4 of the area
    const char* checkCaption = nullptr; // null: the check box stays disabled
    bool checkEnabled = false;
    // ShowMessage's second nested list ("NO Actions...").
    const char* extraButton = nullptr;
    const char* extraCaption = nullptr;
};

const KindLayout& LayoutOf(uint8_t code);

// The neutral captions every layout starts from.
inline constexpr const char* kRow2Caption = "File Name:";
inline constexpr const char* kRow3Caption = "Parameter:";
inline constexpr const char* kRow4Caption = "Default Directory:";
inline constexpr const char* kCheckCaption = "Option";

// Entries of the fixed lists.
const std::vector<std::string>& FixedChoices(Choices c);
// Index of the fixed-list entry that shows a stored action, or -1.
int FixedChoiceIndex(Choices c, const TAuAction& a);
// Stores fixed-list entry index into the action.
void StoreFixedChoice(Choices c, int index, TAuAction& a);

// The page's objects of the kinds in mask, depth first, by path; then, when
// statusPanels, one "StatusBar - Panel[i]" per panel.
std::vector<std::string> ObjectChoices(const model::TAuObject* root, uint64_t mask,
                                       bool statusPanels, int panelCount);
// The items of an object for the item index lists ("0 - First", ...);
// empty unless the object is a list box, drop-down list or list view.
std::vector<std::string> ObjectItemChoices(const model::TAuObject* obj);
bool HasItemList(const model::TAuObject* obj);

// Field access by name.
std::string GetField(const TAuAction& a, Field f);
void SetField(TAuAction& a, Field f, const std::string& v);

// ------------------------------------------------------ the working copy

// One row of the editor: its action, or for a record that could not be
// copied, the caller's record kept untouched.
struct ActionRow {
    TAuAction action;
    bool unreadable = false;
};

// Copies every action through the record writer and reader, as the editor
// does when it opens. A record that does not come back whole stays as it
// was, marked unreadable, and its position (from 0) goes to unreadable.
std::vector<ActionRow> LoadRows(const TAuActions& list, std::vector<int>* unreadable);
// The list handed back: the rows in order; an unreadable row goes back as
// the record it was.
TAuActions CommitRows(const std::vector<ActionRow>& rows);
// "These actions could not be read and are kept as they were: 2 (GoToPage), 5 (ShowImage)."
std::string UnreadableMessage(const TAuActions& list, const std::vector<int>& positions);

// ----------------------------------------------- the parameter strings

// LaunchSlideShow settings: nine fields each followed by 0x01.
struct SlideShowSettings {
    std::string folder;
    bool loop = true;
    int style = 0;      // 0 random, 1..150 an effect
    int imageStyle = 3; // Normal, Center, Stretch, ShrinkFit, EnlargeFit
    int step = 4;       // 1..99 %
    int stepDelay = 50; // 1..9999 ms
    int interval = 2;   // 0..99 s
    int32_t backColor = 0;
    std::string music;
};
// Reads the fields present (those before the first missing separator). A
// numeric field that is not a whole number in its range keeps its default;
// its name goes to reset ("Step (%)", ...).
SlideShowSettings ParseSlideShow(const std::string& text, std::vector<std::string>* reset);
std::string FormatSlideShow(const SlideShowSettings& s);

// CopyFile settings: ten fields each followed by 0x01.
struct CopyFileSettings {
    std::string source;
    std::string target;
    bool overwrite = false;
    bool showMessage = true;
    std::string caption = "Copy File";
    std::string message = "Copy file/folder to your hard disk then open file, continue?";
    // As stored: "0" an OK box, "1" a YES/NO box; any other stored value is
    // kept until the user chooses an entry.
    std::string messageType = "1";
    std::string fileToOpen;
    std::string parameters;
    std::string startDirectory = "\\";
};
CopyFileSettings ParseCopyFile(const std::string& text);
// Writes all ten fields, the texts trimmed.
std::string FormatCopyFile(const CopyFileSettings& s);
// The entry of the two-entry list ("OK", "YES/NO") for a stored message
// type, or -1 when the value names neither.
int MessageTypeEntry(const std::string& stored);

// Leading and trailing blanks removed.
std::string Trim(const std::string& s);
// A whole decimal number (optional sign) in [lo, hi]; false otherwise.
bool ParseIntIn(const std::string& s, int lo, int hi, int& out);

} // namespace orv::editor::actions
