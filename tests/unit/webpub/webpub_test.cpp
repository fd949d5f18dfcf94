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
#include <functional>
#include <map>
#include <set>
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
        std::string stored; // UTF-8, maybe ill-formed
        // The exact text JsonQuote must return, surrounding quotes included, written as a raw
        // string so each backslash stands as it is.
        std::string quoted;
        std::string utf8; // what a JSON reader gets back
    } cases[] = {
        {"</script><b>", R"("\u003c/script\u003e\u003cb\u003e")", "</script><b>"},
        {"a & b", R"("a \u0026 b")", "a & b"},
        {"say \"hi\"\\", R"("say \"hi\"\\")", "say \"hi\"\\"},
        {"line\r\nnext\ttab\x01", R"("line\r\nnext\ttab\u0001")", "line\r\nnext\ttab\x01"},
        // Text in any script stays as it is; a byte that starts no
        // character becomes U+FFFD, so the page description stays valid.
        {"€ café Żółw 田中 😀", "\"€ café Żółw 田中 😀\"", "€ café Żółw 田中 😀"},
        {"\x80 caf\xE9", "\"\xEF\xBF\xBD caf\xEF\xBF\xBD\"", "\xEF\xBF\xBD caf\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // ToValidUtf8 runs first, so JsonQuote only ever sees valid UTF-8. In the last case 0x80
        // begins no character and 0xE9 lacks the bytes that must follow it, so each becomes EF BF
        // BD (U+FFFD) before quoting.
        const std::string q = webpub::JsonQuote(ToValidUtf8(c.stored));
        EXPECT_EQ(q, c.quoted) << c.stored;
        Json back;
        // ASSERT rather than EXPECT ends the test at the first text the reader rejects, so the
        // next line never compares a value that was never parsed.
        ASSERT_TRUE(test::JsonReader::Parse(q, back)) << q;
        EXPECT_EQ(back.text, c.utf8);
    }
    // A line separator inside UTF-8 text stays out of the script as such.
    EXPECT_EQ(webpub::JsonQuote("a\xE2\x80\xA8z\xE2\x80\xA9"), R"("a\u2028z\u2029")");
}

// Key, BeginArray, Int, Bool and the other calls return the writer, so a whole value can be
// chained. The expected text shows a comma only between siblings, never after an opening bracket
// or before a closing one, and an empty object or array keeps its bare brackets.
TEST(WebJson, WriterPlacesCommasInNestedValues) {
    webpub::JsonWriter w;
    w.BeginObject();
    w.Key("a").BeginArray().Int(1).Bool(false).BeginObject().EndObject().EndArray();
    w.Key("b").Text("x");
    w.Key("c").BeginArray().EndArray();
    w.EndObject();
    EXPECT_EQ(w.str(), R"({"a":[1,false,{}],"b":"x","c":[]})");
}

// Builds an action with only Kind and the two parameters set. Kind is stored as uint8_t, hence the
// cast. Number and the then and else lists keep the defaults of TAuAction, and the tests fill them
// in where they need them.
TAuAction Make(TAuActionKind kind, const std::string& p1 = "", const std::string& p2 = "") {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    return a;
}

// The skip reasons used by many rows of the table below. EXPECT_EQ compares whole strings, so each
// must match the text SkipOf returns word for word.
constexpr const char* kProjectFile = "Names the project file, which a web page folder never holds.";
constexpr const char* kFolder = "Names the menu's own folder, which a web page folder never holds.";
constexpr const char* kOutside =
    "Names a file outside the menu's folder, which a web page cannot reach.";
constexpr const char* kAddress = "Opens an address that is not http:, https: or mailto:, which a "
                                 "web page does not follow.";

// SkipOf returns an empty reason for anything the page can do, and otherwise one fixed sentence
// per kind of refusal. The rows pin down the edge cases. A program is matched by its extension
// whatever its case. Any ".." part counts as outside the folder, even "docs\..\autorun.aru", which
// would resolve back inside. "autorun.aru.pdf" is an ordinary file. A tab inside "javascript:"
// makes it a file name, not an address.
TEST(WebActions, WhatABrowserCannotDoIsSkippedWithItsReason) {
    using K = TAuActionKind;
    struct Case {
        // The action under test, built with Make so that only its kind and parameters vary from
        // row to row.
        TAuAction action;
        // The sentence SkipOf must give for the action, compared as a whole string.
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
        // The project file, however Windows lets it be named, and the
        // project folder itself are never carried.
        {Make(K::OpenRunFile, ".\\autorun.aru"), kProjectFile},
        {Make(K::OpenRunFile, "\\AUTORUN.ARU"), kProjectFile},
        {Make(K::PrintDocument, "./AutoRun.aru. "), kProjectFile},
        {Make(K::ShowImage, ".\\.\\autorun.aru"), kProjectFile},
        {Make(K::OpenRunFile, "docs\\..\\autorun.aru"), kOutside},
        {Make(K::OpenRunFile, "...\\autorun.aru"), kOutside},
        {Make(K::OpenRunFile, ".. \\secret.pdf"), kOutside},
        {Make(K::OpenRunFile, "autorun.aru.pdf"), ""},
        {Make(K::OpenRunFile, "old\\Autorun.aru"), kProjectFile}, // another menu's
        {Make(K::OpenRunFile, "."), kFolder},
        {Make(K::OpenRunFile, ".\\"), kFolder},
        {Make(K::LaunchMedia, "\\"), kFolder},
        {Make(K::PlaySound, "/./"), kFolder},
        // Only http:, https: and mailto: addresses, or a file of the folder.
        {Make(K::VisitWebsite, "HTTP://example.org/a?b#c"), ""},
        {Make(K::VisitWebsite, " https://example.org/ "), ""},
        {Make(K::VisitWebsite, "mailto:info@example.org"), ""},
        {Make(K::VisitWebsite, "docs\\page.html"), ""},
        {Make(K::VisitWebsite, "javascript:parent.document.title='x'"), kAddress},
        {Make(K::VisitWebsite, "JavaScript:alert(1)"), kAddress},
        {Make(K::VisitWebsite, "  javascript:alert(1)"), kAddress},
        {Make(K::VisitWebsite, "data:text/html,<script>alert(1)</script>"), kAddress},
        {Make(K::VisitWebsite, "vbscript:msgbox"), kAddress},
        {Make(K::VisitWebsite, "file:///C:/Windows/win.ini"), kAddress},
        {Make(K::VisitWebsite, "https:"), kAddress},
        {Make(K::VisitWebsite, "https://a\nb"), kAddress},
        {Make(K::VisitWebsite, "java\tscript:alert(1)"), kOutside},
        {Make(K::VisitWebsite, "C:\\page.html"), kOutside},
        {Make(K::VisitWebsite, "\\\\server\\share\\page.html"), kOutside},
        {Make(K::VisitWebsite, ".\\autorun.aru"), kProjectFile},
    };
    // Every row is checked even after one fails. The failure message names the kind through
    // ActionKindName and gives Param1, so a failing row can be found in the table.
    for (const Case& c : cases) {
        // Only the reason text is compared here. Any other member of SkipReason is left untested
        // by this loop.
        const webpub::SkipReason s = webpub::SkipOf(c.action);
        EXPECT_EQ(s.reason, c.reason)
            << model::ActionKindName(c.action.Kind) << " " << c.action.Param1;
    }
}

// WriteActionList writes the list as one JSON array with one object per action. Page names and
// object paths go through the resolver's callbacks, and then and else lists nest inside their
// action. A refused action is still written, with a "skip" text, and one line naming its owner is
// added to leftOut.
TEST(WebActions, ActionsCarryResolvedNamesAndNestedLists) {
    webpub::ActionResolver r;
    // Only "Products" is known. Any other name maps to -1, which is written unchanged as the
    // action's page, as the "Nowhere" entry shows.
    r.pageIndex = [](const std::string& name) { return name == "Products" ? 3 : -1; };
    // An empty string stands for an unknown path. The test only reads the target of the path it
    // knows.
    r.objectId = [](const std::string& path) {
        return path == "Panel1 - Label1" ? std::string("p0o2") : std::string();
    };
    TAuAction ask = Make(TAuActionKind::ShowMessage, "Leave?", "Demo");
    // Number goes into the output as "number", beside p1.
    ask.Number = 3;
    // A skipped action inside a then list still appears in that nested list with its "skip" text,
    // and it is also reported in leftOut.
    ask.ThenActions.push_back(Make(TAuActionKind::OpenRunFile, "\\setup.exe"));
    ask.ElseActions.push_back(Make(TAuActionKind::GoToPage, "Products"));
    model::TAuActions list = {ask, Make(TAuActionKind::GoToPage, "Nowhere"),
                              Make(TAuActionKind::ObjectShowText, "Hi", "Panel1 - Label1"),
                              Make(TAuActionKind::OpenRunFile, "\\My Docs\\a&b.pdf")};
    webpub::JsonWriter w;
    std::vector<std::string> leftOut;
    // "Button1" is the owner named in every leftOut line, in the form "<Kind> of <owner>: ...".
    webpub::WriteActionList(w, list, r, "Button1", leftOut);
    Json j;
    ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
    // Four items: the nested then and else actions stay inside the first item and are not
    // flattened into the top-level array.
    ASSERT_EQ(j.items.size(), 4u);
    EXPECT_EQ(j[0]["kind"].text, "ShowMessage");
    EXPECT_EQ(j[0]["p1"].text, "Leave?");
    EXPECT_EQ(j[0]["number"].Int(), 3);
    EXPECT_EQ(j[0]["then"][0]["skip"].text, "Runs a program, which a browser cannot do.");
    EXPECT_EQ(j[0]["else"][0]["page"].Int(), 3);
    EXPECT_EQ(j[1]["page"].Int(), -1);
    EXPECT_EQ(j[2]["target"].text, "p0o2");
    // With no fileAddress callback set, the href is the stored name with its leading backslash
    // dropped, backslashes turned into '/', and the space and '&' percent-encoded.
    EXPECT_EQ(j[3]["href"].text, "My%20Docs/a%26b.pdf");
    // A file the browser can open carries an href and no "skip".
    EXPECT_FALSE(j[3].Has("skip"));
    // Only the nested setup.exe is reported. An unknown page (-1) is written but not reported.
    EXPECT_EQ(leftOut, std::vector<std::string>{
                           "OpenRunFile of Button1: runs setup.exe, which a browser cannot do."});
}

// Here fileAddress is set, so file links are whatever that callback returns, while web addresses
// are written by the writer itself.
TEST(WebActions, LinksCarryOnlyAddressesAPageMayFollow) {
    // Files go where the publisher put them; addresses as written, without
    // blanks around them; a refused address has no link at all.
    webpub::ActionResolver r;
    // The brackets show the exact name passed in: the stored text, backslashes and leading
    // separator included, not a normalised name.
    r.fileAddress = [](const std::string& name) { return "files/<" + name + ">"; };
    model::TAuActions list = {Make(TAuActionKind::VisitWebsite, " https://example.org/a b "),
                              Make(TAuActionKind::VisitWebsite, "docs\\page.html"),
                              Make(TAuActionKind::VisitWebsite, "javascript:alert(1)"),
                              Make(TAuActionKind::OpenRunFile, "\\docs\\a.pdf"),
                              Make(TAuActionKind::OpenRunFile, ".\\autorun.aru")};
    webpub::JsonWriter w;
    std::vector<std::string> leftOut;
    webpub::WriteActionList(w, list, r, "Links", leftOut);
    Json j;
    ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
    // Only the blanks around the address are trimmed. The inner space stays, and no
    // percent-encoding is applied to web addresses.
    EXPECT_EQ(j[0]["href"].text, "https://example.org/a b");
    EXPECT_EQ(j[1]["href"].text, "files/<docs\\page.html>");
    // A refused address gets no href at all, rather than an empty one.
    EXPECT_FALSE(j[2].Has("href"));
    EXPECT_EQ(j[3]["href"].text, "files/<\\docs\\a.pdf>");
    EXPECT_FALSE(j[4].Has("href"));
    // leftOut keeps the order of the list. The project-file line quotes the name exactly as
    // stored.
    EXPECT_EQ(leftOut,
              (std::vector<std::string>{
                  "VisitWebsite of Links: opens javascript:alert(1), which is not an http:, "
                  "https: or mailto: address a web page may follow.",
                  "OpenRunFile of Links: names the project file .\\autorun.aru, which holds every "
                  "page and login and is never copied into a web page folder."}));
}

// NormalFileName turns backslashes into '/'. It drops leading separators and "." parts, collapses
// doubled separators, and strips trailing dots and blanks, but keeps the letter case. The folder
// itself, spelt "." or "\", becomes the empty string.
TEST(WebActions, StoredNamesAreReadAsWindowsReadsThem) {
    struct Case {
        // The name as a project stores it, with backslashes and the leading, doubled or trailing
        // parts the function has to remove.
        const char* stored;
        // The form the function must return: '/' between parts, nothing at the start or the end,
        // and the letter case unchanged.
        const char* normal;
    } cases[] = {
        {"docs\\a.pdf", "docs/a.pdf"},
        {"\\docs\\a.pdf", "docs/a.pdf"},
        {".\\Docs\\A.pdf", "Docs/A.pdf"},
        {"docs\\.\\a.pdf. ", "docs/a.pdf"},
        {"docs\\\\a.pdf", "docs/a.pdf"},
        {"/docs/", "docs"},
        {".", ""},
        {"\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpub::NormalFileName(c.stored), c.normal) << c.stored;
}

// Each row gives the IfThenElse a condition number and two parameters. It then checks whether
// "result" is written and with which value, which report line appears, and that the then and else
// lists are written whatever is decided.
TEST(WebActions, ConditionsAreDecidedWhereEveryComputerGivesTheSameAnswer) {
    // What the browser does with an IfThenElse: "then" or "else" decided
    // here, tested by the page itself (selections), or nothing, because
    // the answer lies on the user's computer (reported) or the player
    // cannot test it either.
    struct Case {
        // Stored in the action's Number. Each row's outcome is all the test relies on.
        int32_t condition;
        // The condition's parameters, passed as Param1 and Param2 of the action.
        std::string p1, p2;
        // Left empty when no "result" member may be written.
        const char* result; // "true", "false" or "" for none
        // The only line leftOut may hold, or empty when nothing is reported.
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
        // The condition number and Param1 are added to every failure in this iteration, so the row
        // that failed can be found.
        SCOPED_TRACE(std::to_string(c.condition) + " " + c.p1);
        // A fresh action, writer and leftOut for each row, so nothing carries over from the row
        // before.
        TAuAction a = Make(TAuActionKind::IfThenElse, c.p1, c.p2);
        a.Number = c.condition;
        a.ThenActions.push_back(Make(TAuActionKind::GoToPage, "Yes"));
        a.ElseActions.push_back(Make(TAuActionKind::GoToPage, "No"));
        webpub::JsonWriter w;
        std::vector<std::string> leftOut;
        // The empty resolver has no callbacks. The GoToPage actions in the branches are still
        // written with their p1 text, which is all the last two checks read.
        webpub::WriteAction(w, a, {}, "Go", leftOut);
        Json j;
        ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
        // A missing "result" is turned into "" so it can be compared with the row's empty text.
        EXPECT_EQ(j.Has("result") ? (j["result"].boolean ? "true" : "false") : "",
                  std::string(c.result));
        EXPECT_EQ(leftOut.empty() ? "" : leftOut[0], std::string(c.left));
        // The action carries "skip" exactly when it was reported, so the page and the report never
        // disagree.
        EXPECT_EQ(j.Has("skip"), !leftOut.empty());
        EXPECT_EQ(j["then"][0]["p1"].text, "Yes");
        EXPECT_EQ(j["else"][0]["p1"].text, "No");
    }
}

// ShowLoginPage resolves its Param1 as a page name. SubmitLogin resolves its Param1 as an object
// path, written as "target". The actions in their branches are resolved the same way as top-level
// ones, and none of these kinds is reported.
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
    // The braced list builds a TAuActions holding copies of the two actions.
    webpub::WriteActionList(w, {show, submit}, r, "Button1", leftOut);
    Json j;
    ASSERT_TRUE(test::JsonReader::Parse(w.str(), j)) << w.str();
    EXPECT_EQ(j[0]["page"].Int(), 4);
    EXPECT_EQ(j[0]["then"][0]["page"].Int(), 5);
    EXPECT_EQ(j[0]["else"][0]["p1"].text, "Failed");
    EXPECT_EQ(j[1]["target"].text, "p2o1");
    // ObjectShowText names its object in Param2, and here that resolves to the same id as the
    // submitted form.
    EXPECT_EQ(j[1]["then"][0]["target"].text, "p2o1");
    EXPECT_EQ(j[1]["else"][0]["kind"].text, "ClosePage");
    // Login actions, and ClosePage in a branch, are all written without a report line.
    EXPECT_TRUE(leftOut.empty());
}

// ---- the folder

std::string Read(const fs::path& p) {
    // Reads in binary mode so line endings come back byte for byte. A file that cannot be opened
    // gives an empty string.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Creates the missing parent folders first, so a test can write a nested path in one call. The
// temporary stream is flushed and closed at the end of the statement.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The new Button is owned by root once AddChild takes the unique_ptr, and the returned reference
// stays valid while root lives. The click action is moved into OnClick, and the caption is set
// through the Button's own props.
TAuObject& AddButton(TAuObject& root, const std::string& name, const std::string& caption,
                     TAuAction click) {
    auto o = std::make_unique<TAuObject>(TAuObjectKind::Button);
    o->Name = name;
    o->As<model::ButtonProps>().Caption = caption;
    o->OnClick.push_back(std::move(click));
    return root.AddChild(std::move(o));
}

// Each test gets its own folder under the system temp folder: a "project" folder holding a project
// file and a few files, and room for targets beside it. TearDown removes it all.
class WebFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make the folder unique per test and per run, so
        // repeated or concurrent runs do not share files.
        base_ =
            fs::temp_directory_path() /
            ("orvexa-webpub-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown.
        fs::remove_all(base_);
        project_ = base_ / "project";
        fs::create_directories(project_);
        model::TAuProject p;
        // The angle brackets in the title let the main test check that index.html escapes it.
        p.ApplicationTitle = "Tools <CD>";
        RecordingReporter r;
        // Three buttons, each covering one outcome: a program the page skips, a document it links
        // and copies, and a jump to the second page.
        auto main = model::MakeBlankPage("Main caption");
        AddButton(*main->Root, "Install", "&Install",
                  Make(TAuActionKind::OpenRunFile, "setup.exe"));
        AddButton(*main->Root, "Manual", "Manual",
                  Make(TAuActionKind::OpenRunFile, "docs\\manual.pdf"));
        AddButton(*main->Root, "Next", "Next", Make(TAuActionKind::GoToPage, "Second"));
        // "Main" becomes page 0 with the buttons, and "Second" page 1 with a blank page.
        for (const char* name : {"Main", "Second"}) {
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = name;
            // ASSERT inside SetUp ends the test if a page cannot be stored, before any check runs
            // on a half-built project.
            ASSERT_TRUE(model::StorePageInCache(
                *entry, std::string(name) == "Main" ? *main : *model::MakeBlankPage("Two"), r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", r));
        // manual.pdf must be copied. setup.exe and the launcher autorun.exe must stay out of the
        // published folder.
        Write(project_ / "docs" / "manual.pdf", "%PDF manual");
        Write(project_ / "setup.exe", "MZ setup");
        Write(project_ / "autorun.exe", "MZ launcher");
    }
    void TearDown() override { fs::remove_all(base_); }

    // With the default empty salt, publishing picks its own. The login test passes a fixed salt so
    // its expected hashes stay the same.
    webpub::WebResult Publish(const fs::path& target, const std::string& salt = "") {
        webpub::WebOptions o;
        o.projectFolder = project_.string();
        o.target = target.string();
        o.salt = salt;
        return webpub::PublishWebFolder(o);
    }

    // Writes a project of one page with a button for each action.
    void WriteActionsProject(const std::vector<TAuAction>& actions,
                             const std::function<void(TAuObject&)>& more = {}) {
        // Overwrites the project file written by SetUp with a single page "Main". Buttons are
        // named B1, B2 and on in the order of the actions, which is how report lines and hrefs are
        // matched.
        model::TAuProject p;
        RecordingReporter r;
        auto page = model::MakeBlankPage("Main");
        int n = 0;
        for (const TAuAction& a : actions)
            AddButton(*page->Root, "B" + std::to_string(++n), "B", a);
        // Extra objects are added to the page before it is stored, so they are part of the written
        // project.
        if (more)
            more(*page->Root);
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = "Main";
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
        ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", r));
    }

    fs::path base_, project_;
};

// Every file and folder below a folder, "/" between the parts, with its
// content ("<dir>" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Keys are relative paths with '/' between parts, and std::map sorts them. Two trees can then
    // be compared with one EXPECT_EQ whatever order the directory walk takes.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[e.path().lexically_relative(root).generic_string()] =
            e.is_directory() ? "<dir>" : Read(e.path());
    return out;
}

// Publishes the SetUp project into a new folder. It checks project.js, the copied and absent
// files, index.html, the report and published-files.txt, and that nothing else is left beside the
// target.
TEST_F(WebFolder, WritesThePageDescriptionTheFilesAndTheReport) {
    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    // ReadProjectScript parses the data out of project.js into a Json.
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    EXPECT_EQ(j["format"].Int(), 1);
    EXPECT_EQ(j["title"].text, "Tools <CD>");
    ASSERT_EQ(j["pages"].items.size(), 2u);
    const Json& main = j["pages"][0];
    EXPECT_EQ(main["name"].text, "Main");
    EXPECT_EQ(main["caption"].text, "Main caption");
    // The page's three buttons, in the order they were added.
    ASSERT_EQ(main["objects"].items.size(), 3u);
    const Json& install = main["objects"][0];
    EXPECT_EQ(install["path"].text, "Install");
    EXPECT_EQ(install["role"].text, "button");
    EXPECT_EQ(install["name"].text, "Install"); // the access key's mark is not spoken
    EXPECT_EQ(install["events"]["click"][0]["skip"].text,
              "Runs a program, which a browser cannot do.");
    EXPECT_EQ(main["objects"][1]["events"]["click"][0]["href"].text, "files/docs/manual.pdf");
    // "Second" resolves to page index 1.
    EXPECT_EQ(main["objects"][2]["events"]["click"][0]["page"].Int(), 1);
    // Object ids are unique in the project.
    EXPECT_EQ(install["id"].text, "p0o1");
    EXPECT_EQ(main["objects"][2]["id"].text, "p0o3");

    // The document a link opens is copied into the folder of the
    // project's files; the program it cannot run and the launcher are not.
    EXPECT_EQ(Read(out / "files" / "docs" / "manual.pdf"), "%PDF manual");
    // Neither the launcher, nor the project file, nor the refused program appears at the top or
    // under files/. No bare "docs" folder appears either: copied files live only under files/.
    for (const char* absent : {"autorun.exe", "autorun.aru", "setup.exe", "files/autorun.exe",
                               "files/autorun.aru", "files/setup.exe", "docs"})
        EXPECT_FALSE(fs::exists(out / absent)) << absent;

    const std::string html = Read(out / "index.html");
    // The title is written with its angle brackets as HTML entities.
    EXPECT_NE(html.find("<title>Tools &lt;CD&gt;</title>"), std::string::npos) << html;
    // The page allows scripts, styles, pictures and media of its own
    // folder only, and frames of its folder or the web.
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                        "'self'; script-src 'self'; style-src 'self'; img-src 'self'; media-src "
                        "'self'; frame-src 'self' http: https:; object-src 'none'\">"),
              std::string::npos)
        << html;
    // A Content-Security-Policy meta element only governs what comes after it, so it must appear
    // before the first script tag.
    EXPECT_LT(html.find("Content-Security-Policy"), html.find("<script")) << html;
    // No "{{" may remain, so every placeholder of the page template has been filled.
    EXPECT_EQ(html.find("{{"), std::string::npos);
    const size_t css = html.find("orvexa.css"), js = html.find("project.js"),
                 runtime = html.find("orvexa.js");
    // The stylesheet comes first, then the project data script, then the runtime script.
    EXPECT_TRUE(css < js && js < runtime) << html;

    const std::string report = Read(out / "publish-report.txt");
    // The report returned in the result and the file written to the folder must be identical.
    EXPECT_EQ(report, r.report);
    // The left-out line for Install must fall under the heading of page 0 and before the heading
    // of page 1.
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

    // The folder lists what was written, itself included.
    std::set<std::string> listed;
    // The list names itself too, and each folder with a trailing '/'. That is how it is compared
    // with the actual tree below.
    ASSERT_TRUE(webpub::ReadPublishedList(Read(out / "published-files.txt"), listed));
    std::set<std::string> present;
    for (const auto& [name, content] : Tree(out))
        present.insert(name + (content == "<dir>" ? "/" : ""));
    EXPECT_EQ(listed, present);
    EXPECT_TRUE(listed.count("files/docs/manual.pdf"));
    EXPECT_TRUE(listed.count("files/docs/"));
}

// Adds a child of any kind and returns it, so a test can set its props in the same statement.
TAuObject& AddObject(TAuObject& parent, TAuObjectKind kind, const std::string& name) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    return parent.AddChild(std::move(o));
}

// Finds a page object by its "path" text. The pointer points into page and is null when nothing
// matches, so callers check it before use.
const Json* ObjectAt(const Json& page, const std::string& path) {
    for (const Json& o : page["objects"].items)
        if (o["path"].text == path)
            return &o;
    return nullptr;
}

// Collects the text of each item, for comparing a JSON array of strings with a vector.
std::vector<std::string> Texts(const Json& array) {
    std::vector<std::string> out;
    for (const Json& item : array.items)
        out.push_back(item.text);
    return out;
}

// Three pages, each with a different login setup. Only fields that some submit reaches get a
// "login" member, and accepted texts appear only as salted hashes. The report warns on each page
// that holds such hashes, and a second publish chooses a new salt.
TEST_F(WebFolder, LoginChecksAreWrittenForTheFieldsALoginSubmits) {
    // Page "Login" submits the whole page; page "Shop" submits the panel
    // Form only; page "Plain" submits nothing.
    auto login = model::MakeBlankPage("Sign in");
    TAuObject& account = AddObject(*login->Root, TAuObjectKind::UserPassword, "Account");
    auto& up = account.As<model::UserPasswordProps>();
    // Lines are split on CRLF. The blank line yields no hash, so two hashes are expected.
    up.UserList = "demo,orvexa\r\n\r\ngast,käse\r\n"; // a blank line, a-umlaut
    up.AllowRetry = 2;
    up.RetryMessage = "Try again.";
    TAuObject& code = AddObject(*login->Root, TAuObjectKind::Edit, "Code");
    // "\n" separates the two accepted texts here. The mask character makes the field's role
    // "password".
    code.As<model::EditProps>().NeedInputText = "A1\nB2";
    code.As<model::EditProps>().PasswordChar = '*';
    TAuObject& terms = AddObject(*login->Root, TAuObjectKind::CheckBox, "Terms");
    terms.As<model::CheckBoxProps>().NeedCheckMessage = "Accept the terms.";
    terms.As<model::CheckBoxProps>().NeedCheckCaption = "Terms";
    // A check box with NeedCheck off needs nothing, so no "login" member is written for it.
    AddObject(*login->Root, TAuObjectKind::CheckBox, "News").As<model::CheckBoxProps>().NeedCheck =
        false;
    // An edit with no NeedInputText accepts anything and gets no "login" either.
    AddObject(*login->Root, TAuObjectKind::Edit, "Note"); // accepts any text
    // SubmitLoginPage takes no object: it submits every field of its page.
    AddButton(*login->Root, "Go", "Go", Make(TAuActionKind::SubmitLoginPage));

    auto shop = model::MakeBlankPage("Shop");
    TAuObject& form = AddObject(*shop->Root, TAuObjectKind::Panel, "Form");
    AddObject(form, TAuObjectKind::Edit, "Voucher").As<model::EditProps>().NeedInputText = "SALE";
    // Left at its defaults, the radio button must be ticked, which brings in the default message
    // checked below.
    AddObject(form, TAuObjectKind::RadioButton, "Agree"); // must be ticked by default
    AddObject(*shop->Root, TAuObjectKind::Edit, "Outside").As<model::EditProps>().NeedInputText =
        "nope";
    // The object is found ignoring case, so "form" resolves to the panel "Form".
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
    // The order of this loop fixes the page indexes: Plain 0, Login 1, Shop 2.
    for (auto* page : {plain.get(), login.get(), shop.get()}) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = page == plain.get() ? "Plain" : page == login.get() ? "Login" : "Shop";
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, rep));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", rep));

    const fs::path out = base_ / "web";
    // A fixed salt makes the expected hashes below reproducible.
    const std::string salt = "00112233445566778899aabbccddeeff";
    const webpub::WebResult r = Publish(out, salt);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    const Json& pl = j["pages"][0];
    const Json& lg = j["pages"][1];
    const Json& sh = j["pages"][2];
    // The page holding SubmitLoginPage is written as "login". Shop keeps "page", even though it
    // holds a SubmitLogin.
    EXPECT_EQ(lg["kind"].text, "login");
    EXPECT_EQ(sh["kind"].text, "page");

    const Json* enter = ObjectAt(pl, "Enter");
    ASSERT_NE(enter, nullptr);
    const Json& show = (*enter)["events"]["click"][0];
    // ShowLoginPage opens page 1. Its then branch leads to Shop (2), and its else branch shows the
    // message.
    EXPECT_EQ(show["page"].Int(), 1);
    EXPECT_EQ(show["then"][0]["page"].Int(), 2);
    EXPECT_EQ(show["else"][0]["p1"].text, "No entry");

    const Json* acc = ObjectAt(lg, "Account");
    ASSERT_NE(acc, nullptr);
    // The accepted lines as SHA-256 of salt + line (UTF-8), worked out with
    // sha256sum; the empty line accepts nothing and is not written.
    const Json& a = (*acc)["login"];
    // The salt is written as given, beside the hashes of the accepted lines. No "accept" member
    // holds them in plain text.
    EXPECT_EQ(a["salt"].text, salt);
    EXPECT_FALSE(a.Has("accept"));
    EXPECT_EQ(
        Texts(a["hashes"]),
        (std::vector<std::string>{
            "3c7b098583f28f99b20db952853c3aad30012e62af0fe0711aebc96cbb694707",    // demo,orvexa
            "897d944b07dddaf4a58aacd146a8c25a1dd2e02e1577c05605acd4ef6acd6cc2"})); // gast,käse
    EXPECT_EQ(a["retry"].Int(), 2);
    EXPECT_EQ(a["retryMessage"].text, "Try again.");
    // The project set no retry caption or failure texts, so these are the values written when none
    // is given.
    EXPECT_EQ(a["retryCaption"].text, "Invalid");
    EXPECT_EQ(a["failedMessage"].text, "Invalid Username or Password, Login Failed.");
    EXPECT_EQ(a["failedCaption"].text, "Login Failed");
    const Json* codeJson = ObjectAt(lg, "Code");
    ASSERT_NE(codeJson, nullptr);
    EXPECT_EQ((*codeJson)["role"].text, "password"); // typed text shows masked
    EXPECT_EQ(Texts((*codeJson)["login"]["hashes"]),
              (std::vector<std::string>{
                  "3b13722b4572ed792b179df164c7b77ba1d6c349ab581e534f7a1e7b08fbff70",    // A1
                  "90091ed2aeff7aed7c00dcddaea478e1e31dd913795b84e9f2055db8b6dcfa4c"})); // B2
    // Code sets no retry count, so it is 0, and its failure message differs from the account's.
    EXPECT_EQ((*codeJson)["login"]["retry"].Int(), 0);
    EXPECT_EQ((*codeJson)["login"]["failedMessage"].text, "Invalid text, can not retry.");
    const Json* termsJson = ObjectAt(lg, "Terms");
    ASSERT_NE(termsJson, nullptr);
    EXPECT_TRUE((*termsJson)["login"]["needCheck"].boolean);
    EXPECT_EQ((*termsJson)["login"]["needCheckMessage"].text, "Accept the terms.");
    EXPECT_EQ((*termsJson)["login"]["needCheckCaption"].text, "Terms");
    // Neither News nor Note needs anything, so neither carries a "login" member.
    EXPECT_FALSE(ObjectAt(lg, "News")->Has("login"));
    EXPECT_FALSE(ObjectAt(lg, "Note")->Has("login"));

    // The panel's fields, not the field beside it.
    const Json* voucher = ObjectAt(sh, "Form - Voucher");
    const Json* agree = ObjectAt(sh, "Form - Agree");
    ASSERT_TRUE(voucher && agree);
    EXPECT_EQ(Texts((*voucher)["login"]["hashes"]),
              std::vector<std::string>{
                  "6eece3e8a5c69ba3d0cd7a483ab0bc5cc79d3b976496f238d1dac8085581b68c"}); // SALE
    EXPECT_EQ((*voucher)["role"].text, "input");
    EXPECT_EQ((*agree)["login"]["needCheckMessage"].text, "Please select the radio button.");
    EXPECT_FALSE(ObjectAt(sh, "Outside")->Has("login"));
    const Json& buy = (*ObjectAt(sh, "Buy"))["events"]["click"][0];
    // Buy's SubmitLogin targets the panel by its own id.
    EXPECT_EQ(buy["target"].text, (*ObjectAt(sh, "Form"))["id"].text);
    // Page 0 is "Plain", the GoToPage of Buy's then branch.
    EXPECT_EQ(buy["then"][0]["page"].Int(), 0);
    // Nothing submits the plain page's field: its text stays out.
    EXPECT_FALSE(ObjectAt(pl, "Secret")->Has("login"));
    // Nothing submits Plain's field, so its accepted text appears nowhere in project.js, not even
    // as a hash.
    EXPECT_EQ(Read(out / "project.js").find("hidden"), std::string::npos);
    // No accepted text is written as such.
    const std::string script = Read(out / "project.js");
    // No accepted text may appear in plain form. The quotes around A1 and B2 limit the search to a
    // JSON string of exactly that text.
    for (const char* secret : {"orvexa", "gast", "k\xC3\xA4se", "\"A1\"", "\"B2\"", "SALE"})
        EXPECT_EQ(script.find(secret), std::string::npos) << secret;
    // Another publish takes another salt.
    ASSERT_TRUE(Publish(base_ / "web2").ok);
    Json again;
    ASSERT_TRUE(test::ReadProjectScript(Read(base_ / "web2" / "project.js"), again));
    const std::string salt2 = (*ObjectAt(again["pages"][1], "Account"))["login"]["salt"].text;
    // The chosen salt is 32 characters long and differs from the fixed one.
    EXPECT_EQ(salt2.size(), 32u);
    EXPECT_NE(salt2, salt);

    // The report says, for each page whose login knows accounts or texts,
    // that anyone can read them.
    const std::string report = Read(out / "publish-report.txt");
    // The Login page's line names both fields that hold hashes and mentions user names, because an
    // account list is among them.
    const std::string loginLine =
        "  The login is checked in the browser: project.js holds the user names, passwords and "
        "texts it accepts as salted SHA-256 hashes, and anyone who opens it can try passwords "
        "against them at will (Account, Code). A web page cannot keep a secret. The check needs "
        "a browser that opens the page from a file or an https: address.\n";
    // Shop has only a text field, so its line speaks of texts alone and names the field by its
    // full path.
    const std::string shopLine =
        "  The login is checked in the browser: project.js holds the texts it accepts as salted "
        "SHA-256 hashes, and anyone who opens it can try passwords against them at will (Form - "
        "Voucher). A web page cannot keep a secret. The check needs a browser that opens the "
        "page from a file or an https: address.\n";
    const size_t loginPage = report.find("Page 1: Login\n"),
                 shopPage = report.find("Page 2: Shop\n");
    ASSERT_NE(loginPage, std::string::npos) << report;
    ASSERT_NE(shopPage, std::string::npos) << report;
    // Each warning must fall under its own page heading: the Login line before Shop's heading, and
    // the Shop line after it.
    const size_t l1 = report.find(loginLine), l2 = report.find(shopLine);
    EXPECT_TRUE(l1 > loginPage && l1 < shopPage) << report;
    EXPECT_TRUE(l2 != std::string::npos && l2 > shopPage) << report;
    // The first occurrence of the phrase is the Login line's, two characters past its indent. So
    // no such line appears earlier, under page 0.
    EXPECT_EQ(report.find("The login is checked"), l1 + 2) << report; // not on page 0
}

// The target already looks like a web page folder but was not written by publishing. The test
// expects a refusal, an unchanged tree, and no work folder left beside the target.
TEST_F(WebFolder, AFolderOfTheUsersIsRefusedAndNothingInItIsLost) {
    // It looks like a web page (index.html, project.js) but holds a thesis
    // and photos: publishing wrote none of it.
    const fs::path mine = base_ / "mine";
    Write(mine / "index.html", "<p>my page</p>");
    Write(mine / "project.js", "var mine = 1;");
    Write(mine / "thesis.docx", "PK thesis");
    Write(mine / "photos" / "beach.jpg", "JFIF beach");
    // A snapshot of names and contents, so the test can show afterwards that nothing was added,
    // changed or removed.
    const auto before = Tree(mine);
    const webpub::WebResult r = Publish(mine);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The folder \"" + mine.string() +
                             "\" is not empty and holds no published web page. Nothing in it was "
                             "changed: choose an empty or a new folder.");
    EXPECT_EQ(Tree(mine), before);
    for (const auto& e : fs::directory_iterator(base_))
        EXPECT_TRUE(e.path() == mine || e.path() == project_) << e.path();
}

// Publishes once, then tries again while each kind of foreign entry sits in the folder. A listed
// file that was removed or edited does not block a new publish, which restores the first result
// exactly. Folders next to the target that are named like work folders stay untouched.
TEST_F(WebFolder, AnEarlierPublishIsReplacedOnlyWhileItHoldsNothingElse) {
    const fs::path out = base_ / "web";
    ASSERT_TRUE(Publish(out).ok);
    const auto published = Tree(out);
    // A folder of the user's named like the work folder is not touched.
    Write(base_ / "web.tmp-web" / "keep.txt", "mine");
    Write(base_ / "web.old-web" / "keep.txt", "mine too");

    // Something the user put in the folder: refused, named, nothing lost.
    struct Case {
        // The entry to place in the published folder. A trailing '/' makes it a folder instead of
        // a file.
        const char* file; // written into the published folder ("x/" a folder)
        // The name the refusal message must quote.
        const char* named;
    } cases[] = {{"thesis.docx", "thesis.docx"},
                 {"pictures/holiday.png", "pictures/holiday.png"},
                 {"files/docs/notes.txt", "files/docs/notes.txt"},
                 {"photos/", "photos/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = c.file;
        // A trailing '/' means an empty folder is made instead of a file.
        if (file.back() == '/')
            fs::create_directories(out / file);
        else
            Write(out / file, "the user's");
        const auto before = Tree(out);
        const webpub::WebResult r = Publish(out);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "The folder \"" + out.string() + "\" holds \"" + c.named +
                                 "\", which publishing did not write. Nothing in it was changed: "
                                 "choose an empty or a new folder.");
        EXPECT_EQ(Tree(out), before);
        // Removes the foreign entry so that the next case starts from the folder as published.
        fs::remove_all(out / file);
    }
    // A link, even in the place of a file publishing wrote: the link and
    // what it leads to stay.
    Write(base_ / "elsewhere" / "keep.txt", "kept");
    // Moves the real orvexa.js aside and puts a directory link under its name. The list names
    // orvexa.js, yet the link is refused like any foreign entry.
    fs::rename(out / "orvexa.js", base_ / "orvexa.js");
    fs::create_directory_symlink(base_ / "elsewhere", out / "orvexa.js");
    const webpub::WebResult linked = Publish(out);
    EXPECT_FALSE(linked.ok);
    EXPECT_NE(linked.message.find("holds \"orvexa.js\", which publishing did not write."),
              std::string::npos)
        << linked.message;
    // The refusal leaves the link itself in place, and the folder it points to keeps its file.
    EXPECT_TRUE(fs::is_symlink(out / "orvexa.js"));
    EXPECT_EQ(Read(base_ / "elsewhere" / "keep.txt"), "kept");
    // Puts the published orvexa.js back, so that only removed and edited listed files remain for
    // the next publish.
    fs::remove(out / "orvexa.js");
    fs::rename(base_ / "orvexa.js", out / "orvexa.js");
    // A file publishing wrote that the user removed: still ours to replace.
    fs::remove(out / "orvexa.css");
    Write(out / "index.html", "edited");
    ASSERT_TRUE(Publish(out).ok);
    // The replaced folder equals the first publish, name for name and byte for byte.
    EXPECT_EQ(Tree(out), published);
    EXPECT_EQ(Read(base_ / "web.tmp-web" / "keep.txt"), "mine");
    EXPECT_EQ(Read(base_ / "web.old-web" / "keep.txt"), "mine too");
    // An empty folder is taken.
    fs::create_directories(base_ / "empty");
    // An existing empty folder counts as a free target.
    EXPECT_TRUE(Publish(base_ / "empty").ok);
    EXPECT_TRUE(fs::exists(base_ / "empty" / "index.html"));
}

// The first line must be this exact header. After it, CRLF and LF both end lines, and blank lines
// and lines starting with '#' are skipped. Names may contain spaces.
TEST(WebPublishedList, OnlyOurHeaderMakesAList) {
    std::set<std::string> entries;
    const std::string header =
        "# Orvexa web page folder: every file and folder publishing wrote here. Publishing again "
        "replaces the folder only while it holds nothing else.";
    EXPECT_TRUE(webpub::ReadPublishedList(header + "\r\nindex.html\r\n\r\n# note\nfiles/\n"
                                                   "files/a b.pdf",
                                          entries));
    EXPECT_EQ(entries, (std::set<std::string>{"index.html", "files/", "files/a b.pdf"}));
    // Empty text, a header on a later line, and a shortened header are all refused.
    EXPECT_FALSE(webpub::ReadPublishedList("", entries));
    EXPECT_FALSE(webpub::ReadPublishedList("index.html\n" + header + "\n", entries));
    EXPECT_FALSE(webpub::ReadPublishedList("# Orvexa web page folder\nthesis.docx\n", entries));
    // entries held three names from the first call, so a refused read leaves the set empty.
    EXPECT_TRUE(entries.empty());
}

// Three spellings of one file get one copy and the same href. A named folder is copied whole,
// including files no action names. The user's index.html and project.js go under files/, while the
// page's own files keep their place at the top.
TEST_F(WebFolder, EachFileIsCopiedOnceIntoTheFilesFolder) {
    // One file in three spellings, a folder and a file in it, a file
    // named like the page itself.
    WriteActionsProject({Make(TAuActionKind::OpenRunFile, "docs\\a.pdf"),
                         Make(TAuActionKind::PrintDocument, "\\docs\\a.pdf"),
                         Make(TAuActionKind::OpenRunFile, ".\\DOCS\\A.PDF"),
                         Make(TAuActionKind::PlaySound, "Media\\song.wav"),
                         Make(TAuActionKind::OpenRunFile, "media"),
                         Make(TAuActionKind::OpenRunFile, "index.html"),
                         Make(TAuActionKind::VisitWebsite, "project.js")});
    Write(project_ / "docs" / "a.pdf", "%PDF a");
    Write(project_ / "media" / "song.wav", "RIFF song");
    Write(project_ / "media" / "clip.mp4", "clip");
    Write(project_ / "index.html", "<p>the user's index</p>");
    Write(project_ / "project.js", "the user's script");
    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    std::vector<std::string> hrefs;
    // Each button holds one click action, and the objects keep the order of the actions.
    for (const Json& o : j["pages"][0]["objects"].items)
        hrefs.push_back(o["events"]["click"][0]["href"].text);
    EXPECT_EQ(hrefs,
              (std::vector<std::string>{"files/docs/a.pdf", "files/docs/a.pdf", "files/docs/a.pdf",
                                        "files/media/song.wav", "files/media", "files/index.html",
                                        "files/project.js"}));
    std::map<std::string, std::string> files;
    for (const auto& [name, content] : Tree(out))
        if (name.rfind("files", 0) == 0)
            files[name] = content;
    EXPECT_EQ(files,
              (std::map<std::string, std::string>{{"files", "<dir>"},
                                                  {"files/docs", "<dir>"},
                                                  {"files/docs/a.pdf", "%PDF a"},
                                                  {"files/media", "<dir>"},
                                                  {"files/media/song.wav", "RIFF song"},
                                                  {"files/media/clip.mp4", "clip"},
                                                  {"files/index.html", "<p>the user's index</p>"},
                                                  {"files/project.js", "the user's script"}}));
    // The page's own files are the page's.
    EXPECT_NE(Read(out / "index.html").find("orvexa.js"), std::string::npos);
    // The top-level project.js is the generated data script, which begins with this assignment,
    // and not the user's file of the same name.
    EXPECT_EQ(Read(out / "project.js").rfind("window.ORVEXA_PROJECT = ", 0), 0u);
}

// Project files under any spelling, whether in the menu's folder or in a copied subfolder, and the
// menu's folder itself, are never carried into the output. Each refusal is reported, and the
// project files skipped inside a copied folder are listed at the end of the report.
TEST_F(WebFolder, TheProjectFileAndFolderAreNeverCopied) {
    WriteActionsProject(
        {Make(TAuActionKind::OpenRunFile, ".\\autorun.aru"),
         Make(TAuActionKind::OpenRunFile, "\\AUTORUN.ARU"),
         Make(TAuActionKind::PlaySound, "autorun.aru."), Make(TAuActionKind::OpenRunFile, "."),
         Make(TAuActionKind::OpenRunFile, ".\\"), Make(TAuActionKind::PrintDocument, "\\"),
         Make(TAuActionKind::OpenRunFile, "old\\autorun.aru"),
         Make(TAuActionKind::OpenRunFile, "old")},
        [](TAuObject& root) {
            // A media player naming the project file is reported under its object name, in the
            // form "MediaPlayer Video".
            AddObject(root, TAuObjectKind::MediaPlayer, "Video")
                .As<model::MediaPlayerProps>()
                .FileName = "\\Autorun.aru";
        });
    // Both nested project files must be skipped while the "old" folder is copied, whatever their
    // letter case. readme.txt must be copied.
    Write(project_ / "old" / "autorun.aru", "another menu's pages");
    Write(project_ / "old" / "Sub" / "AUTORUN.ARU", "and another");
    Write(project_ / "old" / "readme.txt", "old readme");
    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    // The current project file's bytes. No file in the output may equal them, or either of the
    // nested ones.
    const std::string projectFile = Read(project_ / "autorun.aru");
    std::vector<std::string> files;
    for (const auto& [name, content] : Tree(out)) {
        if (name.rfind("files", 0) == 0)
            files.push_back(name);
        for (const std::string& aru :
             {projectFile, std::string("another menu's pages"), std::string("and another")})
            EXPECT_NE(content, aru) << name;
    }
    // Tree's sorted order: the copied "old" folder with its subfolder and readme, and nothing else
    // under files.
    EXPECT_EQ(files, (std::vector<std::string>{"files", "files/old", "files/old/Sub",
                                               "files/old/readme.txt"}));
    for (const char* line :
         {"  Left out: OpenRunFile of B1: names the project file .\\autorun.aru, which holds "
          "every page and login and is never copied into a web page folder.\n",
          "  Left out: OpenRunFile of B2: names the project file \\AUTORUN.ARU, which holds every "
          "page and login and is never copied into a web page folder.\n",
          "  Left out: PlaySound of B3: names the project file autorun.aru., which holds every "
          "page and login and is never copied into a web page folder.\n",
          "  Left out: OpenRunFile of B4: names the menu's own folder (.), which is never copied "
          "into a web page folder.\n",
          "  Left out: OpenRunFile of B5: names the menu's own folder (.\\), which is never "
          "copied into a web page folder.\n",
          "  Left out: PrintDocument of B6: names the menu's own folder (\\), which is never "
          "copied into a web page folder.\n",
          "  Left out: OpenRunFile of B7: names the project file old\\autorun.aru, which holds "
          "every page and login and is never copied into a web page folder.\n",
          "  Left out: MediaPlayer Video: plays the project file \\Autorun.aru, which holds every "
          "page and login and is never copied into a web page folder.\n",
          "\nFiles left out of the web page folder:\n"
          "  old/Sub/AUTORUN.ARU: a project file, which holds every page and login.\n"
          "  old/autorun.aru: a project file, which holds every page and login.\n"})
        EXPECT_NE(r.report.find(line), std::string::npos) << line << "\n" << r.report;
}

// Frames show only http: and https: addresses, or a file in the menu's folder. Media players play
// only files in the folder. Every refused location is written without "src" and reported with its
// object's kind and name.
TEST_F(WebFolder, FramesAndMediaShowOnlyWhatAPageMayOpen) {
    WriteActionsProject(
        {Make(TAuActionKind::VisitWebsite, "javascript:parent.document.title='x'"),
         Make(TAuActionKind::VisitWebsite, "https://example.org/")},
        [](TAuObject& root) {
            // The type is stored as uint8_t. The rows with addresses use 1, and the rows naming
            // files use 2.
            auto frame = [&](const std::string& name, int type, const std::string& location) {
                auto& b = AddObject(root, TAuObjectKind::Browser, name).As<model::BrowserProps>();
                b.BrowserType = static_cast<uint8_t>(type);
                b.Location = location;
            };
            frame("Script", 1, "javascript:parent.document.title='x'");
            frame("Data", 1, "data:text/html,<script>parent.x=1</script>");
            frame("Mail", 1, "mailto:a@example.org");
            frame("Web", 1, "https://example.org/page");
            frame("Local", 2, "\\pages\\intro.html");
            frame("Outside", 2, "C:\\Windows\\win.ini");
            auto media = [&](const std::string& name, const std::string& file) {
                AddObject(root, TAuObjectKind::MediaPlayer, name)
                    .As<model::MediaPlayerProps>()
                    .FileName = file;
            };
            media("Intro", "media\\intro.mp4");
            media("Far", "..\\other\\clip.mp4");
            media("Drive", "D:\\clip.mp4");
        });
    Write(project_ / "pages" / "intro.html", "<p>intro</p>");
    Write(project_ / "media" / "intro.mp4", "mp4");
    const fs::path out = base_ / "web";
    const webpub::WebResult r = Publish(out);
    ASSERT_TRUE(r.ok) << r.message;
    Json j;
    ASSERT_TRUE(test::ReadProjectScript(Read(out / "project.js"), j));
    const Json& page = j["pages"][0];
    struct Want {
        const char* path;
        const char* src; // "" for none
    } wants[] = {{"Script", ""},
                 {"Data", ""},
                 {"Mail", ""},
                 {"Web", "https://example.org/page"},
                 {"Local", "files/pages/intro.html"},
                 {"Outside", ""},
                 {"Intro", "files/media/intro.mp4"},
                 {"Far", ""},
                 {"Drive", ""}};
    for (const Want& w : wants) {
        const Json* o = ObjectAt(page, w.path);
        ASSERT_NE(o, nullptr) << w.path;
        EXPECT_EQ(o->Has("src") ? (*o)["src"].text : "", std::string(w.src)) << w.path;
    }
    // The same lookup as the next line, written with an explicit operator[] call on the pointer.
    EXPECT_FALSE(ObjectAt(page, "B1")->operator[]("events")["click"][0].Has("href"));
    EXPECT_EQ((*ObjectAt(page, "B2"))["events"]["click"][0]["href"].text, "https://example.org/");
    // The file a frame names is copied under files/ like a file an action names.
    EXPECT_EQ(Read(out / "files" / "pages" / "intro.html"), "<p>intro</p>");
    for (const char* line :
         {"  Left out: VisitWebsite of B1: opens javascript:parent.document.title='x', which is "
          "not an http:, https: or mailto: address a web page may follow.\n",
          "  Left out: Browser Script: shows javascript:parent.document.title='x', which is not "
          "an http: or https: address a web page may show.\n",
          "  Left out: Browser Data: shows data:text/html,<script>parent.x=1</script>, which is "
          "not an http: or https: address a web page may show.\n",
          "  Left out: Browser Mail: shows mailto:a@example.org, which is not an http: or https: "
          "address a web page may show.\n",
          "  Left out: Browser Outside: shows C:\\Windows\\win.ini, outside the menu's folder, "
          "which a web page cannot reach.\n",
          "  Left out: MediaPlayer Far: plays ..\\other\\clip.mp4, outside the menu's folder, "
          "which a web page cannot reach.\n",
          "  Left out: MediaPlayer Drive: plays D:\\clip.mp4, outside the menu's folder, which a "
          "web page cannot reach.\n"})
        EXPECT_NE(r.report.find(line), std::string::npos) << line << "\n" << r.report;
}

// Four ways to fail, each leaving the target as it was. Afterwards no work folder may remain
// anywhere under the test folder.
TEST_F(WebFolder, AFailureLeavesTheTargetAsItWas) {
    // Inside the project folder.
    {
        // A target inside the project folder is refused before anything is created there.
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
        // letter.txt is still the folder's only entry.
        EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "mine"), fs::directory_iterator()),
                  1);
    }
    // A place that cannot be written: below a file.
    {
        Write(base_ / "file", "x");
        // The target's parent is a file, so no folder can be made below it. The failure still
        // comes with a message, and the file stays unchanged.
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
        // Overwriting the project file with garbage makes the second publish fail. The earlier
        // project.js must survive unchanged.
        Write(project_ / "autorun.aru", "damaged");
        const webpub::WebResult r = Publish(out);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(Read(out / "project.js"), before);
    }
    // Any ".tmp-web" name left under the test folder would be a work folder that a failure did not
    // clean up.
    for (const auto& e : fs::directory_iterator(base_))
        EXPECT_EQ(e.path().string().find(".tmp-web"), std::string::npos) << e.path();
}

} // namespace
} // namespace orv
