// The web page renderer under Wine: the pictures of a page whose objects
// fade, hot-track, change text, colour, opacity, visibility and enabled
// state are the same bytes as the pictures the renderer made when it still
// waited for every fade and timer in real time (kept in
// tests/data/webpub/render); orvexa-publish.exe --web prints one line a
// page; and the publish dialog shows the pages rendered and stops on Cancel,
// leaving the earlier folder as it was.
#include "base/ansi.h"
#include "base/fsys.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "support/window_watch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace orv {
namespace {

using model::TAuAction;
using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Runs orvexa-publish.exe on project with --web target; its standard output
// goes into out. Returns the exit code.
DWORD PublishWeb(const std::string& project, const std::string& target, std::string& out) {
    const std::string tool = fsys::Join(test::ProgramFolder(), "orvexa-publish.exe");
    test::TempDir logs;
    const std::string log = logs / "out.txt";
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0xFFFFFFFF;
    std::string cmd = Quoted(tool) + " " + Quoted(project) + " --web " + Quoted(target);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = file;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    DWORD code = 0xFFFFFFFF;
    if (CreateProcessA(tool.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       test::ProgramFolder().c_str(), &si, &pi)) {
        if (WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(file);
    out = test::ReadAll(log);
    return code;
}

TAuAction ObjectAction(TAuActionKind kind, const std::string& path, const std::string& p1 = "",
                       int32_t number = 1, bool flag = false) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = path;
    a.Number = number;
    a.Flag = flag;
    return a;
}

TAuObject& Add(model::TPageRecord& page, TAuObjectKind kind, const std::string& name, int left,
               int top, int width, int height) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    o->Left = left;
    o->Top = top;
    o->Width = width;
    o->Height = height;
    return page.Root->AddChild(std::move(o));
}

// One page with an object for each way the renderer drives one: a label
// that fades under the pointer (its fade timer runs all along), a fade
// button (its timer starts with the fade), a link (hot tracking), a shape
// faded by an action, a balloon whose text changes behind a fade, a panel
// given a colour, a hidden label shown and a fade button disabled.
void WriteLooksProject(const std::string& folder) {
    auto page = model::MakeBlankPage("Looks");
    page->Fade = false;
    page->Width = 480;
    page->Height = 360;
    const TAuAction hello = ObjectAction(TAuActionKind::ShowMessage, "", "Hello");
    {
        TAuObject& o = Add(*page, TAuObjectKind::Label, "Glow", 10, 10, 200, 36);
        auto& p = o.As<model::LabelProps>();
        p.Caption = "Glowing";
        p.Font = model::ArialFont(18, model::fontstyle::kBold);
        p.Effect = model::KindTextEffect(p.Font);
        p.Fade.MouseAlphaEnabled = true;
        p.Fade.MouseOverAlpha = 60;
        p.Fade.MouseDownAlpha = 30;
        o.OnClick.push_back(hello);
    }
    {
        TAuObject& o = Add(*page, TAuObjectKind::FadeButton, "Go", 230, 10, 110, 36);
        o.As<model::FadeButtonProps>().Caption = "Go";
        o.OnClick.push_back(hello);
    }
    {
        TAuObject& o = Add(*page, TAuObjectKind::Link, "More", 360, 16, 100, 24);
        o.As<model::LinkProps>().Caption = "More";
        o.OnClick.push_back(hello);
    }
    Add(*page, TAuObjectKind::Shape, "Dot", 10, 70, 90, 90);
    {
        TAuObject& o = Add(*page, TAuObjectKind::Balloon, "Tip", 120, 70, 160, 90);
        o.As<model::BalloonProps>().Text = "Before";
    }
    Add(*page, TAuObjectKind::Panel, "Tile", 300, 70, 120, 90);
    {
        TAuObject& o = Add(*page, TAuObjectKind::Label, "Secret", 10, 180, 200, 30);
        o.As<model::LabelProps>().Caption = "Secret";
        o.Visible = false;
    }
    const std::pair<const char*, TAuAction> buttons[] = {
        {"Dim", ObjectAction(TAuActionKind::SetObjectAlpha, "Dot", "", 40)},
        {"Say", ObjectAction(TAuActionKind::ObjectShowText, "Tip", "After the fade")},
        {"Paint", ObjectAction(TAuActionKind::SetObjectBackColor, "Tile", "", 0x0000C0)},
        {"Show", ObjectAction(TAuActionKind::SetObjectVisible, "Secret", "", 1, true)},
        {"Off", ObjectAction(TAuActionKind::SetObjectEnable, "Go", "", 1, false)},
    };
    int left = 10;
    for (const auto& [name, action] : buttons) {
        TAuObject& o = Add(*page, TAuObjectKind::Button, name, left, 300, 80, 28);
        o.As<model::ButtonProps>().Caption = name;
        o.OnClick.push_back(action);
        left += 90;
    }
    model::TAuProject p;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Looks";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(fsys::CreateDir(folder));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

std::vector<std::string> Pictures(const std::string& folder) {
    std::vector<std::string> names;
    fsys::ListDir(folder, false, names);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) {
                                   return n.size() < 4 || n.substr(n.size() - 4) != ".png";
                               }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

// The references were made by orvexa-publish.exe as it was before it drove
// the page's timers itself. (That renderer painted the pressed look of a
// label whose fade runs all along after one fade step in most runs and
// after none or two in others, as real time fell; the one-step look is the
// reference, and the renderer now always paints that one.) ORVEXA_KEEP_WEB_PICTURES names a folder
// to which this test copies the pictures it publishes (how the references are made again on
// purpose).
TEST(WebRender, PicturesAreTheSameBytesAsWhenFadesRanInRealTime) {
    test::TempDir dir;
    const std::string project = dir / "looks", web = dir / "web";
    WriteLooksProject(project);
    std::string out;
    ASSERT_EQ(PublishWeb(project, web, out), 0u) << out;
    const std::string published = fsys::Join(web, "pictures");
    const std::vector<std::string> names = Pictures(published);
    if (const char* keep = std::getenv("ORVEXA_KEEP_WEB_PICTURES"); keep && *keep) {
        fsys::CreateDir(keep);
        for (const std::string& n : names)
            CopyFileA(fsys::Join(published, n).c_str(), fsys::Join(keep, n).c_str(), FALSE);
    }
    const std::string reference = fsys::Join(test::ProgramFolder(), "webrender-data");
    const std::vector<std::string> expected = Pictures(reference);
    ASSERT_FALSE(expected.empty()) << reference;
    EXPECT_EQ(names, expected);
    for (const std::string& n : expected)
        EXPECT_TRUE(test::ReadAll(fsys::Join(published, n)) ==
                    test::ReadAll(fsys::Join(reference, n)))
            << n << " differs";
}

TEST(WebRender, TheCommandLinePrintsALineAPage) {
    test::TempDir dir;
    const std::string project = dir / "menu", web = dir / "web";
    model::TAuProject p;
    RecordingReporter r;
    for (const char* name : {"Main", "Products", "Exit"}) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        ASSERT_TRUE(model::StorePageInCache(*entry, *model::MakeBlankPage(name), r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(fsys::CreateDir(project));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project, "autorun.aru"), "", r));
    std::string out;
    ASSERT_EQ(PublishWeb(project, web, out), 0u) << out;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(out, "Rendered page 1 of 3: Main\nRendered page 2 of 3: Products\n"
                   "Rendered page 3 of 3: Exit\n" +
                       web + "\n");
}

// Every file below root with its content ("<dir>" for a folder).
std::map<std::string, std::string> FolderTree(const std::string& root) {
    std::map<std::string, std::string> out;
    std::vector<std::string> files, dirs;
    fsys::ListDir(root, false, files);
    fsys::ListDir(root, true, dirs);
    for (const std::string& f : files)
        out[f] = test::ReadAll(fsys::Join(root, f));
    for (const std::string& d : dirs) {
        out[d + "\\"] = "<dir>";
        for (const auto& [name, content] : FolderTree(fsys::Join(root, d)))
            out[d + "\\" + name] = content;
    }
    return out;
}

struct TextSearch {
    std::wstring prefix, text;
};

BOOL CALLBACK FindTextStartingWith(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TextSearch*>(lp);
    wchar_t text[256] = {};
    InternalGetWindowText(w, text, 256);
    if (std::wstring(text).rfind(s->prefix, 0) == 0) {
        s->text = text;
        return FALSE;
    }
    return TRUE;
}

// The text of the child window whose text begins with prefix, read as
// stored (asking the window would wait on the busy thread under test).
std::string ChildTextStartingWith(HWND parent, const std::wstring& prefix) {
    TextSearch search{prefix, {}};
    EnumChildWindows(parent, FindTextStartingWith, reinterpret_cast<LPARAM>(&search));
    return Narrow(search.text);
}

class WebPublishDialog : public test::EditorApp {
protected:
    test::TempDir project_, outside_;
};

TEST_F(WebPublishDialog, ShowsThePagesRenderedAndCancelLeavesTheEarlierFolderAsItWas) {
    // Twenty pages, so that publishing is still under way when Cancel comes.
    model::TAuProject p;
    RecordingReporter r;
    for (int i = 1; i <= 20; ++i) {
        auto page = model::MakeBlankPage("Page " + std::to_string(i));
        page->Fade = false;
        TAuObject& o = Add(*page, TAuObjectKind::FadeButton, "Next", 20, 20, 120, 40);
        o.As<model::FadeButtonProps>().Caption = "Next";
        o.OnClick.push_back(ObjectAction(TAuActionKind::ShowMessage, "", "Hello"));
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = "Page " + std::to_string(i);
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project_.path(), "autorun.aru"), "", r));
    const std::string web = outside_ / "web";
    std::string out;
    ASSERT_EQ(PublishWeb(project_.path(), web, out), 0u) << out;
    const auto before = FolderTree(web);
    ASSERT_TRUE(before.count("pictures\\p19.png"));

    OpenEditor(project_.path(), web);
    std::string progress;
    test::WindowWatch watch(L"Publish Project", [&](HWND publish) {
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Web Page Folder"));
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"OK"));
        for (int waited = 0; waited < 60000 && progress.empty(); waited += 2) {
            Sleep(2);
            progress = ChildTextStartingWith(publish, L"Pages rendered: ");
        }
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Cancel"));
        // OK takes input again once publishing has stopped; the dialog
        // stays until it is cancelled once more.
        HWND ok = test::WindowWatch::Control(publish, L"OK");
        Sleep(200);
        for (int waited = 0; waited < 60000 && !IsWindowEnabled(ok); waited += 20)
            Sleep(20);
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch, 120000);
    for (int waited = 0; waited < 30000 && FindWindowW(nullptr, L"Publish Project"); waited += 100)
        Pump(100);
    ASSERT_TRUE(watch.Seen());

    // Seen while the pages were rendered: how many of the twenty.
    ASSERT_EQ(progress.rfind("Pages rendered: ", 0), 0u) << progress;
    const int rendered = std::atoi(progress.c_str() + 16);
    EXPECT_GE(rendered, 1) << progress;
    EXPECT_LT(rendered, 20) << progress;
    EXPECT_EQ(progress.substr(progress.find(" of ")), " of 20") << progress;
    std::string logged = web;
    for (size_t at = logged.find('\\'); at != std::string::npos; at = logged.find('\\', at + 2))
        logged.insert(at, 1, '\\');
    EXPECT_NE(Messages().find("\tPublish Project\tPublishing was cancelled; \"" + logged +
                              "\" was left as it was.\t"),
              std::string::npos)
        << Messages();
    EXPECT_EQ(Messages().find("The web page folder was written to"), std::string::npos)
        << Messages();
    EXPECT_TRUE(FolderTree(web) == before);
    std::vector<std::string> beside;
    fsys::ListDir(outside_.path(), true, beside);
    EXPECT_EQ(beside, std::vector<std::string>{"web"});
}

} // namespace
} // namespace orv
