// A Link on a real player window: a click opens its address through the
// player's shell, and while it hovers a change of its caption or of its
// hot colour shows at once.
#include "base/stream.h"
#include "model/page.h"
#include "objects/effecttext.h"
#include "player/actions.h"
#include "player/autorunform.h"
#include "support/action_fakes.h"
#include "support/pump.h"

#include <gtest/gtest.h>

namespace orv::player {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// A platform that records the shell starts and answers them with a code.
class ShellRecorder : public test::RecordingPlatform {
public:
    uint32_t ShellStart(const ShellRequest& r) override {
        requests.push_back(r);
        return answer;
    }
    std::vector<ShellRequest> requests;
    uint32_t answer = 33;
};

model::TFxEffect Plain() {
    model::TFxEffect e;
    e.Shadow.Enabled = false;
    e.Texture.Enabled = false;
    return e;
}

class LinkOnAPage : public testing::Test {
protected:
    void SetUp() override {
        auto page = model::MakeBlankPage("Links");
        page->Fade = false;
        auto rec = std::make_unique<TAuObject>(TAuObjectKind::Link);
        rec->Name = "Web";
        rec->Left = 20;
        rec->Top = 20;
        rec->Width = 200;
        rec->Height = 40;
        auto& p = rec->As<model::LinkProps>();
        p.Caption = "Visit us";
        p.BackColor = 0xFFFFFF;
        p.Font = model::ArialFont(14, model::fontstyle::kBold, 0x000000);
        p.Effect = Plain();
        p.HotLink.BackColor = 0xFFFFFF;
        p.HotLink.Color = 0x0000FF; // red
        p.HotLink.FontEffect = Plain();
        p.HotLink.Fade = false;
        p.HotLink.URL = "https://example.org/start";
        page->Root->AddChild(std::move(rec));
        MemoryStream s;
        RecordingReporter r;
        ASSERT_TRUE(model::WritePageRecord(s, *page, r));
        s.Seek(0);
        ASSERT_TRUE(form.LoadPage(s, 0));
        form.ShowPage();
        test::Pump(50);
    }
    objects::TAuLink& Link() {
        return dynamic_cast<objects::TAuLink&>(objects::ControlOf(*form.FindObject("Web"))->Ctl());
    }
    // Presses and releases the left button at (x, y) of the link.
    void Click(int x, int y) {
        objects::TAuLink& link = Link();
        const LPARAM at = MAKELPARAM(link.Left() + x, link.Top() + y);
        const HWND host = link.Host()->Handle();
        // The pointer goes there too, so that the window does not hear it
        // leave at once.
        const POINT screen = link.ClientToScreen(POINT{x, y});
        SetCursorPos(screen.x, screen.y);
        PostMessageW(host, WM_MOUSEMOVE, 0, at);
        PostMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(host, WM_LBUTTONUP, 0, at);
        test::Pump(60);
    }
    // Red pixels (the hot caption) and black ones (the normal caption)
    // where the link is.
    void Ink(int& red, int& black) {
        objects::TAuLink& link = Link();
        const gfx::Image shot = link.Host()->Snapshot();
        red = black = 0;
        for (int y = link.Top(); y < link.Top() + link.Height(); ++y)
            for (int x = link.Left(); x < link.Left() + link.Width(); ++x) {
                const uint32_t c = shot.At(x, y) & 0xFFFFFF;
                const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF),
                          b = static_cast<int>(c & 0xFF);
                red += r > 160 && g < 80 && b < 80;
                black += r < 80 && g < 80 && b < 80;
            }
    }

    ShellRecorder platform;
    test::PlatformScope scope{platform};
    PlayerContext ctx;
    TAutoRunForm form{ctx};
};

TEST_F(LinkOnAPage, AClickOpensItsAddressThroughTheShell) {
    Click(40, 20);
    ASSERT_EQ(platform.requests.size(), 1u);
    const ShellRequest& req = platform.requests[0];
    EXPECT_EQ(req.verb, "open");
    EXPECT_EQ(req.file, "https://example.org/start");
    EXPECT_FALSE(req.wait);
    EXPECT_EQ(req.show, SW_SHOWNORMAL);
    EXPECT_TRUE(platform.ui.entries.empty());

    // A start the shell refuses is reported with the address.
    platform.answer = 31; // no program for it
    Click(40, 20);
    ASSERT_EQ(platform.requests.size(), 2u);
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_NE(platform.ui.entries[0].text.find("https://example.org/start"), std::string::npos);
}

TEST_F(LinkOnAPage, ChangesWhileItHoversShowAtOnce) {
    objects::TAuLink& link = Link();
    Click(40, 20); // the pointer is over it now
    ASSERT_EQ(link.Hot().Level(), 255);
    int red = 0, black = 0;
    Ink(red, black);
    const int hotInk = red;
    EXPECT_GT(hotInk, 50);
    EXPECT_EQ(black, 0);
    // A longer caption: more red ink in the hot look.
    link.SetCaption("Visit us today, now");
    test::Pump(30);
    Ink(red, black);
    EXPECT_GT(red, hotInk + 50);
    // A black hot colour: the hot look is drawn again in it.
    fx::HotLook hot;
    hot.backColor = 0xFFFFFF;
    hot.fontColor = 0x000000;
    hot.effect = Plain();
    link.SetHotLook(hot);
    test::Pump(30);
    Ink(red, black);
    EXPECT_EQ(red, 0);
    EXPECT_GT(black, 50);
}

} // namespace
} // namespace orv::player
