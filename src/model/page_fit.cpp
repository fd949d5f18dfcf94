/*
 * Finds pages that play in place inside a smaller window. Each page's action targets become a
 * PageLinks, with page names and page-order actions turned into page indexes. PagesSwitchedInPlace
 * then walks these links window by window, and FindCutOffPages keeps the plays whose page is wider
 * or taller than that window's page. CutOffPagesText turns the result into the warning. Links and
 * plays refer to pages by their index in the project's page list.
 */
#include "model/page_fit.h"

#include <deque>

namespace orv::model {

namespace {

using K = TAuActionKind;

// The first page named name exactly, or -1.
int PageNamed(const TAuProject& project, const std::string& name) {
    // With duplicate names the earliest page wins, so later pages of the same name are never link
    // targets.
    for (size_t i = 0; i < project.Pages.size(); ++i)
        if (project.Pages[i]->Name == name)
            return static_cast<int>(i);
    return -1;
}

void AddOnce(std::vector<int>& list, int page) {
    // A negative page is an unresolved name; repeats are dropped too, so each list holds distinct
    // valid indexes in first-seen order.
    if (page < 0)
        return;
    for (int p : list)
        if (p == page)
            return;
    list.push_back(page);
}

std::string Size(const PageLinks& p) {
    return "(" + std::to_string(p.width) + " x " + std::to_string(p.height) + ")";
}

} // namespace

PageLinks LinksOf(const PageTargets& targets, int index, const TAuProject& project) {
    PageLinks links;
    links.name = project.Pages[static_cast<size_t>(index)]->Name;
    links.width = targets.width;
    links.height = targets.height;
    // index must name an existing page, since Pages is indexed above without a check.
    const int last = static_cast<int>(project.Pages.size()) - 1;
    for (const PageTargets::InPlace& t : targets.inPlace) {
        switch (t.kind) {
        case K::GoToPage:
            AddOnce(links.inPlace, PageNamed(project, t.page));
            break;
        case K::NextPage:
            // The page-order actions lead nowhere at the ends: Next on the last page, Previous or
            // First on page 0, and Last on the last page add nothing. For three pages and index 1,
            // Next gives 2, Previous and First both give 0 (added once), and Last gives 2, also
            // added once.
            if (index < last)
                AddOnce(links.inPlace, index + 1);
            break;
        case K::PreviousPage:
        case K::FirstPage:
            if (index > 0)
                AddOnce(links.inPlace, t.kind == K::FirstPage ? 0 : index - 1);
            break;
        case K::LastPage:
            if (index < last)
                AddOnce(links.inPlace, last);
            break;
        default:
            break;
        }
    }
    for (const std::string& name : targets.ownWindows)
        AddOnce(links.ownWindows, PageNamed(project, name));
    return links;
}

PageLinks CollectPageLinks(TPageRecord& page, int index, const TAuProject& project) {
    return LinksOf(TargetsOf(page), index, project);
}

std::vector<PagePlay> PagesSwitchedInPlace(const std::vector<PageLinks>& pages) {
    const int count = static_cast<int>(pages.size());
    std::vector<PagePlay> plays;
    if (count == 0)
        return plays;
    // The windows in the order they can open: the main page's, then each
    // page opened in a window of its own, as the pages reach them.
    std::vector<int> windows{0};
    // Indexed rather than iterated because the loop body appends to windows; AddOnce keeps each
    // window from being handled twice.
    for (size_t w = 0; w < windows.size(); ++w) {
        const int window = windows[w];
        // The pages this window can come to show, each with the page that
        // switched to it first.
        std::vector<bool> shown(static_cast<size_t>(count), false);
        std::deque<int> next{window};
        // The window's own page is marked shown, so switching back to it is not a play.
        shown[static_cast<size_t>(window)] = true;
        while (!next.empty()) {
            const int at = next.front();
            next.pop_front();
            const PageLinks& here = pages[static_cast<size_t>(at)];
            // Pages opened in their own window from any page this window reaches are queued as
            // further windows.
            for (int target : here.ownWindows)
                if (target >= 0 && target < count)
                    AddOnce(windows, target);
            for (int target : here.inPlace) {
                if (target < 0 || target >= count || shown[static_cast<size_t>(target)])
                    continue;
                shown[static_cast<size_t>(target)] = true;
                next.push_back(target);
                // Breadth-first order records as from the first page to reach a target. Example:
                // page 0 goes to 1, page 1 opens 2 in its own window, and page 2 goes to its next
                // page 3; the plays are {1, 0, 0} and then {3, 2, 2}.
                plays.push_back({target, at, window});
            }
        }
    }
    return plays;
}

std::vector<PagePlay> FindCutOffPages(const std::vector<PageLinks>& pages) {
    std::vector<PagePlay> cut;
    for (const PagePlay& play : PagesSwitchedInPlace(pages)) {
        const PageLinks& page = pages[static_cast<size_t>(play.page)];
        const PageLinks& window = pages[static_cast<size_t>(play.window)];
        if (page.width > window.width || page.height > window.height)
            cut.push_back(play);
    }
    return cut;
}

std::vector<PageLinks> LinksOf(const std::vector<PageTargets>& targets, const TAuProject& project) {
    std::vector<PageLinks> links;
    // Stops at the shorter of the two lists, so a page without an entry in targets gets no links.
    for (size_t i = 0; i < targets.size() && i < project.Pages.size(); ++i)
        links.push_back(LinksOf(targets[i], static_cast<int>(i), project));
    return links;
}

bool ReadPageLinks(const ProjectPages& pages, std::vector<PageLinks>& links, Reporter& r,
                   ActionCheckMemo* memo) {
    std::vector<MissingFile> missing;
    std::vector<EmptyAction> empty;
    std::vector<PageTargets> targets;
    // Only the targets are kept; the missing files and empty actions the check also collects are
    // dropped. The links are built even when ok is false.
    const bool ok = CheckActions(pages, {}, missing, empty, r, memo, &targets);
    links = LinksOf(targets, pages.project);
    return ok;
}

std::string CutOffPagesText(const std::vector<PageLinks>& pages, const std::vector<PagePlay>& cut) {
    if (cut.empty())
        return {};
    // Only the first 20 cut pages get a line; the rest are counted in one closing line.
    constexpr size_t kMaxLines = 20;
    std::string text = "These pages are larger than the window they play in, so part of them "
                       "will not be seen:\n\n";
    for (size_t i = 0; i < cut.size() && i < kMaxLines; ++i) {
        const PageLinks& page = pages[static_cast<size_t>(cut[i].page)];
        const PageLinks& from = pages[static_cast<size_t>(cut[i].from)];
        const PageLinks& window = pages[static_cast<size_t>(cut[i].window)];
        const bool right = page.width > window.width, bottom = page.height > window.height;
        text += "Page \"" + page.name + "\" " + Size(page) + " is larger than the window of \"" +
                window.name + "\" " + Size(window);
        // When from is the window's own page, the line says that page opens it; otherwise it names
        // the page in between.
        text += cut[i].from == cut[i].window ? std::string(" that opens it")
                                             : ", where \"" + from.name + "\" opens it";
        text += "; its ";
        text += right && bottom ? "right and bottom edges" : right ? "right edge" : "bottom edge";
        text += " will be cut off.\n";
    }
    if (cut.size() > kMaxLines)
        text += "... and " + std::to_string(cut.size() - kMaxLines) + " more\n";
    text += "\nGive these pages the size of that window, or open them in a window of their own "
            "(ShowSubPage).";
    return text;
}

} // namespace orv::model
