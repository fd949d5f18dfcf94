// The drawn kinds under Wine: a gradient ellipse, a default FadeButton and
// a Note with its shadow on a white page, a Shape whose caption and
// picture an action changes while it is faded in, and the fade under the
// pointer.
#include "objects/drawn.h"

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

int Red(uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

TEST(Drawn, AGradientEllipseShowsTheGradientOnlyInside) {
    TestPage page(300, 220);
    TAuObject& rec = page.Add(*page.root, K::Shape, "Oval", 20, 10, 201, 161);
    auto& p = rec.As<model::ShapeProps>();
    p.Shape = gfx::drawn::shape::kEllipse;
    p.BrushStyle = 1;           // top to bottom
    p.BrushColor = 0x0000FF;    // red
    p.GradientColor = 0xFF0000; // blue
    p.PenWidth = 0;
    page.Build();
    Pump(30);
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-gradient-ellipse");
    // The corners of the object's box stay the page's white.
    for (auto [x, y] : {std::pair{22, 12}, {218, 12}, {22, 168}, {218, 168}, {30, 20}})
        EXPECT_EQ(shot.At(x, y) & 0xFFFFFF, kWhite) << x << "," << y;
    // Down the centre column: red at the top, blue at the bottom, in
    // between a mix that loses red as it goes down.
    const int cx = 20 + 100;
    const uint32_t top = shot.At(cx, 13), bottom = shot.At(cx, 167), mid = shot.At(cx, 90);
    EXPECT_GT(Red(top), 200);
    EXPECT_LT(Blue(top), 60);
    EXPECT_GT(Blue(bottom), 200);
    EXPECT_LT(Red(bottom), 60);
    EXPECT_GT(Red(mid), 80);
    EXPECT_GT(Blue(mid), 80);
    EXPECT_LT(Green(mid), 20);
    int prev = 256;
    for (int y = 13; y < 168; y += 5) {
        const int r = Red(shot.At(cx, y));
        EXPECT_LE(r, prev) << y;
        prev = r;
    }
}

TEST(Drawn, AtTwiceTheScaleTheOutlineIsTwiceAsWide) {
    // A square with a 3-pixel outline, shown on a window at 96 and at 192
    // DPI: the same page, twice as large, with the outline 6 pixels wide.
    auto outlineWidth = [](int dpi, int& size) {
        TestPage page(200, 200);
        page.host.SetDpi(dpi);
        TAuObject& rec = page.Add(*page.root, K::Shape, "Box", 10, 10, 60, 60);
        auto& p = rec.As<model::ShapeProps>();
        p.Shape = gfx::drawn::shape::kRectangle;
        p.BrushColor = 0x00FF00; // green face
        p.PenColor = 0x0000FF;   // red outline
        p.PenWidth = 3;
        page.Build();
        Pump(30);
        const gfx::Image shot = page.host.Snapshot();
        const int scale = dpi / 96, y = 40 * scale, x0 = 10 * scale;
        size = 0;
        for (int x = x0; x < x0 + 60 * scale && (shot.At(x, y) & 0xFFFFFF) != 0x00FF00; ++x)
            size += Red(shot.At(x, y)) > 200 && Green(shot.At(x, y)) < 60;
        int across = 0;
        for (int x = 0; x < shot.width; ++x)
            across += (shot.At(x, y) & 0xFFFFFF) != kWhite;
        return across;
    };
    int pen96 = 0, pen192 = 0;
    const int across96 = outlineWidth(96, pen96);
    const int across192 = outlineWidth(192, pen192);
    EXPECT_EQ(pen96, 3);
    EXPECT_EQ(pen192, 6);
    // The figure sits one pixel inside its box at any scale.
    EXPECT_EQ(across96, 60 - 2);
    EXPECT_EQ(across192, 120 - 2);
}

TEST(Drawn, ADefaultFadeButtonShowsItsCaptionOnAnAlmostInvisibleFace) {
    TestPage page(300, 120);
    TAuObject& rec = page.Add(*page.root, K::FadeButton, "Go", 20, 20, 193, 49);
    auto& p = rec.As<model::FadeButtonProps>();
    p.Caption = "Continue";
    p.Font = model::ArialFont(12, model::fontstyle::kBold, 0x000000);
    page.Build();
    Pump(30);
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-fadebutton");
    auto& ctl = page.Ctl<TAuFadeButton>(rec);
    EXPECT_EQ(ctl.Level().Current(), 10);
    // The face at 10 percent: a light tint of its blue over the white.
    const uint32_t face = shot.At(30, 60) & 0xFFFFFF;
    EXPECT_NE(face, kWhite);
    EXPECT_GT(Red(face), 230);
    EXPECT_GT(Blue(face), 250);
    // The caption is solid black ink in the middle.
    int dark = 0;
    for (int y = 20; y < 69; ++y)
        for (int x = 20; x < 213; ++x)
            dark += Green(shot.At(x, y)) < 60;
    EXPECT_GT(dark, 60);
    // No ink beyond the button.
    int outside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 20 || x >= 213 || y < 20 || y >= 69)
                outside += (shot.At(x, y) & 0xFFFFFF) != kWhite;
    EXPECT_EQ(outside, 0);
}

TEST(Drawn, ANotesShadowIsDarkerThanThePage) {
    TestPage page(300, 260);
    TAuObject& rec = page.Add(*page.root, K::Note, "Memo", 20, 20, 193, 193);
    auto& p = rec.As<model::NoteProps>();
    p.Text = "Remember the milk\r\nand the bread";
    page.Build();
    Pump(30);
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-note");
    // Below the body (rows 20 + 188 ..) the shadow: gray, not white, not
    // black.
    const uint32_t shadow = shot.At(20 + 100, 20 + 190) & 0xFFFFFF;
    EXPECT_LT(Red(shadow), 245);
    EXPECT_GT(Red(shadow), 100);
    EXPECT_EQ(Red(shadow), Blue(shadow));
    // The face is the note's blue; the binder rings sit at the top centre.
    const uint32_t face = shot.At(20 + 100, 20 + 150) & 0xFFFFFF;
    EXPECT_EQ(face, 0x003EFFu);
    int rings = 0;
    for (int y = 20; y < 20 + 37; ++y)
        for (int x = 20 + 66; x < 20 + 126; ++x) {
            const uint32_t c = shot.At(x, y) & 0xFFFFFF;
            rings += c != kWhite && c != 0x003EFFu && Red(c) > 60;
        }
    EXPECT_GT(rings, 100);
    // White text on the face.
    int ink = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 40; x < 200; ++x)
            ink += Red(shot.At(x, y)) > 200;
    EXPECT_GT(ink, 40);
}

TEST(Drawn, AStoredSizeBeyondTheLimitDrawsAtTheLimit) {
    TestPage page(200, 100);
    TAuObject& rec = page.Add(*page.root, K::Balloon, "Huge", 0, 0, 100000, 90000);
    page.Build();
    Pump(30);
    auto& ctl = page.Ctl<TAuBalloon>(rec);
    const gfx::Image& shown = ctl.Picture().Shown();
    EXPECT_LE(shown.width, gfx::drawn::kMaxSide);
    EXPECT_LE(int64_t{shown.width} * shown.height, gfx::drawn::kMaxArea);
    EXPECT_GT(shown.width, 0);
    EXPECT_EQ(page.host.Snapshot().At(50, 50) & 0xFFFFFF, 0xFDC502u);
}

// The engine's window for a test page.
class Host : public test::NullActionHost {
public:
    Host(player::PlayerContext& ctx, TAuObject& root) : NullActionHost(ctx, &root) {}
    model::ActionTarget* TargetOf(TAuObject& record) override {
        return dynamic_cast<model::ActionTarget*>(ControlOf(record));
    }
};

model::TAuAction Action(model::TAuActionKind kind, const std::string& p1, const std::string& p2) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    return a;
}

TEST(Drawn, AShapeChangesItsContentAtTheBottomOfAFadeOut) {
    TestPage page(300, 200);
    TAuObject& rec = page.Add(*page.root, K::Shape, "Sign", 10, 10, 120, 80);
    auto& p = rec.As<model::ShapeProps>();
    p.Text = "Before";
    p.Fade.FadeOutStep = 30;
    p.Fade.FadeInStep = 0; // counts as 1
    page.Build();
    auto& ctl = page.Ctl<TAuShape>(rec);
    ASSERT_TRUE(ctl.FadeActive());
    player::PlayerContext ctx;
    Host host(ctx, *page.root);
    player::RunActionList(host, {Action(model::TAuActionKind::ObjectShowText, "After", "Sign")});
    EXPECT_EQ(p.Text, "Before");
    EXPECT_TRUE(ctl.Level().ChangePending());
    // A picture and a second text during the same fade-out: both wait and
    // the latest text wins.
    model::TAuAction image = Action(model::TAuActionKind::ObjectShowImage, "", "Sign");
    image.SetPicture(model::TPicture{model::PictureClass::Bitmap, {1, 2, 3}});
    player::RunActionList(host, {image});
    player::RunActionList(host, {Action(model::TAuActionKind::ObjectShowText, "Latest", "Sign")});
    std::vector<int> seen;
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            if (seen.empty() || seen.back() != ctl.Level().Current())
                seen.push_back(ctl.Level().Current());
            return p.Text == "Latest";
        },
        3000));
    EXPECT_EQ(p.Image.Class, model::PictureClass::Bitmap);
    // 100, 70, 40, 10, 0: the steps of 30 end at 0.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 0);
    // It comes back one point per tick (a step of 0 counts as 1).
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Level().Current() >= 3; }, 3000));
    EXPECT_LT(ctl.Level().Current(), 100);
    ctl.FadeTo(100);
    // With Fade off a change is immediate.
    p.Fade.Fade = false;
    ctl.PropertiesChanged();
    player::RunActionList(host, {Action(model::TAuActionKind::ObjectShowText, "Now", "Sign")});
    EXPECT_EQ(p.Text, "Now");
}

TEST(Drawn, ABalloonFadesToItsMouseOpacities) {
    TestPage page(300, 200);
    TAuObject& rec = page.Add(*page.root, K::Balloon, "Tip", 10, 10, 193, 65);
    auto& f = rec.As<model::BalloonProps>().Fade;
    f.Alpha = 20;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 90;
    f.FadeInStep = f.FadeOutStep = 35;
    page.Build();
    auto& ctl = page.Ctl<TAuBalloon>(rec);
    EXPECT_EQ(ctl.Level().Current(), 20);
    EXPECT_EQ(ctl.Alpha(), 20);
    test::MovePointer(ctl, 50, 20);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Alpha() == 90; }, 3000));
    test::MovePointer(page.Ctl<TAuPanel>(*page.root), 280, 180);
    ASSERT_TRUE(test::PumpUntil([&] { return ctl.Alpha() == 20; }, 3000));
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

model::TFadeSettings& FadeOf(TAuObject& rec) {
    switch (rec.Kind()) {
    case K::Shape:
        return rec.As<model::ShapeProps>().Fade;
    case K::Balloon:
        return rec.As<model::BalloonProps>().Fade;
    default:
        return rec.As<model::NoteProps>().Fade;
    }
}

// A press runs the OnMouseDown list before the fade to MouseDownAlpha, and
// a release the OnMouseUp list before the fade back: where a list sets the
// object's own opacity, the mouse opacity comes last and wins.
TEST(Drawn, MouseListsRunBeforeTheMouseFades) {
    for (K kind : {K::Shape, K::Balloon, K::Note}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TestPage page(300, 200);
        TAuObject& rec = page.Add(*page.root, kind, "Dim", 10, 10, 193, 65);
        model::TFadeSettings& f = FadeOf(rec);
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
        auto& ctl = dynamic_cast<TAuDrawn&>(ControlOf(rec)->Ctl());
        test::MovePointer(ctl, 50, 20);
        ASSERT_EQ(ctl.Level().Target(), 90);
        const HWND panel = page.Ctl<TAuPanel>(*page.root).Handle();
        const LPARAM at = MAKELPARAM(10 + 50, 10 + 20);
        SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_EQ(ctl.Level().Target(), 50);
        SendMessageW(panel, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(ctl.Level().Target(), 90);
    }
}

} // namespace
} // namespace orv::objects
