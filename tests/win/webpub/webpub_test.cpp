// orvexa-publish.exe --web as a user runs it: the demo menu becomes a web
// page folder whose description names the objects as the player does and
// whose first picture is what the player itself shows of the first page;
// what a browser cannot do is reported; a failure leaves nothing behind.
#include "../startup/scenario.h"

#include "base/ansi.h"
#include "demo.h"
#include "gfx/raster.h"
#include "model/page_template.h"
#include "model/project.h"
#include "unit/webpub/json_reader.h"

#include "support/pump.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using model::TAuAction;
using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;
using test::Json;

// Surrounds s with double quotes so that a path with spaces reaches the tool as one argument;
// nothing inside s is escaped.
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The publisher is looked for beside the test program, and the path is worked out again on every
// call.
std::string Tool() {
    return fsys::Join(test::ProgramFolder(), "orvexa-publish.exe");
}

// Runs orvexa-publish.exe on a project folder with --web target and
// returns its exit code. Every page and look is painted, so a menu of many
// pages takes a while on a busy machine.
DWORD PublishWeb(const std::string& project, const std::string& target) {
    // The command line is the tool, the project folder, --web and the target, each quoted.
    // CreateProcessA takes a writable command-line buffer, which is why a non-const string is
    // passed.
    std::string cmd = Quoted(Tool()) + " " + Quoted(project) + " --web " + Quoted(target);
    // Only cb is set, and no handles are inherited (the FALSE below), so the tool's output is not
    // captured here; only the exit code is read.
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // A tool that cannot be started gives 0xFFFFFFFF, which matches neither the 0 nor the 1 that
    // the tests expect, so the calling assertion fails.
    if (!CreateProcessA(Tool().c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        test::ProgramFolder().c_str(), &si, &pi))
        return 0xFFFFFFFF;
    // The code stays 0xFFFFFFFF unless the process ends within 300000 ms (five minutes). After
    // that wait the process is ended with 99, but the function still returns 0xFFFFFFFF because
    // GetExitCodeProcess is never called on that path.
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 99);
    // Both handles from CreateProcessA are closed on every path once the process has started,
    // whether it finished or was terminated.
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

// Scans the page's "objects" array in order and returns the first entry whose "path" equals path,
// or nullptr if none does. The pointer points into page, so it is valid only while the parsed Json
// lives.
const Json* ObjectAt(const Json& page, const std::string& path) {
    for (const Json& o : page["objects"].items)
        if (o["path"].text == path)
            return &o;
    return nullptr;
}

// Finds the first action in an event's action list whose "kind" matches. Any later actions of the
// same kind are never returned.
const Json* ActionOf(const Json& list, const std::string& kind) {
    for (const Json& a : list.items)
        if (a["kind"].text == kind)
            return &a;
    return nullptr;
}

// Plays the menu in folder and returns the player's first snapshot of the
// page named page.
gfx::Image PlayerSnapshot(const std::string& folder, const std::string& page) {
    // Moves the pointer to the screen corner before the player starts, so the snapshot shows every
    // object in its normal look and none in its hover look.
    SetCursorPos(0, 0); // no object under the pointer
    // The player writes its snapshots into shots and its message log into logs; both folders are
    // temporary and are removed when this function returns.
    test::TempDir shots, logs;
    PROCESS_INFORMATION pi{};
    if (!test::StartLauncher(
            folder,
            {{"ORVEXA_SNAPSHOT_DIR", shots.path()}, {"ORVEXA_MESSAGE_LOG", logs / "log.txt"}},
            pi)) {
        // ADD_FAILURE is used instead of an assertion because the function returns a value. The
        // empty image that comes back makes the caller's size assertions fail.
        ADD_FAILURE() << "cannot start the player in " << folder;
        return {};
    }
    gfx::Image shot;
    // For the page "Main", a snapshot counts when its name ends in "-Main.png" and has at least
    // one character before that suffix.
    const std::string suffix = "-" + page + ".png";
    // Polls at most 400 times, 50 ms apart (about 20 s), and stops at the first round that reads a
    // non-empty image. Names are sorted, so the match that sorts first is the one taken.
    for (int i = 0; i < 400 && shot.Empty(); ++i) {
        Sleep(50);
        std::vector<std::string> names;
        fsys::ListDir(shots.path(), false, names);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names)
            if (n.size() > suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
                // If this read gives an empty image, the loop condition keeps polling in the next
                // round.
                shot = test::ReadPng(shots / n);
                break;
            }
    }
    // The player is asked to close through WM_CLOSE on its visible top window. If no such window
    // is found, the wait below ends in termination.
    const HWND window = test::VisibleTopWindowOf(pi.dwProcessId);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    // The player gets 20 s to exit before it is ended with code 99. The snapshot is returned in
    // either case.
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return shot;
}

// Extracts the 8-bit channel at the given bit shift. Callers only use shifts 0, 8 and 16, so the
// top byte (alpha) is never read.
int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Takes the largest absolute difference of the three low channels. For example, 0xFF102030 against
// 0x00152030 gives 5 (0x15 - 0x10) and ignores the differing top bytes, which is why colours
// without alpha, such as 0xFF0000, can be compared with decoded pixels.
int PixelDifference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

// Copies the w by h block whose top-left corner is (x, y). It does no clipping, so callers must
// pass a block that lies inside img.
gfx::Image Crop(const gfx::Image& img, int x, int y, int w, int h) {
    gfx::Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.At(i, j) = img.At(x + i, y + j);
    return out;
}

// Pixels of a and b (same size) that differ by more than a rounding step.
int DifferingPixels(const gfx::Image& a, const gfx::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += PixelDifference(a.At(x, y), b.At(x, y)) > 8;
    return n;
}

// Publishes the demo menu and checks the description, the login check, the report, the copied
// files and the pictures against the player's own snapshot.
TEST(WebPublish, DemoMenuBecomesAWebPageFolder) {
    // The publisher must be present, but a missing player only skips the test, because the
    // snapshot comparison needs Orvexa.exe.
    ASSERT_TRUE(fsys::FileExists(Tool()));
    if (!fsys::FileExists(test::OrvexaExe()))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    test::TempDir dir;
    const std::string demo = dir / "demo", web = dir / "web";
    RecordingReporter r;
    // The demo is written to disk for the tool and also built in memory, and the in-memory project
    // supplies the expected page names and indexes.
    ASSERT_TRUE(demo::WriteDemoFolder(demo, r));
    model::TAuProject project;
    ASSERT_TRUE(demo::BuildDemoProject(project, r));

    // Exit code 0 is the publisher's success. A code of 1 is how the refusal and failure tests
    // further down see a publish that was refused.
    ASSERT_EQ(PublishWeb(demo, web), 0u);
    ASSERT_TRUE(fsys::FileExists(fsys::Join(web, "index.html")));
    Json j;
    // project.js is parsed into j; the ASSERT stops the test if the script cannot be read as a
    // description.
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));

    // Every page in the project's order.
    ASSERT_EQ(j["pages"].items.size(), project.Pages.size());
    // Names are compared by index, so both the count and the order of the pages must match the
    // project.
    for (size_t i = 0; i < project.Pages.size(); ++i)
        EXPECT_EQ(j["pages"][i]["name"].text, project.Pages[i]->Name);

    // The first page's products tile: a button named by its caption that
    // goes to the Products page, lighter under the pointer.
    const Json& first = j["pages"][0];
    // Objects are found by their path, which here is the object's name; "name" is the accessible
    // text taken from the caption.
    const Json* tile = ObjectAt(first, "GoProducts");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ((*tile)["name"].text, "Products >");
    EXPECT_EQ((*tile)["role"].text, "button");
    EXPECT_TRUE((*tile)["tab"].boolean);
    // The GoToPage action's "page" is an index into "pages" and must equal the project's own index
    // of the Products page.
    const Json* go = ActionOf((*tile)["events"]["click"], "GoToPage");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ((*go)["page"].Int(), project.FindPage("Products"));
    // The hover colour change is kept for the browser, so it must carry no "skip" reason.
    const Json* hot = ActionOf((*tile)["events"]["enter"], "SetObjectBackColor");
    ASSERT_NE(hot, nullptr);
    EXPECT_FALSE(hot->Has("skip"));
    // The action's "look" is a key into the tile's "looks" map, and that look's picture is a path
    // relative to the web folder.
    const std::string hotLook = (*tile)["looks"][(*hot)["look"].text]["picture"].text;
    ASSERT_FALSE(hotLook.empty());
    const gfx::Image hotPicture = test::ReadPng(fsys::Join(web, hotLook));
    // A look picture covers exactly the object's box (w by h), not the whole page.
    EXPECT_EQ(hotPicture.width, (*tile)["w"].Int());
    EXPECT_EQ(hotPicture.height, (*tile)["h"].Int());

    // The members' tile opens the login page, then the members' page or a
    // message; the login page checks the demo's two accounts and the
    // terms box in the browser, and the report says the accounts can be
    // read there.
    const Json* members = ObjectAt(first, "GoMembers");
    ASSERT_NE(members, nullptr);
    const Json* login = ActionOf((*members)["events"]["click"], "ShowLoginPage");
    ASSERT_NE(login, nullptr);
    // The login action names the login page by index; its "then" branch runs after a good login
    // and its "else" branch after a failed one.
    const int loginPage = (*login)["page"].Int();
    ASSERT_EQ(loginPage, project.FindPage("Login"));
    EXPECT_EQ((*login)["then"][0]["kind"].text, "GoToPage");
    EXPECT_EQ((*login)["then"][0]["page"].Int(), project.FindPage("Members"));
    EXPECT_EQ((*login)["else"][0]["p1"].text, "The login failed: the members' area stays closed.");
    const Json& loginJson = j["pages"][loginPage];
    EXPECT_EQ(loginJson["kind"].text, "login");
    const Json* account = ObjectAt(loginJson, "Account");
    ASSERT_NE(account, nullptr);
    // Its two accounts as salted hashes (the browser tests log in with
    // them), never as text.
    const Json& check = (*account)["login"];
    // Two accounts, each stored as a 64-character hash, which is the length of a hex SHA-256
    // digest as the report describes, together with a 32-character salt.
    ASSERT_EQ(check["hashes"].items.size(), 2u);
    EXPECT_EQ(check["hashes"][0].text.size(), 64u);
    EXPECT_EQ(check["salt"].text.size(), 32u);
    const std::string script = test::ReadAll(fsys::Join(web, "project.js"));
    // None of these strings may appear anywhere in project.js, whatever the JSON field.
    for (const char* secret : {"orvexa\"", "demo,", "guest,", "welcome"})
        EXPECT_EQ(script.find(secret), std::string::npos) << secret;
    // The login allows two retries and shows this message before each one.
    EXPECT_EQ(check["retry"].Int(), 2);
    EXPECT_EQ(check["retryMessage"].text, "Invalid Username or Password, please retry.");
    const Json* terms = ObjectAt(loginJson, "Remember");
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE((*terms)["login"]["needCheck"].boolean);
    EXPECT_EQ((*terms)["login"]["needCheckMessage"].text,
              "Please accept the members' terms first.");
    // Report entries are lines indented by two spaces, so each search starts at the newline in
    // front of the line.
    const std::string report = test::ReadAll(fsys::Join(web, "publish-report.txt"));
    EXPECT_NE(report.find("\n  The login is checked in the browser: project.js holds the user "
                          "names and passwords it accepts as salted SHA-256 hashes, and anyone who "
                          "opens it can try passwords against them at will (Account). A web page "
                          "cannot keep a secret."),
              std::string::npos)
        << report;
    // The read-me button asks for a viewer of text files: the browser is one.
    const Json* readMe = ObjectAt(j["pages"][project.FindPage("Members")], "ReadMe");
    ASSERT_NE(readMe, nullptr);
    // The IfThenElse that asks for a text viewer is decided as true at publish time, so its "then"
    // branch opens the copied file under files/.
    const Json* ask = ActionOf((*readMe)["events"]["click"], "IfThenElse");
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE((*ask)["result"].boolean);
    EXPECT_EQ((*ask)["then"][0]["href"].text, "files/readme.txt");
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "files\\readme.txt")));

    // The page picture is what the player shows of the page.
    const gfx::Image page = test::ReadPng(fsys::Join(web, first["picture"].text));
    ASSERT_FALSE(page.Empty());
    EXPECT_EQ(page.width, first["w"].Int());
    EXPECT_EQ(page.height, first["h"].Int());
    // The player's snapshot must have exactly the same size before the pixels are compared.
    const gfx::Image played = PlayerSnapshot(demo, project.Pages[0]->Name);
    ASSERT_EQ(played.width, page.width);
    ASSERT_EQ(played.height, page.height);
    // Both images are handed to test::KeepShot under these names, which makes it possible to
    // compare them by eye.
    test::KeepShot(page, "webpub-p0");
    test::KeepShot(played, "webpub-player-p0");
    // At most 1 % of the pixels may differ; on a 640 by 480 page that allows 3072 pixels.
    EXPECT_LE(DifferingPixels(page, played), page.width * page.height / 100);
    // The tile's hot look differs from the tile as the page shows it.
    EXPECT_GT(DifferingPixels(hotPicture, Crop(page, (*tile)["x"].Int(), (*tile)["y"].Int(),
                                               hotPicture.width, hotPicture.height)),
              hotPicture.width * hotPicture.height / 2);

    // Twice the scale: twice the size, laid out again (not a copy blown up).
    const gfx::Image twice = test::ReadPng(fsys::Join(web, first["picture2x"].text));
    // The 2x picture must be exactly double in both dimensions.
    EXPECT_EQ(twice.width, 2 * page.width);
    EXPECT_EQ(twice.height, 2 * page.height);

    // A button pressed looks pressed.
    const Json* button = ObjectAt(first, "ProductsButton");
    ASSERT_NE(button, nullptr);
    const gfx::Image down =
        test::ReadPng(fsys::Join(web, (*button)["looks"]["down"]["picture"].text));
    ASSERT_EQ(down.width, (*button)["w"].Int());
    EXPECT_GT(DifferingPixels(down, Crop(page, (*button)["x"].Int(), (*button)["y"].Int(),
                                         down.width, down.height)),
              0);
}

// Every file in every subfolder of Templates\Pages becomes a one-page project named "Main"; each
// one is published and then compared with the player.
TEST(WebPublish, EveryStarterPageTemplatePublishesAsThePlayerShowsIt) {
    if (!fsys::FileExists(test::OrvexaExe()))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    const std::string pages = fsys::Join(test::ProgramFolder(), "Templates\\Pages");
    std::vector<std::string> groups;
    ASSERT_TRUE(fsys::ListDir(pages, true, groups));
    int published = 0;
    for (const auto& group : groups) {
        std::vector<std::string> names;
        fsys::ListDir(fsys::Join(pages, group), false, names);
        for (const auto& name : names) {
            // Adds the template's group and file name to any failure raised inside this iteration.
            SCOPED_TRACE(group + "\\" + name);
            RecordingReporter r;
            // The page is named after the template file and then filled by LoadPageTemplate; a
            // template that fails to load stops the test.
            auto page = model::MakeBlankPage(name);
            ASSERT_TRUE(
                model::LoadPageTemplate(fsys::Join(fsys::Join(pages, group), name), *page, r));
            // Each template gets its own temporary project and web folder, so no output is carried
            // over to the next template.
            test::TempDir dir;
            const std::string project = dir / "project", web = dir / "web";
            ASSERT_TRUE(fsys::CreateDir(project));
            model::TAuProject p;
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = "Main";
            ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
            p.Pages.push_back(std::move(entry));
            ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project, "autorun.aru"), "", r));

            ASSERT_EQ(PublishWeb(project, web), 0u);
            Json j;
            ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
            ASSERT_EQ(j["pages"].items.size(), 1u);
            const gfx::Image picture =
                test::ReadPng(fsys::Join(web, j["pages"][0]["picture"].text));
            const gfx::Image played = PlayerSnapshot(project, "Main");
            ASSERT_EQ(picture.width, played.width);
            ASSERT_EQ(picture.height, played.height);
            test::KeepShot(picture, "webpub-template-" + name);
            test::KeepShot(played, "webpub-played-" + name);
            // The browser draws its own controls over the places of text
            // fields, lists and boxes (the player's show its focus there).
            gfx::Image painted = picture, shown = played;
            for (const Json& o : j["pages"][0]["objects"].items) {
                // The roles whose areas the browser draws itself; objects with any other role are
                // compared pixel by pixel.
                static const std::vector<std::string> kControls = {"input", "password", "memo",
                                                                   "list",  "combo",    "check",
                                                                   "radio", "tree",     "listview"};
                if (std::find(kControls.begin(), kControls.end(), o["role"].text) ==
                    kControls.end())
                    continue;
                for (int y = std::max(o["y"].Int(), 0);
                     y < std::min(o["y"].Int() + o["h"].Int(), painted.height); ++y)
                    for (int x = std::max(o["x"].Int(), 0);
                         x < std::min(o["x"].Int() + o["w"].Int(), painted.width); ++x)
                        painted.At(x, y) = shown.At(x, y) = 0;
            }
            // The same 1 % tolerance as the demo page, counted against the whole picture.
            EXPECT_LE(DifferingPixels(painted, shown), picture.width * picture.height / 100);
            ++published;
        }
    }
    // At least one template must have been published, so an empty or missing Templates folder
    // cannot pass silently.
    EXPECT_GT(published, 0);
}

// A page with a button of each kind of OpenRunFile.
void WriteToolsProject(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    auto page = model::MakeBlankPage("Tools");
    page->Fade = false;
    // Each button sits at left 20, is 120 by 30, and takes its name as its caption; its one click
    // action is OpenRunFile of file.
    auto add = [&](const std::string& name, const std::string& file, int top) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Button);
        o->Name = name;
        o->Left = 20;
        o->Top = top;
        o->Width = 120;
        o->Height = 30;
        o->As<model::ButtonProps>().Caption = name;
        TAuAction a;
        a.Kind = static_cast<uint8_t>(TAuActionKind::OpenRunFile);
        a.Param1 = file;
        o->OnClick.push_back(a);
        // AddChild takes ownership of the object, which is why it is moved in.
        page->Root->AddChild(std::move(o));
    };
    add("Install", "setup.exe", 20);
    add("Manual", "docs\\manual.txt", 60);
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Tools";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(fsys::CreateDir(folder));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(folder, "docs")));
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "docs\\manual.txt"), "manual"));
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "setup.exe"), "MZ"));
}

// Builds an action that acts on another object: the target's path goes into Param2, and the text
// or file into Param1. For example, SetObjectAlpha on "Title" with number 20, or SetObjectVisible
// with flag true.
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

// Mean distance (0..255) of an image's pixels from one colour.
double MeanDistance(const gfx::Image& img, uint32_t rgb) {
    double sum = 0;
    for (uint32_t p : img.pixels)
        sum += PixelDifference(p, rgb);
    return img.pixels.empty() ? 0 : sum / static_cast<double>(img.pixels.size());
}

// Checks that fading, showing and retexting an object through actions produce pre-painted looks,
// and that each action names the look it shows.
TEST(WebPublish, LooksThatActionsGiveArePaintedAsThePlayerPaintsThem) {
    test::TempDir dir;
    const std::string project = dir / "looks", web = dir / "web";
    ASSERT_TRUE(fsys::CreateDir(project));
    auto page = model::MakeBlankPage("Looks");
    page->Fade = false;
    // Labels are 240 by 40 at left 20. Fade.Fade is false, so a label is painted steadily and does
    // not fade.
    auto label = [&](const std::string& name, int top, bool visible) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Label);
        o->Name = name;
        o->Left = 20;
        o->Top = top;
        o->Width = 240;
        o->Height = 40;
        o->Visible = visible;
        auto& p = o->As<model::LabelProps>();
        p.Caption = name;
        p.Fade.Fade = false;
        p.Font = model::ArialFont(20, model::fontstyle::kBold);
        p.Effect = model::KindTextEffect(p.Font);
        page->Root->AddChild(std::move(o));
    };
    // Buttons share the row at top 200; the click action is moved into the button's OnClick list.
    auto button = [&](const std::string& name, int left, TAuAction click) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Button);
        o->Name = name;
        o->Left = left;
        o->Top = 200;
        o->Width = 80;
        o->Height = 28;
        o->As<model::ButtonProps>().Caption = name;
        o->OnClick.push_back(std::move(click));
        page->Root->AddChild(std::move(o));
    };
    label("Title", 20, true);
    label("Secret", 80, false);
    // Dim fades Title to 20, Reveal shows Secret and Rename gives Title the text "Changed"; each
    // of these should produce a look of its own.
    button("Dim", 20, ObjectAction(TAuActionKind::SetObjectAlpha, "Title", "", 20));
    button("Reveal", 110, ObjectAction(TAuActionKind::SetObjectVisible, "Secret", "", 1, true));
    button("Rename", 200, ObjectAction(TAuActionKind::ObjectShowText, "Title", "Changed"));
    model::TAuProject p;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Looks";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project, "autorun.aru"), "", r));

    ASSERT_EQ(PublishWeb(project, web), 0u);
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
    const Json& first = j["pages"][0];
    const gfx::Image shown = test::ReadPng(fsys::Join(web, first["picture"].text));
    ASSERT_FALSE(shown.Empty());
    // The page's face colour, where no object is.
    const uint32_t face = shown.At(shown.width - 2, 2);
    // Reads one look's picture and checks that it has the object's box size, adding the file name
    // to any failure.
    auto look = [&](const Json& o, const std::string& file) {
        const gfx::Image img = test::ReadPng(fsys::Join(web, file));
        EXPECT_EQ(img.width, o["w"].Int()) << file;
        EXPECT_EQ(img.height, o["h"].Int()) << file;
        return img;
    };
    // Cuts the object's box out of the page as it is first shown.
    auto onPage = [&](const Json& o) {
        return Crop(shown, o["x"].Int(), o["y"].Int(), o["w"].Int(), o["h"].Int());
    };

    const Json* title = ObjectAt(first, "Title");
    const Json* secret = ObjectAt(first, "Secret");
    ASSERT_TRUE(title && secret);
    // Faded to 20 %, the title is mostly the page behind it.
    ASSERT_TRUE((*title)["looks"].Has("faded"));
    const gfx::Image faded = look(*title, (*title)["looks"]["faded"]["picture"].text);
    // The title at full strength must stand out from the face by more than 5 on average. Faded, it
    // must be under half of that; for example, full 40 requires faded below 20.
    const double full = MeanDistance(onPage(*title), face);
    EXPECT_GT(full, 5.0);
    EXPECT_LT(MeanDistance(faded, face), full * 0.5);
    // Another text is another picture, named as the action names it.
    ASSERT_TRUE((*title)["looks"].Has("t1"));
    EXPECT_GT(
        DifferingPixels(look(*title, (*title)["looks"]["t1"]["picture"].text), onPage(*title)), 0);
    // Each look's 2x picture is there beside it.
    EXPECT_FALSE(test::ReadPng(fsys::Join(web, (*title)["looks"]["t1"]["picture2x"].text)).Empty());
    // Hidden at first: the page does not show it, its shown look does.
    EXPECT_FALSE((*secret)["visible"].boolean);
    // An average distance under 1.0 means the hidden label's box on the page is bare face colour.
    EXPECT_LT(MeanDistance(onPage(*secret), face), 1.0);
    ASSERT_TRUE((*secret)["looks"].Has("normal"));
    EXPECT_GT(MeanDistance(look(*secret, (*secret)["looks"]["normal"]["picture"].text), face), 5.0);
    // The actions name the looks they show.
    EXPECT_EQ((*ObjectAt(first, "Dim"))["events"]["click"][0]["look"].text, "faded");
    EXPECT_EQ((*ObjectAt(first, "Rename"))["events"]["click"][0]["look"].text, "t1");
}

// A page with two slide shows of the same three pictures: one fading,
// one sweeping, which a browser cannot do.
void WriteSlidesProject(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    auto page = model::MakeBlankPage("Slides");
    page->Fade = false;
    auto show = [&](const std::string& name, int left, int style) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::SlideShow);
        o->Name = name;
        o->Left = left;
        o->Top = 10;
        o->Width = 289;
        o->Height = 193;
        auto& s = o->As<model::SlideShowProps>();
        s.WorkFolder = "pics";
        s.Loop = false;
        s.Settings.Style = style;
        s.Settings.ImageStyle = 2; // stretched over the whole area
        s.Settings.Interval = 1500;
        page->Root->AddChild(std::move(o));
    };
    show("Show", 10, 118);
    show("Sweep", 310, 143);
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Slides";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(fsys::CreateDir(folder));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(folder, "pics")));
    // The pictures are listed out of name order and with mixed case, so the published order shows
    // the publisher's own sorting. Each picture is a solid 60 by 40 image.
    const std::pair<const char*, uint32_t> pictures[] = {
        {"2-Green.png", 0xFF00FF00}, {"1-red.png", 0xFFFF0000}, {"3-blue.png", 0xFF0000FF}};
    for (const auto& [name, colour] : pictures) {
        std::vector<uint8_t> bytes;
        // The PNG bytes are written unchanged through a string.
        ASSERT_TRUE(gfx::EncodePng(gfx::MakeImage(60, 40, colour), bytes));
        ASSERT_TRUE(test::WriteAll(fsys::Join(folder, std::string("pics\\") + name),
                                   std::string(bytes.begin(), bytes.end())));
    }
    // A file that is not a picture must not become a slide.
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "pics\\notes.txt"), "not a picture"));
}

// Checks the slide show's placement, area, timing, per-slide pictures and bar, and how a
// transition with no browser version is reported.
TEST(WebPublish, SlideShowsArePaintedPictureByPictureWithTheirTiming) {
    test::TempDir dir;
    const std::string project = dir / "slides", web = dir / "web";
    WriteSlidesProject(project);
    ASSERT_EQ(PublishWeb(project, web), 0u);
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
    const Json& first = j["pages"][0];
    const Json* show = ObjectAt(first, "Show");
    const Json* sweep = ObjectAt(first, "Sweep");
    ASSERT_TRUE(show && sweep);
    // Where the page shows it, its border included.
    EXPECT_EQ((*show)["x"].Int(), 10);
    EXPECT_EQ((*show)["y"].Int(), 10);
    const Json& s = (*show)["slideShow"];
    // Inside the single-line border (2 pixels), above the 21-pixel bar.
    EXPECT_EQ(s["area"]["x"].Int(), 2);
    EXPECT_EQ(s["area"]["y"].Int(), 2);
    EXPECT_EQ(s["area"]["w"].Int(), 289 - 4);
    EXPECT_EQ(s["area"]["h"].Int(), 193 - 4 - 21);
    EXPECT_TRUE(s["bar"].boolean);
    EXPECT_TRUE(s["play"].boolean);
    EXPECT_FALSE(s["loop"].boolean);
    EXPECT_EQ(s["interval"].Int(), 1500);
    // 25 steps of 4 %, 50 ms apart.
    EXPECT_EQ(s["transitionMs"].Int(), 1250);

    // The pictures in name order, whatever the case; the text file is none.
    ASSERT_EQ(s["slides"].items.size(), 3u);
    // Expected colours carry no alpha byte; PixelDifference ignores it.
    const std::pair<const char*, uint32_t> want[] = {
        {"1-red", 0xFF0000}, {"2-Green", 0x00FF00}, {"3-blue", 0x0000FF}};
    const gfx::Image page = test::ReadPng(fsys::Join(web, first["picture"].text));
    const int x = (*show)["x"].Int(), y = (*show)["y"].Int();
    std::vector<gfx::Image> shots;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Json& slide = s["slides"][i];
        EXPECT_EQ(slide["name"].text, want[i].first);
        EXPECT_EQ(slide["effect"].text, "Fade");
        EXPECT_EQ(slide["transition"].text, "fade");
        const gfx::Image shot = test::ReadPng(fsys::Join(web, slide["picture"].text));
        ASSERT_EQ(shot.width, 289);
        ASSERT_EQ(shot.height, 193);
        test::KeepShot(shot, "webpub-slide-" + std::to_string(i + 1));
        // The picture fills the area; the page around it is as first shown.
        EXPECT_LE(PixelDifference(shot.At(2, 2), want[i].second), 8);
        EXPECT_LE(PixelDifference(shot.At(286, 169), want[i].second), 8);
        // The top two rows are border and must be identical to the page at the show's position.
        EXPECT_EQ(DifferingPixels(Crop(shot, 0, 0, 289, 2), Crop(page, x, y, 289, 2)), 0);
        EXPECT_TRUE(fsys::FileExists(fsys::Join(
            web, slide["picture"].text.substr(0, slide["picture"].text.size() - 4) + "@2x.png")));
        shots.push_back(shot);
    }
    // Before the first picture the area shows the show's black.
    EXPECT_LE(PixelDifference(page.At(x + 100, y + 100), 0x000000), 8);
    // The bar counts the pictures: each picture leaves it different.
    EXPECT_GT(DifferingPixels(Crop(shots[0], 2, 170, 285, 21), Crop(shots[1], 2, 170, 285, 21)), 0);
    EXPECT_GT(DifferingPixels(Crop(shots[1], 2, 170, 285, 21), Crop(shots[2], 2, 170, 285, 21)), 0);

    // The sweep has no browser version: it fades there, and the report says so.
    EXPECT_EQ((*sweep)["slideShow"]["slides"][0]["effect"].text, "Sweep clockwise");
    EXPECT_EQ((*sweep)["slideShow"]["slides"][0]["transition"].text, "fade");
    const std::string report = test::ReadAll(fsys::Join(web, "publish-report.txt"));
    // Only Show plays as a slide show of the three pictures; the text file is not counted.
    EXPECT_NE(report.find("\n  Plays as a slide show of 3 pictures: Show.\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  Slide show Sweep fades where the player shows \"Sweep "
                          "clockwise\".\n"),
              std::string::npos)
        << report;
    // Neither show may be reduced to a picture, and Show, which really fades, gets no "fades
    // where" line.
    EXPECT_EQ(report.find("Shown only as a picture"), std::string::npos) << report;
    EXPECT_EQ(report.find("Slide show Show fades"), std::string::npos) << report;
}

// Running a program is left out and reported, while opening a document is kept as a link to its
// copy.
TEST(WebPublish, ProgramsAreLeftOutAndReported) {
    test::TempDir dir;
    const std::string project = dir / "tools", web = dir / "web";
    WriteToolsProject(project);
    ASSERT_EQ(PublishWeb(project, web), 0u);
    const std::string report = test::ReadAll(fsys::Join(web, "publish-report.txt"));
    EXPECT_NE(report.find("\n  Left out: OpenRunFile of Install: runs setup.exe, which a "
                          "browser cannot do.\n"),
              std::string::npos)
        << report;
    // Manual is kept, so the report must not mention it at all.
    EXPECT_EQ(report.find("Manual"), std::string::npos) << report;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
    const Json* install = ObjectAt(j["pages"][0], "Install");
    const Json* manual = ObjectAt(j["pages"][0], "Manual");
    ASSERT_TRUE(install && manual);
    // The skipped action stays in the description with its reason, so the browser can still see
    // that it was there.
    EXPECT_EQ((*install)["events"]["click"][0]["skip"].text,
              "Runs a program, which a browser cannot do.");
    EXPECT_EQ((*manual)["events"]["click"][0]["href"].text, "files/docs/manual.txt");
    EXPECT_EQ(test::ReadAll(fsys::Join(web, "files\\docs\\manual.txt")), "manual");
    // setup.exe is copied neither to the top of the web folder nor under files.
    EXPECT_FALSE(fsys::FileExists(fsys::Join(web, "setup.exe")));
    EXPECT_FALSE(fsys::FileExists(fsys::Join(web, "files\\setup.exe")));
}

// A page whose buttons open files as the editor's file chooser writes
// their names, and some the web folder must never carry.
void WriteFilesProject(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    auto page = model::MakeBlankPage("Files");
    page->Fade = false;
    int n = 0;
    auto add = [&](TAuActionKind kind, const std::string& file) {
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Button);
        // n is incremented before use, so B1 sits at top 40, B2 at 70, and so on.
        o->Name = "B" + std::to_string(++n);
        o->Left = 10;
        o->Top = 10 + 30 * n;
        o->Width = 100;
        o->Height = 25;
        o->As<model::ButtonProps>().Caption = o->Name;
        TAuAction a;
        a.Kind = static_cast<uint8_t>(kind);
        a.Param1 = file;
        o->OnClick.push_back(a);
        page->Root->AddChild(std::move(o));
    };
    add(TAuActionKind::OpenRunFile, "docs\\a.pdf");
    add(TAuActionKind::PrintDocument, "\\docs\\a.pdf");
    add(TAuActionKind::OpenRunFile, ".\\Docs\\A.PDF");
    add(TAuActionKind::PlaySound, "\\media\\song.wav");
    add(TAuActionKind::OpenRunFile, "\\media");
    add(TAuActionKind::OpenRunFile, "\\index.html");
    add(TAuActionKind::OpenRunFile, ".\\autorun.aru");
    // The trailing dot and the capitals must still be recognised as the project file.
    add(TAuActionKind::OpenRunFile, "\\AUTORUN.ARU.");
    add(TAuActionKind::OpenRunFile, ".");
    add(TAuActionKind::OpenRunFile, ".\\");
    add(TAuActionKind::OpenRunFile, Narrow(L"docs\\Pr\u00E4sentation.pdf"));
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Files";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(fsys::CreateDir(folder));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    for (const char* sub : {"docs", "media"})
        ASSERT_TRUE(fsys::CreateDir(fsys::Join(folder, sub)));
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "docs\\a.pdf"), "%PDF a"));
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "media\\song.wav"), "RIFF song"));
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, "index.html"), "<p>the user's index</p>"));
    // This uses the same Narrow call as B11's action, so the file on disk has exactly the name the
    // action uses.
    ASSERT_TRUE(test::WriteAll(fsys::Join(folder, Narrow(L"docs\\Pr\u00E4sentation.pdf")), "%PDF"));
}

// Whether an address relative to the web page names a file of the folder
// (each %XX a byte of UTF-8).
bool AddressNamesAFile(const std::string& folder, const std::string& address) {
    std::string utf8;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            utf8 += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            utf8 += address[i] == '/' ? '\\' : address[i];
        }
    }
    // The buffer has one wide character per byte, which is always enough for UTF-8, and is then
    // cut to the count that the conversion returns.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                        static_cast<int>(utf8.size()), wide.data(),
                                                        static_cast<int>(wide.size()))));
    // GetFileAttributesW accepts folders as well as files, so the address "files/media" passes.
    const DWORD attributes = GetFileAttributesW((Widen(folder) + L"\\" + wide).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

// Every file below a folder, relative to it, with its content.
void Files(const std::string& folder, const std::string& prefix,
           std::vector<std::pair<std::string, std::string>>& out) {
    std::vector<std::string> names;
    fsys::ListDir(folder, false, names);
    for (const std::string& n : names)
        out.emplace_back(prefix + n, test::ReadAll(fsys::Join(folder, n)));
    names.clear();
    fsys::ListDir(folder, true, names);
    for (const std::string& n : names)
        Files(fsys::Join(folder, n), prefix + n + "\\", out);
}

// Checks that every spelling of one file yields one copy and one address, and that the project
// file and the menu's folder are never published.
TEST(WebPublish, EachFileIsCopiedOnceAndNeverTheProjectFileOrFolder) {
    test::TempDir dir;
    const std::string project = dir / "files", web = dir / "web";
    WriteFilesProject(project);
    ASSERT_EQ(PublishWeb(project, web), 0u);

    std::vector<std::pair<std::string, std::string>> copied;
    Files(fsys::Join(web, "files"), "", copied);
    std::sort(copied.begin(), copied.end());
    // Exactly four files: the three a.pdf spellings collapse into one copy, the user's index.html
    // is kept under files, and nothing else is copied.
    EXPECT_EQ(copied, (std::vector<std::pair<std::string, std::string>>{
                          {Narrow(L"docs\\Pr\u00E4sentation.pdf"), "%PDF"},
                          {"docs\\a.pdf", "%PDF a"},
                          {"index.html", "<p>the user's index</p>"},
                          {"media\\song.wav", "RIFF song"}}));
    // The top-level index.html is the publisher's page (it refers to orvexa.js), not the user's
    // file of the same name.
    EXPECT_NE(test::ReadAll(fsys::Join(web, "index.html")).find("orvexa.js"), std::string::npos);
    EXPECT_FALSE(fsys::FileExists(fsys::Join(web, "autorun.aru")));

    Json j;
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
    std::vector<std::string> hrefs;
    // Takes the first click action of each object in description order, which must match the order
    // B1 to B11 were added.
    for (const Json& o : j["pages"][0]["objects"].items) {
        const Json& a = o["events"]["click"][0];
        hrefs.push_back(a.Has("href") ? a["href"].text : "(left out)");
    }
    EXPECT_EQ(hrefs,
              (std::vector<std::string>{"files/docs/a.pdf", "files/docs/a.pdf", "files/docs/a.pdf",
                                        "files/media/song.wav", "files/media", "files/index.html",
                                        "(left out)", "(left out)", "(left out)", "(left out)",
                                        "files/docs/Pr%C3%A4sentation.pdf"}));
    // Each address leads to its file.
    for (const std::string& href : hrefs) {
        if (href != "(left out)") {
            EXPECT_TRUE(AddressNamesAFile(web, href)) << href;
        }
    }
    const std::string report = test::ReadAll(fsys::Join(web, "publish-report.txt"));
    // The report explains each of the four left-out buttons, naming the file exactly as the action
    // spelled it.
    for (const char* line :
         {"\n  Left out: OpenRunFile of B7: names the project file .\\autorun.aru,",
          "\n  Left out: OpenRunFile of B8: names the project file \\AUTORUN.ARU.,",
          "\n  Left out: OpenRunFile of B9: names the menu's own folder (.),",
          "\n  Left out: OpenRunFile of B10: names the menu's own folder (.\\),"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

// A folder is only replaced when it holds nothing except what an earlier publish wrote there.
TEST(WebPublish, AFolderIsReplacedOnlyWhenPublishingWroteAllItHolds) {
    test::TempDir dir;
    const std::string project = dir / "tools", web = dir / "web", mine = dir / "mine";
    WriteToolsProject(project);
    // A folder of the user's that looks like a web page.
    ASSERT_TRUE(fsys::CreateDir(mine));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(mine, "photos")));
    for (const char* name : {"index.html", "project.js", "thesis.docx", "photos\\beach.jpg"})
        ASSERT_TRUE(test::WriteAll(fsys::Join(mine, name), std::string("the user's ") + name));
    // Exit code 1 means the folder was refused: although it holds index.html and project.js, its
    // other files make it the user's, and all four are kept unchanged.
    EXPECT_EQ(PublishWeb(project, mine), 1u);
    std::vector<std::pair<std::string, std::string>> kept;
    Files(mine, "", kept);
    EXPECT_EQ(kept.size(), 4u);
    for (const auto& [name, content] : kept)
        EXPECT_EQ(content, "the user's " + name);

    // An earlier publish is replaced; once it holds a file of the user's,
    // it is not.
    ASSERT_EQ(PublishWeb(project, web), 0u);
    // The mixed-case path reaches the published files\docs\manual.txt on a case-insensitive file
    // system. Editing a published file does not stop the next publish, which writes it back as
    // "manual".
    ASSERT_TRUE(test::WriteAll(fsys::Join(web, "Files\\Docs\\manual.txt"), "edited"));
    ASSERT_EQ(PublishWeb(project, web), 0u);
    EXPECT_EQ(test::ReadAll(fsys::Join(web, "files\\docs\\manual.txt")), "manual");
    // A new file that publishing never wrote makes the folder the user's; the next publish is
    // refused and leaves both notes.txt and the earlier page in place.
    ASSERT_TRUE(test::WriteAll(fsys::Join(web, "notes.txt"), "mine"));
    EXPECT_EQ(PublishWeb(project, web), 1u);
    EXPECT_EQ(test::ReadAll(fsys::Join(web, "notes.txt")), "mine");
    EXPECT_TRUE(fsys::FileExists(fsys::Join(web, "index.html")));
}

// A refused or failed publish must not leave any folder behind.
TEST(WebPublish, AFailureLeavesNothingBehind) {
    test::TempDir dir;
    const std::string project = dir / "tools";
    WriteToolsProject(project);
    std::vector<std::string> before;
    fsys::ListDir(project, true, before);

    // Inside the project folder.
    EXPECT_EQ(PublishWeb(project, fsys::Join(project, "web")), 1u);
    std::vector<std::string> after;
    fsys::ListDir(project, true, after);
    EXPECT_EQ(after, before);

    // Below a file, where no folder can be made.
    ASSERT_TRUE(test::WriteAll(dir / "file", "x"));
    EXPECT_EQ(PublishWeb(project, fsys::Join(dir / "file", "web")), 1u);
    EXPECT_EQ(test::ReadAll(dir / "file"), "x");
    std::vector<std::string> left;
    fsys::ListDir(dir.path(), true, left);
    // Afterwards the temporary folder holds only the project's folder, so no partial "web" folder
    // is left anywhere.
    EXPECT_EQ(left, std::vector<std::string>{"tools"});
}

// Runs orvexa-publish.exe --web with folder names in any script: the
// command line goes through the wide functions.
DWORD PublishWebWide(const std::string& project, const std::string& target) {
    std::wstring cmd = Widen(Quoted(Tool()) + " " + Quoted(project) + " --web " + Quoted(target));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(Widen(Tool()).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Widen(test::ProgramFolder()).c_str(), &si, &pi))
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

// Writes the bytes exactly as given, with no conversion. The write's result is taken before
// fclose, and a failing fclose also counts as failure.
bool WriteUtf8File(const std::string& path, const std::string& text) {
    std::FILE* f = fsys::OpenFile(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// Texts in every script, and a project folder, a web folder and files
// named in them: the page description holds the texts as typed and the
// files' addresses as UTF-8, percent-encoded (the addresses worked out with
// Python's urllib.parse.quote), and the files are there under their names.
// With ORVEXA_WEB_SCRIPTS_OUT set, the folders are made there and kept, for
// the browser's test of the same page (tests/web/run).
TEST(WebPublish, TextsAndNamesInEveryScriptAreWrittenAsTyped) {
    // A text, and the address the published description must give for the file named after it;
    // null means the row has a label only.
    struct Script {
        const char* text;
        const char* address; // of the file named by the text, or none
    };
    static const Script kScripts[] = {
        {"Zażółć gęślą jaźń", "files/docs/Za%C5%BC%C3%B3%C5%82%C4%87%20g%C4%99%C5%9Bl%C4%85%20ja"
                              "%C5%BA%C5%84.txt"},
        {"Größe Übermaß", nullptr},
        {"e\u0301te\u0301 garc\u0327on", "files/docs/e%CC%81te%CC%81%20garc%CC%A7on.txt"},
        {"Καλημέρα κόσμε", nullptr},
        {"Привет, мир",
         "files/docs/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20%D0%BC%D0%B8%D1%80.txt"},
        {"שלום עולם", "files/docs/%D7%A9%D7%9C%D7%95%D7%9D%20%D7%A2%D7%95%D7%9C%D7%9D.txt"},
        {"مرحبا بالعالم", nullptr},
        {"日本語のテキスト", "files/docs/%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%81%AE%E3%83%86%E3%82%AD"
                             "%E3%82%B9%E3%83%88.txt"},
        {"中文文本显示", nullptr},
        {"한국어 텍스트", nullptr},
        {"😀😁😊", "files/docs/%F0%9F%98%80%F0%9F%98%81%F0%9F%98%8A.txt"},
    };
    test::TempDir dir;
    std::string root = dir.path();
    // When ORVEXA_WEB_SCRIPTS_OUT is set and not empty, the folders are made there and stay after
    // the test; otherwise they go into the temporary folder.
    if (fsys::GetEnv("ORVEXA_WEB_SCRIPTS_OUT", root) && !root.empty())
        fsys::CreateDir(root);
    else
        root = dir.path();
    const std::string project = fsys::Join(root, "Menü Zażółć Привет 日本語");
    const std::string web = fsys::Join(root, "Web Καλημέρα 😀");
    ASSERT_TRUE(fsys::CreateDir(project));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(project, "docs")));
    auto page = model::MakeBlankPage("Scripts");
    page->Fade = false;
    // One 30-pixel row per script plus a 40-pixel margin; eleven scripts give 370.
    page->Height = 40 + 30 * static_cast<int>(std::size(kScripts));
    int row = 0;
    // row starts at 1, so each row's top is 10 + 30 * (row - 1). The label and the optional Open
    // button share that top.
    for (const Script& s : kScripts) {
        ++row;
        auto o = std::make_unique<TAuObject>(TAuObjectKind::Label);
        o->Name = "Text" + std::to_string(row);
        o->Left = 10;
        o->Top = 10 + 30 * (row - 1);
        o->Width = 400;
        o->Height = 26;
        auto& p = o->As<model::LabelProps>();
        p.Caption = s.text;
        p.Fade.Fade = false;
        page->Root->AddChild(std::move(o));
        if (!s.address)
            continue;
        // The text file is named after the text and holds the text itself, so both its name and
        // its content can be checked after publishing.
        ASSERT_TRUE(WriteUtf8File(
            fsys::Join(fsys::Join(project, "docs"), std::string(s.text) + ".txt"), s.text));
        auto b = std::make_unique<TAuObject>(TAuObjectKind::Button);
        b->Name = "Open" + std::to_string(row);
        b->Left = 420;
        b->Top = 10 + 30 * (row - 1);
        b->Width = 80;
        b->Height = 26;
        b->As<model::ButtonProps>().Caption = "Open";
        TAuAction open;
        open.Kind = static_cast<uint8_t>(TAuActionKind::OpenRunFile);
        // The path is written the way the editor's file chooser writes names, relative with a
        // backslash.
        open.Param1 = "docs\\" + std::string(s.text) + ".txt";
        b->OnClick.push_back(std::move(open));
        page->Root->AddChild(std::move(b));
    }
    model::TAuProject p;
    // The title mixes several scripts and must come back unchanged in the description's "title".
    p.ApplicationTitle = "Zażółć Привет 日本語 😀";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Scripts";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project, "autorun.aru"), "", r));

    // The wide call keeps the non-ASCII folder names intact on the command line.
    ASSERT_EQ(PublishWebWide(project, web), 0u);
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(test::ReadAll(fsys::Join(web, "project.js")), j));
    EXPECT_EQ(j["title"].text, "Zażółć Привет 日本語 😀");
    const Json& first = j["pages"][0];
    // The second pass walks the table in the same order, so the same row numbers rebuild the same
    // object names.
    row = 0;
    for (const Script& s : kScripts) {
        ++row;
        const Json* text = ObjectAt(first, "Text" + std::to_string(row));
        ASSERT_NE(text, nullptr) << s.text;
        EXPECT_EQ((*text)["name"].text, s.text);
        if (!s.address)
            continue;
        const Json* open = ObjectAt(first, "Open" + std::to_string(row));
        ASSERT_NE(open, nullptr) << s.text;
        // The href must match the table's address character for character, including the case of
        // the percent escapes.
        EXPECT_EQ((*open)["events"]["click"][0]["href"].text, s.address);
        EXPECT_EQ(test::ReadAll(fsys::Join(fsys::Join(fsys::Join(web, "files"), "docs"),
                                           std::string(s.text) + ".txt")),
                  s.text);
    }
}

} // namespace
} // namespace orv
