/*
 * Exercises the editor's object clipboard, placement, naming and object files. CopyCandidates
 * picks the selected objects, and WriteObjectsPayload packs them into a block with a length and
 * count header. ReadObjectsPayload turns a block back into objects, and the Paste helper appends
 * each one to a container, renames it with MakeNamesUnique and moves it with PlacePasted. Other
 * tests cover damaged and legacy-text blocks, the grid search for a free spot, name repair, and
 * loading a saved object into another object of the same kind.
 */
#include "base/codepage.h"
#include "base/fsys.h"
#include "base/stream.h"
#include "editor/objects.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// Every object gets a fixed 50 by 20 size so the placement and clamping arithmetic in the tests
// has known numbers.
TAuObject& Add(TAuObject& parent, TAuObjectKind kind, const std::string& name, int left = 0,
               int top = 0) {
    TAuObject& o = parent.AddChild(std::make_unique<TAuObject>(kind));
    o.Name = name;
    o.Left = left;
    o.Top = top;
    o.Width = 50;
    o.Height = 20;
    return o;
}

// Pastes the clipboard block into container as the editor does: appended,
// renamed, placed.
void Paste(const std::vector<uint8_t>& block, TAuObject& container, int offset) {
    std::vector<std::unique_ptr<TAuObject>> read;
    RecordingReporter r;
    // A fatal assertion in this void helper returns only from the helper, so a failed read leaves
    // the loop unrun and the caller continues.
    ASSERT_TRUE(ReadObjectsPayload(block.data(), block.size(), &container, read, r));
    for (auto& o : read) {
        // MakeNamesUnique and PlacePasted run once the object is a child of container, and
        // PlacePasted keeps it within container's Width and Height.
        TAuObject& added = container.AddChild(std::move(o));
        MakeNamesUnique(added);
        PlacePasted(added, offset, container.Width, container.Height);
    }
}

// Only Button1 and Label1 are picked: Unselected is not selected, and the selected TabSheet sits
// in an unselected notebook. With no clamping on a 600 by 400 page, Button1 at 40,100 lands at
// 48,108, so kPasteStep is 8 here; the second paste uses 16 and gives 56,116.
TEST(ObjectClipboard, CopyThenPasteTwiceGivesFreshNamesAndOffsetPositions) {
    TAuObject page(TAuObjectKind::Panel);
    page.Width = 600;
    page.Height = 400;
    TAuObject& a = Add(page, TAuObjectKind::Button, "Button1", 40, 100);
    Add(page, TAuObjectKind::Label, "Unselected", 0, 0);
    TAuObject& b = Add(page, TAuObjectKind::Label, "Label1", 70, 60);
    TAuObject& sheetHolder = Add(page, TAuObjectKind::TabNotebook, "Tabs");
    Add(sheetHolder, TAuObjectKind::TabSheet, "Sheet").Selected = true;
    a.Selected = b.Selected = true;
    sheetHolder.Selected = false;

    auto picked = CopyCandidates(page);
    ASSERT_EQ(picked.size(), 2u);
    std::vector<uint8_t> block;
    RecordingReporter r;
    ASSERT_TRUE(WriteObjectsPayload(picked, block, r));

    Paste(block, page, kPasteStep);
    Paste(block, page, 2 * kPasteStep);
    // The four originals plus two objects per paste make eight, and the pasted ones sit at 4 to 7
    // in copy order, Button before Label, each time taking the smallest free number.
    ASSERT_EQ(page.ChildCount(), 8u);
    struct Want {
        const char* name;
        int left, top;
    } want[] = {{"Button2", 48, 108}, {"Label2", 78, 68}, {"Button3", 56, 116}, {"Label3", 86, 76}};
    for (size_t i = 0; i < 4; ++i) {
        const TAuObject& o = page.Child(4 + i);
        EXPECT_EQ(o.Name, want[i].name);
        EXPECT_EQ(o.Left, want[i].left) << want[i].name;
        EXPECT_EQ(o.Top, want[i].top) << want[i].name;
    }
    EXPECT_EQ(page.Child(4).Kind(), TAuObjectKind::Button);
}

// A tab sheet selected on its own yields nothing to copy.
TEST(ObjectClipboard, ASelectedTabSheetAloneGivesNothingToCopy) {
    TAuObject book(TAuObjectKind::TabNotebook);
    Add(book, TAuObjectKind::TabSheet, "Sheet1").Selected = true;
    EXPECT_TRUE(CopyCandidates(book).empty());
}

// The same object is reused, with Left and Top reset for each case. Past the right edge, 480 + 8 +
// 100 > 500, so Left becomes 500 - 100 = 400; past the bottom, 290 + 8 + 40 > 300, so Top becomes
// 300 - 40 = 260. An object larger than the container goes to 0,0.
TEST(ObjectClipboard, PastedObjectsStayInsideTheContainer) {
    TAuObject o(TAuObjectKind::Button);
    o.Width = 100;
    o.Height = 40;
    struct Case {
        int left, top, offset, w, h, wantLeft, wantTop;
    } cases[] = {
        {10, 10, 8, 500, 300, 18, 18},   // plain offset
        {480, 10, 8, 500, 300, 400, 18}, // past the right edge
        {10, 290, 8, 500, 300, 18, 260}, // past the bottom
        {10, 10, 8, 60, 30, 0, 0},       // larger than the container
    };
    for (const Case& c : cases) {
        o.Left = c.left;
        o.Top = c.top;
        PlacePasted(o, c.offset, c.w, c.h);
        EXPECT_EQ(o.Left, c.wantLeft);
        EXPECT_EQ(o.Top, c.wantTop);
    }
}

// A container such as a GroupBox or ScrollBox receives the paste itself; for a plain object the
// paste goes to its parent, beside it.
TEST(ObjectClipboard, PasteGoesIntoContainersOrBesideOtherObjects) {
    TAuObject page(TAuObjectKind::Panel);
    TAuObject& box = Add(page, TAuObjectKind::GroupBox, "Box");
    TAuObject& button = Add(box, TAuObjectKind::Button, "Button1");
    TAuObject& scroll = Add(page, TAuObjectKind::ScrollBox, "Scroll");
    EXPECT_EQ(PasteContainer(box), &box);
    EXPECT_EQ(PasteContainer(button), &box);
    EXPECT_EQ(PasteContainer(scroll), &scroll);
}

TEST(ObjectClipboard, DamagedBlocksAreRefusedAndOnlyWholeRecordsKept) {
    TAuObject page(TAuObjectKind::Panel);
    TAuObject& a = Add(page, TAuObjectKind::Button, "A");
    TAuObject& b = Add(page, TAuObjectKind::Image, "B");
    std::vector<uint8_t> good;
    RecordingReporter r;
    ASSERT_TRUE(WriteObjectsPayload({&a, &b}, good, r));
    // The header holds a 32-bit length at byte 0 and a 32-bit count at byte 4, both little-endian;
    // this lambda overwrites one of them in a copy of the good block.
    auto withI32 = [&](size_t at, int32_t v) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
        return bytes;
    };
    // n is the stored length, which counts the bytes after the length field itself, so n + 1
    // claims one byte past the end.
    const int32_t n = static_cast<int32_t>(good.size()) - 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t kept;
    } cases[] = {
        {"too short for the header", std::vector<uint8_t>(good.begin(), good.begin() + 6), 0},
        {"length past the end", withI32(0, n + 1), 0},
        {"negative length", withI32(0, -8), 0},
        {"negative count", withI32(4, -1), 0},
        {"count beyond the bytes", withI32(4, 0x7FFFFFFF), 0},
        {"one more record than stored", withI32(4, 3), 2},
        {"second record cut short",
         [&] {
             // Shrinking both the stated length and the bytes by 10 keeps the header consistent,
             // so only the second record runs short and the first is still kept.
             auto cut = withI32(0, n - 10);
             cut.resize(cut.size() - 10);
             return cut;
         }(),
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<TAuObject>> out;
        RecordingReporter rr;
        EXPECT_FALSE(ReadObjectsPayload(c.bytes.data(), c.bytes.size(), &page, out, rr)) << c.what;
        EXPECT_EQ(out.size(), c.kept) << c.what;
        EXPECT_EQ(rr.entries.size(), 1u) << c.what;
        if (c.kept > 0) {
            EXPECT_TRUE(out[0]->SameContent(a)) << c.what;
        }
    }
    std::vector<std::unique_ptr<TAuObject>> out;
    ASSERT_TRUE(ReadObjectsPayload(good.data(), good.size(), &page, out, r));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[1]->SameContent(b));
}

// Copied objects go to the clipboard in the Unicode form; a block an older
// version put there, in the legacy form, pastes with its text read in the
// machine's code page.
TEST(ObjectClipboard, BlocksOfBothTextFormsPaste) {
    TAuObject page(TAuObjectKind::Panel);
    TAuObject label(TAuObjectKind::Label);
    label.Name = "Надпись1";
    label.As<model::LabelProps>().Caption = "Привет, мир";
    RecordingReporter r;
    std::vector<uint8_t> block;
    ASSERT_TRUE(WriteObjectsPayload({&label}, block, r));
    ASSERT_GE(block.size(), 12u);
    // Byte 8 is the first byte after the eight-byte header.
    EXPECT_EQ(block[8], 1) << "the first record's version";

    // N, count, then the record as the older form has it: its strings are
    // bytes of code page 1251 (Надпись1 and Привет, мир).
    ASSERT_TRUE(SetLegacyCodePage(1251));
    // SetLegacyCodePage(0) runs before the ASSERT on written, so a failed write still resets the
    // code page before this test returns.
    MemoryStream record;
    const bool written = model::WriteObjectRecord(record, label, r, model::TextForm::Legacy);
    std::vector<std::unique_ptr<TAuObject>> out;
    std::vector<uint8_t> legacy;
    if (written) {
        MemoryStream m;
        // The length is 4 plus the record: the count field followed by the record bytes, matching
        // n = size - 4 above.
        m.WriteI32(static_cast<int32_t>(4 + record.Size()));
        m.WriteI32(1);
        m.WriteBytes(record.Data());
        legacy = m.Data();
        ASSERT_TRUE(ReadObjectsPayload(legacy.data(), legacy.size(), &page, out, r));
    }
    SetLegacyCodePage(0);
    ASSERT_TRUE(written);
    const std::string bytes(legacy.begin(), legacy.end());
    // The legacy block must hold the name as a four-byte length of 8 followed by one byte per
    // character, not in a multi-byte form.
    EXPECT_NE(bytes.find(std::string("\x08\0\0\0\xCD\xE0\xE4\xEF\xE8\xF1\xFC\x31", 12)),
              std::string::npos);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Name, "Надпись1");
    EXPECT_EQ(out[0]->As<model::LabelProps>().Caption, "Привет, мир");
    // r gathered reports from both the write and the read, so an empty list means neither step
    // reported a problem.
    EXPECT_TRUE(r.entries.empty());
}

// Bounds are given as left, top, width and height. For "next row", x steps by 8 and overlaps up to
// 56, while 64 + 50 > 100 does not fit. Rows 8, 16 and 24 cross the object's height of 30, so y =
// 32 at x = 0. With gy = 25, row 25 still overlaps and 50 is free. When nothing fits ("too large",
// "full"), the result is 0,0.
TEST(ObjectPlacing, ANewObjectTakesTheFirstFreeGridPointRowByRow) {
    struct Case {
        const char* what;
        std::vector<Bounds> taken;
        int w, h, areaW, areaH, gx, gy;
        int32_t left, top;
    } cases[] = {
        {"empty area", {}, 50, 20, 200, 100, 8, 8, 0, 0},
        // Edges may touch: right of an object ending at 48.
        {"beside", {{0, 0, 48, 30}}, 50, 20, 200, 100, 8, 8, 48, 0},
        // 0..60 taken and 60 + 50 > 100: the next row below the object.
        {"next row", {{0, 0, 60, 30}}, 50, 20, 100, 100, 8, 8, 0, 32},
        {"other grid", {{0, 0, 60, 30}}, 50, 20, 100, 100, 10, 25, 0, 50},
        // Overlapping by one pixel is overlapping.
        {"one pixel", {{0, 0, 49, 20}, {0, 20, 200, 1}}, 50, 20, 200, 100, 8, 8, 56, 0},
        // A size of 0 covers nothing.
        {"empty object", {{0, 0, 0, 100}, {0, 0, 200, 0}}, 50, 20, 200, 100, 8, 8, 0, 0},
        {"too large", {}, 300, 20, 200, 100, 8, 8, 0, 0},
        {"full", {{0, 0, 200, 100}}, 50, 20, 200, 100, 8, 8, 0, 0},
    };
    for (const Case& c : cases) {
        Spot s = FreeGridSpot(c.taken, c.w, c.h, c.areaW, c.areaH, c.gx, c.gy);
        EXPECT_EQ(s.left, c.left) << c.what;
        EXPECT_EQ(s.top, c.top) << c.what;
    }
}

TEST(ObjectNames, PastedAndLoadedNamesAreUsableAndFree) {
    TAuObject page(TAuObjectKind::Panel);
    Add(page, TAuObjectKind::Button, "Go");
    TAuObject& pasted = Add(page, TAuObjectKind::Panel, "go");
    Add(pasted, TAuObjectKind::Label, "Menu - Item");
    Add(pasted, TAuObjectKind::Label, "");
    Add(pasted, TAuObjectKind::Label, "Label1");
    TAuObject& kept = Add(page, TAuObjectKind::Image, "Logo");
    // "go" becomes "go1" although it differs from "Go" only in case. The children named "Menu -
    // Item" and "" get fresh Label names that skip Label1, which is already taken. Logo is unique
    // and stays as it is.
    MakeNamesUnique(pasted);
    MakeNamesUnique(kept);
    EXPECT_EQ(pasted.Name, "go1"); // its own name numbered, as every new name is
    EXPECT_EQ(pasted.Child(0).Name, "Label2");
    EXPECT_EQ(pasted.Child(1).Name, "Label3");
    EXPECT_EQ(pasted.Child(2).Name, "Label1");
    EXPECT_EQ(kept.Name, "Logo");
    // These cases refuse an empty name and any name with a space, dash and space in it, while a
    // dash without spaces on both sides passes.
    for (const char* bad : {"", "A - B", " - "})
        EXPECT_FALSE(IsUsableObjectName(bad)) << bad;
    for (const char* good : {"A-B", "A -B", "Button1"})
        EXPECT_TRUE(IsUsableObjectName(good)) << good;
}

TEST(ObjectFiles, SavedAndLoadedBackEqualAndAFailedLoadChangesNothing) {
    test::TempDir dir;
    TAuObject page(TAuObjectKind::Panel);
    TAuObject& box = Add(page, TAuObjectKind::GroupBox, "Box", 12, 34);
    Add(box, TAuObjectKind::Button, "Inner", 5, 6);
    Add(box, TAuObjectKind::Label, "Bad - Name", 7, 8);
    std::string file = dir / "box.aeo";
    RecordingReporter r;
    ASSERT_TRUE(model::SaveObjectFile(box, file, r));

    TAuObject& target = Add(page, TAuObjectKind::GroupBox, "Target");
    // Loading keeps the target's own Name but takes the saved Left and children, and the child
    // saved as "Bad - Name" arrives renamed Label1.
    ASSERT_TRUE(LoadObjectInto(target, file, r));
    EXPECT_EQ(target.Name, "Target");
    EXPECT_EQ(target.Left, 12);
    ASSERT_EQ(target.ChildCount(), 2u);
    EXPECT_EQ(target.Child(0).Name, "Inner");
    EXPECT_EQ(target.Child(1).Name, "Label1");
    EXPECT_TRUE(r.entries.empty());

    // Into another kind: refused with the kind message, the target as it was.
    TAuObject& button = Add(page, TAuObjectKind::Button, "Button9", 3, 4);
    // The clone taken before each failed load lets SameContent show that the refused load left the
    // target exactly as it was.
    auto before = button.Clone();
    RecordingReporter wrong;
    EXPECT_FALSE(LoadObjectInto(button, file, wrong));
    ASSERT_EQ(wrong.entries.size(), 1u);
    EXPECT_EQ(wrong.entries[0].text, "Can not load GroupBox object file to Button object!");
    EXPECT_TRUE(button.SameContent(*before));

    // A file cut short: reported, the target as it was.
    std::vector<uint8_t> bytes;
    // The read is capped at 1 << 20 bytes; dropping the last 9 bytes of the saved file gives the
    // cut copy.
    ASSERT_TRUE(fsys::ReadFileBytes(file, 1 << 20, bytes));
    ASSERT_TRUE(test::WriteFile(dir / "cut.aeo", std::string(bytes.begin(), bytes.end() - 9)));
    auto loaded = target.Clone();
    RecordingReporter cut;
    EXPECT_FALSE(LoadObjectInto(target, dir / "cut.aeo", cut));
    EXPECT_EQ(cut.entries.size(), 1u);
    EXPECT_TRUE(target.SameContent(*loaded));
}

} // namespace
} // namespace orv::editor
