// Pages that will be cut off when they play. A page switched in place
// (GoToPage and the next, previous, first and last page actions) plays in
// the window of the page that switched to it, and that window keeps its
// size; only the main page and the pages opened in a window of their own
// (sub pages, modal sub pages, login pages) size the window they play in.
// A page larger than the window it plays in loses its right or bottom edge.
#pragma once

#include "model/references.h"

#include <string>
#include <vector>

namespace orv::model {

// What the check needs of one page: its size and where its actions lead.
struct PageLinks {
    std::string name;
    int32_t width = 0, height = 0;
    std::vector<int> inPlace;    // pages this page's window switches to
    std::vector<int> ownWindows; // pages it opens in a window of their own
};

// A page switched in place into the window of another page.
struct PagePlay {
    int page = -1;   // the page switched to
    int from = -1;   // the page whose action switches to it
    int window = -1; // the page whose window it plays in (main or sub page)
};

// The links of the page at index from where its actions lead: a page
// named by the first page of that name, exactly; the page-order actions
// taken from its place among the project's pages.
PageLinks LinksOf(const PageTargets& targets, int index, const TAuProject& project);
// The same for every page of the project, one entry of targets a page.
std::vector<PageLinks> LinksOf(const std::vector<PageTargets>& targets, const TAuProject& project);
// The links of a page record at index.
PageLinks CollectPageLinks(TPageRecord& page, int index, const TAuProject& project);

// Every page switched in place into a window of another page, once for
// each such window, in the order the windows open and the switches reach
// them (each with the page that reaches it first).
std::vector<PagePlay> PagesSwitchedInPlace(const std::vector<PageLinks>& pages);
// Those of them larger than the window they play in.
std::vector<PagePlay> FindCutOffPages(const std::vector<PageLinks>& pages);

// The links of every page of a project (read from their caches or the
// project file; the live page as given), through the memo of the action
// check when one is given, so that only pages changed since are read.
// False when a page could not be read (reported); it is then taken as
// linking nowhere.
bool ReadPageLinks(const ProjectPages& pages, std::vector<PageLinks>& links, Reporter& r,
                   ActionCheckMemo* memo = nullptr);

// The check's message, one line a page; empty when nothing is cut off.
inline constexpr const char* kCutOffPagesCaption = "Pages Cut Off";
std::string CutOffPagesText(const std::vector<PageLinks>& pages, const std::vector<PagePlay>& cut);

} // namespace orv::model
