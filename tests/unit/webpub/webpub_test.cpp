// The web page folder's portable half: strings as a script reads them, the
// actions a browser cannot do, and the folder written (without pictures)
// or, on a failure, not written at all.
#include "unit/webpub/json_reader.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/report.h"
#include "model/project.h"
#include "webpub/json.h"
#include "webpub/webactions.h"
#include "webpub/webfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

using model::TAuAction;
using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;
using test::Json;
namespace fs = std::filesystem;

TEST(WebJson, StringsReadBackAsWrittenAndCannotEndAScript) {
    struct Case {
        std::string stored; // Windows-1252 bytes
        std::string quoted;
        std::string utf8; // what a JSON reader gets back
    } cases[] = {
        {"</script><b>", R"("\u003c/script\u003e\u003cb\u003e")", "</script><b>"},
        {"a & b", R"("a \u0026 b")", "a & b"},
        {"say \"hi\"\\", R"("say \"hi\"\\")", "say \"hi\"\\"},
        {"line\r\nnext\ttab\x01", R"("line\r\nnext\ttab\u0001")", "line\r\nnext\ttab\x01"},
        // The euro sign and e-acute of the code page.
        {"\x80 caf\xE9", "\"\xE2\x82\xAC caf\xC3\xA9\"", "\xE2\x82\xAC caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const std::string q = webpub::JsonQuote(webpub::Cp1252ToUtf8(c.stored));
        EXPECT_EQ(q, c.quoted) << c.stored;
        Json back;
        ASSERT_TRUE(test::JsonReader::Parse(q, back)) << q;
        EXPECT_EQ(back.text, c.utf8);
    }
    // A line separator inside UTF-8 text stays out of the script as such.
    EXPECT_EQ(webpub::JsonQuote("a\xE2\x80\xA8z\xE2\x80\xA9"), R"("a\u2028z\u2029")");
}

TEST(WebJson, WriterPlacesCommasInNestedValues) {
    webpub::JsonWriter w;
    w.BeginObject();
    w.Key("a").BeginArray().Int(1).Bool(false).BeginObject().EndObject().EndArray();
    w.Key("b").Text("x");
    w.Key("c").BeginArray().EndArray();
    w.EndObject();
    EXPECT_EQ(w.str(), R"({"a":[1,false,{}],"b":"x","c":[]})");
}

TAuAction Make(TAuActionKind kind, const std::string& p1 = "", const std::string& p2 = "") {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    return a;
}

TEST(WebActions, WhatABrowserCannotDoIsSkippedWithItsReason) {
    using K = TAuActionKind;
    struct Case {
        TAuAction action;
        const char* reason; // empty: the browser does it
    } cases[] = {
        {Make(K::OpenRunFile, "setup.exe"), "Runs a program, which a browser cannot do."},
        {Make(K::OpenRunFile, "\\Tools\\SETUP.EXE"), "Runs a program, which a browser cannot do."},
        {Make(K::OpenRunFile, "install.msi"), "Runs a program, which a browser cannot do."},
        {Make(K::OpenRunFile, "run.bat"), "Runs a program, which a browser cannot do."},
        {Make(K::OpenRunFile, "docs\\manual.pdf"), ""},
        {Make(K::OpenRunFile, "\\readme.txt"), ""},
        {Make(K::OpenRunFile, "..\\outside.pdf"),
         "Names a file outside the menu's folder, which a web page cannot reach."},
        {Make(K::OpenRunFile, "C:\\manual.pdf"),
         "Names a file outside the menu's folder, which a web page cannot reach."},
        {Make(K::CopyFile, "a"), "Copies files to the computer, which a browser cannot do."},
        {Make(K::SetWindowState), "Changes the window's state, which a browser cannot do."},
        {Make(K::ApplicationMinimize), "Minimizes the program, which a browser cannot do."},
        {Make(K::ApplicationRestore), "Restores the program's windows, which a browser cannot do."},
        {Make(K::LoadObjectFromFile, "x.aeo", "Panel1"),
         "Loads an object from a file, which a browser cannot do."},
        {Make(K::Browse, "docs"), "Opens a folder window, which a browser cannot do."},
        {Make(K::GoToPage, "Page2"), ""},
        {Make(K::VisitWebsite, "https://example.org/"), ""},
        {Make(K::SetObjectBackColor, "", "Panel1"), ""},
        {Make(K::ShowMessage, "Hello"), ""},
        {Make(K::ObjectShowText, "Hello", "Label1"), ""},
        {Make(K::ObjectShowText, "Hello", "StatusBar - Panel[1]"),
         "Changes the status bar, which the web page shows only in its picture."},
    };
    for (const Case& c : cases) {
        const webpub::SkipReason s = webpub::SkipOf(c.action);
        EXPECT_EQ(s.reason, c.reason)
            << model::ActionKindName(c.action.Kind) << " " << c.action.Param1;
    }
}

TEST(WebActions, ActionsCarryResolvedNamesAndNestedLists) {
    webpub::ActionResolver r;
    r.pageIndex = [](const std::string& name) { return name == "Products" ? 3 : -1; };
    r.objectId = [](const std::string& path) {
        return path == "Panel1 - Label1" ? std::string("p0o2") : std::string();
    };
    TAuAction ask = Make(TAuActionKind::ShowMessage, "Leave?", "Demo");
    ask.Number = 3;
    ask.ThenActions.push_back(Make(TAuActionKind::OpenRunFile, "\\setup.exe"));
    ask.ElseActions.push_back(Make(TAuActionKind::GoToPage, "Products"));
    model::TAuActions list = {ask, Make(TAuActionKind::GoToPage, "Nowhere"),
                              Make(TAuActionKind::ObjectShowText, "Hi", "Panel1 - Label1"),
                              Make(TAuActionKind::OpenRunFile, "\\My Docs\\a&b.pdf")};
    webpub::JsonWriter w;
    std::vector<std::string> leftOut;
    webpub::WriteActionList(w, list, r, "Button1", leftOut);
    Json j;
    ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
    ASSERT_EQ(j.items.size(), 4u);
    EXPECT_EQ(j[0]["kind"].text, "ShowMessage");
    EXPECT_EQ(j[0]["p1"].text, "Leave?");
    EXPECT_EQ(j[0]["number"].Int(), 3);
    EXPECT_EQ(j[0]["then"][0]["skip"].text, "Runs a program, which a browser cannot do.");
    EXPECT_EQ(j[0]["else"][0]["page"].Int(), 3);
    EXPECT_EQ(j[1]["page"].Int(), -1);
    EXPECT_EQ(j[2]["target"].text, "p0o2");
    EXPECT_EQ(j[3]["href"].text, "My%20Docs/a%26b.pdf");
    EXPECT_FALSE(j[3].Has("skip"));
    EXPECT_EQ(leftOut, std::vector<std::string>{
                           "OpenRunFile of Button1: runs setup.exe, which a browser cannot do."});
}

TEST(WebActions, ConditionsAreDecidedWhereEveryComputerGivesTheSameAnswer) {
    // What the browser does with an IfThenElse: "then" or "else" decided
    // here, tested by the page itself (selections), or nothing, because
    // the answer lies on the user's computer (reported) or the player
    // cannot test it either.
    struct Case {
        int32_t condition;
        std::string p1, p2;
        const char* result; // "true", "false" or "" for none
        const char* left;   // the report's line, or ""
    } cases[] = {
        {0, "[ProgramFiles]", "Acme\\app.exe", "",
         "IfThenElse of Go: looks for [ProgramFiles]\\Acme\\app.exe on the computer, which a "
         "browser cannot do."},
        {3, "[Desktop]", "\\Old", "",
         "IfThenElse of Go: looks for [Desktop]\\Old on the computer, which a browser cannot "
         "do."},
        {0, "C:\\", "x.txt", "", ""},           // no folder token: the player tests nothing
        {1, "[programfiles]", "x.txt", "", ""}, // tokens are case-sensitive
        {4, ".TXT (Text Document)", "", "true", ""},
        {5, ".pdf (Adobe Acrobat Document)", "", "false", ""},
        {4, ".docx (Word Document)", "", "",
         "IfThenElse of Go: asks whether the computer has a viewer for .docx files, which a "
         "browser cannot do."},
        {4, "txt", "", "", ""}, // no extension: not tested
        {6, "", "", "true", ""},
        {7, "", "", "true", ""},
        {8, "", "", "true", ""},
        {9, "List1", "0", "", ""},
        {10, "Check1", "", "", ""},
        {11, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.condition) + " " + c.p1);
        TAuAction a = Make(TAuActionKind::IfThenElse, c.p1, c.p2);
        a.Number = c.condition;
        a.ThenActions.push_back(Make(TAuActionKind::GoToPage, "Yes"));
        a.ElseActions.push_back(Make(TAuActionKind::GoToPage, "No"));
        webpub::JsonWriter w;
        std::vector<std::string> leftOut;
        webpub::WriteAction(w, a, {}, "Go", leftOut);
        Json j;
        ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
        EXPECT_EQ(j.Has("result") ? (j["result"].boolean ? "true" : "false") : "",
                  std::string(c.result));
        EXPECT_EQ(leftOut.empty() ? "" : leftOut[0], std::string(c.left));
        EXPECT_EQ(j.Has("skip"), !leftOut.empty());
        EXPECT_EQ(j["then"][0]["p1"].text, "Yes");
        EXPECT_EQ(j["else"][0]["p1"].text, "No");
    }
}

TEST(WebActions, LoginActionsCarryWhatTheyRunOnPassAndFailure) {
    webpub::ActionResolver r;
    r.pageIndex = [](const std::string& name) {
        return name == "Login" ? 4 : name == "Members" ? 5 : -1;
    };
    r.objectId = [](const std::string& path) {
        return path == "Form" ? std::string("p2o1") : std::string();
    };
    TAuAction show = Make(TAuActionKind::ShowLoginPage, "Login");
    show.ThenActions.push_back(Make(TAuActionKind::GoToPage, "Members"));
    show.ElseActions.push_back(Make(TAuActionKind::ShowMessage, "Failed"));
    TAuAction submit = Make(TAuActionKind::SubmitLogin, "Form");
    submit.ThenActions.push_back(Make(TAuActionKind::ObjectShowText, "Welcome", "Form"));
    submit.ElseActions.push_back(Make(TAuActionKind::ClosePage));
    webpub::JsonWriter w;
    std::vector<std::string> leftOut;
    webpub::WriteActionList(w, {show, submit}, r, "Button1", leftOut);
    Json j;
    ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
    EXPECT_EQ(j[0]["page"].Int(), 4);
    EXPECT_EQ(j[0]["then"][0]["page"].Int(), 5);
    EXPECT_EQ(j[0]["else"][0]["p1"].text, "Failed");
    EXPECT_EQ(j[1]["target"].text, "p2o1");
    EXPECT_EQ(j[1]["then"][0]["target"].text, "p2o1");
    EXPECT_EQ(j[1]["else"][0]["kind"].text, "ClosePage");
    EXPECT_TRUE(leftOut.empty());
}

// ---- the folder

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TAuObject& AddButton(TAuObject& root, const std::string& name, const std::string& caption,
                     TAuAction click) {
    auto o = std::make_unique<TAuObject>(TAuObjectKind::Button);
    o->Name = name;
    o->As<model::ButtonProps>().Caption = caption;
    o->OnClick.push_back(std::move(click));
    return root.AddChild(std::move(o));
}

class WebFolder : public ::testing::Test {
protected:
    void SetUp() override {
        base_ =
            fs::temp_directory_path() /
            ("orvexa-webpub-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        project_ = base_ / "project";
        fs::create_directories(project_);
        model::TAuProject p;
        p.ApplicationTitle = "Tools <CD>";
        RecordingReporter r;
        auto main = model::MakeBlankPage("Main caption");
        AddButton(*main->Root, "Install", "&Install",
                  Make(TAuActionKind::OpenRunFile, "setup.exe"));
        AddButton(*main->Root, "Manual", "Manual",
                  Make(TAuActionKind::OpenRunFile, "docs\\manual.pdf"));
        AddButton(*main->Root, "Next", "Next", Make(TAuActionKind::GoToPage, "Second"));
        for (const char* name : {"Main", "Second"}) {
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = name;
            ASSERT_TRUE(model::StorePageInCache(
                *entry, std::string(name) == "Main" ? *main : *model::MakeBlankPage("Two"), r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", r));
        Write(project_ / "docs" / "manual.pdf", "%PDF manual");
        Write(project_ / "setup.exe", "MZ setup");
        Write(project_ / "autorun.exe", "MZ launcher");
    }
    void TearDown() override { fs::remove_all(base_); }

    webpub::WebResult Publish(const fs::path& target) {
        webpub::WebOptions o;
        o.projectFolder = project_.string();
        o.target = target.string();
        return webpub::PublishWebFolder(o);
    }

    fs::path base_, project_;
};

TEST_F(WebFolder, WritesThePageDescriptionTheFilesAndTheReport) {
    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    EXPECT_EQ(j["format"].Int(), 1);
    EXPECT_EQ(j["title"].text, "Tools <CD>");
    ASSERT_EQ(j["pages"].items.size(), 2u);
    const Json& main = j["pages"][0];
    EXPECT_EQ(main["name"].text, "Main");
    EXPECT_EQ(main["caption"].text, "Main caption");
    ASSERT_EQ(main["objects"].items.size(), 3u);
    const Json& install = main["objects"][0];
    EXPECT_EQ(install["path"].text, "Install");
    EXPECT_EQ(install["role"].text, "button");
    EXPECT_EQ(install["name"].text, "Install"); // the access key's mark is not spoken
    EXPECT_EQ(install["events"]["click"][0]["skip"].text,
              "Runs a program, which a browser cannot do.");
    EXPECT_EQ(main["objects"][1]["events"]["click"][0]["href"].text, "docs/manual.pdf");
    EXPECT_EQ(main["objects"][2]["events"]["click"][0]["page"].Int(), 1);
    // Object ids are unique in the project.
    EXPECT_EQ(install["id"].text, "p0o1");
    EXPECT_EQ(main["objects"][2]["id"].text, "p0o3");

    // The document a link opens is copied; the program it cannot run and
    // the launcher are not.
    EXPECT_EQ(Read(out / "docs" / "manual.pdf"), "%PDF manual");
    EXPECT_FALSE(fs::exists(out / "autorun.exe"));
    EXPECT_FALSE(fs::exists(out / "autorun.aru"));
    EXPECT_FALSE(fs::exists(out / "setup.exe"));

    const std::string html = Read(out / "index.html");
    EXPECT_NE(html.find("<title>Tools &lt;CD&gt;</title>"), std::string::npos) << html;
    EXPECT_EQ(html.find("{{"), std::string::npos);
    const size_t css = html.find("orvexa.css"), js = html.find("project.js"),
                 runtime = html.find("orvexa.js");
    EXPECT_TRUE(css < js && js < runtime) << html;

    const std::string report = Read(out / "publish-report.txt");
    EXPECT_EQ(report, r.report);
    const size_t page = report.find("Page 0: Main\n");
    const size_t line =
        report.find("OpenRunFile of Install: runs setup.exe, which a browser cannot do.\n");
    ASSERT_NE(page, std::string::npos) << report;
    ASSERT_NE(line, std::string::npos) << report;
    EXPECT_LT(page, line);
    EXPECT_LT(line, report.find("Page 1: Second"));
    // Nothing is left beside the target.
    for (const auto& e : fs::directory_iterator(base_))
        EXPECT_TRUE(e.path() == out || e.path() == project_) << e.path();
}

TAuObject& AddObject(TAuObject& parent, TAuObjectKind kind, const std::string& name) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    return parent.AddChild(std::move(o));
}

const Json* ObjectAt(const Json& page, const std::string& path) {
    for (const Json& o : page["objects"].items)
        if (o["path"].text == path)
            return &o;
    return nullptr;
}

std::vector<std::string> Texts(const Json& array) {
    std::vector<std::string> out;
    for (const Json& item : array.items)
        out.push_back(item.text);
    return out;
}

TEST_F(WebFolder, LoginChecksAreWrittenForTheFieldsALoginSubmits) {
    // Page "Login" submits the whole page; page "Shop" submits the panel
    // Form only; page "Plain" submits nothing.
    auto login = model::MakeBlankPage("Sign in");
    TAuObject& account = AddObject(*login->Root, TAuObjectKind::UserPassword, "Account");
    auto& up = account.As<model::UserPasswordProps>();
    up.UserList = "demo,orvexa\r\n\r\ngast,k\xE4se\r\n"; // a blank line, e-umlaut
    up.AllowRetry = 2;
    up.RetryMessage = "Try again.";
    TAuObject& code = AddObject(*login->Root, TAuObjectKind::Edit, "Code");
    code.As<model::EditProps>().NeedInputText = "A1\nB2";
    code.As<model::EditProps>().PasswordChar = '*';
    TAuObject& terms = AddObject(*login->Root, TAuObjectKind::CheckBox, "Terms");
    terms.As<model::CheckBoxProps>().NeedCheckMessage = "Accept the terms.";
    terms.As<model::CheckBoxProps>().NeedCheckCaption = "Terms";
    AddObject(*login->Root, TAuObjectKind::CheckBox, "News").As<model::CheckBoxProps>().NeedCheck =
        false;
    AddObject(*login->Root, TAuObjectKind::Edit, "Note"); // accepts any text
    AddButton(*login->Root, "Go", "Go", Make(TAuActionKind::SubmitLoginPage));

    auto shop = model::MakeBlankPage("Shop");
    TAuObject& form = AddObject(*shop->Root, TAuObjectKind::Panel, "Form");
    AddObject(form, TAuObjectKind::Edit, "Voucher").As<model::EditProps>().NeedInputText = "SALE";
    AddObject(form, TAuObjectKind::RadioButton, "Agree"); // must be ticked by default
    AddObject(*shop->Root, TAuObjectKind::Edit, "Outside").As<model::EditProps>().NeedInputText =
        "nope";
    TAuAction submit = Make(TAuActionKind::SubmitLogin, "form"); // found ignoring case
    submit.ThenActions.push_back(Make(TAuActionKind::GoToPage, "Plain"));
    AddButton(*shop->Root, "Buy", "Buy", submit);
    // A SubmitLogin naming an object that holds no fields checks nothing.
    AddButton(*shop->Root, "Odd", "Odd", Make(TAuActionKind::SubmitLogin, "Outside"));

    auto plain = model::MakeBlankPage("Plain");
    AddObject(*plain->Root, TAuObjectKind::Edit, "Secret").As<model::EditProps>().NeedInputText =
        "hidden";
    TAuAction open = Make(TAuActionKind::ShowLoginPage, "Login");
    open.ThenActions.push_back(Make(TAuActionKind::GoToPage, "Shop"));
    open.ElseActions.push_back(Make(TAuActionKind::ShowMessage, "No entry"));
    AddButton(*plain->Root, "Enter", "Enter", open);

    model::TAuProject p;
    RecordingReporter rep;
    for (auto* page : {plain.get(), login.get(), shop.get()}) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = page == plain.get() ? "Plain" : page == login.get() ? "Login" : "Shop";
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, rep));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", rep));

    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    const Json& pl = j["pages"][0];
    const Json& lg = j["pages"][1];
    const Json& sh = j["pages"][2];
    EXPECT_EQ(lg["kind"].text, "login");
    EXPECT_EQ(sh["kind"].text, "page");

    const Json* enter = ObjectAt(pl, "Enter");
    ASSERT_NE(enter, nullptr);
    const Json& show = (*enter)["events"]["click"][0];
    EXPECT_EQ(show["page"].Int(), 1);
    EXPECT_EQ(show["then"][0]["page"].Int(), 2);
    EXPECT_EQ(show["else"][0]["p1"].text, "No entry");

    const Json* acc = ObjectAt(lg, "Account");
    ASSERT_NE(acc, nullptr);
    const Json& a = (*acc)["login"];
    EXPECT_EQ(Texts(a["accept"]),
              (std::vector<std::string>{"demo,orvexa", "", "gast,k\xC3\xA4se"}));
    EXPECT_EQ(a["retry"].Int(), 2);
    EXPECT_EQ(a["retryMessage"].text, "Try again.");
    EXPECT_EQ(a["retryCaption"].text, "Invalid");
    EXPECT_EQ(a["failedMessage"].text, "Invalid Username or Password, Login Failed.");
    EXPECT_EQ(a["failedCaption"].text, "Login Failed");
    const Json* codeJson = ObjectAt(lg, "Code");
    ASSERT_NE(codeJson, nullptr);
    EXPECT_EQ((*codeJson)["role"].text, "password"); // typed text shows masked
    EXPECT_EQ(Texts((*codeJson)["login"]["accept"]), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ((*codeJson)["login"]["retry"].Int(), 0);
    EXPECT_EQ((*codeJson)["login"]["failedMessage"].text, "Invalid text, can not retry.");
    const Json* termsJson = ObjectAt(lg, "Terms");
    ASSERT_NE(termsJson, nullptr);
    EXPECT_TRUE((*termsJson)["login"]["needCheck"].boolean);
    EXPECT_EQ((*termsJson)["login"]["needCheckMessage"].text, "Accept the terms.");
    EXPECT_EQ((*termsJson)["login"]["needCheckCaption"].text, "Terms");
    EXPECT_FALSE(ObjectAt(lg, "News")->Has("login"));
    EXPECT_FALSE(ObjectAt(lg, "Note")->Has("login"));

    // The panel's fields, not the field beside it.
    const Json* voucher = ObjectAt(sh, "Form - Voucher");
    const Json* agree = ObjectAt(sh, "Form - Agree");
    ASSERT_TRUE(voucher && agree);
    EXPECT_EQ(Texts((*voucher)["login"]["accept"]), std::vector<std::string>{"SALE"});
    EXPECT_EQ((*voucher)["role"].text, "input");
    EXPECT_EQ((*agree)["login"]["needCheckMessage"].text, "Please select the radio button.");
    EXPECT_FALSE(ObjectAt(sh, "Outside")->Has("login"));
    const Json& buy = (*ObjectAt(sh, "Buy"))["events"]["click"][0];
    EXPECT_EQ(buy["target"].text, (*ObjectAt(sh, "Form"))["id"].text);
    EXPECT_EQ(buy["then"][0]["page"].Int(), 0);
    // Nothing submits the plain page's field: its text stays out.
    EXPECT_FALSE(ObjectAt(pl, "Secret")->Has("login"));
    EXPECT_EQ(Read(out / "project.js").find("hidden"), std::string::npos);

    // The report says, for each page whose login knows accounts or texts,
    // that anyone can read them.
    const std::string report = Read(out / "publish-report.txt");
    const std::string loginLine =
        "  The login is checked in the browser: anyone who opens project.js can read the user "
        "names, passwords and texts it accepts (Account, Code). A web page cannot keep a "
        "secret.\n";
    const std::string shopLine =
        "  The login is checked in the browser: anyone who opens project.js can read the texts it "
        "accepts (Form - Voucher). A web page cannot keep a secret.\n";
    const size_t loginPage = report.find("Page 1: Login\n"),
                 shopPage = report.find("Page 2: Shop\n");
    ASSERT_NE(loginPage, std::string::npos) << report;
    ASSERT_NE(shopPage, std::string::npos) << report;
    const size_t l1 = report.find(loginLine), l2 = report.find(shopLine);
    EXPECT_TRUE(l1 > loginPage && l1 < shopPage) << report;
    EXPECT_TRUE(l2 != std::string::npos && l2 > shopPage) << report;
    EXPECT_EQ(report.find("The login is checked"), l1 + 2) << report; // not on page 0
}

TEST_F(WebFolder, RepublishingReplacesTheOldFolder) {
    const fs::path out = base_ / "web";
    ASSERT_TRUE(Publish(out).ok);
    Write(out / "stale.txt", "old");
    ASSERT_TRUE(Publish(out).ok);
    EXPECT_FALSE(fs::exists(out / "stale.txt"));
    EXPECT_TRUE(fs::exists(out / "project.js"));
}

TEST_F(WebFolder, AFailureLeavesTheTargetAsItWas) {
    // Inside the project folder.
    {
        const webpub::WebResult r = Publish(project_ / "web");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Selected folder can not be in the current project folder.");
        EXPECT_FALSE(fs::exists(project_ / "web"));
    }
    // A folder of the user's that is not a published web page.
    {
        Write(base_ / "mine" / "letter.txt", "keep me");
        const webpub::WebResult r = Publish(base_ / "mine");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("is not empty"), std::string::npos) << r.message;
        EXPECT_EQ(Read(base_ / "mine" / "letter.txt"), "keep me");
        EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "mine"), fs::directory_iterator()),
                  1);
    }
    // A place that cannot be written: below a file.
    {
        Write(base_ / "file", "x");
        const webpub::WebResult r = Publish(base_ / "file" / "web");
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(Read(base_ / "file"), "x");
    }
    // A damaged project: the earlier web folder stays as it was.
    {
        const fs::path out = base_ / "web";
        ASSERT_TRUE(Publish(out).ok);
        const std::string before = Read(out / "project.js");
        Write(project_ / "autorun.aru", "damaged");
        const webpub::WebResult r = Publish(out);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(Read(out / "project.js"), before);
    }
    for (const auto& e : fs::directory_iterator(base_))
        EXPECT_EQ(e.path().string().find(".tmp-web"), std::string::npos) << e.path();
}

} // namespace
} // namespace orv
