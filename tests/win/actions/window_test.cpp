// The engine on a real player window: object actions reach the controls.
// (bench/win/player_actions.cpp measures the same list.)
#include "player/actions.h"
#include "player/autorunform.h"

#include "base/stream.h"
#include "model/page.h"
#include "objects/aucontrol.h"
#include "objects/containers.h"
#include "objects/lists.h"
#include "support/action_fakes.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/interact.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace orv::player {
namespace {

using model::TAuObjectKind;

// Builds a page holding one group box named "Box" at 10,10 and 100 by 60. Fade is turned off so
// the page appears at once when it is loaded or shown.
std::unique_ptr<model::TPageRecord> PageWithGroupBox() {
    auto page = model::MakeBlankPage("Actions");
    page->Fade = false;
    auto box = std::make_unique<model::TAuObject>(TAuObjectKind::GroupBox);
    box->Name = "Box";
    box->Left = 10;
    box->Top = 10;
    box->Width = 100;
    box->Height = 60;
    page->Root->AddChild(std::move(box));
    return page;
}

// The 10000 actions go through one RunActionList call. The control's visibility after it shows
// that each action reached the control in order, and that the last action won.
TEST(PlayerWindow, TenThousandVisibilityChangesReachTheControl) {
    PlayerContext ctx;
    TAutoRunForm form(ctx);
    MemoryStream s;
    RecordingReporter r;
    // The page is serialized into memory and then loaded back. This is the same path a stored page
    // takes into the player, and the stream must be rewound before reading.
    ASSERT_TRUE(model::WritePageRecord(s, *PageWithGroupBox(), r));
    s.Seek(0);
    ASSERT_TRUE(form.LoadPage(s, 0));
    model::TAuObject* box = form.FindObject("Box");
    ASSERT_NE(box, nullptr);
    // ControlOf gives the window-side control that was built for the record. The visibility checks
    // below read it rather than the record.
    objects::TAuControl* control = objects::ControlOf(*box);
    ASSERT_NE(control, nullptr);

    // Every action names the same object. Only Flag changes, so the order in which they run
    // decides the result.
    model::TAuActions list(10000);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Kind = static_cast<uint8_t>(model::TAuActionKind::SetObjectVisible);
        list[i].Param2 = "Box";
        list[i].Flag = i % 2 == 0; // the last one hides
    }
    // When this returns, ListsRunning must be false. The list ran to its end and left nothing
    // pending.
    RunActionList(form, list);
    // Index 9999 is odd, so its Flag is false and the box ends hidden.
    EXPECT_FALSE(control->Ctl().Visible());
    EXPECT_FALSE(form.ListsRunning());

    // list[0] has Flag true, being index 0. A one-item list must show the box again, which proves
    // the hidden state was not stuck.
    RunActionList(form, {list[0]});
    EXPECT_TRUE(control->Ctl().Visible());
}

// The containers take the text, font and colour actions into their blocks
// and onto the screen; a sheet's caption reaches its tab.
TEST(PlayerWindow, ContainersTakeTextFontAndColourActions) {
    PlayerContext ctx;
    auto page = PageWithGroupBox();
    auto book = std::make_unique<model::TAuObject>(TAuObjectKind::TabNotebook);
    book->Name = "Book";
    book->Left = 120;
    book->Top = 10;
    book->Width = 150;
    book->Height = 100;
    auto sheet = std::make_unique<model::TAuObject>(TAuObjectKind::TabSheet);
    sheet->Name = "Sheet";
    sheet->As<model::TabSheetProps>().Caption = "Before";
    book->AddChild(std::move(sheet));
    page->Root->AddChild(std::move(book));
    auto tile = std::make_unique<model::TAuObject>(TAuObjectKind::Panel);
    tile->Name = "Tile";
    tile->Width = tile->Height = 40;
    page->Root->AddChild(std::move(tile));

    TAutoRunForm form(ctx);
    MemoryStream s;
    RecordingReporter r;
    ASSERT_TRUE(model::WritePageRecord(s, *page, r));
    s.Seek(0);
    ASSERT_TRUE(form.LoadPage(s, 0));

    // Param2 carries the object path and Param1 the text. Kinds that take no text get an empty
    // Param1.
    auto act = [](model::TAuActionKind kind, const char* path, const char* text = "") {
        model::TAuAction a;
        a.Kind = static_cast<uint8_t>(kind);
        a.Param2 = path;
        a.Param1 = text;
        return a;
    };
    model::TAuActions list;
    list.push_back(act(model::TAuActionKind::ObjectShowText, "Tile", "Tile caption"));
    list.push_back(act(model::TAuActionKind::ObjectShowText, "Box", "Box caption"));
    // A sheet inside a notebook is addressed as "notebook - sheet", the same path FindObject takes
    // below.
    list.push_back(act(model::TAuActionKind::ObjectShowText, "Book - Sheet", "After"));
    model::TAuAction color = act(model::TAuActionKind::SetObjectBackColor, "Box");
    // The colour is a Windows COLORREF, stored in 0x00BBGGRR order.
    color.Number = 0x00336699;
    list.push_back(color);
    model::TAuAction font = act(model::TAuActionKind::SetObjectFont, "Box");
    font.Font = model::TFont{"Arial", 0x000000FF, 14, 1, 1};
    list.push_back(font);
    // All five actions run as one list. Each check below then sees the combined effect on the
    // records and the controls.
    RunActionList(form, list);

    model::TAuObject* box = form.FindObject("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->As<model::GroupBoxProps>().Caption, "Box caption");
    EXPECT_EQ(box->As<model::GroupBoxProps>().BackColor, 0x00336699);
    EXPECT_EQ(box->As<model::GroupBoxProps>().Font.Name, "Arial");
    EXPECT_EQ(form.FindObject("Tile")->As<model::PanelProps>().Back.Caption, "Tile caption");

    // The group box paints its new colour (inside its frame, away from the
    // caption).
    auto* boxControl = dynamic_cast<objects::TAuGroupBox*>(objects::ControlOf(*box));
    ASSERT_NE(boxControl, nullptr);
    gfx::Image shot = boxControl->Snapshot();
    ASSERT_GT(shot.width, 50);
    // COLORREF 0x00336699 has red 0x99, green 0x66 and blue 0x33, so the ARGB pixel is 0x996633.
    // The alpha byte is masked off before comparing.
    EXPECT_EQ(shot.At(50, 40) & 0x00FFFFFF, 0x00996633u); // ARGB of the COLORREF 0x336699

    model::TAuObject* sheetRecord = form.FindObject("Book - Sheet");
    ASSERT_NE(sheetRecord, nullptr);
    EXPECT_EQ(sheetRecord->As<model::TabSheetProps>().Caption, "After");
    auto* notebook =
        dynamic_cast<objects::TAuTabNotebook*>(objects::ControlOf(*form.FindObject("Book")));
    ASSERT_NE(notebook, nullptr);
    wchar_t text[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    // The tab's text is read back from the common control itself. This shows the caption reached
    // the screen and not just the record.
    ASSERT_TRUE(TabCtrl_GetItem(notebook->TabHandle(), 0, &item));
    EXPECT_STREQ(text, L"After");
}

// A platform that records the shell starts and answers them with a code.
class ShellRecorder : public test::RecordingPlatform {
public:
    // Each request is recorded before the answer is returned. The test can therefore inspect
    // requests that the player reported as failed.
    uint32_t ShellStart(const ShellRequest& r) override {
        requests.push_back(r);
        return answer;
    }
    std::vector<ShellRequest> requests;
    // This starting answer is the success case the first double-click expects. No error is shown
    // for it.
    uint32_t answer = 33;
};

// A file double-clicked in a shell list view is started with the shell's
// "open" verb from its folder, a failure shows the shell's error text, and
// a folder is opened in the list without starting anything.
TEST(PlayerWindow, AFileOpenedInAShellListStartsThroughTheShell) {
    test::TempDir folder;
    ASSERT_TRUE(test::WriteFile(folder / "readme.txt", "hello"));
    // A subfolder lets the last double-click check that opening a folder navigates instead of
    // calling ShellStart.
    ASSERT_TRUE(CreateDirectoryA((folder / "sub").c_str(), nullptr));
    ShellRecorder platform;
    // While the scope lives, the player's platform calls go to the recorder, so no real program is
    // started.
    test::PlatformScope scope(platform);
    PlayerContext ctx;
    ctx.projectFolder = folder.path();
    TAutoRunForm form(ctx);
    auto page = model::MakeBlankPage("Files");
    page->Fade = false;
    auto rec = std::make_unique<model::TAuObject>(TAuObjectKind::ShellListView);
    rec->Name = "Files";
    rec->Left = rec->Top = 10;
    rec->Width = 300;
    rec->Height = 200;
    rec->As<model::ShellListViewProps>().ViewStyle = 3;
    page->Root->AddChild(std::move(rec));
    MemoryStream s;
    RecordingReporter r;
    ASSERT_TRUE(model::WritePageRecord(s, *page, r));
    s.Seek(0);
    ASSERT_TRUE(form.LoadPage(s, 0));
    // The page must be shown, and messages pumped, before the list view has filled and laid out
    // its rows.
    form.ShowPage();
    test::Pump(50);
    auto& list = dynamic_cast<objects::TAuShellListView&>(
        objects::ControlOf(*form.FindObject("Files"))->Ctl());
    // The folder is listed before the file, so row 0 is "sub" and row 1 is "readme.txt".
    ASSERT_EQ(list.EntryNames(), (std::vector<std::string>{"sub", "readme.txt"}));
    auto doubleClick = [&](int row) {
        RECT rc{};
        ListView_GetItemRect(list.Handle(), row, &rc, LVIR_LABEL);
        // The click lands 6 pixels into the row's label, halfway down, which puts it on the item
        // itself.
        const LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        // These are posted in the order Windows delivers a real double-click: down, up,
        // double-click, up. The pump then lets the list's own window procedure handle them.
        PostMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
        PostMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
        test::Pump(60);
    };
    doubleClick(1);
    ASSERT_EQ(platform.requests.size(), 1u);
    const ShellRequest& req = platform.requests[0];
    EXPECT_EQ(req.verb, "open");
    EXPECT_EQ(req.file, folder / "readme.txt");
    EXPECT_EQ(req.folder, folder.path());
    EXPECT_FALSE(req.wait);
    // A successful start must show nothing to the user.
    EXPECT_TRUE(platform.ui.entries.empty());

    platform.answer = 2; // the file has gone meanwhile
    doubleClick(1);
    // An answer of 2 makes the player show one error entry, built from the shell's message text
    // followed by the quoted file path.
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].caption, "Error");
    EXPECT_EQ(platform.ui.entries[0].text,
              "The specified file was not found.\r\n\"" + (folder / "readme.txt") + "\"");

    // Opening the folder adds no request, so the count stays at 2, and the list now shows the
    // subfolder.
    doubleClick(0);
    EXPECT_EQ(platform.requests.size(), 2u);
    EXPECT_EQ(win::Narrow(list.Folder()), folder / "sub");
}

} // namespace
} // namespace orv::player
