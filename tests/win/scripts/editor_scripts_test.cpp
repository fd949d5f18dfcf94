// Text in every script from the keyboard to the screen: each string of the
// table is typed into the inspector's Caption row of a Label in the real
// editor (WM_CHAR with UTF-16 units, surrogate pairs as two, as a keyboard
// or an input method sends them), the project is saved with Ctrl+S, read
// back from the file and opened again in the editor, whose Caption row
// must show the same text; then the saved launcher plays it, and the
// screen capture of the page shows every caption with its own glyphs: not
// boxes, not "?".
#include "base/fsys.h"
#include "base/profile.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/effecttext/script_ink.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;
using namespace test::scripts;

constexpr int kLeft = 10, kWidth = 380, kHeight = 34;
int TopOf(int i) {
    return 10 + i * kRowHeight;
}
std::string LabelName(int i) {
    return "Label" + std::to_string(i + 1);
}

// One page "Home" with one plain Label a row, each in the table's font
// (Arial 16 with the row's character set), captioned "x".
void WriteProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Scripts";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    page->Fade = false;
    page->Width = kLeft + kWidth + 20;
    page->Height = TopOf(kRows) + 20;
    page->Root->As<model::PanelProps>().BackColor = model::color::kWhite;
    page->Root->As<model::PanelProps>().Back.Caption = "";
    for (int i = 0; i < kRows; ++i) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Label);
        o->Name = LabelName(i);
        o->Left = kLeft;
        o->Top = TopOf(i);
        o->Width = kWidth;
        o->Height = kHeight;
        auto& lp = o->As<model::LabelProps>();
        lp.Caption = "x";
        lp.Font = FontOf(kScripts[i]);
        lp.Alignment = 0;
        lp.Effect = model::TFxEffect{};
        lp.Effect.Shadow.Enabled = false;
        lp.Effect.Texture.Enabled = false;
        page->Root->AddChild(std::move(o));
    }
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// The captions of the saved page's Labels, as the project reader reads them.
std::vector<std::string> SavedCaptions(const std::string& folder) {
    std::vector<std::string> out;
    model::TAuProject project;
    model::TPageRecord page;
    RecordingReporter r;
    const std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(project, file, r) ||
        !model::ReadProjectPage(project, 0, file, page, r))
        return out;
    for (int i = 0; i < kRows; ++i) {
        const TAuObject* o = model::FindObject(*page.Root, LabelName(i));
        out.push_back(o ? o->As<model::LabelProps>().Caption : "<missing>");
    }
    return out;
}

class ScriptsEditorTest : public test::EditorApp {
protected:
    void Start(const std::string& folder) {
        IniFile ini;
        ini.WriteString("START", "DefaultPath", folder);
        ASSERT_TRUE(ini.Save(program_ / "Orvexa.ini"));
        OpenEditor(folder, "");
    }

    // Types text at the focus as a keyboard does: one WM_CHAR a UTF-16
    // unit.
    void TypeUnits(const std::wstring& text) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        for (wchar_t unit : text)
            PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(unit), 1);
        test::Pump(40);
    }

    // What the edit of the current cell shows.
    std::string CellText() {
        HWND focus = GetFocus();
        if (!focus)
            return "<no focus>";
        std::wstring w(static_cast<size_t>(GetWindowTextLengthW(focus)) + 1, L'\0');
        w.resize(static_cast<size_t>(GetWindowTextW(focus, w.data(), static_cast<int>(w.size()))));
        return gfx::ToUtf8(std::u16string(w.begin(), w.end()));
    }
};

TEST_F(ScriptsEditorTest, CaptionsTypedInEveryScriptAreSavedReopenedAndPlayedAsTyped) {
    TempDir project, shots;
    WriteProject(project.path());
    Start(project.path());

    // Typed over the old caption, selected with Shift+End.
    for (int i = 0; i < kRows; ++i) {
        ClickNode(LabelName(i));
        ClickCell("Caption");
        Key(VK_HOME);
        Key(VK_END, test::kShift);
        TypeUnits(Wide(kScripts[i].text));
        Key(VK_RETURN);
    }
    Key('S', test::kCtrl);
    for (const auto& line : Log())
        std::printf("message: %s | %s\n", line.caption.c_str(), line.text.c_str());

    // Saved as typed.
    const std::vector<std::string> saved = SavedCaptions(project.path());
    ASSERT_EQ(saved.size(), static_cast<size_t>(kRows)) << "the saved project does not read";
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(saved[i], kScripts[i].text) << kScripts[i].name;

    // Opened again, the Caption rows show it.
    form_.reset();
    ep_.reset();
    Start(project.path());
    for (int i = 0; i < kRows; ++i) {
        ClickNode(LabelName(i));
        ClickCell("Caption");
        EXPECT_EQ(CellText(), kScripts[i].text) << kScripts[i].name << " after reopening";
    }
    form_.reset();
    ep_.reset();

    // Played by the launcher the save wrote: the screen over the page.
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(test::StartLauncher(
        project.path(), {{"ORVEXA_SNAPSHOT_DIR", shots.path()}, {"ORVEXA_SNAPSHOT_SCREEN", "1"}},
        pi));
    gfx::Image screen, painted;
    for (int k = 0; k < 300 && screen.Empty(); ++k) {
        Sleep(50);
        std::vector<std::string> names;
        fsys::ListDir(shots.path(), false, names);
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            const bool isScreen = n.size() > 11 && n.compare(n.size() - 11, 11, ".screen.png") == 0;
            if (isScreen && screen.Empty())
                screen = test::ReadPng(shots / n);
            else if (!isScreen && painted.Empty())
                painted = test::ReadPng(shots / n);
        }
    }
    if (HWND w = FindWindowW(nullptr, L"Home"))
        PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    ASSERT_FALSE(screen.Empty()) << "no screen capture of the played page";
    ASSERT_FALSE(painted.Empty());
    test::KeepShot(screen, "scripts-played-screen");
    // The capture holds the frame: the side and bottom borders are as wide,
    // the caption above.
    const int border = (screen.width - painted.width) / 2;
    const int top = screen.height - painted.height - border;
    std::vector<uint32_t> px(screen.pixels.size());
    for (size_t k = 0; k < px.size(); ++k)
        px[k] = screen.pixels[k] & 0xFFFFFF;

    for (int i = 0; i < kRows; ++i) {
        const Script& s = kScripts[i];
        const std::wstring text = Wide(s.text);
        const LOGFONTW stored = win::LogFontOf(FontOf(s));
        const std::wstring face = ReferenceFace(stored, s.text);
        ASSERT_FALSE(face.empty()) << s.name << ": no installed font has all its characters";
        LOGFONTW ref = stored;
        wcsncpy(ref.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        ref.lfCharSet = DEFAULT_CHARSET;
        const Ink reference = PlainInk(ref, text, true);
        const Ink boxes = PlainInk(stored, text, false);
        const Ink questions = PlainInk(stored, std::wstring(gfx::CountChars(s.text), L'?'), false);
        const bool fallback =
            Likeness(boxes, reference) < 0.98 || std::abs(boxes.Width() - reference.Width()) > 2;
        const int x0 = border + kLeft, y0 = top + TopOf(i);
        ASSERT_LE(y0 + kHeight, screen.height);
        const Ink drawn = InkOf(px, screen.width, x0, y0, x0 + kWidth, y0 + kHeight, 0xFFFFFF);
        const double toReference = Likeness(drawn, reference);
        const double toBoxes = Likeness(drawn, boxes);
        const double toQuestions = Likeness(drawn, questions);
        std::printf("measured: %-30s played width %3d (reference %3d, boxes %3d) likeness %.2f, "
                    "to boxes %.2f, to ? %.2f\n",
                    s.name, drawn.Width(), reference.Width(), boxes.Width(), toReference, toBoxes,
                    toQuestions);
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(drawn.Width(), reference.Width(), std::max(4, reference.Width() / 8));
        EXPECT_GT(toReference, 0.6);
        EXPECT_GT(toReference, toQuestions + 0.1) << "looks like question marks";
        if (fallback) {
            EXPECT_GT(toReference, toBoxes + 0.05) << "looks like boxes";
        }
    }
}

} // namespace
} // namespace orv::editor
