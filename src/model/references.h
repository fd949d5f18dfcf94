// What actions name: pages by name, objects by path on their own page, and
// files in the project folder. Finding those names everywhere a project
// keeps actions (the project's lists, each page's lists, every object's
// event lists and popup menus, the menu bar, list and tree items, check
// boxes and image buttons, and the Then/Else lists inside them), renaming
// them there, and listing the named files that are missing.
#pragma once

#include "model/project.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::model {

// The field that names a page (Param1 of ShowSubPage, ShowSubPageModal,
// ShowFullScreenBackground, GoToPage and ShowLoginPage), or null.
const std::string* PageParam(const TAuAction& a);
std::string* PageParam(TAuAction& a);
// The field that names an object path, or null: Param2 of the object
// actions, Param1 of the media commands, DoSelectActions and SubmitLogin,
// and of IfThenElse with the conditions 9 and 10.
const std::string* ObjectParam(const TAuAction& a);
std::string* ObjectParam(TAuAction& a);

// Whether ref names the object at path or one of the objects inside it.
bool PathWithin(const std::string& ref, const std::string& path);

// Where an action is kept: the object whose list holds it (the page root
// for the page's own lists and menu bar; null for the project's lists).
struct ActionPlace {
    const TAuObject* object = nullptr;
};

// Calls visit on every action kept in the page, nested lists included.
// visit returns true for an action it counts; with write set, a menu item
// whose list had a counted action gets its hint written again (visit may
// then change the actions). Returns how many were counted; a menu item
// whose hint cannot be read or written is reported and left as it is.
using ActionVisitor = std::function<bool(TAuAction&, const ActionPlace&)>;
int VisitPageActions(TPageRecord& page, const ActionVisitor& visit, bool write, Reporter& r);
// The same over one list and its nested lists.
int VisitActions(TAuActions& list, const ActionVisitor& visit, const ActionPlace& place);

// Actions of the page that name the object at path or an object inside
// it, except those the object and the objects inside it keep themselves
// (they go when it goes).
int CountObjectReferences(const TPageRecord& page, const std::string& path);
// Every such action of the page names to instead (an object inside keeps
// its path below it). Returns how many changed. The tree views' associated
// list view and the shell tree views' list view follow as well.
int RenameObjectReferences(TPageRecord& page, const std::string& from, const std::string& to,
                           Reporter& r);
// Actions of the page (or of a list) that go to the page named name.
int CountPageReferences(const TPageRecord& page, const std::string& name);
int CountPageReferences(const TAuActions& list, const std::string& name);

// The pages of a project as the reference functions reach them: each
// from its cache or the project file, except one page that lives
// elsewhere (the editor's loaded page), given as record.
struct ProjectPages {
    TAuProject& project;
    std::string projectFile;
    int livePage = -1;
    TPageRecord* live = nullptr;
};

// Actions of the whole project that go to the page named name: the
// project's lists and every page but skipPage (a page about to go, whose
// own actions go with it). False when a page could not be read (reported).
bool CountProjectPageReferences(const ProjectPages& pages, const std::string& name, int skipPage,
                                int& count, Reporter& r);
// Every action of the project going to the page named from goes to to.
// A page that changes is stored into its cache (the live page is changed
// in place). changed gets how many actions changed; false when a page
// could not be read or stored (reported), the others being updated.
bool RenameProjectPageReferences(ProjectPages& pages, const std::string& from,
                                 const std::string& to, int& changed, Reporter& r);

// A file or folder an action names that is not in the project folder.
struct MissingFile {
    std::string file;  // as the action stores it
    std::string place; // "Page1 - Button1", "Page1" or "Project"
};
// Every file and folder named by an action of the project that exists
// answers false for (asked with the name as stored, once a name), in the
// order first named. False when a page could not be read (reported).
bool FindMissingFiles(const ProjectPages& pages,
                      const std::function<bool(const std::string& file)>& exists,
                      std::vector<MissingFile>& missing, Reporter& r);
// The message that lists them, one line a file.
std::string MissingFilesText(const std::vector<MissingFile>& missing);
inline constexpr const char* kMissingFilesCaption = "Missing Files";

// An action that names no file or page where its kind needs one (an
// OpenRunFile with no file, a GoToPage with no page): it does nothing when
// it runs.
struct EmptyAction {
    std::string kind;  // the action kind's name
    std::string place; // "Page1 - Button1", "Page1" or "Project"
};
// Every such action of the project, in the order they are kept. False when
// a page could not be read (reported).
bool FindEmptyActions(const ProjectPages& pages, std::vector<EmptyAction>& empty, Reporter& r);
// What the actions of one page name, with places relative to the page
// (empty for the page's own lists, else " - " and the object's path): the
// files in the order first named, and the actions that name nothing.
// Where a page's actions lead, as they name it, with the page's size: the
// pages switched to in place (GoToPage by name, the page-order actions by
// their kind) and the pages opened in a window of their own, each in the
// order first named.
struct PageTargets {
    int32_t width = 0, height = 0;
    struct InPlace {
        TAuActionKind kind = TAuActionKind::GoToPage;
        std::string page; // for GoToPage
    };
    std::vector<InPlace> inPlace;
    std::vector<std::string> ownWindows;
};
PageTargets TargetsOf(TPageRecord& page);

struct PageActionCheck {
    struct Named {
        std::string file, where;
    };
    std::vector<Named> files;
    std::vector<EmptyAction> empty;
    PageTargets targets;
};

// The pages' findings of the last check, keyed by the digest of each
// page's record bytes: a page whose record did not change is not read
// again. Whether the named files exist is asked anew at every check.
class ActionCheckMemo {
public:
    const PageActionCheck* Find(const RecordDigest& d) const;
    void Keep(const RecordDigest& d, PageActionCheck check);
    // Drops every finding not found or kept since the last Prune.
    void Prune();
    size_t Size() const { return pages_.size(); }
    // How many page records were read (from the file, or a page's cache
    // not known here) by the checks that used the memo.
    int PagesRead() const { return pagesRead_; }
    void CountRead() { ++pagesRead_; }

private:
    struct Key {
        size_t operator()(const RecordDigest& d) const {
            return static_cast<size_t>(d.Hash ^ static_cast<uint64_t>(d.Size));
        }
    };
    struct Entry {
        PageActionCheck check;
        bool used = false;
    };
    mutable std::unordered_map<RecordDigest, Entry, Key> pages_;
    int pagesRead_ = 0;
};

// Both in one reading of the pages (exists may be empty: no files are
// looked for then). With a memo, pages whose record is known there are
// not read; the others are, and are kept in it (the digests of records
// read from the file are kept in their page entries, so the next check
// need not read them to know them). The lists are the same either way.
// With targets, where each page's actions lead too, one entry a page (an
// empty one for a page that could not be read).
bool CheckActions(const ProjectPages& pages,
                  const std::function<bool(const std::string& file)>& exists,
                  std::vector<MissingFile>& missing, std::vector<EmptyAction>& empty, Reporter& r,
                  ActionCheckMemo* memo = nullptr, std::vector<PageTargets>* targets = nullptr);

// The check's message: the missing files, then the actions that name no
// file or page; empty when there is neither.
std::string ActionCheckText(const std::vector<MissingFile>& missing,
                            const std::vector<EmptyAction>& empty);

} // namespace orv::model
