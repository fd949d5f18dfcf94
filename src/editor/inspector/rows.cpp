/*
 * Builds the inspector's rows for the project, for a page, or for an object of any kind. Each Row
 * holds closures that read and write one stored field of the subject they are given, with its
 * label, editor, dialog, limits, section and refresh. The builders layer on one another: list,
 * bool and colour rows are number rows with another editor. The OBJ, PROP, PAGE and ROOT macros
 * turn a member path into the reference those closures assign through. RowsFor picks the table by
 * what the subject holds, ValueText renders a cell from the subject, and ApplyCellText parses,
 * checks, clamps and stores typed text.
 */
#include "editor/inspector/rows.h"

#include "base/text.h"
#include "editor/dialogs/cursors.h"
#include "editor/numbers.h"
#include "transitions/effects.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

namespace orv::editor::inspector {

using model::TAuObject;
using model::TAuObjectKind;
using model::TFont;
using model::TPicture;

namespace {

using Entries = std::vector<ListEntry>;

// The list of a bool row: ApplyCellText matches the shown word to its value, and ValueText maps
// the value back. The Password and StayOnTop rows reuse it over non-bool fields, with getters that
// fold their field to 0 or 1.
const Entries kBool = {{"False", 0}, {"True", 1}};
// Alignment is stored 0 Left, 1 Right, 2 Center; Layout 0 Top, 1 Center,
// 2 Bottom, though the lists put Center last.
const Entries kAlignment = {{"Left", 0}, {"Right", 1}, {"Center", 2}};
// The order of the entries is the order of the drop-down, and each value is what is stored. So
// "Center" shows last but stores 1, and a stored Layout of 2 reads as "Bottom".
const Entries kLayout = {{"Top", 0}, {"Bottom", 2}, {"Center", 1}};
// The background gradients are stored with MiddleLeftRight before
// TopBottomMiddle.
const Entries kBackGradient = {
    {"None", 0},           {"TopBottom", 1},       {"BottomTop", 2},       {"LeftRight", 3},
    {"RightLeft", 4},      {"MiddleTopBottom", 5}, {"TopBottomMiddle", 7}, {"MiddleLeftRight", 6},
    {"LeftRightMiddle", 8}};
// Here Normal is stored as 0, unlike kTileFirstStyle below, where the same names carry other
// numbers. A row must be given the table that matches its field, or the cell names another style
// than the one stored.
const Entries kBackImageStyle = {{"Normal", 0}, {"Center", 1}, {"Stretch", 2}, {"Tile", 3}};
// The background-image style of texts, links and effect textures, with Tile stored as 0 and Normal
// as 3. For example, a stored 1 shows "Stretch" here, where kBackImageStyle would show "Center".
const Entries kTileFirstStyle = {{"Tile", 0}, {"Stretch", 1}, {"Center", 2}, {"Normal", 3}};
const Entries kScrollBar = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Both", 3}};
const Entries kViewStyle = {{"Icon", 0}, {"SmallIcon", 1}, {"List", 2}, {"Report", 3}};
// Used by ImageButton. FadeButton lists the same first five names with the same numbers but has no
// Stretch.
const Entries kImageLayout = {{"Left", 0},   {"Top", 1},    {"Right", 2},
                              {"Bottom", 3}, {"Center", 4}, {"Stretch", 5}};

// ------------------------------------------------------------ builders

template <class T> int64_t Wide(const T& v) {
    // Widens an integral, bool or enum field to the int64_t that Row's number closures pass
    // around; a bool gives 0 or 1.
    return static_cast<int64_t>(v);
}

// A row over a reference to a stored value: ref(subject) gives the value.
template <class Ref> Row TextRow(std::string label, Ref ref) {
    // ref must give a std::string& into the subject, since setText assigns through it. This
    // builder runs no checks: name checks are left to ApplyCellText through isName.
    Row r;
    r.label = std::move(label);
    r.editor = Editor::Text;
    // The accessor is captured by value, so the row keeps no reference to this builder's locals.
    r.getText = [ref](const Subject& s) { return std::string(ref(s)); };
    r.setText = [ref](const Subject& s, const std::string& v) { ref(s) = v; };
    return r;
}

// A number row over an integral field. min and max are the row's own limits, which ApplyCellText
// clamps to. storedMin and storedMax are the range of the field's type; a typed value beyond them
// is refused, so it never wraps.
template <class Ref>
Row NumberRow(std::string label, Ref ref, std::optional<int64_t> min = std::nullopt,
              std::optional<int64_t> max = std::nullopt) {
    Row r;
    r.label = std::move(label);
    r.editor = Editor::Number;
    r.min = min;
    r.max = max;
    // Widens whatever the field holds; for a bool field that is 0 or 1.
    r.getNumber = [ref](const Subject& s) { return Wide(ref(s)); };
    using Field = std::remove_cv_t<std::remove_reference_t<decltype(ref(std::declval<Subject>()))>>;
    // Only integral, non-bool fields take stored bounds from their type. A bool field, or a field
    // of another type, keeps the Row's own storedMin and storedMax.
    if constexpr (std::is_integral_v<Field> && !std::is_same_v<Field, bool>) {
        // For a signed type this is the type's minimum, e.g. -32768 for int16_t. For an unsigned
        // type it is 0.
        r.storedMin = std::max<int64_t>(std::numeric_limits<Field>::min(), INT64_MIN);
        // A uint64_t maximum does not fit int64_t, so it is capped at INT64_MAX before the cast.
        // For example, uint8_t gives 255 and int32_t gives 2147483647.
        r.storedMax =
            static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<Field>::max(), INT64_MAX));
    }
    // On the typed path, ApplyCellText has already checked v against storedMin and storedMax, so
    // for an integral field the cast keeps the value. List rows pass the chosen entry's value.
    r.setNumber = [ref](const Subject& s, int64_t v) {
        auto& field = ref(s);
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    };
    return r;
}

// A list row is a number row with the same getter, setter and stored bounds, whose cell text is
// looked up in entries. It gets no min or max, since only listed values can be chosen.
template <class Ref> Row ListRow(std::string label, Ref ref, Entries entries) {
    Row r = NumberRow(std::move(label), ref);
    r.editor = Editor::List;
    r.entries = std::move(entries);
    return r;
}

// A list of False and True over the field, so the cell shows one of those two words.
template <class Ref> Row BoolRow(std::string label, Ref ref) {
    return ListRow(std::move(label), ref, kBool);
}

// A colour is stored as a number. The row opens the colour dialog instead of taking typed digits,
// and ValueText shows it through ColorName.
template <class Ref> Row ColorRow(std::string label, Ref ref) {
    Row r = NumberRow(std::move(label), ref);
    r.editor = Editor::Dialog;
    r.dialog = Dialog::Color;
    return r;
}

// A font row has no number or text closures. It gives the dialog a pointer to the whole TFont, and
// ValueText shows that font's Name.
template <class Ref> Row FontRow(std::string label, Ref ref) {
    Row r;
    r.label = std::move(label);
    r.editor = Editor::Dialog;
    r.dialog = Dialog::Font;
    r.font = [ref](const Subject& s) -> TFont* { return &ref(s); };
    return r;
}

// typed makes it a TextDialog row. Either way, ValueText shows the picture's display name in
// brackets, because its Picture case comes before any text getter.
template <class Ref> Row PictureRow(std::string label, Ref ref, bool typed = false) {
    Row r;
    r.label = std::move(label);
    r.editor = typed ? Editor::TextDialog : Editor::Dialog;
    r.dialog = Dialog::Picture;
    r.picture = [ref](const Subject& s) -> TPicture* { return &ref(s); };
    return r;
}

// Exposes a pointer to the whole action list for the actions dialog. ValueText shows "[None]" or
// "[Actions]" depending on whether the list is empty.
template <class Ref> Row ActionsRow(std::string label, Ref ref, Section section) {
    Row r;
    r.label = std::move(label);
    r.editor = Editor::Dialog;
    r.dialog = Dialog::Actions;
    r.section = section;
    r.refresh = Refresh::None;
    r.actions = [ref](const Subject& s) -> model::TAuActions* { return &ref(s); };
    return r;
}

// A dialog row over a stored string (multi-line text, rich text).
template <class Ref> Row StringDialogRow(std::string label, Ref ref, Dialog dialog) {
    // A dialog row over a whole string with no getText, so ValueText shows "[Text]" or "[None]"
    // for Dialog::Text. A row that wants its own summary sets getText afterwards, as RichText
    // does.
    Row r;
    r.label = std::move(label);
    r.editor = Editor::Dialog;
    r.dialog = dialog;
    r.string = [ref](const Subject& s) -> std::string* { return &ref(s); };
    return r;
}

// A typed row with a picker (a file or a folder).
template <class Ref> Row PickerRow(std::string label, Ref ref, Dialog dialog) {
    // Starts as a text row, so the text can be typed and applied like any other, then adds the
    // string pointer for the picker dialog.
    Row r = TextRow(std::move(label), ref);
    r.editor = Editor::TextDialog;
    r.dialog = dialog;
    // The same accessor serves the typed text and the dialog, so both edit one stored string.
    r.string = [ref](const Subject& s) -> std::string* { return &ref(s); };
    return r;
}

// Takes the row by value and returns it, so it can wrap a builder call inline.
Row With(Row r, Refresh refresh) {
    r.refresh = refresh;
    return r;
}

// Accessors of the subject's parts.
TAuObject& Obj(const Subject& s) {
    // The subject must hold an object; RowsFor builds the object tables only when it does.
    return *s.object;
}
// The object's property block of type P, through the object's As. Each table calls it only with
// the P of the kind it is built for.
template <class P> P& Props(const Subject& s) {
    return s.object->As<P>();
}
// A RadioButton's block is a CheckBox's.
template <> model::CheckBoxProps& Props<model::CheckBoxProps>(const Subject& s) {
    // A RadioButton keeps a RadioButtonProps, which is returned here as a CheckBoxProps reference.
    // This lets one set of CheckBox rows serve both kinds.
    if (auto* radio = s.object->If<model::RadioButtonProps>())
        return *radio;
    return s.object->As<model::CheckBoxProps>();
}
// The subject's page record. RowsFor builds page rows only when it has a page with a root.
model::TPageRecord& Page(const Subject& s) {
    return *s.page;
}
// The page's root object, read as a panel. The page's background and font rows write to it, not to
// the page record.
model::PanelProps& RootPanel(const Subject& s) {
    return s.page->Root->As<model::PanelProps>();
}

// The parentheses around the member make decltype(auto) a reference to the stored field. Without
// them it would be a copy, and the setters would assign to a temporary.
#define OBJ(expr) [](const Subject& s) -> decltype(auto) { return (Obj(s).expr); }
// The same, for a member of the object's P block; P must match the object's kind.
#define PROP(P, expr) [](const Subject& s) -> decltype(auto) { return (Props<P>(s).expr); }
#define PAGE(expr) [](const Subject& s) -> decltype(auto) { return (Page(s).expr); }
// Reaches through the page's root panel, so it needs s.page->Root to be set, as RowsFor checks.
#define ROOT(expr) [](const Subject& s) -> decltype(auto) { return (RootPanel(s).expr); }

// ------------------------------------------------------------ row groups

void Append(std::vector<Row>& to, std::vector<Row> rows) {
    // Moves each row across, so its closures are not copied again.
    for (auto& r : rows)
        to.push_back(std::move(r));
}

// Align, Enabled, Visible and Locked. ObjectRows adds these after the kind's own rows for every
// object except a TabSheet.
std::vector<Row> CommonRows() {
    std::vector<Row> rows;
    // The entries are in display order with their stored numbers: Top is stored as 1 and Left as
    // 3, so a stored 4 shows "Right".
    rows.push_back(With(
        ListRow("Align", OBJ(Align),
                {{"None", 0}, {"Left", 3}, {"Top", 1}, {"Right", 4}, {"Bottom", 2}, {"Client", 5}}),
        Refresh::Shared));
    rows.push_back(With(BoolRow("Enabled", OBJ(Enabled)), Refresh::Shared));
    rows.push_back(With(BoolRow("Visible", OBJ(Visible)), Refresh::None));
    rows.push_back(With(BoolRow("Locked", OBJ(Locked)), Refresh::None));
    for (auto& r : rows)
        r.section = Section::Common;
    return rows;
}

// The cursor rows of an object (the page uses its root's).
std::vector<Row> CursorRows(TAuObject& (*target)(const Subject&)) {
    // target picks the object the rows act on. It is SelfObject for an object, and PageRootObject
    // for a page, whose cursor, hint and popup menu are kept on its root.
    std::vector<Row> rows;
    Row cursor;
    cursor.label = "Cursor";
    cursor.editor = Editor::Dialog;
    cursor.dialog = Dialog::Cursor;
    cursor.refresh = Refresh::Shared;
    // The cursor number is widened for the dialog, and ValueText shows it through CursorName.
    cursor.getNumber = [target](const Subject& s) { return Wide(target(s).Cursor); };
    cursor.setNumber = [target](const Subject& s, int64_t v) {
        // Stored as int16_t. ApplyCellText never calls this setter, since the row's editor is
        // Dialog.
        target(s).Cursor = static_cast<int16_t>(v);
    };
    rows.push_back(cursor);
    // A typed text row over the target's Hint. It is written as an explicit reference-returning
    // lambda because it goes through the captured target, which the macros can't use.
    Row hint =
        TextRow("Hint", [target](const Subject& s) -> std::string& { return target(s).Hint; });
    hint.refresh = Refresh::Shared;
    rows.push_back(hint);
    // No setter or pointer: the cell only says whether the popup menu has items, and editing goes
    // through the dialog named by Dialog::PopupMenu.
    Row popup;
    popup.label = "PopupMenu";
    popup.editor = Editor::Dialog;
    popup.dialog = Dialog::PopupMenu;
    popup.refresh = Refresh::None;
    popup.getText = [target](const Subject& s) {
        return std::string(target(s).PopupMenu.empty() ? "[None]" : "[Items]");
    };
    rows.push_back(popup);
    for (auto& r : rows)
        r.section = Section::Cursor;
    return rows;
}

TAuObject& SelfObject(const Subject& s) {
    return *s.object;
}
// A page's root; a page's cursor and event rows act on it.
TAuObject& PageRootObject(const Subject& s) {
    return *s.page->Root;
}

// Left and Top are limited only by their field's type. Width and Height are clamped to
// kMinObjectSize..kMaxObjectSize. All four are marked Shared.
std::vector<Row> GeometryRows() {
    std::vector<Row> rows;
    rows.push_back(NumberRow("Left", OBJ(Left)));
    rows.push_back(NumberRow("Top", OBJ(Top)));
    rows.push_back(NumberRow("Width", OBJ(Width), kMinObjectSize, kMaxObjectSize));
    rows.push_back(NumberRow("Height", OBJ(Height), kMinObjectSize, kMaxObjectSize));
    for (auto& r : rows) {
        r.section = Section::Geometry;
        r.refresh = Refresh::Shared;
    }
    return rows;
}

// The six event lists of target by index, labelled from kEventListNames[0..5]. i is captured by
// value, so each row keeps its own index.
std::vector<Row> EventRows(TAuObject& (*target)(const Subject&)) {
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(ActionsRow(
            model::kEventListNames[i],
            [target, i](const Subject& s) -> model::TAuActions& { return target(s).EventList(i); },
            Section::Events));
    return rows;
}

// Two actions rows for the select events of a block P with an Actions part. Here those are
// ImageButton and CheckBox (so RadioButton too).
template <class P> std::vector<Row> SelectRows() {
    return {ActionsRow("OnSelect", PROP(P, Actions.OnSelect), Section::Select),
            ActionsRow("SelectActions", PROP(P, Actions.SelectActions), Section::Select)};
}

// Alpha rows for blocks with a Fade part: percentages from 0 to 100, except the two steps, which
// start at 1.
template <class P> std::vector<Row> AlphaRows() {
    std::vector<Row> rows = {
        NumberRow("Alpha (%)", PROP(P, Fade.Alpha), 0, 100),
        BoolRow("Fade", PROP(P, Fade.Fade)),
        NumberRow("FadeInStep (%)", PROP(P, Fade.FadeInStep), 1, 100),
        NumberRow("FadeOutStep (%)", PROP(P, Fade.FadeOutStep), 1, 100),
        BoolRow("MouseAlphaEnabled", PROP(P, Fade.MouseAlphaEnabled)),
        NumberRow("MouseOverAlpha", PROP(P, Fade.MouseOverAlpha), 0, 100),
        NumberRow("MouseDownAlpha", PROP(P, Fade.MouseDownAlpha), 0, 100),
    };
    for (auto& r : rows)
        r.section = Section::Alpha;
    return rows;
}

// Noise is stored 0..255 and shown as a percentage, rounded half to even.
int64_t RoundHalfEven(int64_t num, int64_t den) {
    // Division truncates, so for the non-negative inputs these rows give, q is the floor and rem
    // the remainder.
    int64_t q = num / den, rem = num % den;
    // Rounds up past half, and at exactly half only when that makes q even. For example, a stored
    // 128 shows 12800/255 = 50 rem 50, so 50. Typing 50 stores 12750/100 = 127 rem 50, exactly
    // half with 127 odd, so 128, and the round trip holds.
    if (rem * 2 > den || (rem * 2 == den && (q % 2) != 0))
        ++q;
    return q;
}

using EffectRef = model::TFxEffect& (*)(const Subject&);

// The text-effect rows (font: false) or the Link's font-effect rows (font:
// true, with Angle, an Alpha row and the gradient's two colours).
std::vector<Row> EffectRows(EffectRef e, bool fontEffect, Section section) {
    // e picks the effect block: the text effect, the Link's font effect or its hot font effect.
    std::vector<Row> rows;
    // Composes e with a member picker into the kind of accessor the builders take. The parentheses
    // keep the result a reference into the stored effect.
    auto ref = [e](auto member) {
        return [e, member](const Subject& s) -> decltype(auto) { return (member(e(s))); };
    };
    // Labelled "Angle" in a font effect and "TextAngle" otherwise; both are clamped to -360..360.
    rows.push_back(NumberRow(fontEffect ? "Angle" : "TextAngle",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Angle; }), -360,
                             360));
    // Only the font effect has its own Alpha row.
    if (fontEffect)
        rows.push_back(NumberRow(
            "Alpha (%)", ref([](model::TFxEffect& x) -> int32_t& { return x.Alpha; }), 0, 100));
    rows.push_back(NumberRow("Spray (%)",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Spray; }), 0, 100));
    rows.push_back(
        NumberRow("Blur (%)", ref([](model::TFxEffect& x) -> int32_t& { return x.Blur; }), 0, 100));
    // Built by hand because its closures convert between 0..255 stored and 0..100 shown, which
    // NumberRow's plain reference can't do.
    Row noise;
    noise.label = "Noise (%)";
    noise.editor = Editor::Number;
    noise.min = 0;
    noise.max = 100;
    // Stored 127 and 128 both show 50, and a stored 255 shows 100.
    noise.getNumber = [e](const Subject& s) { return RoundHalfEven(Wide(e(s).Noise) * 100, 255); };
    noise.setNumber = [e](const Subject& s, int64_t v) {
        // Typing 100 stores 255. Typing 1 stores 255/100 = 2 rem 55, which is past half, so 3.
        e(s).Noise = static_cast<int32_t>(RoundHalfEven(v * 255, 100));
    };
    rows.push_back(noise);
    rows.push_back(
        BoolRow("HorzMirror", ref([](model::TFxEffect& x) -> bool& { return x.HorzMirror; })));
    rows.push_back(
        BoolRow("VertMirror", ref([](model::TFxEffect& x) -> bool& { return x.VertMirror; })));
    rows.push_back(BoolRow("Outline", ref([](model::TFxEffect& x) -> bool& { return x.Outline; })));
    // "None" is the gradient switched off; the others switch it on with
    // their style.
    Row gradient;
    // Folds the gradient's Enabled flag and Style into one list, where -1 stands for the gradient
    // switched off.
    gradient.label = "GradientStyle";
    gradient.editor = Editor::List;
    gradient.entries = {
        {"None", -1},       {"LeftToRight", 0},       {"RightToLeft", 1},      {"TopToBottom", 2},
        {"BottomToTop", 3}, {"CenterToLeftRight", 4}, {"CenterToTopBottom", 5}};
    // With Enabled false the row reads -1 whatever Style holds, so a switched-off Style 3 shows
    // "None".
    gradient.getNumber = [e](const Subject& s) -> int64_t {
        const auto& g = e(s).Gradual;
        return g.Enabled ? g.Style : -1;
    };
    gradient.setNumber = [e](const Subject& s, int64_t v) {
        auto& g = e(s).Gradual;
        // Choosing "None" clears Enabled and leaves Style as it was. Choosing a style later
        // switches the gradient on and writes that style.
        g.Enabled = v >= 0;
        if (v >= 0)
            g.Style = static_cast<uint8_t>(v);
    };
    rows.push_back(gradient);
    // The font effect gets both gradient colours. The text effect shows only the end colour,
    // labelled GradientColor.
    if (fontEffect) {
        rows.push_back(ColorRow("GradientStart", ref([](model::TFxEffect& x) -> int32_t& {
                                    return x.Gradual.StartColor;
                                })));
        rows.push_back(ColorRow("GradientEnd", ref([](model::TFxEffect& x) -> int32_t& {
                                    return x.Gradual.EndColor;
                                })));
    } else {
        rows.push_back(ColorRow("GradientColor", ref([](model::TFxEffect& x) -> int32_t& {
                                    return x.Gradual.EndColor;
                                })));
    }
    // The texture's picture, followed by its style, which uses the Tile-first numbering.
    rows.push_back(PictureRow(
        "TextureImage", ref([](model::TFxEffect& x) -> TPicture& { return x.Texture.Picture; })));
    rows.push_back(ListRow("TextureStyle",
                           ref([](model::TFxEffect& x) -> uint8_t& { return x.Texture.Mode; }),
                           kTileFirstStyle));
    rows.push_back(
        BoolRow("Shadow", ref([](model::TFxEffect& x) -> bool& { return x.Shadow.Enabled; })));
    rows.push_back(ColorRow("ShadowColor",
                            ref([](model::TFxEffect& x) -> int32_t& { return x.Shadow.Color; })));
    rows.push_back(NumberRow("ShadowAlpha (%)",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Shadow.Alpha; }), 0,
                             100));
    rows.push_back(NumberRow("ShadowBlur (%)",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Shadow.Blur; }), 0,
                             100));
    // The offsets are read as signed bytes where the effect is drawn.
    rows.push_back(NumberRow("ShadowXOff",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Shadow.OffsetX; }),
                             -20, 20));
    rows.push_back(NumberRow("ShadowYOff",
                             ref([](model::TFxEffect& x) -> int32_t& { return x.Shadow.OffsetY; }),
                             -20, 20));
    // The caller's section, TextEffect or HotEffect, goes on every row built here.
    for (auto& r : rows)
        r.section = section;
    return rows;
}

// The plain text effect of block P, read from its Effect member.
template <class P> std::vector<Row> TextEffectRows() {
    return EffectRows([](const Subject& s) -> model::TFxEffect& { return Props<P>(s).Effect; },
                      false, Section::TextEffect);
}

// Font and its colour, the pair most kinds start with.
template <class Ref>
std::vector<Row> FontRows(Ref font, const char* label = "Font",
                          const char* colorLabel = "FontColor") {
    // The colour row is bound to the Color inside the font, so it edits the same TFont that the
    // font row points at.
    return {FontRow(label, font),
            ColorRow(colorLabel, [font](const Subject& s) -> int32_t& { return font(s).Color; })};
}

// The number of a picture row holding text that names a picture is not
// typed here; the typed picker rows keep the picture.

// ------------------------------------------------------------ the kinds

std::vector<Row> KindRows(const TAuObject& object) {
    using namespace model;
    // Builds only the rows particular to the object's kind. ObjectRows puts Name before them and
    // the common, cursor, geometry and event rows after.
    std::vector<Row> r;
    auto add = [&](Row row) { r.push_back(std::move(row)); };
    auto addAll = [&](std::vector<Row> rows) { Append(r, std::move(rows)); };
    // A kind with no case here gets no rows of its own.
    switch (object.Kind()) {
    case TAuObjectKind::Panel: {
        add(TextRow("Caption", PROP(PanelProps, Back.Caption)));
        addAll(FontRows(PROP(PanelProps, Font)));
        add(ListRow("Alignment", PROP(PanelProps, Back.Alignment), kAlignment));
        add(ListRow("Layout", PROP(PanelProps, Back.Layout), kLayout));
        add(ColorRow("BackColor", PROP(PanelProps, BackColor)));
        add(ListRow("GradientStyle", PROP(PanelProps, Back.GradientStyle), kBackGradient));
        add(ColorRow("GradientColor", PROP(PanelProps, Back.GradientColor)));
        add(PictureRow("BackImage", PROP(PanelProps, Back.BackImage)));
        add(ListRow("BackImageStyle", PROP(PanelProps, Back.BackImageStyle), kBackImageStyle));
        // One list over two stored bytes, translated by PanelBorderIndex and SetPanelBorder.
        Row border;
        border.label = "Border";
        border.editor = Editor::List;
        // Entry i is kPanelBorderNames[i] with value i, so the list value is the index those two
        // helpers take.
        for (int i = 0; i < 8; ++i)
            border.entries.push_back({kPanelBorderNames[i], i});
        border.getNumber = [](const Subject& s) -> int64_t {
            auto& p = Props<PanelProps>(s);
            return PanelBorderIndex(p.Border, p.Back.Border);
        };
        border.setNumber = [](const Subject& s, int64_t v) {
            auto& p = Props<PanelProps>(s);
            SetPanelBorder(static_cast<int>(v), p.Border, p.Back.Border);
        };
        add(border);
        add(ListRow("BorderStyle", PROP(PanelProps, Back.BorderStyle),
                    {{"Flat", 0}, {"Lowered", 1}, {"Raised", 2}}));
        add(ColorRow("BorderColor", PROP(PanelProps, Back.BorderColor)));
        add(ColorRow("ShadowColor", PROP(PanelProps, Back.ShadowColor)));
        break;
    }
    case TAuObjectKind::TabNotebook: {
        // Shows whether the notebook has sheets. It is marked Refresh::Rows because adding a sheet
        // changes the DefaultTabSheet list built below.
        Row addSheet;
        addSheet.label = "AddTabSheet";
        addSheet.editor = Editor::Dialog;
        addSheet.dialog = Dialog::AddTabSheet;
        addSheet.refresh = Refresh::Rows;
        addSheet.getText = [](const Subject& s) {
            return std::string(Obj(s).ChildCount() ? "[Items]" : "[None]");
        };
        add(addSheet);
        addAll(FontRows(PROP(TabNotebookProps, Font)));
        add(NumberRow("IconWidth", PROP(TabNotebookProps, IconWidth), 1));
        add(NumberRow("IconHeight", PROP(TabNotebookProps, IconHeight), 1));
        // The sheets by name; the stored value is the sheet's index.
        Row sheet;
        sheet.label = "DefaultTabSheet";
        sheet.editor = Editor::List;
        // The entries are the child names as they are when the rows are built, with values in
        // child order. A sheet added later appears only once the rows are built again.
        for (size_t i = 0; i < object.ChildCount(); ++i)
            sheet.entries.push_back({object.Child(i).Name, static_cast<int64_t>(i)});
        // The getter is the macro accessor itself; its int32_t reference converts to the int64_t
        // the closure returns.
        sheet.getNumber = PROP(TabNotebookProps, DefaultTabSheet);
        sheet.setNumber = [](const Subject& s, int64_t v) {
            Props<TabNotebookProps>(s).DefaultTabSheet = static_cast<int32_t>(v);
        };
        add(sheet);
        add(BoolRow("TabStop", PROP(TabNotebookProps, TabStop)));
        add(ColorRow("BackColor", PROP(TabNotebookProps, BackColor)));
        break;
    }
    case TAuObjectKind::TabSheet:
        add(TextRow("Caption", PROP(TabSheetProps, Caption)));
        add(PictureRow("Icon", PROP(TabSheetProps, Icon)));
        break;
    case TAuObjectKind::GroupBox:
        add(TextRow("Caption", PROP(GroupBoxProps, Caption)));
        addAll(FontRows(PROP(GroupBoxProps, Font)));
        add(ColorRow("BackColor", PROP(GroupBoxProps, BackColor)));
        break;
    case TAuObjectKind::ScrollBox:
        addAll(FontRows(PROP(ScrollBoxProps, Font)));
        add(ColorRow("BackColor", PROP(ScrollBoxProps, BackColor)));
        add(BoolRow("Border", PROP(ScrollBoxProps, Border)));
        break;
    case TAuObjectKind::Splitter:
        // Stored 0 None, 1 Line, 2 Update, 3 Pattern.
        add(ListRow("ResizeStyle", PROP(SplitterProps, ResizeStyle),
                    {{"Line", 1}, {"Pattern", 3}, {"Update", 2}}));
        add(BoolRow("Beveled", PROP(SplitterProps, Beveled)));
        add(ColorRow("Color", PROP(SplitterProps, Color)));
        break;
    case TAuObjectKind::Button:
        add(TextRow("Caption", PROP(ButtonProps, Caption)));
        addAll(FontRows(PROP(ButtonProps, Font)));
        add(BoolRow("Default", PROP(ButtonProps, Default)));
        add(BoolRow("Cancel", PROP(ButtonProps, Cancel)));
        add(BoolRow("TabStop", PROP(ButtonProps, TabStop)));
        add(BoolRow("WordWrap", PROP(ButtonProps, WordWrap)));
        break;
    case TAuObjectKind::ImageButton: {
        add(TextRow("Caption", PROP(ImageButtonProps, Caption)));
        addAll(FontRows(PROP(ImageButtonProps, NormalFont), "NormalFont", "NormalFontColor"));
        addAll(
            FontRows(PROP(ImageButtonProps, MouseOverFont), "MouseOverFont", "MouseOverFontColor"));
        addAll(
            FontRows(PROP(ImageButtonProps, MouseDownFont), "MouseDownFont", "MouseDownFontColor"));
        addAll(FontRows(PROP(ImageButtonProps, DisabledFont), "DisabledFont", "DisabledFontColor"));
        add(PictureRow("NormalImage", PROP(ImageButtonProps, NormalImage), true));
        add(PictureRow("MouseOverImage", PROP(ImageButtonProps, MouseOverImage), true));
        add(PictureRow("MouseDownImage", PROP(ImageButtonProps, MouseDownImage), true));
        add(PictureRow("DisabledImage", PROP(ImageButtonProps, DisabledImage), true));
        add(ListRow("ButtonStyle", PROP(ImageButtonProps, ButtonStyle),
                    {{"Normal", 0},
                     {"NormalFlat", 1},
                     {"Themes", 2},
                     {"ThemesFlat", 3},
                     {"Transparent", 4}}));
        add(NumberRow("Margin", PROP(ImageButtonProps, Margin), 0));
        add(NumberRow("Spacing", PROP(ImageButtonProps, Spacing)));
        add(ListRow("ImageLayout", PROP(ImageButtonProps, ImageLayout), kImageLayout));
        add(BoolRow("DownSlide", PROP(ImageButtonProps, DownSlide)));
        // NoGroup is 0, and the groups "1" to "9" are stored as their own numbers.
        Entries groups = {{"NoGroup", 0}};
        for (int i = 1; i <= 9; ++i)
            groups.push_back({std::to_string(i), i});
        add(ListRow("Group", PROP(ImageButtonProps, Group), groups));
        add(BoolRow("Down", PROP(ImageButtonProps, Down)));
        add(BoolRow("AllowAllUp", PROP(ImageButtonProps, AllowAllUp)));
        addAll(SelectRows<ImageButtonProps>());
        break;
    }
    case TAuObjectKind::Image: {
        add(PictureRow("Image", PROP(ImageProps, Image)));
        // One style over three stored flags: Stretch wins over Center over
        // AutoSize.
        Row style;
        style.label = "ImageStyle";
        style.editor = Editor::List;
        style.entries = {{"Normal", 0}, {"Center", 1}, {"Stretch", 2}, {"AutoSize", 3}};
        // With Stretch and Center both set, this reads 2, "Stretch".
        style.getNumber = [](const Subject& s) -> int64_t {
            auto& p = Props<ImageProps>(s);
            return p.Stretch ? 2 : p.Center ? 1 : p.AutoSize ? 3 : 0;
        };
        // Sets the chosen style's flag and clears the other two, so "Normal" (0) clears all three.
        // From Stretch and Center both set, choosing "Center" leaves only Center.
        style.setNumber = [](const Subject& s, int64_t v) {
            auto& p = Props<ImageProps>(s);
            p.Center = v == 1;
            p.Stretch = v == 2;
            p.AutoSize = v == 3;
        };
        add(style);
        add(BoolRow("Transparent", PROP(ImageProps, Transparent)));
        add(BoolRow("WindowTitleBar", OBJ(WindowTitleBar)));
        break;
    }
    case TAuObjectKind::SimpleText:
        add(StringDialogRow("Text", PROP(SimpleTextProps, Text), Dialog::Text));
        addAll(FontRows(PROP(SimpleTextProps, Font)));
        add(ListRow("Alignment", PROP(SimpleTextProps, Alignment), kAlignment));
        add(ListRow("Layout", PROP(SimpleTextProps, Layout), kLayout));
        add(ColorRow("BackColor", PROP(SimpleTextProps, BackColor)));
        add(BoolRow("Transparent", PROP(SimpleTextProps, Transparent)));
        add(BoolRow("WindowTitleBar", OBJ(WindowTitleBar)));
        break;
    case TAuObjectKind::ScrollText: {
        add(StringDialogRow("Text", PROP(ScrollTextProps, Text), Dialog::Text));
        addAll(FontRows(PROP(ScrollTextProps, Font)));
        add(ListRow("Alignment", PROP(ScrollTextProps, Alignment), kAlignment));
        add(BoolRow("WordWrap", PROP(ScrollTextProps, WordWrap)));
        add(NumberRow("RowPitch", PROP(ScrollTextProps, RowPitch), -100, 150));
        add(NumberRow("RepeatCount", PROP(ScrollTextProps, RepeatCount), 0));
        add(NumberRow("RepeatDelay (ms)", PROP(ScrollTextProps, RepeatDelay), 0, 65535));
        add(NumberRow("ScrollStep", PROP(ScrollTextProps, ScrollStep)));
        add(NumberRow("ScrollDelay (ms)", PROP(ScrollTextProps, ScrollDelay), 0, 65535));
        add(NumberRow("HeadSpace", PROP(ScrollTextProps, HeadSpace), 0, 150));
        add(NumberRow("TailSpace", PROP(ScrollTextProps, TailSpace), 0, 150));
        // Starts at 2 and has no fixed maximum; maxOf below supplies one from the object each time
        // a value is typed.
        Row fade = NumberRow("FadeHeight", PROP(ScrollTextProps, FadeHeight), 2);
        // For example, an object 40 high turns a typed 60 into 40, with the note "FadeHeight is at
        // most 40". If Height is below 2, the min clamp runs after this one and gives 2.
        fade.maxOf = [](const Subject& s) -> std::optional<int64_t> { return Obj(s).Height; };
        add(fade);
        add(ColorRow("BackColor", PROP(ScrollTextProps, BackColor)));
        add(PictureRow("BackImage", PROP(ScrollTextProps, BackImage)));
        add(ListRow("BackImageStyle", PROP(ScrollTextProps, BackImageStyle), kTileFirstStyle));
        addAll(TextEffectRows<ScrollTextProps>());
        break;
    }
    case TAuObjectKind::Link: {
        add(TextRow("Caption", PROP(LinkProps, Caption)));
        addAll(FontRows(PROP(LinkProps, Font)));
        add(ListRow("Alignment", PROP(LinkProps, Alignment), kAlignment));
        add(ListRow("Layout", PROP(LinkProps, Layout), kLayout));
        add(NumberRow("Margin", PROP(LinkProps, Margin), 0));
        addAll(EffectRows([](const Subject& s) -> TFxEffect& { return Props<LinkProps>(s).Effect; },
                          true, Section::TextEffect));
        add(ColorRow("BackColor", PROP(LinkProps, BackColor)));
        add(PictureRow("BackImage", PROP(LinkProps, BackImage)));
        add(ListRow("BackImageStyle", PROP(LinkProps, BackImageStyle), kTileFirstStyle));
        add(BoolRow("Transparent", PROP(LinkProps, Transparent)));
        // The mouse-over look, shown with the prefix "Hot_".
        std::vector<Row> hot;
        // Hot rows are built with their plain labels and renamed in the loop below.
        hot.push_back(ColorRow("FontColor", PROP(LinkProps, HotLink.Color)));
        hot.push_back(BoolRow("Fade", PROP(LinkProps, HotLink.Fade)));
        hot.push_back(NumberRow("FadeDelay (ms)", PROP(LinkProps, HotLink.FadeDelay), 0));
        hot.push_back(BoolRow("UnderLine", PROP(LinkProps, HotLink.UnderLine)));
        Append(hot, EffectRows([](const Subject& s)
                                   -> TFxEffect& { return Props<LinkProps>(s).HotLink.FontEffect; },
                               true, Section::HotEffect));
        hot.push_back(ColorRow("BackColor", PROP(LinkProps, HotLink.BackColor)));
        hot.push_back(PictureRow("BackImage", PROP(LinkProps, HotLink.BackGround)));
        hot.push_back(
            ListRow("BackImageStyle", PROP(LinkProps, HotLink.BackGroundMode), kTileFirstStyle));
        hot.push_back(BoolRow("Transparent", PROP(LinkProps, HotLink.Transparent)));
        // Prefixes each label: "FontColor" becomes "Hot_FontColor", and the effect's "Angle"
        // becomes "Hot_Angle". This keeps them apart from the Link's own rows in the same table.
        for (auto& h : hot) {
            h.label = "Hot_" + h.label;
            h.section = Section::HotEffect;
            add(std::move(h));
        }
        break;
    }
    case TAuObjectKind::Label:
        add(TextRow("Caption", PROP(LabelProps, Caption)));
        addAll(FontRows(PROP(LabelProps, Font)));
        add(ListRow("Alignment", PROP(LabelProps, Alignment), kAlignment));
        add(ListRow("Layout", PROP(LabelProps, Layout), kLayout));
        add(NumberRow("Margin", PROP(LabelProps, Margin), 0));
        add(BoolRow("WindowTitleBar", OBJ(WindowTitleBar)));
        addAll(TextEffectRows<LabelProps>());
        addAll(AlphaRows<LabelProps>());
        break;
    case TAuObjectKind::Text:
        add(StringDialogRow("Text", PROP(TextProps, Text), Dialog::Text));
        addAll(FontRows(PROP(TextProps, Font)));
        add(ListRow("Alignment", PROP(TextProps, Alignment), kAlignment));
        add(NumberRow("RowPitch", PROP(TextProps, RowPitch), -100, 150));
        add(NumberRow("Margin", PROP(TextProps, Margin), 0));
        addAll(TextEffectRows<TextProps>());
        addAll(AlphaRows<TextProps>());
        break;
    case TAuObjectKind::Shape:
        add(StringDialogRow("Text", PROP(ShapeProps, Text), Dialog::Text));
        addAll(FontRows(PROP(ShapeProps, Font)));
        add(ListRow("Alignment", PROP(ShapeProps, Alignment), kAlignment));
        add(ListRow("Layout", PROP(ShapeProps, Layout), kLayout));
        add(NumberRow("Margin", PROP(ShapeProps, Margin), 0));
        add(ListRow("Shape", PROP(ShapeProps, Shape),
                    {{"None", -1},
                     {"Rectangle", 0},
                     {"RoundRect", 1},
                     {"Ellipse", 2},
                     {"Diamond", 3},
                     {"HorizontalLine", 34},
                     {"VerticalLine", 35}}));
        add(ColorRow("PenColor", PROP(ShapeProps, PenColor)));
        add(NumberRow("PenWidth", PROP(ShapeProps, PenWidth), 0));
        add(ColorRow("BrushColor", PROP(ShapeProps, BrushColor)));
        add(ListRow("BrushStyle", PROP(ShapeProps, BrushStyle),
                    {{"Solid", 0},
                     {"Clear", 1001},
                     {"GradientTopBottom", 1},
                     {"GradientBottomTop", 2},
                     {"GradientLeftRight", 3},
                     {"GradientRightLeft", 4},
                     {"GradientMiddleTopBottom", 5},
                     {"GradientTopBottomMiddle", 6},
                     {"GradientMiddleLeftRight", 7},
                     {"GradientLeftRightMiddle", 8}}));
        add(ColorRow("GradientColor", PROP(ShapeProps, GradientColor)));
        add(NumberRow("Round", PROP(ShapeProps, Round), 0));
        add(PictureRow("Image", PROP(ShapeProps, Image)));
        add(BoolRow("WindowTitleBar", OBJ(WindowTitleBar)));
        addAll(AlphaRows<ShapeProps>());
        break;
    case TAuObjectKind::Balloon:
        add(StringDialogRow("Text", PROP(BalloonProps, Text), Dialog::Text));
        addAll(FontRows(PROP(BalloonProps, Font)));
        add(ListRow("Alignment", PROP(BalloonProps, Alignment), kAlignment));
        add(ListRow("Layout", PROP(BalloonProps, Layout), kLayout));
        add(NumberRow("Margin", PROP(BalloonProps, Margin), 0));
        add(ListRow("Arrow", PROP(BalloonProps, Arrow),
                    {{"None", 0},
                     {"LeftDown", 1},
                     {"LeftUp", 2},
                     {"TopLeft", 3},
                     {"TopRight", 4},
                     {"RightUp", 5},
                     {"RightDown", 6},
                     {"BottomRight", 7},
                     {"BottomLeft", 8}}));
        add(ColorRow("BackColor", PROP(BalloonProps, BackColor)));
        add(ColorRow("BorderColor", PROP(BalloonProps, BorderColor)));
        addAll(AlphaRows<BalloonProps>());
        break;
    case TAuObjectKind::Note:
        add(StringDialogRow("Text", PROP(NoteProps, Text), Dialog::Text));
        addAll(FontRows(PROP(NoteProps, Font)));
        add(ListRow("Alignment", PROP(NoteProps, Alignment), kAlignment));
        add(NumberRow("RowPitch", PROP(NoteProps, RowPitch), -100, 150));
        add(NumberRow("Margin", PROP(NoteProps, Margin), 0));
        // The list starts with None and Bind; the arrows keep their stored
        // numbers 0..11.
        add(ListRow("Graphic", PROP(NoteProps, Graphic),
                    {{"None", 12},
                     {"Bind", 13},
                     {"Pad", 14},
                     {"ArrowLeftBottomCorner", 0},
                     {"ArrowLeftBottom", 1},
                     {"ArrowLeftTop", 2},
                     {"ArrowLeftTopCorner", 3},
                     {"ArrowTopLeft", 4},
                     {"ArrowTopRight", 5},
                     {"ArrowTopRightCorner", 6},
                     {"ArrowRightTop", 7},
                     {"ArrowRightBottom", 8},
                     {"ArrowRightBottmCorner", 9},
                     {"ArrowBottomRight", 10},
                     {"ArrowBottomLeft", 11}}));
        add(BoolRow("Flat", PROP(NoteProps, Flat)));
        add(BoolRow("Shadow", PROP(NoteProps, Shadow)));
        add(NumberRow("Round", PROP(NoteProps, Round), 0));
        add(ColorRow("BackColor", PROP(NoteProps, BackColor)));
        addAll(TextEffectRows<NoteProps>());
        addAll(AlphaRows<NoteProps>());
        break;
    case TAuObjectKind::ListBox:
    case TAuObjectKind::DropDownList: {
        // ListBox and DropDownList share one case, and box picks which block each closure reads.
        bool box = object.Kind() == TAuObjectKind::ListBox;
        Row items;
        items.label = "Items";
        items.editor = Editor::Dialog;
        items.dialog = Dialog::ListItems;
        // box is captured so the one getter reads the right block. The cell only says whether
        // there are items.
        items.getText = [box](const Subject& s) {
            bool any = box ? !Props<ListBoxProps>(s).Items.empty()
                           : !Props<DropDownListProps>(s).Items.empty();
            return std::string(any ? "[Items]" : "[None]");
        };
        add(items);
        if (box) {
            addAll(FontRows(PROP(ListBoxProps, Font)));
            add(NumberRow("ItemHeight", PROP(ListBoxProps, ItemHeight), 1));
            add(NumberRow("IconWidth", PROP(ListBoxProps, IconWidth), 0));
            add(NumberRow("IconHeight", PROP(ListBoxProps, IconHeight), 0));
            // SelectedIndex may go down to -1, and no upper limit is tied to the item count.
            add(NumberRow("SelectedIndex", PROP(ListBoxProps, SelectedIndex), -1));
            add(BoolRow("TabStop", PROP(ListBoxProps, TabStop)));
            add(ColorRow("BackColor", PROP(ListBoxProps, BackColor)));
            add(BoolRow("Border", PROP(ListBoxProps, Border)));
        } else {
            addAll(FontRows(PROP(DropDownListProps, Font)));
            add(NumberRow("ItemHeight", PROP(DropDownListProps, ItemHeight), 1));
            add(NumberRow("IconWidth", PROP(DropDownListProps, IconWidth), 0));
            add(NumberRow("IconHeight", PROP(DropDownListProps, IconHeight), 0));
            add(NumberRow("SelectedIndex", PROP(DropDownListProps, SelectedIndex), -1));
            add(NumberRow("DropDownCount", PROP(DropDownListProps, DropDownCount), 1));
            add(BoolRow("TabStop", PROP(DropDownListProps, TabStop)));
            add(ColorRow("BackColor", PROP(DropDownListProps, BackColor)));
        }
        break;
    }
    case TAuObjectKind::ListView: {
        Row items;
        items.label = "Items";
        items.editor = Editor::Dialog;
        items.dialog = Dialog::ViewItems;
        items.getText = [](const Subject& s) {
            return std::string(Props<ListViewProps>(s).Items.empty() ? "[None]" : "[Items]");
        };
        add(items);
        addAll(FontRows(PROP(ListViewProps, Font)));
        add(NumberRow("IconWidth", PROP(ListViewProps, IconWidth), 1));
        add(NumberRow("IconHeight", PROP(ListViewProps, IconHeight), 1));
        add(BoolRow("HotTrack", PROP(ListViewProps, HotTrack)));
        add(ListRow("ViewStyle", PROP(ListViewProps, ViewStyle), kViewStyle));
        Row columns;
        columns.label = "ReportColumns";
        columns.editor = Editor::Dialog;
        columns.dialog = Dialog::Columns;
        columns.getText = [](const Subject&) { return std::string("[Columns]"); };
        add(columns);
        add(BoolRow("ReportGridLines", PROP(ListViewProps, ReportGridLines)));
        add(BoolRow("ReportRowSelect", PROP(ListViewProps, ReportRowSelect)));
        add(BoolRow("TabStop", PROP(ListViewProps, TabStop)));
        add(ColorRow("BackColor", PROP(ListViewProps, BackColor)));
        add(BoolRow("Border", PROP(ListViewProps, Border)));
        break;
    }
    case TAuObjectKind::TreeView: {
        Row items;
        items.label = "Items";
        items.editor = Editor::Dialog;
        items.dialog = Dialog::ViewItems;
        items.getText = [](const Subject& s) {
            return std::string(Props<TreeViewProps>(s).Items.empty() ? "[None]" : "[Items]");
        };
        add(items);
        addAll(FontRows(PROP(TreeViewProps, Font)));
        // The stored size is the image cell, two pixels more than shown.
        for (bool width : {true, false}) {
            // Built by hand because shown and stored values differ by 2; width picks which field
            // each closure uses.
            Row icon;
            icon.label = width ? "IconWidth" : "IconHeight";
            icon.editor = Editor::Number;
            icon.min = 1;
            // Keeps v + 2 in the setter within int32_t: the largest shown value accepted is
            // INT32_MAX - 2.
            icon.storedMax = INT32_MAX - 2; // stored 2 more than shown
            // Shows stored minus 2, so a stored 18 shows 16.
            icon.getNumber = [width](const Subject& s) -> int64_t {
                auto& p = Props<TreeViewProps>(s);
                return Wide(width ? p.IconWidth : p.IconHeight) - 2;
            };
            // Stores shown plus 2, so typing 16 stores 18. With min 1, the smallest stored value
            // is 3.
            icon.setNumber = [width](const Subject& s, int64_t v) {
                auto& p = Props<TreeViewProps>(s);
                (width ? p.IconWidth : p.IconHeight) = static_cast<int32_t>(v + 2);
            };
            add(icon);
        }
        add(BoolRow("ShowRoot", PROP(TreeViewProps, ShowRoot)));
        add(BoolRow("ShowButtons", PROP(TreeViewProps, ShowButtons)));
        add(BoolRow("ShowLines", PROP(TreeViewProps, ShowLines)));
        add(BoolRow("HotTrack", PROP(TreeViewProps, HotTrack)));
        add(NumberRow("ExpandLevels", PROP(TreeViewProps, ExpandLevels), 0));
        add(TextRow("AssociatedListView", PROP(TreeViewProps, AssociatedListView)));
        add(BoolRow("TabStop", PROP(TreeViewProps, TabStop)));
        add(ColorRow("BackColor", PROP(TreeViewProps, BackColor)));
        add(BoolRow("Border", PROP(TreeViewProps, Border)));
        break;
    }
    case TAuObjectKind::ShellListView: {
        addAll(FontRows(PROP(ShellListViewProps, Font)));
        add(BoolRow("HotTrack", PROP(ShellListViewProps, HotTrack)));
        add(ListRow("ViewStyle", PROP(ShellListViewProps, ViewStyle), kViewStyle));
        // PickerRow's text closures stay, but the editor becomes Dialog, so the folder is set
        // through the dialog only; ApplyCellText applies no cell text to a Dialog row.
        Row root = PickerRow("Root", PROP(ShellListViewProps, Root), Dialog::Folder);
        root.editor = Editor::Dialog;
        add(root);
        add(BoolRow("TabStop", PROP(ShellListViewProps, TabStop)));
        add(ColorRow("BackColor", PROP(ShellListViewProps, BackColor)));
        add(BoolRow("Border", PROP(ShellListViewProps, Border)));
        break;
    }
    case TAuObjectKind::ShellTreeView: {
        addAll(FontRows(PROP(ShellTreeViewProps, Font)));
        add(BoolRow("HotTrack", PROP(ShellTreeViewProps, HotTrack)));
        Row root = PickerRow("Root", PROP(ShellTreeViewProps, Root), Dialog::Folder);
        root.editor = Editor::Dialog;
        add(root);
        add(TextRow("ShellListView", PROP(ShellTreeViewProps, ShellListView)));
        add(BoolRow("TabStop", PROP(ShellTreeViewProps, TabStop)));
        add(ColorRow("BackColor", PROP(ShellTreeViewProps, BackColor)));
        add(BoolRow("Border", PROP(ShellTreeViewProps, Border)));
        break;
    }
    case TAuObjectKind::TextBox:
        add(StringDialogRow("Text", PROP(TextBoxProps, Text), Dialog::Text));
        addAll(FontRows(PROP(TextBoxProps, Font)));
        add(ListRow("Alignment", PROP(TextBoxProps, Alignment), kAlignment));
        add(BoolRow("WordWrap", PROP(TextBoxProps, WordWrap)));
        add(ListRow("ScrollBar", PROP(TextBoxProps, ScrollBar), kScrollBar));
        add(ColorRow("BackColor", PROP(TextBoxProps, BackColor)));
        add(BoolRow("Border", PROP(TextBoxProps, Border)));
        break;
    case TAuObjectKind::RichText: {
        Row rich = StringDialogRow("RichText", PROP(RichTextProps, RichText), Dialog::RichText);
        rich.getText = [](const Subject& s) {
            return std::string(Props<RichTextProps>(s).RichText.empty() ? "[None]" : "[RichText]");
        };
        add(rich);
        add(BoolRow("WordWrap", PROP(RichTextProps, WordWrap)));
        add(ListRow("ScrollBar", PROP(RichTextProps, ScrollBar), kScrollBar));
        add(ColorRow("BackColor", PROP(RichTextProps, BackColor)));
        add(BoolRow("Border", PROP(RichTextProps, Border)));
        break;
    }
    case TAuObjectKind::Browser: {
        // Stored 0 Folder, 1 Website, 2 File. Another type clears the
        // location, and the location row follows the type.
        Row type = ListRow("BrowserType", PROP(BrowserProps, BrowserType),
                           {{"Website", 1}, {"File", 2}, {"Folder", 0}});
        // Replaces the list row's setter. Choosing a different type clears Location first;
        // choosing the same type keeps it.
        type.setNumber = [](const Subject& s, int64_t v) {
            auto& p = Props<BrowserProps>(s);
            if (p.BrowserType != v)
                p.Location.clear();
            p.BrowserType = static_cast<uint8_t>(v);
        };
        // Marked Refresh::Rows because which location row exists depends on BrowserType.
        type.refresh = Refresh::Rows;
        add(type);
        // Picks the location row by the type stored now: 1 gives a typed URL, 2 a file picker, and
        // anything else, including 0, a folder picker. All three edit the same Location.
        auto& p = object.As<BrowserProps>();
        if (p.BrowserType == 1)
            add(TextRow("WebSiteURL", PROP(BrowserProps, Location)));
        else if (p.BrowserType == 2)
            add(PickerRow("FileName", PROP(BrowserProps, Location), Dialog::File));
        else
            add(PickerRow("Folder", PROP(BrowserProps, Location), Dialog::Folder));
        break;
    }
    case TAuObjectKind::MediaPlayer:
        add(PickerRow("FileName", PROP(MediaPlayerProps, FileName), Dialog::File));
        add(BoolRow("Play", PROP(MediaPlayerProps, Play)));
        add(BoolRow("Loop", PROP(MediaPlayerProps, Loop)));
        add(BoolRow("ControlBar", PROP(MediaPlayerProps, ControlBar)));
        add(BoolRow("Border", PROP(MediaPlayerProps, Border)));
        break;
    case TAuObjectKind::FlashPlayer:
        add(PickerRow("FileName", PROP(FlashPlayerProps, FileName), Dialog::FlashFile));
        add(BoolRow("Loop", PROP(FlashPlayerProps, Loop)));
        add(BoolRow("ContextMenu", PROP(FlashPlayerProps, ContextMenu)));
        add(BoolRow("Border", PROP(FlashPlayerProps, Border)));
        break;
    case TAuObjectKind::SlideShow: {
        add(PickerRow("WorkFolder", PROP(SlideShowProps, WorkFolder), Dialog::Folder));
        Entries styles = {{"Random", 0}};
        for (int i = 1; i <= transitions::kEffectCount; ++i)
            styles.push_back(
                {std::to_string(i) + "-" + std::string(transitions::EffectName(i)), i});
        add(ListRow("Style", PROP(SlideShowProps, Settings.Style), std::move(styles)));
        add(ListRow(
            "ImageStyle", PROP(SlideShowProps, Settings.ImageStyle),
            {{"Normal", 0}, {"Center", 1}, {"Stretch", 2}, {"ShrinkFit", 3}, {"EnlargeFit", 4}}));
        add(NumberRow("Step (%)", PROP(SlideShowProps, Settings.Step), 1, 100));
        add(NumberRow("StepDelay (ms)", PROP(SlideShowProps, Settings.StepDelay), 0, 1000));
        add(NumberRow("Interval (ms)", PROP(SlideShowProps, Settings.Interval), 1));
        add(BoolRow("Play", PROP(SlideShowProps, Play)));
        add(BoolRow("Loop", PROP(SlideShowProps, Loop)));
        add(BoolRow("ControlBar", PROP(SlideShowProps, ControlBar)));
        add(ColorRow("BackColor", PROP(SlideShowProps, Settings.BackColor)));
        add(BoolRow("Border", PROP(SlideShowProps, Border)));
        break;
    }
    case TAuObjectKind::Edit: {
        add(TextRow("Text", PROP(EditProps, Text)));
        addAll(FontRows(PROP(EditProps, Font)));
        add(BoolRow("AutoHeight", PROP(EditProps, AutoHeight)));
        add(ListRow("CharCase", PROP(EditProps, CharCase),
                    {{"Normal", 0}, {"UpperCase", 1}, {"LowerCase", 2}}));
        // A password field shows its characters as "*".
        Row password = ListRow("Password", PROP(EditProps, PasswordChar), kBool);
        // Any nonzero PasswordChar reads as True.
        password.getNumber = [](const Subject& s) -> int64_t {
            return Props<EditProps>(s).PasswordChar != 0;
        };
        // True writes '*' and False writes 0. A stored character other than '*' still reads True,
        // and choosing True again matches that, so ApplyCellText sets nothing and the character is
        // kept.
        password.setNumber = [](const Subject& s, int64_t v) {
            Props<EditProps>(s).PasswordChar = v ? '*' : 0;
        };
        add(password);
        add(NumberRow("MaxLength", PROP(EditProps, MaxLength), 0));
        add(BoolRow("TabStop", PROP(EditProps, TabStop)));
        add(ColorRow("BackColor", PROP(EditProps, BackColor)));
        add(BoolRow("Border", PROP(EditProps, Border)));
        // A typed text with the text dialog as its picker. For such a row, ValueText shows the
        // text itself rather than "[Text]".
        Row need = PickerRow("NeedInputText", PROP(EditProps, NeedInputText), Dialog::Text);
        add(need);
        add(NumberRow("AllowRetry", PROP(EditProps, AllowRetry), 0));
        add(TextRow("RetryMessage", PROP(EditProps, RetryMessage)));
        add(TextRow("RetryCaption", PROP(EditProps, RetryCaption)));
        add(TextRow("FailedMessage", PROP(EditProps, FailedMessage)));
        add(TextRow("FailedCaption", PROP(EditProps, FailedCaption)));
        break;
    }
    case TAuObjectKind::CheckBox:
    case TAuObjectKind::RadioButton:
        // A RadioButton's block is a CheckBox's.
        add(TextRow("Caption", PROP(CheckBoxProps, Caption)));
        // Every PROP(CheckBoxProps, …) here goes through the Props specialization above, which
        // also serves a RadioButton.
        addAll(FontRows(PROP(CheckBoxProps, Font)));
        add(ListRow("Alignment", PROP(CheckBoxProps, Alignment), {{"Left", 0}, {"Right", 1}}));
        add(BoolRow("Checked", PROP(CheckBoxProps, Checked)));
        add(BoolRow("WordWrap", PROP(CheckBoxProps, WordWrap)));
        add(BoolRow("TabStop", PROP(CheckBoxProps, TabStop)));
        add(ColorRow("BackColor", PROP(CheckBoxProps, BackColor)));
        add(BoolRow("NeedCheck", PROP(CheckBoxProps, NeedCheck)));
        add(TextRow("NeedCheckMessage", PROP(CheckBoxProps, NeedCheckMessage)));
        add(TextRow("NeedCheckCaption", PROP(CheckBoxProps, NeedCheckCaption)));
        addAll(SelectRows<CheckBoxProps>());
        break;
    case TAuObjectKind::UserPassword: {
        addAll(FontRows(PROP(UserPasswordProps, Font)));
        add(ColorRow("EditorColor", PROP(UserPasswordProps, EditorColor)));
        add(BoolRow("TabStop", PROP(UserPasswordProps, TabStop)));
        add(ColorRow("BackColor", PROP(UserPasswordProps, BackColor)));
        // The login rows are gathered on their own so that all of them can be put in the
        // UserPassword section.
        std::vector<Row> up;
        up.push_back(
            StringDialogRow("User,Password", PROP(UserPasswordProps, UserList), Dialog::Text));
        up.push_back(NumberRow("AllowRetry", PROP(UserPasswordProps, AllowRetry), 0));
        up.push_back(TextRow("RetryMessage", PROP(UserPasswordProps, RetryMessage)));
        up.push_back(TextRow("RetryCaption", PROP(UserPasswordProps, RetryCaption)));
        up.push_back(TextRow("FailedMessage", PROP(UserPasswordProps, FailedMessage)));
        up.push_back(TextRow("FailedCaption", PROP(UserPasswordProps, FailedCaption)));
        for (auto& u : up) {
            u.section = Section::UserPassword;
            add(std::move(u));
        }
        break;
    }
    case TAuObjectKind::Bevel:
        // Stored 0 Box, 1 Frame, 2 TopLine, 3 BottomLine, 4 LeftLine,
        // 5 RightLine, 6 Spacer.
        add(ListRow("Shape", PROP(BevelProps, Shape),
                    {{"Box", 0},
                     {"Frame", 1},
                     {"LeftLine", 4},
                     {"TopLine", 2},
                     {"RightLine", 5},
                     {"BottomLine", 3},
                     {"Spacer", 6}}));
        add(ListRow("Style", PROP(BevelProps, Style), {{"Lowered", 0}, {"Raised", 1}}));
        break;
    case TAuObjectKind::FadeButton:
        add(TextRow("Caption", PROP(FadeButtonProps, Caption)));
        addAll(FontRows(PROP(FadeButtonProps, Font)));
        add(PictureRow("Image", PROP(FadeButtonProps, Image)));
        add(ListRow("ImageLayout", PROP(FadeButtonProps, ImageLayout),
                    {{"Left", 0}, {"Top", 1}, {"Right", 2}, {"Bottom", 3}, {"Center", 4}}));
        add(NumberRow("Spacing", PROP(FadeButtonProps, Spacing)));
        add(NumberRow("Margin", PROP(FadeButtonProps, Margin), 0));
        add(ColorRow("BackColor", PROP(FadeButtonProps, BackColor)));
        add(ColorRow("BorderColor", PROP(FadeButtonProps, BorderColor)));
        addAll(AlphaRows<FadeButtonProps>());
        break;
    }
    return r;
}

// A null string pointer counts as no text.
bool HasText(const std::string* s) {
    return s && !s->empty();
}

} // namespace

// ------------------------------------------------------------ the tables

std::vector<Row> ProjectRows() {
    // Project rows read s.project; RowsFor builds them only when the subject has a project.
    std::vector<Row> rows;
    auto project = [](const Subject& s) -> model::TAuProject& { return *s.project; };
    Row title = TextRow("ApplicationTitle", [project](const Subject& s) -> std::string& {
        return project(s).ApplicationTitle;
    });
    title.refresh = Refresh::TreeText;
    rows.push_back(title);
    // Has no getter of value or setter: its cell is the fixed text "[FileInformation]", and only
    // its dialog edits it.
    Row exe;
    exe.label = "ExecutableFile";
    exe.editor = Editor::Dialog;
    exe.dialog = Dialog::FileInfo;
    exe.refresh = Refresh::Project;
    exe.getText = [](const Subject&) { return std::string("[FileInformation]"); };
    rows.push_back(exe);
    // Copies ExecutableFile's row, keeping its Dialog editor and Project refresh, and changes only
    // the label, the dialog and the fixed text.
    Row icon = exe;
    icon.label = "CDIcon";
    icon.dialog = Dialog::CDIcon;
    icon.getText = [](const Subject&) { return std::string("[autorun.ico]"); };
    rows.push_back(icon);
    rows.push_back(
        With(TextRow("CDLabel",
                     [project](const Subject& s) -> std::string& { return project(s).CDLabel; }),
             Refresh::Project));
    rows.push_back(With(
        TextRow("ProjectPassword",
                [project](const Subject& s) -> std::string& { return project(s).ProjectPassword; }),
        Refresh::Project));
    rows.push_back(ActionsRow(
        "OnStart", [project](const Subject& s) -> model::TAuActions& { return project(s).OnStart; },
        Section::Events));
    rows.push_back(ActionsRow(
        "OnExit", [project](const Subject& s) -> model::TAuActions& { return project(s).OnExit; },
        Section::Events));
    return rows;
}

std::vector<Row> PageRows() {
    using namespace model;
    std::vector<Row> rows;
    auto add = [&](Row r) { rows.push_back(std::move(r)); };
    Row name;
    name.label = "PageName";
    name.editor = Editor::Text;
    // Makes ApplyCellText run CheckPageName, which refuses an empty name or a name another page
    // has.
    name.isName = true;
    name.refresh = Refresh::TreeText;
    // Reads the name through pageIndex in the project's page list, not through s.page. RowsFor
    // checks that the index is in range before these rows are built.
    name.getText = [](const Subject& s) { return s.project->Pages[size_t(s.pageIndex)]->Name; };
    name.setText = [](const Subject& s, const std::string& v) {
        s.project->Pages[size_t(s.pageIndex)]->Name = v;
    };
    add(name);
    add(With(TextRow("Caption", PAGE(Caption)), Refresh::Frame));
    add(With(PictureRow("PageIcon", PAGE(PageIcon)), Refresh::Frame));
    // The icons as one choice over the stored bits.
    Row icons;
    icons.label = "BorderIcons";
    icons.editor = Editor::List;
    icons.refresh = Refresh::Frame;
    using namespace bordericon;
    // Each entry is a combination of the stored bits, and every entry except None includes
    // kSystemMenu.
    icons.entries = {{"None", 0},
                     {"Basic", kSystemMenu},
                     {"Minimize", kSystemMenu | kMinimize},
                     {"Maximize", kSystemMenu | kMaximize},
                     {"All", kSystemMenu | kMinimize | kMaximize}};
    // Reads 0 when kSystemMenu is off, whatever else is set. Otherwise it masks out all but the
    // three bits, so a byte with other bits set still matches an entry.
    icons.getNumber = [](const Subject& s) -> int64_t {
        uint8_t b = Page(s).BorderIcons;
        if (!(b & kSystemMenu))
            return 0;
        return b & (kSystemMenu | kMinimize | kMaximize);
    };
    // Writes the entry's value as the whole byte, so any bits beyond the three are cleared.
    icons.setNumber = [](const Subject& s, int64_t v) {
        Page(s).BorderIcons = static_cast<uint8_t>(v);
    };
    add(icons);
    // Stored 0 None, 1 Single, 2 Sizeable, 3 dialog, 4 ToolWindow, 5 SizeToolWin.
    add(With(
        ListRow(
            "BorderStyle", PAGE(BorderStyle),
            {{"None", 0}, {"Single", 1}, {"Sizeable", 2}, {"ToolWindow", 4}, {"SizeToolWin", 5}}),
        Refresh::Frame));
    add(With(ListRow("WindowState", PAGE(WindowState),
                     {{"Normal", 0}, {"Minimized", 1}, {"Maximized", 2}}),
             Refresh::None));
    add(With(
        ListRow("PositionBy", PAGE(PositionBy), {{"Screen", 0}, {"WorkArea", 1}, {"Desktop", 2}}),
        Refresh::None));
    add(With(NumberRow("PositionMargin", PAGE(PositionMargin)), Refresh::None));
    // Fourteen positions, each stored as its index in names: "Designed" is 0 and "Center" is 1.
    Entries positions;
    const char* names[] = {"Designed",
                           "Center",
                           "LeftCenter",
                           "TopCenter",
                           "RightCenter",
                           "BottomCenter",
                           "Left",
                           "Top",
                           "Right",
                           "Bottom",
                           "LeftTopCorner",
                           "TopRightCorner",
                           "RightBottomCorner",
                           "BottomLeftCorner"};
    for (int i = 0; i < 14; ++i)
        positions.push_back({names[i], i});
    add(With(ListRow("Position", PAGE(Position), positions), Refresh::None));
    // Stay on top is the form style 3.
    Row top = ListRow("StayOnTop", PAGE(FormStyle), kBool);
    top.refresh = Refresh::Frame;
    // Shows True only for FormStyle 3.
    top.getNumber = [](const Subject& s) -> int64_t { return Page(s).FormStyle == 3; };
    // True writes 3 and False writes 0. A stored style other than 0 or 3 reads False, and choosing
    // False again matches, so it is kept.
    top.setNumber = [](const Subject& s, int64_t v) { Page(s).FormStyle = v ? 3 : 0; };
    add(top);
    add(With(BoolRow("Transparent", PAGE(Transparent)), Refresh::Frame));
    add(With(ColorRow("TransparentColor", PAGE(TransparentColor)), Refresh::Frame));
    // These rows write to the root panel (ROOT) and are marked PageRoot, while the page record
    // keeps the frame, alpha and bar settings.
    std::vector<Row> back;
    back.push_back(FontRow("Font", ROOT(Font)));
    back.push_back(ColorRow("FontColor", ROOT(Font.Color)));
    back.push_back(ColorRow("BackColor", ROOT(BackColor)));
    back.push_back(ListRow("GradientStyle", ROOT(Back.GradientStyle), kBackGradient));
    back.push_back(ColorRow("GradientColor", ROOT(Back.GradientColor)));
    back.push_back(PictureRow("BackImage", ROOT(Back.BackImage)));
    back.push_back(ListRow("BackImageStyle", ROOT(Back.BackImageStyle), kBackImageStyle));
    for (auto& b : back) {
        b.section = Section::Background;
        b.refresh = Refresh::PageRoot;
        add(std::move(b));
    }
    std::vector<Row> alpha;
    alpha.push_back(NumberRow("Alpha (%)", PAGE(Alpha), 0, 100));
    alpha.push_back(BoolRow("Fade", PAGE(Fade)));
    alpha.push_back(NumberRow("FadeInStep (%)", PAGE(FadeInStep), 1, 100));
    alpha.push_back(NumberRow("FadeOutStep (%)", PAGE(FadeOutStep), 1, 100));
    for (auto& a : alpha) {
        a.section = Section::Alpha;
        a.refresh = Refresh::None;
        add(std::move(a));
    }
    std::vector<Row> bars;
    Row menu;
    menu.label = "MenuBarItems";
    menu.editor = Editor::Dialog;
    menu.dialog = Dialog::MenuBar;
    menu.getText = [](const Subject& s) {
        return std::string(Page(s).MenuBarItems.empty() ? "[None]" : "[Items]");
    };
    bars.push_back(menu);
    Row panels;
    panels.label = "StatusBarPanels";
    panels.editor = Editor::Dialog;
    panels.dialog = Dialog::StatusPanels;
    panels.getText = [](const Subject&) { return std::string("[Panels]"); };
    bars.push_back(panels);
    bars.push_back(FontRow("StatusBarFont", PAGE(StatusBarFont)));
    bars.push_back(ColorRow("StatusBarFontColor", PAGE(StatusBarFont.Color)));
    bars.push_back(NumberRow("StatusBarHeight", PAGE(StatusBarHeight), 1));
    for (auto& b : bars) {
        b.section = Section::MenuStatus;
        b.refresh = Refresh::Frame;
        add(std::move(b));
    }
    // The page's cursor, hint and popup menu rows act on its root object.
    Append(rows, CursorRows(PageRootObject));
    std::vector<Row> geometry;
    geometry.push_back(NumberRow("Left", PAGE(Left)));
    geometry.push_back(NumberRow("Top", PAGE(Top)));
    geometry.push_back(NumberRow("Width", PAGE(Width), kMinObjectSize, kMaxObjectSize));
    geometry.push_back(NumberRow("Height", PAGE(Height), kMinObjectSize, kMaxObjectSize));
    for (auto& g : geometry) {
        g.section = Section::Geometry;
        g.refresh = Refresh::Frame;
        add(std::move(g));
    }
    add(ActionsRow("OnShow", PAGE(OnShow), Section::Events));
    add(ActionsRow("OnClose", PAGE(OnClose), Section::Events));
    // After OnShow and OnClose come the root object's six event lists.
    Append(rows, EventRows(PageRootObject));
    return rows;
}

// Every object starts with its Name row, which isName checks against the object's siblings through
// CheckObjectName.
std::vector<Row> ObjectRows(const TAuObject& object) {
    std::vector<Row> rows;
    Row name = TextRow("Name", OBJ(Name));
    name.isName = true;
    name.refresh = Refresh::TreeText;
    rows.push_back(name);
    Append(rows, KindRows(object));
    TAuObjectKind kind = object.Kind();
    // A TabSheet gets no common or geometry rows; only its own rows are followed by cursor and
    // event rows.
    if (kind == TAuObjectKind::TabSheet) {
        Append(rows, CursorRows(SelfObject));
        Append(rows, EventRows(SelfObject));
        return rows;
    }
    // Browser and FlashPlayer get common and geometry rows but no cursor or event rows.
    bool hosted = kind == TAuObjectKind::Browser || kind == TAuObjectKind::FlashPlayer;
    Append(rows, CommonRows());
    if (!hosted)
        Append(rows, CursorRows(SelfObject));
    Append(rows, GeometryRows());
    if (!hosted)
        Append(rows, EventRows(SelfObject));
    return rows;
}

// Picks the table from the most specific part present: an object, then a page, then the project.
std::vector<Row> RowsFor(const Subject& s) {
    if (s.object)
        return ObjectRows(*s.object);
    // A page counts only with its root, the project, and a pageIndex inside Pages, because the
    // page rows read the root and index Pages with pageIndex.
    if (s.page && s.page->Root && s.project && s.pageIndex >= 0 &&
        s.pageIndex < static_cast<int>(s.project->Pages.size()))
        return PageRows();
    if (s.project)
        return ProjectRows();
    // A subject with none of these gives an empty table.
    return {};
}

// ------------------------------------------------------------ values

std::string ValueText(const Row& row, const Subject& s) {
    // The dialog is checked first, so a row with both a dialog and a getter shows the dialog's
    // summary. For example, a typed picture row shows its bracketed name.
    switch (row.dialog) {
    case Dialog::Font:
        return row.font(s)->Name;
    case Dialog::Color:
        return ColorName(static_cast<int32_t>(row.getNumber(s)));
    case Dialog::Picture:
        return "[" + model::PictureDisplayName(*row.picture(s)) + "]";
    case Dialog::Actions:
        return row.actions(s)->empty() ? "[None]" : "[Actions]";
    case Dialog::Cursor:
        return dialogs::CursorName(static_cast<int>(row.getNumber(s)));
    case Dialog::Text:
        // A typed row with the text editor shows the text itself.
        if (row.editor == Editor::TextDialog)
            return row.getText(s);
        // Any other text-dialog row shows a marker instead of the text: "[Text]" when its string
        // is non-empty, and "[None]" otherwise.
        return HasText(row.string(s)) ? "[Text]" : "[None]";
    default:
        break;
    }
    // Rows with a getText show that text; this includes the folder and file pickers, whose dialogs
    // have no case above.
    if (row.getText)
        return row.getText(s);
    // A list shows the first entry whose value matches the stored one.
    if (row.editor == Editor::List) {
        int64_t v = row.getNumber(s);
        for (const auto& e : row.entries)
            if (e.value == v)
                return e.text;
        // A stored value that matches no entry leaves the cell empty.
        return {};
    }
    // A plain number row shows its value in decimal; a stored Noise of 128 gives "50".
    if (row.getNumber)
        return std::to_string(row.getNumber(s));
    return {};
}

// Gives, for example, "Actions (OnClick)" for the row labelled OnClick.
std::string ActionsCaption(const Row& row) {
    return "Actions (" + row.label + ")";
}

// A row's maxOf, when set, takes the place of its fixed max; either may give no maximum.
std::optional<int64_t> MaxOf(const Row& row, const Subject& s) {
    if (row.maxOf)
        return row.maxOf(s);
    return row.max;
}

// Accepts an optional sign followed by decimal digits and nothing else, not even spaces between
// them.
bool ParseDecimal(const std::string& text, int64_t& value) {
    // Surrounding spaces are dropped first, so " 42 " parses as 42.
    std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    // A leading '+' is accepted and ignored; only '-' makes the value negative.
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    // An empty text or a sign alone is no number.
    if (i == t.size())
        return false;
    uint64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(t[i] - '0');
        // A magnitude above INT64_MAX is refused; "9223372036854775808" fails at its last digit,
        // so the most negative value accepted is -9223372036854775807.
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
    }
    // The negation applies to a magnitude of at most INT64_MAX, so it can't overflow.
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

// The message for text that is no number or doesn't fit the stored field; the text is quoted as
// typed.
std::string InvalidValueText(const std::string& text) {
    return "\"" + text + "\" is not a valid value.";
}

std::string CheckObjectName(const TAuObject& object, const std::string& name) {
    // A name made only of spaces is refused. Any other name is checked and stored as typed,
    // surrounding spaces included.
    if (Trim(name).empty())
        return "An object needs a name.";
    // Only the spaced form is refused, so "a-b" passes.
    if (name.find(" - ") != std::string::npos)
        return "An object name can not contain \" - \": actions find objects by names joined "
               "with it.";
    // Compares exactly, with case, against siblings under the same parent only, skipping the
    // object itself so that its current name passes. An object with no parent gets no sibling
    // check.
    if (const TAuObject* parent = object.Parent())
        for (const auto& c : parent->Children())
            if (c.get() != &object && c->Name == name)
                return "Another object on the same level is already named \"" + name + "\".";
    return {};
}

// index is the page being renamed. It is skipped in the comparison, so re-entering the page's
// current name passes.
std::string CheckPageName(const model::TAuProject& project, int index, const std::string& name) {
    if (Trim(name).empty())
        return "A page needs a name.";
    // Compared with every other page's name exactly, with case.
    for (size_t i = 0; i < project.Pages.size(); ++i)
        if (static_cast<int>(i) != index && project.Pages[i]->Name == name)
            return "Another page is already named \"" + name + "\".";
    return {};
}

// Applies text typed or chosen in a cell to the subject and reports Changed, Unchanged or Refused,
// with a message or a note. A default-built result means nothing was applied.
ApplyResult ApplyCellText(const Row& row, const Subject& s, const std::string& text) {
    switch (row.editor) {
    case Editor::Text:
    case Editor::TextDialog: {
        // A row without a setter, or text equal to what is stored, applies nothing; retyping the
        // same name skips the name checks.
        if (!row.setText || row.getText(s) == text)
            return {};
        // Only name rows are checked, and the check used depends on whether the subject is an
        // object or a page.
        if (row.isName) {
            std::string why = s.object ? CheckObjectName(*s.object, text)
                                       : CheckPageName(*s.project, s.pageIndex, text);
            if (!why.empty())
                return {Outcome::Refused, why, {}};
        }
        // Reached only with new text that passed any name check.
        row.setText(s, text);
        return {Outcome::Changed, {}, {}};
    }
    case Editor::Number: {
        // A row's own limits clamp; what is still beyond the stored field
        // would wrap, so it is refused like a text that is no number.
        int64_t v = 0;
        // Text that ParseWholeNumber does not take is refused, with the text quoted as typed.
        if (!ParseWholeNumber(text, v))
            return {Outcome::Refused, InvalidValueText(text), {}};
        // A clamped number says so: the cell alone would show another
        // value than the one typed with no word why.
        std::string note;
        // The maximum is applied before the minimum, so when the minimum is above the maximum, as
        // with FadeHeight on an object 1 high, the minimum wins and its note replaces the first.
        if (auto max = MaxOf(row, s); max && v > *max) {
            v = *max;
            note = row.label + " is at most " + std::to_string(*max);
        }
        if (row.min && v < *row.min) {
            v = *row.min;
            note = row.label + " is at least " + std::to_string(*row.min);
        }
        // Checked after clamping. A TreeView IconWidth has no max but storedMax INT32_MAX - 2, so
        // typing 2147483646 is refused rather than stored.
        if (v < row.storedMin || v > row.storedMax)
            return {Outcome::Refused, InvalidValueText(text), {}};
        // A clamp can land on the stored value: with Alpha (%) already 100, typing 150 gives
        // Unchanged but still carries the note "Alpha (%) is at most 100".
        if (v == row.getNumber(s))
            return {Outcome::Unchanged, {}, note};
        row.setNumber(s, v);
        return {Outcome::Changed, {}, note};
    }
    // The cell text is matched to an entry by its exact text, and the value is stored only when it
    // differs.
    case Editor::List:
        for (const auto& e : row.entries)
            if (e.text == text) {
                if (e.value == row.getNumber(s))
                    return {};
                row.setNumber(s, e.value);
                return {Outcome::Changed, {}, {}};
            }
        // Text that matches no entry applies nothing and is not refused.
        return {};
    // A row edited only in a dialog takes no cell text.
    case Editor::Dialog:
        break;
    }
    return {};
}

// ------------------------------------------------------------ panel border

const char* const kPanelBorderNames[8] = {"None",     "Standard", "Box",       "Frame",
                                          "LeftLine", "TopLine",  "RightLine", "BottomLine"};

// Standard is the platform border (the first byte); the others are the
// painted border (the second byte: 0 None, 1 Box .. 6 BottomLine), with
// the platform border off.
int PanelBorderIndex(uint8_t standard, uint8_t painted) {
    // A set standard byte reads as 1 whatever the painted byte holds.
    if (standard)
        return 1;
    // Painted 1..6 shift up by one to indices 2..7, so painted 1 gives 2, "Box". A painted 0, or
    // anything above 6, reads as None.
    if (painted >= 1 && painted <= 6)
        return painted + 1;
    return 0;
}

// The inverse of PanelBorderIndex: for each index from 0 to 7, PanelBorderIndex of the two bytes
// written here gives the index back.
void SetPanelBorder(int index, uint8_t& standard, uint8_t& painted) {
    // Only index 1 sets the standard byte, and then the line below clears the painted one.
    standard = index == 1 ? 1 : 0;
    // Indices 2..7 store painted 1..6, so index 5, "TopLine", stores 4. An index outside 1..7
    // clears both bytes, the same as None.
    painted = index >= 2 && index <= 7 ? static_cast<uint8_t>(index - 1) : 0;
}

} // namespace orv::editor::inspector
