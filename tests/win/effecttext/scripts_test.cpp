// Text in every script as the screen shows it: each string of a table is
// put on a page as an effect-text Label, a Button caption and a ListBox
// item, the page is captured from the screen, and every drawn string is
// held against the same text drawn by plain GDI in a face that has all its
// glyphs (the reference), against the plain drawing in the chosen font
// (boxes where that font lacks glyphs) and against as many "?" as the text
// has characters. The comparison is on ink: the width of the inked part and
// the shape of its column profile.
#include "win/controls/page.h"
#include "win/effecttext/script_ink.h"

#include <gtest/gtest.h>

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::objects {
namespace {

using K = TAuObjectKind;
using test::Pump;
using test::TestPage;
using namespace test::scripts;

TEST(Scripts, EveryScriptIsDrawnWithItsOwnGlyphsOnTheScreen) {
    const int pageW = 3 * kColumnWidth + 40, pageH = kRows * kRowHeight + 20;
    TestPage page(pageW, pageH);
    for (int i = 0; i < kRows; ++i) {
        const Script& s = kScripts[i];
        const int y = 10 + i * kRowHeight;
        TAuObject& label =
            page.Add(*page.root, K::Label, "Label" + std::to_string(i), 10, y, kColumnWidth, 34);
        auto& lp = label.As<model::LabelProps>();
        lp.Caption = s.text;
        lp.Font = FontOf(s);
        lp.Alignment = 0;
        lp.Effect = model::TFxEffect{};
        lp.Effect.Shadow.Enabled = false;
        lp.Effect.Texture.Enabled = false;
        TAuObject& button = page.Add(*page.root, K::Button, "Button" + std::to_string(i),
                                     20 + kColumnWidth, y, kColumnWidth, 34);
        auto& bp = button.As<model::ButtonProps>();
        bp.Caption = s.text;
        bp.Font = FontOf(s);
        TAuObject& list = page.Add(*page.root, K::ListBox, "List" + std::to_string(i),
                                   30 + 2 * kColumnWidth, y, kColumnWidth, 36);
        auto& ls = list.As<model::ListBoxProps>();
        ls.Font = FontOf(s);
        ls.ItemHeight = 30;
        ls.IconWidth = 0;
        model::TListBoxItem item;
        item.Name = "Item";
        item.Caption = s.text;
        ls.Items.push_back(item);
    }
    page.Build();
    Pump(200);
    const std::vector<uint32_t> screen = ScreenOf(page.host.Handle(), pageW, pageH);
    test::KeepShot(ImageOf(screen, pageW, pageH), "scripts-screen");

    for (int i = 0; i < kRows; ++i) {
        const Script& s = kScripts[i];
        const std::wstring text = Wide(s.text);
        const LOGFONTW stored = win::LogFontOf(FontOf(s));
        LOGFONTW ref = stored;
        const std::wstring face = ReferenceFace(stored, s.text);
        // The machine needs a font for every script of the table (CJK:
        // fonts-wqy-microhei; the rest: fonts-dejavu).
        ASSERT_FALSE(face.empty()) << s.name << ": no installed font has all its characters";
        wcsncpy(ref.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        ref.lfCharSet = DEFAULT_CHARSET;
        const Ink reference = PlainInk(ref, text, true);
        const Ink boxes = PlainInk(stored, text, false);
        const Ink questions = PlainInk(stored, std::wstring(gfx::CountChars(s.text), L'?'), false);
        ASSERT_GT(reference.Width(), 20) << s.name << ": the reference shows nothing";
        // The reference differs from the plain drawing where the stored
        // font lacks glyphs.
        const bool fallback =
            Likeness(boxes, reference) < 0.98 || std::abs(boxes.Width() - reference.Width()) > 2;

        const int y = 10 + i * kRowHeight;
        const struct {
            const char* control;
            int x0, y0, x1, y1;
        } places[] = {
            {"label", 10, y, 10 + kColumnWidth, y + 34},
            {"button", 20 + kColumnWidth + 5, y + 5, 20 + 2 * kColumnWidth - 5, y + 29},
            {"list", 30 + 2 * kColumnWidth + 3, y + 3, 30 + 3 * kColumnWidth - 3, y + 33},
        };
        for (const auto& at : places) {
            const uint32_t back = screen[static_cast<size_t>(at.y0) * pageW + at.x1 - 2] & 0xFFFFFF;
            const Ink drawn = InkOf(screen, pageW, at.x0, at.y0, at.x1, at.y1, back);
            const double toReference = Likeness(drawn, reference);
            const double toQuestions = Likeness(drawn, questions);
            const double toBoxes = Likeness(drawn, boxes);
            std::printf("measured: %-30s %-6s width %3d (reference %3d, boxes %3d) likeness "
                        "%.2f, to boxes %.2f, to ? %.2f\n",
                        s.name, at.control, drawn.Width(), reference.Width(), boxes.Width(),
                        toReference, toBoxes, toQuestions);
            SCOPED_TRACE(std::string(s.name) + " in the " + at.control);
            EXPECT_NEAR(drawn.Width(), reference.Width(), std::max(4, reference.Width() / 8))
                << "drawn " << drawn.Width() << " px wide, the reference " << reference.Width();
            EXPECT_GT(toReference, 0.6);
            EXPECT_GT(toReference, toQuestions + 0.1) << "looks like question marks";
            if (fallback) {
                EXPECT_GT(toReference, toBoxes + 0.05) << "looks like boxes";
                EXPECT_GT(std::abs(drawn.Width() - boxes.Width()), 0) << "as wide as the boxes";
            }
        }
    }
}

// A multi-line Text with CJK and no spaces wraps inside its box: the rows
// of ink are counted on the screen, and none reaches past the box.
TEST(Scripts, CjkTextWithoutSpacesWrapsInsideItsBox) {
    TestPage page(400, 300);
    TAuObject& text = page.Add(*page.root, K::Text, "Body", 20, 20, 130, 200);
    auto& tp = text.As<model::TextProps>();
    // Twelve wide characters, about 250 pixels at 16 points: two rows or
    // more in a box 130 pixels wide.
    tp.Text = "日本語のテキストを折り返す";
    tp.Font = model::ArialFont(kPoints, 0, 0x000000);
    tp.Effect = model::TFxEffect{};
    tp.Effect.Shadow.Enabled = false;
    tp.Effect.Texture.Enabled = false;
    page.Build();
    Pump(150);
    const std::vector<uint32_t> screen = ScreenOf(page.host.Handle(), 400, 300);
    test::KeepShot(ImageOf(screen, 400, 300), "scripts-cjk-wrap");
    int rows = 0, right = 0;
    bool inRow = false;
    for (int y = 20; y < 220; ++y) {
        bool ink = false;
        for (int x = 0; x < 400; ++x)
            if ((screen[static_cast<size_t>(y) * 400 + x] & 0xFF) < 100) {
                ink = true;
                right = std::max(right, x);
            }
        rows += ink && !inRow;
        inRow = ink;
    }
    EXPECT_GE(rows, 2) << "the line was not wrapped";
    EXPECT_LT(right, 150) << "ink beyond the box";
}

} // namespace
} // namespace orv::objects
