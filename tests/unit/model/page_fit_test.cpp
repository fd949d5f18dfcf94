// Pages larger than the window they play in: a page switched to in place
// plays in the window of the page that switched, which keeps its size; a
// page opened in a window of its own sizes that window itself.
#include "model/page_fit.h"

#include <gtest/gtest.h>

namespace orv::model {
namespace {

using K = TAuActionKind;

// Kind is stored as a uint8_t, so the enum value is cast down. Param1 carries the target page's
// name and stays empty for kinds that move by page order.
TAuAction Act(K kind, const std::string& page = {}) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = page;
    return a;
}

// One page of a test project: its size, the click actions of a single Button1 that is added only
// when onClick is not empty, and the page's own OnShow actions.
struct PageSpec {
    const char* name;
    int width, height;
    std::vector<TAuAction> onClick; // a button's click actions
    std::vector<TAuAction> onShow;  // the page's own
};

// A project of those pages, each stored in its cache as the editor keeps
// a page it has left.
std::unique_ptr<TAuProject> MakeProject(const std::vector<PageSpec>& specs) {
    // Each page is built blank, sized, given its actions and written into a new TFormData through
    // StorePageInCache, so every page can be read from its cache.
    auto project = std::make_unique<TAuProject>();
    RecordingReporter r;
    for (const PageSpec& s : specs) {
        auto page = MakeBlankPage(s.name);
        page->Width = s.width;
        page->Height = s.height;
        page->OnShow = s.onShow;
        if (!s.onClick.empty()) {
            auto b = std::make_unique<TAuObject>(TAuObjectKind::Button);
            b->Name = "Button1";
            b->OnClick = s.onClick;
            page->Root->AddChild(std::move(b));
        }
        auto entry = std::make_unique<TFormData>();
        entry->Name = s.name;
        EXPECT_TRUE(StorePageInCache(*entry, *page, r));
        project->Pages.push_back(std::move(entry));
    }
    return project;
}

// Each cut-off page as "page<from@window".
std::vector<std::string> CutOff(const std::vector<PageSpec>& specs, std::string* text = nullptr) {
    auto project = MakeProject(specs);
    // No file name is given, so the link reader must take every page from the caches that
    // MakeProject filled.
    ProjectPages pages{*project, "", -1, nullptr};
    std::vector<PageLinks> links;
    RecordingReporter r;
    EXPECT_TRUE(ReadPageLinks(pages, links, r));
    std::vector<std::string> out;
    // The page, from and window indices follow the project's page order, which is the order of
    // specs, so they map straight to names.
    const auto cut = FindCutOffPages(links);
    for (const PagePlay& c : cut)
        out.push_back(std::string(specs[size_t(c.page)].name) + "<" + specs[size_t(c.from)].name +
                      "@" + specs[size_t(c.window)].name);
    // The message is built only when the caller asks for it.
    if (text)
        *text = CutOffPagesText(links, cut);
    return out;
}

using V = std::vector<std::string>;

TEST(PageFit, APageSwitchedInPlaceIsCheckedAgainstTheWindowItPlaysIn) {
    // Home, listed first, plays in the main window. A page reached by GoToPage or by next,
    // previous, first or last is held against the window of the page that switched to it. For
    // example, Home's NextPage reaches Two (700 > 640, cut, Two<Home@Home), and Three's LastPage
    // reaches Four (490 > 480, cut, Four<Three@Home, because Three itself plays in Home's window).
    // ShowSubPage, its modal form and ShowLoginPage open a new window the page's own size.
    struct Case {
        const char* what;
        std::vector<PageSpec> pages;
        V cut;
    } cases[] = {
        {"GoToPage into a narrower main window",
         {{"Home", 640, 480, {Act(K::GoToPage, "Extras")}, {}}, {"Extras", 696, 480, {}, {}}},
         {"Extras<Home@Home"}},
        {"the same size fits",
         {{"Home", 640, 480, {Act(K::GoToPage, "Extras")}, {}}, {"Extras", 640, 480, {}, {}}},
         {}},
        {"a smaller page fits",
         {{"Home", 640, 480, {Act(K::GoToPage, "Extras")}, {}}, {"Extras", 600, 400, {}, {}}},
         {}},
        {"a sub page opens its own window",
         {{"Home", 640, 480, {Act(K::ShowSubPage, "Big")}, {}}, {"Big", 800, 600, {}, {}}},
         {}},
        {"modal and login pages too",
         {{"Home", 640, 480, {Act(K::ShowSubPageModal, "Big"), Act(K::ShowLoginPage, "Login")}, {}},
          {"Big", 800, 600, {}, {}},
          {"Login", 800, 600, {}, {}}},
         {}},
        {"a switch inside a sub page's window is held against that window",
         {{"Home", 640, 480, {Act(K::ShowSubPage, "Sub")}, {}},
          {"Sub", 300, 200, {Act(K::GoToPage, "Home")}, {}}},
         {"Home<Sub@Sub"}},
        {"a chain of switches keeps the first window's size",
         {{"Home", 640, 480, {Act(K::GoToPage, "A")}, {}},
          {"A", 640, 480, {}, {Act(K::GoToPage, "B")}},
          {"B", 640, 500, {}, {}}},
         {"B<A@Home"}},
        {"next, previous, first and last go by the pages' order",
         {{"Home", 640, 480, {Act(K::NextPage)}, {}},
          {"Two", 700, 480, {Act(K::NextPage), Act(K::FirstPage)}, {}},
          {"Three", 640, 480, {Act(K::PreviousPage), Act(K::LastPage)}, {}},
          {"Four", 640, 490, {}, {}}},
         {"Two<Home@Home", "Four<Three@Home"}},
        {"page names match exactly; an unknown name leads nowhere",
         {{"Home", 640, 480, {Act(K::GoToPage, "extras"), Act(K::GoToPage, "Gone")}, {}},
          {"Extras", 696, 480, {}, {}}},
         {}},
        {"a page no action reaches is not checked",
         {{"Home", 640, 480, {}, {}}, {"Extras", 696, 480, {}, {}}},
         {}},
    };
    // Each failure is labelled with its case's description.
    for (const Case& c : cases)
        EXPECT_EQ(CutOff(c.pages), c.cut) << c.what;
}

TEST(PageFit, APageThatPlaysInTwoWindowsIsListedForTheOneItDoesNotFit) {
    // Big is reached from the main window (640 wide) and from the sub page
    // Wide's own window (800 wide): only the first cuts it.
    EXPECT_EQ(
        CutOff({{"Home", 640, 480, {Act(K::ShowSubPage, "Wide"), Act(K::GoToPage, "Big")}, {}},
                {"Wide", 800, 600, {Act(K::GoToPage, "Big")}, {}},
                {"Big", 700, 480, {}, {}}}),
        (V{"Big<Home@Home"}));
}

TEST(PageFit, TheMessageNamesThePageTheWindowAndTheEdgeThatIsCutOff) {
    std::string text;
    // In each line the page and its size come first, then the window's owner and its size. When
    // the page that switched is not that owner, it is added after "where". A wider page loses its
    // right edge and a taller one its bottom: Both, at 700 x 500 in 640 x 480, loses both edges
    // even though it is reached from the small Start page.
    EXPECT_EQ(
        CutOff({{"Home", 640, 480, {Act(K::GoToPage, "Extras"), Act(K::GoToPage, "Start")}, {}},
                {"Extras", 696, 480, {Act(K::GoToPage, "Tall")}, {}},
                {"Tall", 640, 600, {}, {}},
                {"Both", 700, 500, {}, {}},
                {"Start", 300, 200, {Act(K::GoToPage, "Both")}, {}}},
               &text),
        (V{"Extras<Home@Home", "Tall<Extras@Home", "Both<Start@Home"}));
    EXPECT_EQ(text,
              "These pages are larger than the window they play in, so part of them will not be "
              "seen:\n\n"
              "Page \"Extras\" (696 x 480) is larger than the window of \"Home\" (640 x 480) that "
              "opens it; its right edge will be cut off.\n"
              "Page \"Tall\" (640 x 600) is larger than the window of \"Home\" (640 x 480), where "
              "\"Extras\" opens it; its bottom edge will be cut off.\n"
              "Page \"Both\" (700 x 500) is larger than the window of \"Home\" (640 x 480), where "
              "\"Start\" opens it; its right and bottom edges will be cut off.\n"
              "\nGive these pages the size of that window, or open them in a window of their own "
              "(ShowSubPage).");
}

TEST(PageFit, NothingCutOffGivesNoMessage) {
    std::string text = "unset";
    // A page that switches to itself fits its own window, so nothing is listed and CutOffPagesText
    // returns an empty string that replaces the "unset" marker.
    EXPECT_TRUE(CutOff({{"Home", 640, 480, {Act(K::GoToPage, "Home")}, {}}}, &text).empty());
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace orv::model
