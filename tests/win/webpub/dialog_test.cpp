// The publish dialog's "Web Page Folder" target, chosen as a user chooses
// it: "Save and Publish...", the radio button, OK, the folder answered
// through the message log.
#include "base/fsys.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace orv::editor {
namespace {

using model::TAuObjectKind;
using test::TempDir;

class WebPageTarget : public test::EditorApp {
protected:
    // Chooses the web target in the dialog and presses OK, then serves the
    // editor until the dialog has gone.
    void PublishToWeb() {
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
    }

    TempDir project_, outside_;
};

TEST_F(WebPageTarget, PublishesThePickedFolderAndTellsWhereTheReportIs) {
    test::WritePlacedProject(project_.path(), "Web Menu",
                             {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
    const std::string web = outside_ / "web";
    ASSERT_TRUE(fsys::CreateDir(web));
    OpenEditor(project_.path(), web);
    PublishToWeb();

    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "index.html")));
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "project.js")));
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "pictures\\p0.png")));
    const std::string report = test::ReadFile(fsys::Join(web, "publish-report.txt"));
    EXPECT_NE(report.find("Page 0: "), std::string::npos) << report;
    // The log writes a backslash as two.
    auto logged = [](const std::string& s) {
        std::string out;
        for (char c : s)
            out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    };
    const std::string log = Messages();
    EXPECT_NE(log.find("\tPublish Project\tThe web page folder was written to " + logged(web) +
                       ".\\n\\n"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("The whole report is in " + logged(fsys::Join(web, "publish-report.txt")) + ".\t"),
        std::string::npos)
        << log;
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

} // namespace
} // namespace orv::editor
