// The publish dialog's "Web Page Folder" target, chosen as a user chooses
// it: "Save and Publish...", the radio button, OK, the folder answered
// through the message log.
#include "base/fsys.h"
#include "model/actions.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace orv::editor {
namespace {

using model::TAuObjectKind;
using test::TempDir;

// The text of a window, asked from the watcher's thread.
std::string TextOf(HWND w) {
    const int n = GetWindowTextLengthW(w);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(w, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return win::Narrow(text);
}

class WebPageTarget : public test::EditorApp {
protected:
    // Chooses the web target in the dialog and presses OK, then serves the
    // editor until the dialog has gone. The report window that follows is
    // read (its heading and its report box), its button that opens the
    // report file is pressed, and it is closed with OK.
    void PublishToWeb() {
        test::WindowWatch report(
            L"Publish Report",
            [this](HWND w) {
                for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    wchar_t cls[32] = {};
                    GetClassNameW(c, cls, 32);
                    if (lstrcmpiW(cls, L"Static") == 0)
                        heading_ = TextOf(c);
                    else if (lstrcmpiW(cls, L"Edit") == 0)
                        shown_ = TextOf(c);
                }
                HWND open = test::WindowWatch::Control(w, L"&Open publish-report.txt");
                openButton_ = open != nullptr;
                test::WindowWatch::Click(open);
                Sleep(1500);
                test::WindowWatch::Click(test::WindowWatch::Control(w, L"OK"));
            },
            120000);
        test::WindowWatch watch(L"Publish Project", [](HWND publish) {
            test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Web Page Folder"));
            test::WindowWatch::Click(test::WindowWatch::Control(publish, L"OK"));
        });
        ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
        PumpUntil(watch);
        ASSERT_TRUE(watch.Seen());
        for (int waited = 0; waited < 120000 && FindWindowW(nullptr, L"Publish Project");
             waited += 100)
            Pump(100);
        reportSeen_ = report.Seen();
    }

    TempDir project_, outside_;
    std::string heading_, shown_;
    bool openButton_ = false, reportSeen_ = false;
};

TEST_F(WebPageTarget, PublishesThePickedFolderAndShowsTheWholeReport) {
    // Enough pages for a long report, and an action naming a file that is
    // not in the project folder: its line comes at the report's end.
    test::WritePlacedProject(
        project_.path(), "Web Menu", {{TAuObjectKind::Button, "Button1", 40, 40, 120, 30}},
        [](model::TPageRecord& page) {
            model::TAuAction open;
            open.Kind = static_cast<uint8_t>(model::TAuActionKind::OpenRunFile);
            open.Param1 = "\\docs\\manual.pdf";
            page.Root->Child(0).OnClick.push_back(open);
        });
    const std::string web = outside_ / "web";
    ASSERT_TRUE(fsys::CreateDir(web));
    // Saving first warns about the missing file (OK), then the folder.
    OpenEditor(project_.path(), "OK|" + web);
    for (int i = 0; i < 14; ++i)
        Key('P', test::kCtrl | test::kAlt); // Add Page
    PublishToWeb();

    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "index.html")));
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "project.js")));
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "pictures\\p0.png")));
    const std::string report = test::ReadFile(fsys::Join(web, "publish-report.txt"));
    EXPECT_NE(report.find("Page 0: "), std::string::npos) << report;
    ASSERT_NE(report.find("manual.pdf"), std::string::npos) << report;
    ASSERT_TRUE(reportSeen_);
    EXPECT_EQ(heading_, "The web page folder was written to " + web + ".");
    // The whole report, every line, as the file holds it.
    std::string lines;
    for (char c : report) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    EXPECT_EQ(shown_, lines);
    EXPECT_TRUE(openButton_);
    // Opening the file either works or says which file could not be opened
    // (a machine with no program for text files).
    for (const auto& line : Log()) {
        if (line.caption == "Publish Report") {
            EXPECT_NE(line.text.find(fsys::Join(web, "publish-report.txt")), std::string::npos)
                << line.text;
        }
    }
}

TEST_F(WebPageTarget, AFolderInsideTheProjectIsRefusedAndLeftUnwritten) {
    test::WritePlacedProject(project_.path(), "Web Menu",
                             {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
    const std::string inside = project_ / "web";
    ASSERT_TRUE(fsys::CreateDir(inside));
    // The folder is refused; the dialog stays until it is cancelled.
    OpenEditor(project_.path(), inside);
    test::WindowWatch watch(L"Publish Project", [](HWND publish) {
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Web Page Folder"));
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"OK"));
        Sleep(2000);
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch, 30000);
    for (int waited = 0; waited < 30000 && FindWindowW(nullptr, L"Publish Project"); waited += 100)
        Pump(100);
    std::vector<std::string> files, dirs;
    fsys::ListDir(inside, false, files);
    fsys::ListDir(inside, true, dirs);
    EXPECT_TRUE(files.empty() && dirs.empty());
    EXPECT_NE(Messages().find("\tPublish Project\t"), std::string::npos) << Messages();
}

TEST_F(WebPageTarget, AFolderOfTheUsersIsRefusedByNameAndKeptWhole) {
    test::WritePlacedProject(project_.path(), "Web Menu",
                             {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
    const std::string mine = outside_ / "mine";
    ASSERT_TRUE(fsys::CreateDir(mine));
    for (const char* name : {"index.html", "project.js", "thesis.docx"})
        ASSERT_TRUE(test::WriteFile(fsys::Join(mine, name), std::string("the user's ") + name));
    OpenEditor(project_.path(), mine);
    test::WindowWatch watch(L"Publish Project", [](HWND publish) {
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Web Page Folder"));
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"OK"));
        Sleep(2000);
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch, 30000);
    for (int waited = 0; waited < 30000 && FindWindowW(nullptr, L"Publish Project"); waited += 100)
        Pump(100);
    std::string logged = mine;
    for (size_t at = logged.find('\\'); at != std::string::npos; at = logged.find('\\', at + 2))
        logged.insert(at, 1, '\\');
    EXPECT_NE(Messages().find("\tPublish Project\tThe folder \"" + logged +
                              "\" is not empty and holds no published web page. Nothing in it was "
                              "changed: choose an empty or a new folder.\t"),
              std::string::npos)
        << Messages();
    std::vector<std::string> files, dirs;
    fsys::ListDir(mine, false, files);
    fsys::ListDir(mine, true, dirs);
    EXPECT_EQ(files.size(), 3u);
    EXPECT_TRUE(dirs.empty());
    for (const char* name : {"index.html", "project.js", "thesis.docx"})
        EXPECT_EQ(test::ReadFile(fsys::Join(mine, name)), std::string("the user's ") + name);
}

TEST_F(WebPageTarget, ARefusedFolderOpensThePickerAgainBesideIt) {
    test::WritePlacedProject(project_.path(), "Web Menu",
                             {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
    const std::string mine = outside_ / "mine";
    const std::string web = outside_ / "web";
    ASSERT_TRUE(fsys::CreateDir(mine));
    ASSERT_TRUE(test::WriteFile(fsys::Join(mine, "thesis.docx"), "the user's thesis"));
    // The user's folder is refused (OK), the picker comes again, and a new
    // folder is taken.
    OpenEditor(project_.path(), mine + "|OK|" + web);
    PublishToWeb();

    std::vector<std::string> pickerStarts;
    for (const auto& line : Log())
        if (line.kind == "folder")
            pickerStarts.push_back(line.text);
    ASSERT_EQ(pickerStarts.size(), 2u) << Messages();
    EXPECT_EQ(pickerStarts[1], outside_.path()) << "the second picker starts beside the refused";
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "index.html")));
    EXPECT_TRUE(reportSeen_);
    std::vector<std::string> files, dirs;
    fsys::ListDir(mine, false, files);
    fsys::ListDir(mine, true, dirs);
    EXPECT_EQ(files, std::vector<std::string>{"thesis.docx"});
    EXPECT_TRUE(dirs.empty());
    EXPECT_EQ(test::ReadFile(fsys::Join(mine, "thesis.docx")), "the user's thesis");
}

} // namespace
} // namespace orv::editor
