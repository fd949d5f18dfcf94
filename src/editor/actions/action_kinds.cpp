/*
 * Describes each action kind for the action editor: its icon, the editing rows it shows and which
 * field each edits, its fixed choice lists, a one-line summary, and the values a new action starts
 * with. A table of row layouts, built on first use and indexed by kind code, drives the editor.
 * FixedChoiceIndex and StoreFixedChoice translate in both directions between a list index and the
 * action's fields. It also makes a working copy of an action list by writing and reading back each
 * stored record, and packs and unpacks the slide show and copy file settings as fields that each
 * end in the 0x01 character.
 */
#include "editor/actions/action_kinds.h"

#include "base/report.h"
#include "base/stream.h"
#include "model/kinds.h"
#include "model/object.h"

#include <array>
#include <initializer_list>

namespace orv::editor::actions {

using model::TAuObject;
using model::TAuObjectKind;

namespace {

// One entry per action kind code, read by KindIcon.
constexpr int kIcons[model::kActionKindCount] = {
    44, 44, 44, 44, 44, 2,  44, 46, 46, 2,  2,  2,  2,  2,  2,  2,  //  0..15
    2,  24, 24, 24, 24, 24, 24, 24, 24, 47, 47, 47, 47, 47, 47, 47, // 16..31
    48, 45, 45, 45, 2,  49, 49, 49, 49, 49, 49, 49, 49, 24, 24, 24, // 32..47
};

// The position of each text is the condition code that ConditionText looks up from an action's
// Number.
const char* const kConditions[kConditionCount] = {
    "File exists",
    "File does not exist",
    "Directory exists",
    "Directory does not exist",
    "There is viewer for file type",
    "There is no viewer for file type",
    "Windows 2000 or later",
    "Windows XP or later",
    "Windows Vista or later",
    "Object or it's item is selected (checked)",
    "Object or it's item is not selected (Unchecked)",
};

// Sets bit c for each object kind code c; for example, {0, 2, 3, 4} gives 0b11101, which is 29.
// Codes must stay below 64.
constexpr uint64_t Kinds(std::initializer_list<int> codes) {
    uint64_t m = 0;
    for (int c : codes)
        m |= uint64_t{1} << c;
    return m;
}
// The low kKindCount bits are set, one per object kind; AllBut clears the listed codes, so
// AllBut({2}) admits every kind except code 2.
constexpr uint64_t kAllKinds = (uint64_t{1} << model::kKindCount) - 1;
constexpr uint64_t AllBut(std::initializer_list<int> codes) {
    return kAllKinds & ~Kinds(codes);
}

// File dialog filters: description and pattern pairs joined by '|'.
constexpr const char* kAllFiles = "All (*.*)|*.*";
constexpr const char* kSoundFiles =
    "All (*.*)|*.*|wav (*.wav)|*.wav|mid (*.mid)|*.mid|mp3 (*.mp3)|*.mp3";
constexpr const char* kPictureFiles =
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;"
    "*.ico;*.emf;*.wmf|Portable Network Graphics (*.png)|*.png|GIF Image (*.gif)|*.gif|JPEG "
    "Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons "
    "(*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
constexpr const char* kObjectFiles = "Orvexa Object (*.aeo)|*.aeo";

// Each row builder starts from a default RowLayout and sets only the fields its box kind uses.
RowLayout TextRow(const char* caption, Field f, Tool b = Tool::None, const char* filter = nullptr) {
    RowLayout r;
    r.caption = caption;
    r.box = Box::Text;
    r.field = f;
    r.button = b;
    r.filter = filter;
    return r;
}

RowLayout ListRow(const char* caption, Field f, Choices c) {
    RowLayout r;
    r.caption = caption;
    r.box = Box::List;
    r.field = f;
    r.choices = c;
    return r;
}

// An object list limited to the kinds set in the kinds mask, with a picker button; panels makes
// ObjectChoices also add status panel entries.
RowLayout ObjectRow(const char* caption, Field f, uint64_t kinds, bool panels = false) {
    RowLayout r = ListRow(caption, f, Choices::Objects);
    r.objectKinds = kinds;
    r.statusPanels = panels;
    r.button = Tool::ObjectPicker;
    return r;
}

RowLayout DisplayRow(const char* caption, Show s, Tool b) {
    RowLayout r;
    r.caption = caption;
    r.box = Box::Display;
    r.show = s;
    r.button = b;
    return r;
}

// The field decides whether the button opens the Then or the Else nested action list.
RowLayout NestedRow(const char* caption, Field f, const char* nested) {
    RowLayout r;
    r.caption = caption;
    r.box = Box::Actions;
    r.field = f;
    r.button = f == Field::Then ? Tool::NestedThen : Tool::NestedElse;
    r.nestedCaption = nested;
    return r;
}

// Kinds never named here keep a default KindLayout. Rows are positional, so StopSound sets only
// rows[1] and its rows[0] stays default.
std::array<KindLayout, model::kActionKindCount> BuildLayouts() {
    using K = model::TAuActionKind;
    std::array<KindLayout, model::kActionKindCount> t{};
    auto at = [&](K k) -> KindLayout& { return t[static_cast<int>(k)]; };

    at(K::OpenRunFile).rows[0] = TextRow("File Name:", Field::Param1, Tool::ProjectFile, kAllFiles);
    at(K::OpenRunFile).rows[1] = TextRow("Parameter:", Field::Param2);
    at(K::OpenRunFile).rows[2] = TextRow("Default Directory:", Field::Param3, Tool::ProjectFolder);
    at(K::OpenRunFile).checkCaption = "Wait for the process to finish executing";
    at(K::OpenRunFile).checkEnabled = true;
    at(K::VisitWebsite).rows[0] = TextRow("Website URL:", Field::Param1);
    at(K::SendEmail).rows[0] = TextRow("Email Address:", Field::Param1);
    at(K::PrintDocument).rows[0] =
        TextRow("File Name:", Field::Param1, Tool::ProjectFile, kAllFiles);
    at(K::Browse).rows[0] = TextRow("Folder Name:", Field::Param1, Tool::ProjectFolder);

    at(K::PlaySound).rows[0] = TextRow("File Name:", Field::Param1, Tool::ProjectFile, kSoundFiles);
    at(K::PlaySound).rows[1] = ListRow("Player:", Field::Param2, Choices::Players);
    at(K::PlaySound).checkCaption = "Loop";
    at(K::PlaySound).checkEnabled = true;
    at(K::StopSound).rows[1] = ListRow("Player:", Field::Param2, Choices::Players);

    for (K k : {K::ShowSubPage, K::ShowSubPageModal, K::ShowFullScreenBackground}) {
        at(k).rows[0] = ListRow("Page Name:", Field::Param1, Choices::Pages);
        at(k).rows[1] = ListRow("Close after (ms):", Field::Number, Choices::CloseAfter);
        at(k).checkCaption = "Press any key or click to close sub page";
        // The check box shows for all three kinds but is enabled only for the two sub page kinds.
        at(k).checkEnabled = k != K::ShowFullScreenBackground;
    }
    at(K::GoToPage).rows[0] = ListRow("Page Name:", Field::Param1, Choices::Pages);

    at(K::ShowLoginPage).rows[0] = ListRow("Page Name:", Field::Param1, Choices::Pages);
    at(K::SubmitLogin).rows[0] = ObjectRow("Container:", Field::Param1, Kinds({0, 2, 3, 4}));
    for (K k : {K::ShowLoginPage, K::SubmitLogin}) {
        at(k).rows[1] = NestedRow("Passed Actions:", Field::Then, "Actions (Login Passed)");
        at(k).rows[2] = NestedRow("Failed Actions:", Field::Else, "Actions (Login Failed)");
    }

    at(K::ObjectShowText).rows[0] = TextRow("Text:", Field::Param1, Tool::TextEditor);
    at(K::ObjectShowText).rows[0].buttonCaption = "Edit Text...";
    at(K::ObjectShowText).rows[1] =
        ObjectRow("Text Object:", Field::Param2,
                  Kinds({0, 2, 3, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 23, 29, 30, 31}), true);

    at(K::ObjectShowImage).rows[0] = DisplayRow("Image:", Show::PictureName, Tool::PictureEditor);
    at(K::ObjectShowImage).rows[0].filter = kPictureFiles;
    at(K::ObjectShowImage).rows[1] = ObjectRow("Image Object:", Field::Param2, Kinds({8, 14}));

    at(K::ObjectLoadFile).rows[0] =
        TextRow("File Name:", Field::Param1, Tool::ProjectFile, kAllFiles);
    at(K::ObjectLoadFile).rows[1] =
        ObjectRow("Object Name:", Field::Param2, Kinds({8, 14, 23, 24, 25, 26}));

    at(K::SetObjectFont).rows[0] = DisplayRow("Font:", Show::FontName, Tool::FontDialog);
    at(K::SetObjectFont).rows[1] =
        ObjectRow("Object:", Field::Param2, AllBut({2, 5, 7, 8, 10, 25, 26, 27, 28, 33, 34}));

    at(K::SetObjectBackColor).rows[0] =
        DisplayRow("BackColor:", Show::ColorName, Tool::ColorPicker);
    at(K::SetObjectBackColor).rows[1] = ObjectRow(
        "Object:", Field::Param2,
        Kinds({0, 3, 4, 5, 9, 10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31, 32}));

    for (K k : {K::SetObjectEnable, K::SetObjectVisible}) {
        at(k).rows[0] = ListRow("Value:", Field::Flag, Choices::FalseTrue);
        at(k).rows[1] = ObjectRow("Object:", Field::Param2, AllBut({2}));
    }
    at(K::SetObjectAlpha).rows[0] = ListRow("AlphaValue:", Field::Number, Choices::Alpha);
    at(K::SetObjectAlpha).rows[1] =
        ObjectRow("Object:", Field::Param2, Kinds({12, 13, 14, 15, 16}));

    // Covers every code from Play to StepLast inclusive, so those kinds must stay contiguous in
    // the enum.
    for (int k = static_cast<int>(K::Play); k <= static_cast<int>(K::StepLast); ++k)
        t[k].rows[0] = ObjectRow("Object:", Field::Param1, Kinds({26, 28}));
    at(K::DoSelectActions).rows[0] =
        ObjectRow("Object:", Field::Param1, Kinds({7, 17, 18, 19, 20, 30, 31}));

    at(K::SetWindowState).rows[0] = ListRow("Window State:", Field::Number, Choices::WindowState);
    at(K::ShowImage).rows[0] =
        TextRow("File Name:", Field::Param1, Tool::ProjectFile, kPictureFiles);
    at(K::LaunchMedia).rows[0] = TextRow("File Name:", Field::Param1, Tool::ProjectFile, kAllFiles);
    at(K::LaunchSlideShow).rows[0] =
        DisplayRow("Settings:", Show::SettingsMark, Tool::SlideShowSettings);
    at(K::CopyFile).rows[0] = DisplayRow("Settings:", Show::SettingsMark, Tool::CopyFileSettings);

    // ShowMessage's icon row is also the YES button, and extraButton adds a separate NO button
    // with its own nested caption.
    KindLayout& msg = at(K::ShowMessage);
    msg.rows[0] = TextRow("Message:", Field::Param1);
    msg.rows[1] = TextRow("Caption:", Field::Param2);
    msg.rows[2] = ListRow("Icon and Buttons:", Field::Number, Choices::MessageIcons);
    msg.rows[2].button = Tool::NestedThen;
    msg.rows[2].buttonCaption = "YES Actions...";
    msg.rows[2].nestedCaption = "Actions (Message YES)";
    msg.extraButton = "NO Actions...";
    msg.extraCaption = "Actions (Message NO)";

    at(K::IfThenElse).rows[0] = DisplayRow("If:", Show::Condition, Tool::Condition);
    at(K::IfThenElse).rows[1] = NestedRow("Then Actions:", Field::Then, "Actions (Then Do)");
    at(K::IfThenElse).rows[2] = NestedRow("Else Actions:", Field::Else, "Actions (Else Do)");

    at(K::LoadObjectFromFile).rows[0] =
        TextRow("File Name:", Field::Param1, Tool::ProjectFile, kObjectFiles);
    at(K::LoadObjectFromFile).rows[1] = ObjectRow("Object Name:", Field::Param2, AllBut({2}));

    for (K k : {K::SelectObjectOrItem, K::UnselectObjectOrItem})
        at(k).rows[0] = ObjectRow("Object:", Field::Param2, Kinds({17, 18, 19, 30, 31}));
    // Only SelectObjectOrItem gets the ItemIndex row; UnselectObjectOrItem has just the object
    // row.
    at(K::SelectObjectOrItem).rows[1] = ListRow("ItemIndex:", Field::Number, Choices::ObjectItems);
    return t;
}

// Walks depth first, adding each child's path before its descendants', and descends even into
// children the mask excludes, so matching objects nested inside them are still listed.
void ObjectsBelow(const TAuObject& o, uint64_t mask, std::vector<std::string>& out) {
    for (const auto& c : o.Children()) {
        if (mask & (uint64_t{1} << static_cast<int>(c->Kind())))
            out.push_back(model::ObjectPath(*c));
        ObjectsBelow(*c, mask, out);
    }
}

} // namespace

int KindIcon(uint8_t code) {
    // Codes beyond the table share a single fallback icon.
    return code < model::kActionKindCount ? kIcons[code] : 49;
}

bool KindForProject(uint8_t code) {
    for (uint8_t k : OfferedKinds(true))
        if (k == code)
            return true;
    return false;
}

// The order in all is the offering order, not code order (5 comes after 8, and 36 after 15);
// project holds the kinds offered at project level. Both lists are static and returned by
// reference.
const std::vector<uint8_t>& OfferedKinds(bool projectLevel) {
    static const std::vector<uint8_t> all = {0,  1,  2,  3,  4,  6,  7,  8,  5,  9,  10, 16,
                                             11, 12, 13, 14, 15, 36, 33, 34, 35, 32, 17, 18,
                                             19, 20, 21, 22, 23, 24, 45, 46, 47, 25, 26, 27,
                                             28, 29, 30, 31, 37, 38, 39, 40, 41, 42, 43, 44};
    static const std::vector<uint8_t> project = {0,  1,  2,  3,  4,  6,  7,  8,  9,
                                                 10, 16, 33, 39, 40, 41, 42, 43, 44};
    return projectLevel ? project : all;
}

int KindCodeFromName(const std::string& name) {
    // Linear search over every code; -1 when no kind name matches.
    for (int c = 0; c < model::kActionKindCount; ++c)
        if (name == model::ActionKindName(static_cast<uint8_t>(c)))
            return c;
    return -1;
}

std::string ConditionText(int32_t code) {
    // Codes outside the table give an empty string.
    return code >= 0 && code < kConditionCount ? kConditions[code] : "";
}

// The outermost ring and the ring inside it return the two frame colours that IsPaletteFrame
// recognises. Inside them, hue runs across the coloured part, the last 20 columns form a grey
// strip, and brightness falls from top to bottom.
int32_t PaletteColor(int x, int y) {
    const int32_t outer = model::color::Rgb(127, 128, 128), inner = model::color::Rgb(1, 0, 0);
    if (x <= 0 || y <= 0 || x >= kPaletteWidth - 1 || y >= kPaletteHeight - 1)
        return outer;
    if (x == 1 || y == 1 || x == kPaletteWidth - 2 || y == kPaletteHeight - 2)
        return inner;
    const int w = kPaletteWidth - 4, h = kPaletteHeight - 4;
    const int cx = x - 2, cy = y - 2;
    const int greyFrom = w - 20;
    // Brightness falls from the top row to the bottom one.
    const int level = 255 - cy * 255 / (h - 1);
    if (cx >= greyFrom)
        return model::color::Rgb(level, level, level);
    // Six hue sectors across the coloured part.
    const int pos = cx * 6 * 256 / greyFrom;
    const int sector = pos / 256, f = pos % 256;
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = 255, g = f;
        break;
    case 1:
        r = 255 - f, g = 255;
        break;
    case 2:
        g = 255, b = f;
        break;
    case 3:
        g = 255 - f, b = 255;
        break;
    case 4:
        r = f, b = 255;
        break;
    default:
        r = 255, b = 255 - f;
        break;
    }
    // Every channel is scaled by level, so the bottom row is black whatever the hue.
    return model::color::Rgb(r * level / 255, g * level / 255, b * level / 255);
}

bool IsPaletteFrame(int32_t color) {
    return color == model::color::Rgb(127, 128, 128) || color == model::color::Rgb(1, 0, 0);
}

// obj is the target object in brackets followed by a space; for SetObjectEnable with Param2
// "Button1" and Flag set, the result is "[Button1] True". Codes outside the kind range give an
// empty string, and other known kinds show Param1.
std::string SettingsText(const TAuAction& a) {
    using K = model::TAuActionKind;
    const std::string obj = "[" + a.Param2 + "] ";
    switch (static_cast<K>(a.Kind)) {
    case K::ClosePage:
    case K::Exit:
    case K::NextPage:
    case K::PreviousPage:
    case K::FirstPage:
    case K::LastPage:
    case K::SubmitLoginPage:
    case K::ApplicationMinimize:
    case K::ApplicationRestore:
        return "";
    case K::PlaySound:
        return a.Param2 + " " + a.Param1;
    case K::StopSound:
        return a.Param2;
    case K::ObjectShowText:
    case K::ObjectLoadFile:
    case K::ShowMessage:
    case K::LoadObjectFromFile:
        return obj + a.Param1;
    case K::ObjectShowImage:
        return obj + model::PictureDisplayName(a.Picture);
    case K::SetObjectFont:
        return obj + a.Font.Name;
    case K::SetObjectBackColor:
        return obj + ColorName(a.Number);
    case K::SetObjectEnable:
    case K::SetObjectVisible:
        return "[" + a.Param2 + (a.Flag ? "] True" : "] False");
    case K::SetObjectAlpha:
        return obj + std::to_string(a.Number);
    case K::SetWindowState:
        // Numbers other than 0, 1 and 2 give an empty summary.
        return a.Number == 0   ? "Normal"
               : a.Number == 1 ? "Minimized"
               : a.Number == 2 ? "Maximized"
                               : "";
    case K::LaunchSlideShow:
    case K::CopyFile:
        return "Settings";
    case K::IfThenElse:
        return ConditionText(a.Number) + " " + a.Param1 + " " + a.Param2;
    case K::SelectObjectOrItem:
    case K::UnselectObjectOrItem:
        return "[" + a.Param2 + "]";
    default:
        return a.Kind < model::kActionKindCount ? a.Param1 : "";
    }
}

// Only the listed kinds start from non-default values; the player text matches the first Players
// entry, so FixedChoiceIndex shows index 0 for it.
TAuAction FreshAction(uint8_t code) {
    using K = model::TAuActionKind;
    TAuAction a;
    a.Kind = code;
    switch (static_cast<K>(code)) {
    case K::ObjectShowImage:
        a.SetPicture(model::TPicture{});
        break;
    case K::SetObjectFont:
        a.SetFont(model::TFont{});
        break;
    case K::SetObjectBackColor:
        a.Number = model::color::kWhite;
        break;
    case K::SetWindowState:
    case K::SetObjectAlpha:
        a.Number = 0;
        break;
    case K::PlaySound:
    case K::StopSound:
        a.Param2 = "[DefaultPlayer1]";
        break;
    default:
        break;
    }
    return a;
}

const KindLayout& LayoutOf(uint8_t code) {
    // The table is built on the first call; codes at or beyond kActionKindCount get an empty
    // layout.
    static const auto table = BuildLayouts();
    static const KindLayout none{};
    return code < model::kActionKindCount ? table[code] : none;
}

// Returns static lists by reference; Objects, Pages and the other choices not listed here get the
// empty list.
const std::vector<std::string>& FixedChoices(Choices c) {
    static const std::vector<std::string> players = {"[DefaultPlayer1]", "[DefaultPlayer2]",
                                                     "[DefaultPlayer3]"};
    static const std::vector<std::string> close = {
        "Never", "500",   "700",   "1000",  "1500",  "2000",   "3000",   "5000",   "7000",  "10000",
        "15000", "20000", "30000", "50000", "70000", "100000", "150000", "200000", "300000"};
    static const std::vector<std::string> falseTrue = {"False", "True"};
    static const std::vector<std::string> alpha = [] {
        std::vector<std::string> v;
        for (int i = 0; i <= 100; ++i)
            v.push_back(std::to_string(i));
        return v;
    }();
    static const std::vector<std::string> states = {"Normal", "Minimized", "Maximized"};
    static const std::vector<std::string> icons = {"WARNING [OK]", "INFORMATION [OK]", "STOP [OK]",
                                                   "QUESTION\t[YES,NO]",
                                                   "QUESTION\t[YES,NO,CANCEL]"};
    static const std::vector<std::string> none;
    switch (c) {
    case Choices::Players:
        return players;
    case Choices::CloseAfter:
        return close;
    case Choices::FalseTrue:
        return falseTrue;
    case Choices::Alpha:
        return alpha;
    case Choices::WindowState:
        return states;
    case Choices::MessageIcons:
        return icons;
    default:
        return none;
    }
}

// -1 means no entry matches the action. For CloseAfter, a Number of 5 gives 0 ("Never"), 3000
// gives 6, and 2500 gives -1; an unmatched player falls back to 0.
int FixedChoiceIndex(Choices c, const TAuAction& a) {
    const auto& list = FixedChoices(c);
    switch (c) {
    case Choices::Players:
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == a.Param2)
                return static_cast<int>(i);
        return 0;
    case Choices::CloseAfter: {
        if (a.Number <= 10)
            return 0;
        const std::string n = std::to_string(a.Number);
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i] == n)
                return static_cast<int>(i);
        return -1;
    }
    case Choices::FalseTrue:
        return a.Flag ? 1 : 0;
    case Choices::Alpha:
    case Choices::WindowState:
    case Choices::MessageIcons:
        // The stored Number is the index itself, provided it lies within the list.
        return a.Number >= 0 && a.Number < static_cast<int32_t>(list.size()) ? a.Number : -1;
    default:
        return -1;
    }
}

// Indexes outside the list leave the action unchanged. Choosing "Never" stores 1, which
// FixedChoiceIndex reads back as index 0 because it is at most 10. MessageIcons also keeps the
// entry's text in Param3.
void StoreFixedChoice(Choices c, int index, TAuAction& a) {
    const auto& list = FixedChoices(c);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    switch (c) {
    case Choices::Players:
        a.Param2 = list[index];
        break;
    case Choices::CloseAfter:
        if (index == 0) {
            a.Number = 1;
        } else {
            int v = 0;
            if (ParseIntIn(list[index], 0, 2147483647, v))
                a.Number = v;
        }
        break;
    case Choices::FalseTrue:
        a.Flag = index == 1;
        break;
    case Choices::Alpha:
    case Choices::WindowState:
        a.Number = index;
        break;
    case Choices::MessageIcons:
        a.Number = index;
        a.Param3 = list[index];
        break;
    default:
        break;
    }
}

// The root itself is never listed; status panel paths follow all object paths, numbered from 0.
std::vector<std::string> ObjectChoices(const TAuObject* root, uint64_t mask, bool statusPanels,
                                       int panelCount) {
    std::vector<std::string> out;
    if (root)
        ObjectsBelow(*root, mask, out);
    if (statusPanels)
        for (int i = 0; i < panelCount; ++i)
            out.push_back(model::StatusPanelPath(i));
    return out;
}

// These three kinds are the ones whose props ObjectItemChoices reads items from.
bool HasItemList(const TAuObject* obj) {
    return obj &&
           (obj->Kind() == TAuObjectKind::ListBox || obj->Kind() == TAuObjectKind::DropDownList ||
            obj->Kind() == TAuObjectKind::ListView);
}

std::vector<std::string> ObjectItemChoices(const TAuObject* obj) {
    std::vector<std::string> out;
    // Entries are numbered from 0 in the order they are added, as in "0 - First".
    auto add = [&](const std::string& caption) {
        out.push_back(std::to_string(out.size()) + " - " + caption);
    };
    if (!obj)
        return out;
    if (const auto* p = obj->If<model::ListBoxProps>())
        for (const auto& i : p->Items)
            add(i.Caption);
    if (const auto* p = obj->If<model::DropDownListProps>())
        for (const auto& i : p->Items)
            add(i.Caption);
    if (const auto* p = obj->If<model::ListViewProps>())
        for (const auto& i : p->Items)
            add(i.Caption);
    return out;
}

std::string GetField(const TAuAction& a, Field f) {
    // Only the three text parameters are readable here; every other field gives an empty string,
    // and SetField ignores it.
    switch (f) {
    case Field::Param1:
        return a.Param1;
    case Field::Param2:
        return a.Param2;
    case Field::Param3:
        return a.Param3;
    default:
        return "";
    }
}

void SetField(TAuAction& a, Field f, const std::string& v) {
    switch (f) {
    case Field::Param1:
        a.Param1 = v;
        break;
    case Field::Param2:
        a.Param2 = v;
        break;
    case Field::Param3:
        a.Param3 = v;
        break;
    default:
        break;
    }
}

// ------------------------------------------------------ the working copy

std::vector<ActionRow> LoadRows(const TAuActions& list, std::vector<int>* unreadable) {
    // Gives one row per action, in list order. When the stored form fails to write or to read
    // back, the row keeps the original action, is flagged unreadable, and its 0-based position is
    // added to unreadable if that is given.
    std::vector<ActionRow> rows;
    rows.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // The copy goes through the stored form, so a record that would not
        // read back from a saved project shows up here rather than at the
        // next opening of the project.
        RecordingReporter quiet;
        MemoryStream m;
        ActionRow row;
        bool ok = model::WriteActionRecord(m, list[i], quiet);
        if (ok) {
            // Rewinds so the read starts at the record just written.
            m.Seek(0);
            ok = model::ReadActionRecord(m, row.action, quiet);
        }
        if (!ok) {
            row.action = list[i];
            row.unreadable = true;
            if (unreadable)
                unreadable->push_back(static_cast<int>(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Copies the actions back in row order; unreadable rows return the action as it was loaded.
TAuActions CommitRows(const std::vector<ActionRow>& rows) {
    TAuActions out;
    out.reserve(rows.size());
    for (const ActionRow& r : rows)
        out.push_back(r.action);
    return out;
}

std::string UnreadableMessage(const TAuActions& list, const std::vector<int>& positions) {
    std::string text = "These actions could not be read and are kept as they were:";
    for (size_t i = 0; i < positions.size(); ++i) {
        int p = positions[i];
        // Positions outside the list, or kinds without a name, are listed as "unknown kind";
        // positions are shown 1-based, so {0, 3} gives " 1 (…), 4 (…)." followed by the period.
        const char* name =
            p >= 0 && p < static_cast<int>(list.size()) ? model::ActionKindName(list[p].Kind) : "";
        text += i ? ", " : " ";
        text += std::to_string(p + 1) + " (" + (*name ? name : "unknown kind") + ")";
    }
    return text + ".";
}

// ----------------------------------------------- the parameter strings

std::string Trim(const std::string& s) {
    // Strips spaces, tabs, CR and LF from both ends; a string of only those characters gives an
    // empty string.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseIntIn(const std::string& s, int lo, int hi, int& out) {
    // Eleven characters allow a sign and ten digits, which the 64-bit accumulator holds without
    // overflow. A lone sign and any other character, including a space, are rejected, and lo and
    // hi are inclusive: "+7" in 0..100 gives 7, and "-42" fails.
    if (s.empty() || s.size() > 11)
        return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i == s.size())
        return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    if (neg)
        v = -v;
    if (v < lo || v > hi)
        return false;
    out = static_cast<int>(v);
    return true;
}

namespace {

// The fields of a composite text, each closed by 0x01; what follows the
// last separator is not a field.
std::vector<std::string> SplitFields(const std::string& text) {
    // For example, a, 0x01, b, 0x01, c gives "a" and "b"; text with no separator gives no fields.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t sep = text.find('\x01', start);
        if (sep == std::string::npos)
            return out;
        out.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
}

} // namespace

// Fields are positional: missing ones keep their defaults, and a number that fails its range keeps
// its default and, when reset is given, has its name added to reset.
SlideShowSettings ParseSlideShow(const std::string& text, std::vector<std::string>* reset) {
    SlideShowSettings s;
    const auto f = SplitFields(text);
    auto number = [&](size_t i, const char* name, int lo, int hi, int& target) {
        if (i >= f.size())
            return;
        int v = 0;
        if (ParseIntIn(f[i], lo, hi, v))
            target = v;
        else if (reset)
            reset->push_back(name);
    };
    if (f.size() > 0)
        s.folder = f[0];
    if (f.size() > 1)
        s.loop = f[1] == "Y";
    number(2, "Style", 0, 150, s.style);
    number(3, "ImageStyle", 0, 4, s.imageStyle);
    number(4, "Step (%)", 1, 99, s.step);
    number(5, "StepDelay (ms)", 1, 9999, s.stepDelay);
    number(6, "Interval", 0, 99, s.interval);
    if (f.size() > 7) {
        int v = 0;
        // The background colour accepts the whole int range, so only non-numeric text resets it.
        if (ParseIntIn(f[7], -2147483647 - 1, 2147483647, v))
            s.backColor = v;
        else if (reset)
            reset->push_back("Background Color");
    }
    if (f.size() > 8)
        s.music = f[8];
    return s;
}

// Every field, the last included, is followed by the separator, so SplitFields reads back all nine
// fields.
std::string FormatSlideShow(const SlideShowSettings& s) {
    const char sep = '\x01';
    std::string t;
    for (const std::string& v :
         {s.folder, std::string(s.loop ? "Y" : " "), std::to_string(s.style),
          std::to_string(s.imageStyle), std::to_string(s.step), std::to_string(s.stepDelay),
          std::to_string(s.interval), std::to_string(s.backColor), s.music}) {
        t += v;
        t += sep;
    }
    return t;
}

// Fields are positional, and missing trailing fields keep their defaults; the two flags are set
// only by the exact text "Y".
CopyFileSettings ParseCopyFile(const std::string& text) {
    CopyFileSettings s;
    const auto f = SplitFields(text);
    std::string* texts[] = {&s.source, &s.target};
    for (size_t i = 0; i < 2 && i < f.size(); ++i)
        *texts[i] = f[i];
    if (f.size() > 2)
        s.overwrite = f[2] == "Y";
    if (f.size() > 3)
        s.showMessage = f[3] == "Y";
    if (f.size() > 4)
        s.caption = f[4];
    if (f.size() > 5)
        s.message = f[5];
    if (f.size() > 6)
        s.messageType = f[6];
    if (f.size() > 7)
        s.fileToOpen = f[7];
    if (f.size() > 8)
        s.parameters = f[8];
    if (f.size() > 9)
        s.startDirectory = f[9];
    return s;
}

std::string FormatCopyFile(const CopyFileSettings& s) {
    const char sep = '\x01';
    std::string t;
    // Text fields are trimmed when written, not when parsed, so a round trip drops surrounding
    // whitespace.
    for (const std::string& v :
         {Trim(s.source), Trim(s.target), std::string(s.overwrite ? "Y" : " "),
          std::string(s.showMessage ? "Y" : " "), Trim(s.caption), Trim(s.message),
          Trim(s.messageType), Trim(s.fileToOpen), Trim(s.parameters), Trim(s.startDirectory)}) {
        t += v;
        t += sep;
    }
    return t;
}

// Only the exact texts "0" and "1" map to entries; anything else, including " 0", gives -1.
int MessageTypeEntry(const std::string& stored) {
    if (stored == "0")
        return 0;
    if (stored == "1")
        return 1;
    return -1;
}

} // namespace orv::editor::actions
