/*
 * Finds, counts and rewrites what actions name (pages, objects and files) across a page's event
 * lists, menus, object events and per-kind item lists. VisitActions walks one action list with its
 * Then/Else branches, and VisitPageActions feeds every list of a page to a visitor. Menu hints
 * hold action lists as text, and they are written back only when write is set and the visitor
 * reported a change. Project-wide work goes through EachPage, which uses the live page or reads
 * each other page, and through CheckActions, which gathers empty actions and named files per page
 * and can reuse earlier results from an ActionCheckMemo keyed by a digest of the page's bytes.
 */
#include "model/references.h"

#include <set>

namespace orv::model {

namespace {

using K = TAuActionKind;

// The If conditions that test an object: "Object or it's item is selected
// (checked)" and its negation.
constexpr int32_t kConditionSelected = 9, kConditionNotSelected = 10;

// Gives the parameter holding a page name for the kinds that open or show a page, and null for any
// other kind. As a template, one body serves both const and non-const actions, because decltype
// yields a const or mutable string pointer to match.
template <class A> auto PageField(A& a) -> decltype(&a.Param1) {
    switch (static_cast<K>(a.Kind)) {
    case K::ShowSubPage:
    case K::ShowSubPageModal:
    case K::ShowFullScreenBackground:
    case K::GoToPage:
    case K::ShowLoginPage:
        return &a.Param1;
    default:
        return nullptr;
    }
}

// The object path sits in Param2 for kinds that act on an object with a value in Param1, and in
// Param1 for the player and select kinds. For IfThenElse, only the two selected conditions in
// Number name an object, so a rename leaves the Param1 of other conditions untouched.
template <class A> auto ObjectField(A& a) -> decltype(&a.Param1) {
    switch (static_cast<K>(a.Kind)) {
    case K::ObjectShowText:
    case K::ObjectShowImage:
    case K::ObjectLoadFile:
    case K::SetObjectFont:
    case K::SetObjectBackColor:
    case K::SetObjectEnable:
    case K::SetObjectVisible:
    case K::SetObjectAlpha:
    case K::LoadObjectFromFile:
    case K::SelectObjectOrItem:
    case K::UnselectObjectOrItem:
        return &a.Param2;
    case K::Play:
    case K::Pause:
    case K::Stop:
    case K::Prev:
    case K::Next:
    case K::BackFirst:
    case K::StepLast:
    case K::DoSelectActions:
    case K::SubmitLogin:
        return &a.Param1;
    case K::IfThenElse:
        if (a.Number == kConditionSelected || a.Number == kConditionNotSelected)
            return &a.Param1;
        return nullptr;
    default:
        return nullptr;
    }
}

// Joins the parts of an object path, so PathWithin treats "Panel - Button" as inside "Panel" but
// "Panels" as not.
constexpr const char* kPathSeparator = " - ";

// Each hint is parsed as an action list and visited, and it is re-serialised only if write is set
// and a visit returned true. Hints that do not parse are skipped, but their submenus are still
// walked. If serialising fails, Hint keeps its old text, though n still counts the visits.
int VisitMenu(std::vector<TMenuItem>& items, const ActionVisitor& visit, const ActionPlace& place,
              bool write, Reporter& r) {
    int n = 0;
    for (TMenuItem& item : items) {
        TAuActions list;
        if (TextToActionList(item.Hint, list, r)) {
            int here = VisitActions(list, visit, place);
            std::string text;
            if (here > 0 && write && ActionListToText(ActionTextName(item.Hint), list, text, r))
                item.Hint = std::move(text);
            n += here;
        }
        n += VisitMenu(item.Items, visit, place, write, r);
    }
    return n;
}

// An item's actions live in two lists, and both are visited.
int VisitItem(TObjectItemActions& a, const ActionVisitor& visit, const ActionPlace& place) {
    return VisitActions(a.OnSelect, visit, place) + VisitActions(a.SelectActions, visit, place);
}

// Walks nested list view items to any depth and sums the counts from every level.
int VisitViewItems(std::vector<TListViewItem>& items, const ActionVisitor& visit,
                   const ActionPlace& place) {
    int n = 0;
    for (TListViewItem& item : items)
        n += VisitItem(item.Actions, visit, place) + VisitViewItems(item.Items, visit, place);
    return n;
}

// A tree node carries its own item actions, a list of view items and child nodes, and all three
// are walked.
int VisitNodes(std::vector<TTreeNode>& nodes, const ActionVisitor& visit,
               const ActionPlace& place) {
    int n = 0;
    for (TTreeNode& node : nodes) {
        n += VisitItem(node.Data.Actions, visit, place);
        n += VisitViewItems(node.Data.Items, visit, place);
        n += VisitNodes(node.Nodes, visit, place);
    }
    return n;
}

// The action lists of the kind's own block.
int VisitKindLists(TAuObject& obj, const ActionVisitor& visit, const ActionPlace& place) {
    int n = 0;
    // Only the branches whose If<> yields a block of that kind add to the count.
    if (auto* p = obj.If<ImageButtonProps>())
        n += VisitItem(p->Actions, visit, place);
    if (auto* p = obj.If<CheckBoxProps>())
        n += VisitItem(p->Actions, visit, place);
    if (auto* p = obj.If<RadioButtonProps>())
        n += VisitItem(p->Actions, visit, place);
    if (auto* p = obj.If<ListBoxProps>())
        for (TListBoxItem& item : p->Items)
            n += VisitItem(item.Actions, visit, place);
    if (auto* p = obj.If<DropDownListProps>())
        for (TListBoxItem& item : p->Items)
            n += VisitItem(item.Actions, visit, place);
    if (auto* p = obj.If<ListViewProps>())
        n += VisitViewItems(p->Items, visit, place);
    if (auto* p = obj.If<TreeViewProps>())
        n += VisitNodes(p->Items, visit, place);
    return n;
}

// The place records the object that owns the lists, so visitors can tell where an action sits.
// Children are visited recursively, each with its own place. Event lists are taken by index 0 to
// 5.
int VisitObject(TAuObject& obj, const ActionVisitor& visit, bool write, Reporter& r) {
    ActionPlace place{&obj};
    int n = 0;
    for (int i = 0; i < 6; ++i)
        n += VisitActions(obj.EventList(i), visit, place);
    n += VisitMenu(obj.PopupMenu, visit, place, write, r);
    n += VisitKindLists(obj, visit, place);
    for (const auto& c : obj.Children())
        n += VisitObject(*c, visit, write, r);
    return n;
}

// ref renamed when it names the object at from or one inside it.
bool Rebase(std::string& ref, const std::string& from, const std::string& to) {
    if (!PathWithin(ref, from))
        return false;
    ref = to + ref.substr(from.size());
    return true;
}

// Tree views link to other objects by path outside any action, so a rename rewrites these links
// separately. Every descendant is checked.
void RebaseViewLinks(TAuObject& obj, const std::string& from, const std::string& to) {
    if (auto* p = obj.If<TreeViewProps>())
        Rebase(p->AssociatedListView, from, to);
    if (auto* p = obj.If<ShellTreeViewProps>())
        Rebase(p->ShellListView, from, to);
    for (const auto& c : obj.Children())
        RebaseViewLinks(*c, from, to);
}

// Calls each with every page's record: the live one, or one read from the
// cache or the file (stored back into the cache when each says so).
bool EachPage(const ProjectPages& pages,
              const std::function<bool(int index, TPageRecord& page)>& each, bool store,
              Reporter& r) {
    bool ok = true;
    for (size_t i = 0; i < pages.project.Pages.size(); ++i) {
        int index = static_cast<int>(i);
        // The live page is passed as it is and never stored, so its unsaved edits are seen, and
        // the result of each is ignored for it.
        if (index == pages.livePage && pages.live) {
            each(index, *pages.live);
            continue;
        }
        TPageRecord page;
        // An unreadable page, or one without a root, makes the result false, but the remaining
        // pages are still handled.
        if (!ReadProjectPage(pages.project, index, pages.projectFile, page, r) || !page.Root) {
            ok = false;
            continue;
        }
        // A page goes back into the cache only when store is set and each reports a change.
        if (each(index, page) && store && !StorePageInCache(*pages.project.Pages[i], page, r))
            ok = false;
    }
    return ok;
}

// Splits text at the byte 0x01; the part after the last separator is
// dropped, as the settings texts' readers do.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t sep; (sep = text.find('\x01', start)) != std::string::npos; start = sep + 1)
        out.push_back(text.substr(start, sep - start));
    return out;
}

// Trims only spaces and tabs, and a string made up only of blanks gives an empty string.
std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The files and folders an action reads from the project folder. root is
// the page's root, to tell what an ObjectLoadFile loads into (null for the
// project's lists).
std::vector<std::string> NamedFiles(const TAuAction& a, TAuObject* root) {
    switch (static_cast<K>(a.Kind)) {
    case K::OpenRunFile:
    case K::PrintDocument:
    case K::PlaySound:
    case K::ShowImage:
    case K::LaunchMedia:
    case K::LoadObjectFromFile:
        return {a.Param1};
    case K::Browse:
        return {a.Param1}; // empty: the project folder itself
    case K::ObjectLoadFile: {
        // A browser takes a web address as well, and a slide show a folder
        // it reads on its own terms: only files loaded as such count.
        const TAuObject* target = root ? FindObject(*root, a.Param2) : nullptr;
        if (!target)
            return {};
        // Only these kinds of target take a plain project file. Any other kind, or a target
        // FindObject cannot find, names nothing.
        switch (target->Kind()) {
        case TAuObjectKind::Image:
        case TAuObjectKind::Shape:
        case TAuObjectKind::TextBox:
        case TAuObjectKind::RichText:
        case TAuObjectKind::MediaPlayer:
        case TAuObjectKind::FlashPlayer:
            return {a.Param1};
        default:
            return {};
        }
    }
    case K::LaunchSlideShow: {
        // The picture folder first, the music last of nine fields.
        std::vector<std::string> f = Fields(a.Param1);
        // A settings text with too few fields names nothing, rather than reading past the end.
        if (f.size() < 9)
            return {};
        return {f[0], f[8]};
    }
    case K::CopyFile: {
        // The source, a file or a folder tree, is the first of ten fields.
        std::vector<std::string> f = Fields(a.Param1);
        if (f.size() < 10)
            return {};
        return {TrimBlanks(f[0])};
    }
    default:
        return {};
    }
}

} // namespace

// Each overload returns null when the action's kind names no page, and the mutable ones let
// callers rename in place.
const std::string* PageParam(const TAuAction& a) {
    return PageField(a);
}
std::string* PageParam(TAuAction& a) {
    return PageField(a);
}
const std::string* ObjectParam(const TAuAction& a) {
    return ObjectField(a);
}
std::string* ObjectParam(TAuAction& a) {
    return ObjectField(a);
}

// Example with path "Panel": "Panel" and "Panel - A" match, but "Panel2" does not. An empty path
// never matches anything.
bool PathWithin(const std::string& ref, const std::string& path) {
    if (path.empty() || ref.compare(0, path.size(), path) != 0)
        return false;
    return ref.size() == path.size() ||
           ref.compare(path.size(), std::char_traits<char>::length(kPathSeparator),
                       kPathSeparator) == 0;
}

// Counts the actions for which visit returned true, including those nested at any depth in Then
// and Else branches. Each action is visited before its branches.
int VisitActions(TAuActions& list, const ActionVisitor& visit, const ActionPlace& place) {
    int n = 0;
    for (TAuAction& a : list) {
        if (visit(a, place))
            ++n;
        n += VisitActions(a.ThenActions, visit, place);
        n += VisitActions(a.ElseActions, visit, place);
    }
    return n;
}

// The page's own lists and menu bar get a place whose object is the root, which may be null.
// Objects are walked only when a root exists.
int VisitPageActions(TPageRecord& page, const ActionVisitor& visit, bool write, Reporter& r) {
    ActionPlace pagePlace{page.Root.get()};
    int n =
        VisitActions(page.OnShow, visit, pagePlace) + VisitActions(page.OnClose, visit, pagePlace);
    n += VisitMenu(page.MenuBarItems, visit, pagePlace, write, r);
    if (page.Root)
        n += VisitObject(*page.Root, visit, write, r);
    return n;
}

// Counts actions naming path or anything inside it, but skips actions owned by that object or its
// descendants. The const_cast pairs with write false and a visitor that changes nothing.
int CountObjectReferences(const TPageRecord& page, const std::string& path) {
    RecordingReporter quiet; // reading only: nothing is written back
    return VisitPageActions(
        const_cast<TPageRecord&>(page),
        [&](TAuAction& a, const ActionPlace& place) {
            const std::string* p = ObjectParam(a);
            return p && PathWithin(*p, path) &&
                   !(place.object && PathWithin(ObjectPath(*place.object), path));
        },
        false, quiet);
}

// Returns the number of action parameters rewritten. Tree view links are rebased too but not
// counted. If from equals to, nothing is visited.
int RenameObjectReferences(TPageRecord& page, const std::string& from, const std::string& to,
                           Reporter& r) {
    if (from == to)
        return 0;
    int n = VisitPageActions(
        page,
        [&](TAuAction& a, const ActionPlace&) {
            std::string* p = ObjectParam(a);
            return p && Rebase(*p, from, to);
        },
        true, r);
    if (page.Root)
        RebaseViewLinks(*page.Root, from, to);
    return n;
}

// Page names must match exactly, since unlike object paths there is no nesting.
int CountPageReferences(const TPageRecord& page, const std::string& name) {
    RecordingReporter quiet; // reading only: nothing is written back
    return VisitPageActions(
        const_cast<TPageRecord&>(page),
        [&](TAuAction& a, const ActionPlace&) {
            const std::string* p = PageParam(a);
            return p && *p == name;
        },
        false, quiet);
}

// The empty place has no object, which is enough, because the visitor ignores it.
int CountPageReferences(const TAuActions& list, const std::string& name) {
    return VisitActions(const_cast<TAuActions&>(list),
                        [&](TAuAction& a, const ActionPlace&) {
                            const std::string* p = PageParam(a);
                            return p && *p == name;
                        },
                        {});
}

// The count starts from the project's start and exit lists, and page skipPage adds nothing. The
// visitor returns false, so no page is stored. A false result means some page could not be read,
// and the count then covers only the pages that were read.
bool CountProjectPageReferences(const ProjectPages& pages, const std::string& name, int skipPage,
                                int& count, Reporter& r) {
    count = CountPageReferences(pages.project.OnStart, name) +
            CountPageReferences(pages.project.OnExit, name);
    return EachPage(
        pages,
        [&](int index, TPageRecord& page) {
            if (index != skipPage)
                count += CountPageReferences(page, name);
            return false;
        },
        false, r);
}

// The live page is changed in place. Every other page that had at least one change is stored back
// into the cache. The project's own lists are renamed directly.
bool RenameProjectPageReferences(ProjectPages& pages, const std::string& from,
                                 const std::string& to, int& changed, Reporter& r) {
    changed = 0;
    if (from == to)
        return true;
    ActionVisitor rename = [&](TAuAction& a, const ActionPlace&) {
        std::string* p = PageParam(a);
        if (!p || *p != from)
            return false;
        *p = to;
        return true;
    };
    changed += VisitActions(pages.project.OnStart, rename, {});
    changed += VisitActions(pages.project.OnExit, rename, {});
    return EachPage(
        pages,
        [&](int, TPageRecord& page) {
            int n = VisitPageActions(page, rename, true, r);
            changed += n;
            return n > 0;
        },
        true, r);
}

// Runs the full check and discards the empty-action findings.
bool FindMissingFiles(const ProjectPages& pages,
                      const std::function<bool(const std::string& file)>& exists,
                      std::vector<MissingFile>& missing, Reporter& r) {
    std::vector<EmptyAction> empty;
    return CheckActions(pages, exists, missing, empty, r);
}

namespace {

// The kinds whose first parameter is a file they cannot do without
// (Browse with no folder browses the project folder itself).
bool NeedsFile(const TAuAction& a) {
    switch (static_cast<K>(a.Kind)) {
    case K::OpenRunFile:
    case K::PrintDocument:
    case K::PlaySound:
    case K::ShowImage:
    case K::LaunchMedia:
    case K::LoadObjectFromFile:
        return true;
    default:
        return false;
    }
}

// File kinds are judged by their trimmed Param1, and other kinds only by a page parameter if they
// have one. Kinds that name neither never count as empty.
bool NamesNothing(const TAuAction& a) {
    if (NeedsFile(a))
        return TrimBlanks(a.Param1).empty();
    const std::string* page = PageParam(a);
    return page && TrimBlanks(*page).empty();
}

} // namespace

// A null exists makes add return before asking about any file, so only empty actions are gathered.
bool FindEmptyActions(const ProjectPages& pages, std::vector<EmptyAction>& empty, Reporter& r) {
    std::vector<MissingFile> missing;
    return CheckActions(pages, nullptr, missing, empty, r);
}

namespace {

// What the actions in list name, at where (the project's lists: no root).
void CheckList(TAuActions& list, TAuObject* root, const std::string& where,
               std::set<std::string>& named, PageActionCheck& out) {
    VisitActions(list,
                 [&](TAuAction& a, const ActionPlace&) {
                     if (NamesNothing(a))
                         out.empty.push_back({ActionKindName(a.Kind), where});
                     for (const std::string& file : NamedFiles(a, root))
                         if (!file.empty() && named.insert(file).second)
                             out.files.push_back({file, where});
                     return false;
                 },
                 {});
}

// A linear scan that keeps names in the order they were first seen.
void AddOnce(std::vector<std::string>& list, const std::string& name) {
    for (const std::string& n : list)
        if (n == name)
            return;
    list.push_back(name);
}

} // namespace

// Records the page's size and the pages its actions move to in place or open in their own windows.
// ShowFullScreenBackground is not recorded.
PageTargets TargetsOf(TPageRecord& page) {
    PageTargets out;
    out.width = page.Width;
    out.height = page.Height;
    RecordingReporter quiet; // reading only: nothing is written back
    VisitPageActions(
        page,
        [&](TAuAction& a, const ActionPlace&) {
            const K kind = static_cast<K>(a.Kind);
            switch (kind) {
            case K::GoToPage:
            case K::NextPage:
            case K::PreviousPage:
            case K::FirstPage:
            case K::LastPage: {
                // Only GoToPage names a page, so relative moves are keyed by kind alone with an
                // empty name. Example: two NextPage actions give one entry.
                const std::string name = kind == K::GoToPage ? a.Param1 : std::string();
                bool seen = false;
                for (const PageTargets::InPlace& t : out.inPlace)
                    seen = seen || (t.kind == kind && t.page == name);
                if (!seen)
                    out.inPlace.push_back({kind, name});
                break;
            }
            case K::ShowSubPage:
            case K::ShowSubPageModal:
            case K::ShowLoginPage:
                AddOnce(out.ownWindows, a.Param1);
                break;
            default:
                break;
            }
            return false;
        },
        false, quiet);
    return out;
}

namespace {

// Combines the targets with the empty actions and the files named once each on one page, using the
// root to resolve ObjectLoadFile targets.
PageActionCheck CheckPage(TPageRecord& page) {
    PageActionCheck out;
    out.targets = TargetsOf(page);
    std::set<std::string> named;
    RecordingReporter quiet; // reading only: nothing is written back
    VisitPageActions(
        page,
        [&](TAuAction& a, const ActionPlace& place) {
            std::string where;
            // Page-level lists and the root get an empty where. Any other object gets " - " plus
            // its path, which add later puts after the page name.
            if (place.object && place.object->Parent())
                where = kPathSeparator + ObjectPath(*place.object);
            if (NamesNothing(a))
                out.empty.push_back({ActionKindName(a.Kind), where});
            for (const std::string& file : NamedFiles(a, page.Root.get()))
                if (!file.empty() && named.insert(file).second)
                    out.files.push_back({file, where});
            return false;
        },
        false, quiet);
    return out;
}

} // namespace

// Marks a found entry as used even though this is const, so that Prune keeps it.
const PageActionCheck* ActionCheckMemo::Find(const RecordDigest& d) const {
    auto it = pages_.find(d);
    if (it == pages_.end())
        return nullptr;
    it->second.used = true;
    return &it->second.check;
}

// Replaces any earlier entry for the digest and marks it as used.
void ActionCheckMemo::Keep(const RecordDigest& d, PageActionCheck check) {
    pages_[d] = Entry{std::move(check), true};
}

// Drops every entry neither found nor kept since the last Prune and clears the mark on the rest,
// so an entry survives only while some check still uses it.
void ActionCheckMemo::Prune() {
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (!it->second.used) {
            it = pages_.erase(it);
            continue;
        }
        it->second.used = false;
        ++it;
    }
}

bool CheckActions(const ProjectPages& pages,
                  const std::function<bool(const std::string& file)>& exists,
                  std::vector<MissingFile>& missing, std::vector<EmptyAction>& empty, Reporter& r,
                  ActionCheckMemo* memo, std::vector<PageTargets>* targets) {
    missing.clear();
    empty.clear();
    // One slot per page. Pages that fail to load keep a default PageTargets.
    if (targets)
        targets->assign(pages.project.Pages.size(), PageTargets{});
    std::set<std::string> asked;
    // A page's findings at the page's name, each file asked about once.
    auto add = [&](const PageActionCheck& check, const std::string& name, int index = -1) {
        if (targets && index >= 0)
            (*targets)[static_cast<size_t>(index)] = check.targets;
        for (const EmptyAction& e : check.empty)
            empty.push_back({e.kind, name + e.place});
        if (!exists)
            return;
        for (const PageActionCheck::Named& f : check.files)
            if (asked.insert(f.file).second && !exists(f.file))
                missing.push_back({f.file, name + f.where});
    };
    {
        PageActionCheck project;
        std::set<std::string> named;
        // The project's lists have no root and get an empty where, so they are reported under
        // "Project".
        CheckList(pages.project.OnStart, nullptr, "", named, project);
        CheckList(pages.project.OnExit, nullptr, "", named, project);
        add(project, "Project");
    }
    bool ok = true;
    PageBytesReader reader(pages.project, pages.projectFile);
    for (size_t i = 0; i < pages.project.Pages.size(); ++i) {
        const int index = static_cast<int>(i);
        TFormData& entry = *pages.project.Pages[i];
        // The live page is always checked afresh and never memoised, since its record may differ
        // from any stored bytes.
        if (index == pages.livePage && pages.live) {
            add(CheckPage(*pages.live), entry.Name, index);
            continue;
        }
        // The digest comes from cached data if there is any, otherwise from the entry. An unknown
        // digest skips the memo and loads the bytes.
        RecordDigest digest = entry.Cache ? DigestOf(entry.Cache->Data()) : entry.FileDigest();
        const PageActionCheck* known = memo && digest.Known() ? memo->Find(digest) : nullptr;
        if (!known) {
            std::vector<uint8_t> bytes;
            if (!reader.Load(index, bytes, r)) {
                ok = false;
                continue;
            }
            if (memo)
                memo->CountRead();
            // For an uncached entry, the digest of the loaded bytes is recorded on the entry
            // together with the position it belongs to.
            digest = DigestOf(bytes);
            if (!entry.Cache) {
                entry.StoredDigest = digest;
                entry.DigestPosition = entry.Position;
            }
            // A second lookup catches a page whose first digest was unknown but whose bytes match
            // an entry in the memo.
            known = memo ? memo->Find(digest) : nullptr;
            if (!known) {
                TPageRecord page;
                MemoryStream m(std::move(bytes));
                // A page that cannot be parsed, or has no root, makes the result false and adds no
                // findings.
                if (!ReadPageRecord(m, page, r) || !page.Root) {
                    ok = false;
                    continue;
                }
                PageActionCheck check = CheckPage(page);
                add(check, entry.Name, index);
                if (memo)
                    memo->Keep(digest, std::move(check));
                continue;
            }
        }
        add(*known, entry.Name, index);
    }
    if (memo)
        memo->Prune();
    return ok;
}

// Returns an empty string when both lists are empty. Otherwise the missing-file text comes first,
// followed by at most 20 empty actions. Example: 25 empty actions give 20 lines and "... and 5
// more".
std::string ActionCheckText(const std::vector<MissingFile>& missing,
                            const std::vector<EmptyAction>& empty) {
    constexpr size_t kMaxLines = 20;
    std::string text;
    if (!missing.empty())
        text = MissingFilesText(missing);
    if (empty.empty())
        return text;
    if (!text.empty())
        text += "\n\n";
    text += "These actions name no file or page, so they do nothing:\n\n";
    for (size_t i = 0; i < empty.size() && i < kMaxLines; ++i)
        text += empty[i].kind + "    (" + empty[i].place + ")\n";
    if (empty.size() > kMaxLines)
        text += "... and " + std::to_string(empty.size() - kMaxLines) + " more\n";
    text += "\nChoose what each should open or show, or delete it.";
    return text;
}

// Each line shows the file and, in brackets, the page or "Project" plus any object path where it
// was first named.
std::string MissingFilesText(const std::vector<MissingFile>& missing) {
    // A long list is cut so that the message still fits on the screen.
    constexpr size_t kMaxLines = 20;
    std::string text = "Actions name these files, which are not in the project folder:\n\n";
    for (size_t i = 0; i < missing.size() && i < kMaxLines; ++i)
        text += missing[i].file + "    (" + missing[i].place + ")\n";
    if (missing.size() > kMaxLines)
        text += "... and " + std::to_string(missing.size() - kMaxLines) + " more\n";
    text += "\nCopy them into the project folder, or change the actions that name them, so that "
            "the published menu finds them.";
    return text;
}

} // namespace orv::model
