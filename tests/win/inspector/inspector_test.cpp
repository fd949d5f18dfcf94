// The property inspector driven as its user drives it: a node clicked in the
// page tree, a cell of the grid clicked at its place, keys typed into it,
// Tab and shortcuts pressed, the rows' "..." buttons pressed and the small
// dialogs answered by clicking their own controls. What is checked is the
// saved project, Orvexa.ini and the messages shown.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "base/profile.h"
#include "editor/color_names.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "gfx/codecs.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"

#include "win/interact.h"
#include "win/services.h"
#include "win/startup/scenario.h"
#include <algorithm>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

namespace orv::editor {
namespace {

using inspector::IGM_FINDROW;
using inspector::IGM_GETROWRECT;
using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// One page "Home" holding one object of each kind given, named as the
// editor names them (Button1, MediaPlayer1, ...).
void WriteProject(const std::string& folder, std::initializer_list<TAuObjectKind> kinds) {
    model::TAuProject p;
    p.ApplicationTitle = "Test Menu";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    int top = 20;
    for (TAuObjectKind kind : kinds) {
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = model::NewObjectName(page->Root.get(), kind);
        o->Left = 40;
        o->Top = top;
        o->Width = 120;
        o->Height = 40;
        top += 60;
        page->Root->AddChild(std::move(o));
    }
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// The saved first page's object of that name.
struct Saved {
    model::TAuProject project;
    model::TPageRecord page;
    TAuObject* Find(const std::string& name) { return model::FindObject(*page.Root, name); }
};
std::unique_ptr<Saved> ReadSaved(const std::string& folder) {
    auto s = std::make_unique<Saved>();
    RecordingReporter r;
    std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(s->project, file, r) ||
        !model::ReadProjectPage(s->project, 0, file, s->page, r))
        return nullptr;
    return s;
}

// Runs action on the dialog of that caption once it is open (inside its
// own message loop).
struct DialogScript {
    std::wstring caption;
    std::function<void(HWND)> action;
    bool ran = false;
};
DialogScript* g_script = nullptr;

void CALLBACK ScriptTimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (!g_script)
        return;
    HWND dlg = FindWindowW(nullptr, g_script->caption.c_str());
    if (!dlg || !IsWindowVisible(dlg))
        return;
    KillTimer(nullptr, id);
    g_script->ran = true;
    // A picture of each dialog as it opened, for a person to look at.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::KeepShot(win::CaptureWindow(dlg, false), "inspector-" + win::Narrow(g_script->caption));
    g_script->action(dlg);
}

// The dialog's child of that class and text.
HWND Child(HWND dlg, const wchar_t* cls, const wchar_t* text) {
    return FindWindowExW(dlg, nullptr, cls, text);
}
void Press(HWND dlg, const wchar_t* caption) {
    HWND b = Child(dlg, L"BUTTON", caption);
    ASSERT_NE(b, nullptr) << win::Narrow(caption);
    SendMessageW(b, BM_CLICK, 0, 0);
}

// Chooses the entry of a drop-down list with the arrow keys, as a user
// does with the list closed.
void ChooseByKeys(HWND combo, const wchar_t* text) {
    ASSERT_NE(combo, nullptr);
    auto want = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(text));
    ASSERT_GE(want, 0) << win::Narrow(text);
    SetFocus(combo);
    for (int i = 0; i < 200; ++i) {
        auto now = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (now == want)
            return;
        WPARAM key = now < want ? VK_DOWN : VK_UP;
        SendMessageW(combo, WM_KEYDOWN, key, 1);
        SendMessageW(combo, WM_KEYUP, key, 0xC0000001);
    }
    ADD_FAILURE() << "could not reach " << win::Narrow(text);
}

// The text a drop-down list shows.
std::string ComboText(HWND combo) {
    wchar_t text[128] = {};
    GetWindowTextW(combo, text, 128);
    return win::Narrow(text);
}

class InspectorTest : public test::EditorApp {
protected:
    void Start(const std::string& folder, const std::string& answers) {
        IniFile ini;
        ini.WriteString("START", "DefaultPath", folder);
        ASSERT_TRUE(ini.Save(program_ / "Orvexa.ini"));
        OpenEditor(folder, answers);
    }

    std::string SelectedNode() const { return NodeText(TreeView_GetSelection(Tree())); }

    // The "..." button of the current row.
    void PressRowButton() {
        HWND b = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(IsWindowVisible(b));
        PostMessageW(b, BM_CLICK, 0, 0);
        Pump(80);
    }

    // The value cell of a row, scrolled into view when it is not shown.
    RECT RowRect(const std::string& label) {
        RECT rc{};
        auto index = SendMessageW(Grid(), IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label.c_str()));
        EXPECT_GE(index, 0) << label;
        EXPECT_TRUE(SendMessageW(Grid(), IGM_GETROWRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&rc)));
        return rc;
    }
    // A click on the grid at a cell's place, whatever row is there now.
    void ClickGridAt(const RECT& cell) {
        LPARAM at = MAKELPARAM(cell.left + 6, (cell.top + cell.bottom) / 2);
        PostMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Grid(), WM_LBUTTONUP, 0, at);
        Pump(50);
    }
    std::string StatusText() {
        HWND bar = FindWindowExW(Window(), nullptr, STATUSCLASSNAMEW, nullptr);
        wchar_t text[512] = {};
        SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return win::Narrow(text);
    }

    // Presses the row's "..." button with a script for the dialog it opens.
    void WithDialog(const std::string& caption, std::function<void(HWND)> action) {
        DialogScript script{win::Widen(caption), std::move(action)};
        g_script = &script;
        SetTimer(nullptr, 0, 50, ScriptTimer);
        PressRowButton();
        Pump(50);
        g_script = nullptr;
        EXPECT_TRUE(script.ran) << caption << " did not open";
    }
};

TEST_F(InspectorTest, ANumberIsCheckedWhenItsCellIsLeft) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Button});
    Start(project.path(), "");
    ClickNode("Button1");
    ClickCell("Width");
    Type("12a");
    // The save is refused while the value stands, and the width is kept.
    Key('S', test::kCtrl);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "\"12a\" is not a valid value.");
    EXPECT_EQ(log[0].caption, "Information");
    // Not saved: a save writes the launcher beside the project.
    EXPECT_FALSE(fsys::FileExists(project / "autorun.exe"));
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Button1")->Width, 120);
    EXPECT_FALSE(ep_->pageModified);

    // Refused again by a click on another node: the selection stays.
    Type("x");
    ClickNode("Home [Main]");
    EXPECT_EQ(SelectedNode(), "Button1");
    EXPECT_EQ(Log().size(), 2u);

    // Too small is clamped when the cell is left with Tab.
    Type("1");
    Key(VK_TAB);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Button1")->Width, 2);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(InspectorTest, TextAtEveryKeyNamesWhenLeftListsByTheirNumber) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Button, TAuObjectKind::Label});
    Start(project.path(), "");
    ClickNode("Button1");
    ClickCell("Caption");
    Type("Go");
    EXPECT_TRUE(ep_->pageModified); // taken at the keys, nothing left yet
    // A sibling's name is refused; a new one renames the tree's node.
    ClickCell("Name");
    Type("Label1");
    Key(VK_TAB);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Another object on the same level is already named \"Label1\".");
    Type("Start");
    Key(VK_RETURN);
    EXPECT_NE(Node("Start"), nullptr);
    // "Left" is the list's second entry and stored as 3.
    ClickCell("Align");
    Type("L");
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    TAuObject* b = saved->Find("Start");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->As<model::ButtonProps>().Caption, "Go");
    EXPECT_EQ(b->Align, 3);

    // Undo takes the inspector's changes back one row at a time: the list
    // choice, the name, then the caption typed key by key as one step.
    Key('Z', test::kCtrl);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    ASSERT_NE(saved->Find("Start"), nullptr);
    EXPECT_EQ(saved->Find("Start")->Align, 0);
    EXPECT_EQ(saved->Find("Start")->As<model::ButtonProps>().Caption, "Go");
    Key('Z', test::kCtrl);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Start"), nullptr);
    ASSERT_NE(saved->Find("Button1"), nullptr);
    EXPECT_EQ(saved->Find("Button1")->As<model::ButtonProps>().Caption, "Go");
    Key('Z', test::kCtrl);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    ASSERT_NE(saved->Find("Button1"), nullptr);
    EXPECT_NE(saved->Find("Button1")->As<model::ButtonProps>().Caption, "Go");
    EXPECT_NE(saved->Find("Button1")->As<model::ButtonProps>().Caption, "G");
}

TEST_F(InspectorTest, AFileFromOutsideIsCopiedIntoTheProjectAndStoredRelative) {
    TempDir project, outside;
    WriteProject(project.path(), {TAuObjectKind::MediaPlayer});
    std::string clip = outside / "clip.wav";
    ASSERT_TRUE(test::WriteFile(clip, "RIFF"));
    ASSERT_TRUE(fsys::CreateDir(project / "media"));
    ASSERT_TRUE(test::WriteFile(fsys::Join(project / "media", "in.wav"), "RIFF"));
    // Picked outside, copied to the project folder itself; then a file
    // already inside, taken as it is.
    Start(project.path(),
          clip + "|Yes|" + project.path() + "|" + (fsys::Join(project / "media", "in.wav")));
    ClickNode("MediaPlayer1");
    ClickCell("FileName");
    PressRowButton();
    EXPECT_TRUE(fsys::FileExists(project / "clip.wav"));
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("MediaPlayer1")->As<model::MediaPlayerProps>().FileName, "\\clip.wav");
    auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].text, "The file you selected is not in CD-ROM base folder, copy it?");
    EXPECT_EQ(log[2].kind, "folder");
    EXPECT_EQ(log[2].caption, "Copy selected file to CD-ROM base folder");

    PressRowButton();
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("MediaPlayer1")->As<model::MediaPlayerProps>().FileName,
              "\\media\\in.wav");
    EXPECT_EQ(Log().size(), 4u); // no question for a file inside
}

TEST_F(InspectorTest, FontRowsGoThroughTheFontDialog) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Button});
    Start(project.path(), "Arial,12,1,255");
    ClickNode("Button1");
    ClickCell("Font");
    PressRowButton();
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    const auto& font = saved->Find("Button1")->As<model::ButtonProps>().Font;
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Style, model::fontstyle::kBold);
    EXPECT_EQ(font.Color, 255);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "font");
    EXPECT_EQ(log[0].text, "MS Sans Serif,8,0,-16777208");
}

// The colour rows open the editor's "Select Color" window, whose named
// colours include the system ones: "Button Face" is stored as the system
// colour itself, shown under its name, and found again when the window
// opens once more.
TEST_F(InspectorTest, AColourRowTakesASystemColourByItsName) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Shape});
    Start(project.path(), "");
    ClickNode("Shape1");
    // The shape's inside as the design view shows it: its brush colour.
    auto inside = [&] {
        RedrawWindow(Design(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(50);
        gfx::Image shot = win::CaptureWindow(Design(), true);
        if (shot.width <= 100 || shot.height <= 40)
            return uint32_t{0xDEADBEEF};
        return shot.At(100, 40) & 0xFFFFFFu;
    };
    auto rgb = [](COLORREF c) {
        return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    EXPECT_EQ(inside(), 0xFFFF00u); // yellow, the default brush

    ClickCell("BrushColor");
    auto combo = [](HWND dlg) { return FindWindowExW(dlg, nullptr, WC_COMBOBOXW, nullptr); };
    WithDialog("Select Color", [&](HWND dlg) {
        EXPECT_EQ(ComboText(combo(dlg)), "Yellow");
        ChooseByKeys(combo(dlg), L"Red");
        Press(dlg, L"&Cancel");
    });
    EXPECT_FALSE(ep_->pageModified);
    WithDialog("Select Color", [&](HWND dlg) {
        ChooseByKeys(combo(dlg), L"Button Face");
        Press(dlg, L"&OK");
    });
    EXPECT_TRUE(ep_->pageModified);
    // The keys go on where the window was opened from: the row's grid.
    EXPECT_EQ(GetFocus(), Grid());
    EXPECT_EQ(inside(), rgb(GetSysColor(COLOR_BTNFACE)));
    RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto row = SendMessageW(Grid(), IGM_FINDROW, 0, reinterpret_cast<LPARAM>("BrushColor"));
    std::string painted;
    ASSERT_TRUE(SendMessageW(Grid(), inspector::IGM_GETPAINTEDVALUE, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&painted)));
    EXPECT_EQ(painted, "Button Face");
    WithDialog("Select Color", [&](HWND dlg) {
        EXPECT_EQ(ComboText(combo(dlg)), "Button Face");
        Press(dlg, L"&Cancel");
    });

    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Shape1")->As<model::ShapeProps>().BrushColor,
              static_cast<int32_t>(0xFF000000u | COLOR_BTNFACE));
    // No platform colour dialog was asked for.
    EXPECT_EQ(Log().size(), 0u);
}

// Undo and Redo of an inspector change select the object it changed, with
// the page tree, the design view and the rows, wherever the selection was.
TEST_F(InspectorTest, UndoSelectsTheObjectTheStepChanged) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Button, TAuObjectKind::Label});
    Start(project.path(), "");
    ClickNode("Button1");
    ClickCell("Caption");
    Type("Go");
    Key(VK_TAB);
    Key('Z', test::kCtrl);
    EXPECT_EQ(SelectedNode(), "Button1");
    auto shownName = [&] {
        RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        std::string painted;
        SendMessageW(Grid(), inspector::IGM_GETPAINTEDVALUE, 0, reinterpret_cast<LPARAM>(&painted));
        return painted;
    };
    EXPECT_EQ(shownName(), "Button1");
    Key('Y', test::kCtrl);
    EXPECT_EQ(SelectedNode(), "Button1");

    // With another object selected, Undo goes back to the one it changes.
    ClickNode("Label1");
    Key('Z', test::kCtrl);
    EXPECT_EQ(SelectedNode(), "Button1");
    EXPECT_EQ(shownName(), "Button1");
    ClickNode("Label1");
    Key('Y', test::kCtrl);
    EXPECT_EQ(SelectedNode(), "Button1");
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Button1")->As<model::ButtonProps>().Caption, "Go");
}

// A click lands on the row the user sees: another object of the same kind
// shows its rows where the last one's were; another kind starts at the top.
TEST_F(InspectorTest, TheRowUnderThePointerStaysWhenTheSelectionChanges) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Label, TAuObjectKind::Label, TAuObjectKind::Link});
    Start(project.path(), "");
    // A window low enough that the grid scrolls.
    SetWindowPos(Window(), nullptr, 0, 0, 900, 560, SWP_NOZORDER);
    Pump(100);
    ClickNode("Label1");
    RECT caption = RowRect("Caption");
    ClickCell("ShadowYOff");
    ASSERT_GT(RowRect("ShadowYOff").top, caption.top);
    // Scrolled on by the wheel, three rows.
    PostMessageW(Grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Pump(50);
    RECT shadow = RowRect("ShadowYOff");

    ClickNode("Label2");
    ClickGridAt(shadow);
    Type("7");
    Key(VK_TAB);
    ClickNode("Link1");
    ClickGridAt(caption);
    Type("Hi");
    Key(VK_TAB);
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Label2")->As<model::LabelProps>().Effect.Shadow.OffsetY, 7);
    EXPECT_EQ(saved->Find("Label1")->As<model::LabelProps>().Effect.Shadow.OffsetY, 2);
    EXPECT_EQ(saved->Find("Link1")->As<model::LinkProps>().Caption, "Hi");
}

// A number taken at a limit says so in the status bar; a link's hot fade
// may take no time at all.
TEST_F(InspectorTest, AClampedNumberIsToldInTheStatusBar) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Button, TAuObjectKind::Link});
    Start(project.path(), "");
    ClickNode("Button1");
    ClickCell("Width");
    Type("9000");
    Key(VK_TAB);
    EXPECT_EQ(StatusText(), "Width is at most 8192");
    ClickNode("Link1");
    ClickCell("Hot_FadeDelay (ms)");
    Type("0");
    Key(VK_TAB);
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("Button1")->Width, 8192);
    EXPECT_EQ(saved->Find("Link1")->As<model::LinkProps>().HotLink.FadeDelay, 0);
    EXPECT_EQ(Log().size(), 0u); // nothing modal
}

// The Browser's location row follows its type under the name it has from
// the start ("WebSiteURL", "FileName", "Folder"), emptied at each change.
TEST_F(InspectorTest, TheBrowserLocationRowFollowsTheType) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Browser});
    Start(project.path(), "");
    ClickNode("Browser1");
    auto has = [&](const char* label) {
        return SendMessageW(Grid(), IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label)) >= 0;
    };
    ASSERT_TRUE(has("WebSiteURL"));
    ClickCell("WebSiteURL");
    Type("https://example.org/");
    ClickCell("BrowserType");
    ChooseByKeys(GetFocus(), L"File");
    Pump(80);
    EXPECT_TRUE(has("FileName"));
    EXPECT_FALSE(has("WebSiteURL"));
    ChooseByKeys(GetFocus(), L"Folder");
    Pump(80);
    EXPECT_TRUE(has("Folder"));
    ChooseByKeys(GetFocus(), L"Website");
    Pump(80);
    EXPECT_TRUE(has("WebSiteURL"));
    EXPECT_FALSE(has("Folder"));
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    const auto& b = saved->Find("Browser1")->As<model::BrowserProps>();
    EXPECT_EQ(b.BrowserType, 1);
    EXPECT_EQ(b.Location, "");
}

// At its first width the column shows every value of a Label whole, the
// font's long face name included; a width the user drags is kept in
// Orvexa.ini and taken again at the next start.
TEST_F(InspectorTest, TheColumnShowsWholeValuesAndKeepsItsWidth) {
    TempDir project;
    WriteProject(project.path(), {TAuObjectKind::Label});
    Start(project.path(), "Nimbus Sans L,10,1,0");
    ClickNode("Label1");
    ClickCell("Font");
    PressRowButton();
    ClickCell("Name");
    HWND edit = FindWindowExW(Grid(), nullptr, L"EDIT", nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    HDC dc = GetDC(Grid());
    int rows = 0;
    for (int i = 1;; ++i) {
        RECT cell{};
        if (!SendMessageW(Grid(), IGM_GETROWRECT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&cell)))
            break;
        RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        std::string painted;
        ASSERT_TRUE(SendMessageW(Grid(), inspector::IGM_GETPAINTEDVALUE, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(&painted)));
        // A font row shows the face in the font itself, at the grid's size.
        LOGFONTW lf = face;
        bool fontRow = painted == "Nimbus Sans L" || painted == "Arial";
        if (fontRow) {
            std::wstring w = win::Widen(painted);
            std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
            std::copy(w.begin(), w.end(), lf.lfFaceName);
            lf.lfWeight = FW_BOLD;
        }
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        std::wstring text = win::Widen(painted);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteObject(f);
        // The text starts 2 pixels in, after a swatch for a colour; 2 stay
        // free on the right.
        int room = (cell.right - cell.left) - 4;
        bool colour = painted == "Custom";
        for (const NamedColor& c : NamedColors())
            colour = colour || painted == c.name;
        EXPECT_LE(size.cx, room - (colour ? 17 : 0)) << "row " << i << " \"" << painted << "\"";
        ++rows;
    }
    ReleaseDC(Grid(), dc);
    EXPECT_GT(rows, 40);

    // The splitter right of the column dragged 60 pixels to the right.
    RECT grid{};
    GetWindowRect(Grid(), &grid);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&grid), 2);
    int width = grid.right - grid.left;
    int x = grid.right, y = grid.top + 40;
    PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Pump(30);
    PostMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 60, y));
    Pump(30);
    PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x + 60, y));
    Pump(50);
    GetWindowRect(Grid(), &grid);
    EXPECT_EQ(grid.right - grid.left, width + 60);
    IniFile ini;
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "INSPECTORWIDTH", 0), width + 60);
    Key('S', test::kCtrl);
    form_.reset();
    OpenEditor(project.path(), "");
    GetWindowRect(Grid(), &grid);
    EXPECT_EQ(grid.right - grid.left, width + 60);
}

TEST_F(InspectorTest, TheSmallDialogsChangeOnlyOnOk) {
    TempDir project, pictures;
    WriteProject(project.path(), {TAuObjectKind::Image, TAuObjectKind::RichText});
    gfx::Image img;
    img.width = 40;
    img.height = 30;
    img.pixels.assign(40 * 30, 0xFF3366CCu);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(gfx::EncodeBmp(img, bmp));
    std::string picture = pictures / "p.bmp";
    ASSERT_TRUE(test::WriteFile(picture, std::string(bmp.begin(), bmp.end())));
    Start(project.path(), picture + "|" + picture);
    ClickNode("Image1");

    // Image Editor: loaded then cancelled, then loaded and accepted.
    ClickCell("Image");
    WithDialog("Image Editor", [](HWND dlg) {
        Press(dlg, L"&Load...");
        Press(dlg, L"Cancel");
    });
    EXPECT_FALSE(ep_->pageModified);
    WithDialog("Image Editor", [](HWND dlg) {
        Press(dlg, L"&Load...");
        Press(dlg, L"&OK");
    });
    EXPECT_TRUE(ep_->pageModified);

    // Select Cursor: a cursor on the second tab, then the same again.
    ClickCell("Cursor");
    WithDialog("Select Cursor", [](HWND dlg) {
        HWND tabs = Child(dlg, WC_TABCONTROLW, nullptr);
        RECT r;
        TabCtrl_GetItemRect(tabs, 1, &r);
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        HWND list = FindWindowExW(dlg, nullptr, L"LISTBOX", nullptr);
        list = IsWindowVisible(list) ? list : FindWindowExW(dlg, list, L"LISTBOX", nullptr);
        SendMessageW(list, LB_SETCURSEL, 4, 0); // ACZoomIn
        Press(dlg, L"&OK");
    });
    WithDialog("Select Cursor", [](HWND dlg) { Press(dlg, L"&Cancel"); });

    // Rich Editor: bold typed text accepted; then a change cancelled.
    ClickNode("RichText1");
    ClickCell("RichText");
    WithDialog("Rich Editor", [](HWND dlg) {
        HWND edit = FindWindowExW(dlg, nullptr, L"RichEdit20W", nullptr);
        ASSERT_NE(edit, nullptr);
        Press(dlg, L"Bold");
        for (char c : std::string("Hello"))
            SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
        Press(dlg, L"&OK");
    });
    WithDialog("Rich Editor", [](HWND dlg) {
        Press(dlg, L"Clear");
        Press(dlg, L"&Cancel");
    });
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    TAuObject* image = saved->Find("Image1");
    EXPECT_EQ(image->As<model::ImageProps>().Image.Class, model::PictureClass::Bitmap);
    EXPECT_EQ(image->Cursor, 5);
    const std::string& rtf = saved->Find("RichText1")->As<model::RichTextProps>().RichText;
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("Hello"), std::string::npos);
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
}

TEST_F(InspectorTest, GridSizeFromTheToolsMenuIsWrittenOnlyOnOk) {
    TempDir project, snapshots;
    WriteProject(project.path(), {TAuObjectKind::Button, TAuObjectKind::Shape});
    // The editor's pictures go to ORVEXA_TEST_SHOTS when a person wants them.
    const char* shots = std::getenv("ORVEXA_TEST_SHOTS");
    std::string pictures = shots && *shots ? std::string(shots) : snapshots.path();
    _putenv(("ORVEXA_SNAPSHOT_DIR=" + pictures).c_str());
    Start(project.path(), "");
    auto open = [&](std::function<void(HWND)> action) {
        DialogScript script{L"Grid Size", std::move(action)};
        g_script = &script;
        SetTimer(nullptr, 0, 50, ScriptTimer);
        HMENU tools = GetSubMenu(GetMenu(Window()), 3);
        SendMessageW(Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 3);
        PostMessageW(Window(), WM_COMMAND, GetMenuItemID(tools, 6), 0);
        Pump(150);
        g_script = nullptr;
        EXPECT_TRUE(script.ran);
    };
    auto setX = [](HWND dlg, const wchar_t* text) {
        HWND edit = FindWindowExW(dlg, nullptr, L"EDIT", nullptr);
        SetWindowTextW(edit, text);
    };
    open([&](HWND dlg) {
        setX(dlg, L"20");
        Press(dlg, L"&Cancel");
    });
    IniFile ini;
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "GRIDSIZEX", -1), -1);
    open([&](HWND dlg) {
        setX(dlg, L"20");
        Press(dlg, L"&OK");
    });
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "GRIDSIZEX", -1), 20);
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "GRIDSIZEY", -1), 8);

    // A Shape's rows with a changed pen width: the editor writes a picture
    // of itself after the change.
    ClickNode("Shape1");
    ClickCell("PenWidth");
    Type("9");
    Key(VK_RETURN);
    Pump(100);
    EXPECT_EQ(ep_->pageModified, true);
    std::vector<std::string> files;
    ASSERT_TRUE(fsys::ListDir(pictures, false, files));
    EXPECT_FALSE(files.empty());
}

TEST_F(InspectorTest, TheProjectRowsUpdateTheLauncherAndItsIcon) {
    TempDir project, icons;
    WriteProject(project.path(), {});
    std::string icon = icons / "mine.ico";
    const std::string iconBytes("\0\0\1\0\0\0", 6);
    ASSERT_TRUE(test::WriteFile(icon, iconBytes));
    Start(project.path(), icon);
    Key('S', test::kCtrl); // writes the launcher beside the project
    std::string exe = project / "autorun.exe";
    ASSERT_TRUE(fsys::FileExists(exe));
    auto description = [&] {
        std::string d = win::ReadVersionString(exe, "FileDescription");
        return d.substr(0, d.find_last_not_of(' ') + 1);
    };
    std::string before = description();
    ClickNode("Test Menu");
    ClickCell("ExecutableFile");
    auto type = [](HWND dlg, const wchar_t* text) {
        HWND edit = FindWindowExW(dlg, nullptr, L"EDIT", nullptr);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, text);
    };
    WithDialog("Executable File Information", [&](HWND dlg) {
        type(dlg, L"Cancelled Menu");
        Press(dlg, L"&Cancel");
    });
    EXPECT_EQ(description(), before);
    WithDialog("Executable File Information", [&](HWND dlg) {
        type(dlg, L"My Menu");
        Press(dlg, L"&OK");
    });
    EXPECT_EQ(description(), "My Menu");

    // The CD icon: the chosen file replaces autorun.ico.
    ClickCell("CDIcon");
    PressRowButton();
    // The log writes a backslash as two.
    std::string start, target = project / "autorun.ico";
    for (char c : target)
        start += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string messages = Messages();
    EXPECT_NE(messages.find("open\tIcons (*.ico)|*.ico\t" + start + "\t\tSelect Icon File\n"),
              std::string::npos)
        << messages;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fsys::ReadFileBytes(project / "autorun.ico", 1 << 20, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), iconBytes);
}

} // namespace
} // namespace orv::editor
