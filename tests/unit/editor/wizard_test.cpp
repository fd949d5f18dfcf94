/*
 * Tests the project wizard end to end. Answers from DefaultWizardAnswers("C:\\menu") are edited
 * per case. BuildWizardProject turns them into a TAuProject whose pages and OnStart/OnExit lists
 * are checked, and CheckWizardPageNames is checked for refusing clashing names. The tests also
 * compare WizardSummary, WizardTemplateGroup and DiscLabelFromTitle against literal expectations.
 * Every test builds its answers afresh, so no state is shared between cases.
 */
#include "editor/wizard/wizard.h"
#include "model/page_template.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using model::TAuActionKind;

// One expected action: kind, first text parameter, flag, number and
// whether its failure list holds one Exit action.
struct Want {
    TAuActionKind kind;
    std::string page;
    bool flag;
    int32_t number;
    bool exitOnFailure;
};

// Compares the actions position by position. The size check is an ASSERT, so a length mismatch
// returns before any out-of-range indexing. Failures are tagged with `where` plus the index.
void ExpectActions(const model::TAuActions& got, const std::vector<Want>& want,
                   const std::string& where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < want.size(); ++i) {
        const model::TAuAction& a = got[i];
        EXPECT_EQ(a.Kind, static_cast<uint8_t>(want[i].kind)) << where << i;
        EXPECT_EQ(a.Param1, want[i].page) << where << i;
        // Concatenating Param2 and Param3 passes only when both are empty.
        EXPECT_EQ(a.Param2 + a.Param3, "") << where << i;
        EXPECT_EQ(a.Flag, want[i].flag) << where << i;
        EXPECT_EQ(a.Number, want[i].number) << where << i;
        EXPECT_FALSE(a.HasPicture() || a.HasFont()) << where << i;
        EXPECT_TRUE(a.ThenActions.empty()) << where << i;
        // A wanted Exit-on-failure means exactly one Else action: an Exit with empty texts, number
        // 0 and flag false. Otherwise the Else list must be empty.
        if (want[i].exitOnFailure) {
            ASSERT_EQ(a.ElseActions.size(), 1u) << where << i;
            EXPECT_EQ(a.ElseActions[0].Kind, static_cast<uint8_t>(TAuActionKind::Exit));
            EXPECT_EQ(a.ElseActions[0].Param1 + a.ElseActions[0].Param2 + a.ElseActions[0].Param3,
                      "");
            EXPECT_EQ(a.ElseActions[0].Number, 0);
            EXPECT_FALSE(a.ElseActions[0].Flag);
        } else {
            EXPECT_TRUE(a.ElseActions.empty()) << where << i;
        }
    }
}

// Table-driven: each case lists the optional pages to include, the page names expected in order,
// and the wanted start and exit actions.
TEST(Wizard, AnswersBecomeAProjectWithItsStartAndExitLists) {
    struct Case {
        const char* what;
        std::vector<int> include;
        std::vector<std::string> pages;
        std::vector<Want> start, exit;
    } cases[] = {
        {"main page only", {}, {"Main Page"}, {}, {}},
        {"splash and exit",
         {kSplashPage, kExitPage},
         {"Main Page", "Splash Screen", "Exit Page"},
         {{TAuActionKind::ShowSubPageModal, "Splash Screen", true, 3000, false}},
         {{TAuActionKind::ShowSubPageModal, "Exit Page", true, 10000, false}}},
        {"every page",
         {kSplashPage, kBackgroundPage, kAgreementPage, kSecurityPage, kExitPage},
         {"Main Page", "Splash Screen", "Full Screen Background", "Agreement Page", "Security Page",
          "Exit Page"},
         {{TAuActionKind::ShowSubPageModal, "Splash Screen", true, 3000, false},
          {TAuActionKind::ShowFullScreenBackground, "Full Screen Background", false, 0, false},
          {TAuActionKind::ShowLoginPage, "Agreement Page", false, 0, true},
          {TAuActionKind::ShowLoginPage, "Security Page", false, 0, true}},
         {{TAuActionKind::ShowSubPageModal, "Exit Page", true, 10000, false}}},
        {"login pages only",
         {kSecurityPage, kAgreementPage},
         {"Main Page", "Agreement Page", "Security Page"},
         {{TAuActionKind::ShowLoginPage, "Agreement Page", false, 0, true},
          {TAuActionKind::ShowLoginPage, "Security Page", false, 0, true}},
         {}},
    };
    for (const Case& c : cases) {
        WizardResult w = DefaultWizardAnswers("C:\\menu");
        w.title = "Demo";
        // Indexes into `optional` are the page constants, so include order in the table is free.
        for (int i : c.include)
            w.optional[static_cast<size_t>(i)].include = true;
        model::TAuProject p;
        // The "main page only" case expects an empty OnStart, so this placeholder shows that
        // building replaces the lists rather than appending.
        p.OnStart.push_back({}); // the old project's lists do not survive
        RecordingReporter r;
        int loads = 0;
        // The comma expression counts the call and still returns true, so a loader call would not
        // fail the build.
        ASSERT_TRUE(BuildWizardProject(
            p, w, [&](const std::string&, model::TPageRecord&) { return ++loads, true; }, r))
            << c.what;
        EXPECT_EQ(loads, 0) << c.what << ": no template was given";
        EXPECT_EQ(p.ApplicationTitle, "Demo");
        EXPECT_TRUE(p.Modified);
        std::vector<std::string> names;
        for (const auto& page : p.Pages)
            names.push_back(page->Name);
        // "login pages only" includes Security before Agreement yet expects Agreement first. Pages
        // therefore come out in a fixed order, not in include order.
        EXPECT_EQ(names, c.pages) << c.what;
        ExpectActions(p.OnStart, c.start, std::string(c.what) + " start ");
        ExpectActions(p.OnExit, c.exit, std::string(c.what) + " exit ");
    }
}

// Checks which template files the loader is asked for and that captions from the answers land in
// the stored pages.
TEST(Wizard, TemplatesAndCaptionsGoIntoThePages) {
    WizardResult w = DefaultWizardAnswers("C:\\menu");
    w.main.templateFile = "main.tpl";
    w.main.caption = "Welcome";
    auto& splash = w.optional[kSplashPage];
    splash = {true, "Intro", "Intro Caption", "splash.tpl"};
    auto& exitPage = w.optional[kExitPage];
    exitPage = {true, "Bye", "Goodbye", "missing.tpl"};
    std::vector<std::string> asked;
    auto load = [&](const std::string& file, model::TPageRecord& page) {
        asked.push_back(file);
        if (file == "missing.tpl")
            return false;
        // Distinct widths (640 for main, 320 otherwise) show whose template shaped each page.
        page.Width = file == "main.tpl" ? 640 : 320; // as a template keeps the caption
        return true;
    };
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(BuildWizardProject(p, w, load, r));
    // The loader is asked once per template, in page order, even for the file that then fails.
    EXPECT_EQ(asked, (std::vector<std::string>{"main.tpl", "splash.tpl", "missing.tpl"}));
    ASSERT_EQ(p.Pages.size(), 3u);
    struct PageWant {
        const char* caption;
        int width;
    } want[] = {{"Welcome", 640}, {"Intro Caption", 320}, {"Goodbye", 696}};
    for (size_t i = 0; i < 3; ++i) {
        model::TPageRecord page;
        ASSERT_TRUE(model::ReadProjectPage(p, static_cast<int>(i), "", page, r)) << i;
        EXPECT_EQ(page.Caption, want[i].caption) << i;
        EXPECT_EQ(page.Width, want[i].width) << i;
    }
    // Without a main template the first page keeps a new project's caption.
    w.main.templateFile.clear();
    // Rebuilds into the same project p, so the second result must not depend on what the first
    // build left there.
    ASSERT_TRUE(BuildWizardProject(p, w, load, r));
    model::TPageRecord first;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, "", first, r));
    EXPECT_EQ(first.Caption, "Page1");
    // The page name still comes from the answers even though the caption does not.
    EXPECT_EQ(p.Pages[0]->Name, "Main Page");
}

// CheckWizardPageNames returns an empty message when the names are accepted. Otherwise it stores
// the offending page in `which`, with -1 standing for the main page.
TEST(Wizard, EmptyAndDuplicatePageNamesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(WizardResult&)> edit;
        int faultAt; // -2: accepted
    } cases[] = {
        {"defaults", [](WizardResult&) {}, -2},
        {"every page, default names",
         [](WizardResult& w) {
             for (auto& p : w.optional)
                 p.include = true;
         },
         -2},
        {"empty main name", [](WizardResult& w) { w.main.name.clear(); }, -1},
        {"splash named like the main page",
         [](WizardResult& w) {
             w.optional[kSplashPage].include = true;
             // The default main name is "Main Page", so this clash shows the comparison ignores
             // letter case.
             w.optional[kSplashPage].name = "main page";
         },
         kSplashPage},
        {"same name on an excluded page is fine",
         [](WizardResult& w) { w.optional[kExitPage].name = "Main Page"; }, -2},
        {"empty exit name",
         [](WizardResult& w) {
             w.optional[kExitPage].include = true;
             w.optional[kExitPage].name.clear();
         },
         kExitPage},
        {"agreement and security alike",
         [](WizardResult& w) {
             w.optional[kAgreementPage].include = w.optional[kSecurityPage].include = true;
             // Agreement precedes Security in page order, and the fault is reported on Security,
             // the later page of the clashing pair.
             w.optional[kSecurityPage].name = "Agreement Page";
         },
         kSecurityPage},
        // Names of other scripts differ by letter case too.
        {"exit page named like the main page in another case",
         [](WizardResult& w) {
             w.main.name = "Główna Страница";
             w.optional[kExitPage].include = true;
             w.optional[kExitPage].name = "GŁÓWNA страница";
         },
         kExitPage},
    };
    for (const Case& c : cases) {
        WizardResult w = DefaultWizardAnswers("C:\\menu");
        c.edit(w);
        // Starting at 99, a check that never writes `which` fails every refusing case.
        int which = 99;
        std::string message = CheckWizardPageNames(w, which);
        if (c.faultAt == -2) {
            EXPECT_EQ(message, "") << c.what;
        } else {
            EXPECT_NE(message, "") << c.what;
            EXPECT_EQ(which, c.faultAt) << c.what;
        }
    }
}

// The summary uses CRLF line ends, four-space indents and nothing after "Page Template: " when no
// template is set. Excluded optional pages are left out entirely.
TEST(Wizard, SummaryLines) {
    WizardResult w = DefaultWizardAnswers("C:\\menu");
    EXPECT_EQ(WizardSummary(w), "Project Options:\r\n"
                                "    ProjectFolder: C:\\menu\r\n"
                                "    Application Title: My Application\r\n"
                                "MainPage: \r\n"
                                "    Page Name: Main Page\r\n"
                                "    Page Caption: Main Page\r\n"
                                "    Page Template: \r\n");
    w.optional[kSecurityPage].include = true;
    w.optional[kSecurityPage].templateFile = "C:\\t\\001";
    std::string s = WizardSummary(w);
    // Taking everything from "Security Page: " to the end shows the security section is the last
    // in the summary when it is the only optional page included.
    EXPECT_EQ(s.substr(s.find("Security Page: ")), "Security Page: \r\n"
                                                   "    Page Name: Security Page\r\n"
                                                   "    Page Caption: Security Page\r\n"
                                                   "    Page Template: C:\\t\\001\r\n");
    // Agreement and security pages share template group 3, while the exit page is in group 4.
    EXPECT_EQ(WizardTemplateGroup(kSecurityPage), 3);
    EXPECT_EQ(WizardTemplateGroup(kAgreementPage), 3);
    EXPECT_EQ(WizardTemplateGroup(kExitPage), 4);
}

} // namespace
} // namespace orv::editor

namespace orv::editor {
namespace {

// Expected labels show leading and trailing spaces trimmed and the title cut to 16 characters
// counted as code points. An empty or all-blank title gives "CDROM". For example, "  Sunrise Tools
// 2.0 Suite" loses its two leading spaces and keeps "Sunrise Tools 2.", which is 16 characters.
TEST(WizardDiscLabel, TheTitleCutToSixteenCharacters) {
    const struct {
        const char *title, *label;
    } cases[] = {
        {"Sunrise Tools", "Sunrise Tools"},
        {"  Sunrise Tools 2.0 Suite", "Sunrise Tools 2."},
        {"Zażółć gęślą jaźń!", "Zażółć gęślą jaź"}, // characters, not bytes
        {"Fifteen letters ", "Fifteen letters"},
        {"", "CDROM"},
        {"   ", "CDROM"},
    };
    // The title is streamed with each failure so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(DiscLabelFromTitle(c.title), c.label) << c.title;
}

} // namespace
} // namespace orv::editor
