// The inspector's row table, walked row by row for the project, a page and
// every kind as created: each value reads back as typed, each list entry is
// stored as its number and shown again, numbers are clamped to their
// limits, and bad numbers and names are refused with the object unchanged.
#include "editor/dialogs/cursors.h"
#include "editor/inspector/rows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orv::editor::inspector {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// A page root holding one object of the kind (a TabSheet inside a
// notebook), named as the editor names new objects.
struct Fixture {
    // The root owns the whole tree built below it, so the object pointer stays good only for as
    // long as this Fixture lives; each test builds a fresh Fixture to start from a kind's created
    // defaults.
    TAuObject root{TAuObjectKind::Panel};
    TAuObject* object = nullptr;
    explicit Fixture(TAuObjectKind kind) {
        TAuObject* parent = &root;
        // A sheet goes under a notebook that is named before NewObjectName runs, so the sheet's
        // name is worked out with a named parent, as in the editor.
        if (kind == TAuObjectKind::TabSheet) {
            parent = &root.AddChild(std::make_unique<TAuObject>(TAuObjectKind::TabNotebook));
            parent->Name = "TabNotebook1";
        }
        object = &parent->AddChild(std::make_unique<TAuObject>(kind));
        // The name comes from the parent and the kind, so rows and name checks see the same kind
        // of name a newly dropped object would get.
        object->Name = model::NewObjectName(parent, kind);
        // The height is fixed because one limit follows it: FadeHeight is clamped to the object's
        // height, so typing 500 leaves 120 in NumbersAreClampedToTheirLimits.
        object->Height = 120;
    }
    // Project null, page index -1, page null and the object: a subject that names only the object,
    // so ObjectRows' rows read and write the object alone.
    Subject subject() const { return {nullptr, -1, nullptr, object}; }
};

// Linear search that returns the first row with the label, or null when none has it; where a label
// occurs twice, as Note.Shadow does, the later row is never found.
const Row* Find(const std::vector<Row>& rows, const std::string& label) {
    for (const auto& r : rows)
        if (r.label == label)
            return &r;
    return nullptr;
}

// Snapshot of every row's shown text in row order, so two snapshots taken around one change can be
// compared index by index.
std::vector<std::string> Texts(const std::vector<Row>& rows, const Subject& s) {
    std::vector<std::string> t;
    for (const auto& r : rows)
        t.push_back(ValueText(r, s));
    return t;
}

// The kind's name is used both in trace messages and to match the one allowed duplicate label,
// Note.Shadow.
std::string KindLabel(int k) {
    return model::KindName(k);
}

// Every row of every kind: labels unique; a list's stored default is one of
// its entries; every entry is stored as its own number and shown again;
// a number's text reads back unchanged and its limits clamp.
TEST(InspectorRows, EveryRowOfEveryKindReadsBackWhatItStores) {
    // Kinds are walked by casting each index from 0 to kKindCount - 1, so every value in that
    // range is taken to be a kind.
    for (int k = 0; k < model::kKindCount; ++k) {
        auto kind = static_cast<TAuObjectKind>(k);
        Fixture f(kind);
        Subject s = f.subject();
        auto rows = ObjectRows(*f.object);
        // Collects labels seen so far for this kind; insert(...).second is false on a repeat.
        std::set<std::string> labels;
        for (const Row& row : rows) {
            SCOPED_TRACE(KindLabel(k) + "." + row.label);
            // A Note has its own Shadow switch before the text effect's.
            if (KindLabel(k) + "." + row.label != "Note.Shadow") {
                EXPECT_TRUE(labels.insert(row.label).second) << "label twice";
            }
            switch (row.editor) {
            case Editor::List: {
                // List rows are checked through their numbers, so both accessors must be present
                // before any entry is applied.
                ASSERT_TRUE(row.getNumber && row.setNumber);
                // A notebook without sheets has no sheet to name.
                if (row.label != "DefaultTabSheet") {
                    // An empty shown text means the stored number matches none of the entries.
                    EXPECT_FALSE(ValueText(row, s).empty()) << "stored default not in the list";
                }
                std::set<int64_t> values;
                // Each entry is applied in turn and read back both as a number and as text; a
                // value seen twice would make two texts store the same number, so one of them
                // could never be shown again.
                for (const auto& e : row.entries) {
                    EXPECT_TRUE(values.insert(e.value).second) << e.text << " maps twice";
                    ApplyCellText(row, s, e.text);
                    EXPECT_EQ(row.getNumber(s), e.value) << e.text;
                    EXPECT_EQ(ValueText(row, s), e.text);
                }
                // A text that is no entry changes nothing.
                int64_t before = row.getNumber(s);
                EXPECT_EQ(ApplyCellText(row, s, "NoSuchEntry").outcome, Outcome::Unchanged);
                EXPECT_EQ(row.getNumber(s), before);
                break;
            }
            case Editor::Number: {
                // The shown text must parse as a decimal, and typing it back unchanged must report
                // Unchanged rather than Changed.
                std::string text = ValueText(row, s);
                int64_t v = 0;
                ASSERT_TRUE(ParseDecimal(text, v)) << text;
                EXPECT_EQ(ApplyCellText(row, s, text).outcome, Outcome::Unchanged);
                // Typing 1000 below the minimum must land exactly on it, not be refused; for Width
                // with its minimum of 2, -998 leaves 2.
                if (row.min) {
                    ApplyCellText(row, s, std::to_string(*row.min - 1000));
                    EXPECT_EQ(row.getNumber(s), *row.min);
                }
                // MaxOf takes the subject because a limit can follow the object itself, as
                // FadeHeight follows the height of 120.
                if (auto max = MaxOf(row, s)) {
                    ApplyCellText(row, s, std::to_string(*max + 1000));
                    EXPECT_EQ(row.getNumber(s), *max);
                }
                // The value before the bad text is kept so the test can prove that a refused text
                // leaves the field as it was and gives the exact message.
                int64_t kept = row.getNumber(s);
                auto bad = ApplyCellText(row, s, "12a");
                EXPECT_EQ(bad.outcome, Outcome::Refused);
                EXPECT_EQ(bad.message, "\"12a\" is not a valid value.");
                EXPECT_EQ(row.getNumber(s), kept);
                break;
            }
            case Editor::Text:
            case Editor::TextDialog:
                // Name rows are skipped because their own rules refuse texts, checked in
                // NamesThatWouldHitTheWrongTargetAreRefused; rows without a setter cannot be typed
                // into.
                if (!row.isName && row.setText) {
                    ApplyCellText(row, s, "typed");
                    EXPECT_EQ(row.getText(s), "typed");
                }
                break;
            case Editor::Dialog:
                // A folder left empty is the project folder.
                if (row.dialog != Dialog::Folder) {
                    EXPECT_FALSE(ValueText(row, s).empty());
                }
                if (row.dialog == Dialog::Actions) {
                    EXPECT_EQ(ValueText(row, s), "[None]");
                }
                break;
            }
        }
    }
}

// A change through one row shows in that row only (rows that share a value
// by design excepted), so no row writes into another row's field.
TEST(InspectorRows, AChangeShowsOnlyInItsOwnRow) {
    // Rows that show the same stored value as another on purpose.
    const std::set<std::string> coupled = {"BrowserType"};
    // Every kind again, this time looking for one row's change leaking into another row's shown
    // text.
    for (int k = 0; k < model::kKindCount; ++k) {
        Fixture f(static_cast<TAuObjectKind>(k));
        Subject s = f.subject();
        auto rows = ObjectRows(*f.object);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // Only list and number rows are changed here; coupled rows share a stored value with
            // another row, so a change would show twice by design.
            if (coupled.count(row.label) ||
                (row.editor != Editor::List && row.editor != Editor::Number))
                continue;
            // Texts are taken before each change and compared after, row by row.
            auto before = Texts(rows, s);
            std::string to;
            // For a list the last entry whose text differs from the one shown is chosen, so the
            // stored value really moves.
            if (row.editor == Editor::List) {
                for (const auto& e : row.entries)
                    if (e.text != before[i])
                        to = e.text;
            } else {
                // A number is raised by one unless that passes its maximum, then lowered by one:
                // at 8192 with a maximum of 8192 the test types 8191; with no maximum, value_or(v
                // + 1) always allows v + 1.
                int64_t v = row.getNumber(s);
                to = std::to_string(v + 1 <= MaxOf(row, s).value_or(v + 1) ? v + 1 : v - 1);
            }
            // Rows with no other entry, or whose change is not reported as Changed, give nothing
            // to compare and are skipped.
            if (to.empty() || ApplyCellText(row, s, to).outcome != Outcome::Changed)
                continue;
            auto after = Texts(rows, s);
            // Every row except the changed one must show exactly what it showed before.
            for (size_t j = 0; j < rows.size(); ++j) {
                if (j != i) {
                    EXPECT_EQ(after[j], before[j])
                        << KindLabel(k) << ": " << row.label << " changed " << rows[j].label;
                }
            }
        }
    }
}

// Lists whose order differs from the stored numbers: the entry's number is
// what is stored, checked against the field itself.
TEST(InspectorRows, ListEntriesAreStoredByNameNotByPosition) {
    // stored reads the field straight from the object, past the row, so the case checks what is
    // written and not only what is shown back.
    struct Case {
        TAuObjectKind kind;
        const char* label;
        const char* entry;
        std::function<int64_t(const TAuObject&)> stored;
        int64_t expected;
    };
    using namespace model;
    // The expected numbers are those the test requires in the fields; they do not follow the
    // entries' positions, so a row storing an entry's index would fail here.
    const Case cases[] = {
        {TAuObjectKind::Panel, "Layout", "Center",
         [](const TAuObject& o) { return o.As<PanelProps>().Back.Layout; }, 1},
        {TAuObjectKind::Panel, "Layout", "Bottom",
         [](const TAuObject& o) { return o.As<PanelProps>().Back.Layout; }, 2},
        {TAuObjectKind::Panel, "GradientStyle", "TopBottomMiddle",
         [](const TAuObject& o) { return o.As<PanelProps>().Back.GradientStyle; }, 7},
        {TAuObjectKind::Panel, "Align", "Left", [](const TAuObject& o) { return o.Align; }, 3},
        {TAuObjectKind::Panel, "Align", "Bottom", [](const TAuObject& o) { return o.Align; }, 2},
        {TAuObjectKind::Splitter, "ResizeStyle", "Pattern",
         [](const TAuObject& o) { return o.As<SplitterProps>().ResizeStyle; }, 3},
        {TAuObjectKind::Splitter, "ResizeStyle", "Update",
         [](const TAuObject& o) { return o.As<SplitterProps>().ResizeStyle; }, 2},
        {TAuObjectKind::Bevel, "Shape", "LeftLine",
         [](const TAuObject& o) { return o.As<BevelProps>().Shape; }, 4},
        {TAuObjectKind::Bevel, "Shape", "TopLine",
         [](const TAuObject& o) { return o.As<BevelProps>().Shape; }, 2},
        {TAuObjectKind::Browser, "BrowserType", "Folder",
         [](const TAuObject& o) { return o.As<BrowserProps>().BrowserType; }, 0},
        {TAuObjectKind::Note, "Graphic", "None",
         [](const TAuObject& o) { return o.As<NoteProps>().Graphic; }, 12},
        {TAuObjectKind::Note, "Graphic", "ArrowTopLeft",
         [](const TAuObject& o) { return o.As<NoteProps>().Graphic; }, 4},
        {TAuObjectKind::Shape, "Shape", "HorizontalLine",
         [](const TAuObject& o) { return o.As<ShapeProps>().Shape; }, 34},
        {TAuObjectKind::Shape, "BrushStyle", "Clear",
         [](const TAuObject& o) { return o.As<ShapeProps>().BrushStyle; }, 1001},
        {TAuObjectKind::Shape, "BrushStyle", "GradientMiddleLeftRight",
         [](const TAuObject& o) { return o.As<ShapeProps>().BrushStyle; }, 7},
        {TAuObjectKind::Edit, "Password", "True",
         [](const TAuObject& o) { return o.As<EditProps>().PasswordChar; }, '*'},
        {TAuObjectKind::Label, "GradientStyle", "None",
         [](const TAuObject& o) { return o.As<LabelProps>().Effect.Gradual.Enabled; }, 0},
        {TAuObjectKind::Label, "GradientStyle", "BottomToTop",
         [](const TAuObject& o) { return o.As<LabelProps>().Effect.Gradual.Style; }, 3},
        {TAuObjectKind::Image, "ImageStyle", "AutoSize",
         [](const TAuObject& o) { return o.As<ImageProps>().AutoSize; }, 1},
    };
    for (const Case& c : cases) {
        Fixture f(c.kind);
        auto rows = ObjectRows(*f.object);
        const Row* row = Find(rows, c.label);
        ASSERT_NE(row, nullptr) << c.label;
        // Start from another entry when the default is already the one wanted.
        if (ValueText(*row, f.subject()) == c.entry)
            ApplyCellText(*row, f.subject(),
                          row->entries.back().text == c.entry ? row->entries.front().text
                                                              : row->entries.back().text);
        EXPECT_EQ(ApplyCellText(*row, f.subject(), c.entry).outcome, Outcome::Changed)
            << c.label << " " << c.entry;
        // The field itself must hold the case's number after the entry is applied.
        EXPECT_EQ(c.stored(*f.object), c.expected) << c.label << " " << c.entry;
    }
}

TEST(InspectorRows, SlideShowStylesAreRandomThenTheNumberedEffects) {
    Fixture f(TAuObjectKind::SlideShow);
    auto rows = ObjectRows(*f.object);
    const Row* style = Find(rows, "Style");
    ASSERT_NE(style, nullptr);
    // 151 entries: Random at index 0 and then 150 numbered effects.
    ASSERT_EQ(style->entries.size(), 151u);
    EXPECT_EQ(style->entries[0].text, "Random");
    // rfind with a start of 0 is a prefix test: the last entry's text must begin with "150-", so
    // entry i is effect i.
    EXPECT_EQ(style->entries[150].text.rfind("150-", 0), 0u) << style->entries[150].text;
    // Applying the fourth entry must store 3, the same number the entry's position and its label
    // carry.
    ApplyCellText(*style, f.subject(), style->entries[3].text);
    EXPECT_EQ(f.object->As<model::SlideShowProps>().Settings.Style, 3);
}

TEST(InspectorRows, PanelBorderMapsEachOfItsEightEntriesOverTwoBytes) {
    struct Pair {
        uint8_t standard, painted;
    };
    // None, Standard, then Box .. BottomLine as painted borders 1..6.
    const Pair expected[8] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}};
    for (int i = 0; i < 8; ++i) {
        // Both bytes start at 9, so a SetPanelBorder that left either byte untouched would fail
        // the check.
        uint8_t standard = 9, painted = 9;
        SetPanelBorder(i, standard, painted);
        EXPECT_EQ(standard, expected[i].standard) << kPanelBorderNames[i];
        EXPECT_EQ(painted, expected[i].painted) << kPanelBorderNames[i];
        // Writing entry i and reading the pair back must give i again for each of the eight
        // entries.
        EXPECT_EQ(PanelBorderIndex(standard, painted), i) << kPanelBorderNames[i];
    }
    // A stored platform border wins over a painted one; an unknown painted
    // value shows as None.
    EXPECT_EQ(PanelBorderIndex(1, 3), 1);
    // A painted value of 9, which none of the entries write, with no platform border reads back as
    // index 0.
    EXPECT_EQ(PanelBorderIndex(0, 9), 0);
    // The Panel's own defaults: no platform border, a Box painted.
    Fixture f(TAuObjectKind::Panel);
    auto rows = ObjectRows(*f.object);
    // The Panel's created defaults must read back as the Box entry.
    EXPECT_EQ(ValueText(*Find(rows, "Border"), f.subject()), "Box");
}

TEST(InspectorRows, NumbersAreClampedToTheirLimits) {
    struct Case {
        TAuObjectKind kind;
        const char* label;
        const char* typed;
        int64_t shown;
        const char* note; // what the user is told, empty when taken as typed
    };
    const Case cases[] = {
        {TAuObjectKind::Label, "ShadowXOff", "30", 20, "ShadowXOff is at most 20"},
        {TAuObjectKind::Label, "ShadowYOff", "-128", -20, "ShadowYOff is at least -20"},
        {TAuObjectKind::ScrollText, "RepeatDelay (ms)", "70000", 65535,
         "RepeatDelay (ms) is at most 65535"},
        {TAuObjectKind::ScrollText, "ScrollDelay (ms)", "-5", 0, "ScrollDelay (ms) is at least 0"},
        {TAuObjectKind::ScrollText, "RowPitch", "200", 150, "RowPitch is at most 150"},
        {TAuObjectKind::Note, "RowPitch", "-300", -100, "RowPitch is at least -100"},
        {TAuObjectKind::ScrollText, "HeadSpace", "200", 150, "HeadSpace is at most 150"},
        // The object's height.
        {TAuObjectKind::ScrollText, "FadeHeight", "500", 120, "FadeHeight is at most 120"},
        {TAuObjectKind::Link, "Hot_FadeDelay (ms)", "0", 0, ""},
        {TAuObjectKind::Link, "Hot_FadeDelay (ms)", "-1", 0, "Hot_FadeDelay (ms) is at least 0"},
        {TAuObjectKind::Label, "FadeInStep (%)", "0", 1, "FadeInStep (%) is at least 1"},
        {TAuObjectKind::Button, "Width", "1", 2, "Width is at least 2"},
        {TAuObjectKind::Shape, "Height", "100000", kMaxObjectSize, "Height is at most 8192"},
        {TAuObjectKind::ListBox, "SelectedIndex", "-1", -1, ""},
        {TAuObjectKind::ListBox, "SelectedIndex", "-2", -1, "SelectedIndex is at least -1"},
        {TAuObjectKind::TreeView, "IconWidth", "0", 1, "IconWidth is at least 1"},
        {TAuObjectKind::Button, "Left", " -40 ", -40, ""},
        {TAuObjectKind::Button, "Width", "9000", kMaxObjectSize, "Width is at most 8192"},
    };
    // Each case gets a fresh object, so one clamp cannot affect the next.
    for (const Case& c : cases) {
        Fixture f(c.kind);
        auto rows = ObjectRows(*f.object);
        const Row* row = Find(rows, c.label);
        ASSERT_NE(row, nullptr) << c.label;
        ApplyResult r = ApplyCellText(*row, f.subject(), c.typed);
        // getNumber gives the value as shown, not the raw field: IconWidth typed 0 shows 1 while
        // the field keeps two more.
        EXPECT_EQ(row->getNumber(f.subject()), c.shown) << c.label << " " << c.typed;
        // The note is empty when the text is taken as typed, and names the limit when it was
        // clamped.
        EXPECT_EQ(r.note, c.note) << c.label << " " << c.typed;
    }
    // Told even when the value in effect is already the limit.
    Fixture at(TAuObjectKind::Button);
    auto atRows = ObjectRows(*at.object);
    ApplyCellText(*Find(atRows, "Width"), at.subject(), "9000");
    // 10000 clamps to the 8192 already in effect, so nothing changes, yet the note is still given.
    ApplyResult again = ApplyCellText(*Find(atRows, "Width"), at.subject(), "10000");
    EXPECT_EQ(again.outcome, Outcome::Unchanged);
    EXPECT_EQ(again.note, "Width is at most 8192");
    // The tree view stores its image cell two pixels larger than shown.
    Fixture tree(TAuObjectKind::TreeView);
    auto treeRows = ObjectRows(*tree.object);
    ApplyCellText(*Find(treeRows, "IconWidth"), tree.subject(), "20");
    // 20 shown is stored as 22.
    EXPECT_EQ(tree.object->As<model::TreeViewProps>().IconWidth, 22);
}

TEST(InspectorRows, NoiseIsShownAsAPercentageRoundedHalfToEven) {
    Fixture f(TAuObjectKind::Label);
    auto rows = ObjectRows(*f.object);
    const Row* noise = Find(rows, "Noise (%)");
    ASSERT_NE(noise, nullptr);
    auto& stored = f.object->As<model::LabelProps>().Effect.Noise;
    // 128 out of 255 is about 50.2 per cent, shown as 50.
    stored = 128;
    EXPECT_EQ(ValueText(*noise, f.subject()), "50");
    ApplyCellText(*noise, f.subject(), "50"); // same as shown: unchanged
    EXPECT_EQ(stored, 128);
    // 30 per cent of 255 is 76.5; halves go to the even neighbour, so 76 is stored.
    ApplyCellText(*noise, f.subject(), "30"); // 76.5 -> 76
    EXPECT_EQ(stored, 76);
    ApplyCellText(*noise, f.subject(), "70"); // 178.5 -> 178
    EXPECT_EQ(stored, 178);
    // 100 per cent maps to the full 255.
    ApplyCellText(*noise, f.subject(), "100");
    EXPECT_EQ(stored, 255);
}

TEST(InspectorRows, NamesThatWouldHitTheWrongTargetAreRefused) {
    Fixture f(TAuObjectKind::Button);
    // A sibling named Title gives the Button a name to clash with.
    TAuObject& other = f.root.AddChild(std::make_unique<TAuObject>(TAuObjectKind::Label));
    other.Name = "Title";
    auto rows = ObjectRows(*f.object);
    // The Name row is expected first in an object's rows.
    const Row& name = rows.front();
    ASSERT_EQ(name.label, "Name");
    std::string old = f.object->Name;
    // Empty, blank, an existing name and a name with " - " are each refused with a message, and
    // the object keeps its old name.
    for (const char* bad : {"", "  ", "Title", "Menu - Item"}) {
        auto r = ApplyCellText(name, f.subject(), bad);
        EXPECT_EQ(r.outcome, Outcome::Refused) << "'" << bad << "'";
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(f.object->Name, old);
    }
    // The clash check is case sensitive: "title" differs from "Title" and is taken.
    EXPECT_EQ(ApplyCellText(name, f.subject(), "title").outcome, Outcome::Changed);
    EXPECT_EQ(f.object->Name, "title");

    // A project with Home and Help; the subject edits page 1 through a separate blank page record.
    model::TAuProject project;
    for (const char* n : {"Home", "Help"}) {
        project.Pages.push_back(std::make_unique<model::TFormData>());
        project.Pages.back()->Name = n;
    }
    auto page = model::MakeBlankPage("Help");
    Subject ps{&project, 1, page.get(), nullptr};
    auto pageRows = PageRows();
    const Row& pageName = pageRows.front();
    // Home is page 0's name, so renaming page 1 to it is refused, as is an empty name.
    EXPECT_EQ(ApplyCellText(pageName, ps, "Home").outcome, Outcome::Refused);
    EXPECT_EQ(ApplyCellText(pageName, ps, "").outcome, Outcome::Refused);
    EXPECT_EQ(ApplyCellText(pageName, ps, "About").outcome, Outcome::Changed);
    // The new page name is written into the project's page list at the subject's index.
    EXPECT_EQ(project.Pages[1]->Name, "About");
}

// Which rows follow the kind's own: the TabSheet has no common or geometry
// rows, the Browser and FlashPlayer no cursor and event rows.
TEST(InspectorRows, TheSharedGroupsFollowTheKind) {
    // Collects one kind's row labels in the order ObjectRows gives them.
    auto labels = [](TAuObjectKind kind) {
        Fixture f(kind);
        std::vector<std::string> l;
        for (const auto& r : ObjectRows(*f.object))
            l.push_back(r.label);
        return l;
    };
    // The TabSheet's rows: name, caption, icon, then cursor, hint, menu and mouse events only.
    EXPECT_EQ(labels(TAuObjectKind::TabSheet),
              (std::vector<std::string>{"Name", "Caption", "Icon", "Cursor", "Hint", "PopupMenu",
                                        "OnClick", "OnDoubleClick", "OnMouseEnter", "OnMouseLeave",
                                        "OnMouseDown", "OnMouseUp"}));
    EXPECT_EQ(labels(TAuObjectKind::FlashPlayer),
              (std::vector<std::string>{"Name", "FileName", "Loop", "ContextMenu", "Border",
                                        "Align", "Enabled", "Visible", "Locked", "Left", "Top",
                                        "Width", "Height"}));
    auto bevel = labels(TAuObjectKind::Bevel);
    // 20 rows in all, counted as the sum of the groups the test expects.
    EXPECT_EQ(bevel.size(), 1u + 2 + 4 + 3 + 4 + 6);
    auto link = labels(TAuObjectKind::Link);
    // Row 31 begins the mouse-over block.
    ASSERT_GT(link.size(), 57u);
    // Index 30 is row 31, the first of the mouse-over block; index 56 is its last checked row.
    EXPECT_EQ(link[30], "Hot_FontColor");
    EXPECT_EQ(link[57 - 1], "Hot_Transparent");
}

TEST(InspectorRows, ProjectAndPageRowsReadTheirRecords) {
    model::TAuProject project;
    project.Pages.push_back(std::make_unique<model::TFormData>());
    project.Pages[0]->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    Subject ps{&project, 0, page.get(), nullptr};
    // RowsFor picks rows from the subject: a page index and record with no object gives the page's
    // rows.
    auto rows = RowsFor(ps);
    // 43 page rows, the page name first.
    ASSERT_EQ(rows.size(), 43u);
    EXPECT_EQ(rows[0].label, "PageName");
    EXPECT_EQ(ValueText(rows[0], ps), "Home");
    EXPECT_EQ(ValueText(*Find(rows, "BorderIcons"), ps), "All");
    EXPECT_EQ(ValueText(*Find(rows, "BorderStyle"), ps), "Sizeable");
    EXPECT_EQ(ValueText(*Find(rows, "Position"), ps), "Center");
    EXPECT_EQ(ValueText(*Find(rows, "BackColor"), ps), "Button Face");
    EXPECT_EQ(ValueText(*Find(rows, "Width"), ps), "696");
    // StayOnTop set to True must store a FormStyle of 3.
    ApplyCellText(*Find(rows, "StayOnTop"), ps, "True");
    EXPECT_EQ(page->FormStyle, 3);
    ApplyCellText(*Find(rows, "BorderIcons"), ps, "Minimize");
    // Choosing Minimize keeps the system menu bit as well as setting the minimize bit.
    EXPECT_EQ(page->BorderIcons, model::bordericon::kSystemMenu | model::bordericon::kMinimize);

    // Page index -1 and no page or object: a subject for the project alone.
    Subject project_{&project, -1, nullptr, nullptr};
    auto prows = RowsFor(project_);
    std::vector<std::string> expected = {"ApplicationTitle", "ExecutableFile", "CDIcon", "CDLabel",
                                         "ProjectPassword",  "OnStart",        "OnExit"};
    std::vector<std::string> got;
    for (const auto& r : prows) {
        got.push_back(r.label);
        // No project row is edited as a number.
        EXPECT_NE(r.editor, Editor::Number) << r.label;
    }
    EXPECT_EQ(got, expected);
    // These rows show a bracketed caption rather than their stored value.
    EXPECT_EQ(ValueText(prows[1], project_), "[FileInformation]");
    EXPECT_EQ(ValueText(prows[2], project_), "[autorun.ico]");
    // The caption for an actions row names its event.
    EXPECT_EQ(ActionsCaption(prows[5]), "Actions (OnStart)");
}

TEST(InspectorRows, ColoursAndCursorsByName) {
    EXPECT_EQ(ColorName(model::color::kBtnFace), "Button Face");
    EXPECT_EQ(ColorName(model::color::kWindow), "Window Background");
    // 0x0000FF reads as Red, so the low byte holds red.
    EXPECT_EQ(ColorName(0x0000FF), "Red");
    EXPECT_EQ(ColorName(0xC0DCC0), "Money Green");
    EXPECT_EQ(ColorName(0x123456), "Custom");
    EXPECT_EQ(ColorName(static_cast<int32_t>(0xFF000019)), "Custom"); // no system colour 25
    // Cursor numbers run from -1 (None) through 0 (Default) upwards; numbers outside the table,
    // such as -17 and 16, give an empty name.
    EXPECT_EQ(dialogs::CursorName(5), "ACZoomIn");
    EXPECT_EQ(dialogs::CursorName(-1), "None");
    EXPECT_EQ(dialogs::CursorName(0), "Default");
    EXPECT_EQ(dialogs::CursorName(-17), "");
    EXPECT_EQ(dialogs::CursorName(16), "");
}

} // namespace
} // namespace orv::editor::inspector
