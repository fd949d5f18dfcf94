// The part of a page that the window it plays in will not show: a page
// switched to in place keeps the size of the window it came into, and the
// design view hatches what lies beyond it. Pixel checks use positions
// worked out by hand from the pages' sizes; the check after a save lists
// the page, and a new page takes the main page's size.
#include "base/fsys.h"
#include "editor/mainform.h"
#include "gfx/codecs.h"
#include "model/actions.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using model::TAuAction;
using model::TAuActionKind;
using test::TempDir;

// The band's colour as the capture holds it (0xRRGGBB).
constexpr uint32_t kBand = 0xDC0000;

TAuAction Act(TAuActionKind kind, const std::string& page) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = page;
    return a;
}

class CutOffBandTest : public test::EditorApp {
protected:
    // Home (640 x 480) switches to Extras (696 x 480) in place and opens
    // Popup (800 x 600) in a window of its own.
    void SetUp() override {
        struct PageSize {
            const char* name;
            int width, height;
        } sizes[] = {{"Home", 640, 480}, {"Extras", 696, 480}, {"Popup", 800, 600}};
        model::TAuProject p;
        p.ApplicationTitle = "Band";
        RecordingReporter r;
        for (const PageSize& s : sizes) {
            auto page = model::MakeBlankPage(s.name);
            page->Width = s.width;
            page->Height = s.height;
            if (p.Pages.empty()) {
                auto b = std::make_unique<model::TAuObject>(model::TAuObjectKind::Button);
                b->Name = "Go";
                b->Left = 20;
                b->Top = 20;
                b->Width = 80;
                b->Height = 25;
                b->OnClick = {Act(TAuActionKind::GoToPage, "Extras"),
                              Act(TAuActionKind::ShowSubPage, "Popup")};
                page->Root->AddChild(std::move(b));
            }
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = s.name;
            ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, project_ / "autorun.aru", "", r));
        OpenEditor(project_.path(), "");
    }

    gfx::Image Shot(const std::string& name) {
        Pump(50);
        gfx::Image shot = win::CaptureWindow(Design(), true);
        test::KeepShot(shot, "band-" + name);
        return shot;
    }
    static bool IsBand(const gfx::Image& shot, int x, int y) {
        return (shot.At(x, y) & 0xFFFFFF) == kBand;
    }
    // How many band pixels lie in columns [x0, x1) of the whole height.
    static int BandPixels(const gfx::Image& shot, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = x0; x < x1; ++x)
                n += IsBand(shot, x, y);
        return n;
    }

    TempDir project_;
};

TEST_F(CutOffBandTest, ThePartBeyondTheWindowThePageIsSwitchedIntoIsHatched) {
    // Home sizes the main window itself, and Popup its own: no band.
    gfx::Image home = Shot("home");
    ASSERT_FALSE(home.Empty());
    EXPECT_EQ(BandPixels(home, 0, home.width), 0);

    // Extras plays in Home's window: its right 696 - 640 = 56 pixels are
    // cut off. The window's edge is a line down the whole page; right of
    // it every row has hatching; left of it nothing is marked, nor below.
    ClickNode("Extras");
    gfx::Image extras = Shot("extras");
    ASSERT_FALSE(extras.Empty());
    RECT client;
    GetClientRect(Design(), &client);
    ASSERT_EQ(extras.width, client.right);
    const int edge = extras.width - 56;
    ASSERT_GT(edge, 100);
    for (int y = 0; y < extras.height; ++y) {
        EXPECT_TRUE(IsBand(extras, edge, y)) << "edge, row " << y;
        int hatched = 0;
        for (int x = edge + 1; x < extras.width; ++x)
            hatched += IsBand(extras, x, y);
        EXPECT_GE(hatched, 55 / 8) << "row " << y; // one line every 8 pixels
        EXPECT_LT(hatched, 55 / 2) << "row " << y; // hatching, not a fill
    }
    EXPECT_EQ(BandPixels(extras, 0, edge), 0);

    ClickNode("Popup");
    gfx::Image popup = Shot("popup");
    ASSERT_FALSE(popup.Empty());
    EXPECT_EQ(BandPixels(popup, 0, popup.width), 0);
}

TEST_F(CutOffBandTest, TheCheckAfterASaveListsThePageAndANewPageTakesTheMainPagesSize) {
    Key('P', test::kCtrl | test::kAlt); // Add Page
    Key('S', test::kCtrl);
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(p, project_ / "autorun.aru", r));
    ASSERT_EQ(p.Pages.size(), 4u);
    EXPECT_EQ(p.Pages[3]->Name, "Page1");
    model::TPageRecord added;
    ASSERT_TRUE(model::ReadProjectPage(p, 3, project_ / "autorun.aru", added, r));
    EXPECT_EQ(added.Width, 640);
    EXPECT_EQ(added.Height, 480);

    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Pages Cut Off");
    EXPECT_NE(log[0].text.find("Page \"Extras\" (696 x 480) is larger than the window of \"Home\" "
                               "(640 x 480) that opens it; its right edge will be cut off."),
              std::string::npos)
        << log[0].text;
    EXPECT_EQ(log[0].text.find("Popup"), std::string::npos) << log[0].text;
}

} // namespace
} // namespace orv::editor
