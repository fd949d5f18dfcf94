// The files that actions name, chosen in the action list editor opened from
// the inspector's OnClick row of the editor window: the dialog starts in the
// project folder, a file from outside is offered for copying into it, and
// what is stored is the path relative to the project, as the saved project
// shows.
#include "base/fsys.h"
#include "editor/inspector/grid_win32.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include "win/actions_editor/driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::Driver;
using test::TempDir;

// Button1's OnClick list as the saved project holds it.
model::TAuActions SavedOnClick(const std::string& folder) {
    model::TAuProject p;
    model::TPageRecord page;
    RecordingReporter r;
    std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(p, file, r) || !model::ReadProjectPage(p, 0, file, page, r))
        return {};
    TAuObject* b = model::FindObject(*page.Root, "Button1");
    return b ? b->OnClick : model::TAuActions{};
}

// The fields of a settings text, each ended by 0x01.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\x01')
            out.emplace_back();
        else
            out.back() += c;
    }
    out.pop_back();
    return out;
}

class ActionFilesTest : public test::EditorApp {
protected:
    void SetUp() override {
        // One page "Home" holding the Button "Button1".
        test::WritePlacedProject(project_.path(), "Test Menu",
                                 {{TAuObjectKind::Button, "Button1", 40, 40, 100, 30}});
        clip_ = outside_ / "clip.wav";
        ASSERT_TRUE(test::WriteFile(clip_, "RIFF"));
        ASSERT_TRUE(fsys::CreateDir(project_ / "media"));
        inside_ = fsys::Join(project_ / "media", "in.wav");
        ASSERT_TRUE(test::WriteFile(inside_, "RIFF"));
    }

    // Presses Button1's OnClick "..." button and runs script on the action
    // list editor it opens (from a second thread, while this one runs the
    // editor's modal loop).
    void EditOnClick(const std::function<void(Driver&, HWND)>& script) {
        ClickNode("Button1");
        ClickCell("OnClick");
        HWND button = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
        ASSERT_NE(button, nullptr);
        DWORD ui = GetCurrentThreadId();
        std::atomic<bool> done{false}, finished{false};
        std::thread t([&] {
            Driver d(ui);
            if (HWND dlg = d.Window("Actions (OnClick)"))
                script(d, dlg);
            if (d.Failed())
                while (!finished) {
                    EnumThreadWindows(ui, &Driver::CloseDialog, 0);
                    Sleep(100);
                }
            done = true;
        });
        PostMessageW(button, BM_CLICK, 0, 0);
        for (int waited = 0; waited < 30000 && !done; waited += 50)
            Pump(50);
        finished = true;
        t.join();
        Key('S', test::kCtrl);
    }

    // The action list editor's first row edit's text.
    static std::string RowText(Driver& d, HWND dlg) {
        return Driver::TextOf(d.Child(dlg, L"Edit"));
    }

    TempDir project_, outside_;
    std::string clip_, inside_;
};

TEST_F(ActionFilesTest, AFileRowStartsInTheProjectAndStoresThePathRelativeToIt) {
    // Outside: copied to the project folder itself; then a file inside,
    // taken as it is with no question.
    OpenEditor(project_.path(), clip_ + "|Yes|" + project_.path() + "|" + inside_);
    EditOnClick([](Driver& d, HWND dlg) {
        d.Press(dlg, "&Add...");
        d.Choose(d.Child(dlg, L"ComboBox", "", 0), "PlaySound");
        d.Press(dlg, "Select...");
        EXPECT_EQ(RowText(d, dlg), "\\clip.wav");
        d.Press(dlg, "&Add...");
        d.Choose(d.Child(dlg, L"ComboBox", "", 0), "OpenRunFile");
        d.Press(dlg, "Select...");
        EXPECT_EQ(RowText(d, dlg), "\\media\\in.wav");
        d.Press(dlg, "&OK");
    });
    EXPECT_EQ(test::ReadFile(project_ / "clip.wav"), "RIFF");
    auto saved = SavedOnClick(project_.path());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Param1, "\\clip.wav");
    EXPECT_EQ(saved[1].Param1, "\\media\\in.wav");

    auto log = Log();
    ASSERT_EQ(log.size(), 4u) << Messages();
    // Both dialogs open in the project folder.
    EXPECT_EQ(log[0].kind, "open");
    EXPECT_EQ(log[0].text, project_.path() + "\\");
    EXPECT_EQ(log[1].text, "The file you selected is not in CD-ROM base folder, copy it?");
    EXPECT_EQ(log[1].caption, "Copy file");
    EXPECT_EQ(log[2].kind, "folder");
    EXPECT_EQ(log[2].caption, "Copy selected file to CD-ROM base folder");
    EXPECT_EQ(log[3].kind, "open");
    EXPECT_EQ(log[3].text, project_.path() + "\\");
}

TEST_F(ActionFilesTest, DecliningTheCopyKeepsTheRowAsItWas) {
    OpenEditor(project_.path(), clip_ + "|No");
    EditOnClick([](Driver& d, HWND dlg) {
        d.Press(dlg, "&Add...");
        d.Choose(d.Child(dlg, L"ComboBox", "", 0), "PlaySound");
        d.Type(d.Child(dlg, L"Edit"), "\\media\\in.wav");
        d.Press(dlg, "Select...");
        EXPECT_EQ(RowText(d, dlg), "\\media\\in.wav");
        d.Press(dlg, "&OK");
    });
    EXPECT_FALSE(fsys::FileExists(project_ / "clip.wav"));
    auto saved = SavedOnClick(project_.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Param1, "\\media\\in.wav");
    auto log = Log();
    ASSERT_EQ(log.size(), 2u) << Messages();
    // The dialog is preset to the current file.
    EXPECT_EQ(log[0].text, project_.path() + "\\media\\in.wav");
}

TEST_F(ActionFilesTest, SlideShowMusicAndCopyFileSourceAreStoredRelative) {
    OpenEditor(project_.path(), clip_ + "|Yes|" + project_.path() + "|" + inside_);
    EditOnClick([](Driver& d, HWND dlg) {
        d.Press(dlg, "&Add...");
        d.Choose(d.Child(dlg, L"ComboBox", "", 0), "LaunchSlideShow");
        d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
        if (HWND show = d.Window("Launch slide show")) {
            d.Press(show, "S&elect...");
            EXPECT_EQ(Driver::TextOf(d.Child(show, L"Edit", "", 1)), "\\clip.wav");
            d.PressClosing(show, "&OK", dlg);
        }
        d.Press(dlg, "&Add...");
        d.Choose(d.Child(dlg, L"ComboBox", "", 0), "CopyFile");
        d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
        if (HWND copy = d.Window("Copy file or files in a folder")) {
            d.Press(copy, "&Select File...");
            EXPECT_EQ(Driver::TextOf(d.Child(copy, L"Edit", "", 0)), "\\media\\in.wav");
            d.PressClosing(copy, "&OK", dlg);
        }
        d.Press(dlg, "&OK");
    });
    EXPECT_EQ(test::ReadFile(project_ / "clip.wav"), "RIFF");
    auto saved = SavedOnClick(project_.path());
    ASSERT_EQ(saved.size(), 2u);
    auto show = Fields(saved[0].Param1);
    ASSERT_EQ(show.size(), 9u) << saved[0].Param1;
    EXPECT_EQ(show[8], "\\clip.wav"); // the music, last of nine
    auto copy = Fields(saved[1].Param1);
    ASSERT_EQ(copy.size(), 10u) << saved[1].Param1;
    EXPECT_EQ(copy[0], "\\media\\in.wav"); // the source, first of ten
    auto log = Log();
    ASSERT_EQ(log.size(), 4u) << Messages();
    EXPECT_EQ(log[0].text, project_.path() + "\\");
    EXPECT_EQ(log[1].text, "The file you selected is not in CD-ROM base folder, copy it?");
    EXPECT_EQ(log[3].text, project_.path() + "\\");
}

} // namespace
} // namespace orv::editor
