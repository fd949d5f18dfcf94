// Numbers typed into the editor: the shared parser, and the inspector's
// number rows, which clamp to their limits and refuse what their stored
// field cannot hold instead of letting it wrap.
#include "editor/inspector/rows.h"
#include "editor/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// ParseWholeNumber accepts one decimal number with optional surrounding spaces and a leading sign.
// It saturates past either int64 end instead of failing, so "9223372036854775808" gives INT64_MAX.
// It refuses trailing letters, inner spaces, a bare sign and hex.
TEST(EditorNumbers, WholeNumbersParseSaturateAndClamp) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {" -7 ", true, -7},
        {"+3", true, 3},
        {"3000000000", true, 3000000000LL},
        {"99999999999", true, 99999999999LL},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", true, INT64_MAX},
        {"123456789012345678901234567890", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"-99999999999999999999999", true, INT64_MIN},
        {"12a", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, v), c.ok) << c.text;
        // The parsed value is compared only for accepted texts; what a refused parse leaves in v
        // is not part of these cases.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // ParseClamped saturates first and then clamps into [1, 99], so eleven nines give 99 and their
    // negative gives 1.
    int n = 5;
    EXPECT_TRUE(ParseClamped("99999999999", 1, 99, n));
    EXPECT_EQ(n, 99);
    EXPECT_TRUE(ParseClamped("-99999999999", 1, 99, n));
    EXPECT_EQ(n, 1);
    // n still holds 1 from the previous call, which shows that a failed parse does not write its
    // output.
    EXPECT_FALSE(ParseClamped("9x", 1, 99, n));
    EXPECT_EQ(n, 1);
    int64_t w = 0;
    // Unlike ParseClamped, ParseInRange refuses a value outside the range instead of clamping it:
    // 256 against a maximum of 255 returns false.
    EXPECT_FALSE(ParseInRange("256", 0, 255, w));
    EXPECT_TRUE(ParseInRange("255", 0, 255, w));
    EXPECT_EQ(w, 255);
}

// Builds one object of the given kind under a Panel root, with a TabSheet placed under a
// TabNotebook in between. Its name comes from NewObjectName for that parent, and Height is set to
// 120.
struct Object {
    TAuObject root{TAuObjectKind::Panel};
    TAuObject* object = nullptr;
    explicit Object(TAuObjectKind kind) {
        TAuObject* parent = &root;
        if (kind == TAuObjectKind::TabSheet)
            parent = &root.AddChild(std::make_unique<TAuObject>(TAuObjectKind::TabNotebook));
        object = &parent->AddChild(std::make_unique<TAuObject>(kind));
        object->Name = model::NewObjectName(parent, kind);
        object->Height = 120;
    }
    inspector::Subject subject() const { return {nullptr, -1, nullptr, object}; }
};

// Returns the first row whose label matches exactly, or nullptr, so a missing row fails the
// caller's ASSERT_NE instead of being dereferenced.
const inspector::Row* Find(const std::vector<inspector::Row>& rows, const std::string& label) {
    for (const auto& r : rows)
        if (r.label == label)
            return &r;
    return nullptr;
}

// For each case the row starts at kept, the typed text is refused with the quoted message, and the
// value stays put. The largest value, written as decimal text, is then accepted exactly. For
// IconWidth the largest is 2147483645, because 2147483645 + 2 = 2147483647 is the most the stored
// field holds.
TEST(EditorNumbers, TopAndItemHeightBeyond32BitsAreRefusedNotWrapped) {
    using inspector::Outcome;
    struct Case {
        TAuObjectKind kind;
        const char* label;
        const char* typed;
        int64_t kept;
        int64_t largest; // the largest number the field still takes
    };
    // Before, "3000000000" was stored as -1294967296 and 99999999999 as
    // 1215752191; a TreeView's icon size is stored 2 more than shown.
    const Case cases[] = {
        {TAuObjectKind::Button, "Top", "3000000000", 0, 2147483647},
        {TAuObjectKind::Button, "Left", "-3000000000", 0, 2147483647},
        {TAuObjectKind::ListBox, "ItemHeight", "99999999999", 16, 2147483647},
        {TAuObjectKind::DropDownList, "ItemHeight", "99999999999", 16, 2147483647},
        {TAuObjectKind::TreeView, "IconWidth", "2147483647", 16, 2147483645},
    };
    for (const Case& c : cases) {
        Object f(c.kind);
        auto rows = inspector::ObjectRows(*f.object);
        const inspector::Row* row = Find(rows, c.label);
        ASSERT_NE(row, nullptr) << c.label;
        // kept is the fresh object's value: 0 for Top and Left, and 16 for ItemHeight and
        // IconWidth.
        EXPECT_EQ(row->getNumber(f.subject()), c.kept) << c.label;
        auto r = inspector::ApplyCellText(*row, f.subject(), c.typed);
        EXPECT_EQ(r.outcome, Outcome::Refused) << c.label << " " << c.typed;
        EXPECT_EQ(r.message, std::string("\"") + c.typed + "\" is not a valid value.");
        EXPECT_EQ(row->getNumber(f.subject()), c.kept) << c.label;
        EXPECT_EQ(inspector::ApplyCellText(*row, f.subject(), std::to_string(c.largest)).outcome,
                  Outcome::Changed);
        EXPECT_EQ(row->getNumber(f.subject()), c.largest) << c.label;
    }
}

// Every number row of every kind: a number far beyond any field is clamped
// where the row has a limit on that side and refused where it has none; the
// value never changes to anything else.
TEST(EditorNumbers, EveryNumberRowClampsOrRefusesWhatItsFieldCannotHold) {
    using inspector::Outcome;
    // Each kind index from 0 to kKindCount - 1 is used for both signs, with a new Object per sign,
    // so the rows of one pass start from untouched values.
    for (int k = 0; k < model::kKindCount; ++k) {
        for (const char* typed : {"99999999999", "-99999999999"}) {
            Object f(static_cast<TAuObjectKind>(k));
            auto rows = inspector::ObjectRows(*f.object);
            for (const auto& row : rows) {
                if (row.editor != inspector::Editor::Number)
                    continue;
                // A positive text is checked against MaxOf, which takes the subject and so can
                // depend on the object, while a negative text is checked against the row's fixed
                // min.
                const bool up = typed[0] != '-';
                std::optional<int64_t> limit = up ? inspector::MaxOf(row, f.subject()) : row.min;
                int64_t before = row.getNumber(f.subject());
                auto r = inspector::ApplyCellText(row, f.subject(), typed);
                std::string where = model::KindName(k) + std::string(" ") + row.label + " " + typed;
                if (limit) {
                    // Any outcome but Refused is accepted, because a field already at its limit
                    // ends at the same value; the value itself must equal the limit exactly.
                    EXPECT_NE(r.outcome, Outcome::Refused) << where;
                    EXPECT_EQ(row.getNumber(f.subject()), *limit) << where;
                } else {
                    // A row without a limit on that side must refuse, and the value must still be
                    // the one read before the attempt.
                    EXPECT_EQ(r.outcome, Outcome::Refused) << where;
                    EXPECT_EQ(row.getNumber(f.subject()), before) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace orv::editor
