// The effect-text kinds under Wine: Label and Text drawn on a page with
// known colours, a fading Label whose text an action changes, the mouse
// opacities, and a Link's hot look under the pointer.
#include "objects/effecttext.h"

#include "player/actions.h"
#include "support/action_fakes.h"
#include "win/controls/page.h"

#include <gtest/gtest.h>

namespace orv::objects {
namespace {

using K = TAuObjectKind;
using test::Pump;
using test::TestPage;

constexpr uint32_t kWhite = 0xFFFFFF;

// A plain effect: no shadow, no texture, so the ink is the font colour.
model::TFxEffect Plain() {
    model::TFxEffect e;
    e.Shadow.Enabled = false;
    e.Texture.Enabled = false;
    return e;
}

struct Ink {
    int dark = 0, partial = 0, outside = 0;
};

// Pixels of a snapshot: dark ink and anti-aliased edges inside rect, and
// anything but the page colour outside it.
Ink InkIn(const gfx::Image& shot, const RECT& rect) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t c = shot.At(x, y) & 0xFFFFFF;
            const bool inside =
                x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (!inside) {
                ink.outside += c != kWhite;
                continue;
            }
            const int g = static_cast<int>(c & 0xFF);
            if (g < 60)
                ++ink.dark;
            else if (g < 230)
                ++ink.partial;
        }
    return ink;
}

RECT BoundsOf(const TAuObject& rec) {
    return RECT{rec.Left, rec.Top, rec.Left + rec.Width, rec.Top + rec.Height};
}

TEST(EffectText, LabelAndTextDrawAntiAliasedInkWhereTheirWordsAre) {
    TestPage page(400, 300);
    TAuObject& label = page.Add(*page.root, K::Label, "Title", 20, 20, 200, 30);
    auto& lp = label.As<model::LabelProps>();
    lp.Caption = "Welcome aboard";
    lp.Font = model::ArialFont(14, model::fontstyle::kBold, 0x000000);
    lp.Effect = Plain();
    TAuObject& text = page.Add(*page.root, K::Text, "Body", 20, 80, 180, 150);
    auto& tp = text.As<model::TextProps>();
    tp.Text = "A longer text that wraps over several rows\r\nand a second line";
    tp.Font = model::ArialFont(11, 0, 0x000000);
    tp.Effect = Plain();
    page.Build();
    Pump(50);
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "effecttext-label-text");

    const Ink labelInk = InkIn(shot, BoundsOf(label));
    EXPECT_GT(labelInk.dark, 80);
    EXPECT_GT(labelInk.partial, 40); // smooth edges, not a bitmap font
    const Ink textInk = InkIn(shot, BoundsOf(text));
    EXPECT_GT(textInk.dark, 150);
    EXPECT_GT(textInk.partial, 80);
    // Nothing outside the two objects: the union of both rectangles covers
    // all the ink.
    const Ink all = InkIn(shot, RECT{20, 20, 220, 230});
    EXPECT_EQ(all.outside, 0);
    // Wrapped inside its box: no ink right of it, on any row.
    int beyond = 0;
    for (int y = 80; y < 230; ++y)
        for (int x = 200; x < 260; ++x)
            beyond += (shot.At(x, y) & 0xFFFFFF) != kWhite;
    EXPECT_EQ(beyond, 0);
    // The text wrapped: ink on at least three rows of text.
    int rows = 0;
    for (int y = 80; y < 230; y += 4) {
        bool any = false;
        for (int x = 20; x < 200 && !any; ++x)
            any = (shot.At(x, y) & 0xFF) < 60;
        rows += any;
    }
    EXPECT_GE(rows, 5);
}

TEST(EffectText, AnOpaqueTextFillsItsBoxWithItsColour) {
    TestPage page(300, 200);
    TAuObject& text = page.Add(*page.root, K::Text, "Box", 10, 10, 120, 60);
    auto& tp = text.As<model::TextProps>();
    tp.Transparent = false;
    tp.BackColor = 0x0000FF; // red
    tp.Text = "";
    page.Build();
    const gfx::Image shot = page.host.Snapshot();
    EXPECT_EQ(shot.At(60, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.At(200, 40) & 0xFFFFFF, kWhite);
}

// The engine's window for a test page.
class Host : public test::NullActionHost {
public:
    Host(player::PlayerContext& ctx, TAuObject& root) : NullActionHost(ctx, &root) {}
    model::ActionTarget* TargetOf(TAuObject& record) override {
        return dynamic_cast<model::ActionTarget*>(ControlOf(record));
    }
};

model::TAuAction ShowText(const std::string& text, const std::string& path) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(model::TAuActionKind::ObjectShowText);
    a.Param1 = text;
    a.Param2 = path;
    return a;
}

TEST(EffectText, AFadingLabelChangesItsTextAfterFadingOutAndComesBack) {
    TestPage page(300, 200);
    TAuObject& label = page.Add(*page.root, K::Label, "Status", 10, 10, 200, 24);
    auto& lp = label.As<model::LabelProps>();
    lp.Caption = "Before";
    lp.Fade.FadeOutStep = 25;
    lp.Fade.FadeInStep = 25;
    page.Build();
    auto& ctl = page.Ctl<TAuLabel>(label);
    ASSERT_TRUE(ctl.FadeActive());
    player::PlayerContext ctx;
    Host host(ctx, *page.root);
    player::RunActionList(host, {ShowText("After", "Status")});
    // The text waits for the fade-out.
    EXPECT_EQ(ctl.Caption(), "Before");
    EXPECT_TRUE(ctl.Level().ChangePending());
    // A second change during the fade-out: the latest one wins.
    player::RunActionList(host, {ShowText("Latest", "Status")});
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Caption() == "Latest"; }, 3000));
    EXPECT_EQ(lp.Caption, "Latest");
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Level().Current() == 100; }, 3000));

    // Without Fade the change is immediate.
    lp.Fade.Fade = false;
    ctl.PropertiesChanged();
    EXPECT_FALSE(ctl.FadeActive());
    player::RunActionList(host, {ShowText("Now", "Status")});
    EXPECT_EQ(ctl.Caption(), "Now");
}

TEST(EffectText, ALabelFadesToItsMouseOpacities) {
    TestPage page(300, 200);
    TAuObject& label = page.Add(*page.root, K::Label, "Hover", 10, 10, 200, 40);
    auto& f = label.As<model::LabelProps>().Fade;
    f.Alpha = 20;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 90;
    f.MouseDownAlpha = 50;
    f.FadeInStep = f.FadeOutStep = 35;
    page.Build();
    auto& ctl = page.Ctl<TAuLabel>(label);
    EXPECT_EQ(ctl.Level().Current(), 20);
    test::MovePointer(ctl, 50, 20);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Level().Current() == 90; }, 3000));
    test::MovePointer(page.Ctl<TAuPanel>(*page.root), 280, 180);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Level().Current() == 20; }, 3000));
}

// The page's events run their action lists through the engine, as the
// player runs them.
class RunningSink : public test::LogSink {
public:
    Host* host = nullptr;
    void ObjectMouseDown(TAuControl& c, const win::MouseArgs&) override {
        player::RunActionList(*host, c.Record()->OnMouseDown);
    }
    void ObjectMouseUp(TAuControl& c, const win::MouseArgs&) override {
        player::RunActionList(*host, c.Record()->OnMouseUp);
    }
};

model::TAuAction SetAlpha(const std::string& path, int alpha) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(model::TAuActionKind::SetObjectAlpha);
    a.Param2 = path;
    a.Number = alpha;
    return a;
}

// A press runs the OnMouseDown list before the fade to MouseDownAlpha, and
// a release the OnMouseUp list before the fade back: where a list sets the
// object's own opacity, the mouse opacity comes last and wins.
TEST(EffectText, MouseListsRunBeforeTheMouseFades) {
    for (K kind : {K::Label, K::Text}) {
        SCOPED_TRACE(kind == K::Label ? "Label" : "Text");
        TestPage page(300, 200);
        TAuObject& rec = page.Add(*page.root, kind, "Dim", 10, 10, 200, 40);
        model::TFadeSettings& f =
            kind == K::Label ? rec.As<model::LabelProps>().Fade : rec.As<model::TextProps>().Fade;
        f.Alpha = 20;
        f.MouseAlphaEnabled = true;
        f.MouseOverAlpha = 90;
        f.MouseDownAlpha = 50;
        rec.OnMouseDown = {SetAlpha("Dim", 80)};
        rec.OnMouseUp = {SetAlpha("Dim", 10)};
        player::PlayerContext ctx;
        Host host(ctx, *page.root);
        RunningSink sink;
        sink.host = &host;
        page.Build(sink);
        auto target = [&] {
            return kind == K::Label ? page.Ctl<TAuLabel>(rec).Level().Target()
                                    : page.Ctl<TAuText>(rec).Level().Target();
        };
        test::MovePointer(ControlOf(rec)->Ctl(), 50, 20);
        ASSERT_EQ(target(), 90);
        const HWND panel = page.Ctl<TAuPanel>(*page.root).Handle();
        const LPARAM at = MAKELPARAM(10 + 50, 10 + 20);
        SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_EQ(target(), 50);
        SendMessageW(panel, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(target(), 90);
    }
}

TEST(EffectText, ALinkCrossFadesIntoItsHotLookUnderThePointer) {
    TestPage page(300, 200);
    TAuObject& link = page.Add(*page.root, K::Link, "Web", 10, 10, 200, 40);
    auto& p = link.As<model::LinkProps>();
    p.Caption = "Visit us";
    p.BackColor = 0xFFFFFF;
    p.Font = model::ArialFont(14, model::fontstyle::kBold, 0x000000);
    p.Effect = Plain();
    p.HotLink.BackColor = 0xFFFFFF;
    p.HotLink.Color = 0x0000FF; // red
    p.HotLink.FontEffect = Plain();
    p.HotLink.FadeDelay = 200;
    page.Build();
    auto& ctl = page.Ctl<TAuLink>(link);
    auto redInk = [&] {
        const gfx::Image shot = page.host.Snapshot();
        int red = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 210; ++x) {
                const uint32_t c = shot.At(x, y) & 0xFFFFFF;
                red += (c >> 16) > 160 && (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80;
            }
        return red;
    };
    EXPECT_EQ(redInk(), 0);
    test::MovePointer(ctl, 50, 20);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Hot().Level() == 255; }, 3000));
    Pump(30);
    EXPECT_GT(redInk(), 50);
    test::KeepShot(page.host.Snapshot(), "effecttext-link-hot");
    test::MovePointer(page.Ctl<TAuPanel>(*page.root), 280, 180);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Hot().Level() == 0; }, 3000));
    Pump(30);
    EXPECT_EQ(redInk(), 0);
}

// A transparent link shows what lies behind it in both looks: here a
// green box painted before it, not the page's colour.
TEST(EffectText, ATransparentLinkShowsWhatLiesBehindItWhenHot) {
    TestPage page(300, 200);
    TAuObject& box = page.Add(*page.root, K::SimpleText, "Box", 10, 10, 200, 40);
    box.As<model::SimpleTextProps>().Transparent = false;
    box.As<model::SimpleTextProps>().BackColor = 0x00FF00; // green
    TAuObject& link = page.Add(*page.root, K::Link, "Web", 10, 10, 200, 40);
    auto& p = link.As<model::LinkProps>();
    p.Caption = "Go";
    p.Transparent = true;
    p.HotLink.Transparent = true;
    p.HotLink.FadeDelay = 100;
    page.Build();
    auto& ctl = page.Ctl<TAuLink>(link);
    EXPECT_EQ(page.host.Snapshot().At(12, 12) & 0xFFFFFF, 0x00FF00u);
    test::MovePointer(ctl, 100, 20);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Hot().Level() == 255; }, 3000));
    Pump(30);
    EXPECT_EQ(page.host.Snapshot().At(12, 12) & 0xFFFFFF, 0x00FF00u);
}

} // namespace
} // namespace orv::objects
