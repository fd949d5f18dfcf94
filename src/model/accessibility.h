// What a screen reader meets on a page: for each object its name, its role
// and what its default action is called, the objects a keyboard reaches in
// order, and the contrast of text against what is behind it (WCAG 2
// relative luminance). The player's accessible objects and the editor's
// accessibility check both answer from here.
#pragma once

#include "model/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::model {

// The roles a page object takes (each maps to one Active Accessibility
// role in the player).
enum class AccessibleRole : uint8_t {
    PushButton,
    Link,
    StaticText,
    Graphic,
    List,
    Outline,
    Table,
    EditText,
    PageTabList,
    PageTab,
    CheckButton,
    RadioButton,
    Grouping,
    Pane,
    Animation, // media, slide shows
};
const char* RoleText(AccessibleRole role);

struct AccessibleFacts {
    std::string name;
    AccessibleRole role = AccessibleRole::Pane;
    // "Press", "Jump", "Check" or empty when there is none.
    std::string defaultAction;
    // The Hint when the name comes from the object's own text (a hint that
    // is the name already is not said twice); empty otherwise.
    std::string description;
    // Has a click, double click or mouse list: a keyboard must reach it.
    bool hasActions = false;
    // Shows a picture and no text of its own.
    bool pictureOnly = false;
    // Where the name came from: its text, its Hint, or its object name.
    enum class Source : uint8_t { Text, Hint, ObjectName } source = Source::Text;
};

// The name, role and default action of an object. An object whose text
// shows on it (a button's or a panel's caption, a label) is named by that
// text; one without a text by its Hint, else by its object name as words.
// A panel, a picture or a text that answers a click is a push button.
AccessibleFacts DescribeObject(const TAuObject& object);

// An object name as words: "ExitButton" reads "Exit Button", "Button12"
// reads "Button 12", "HTMLPage" reads "HTML Page".
std::string ReadableName(const std::string& objectName);

// The objects a screen reader and the keyboard meet, in order: depth
// first through the page below root, a container before what it holds;
// hidden objects (and what they hold) left out unless withHidden.
std::vector<const TAuObject*> AccessibleOrder(const TAuObject& root, bool withHidden = false);

// A stored colour as 0x00RRGGBB: plain colours as they are, the system's
// colours at their usual values.
uint32_t ResolveColor(int32_t stored);
// WCAG 2 relative luminance of 0x00RRGGBB, 0 (black) to 1 (white).
double RelativeLuminance(uint32_t rgb);
// WCAG 2 contrast ratio of two colours (0x00RRGGBB), 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);
inline constexpr double kMinimumTextContrast = 4.5;

// The colour of an object's text and the colour behind it (its own when it
// paints a background, else the nearest container's that does); false for
// objects without text of their own colour.
bool TextColors(const TAuObject& object, uint32_t& text, uint32_t& back);

// For the system's high-contrast mode: every object whose text would
// stand below 4.5:1 against what is behind it takes whichever of the two
// system colours (text and window, 0x00RRGGBB) stands out more, drawn
// plainly (no gradient, texture or shadow of its own). Returns how many
// objects changed.
int UseSystemTextColors(TAuObject& root, uint32_t systemText, uint32_t systemWindow);

// Menu captions of one menu with an access key each: a caption that has
// none ("&" before a letter; "&&" is a plain "&") gets one before its first
// letter or digit that no other caption of the menu uses for its key.
// Separators ("-") and captions without a free letter stay as they are.
std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions);

// One finding of the accessibility check.
struct AccessibilityWarning {
    const TAuObject* object = nullptr;
    enum class Kind : uint8_t { NoName, LowContrast, PictureWithoutHint } kind = Kind::NoName;
    double contrast = 0; // for LowContrast
};
std::vector<AccessibilityWarning> CheckAccessibility(const TAuObject& root);
// The warning as the check lists it.
std::string WarningText(const AccessibilityWarning& w);

} // namespace orv::model
