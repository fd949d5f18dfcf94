#include "webpub/webfolder.h"

#include "base/fspath.h"
#include "base/fsys.h"
#include "base/path.h"
#include "base/report.h"
#include "model/accessibility.h"
#include "model/project.h"
#include "model/references.h"
#include "webpub/webactions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>

namespace orv::webpub {

namespace fs = std::filesystem;
using model::TAuAction;
using model::TAuObject;
using model::TAuObjectKind;
using K = model::TAuActionKind;
using O = TAuObjectKind;

namespace {

std::string BaseRole(const TAuObject& o, const model::AccessibleFacts& facts);

constexpr const char* kReportFile = "publish-report.txt";
// The format of project.js; the page refuses any other. 2: every look by
// its name with its 1x and 2x pictures, radio buttons with their group,
// pages behind a login.
constexpr int kDescriptionFormat = 2;
constexpr const char* kClosing = "The menu has ended. You can close this tab.";

// The index.html used when the program carries no template of its own.
constexpr const char* kFallbackTemplate =
    "<!DOCTYPE html>\n<html lang=\"{{LANG}}\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src "
    "'self'; style-src 'self'; img-src 'self'; media-src 'self'; frame-src 'self' http: https:; "
    "object-src 'none'\">\n"
    "<title>{{TITLE}}</title>\n<link rel=\"stylesheet\" href=\"orvexa.css\">\n"
    "<script src=\"project.js\"></script>\n<script src=\"orvexa.js\"></script>\n"
    "</head>\n<body></body>\n</html>\n";

fs::path Normal(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(PathOf(path), ec);
    if (ec)
        p = PathOf(path);
    return p.lexically_normal();
}

// Whether inner is outer or lies inside it, letter case ignored in every
// script as the platform's file system ignores it.
bool Within(const fs::path& inner, const fs::path& outer) {
    const std::u8string i = inner.generic_u8string(), o = outer.generic_u8string();
    return IsInsideFolder(std::string(o.begin(), o.end()), std::string(i.begin(), i.end()));
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::FILE* f = fsys::OpenFile(TextOf(file), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string HtmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Hex(int32_t stored) {
    const uint32_t rgb = model::ResolveColor(stored);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
}

// The role an object takes in the web page. A picture, a text or a panel
// that answers a click is a button there, as a screen reader presses it.
std::string RoleOf(const TAuObject& o, const model::AccessibleFacts& facts) {
    const std::string role = BaseRole(o, facts);
    if (!o.OnClick.empty() && (role == "panel" || role == "image" || role == "text"))
        return "button";
    return role;
}

// The role from the object's kind and the role the player gives it.
std::string BaseRole(const TAuObject& o, const model::AccessibleFacts& facts) {
    switch (o.Kind()) {
    case O::Edit:
        // A field that shows its text masked is a password field.
        return o.As<model::EditProps>().PasswordChar ? "password" : "input";
    case O::UserPassword:
        return "password";
    case O::TextBox:
    case O::RichText:
        return "memo";
    case O::ListBox:
        return "list";
    case O::DropDownList:
        return "combo";
    case O::CheckBox:
        return "check";
    case O::RadioButton:
        return "radio";
    case O::TreeView:
    case O::ShellTreeView:
        return "tree";
    case O::ListView:
    case O::ShellListView:
        return "listview";
    case O::Browser:
        return "frame";
    case O::MediaPlayer: {
        static const char* const kAudio[] = {".wav", ".mp3", ".mid", ".midi", ".wma",
                                             ".ogg", ".m4a", ".aac", ".flac"};
        std::string f = o.As<model::MediaPlayerProps>().FileName;
        for (char& c : f)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* ext : kAudio)
            if (f.size() >= std::strlen(ext) &&
                f.compare(f.size() - std::strlen(ext), std::string::npos, ext) == 0)
                return "audio";
        return "video";
    }
    case O::Splitter:
    case O::Bevel:
        return "none";
    default:
        break;
    }
    switch (facts.role) {
    case model::AccessibleRole::PushButton:
        return "button";
    case model::AccessibleRole::Link:
        return "link";
    case model::AccessibleRole::StaticText:
        return "text";
    case model::AccessibleRole::Graphic:
    case model::AccessibleRole::Animation:
        return "image";
    default:
        return "panel";
    }
}

bool IsHtmlControl(const std::string& role) {
    static const std::set<std::string> kControls = {"input",    "password", "memo",  "list",
                                                    "combo",    "check",    "radio", "tree",
                                                    "listview", "video",    "audio", "frame"};
    return kControls.count(role) > 0;
}

// The HTML control each kind becomes, for the report.
std::string ControlWord(const std::string& role) {
    static const std::map<std::string, std::string> kWords = {
        {"input", "a text field"},     {"password", "a password field"},
        {"memo", "a text area"},       {"list", "a list box"},
        {"combo", "a drop-down list"}, {"check", "a check box"},
        {"radio", "a radio button"},   {"tree", "a tree list"},
        {"listview", "a table"},       {"video", "a video player"},
        {"audio", "an audio player"},  {"frame", "an embedded page"}};
    auto it = kWords.find(role);
    return it == kWords.end() ? role : it->second;
}

bool HasEvents(const TAuObject& o) {
    for (int i = 0; i < 6; ++i)
        if (!o.EventList(i).empty())
            return true;
    return false;
}

// An object of one page as the writer sees it.
struct WebObject {
    const TAuObject* record = nullptr;
    std::string id, path, role;
    int number = 0; // 1-based place in the page's order
    ObjectRender* render = nullptr;
    std::map<std::string, std::string> texts, images; // text/picture -> look
    std::map<int32_t, std::string> colors;            // background colour -> look
    std::map<int32_t, std::string> alphas;            // faded to (percent) -> look
};

struct WebPage {
    std::unique_ptr<model::TPageRecord> record;
    PageRender render;
    std::vector<WebObject> objects;
    std::map<std::string, size_t> byPath;         // lower-case path -> index
    std::map<const TAuObject*, std::string> idOf; // record -> object id
    std::vector<std::string> leftOut;
    std::set<const TAuObject*> loginChecked; // objects whose login check the page runs
};

// The 2x picture beside a 1x one: "a.png" gives "a@2x.png".
std::string TwiceFile(const std::string& file) {
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file + "@2x" : file.substr(0, dot) + "@2x" + file.substr(dot);
}

std::string LowerText(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

WebObject* FindWebObject(WebPage& page, const std::string& path) {
    auto it = page.byPath.find(LowerText(path));
    return it == page.byPath.end() ? nullptr : &page.objects[it->second];
}

// ---- logins
// The objects whose login checks can run on a page: every object when an
// action of the page submits the whole page, those inside the container a
// SubmitLogin names otherwise. Only these carry their check (and the texts
// it accepts) into the page description, so a field that nothing submits
// gives nothing away.
std::set<const TAuObject*> LoginCheckedObjects(WebPage& page) {
    bool wholePage = false;
    std::vector<std::string> containers;
    RecordingReporter quiet;
    model::VisitPageActions(
        *page.record,
        [&](TAuAction& a, const model::ActionPlace&) {
            const auto kind = static_cast<K>(a.Kind);
            if (kind == K::SubmitLoginPage)
                wholePage = true;
            const WebObject* c = kind == K::SubmitLogin ? FindWebObject(page, a.Param1) : nullptr;
            if (c && model::KindServes(c->record->Kind(), model::serve::kLogin))
                containers.push_back(c->path);
            return false;
        },
        false, quiet);
    std::set<const TAuObject*> checked;
    for (const WebObject& wo : page.objects) {
        bool inside = wholePage;
        for (const std::string& c : containers)
            inside = inside || (wo.path != c && model::PathWithin(wo.path, c));
        if (inside && ChecksLogin(*wo.record))
            checked.insert(wo.record);
    }
    return checked;
}

// The report's line for a page whose login checks accounts or texts: the
// web page checks them itself, so whoever opens project.js has their
// hashes and can guess at them as long as they like.
std::string LoginReportLine(const WebPage& page, const std::set<const TAuObject*>& checked,
                            const Utf8Converter& toUtf8) {
    std::string names;
    bool accounts = false, texts = false;
    for (const WebObject& wo : page.objects) {
        if (!checked.count(wo.record) || !HoldsLoginSecrets(*wo.record))
            continue;
        names += (names.empty() ? "" : ", ") + toUtf8(wo.path);
        (wo.record->Kind() == O::UserPassword ? accounts : texts) = true;
    }
    if (names.empty())
        return "";
    const std::string what = accounts && texts ? "user names, passwords and texts"
                             : accounts        ? "user names and passwords"
                                               : "texts";
    return "The login is checked in the browser: project.js holds the " + what +
           " it accepts as salted SHA-256 hashes, and anyone who opens it can try passwords "
           "against them at will (" +
           names +
           "). A web page cannot keep a secret. The check needs a browser that opens the page "
           "from a file or an https: address.";
}

LookRequest& AddLook(WebPage& page, WebObject& o, const std::string& look) {
    for (LookRequest& l : o.render->looks)
        if (l.look == look)
            return l;
    LookRequest l;
    l.look = look;
    l.file = "pictures/p" + std::to_string(page.render.index) + "-o" + std::to_string(o.number) +
             "-" + look + ".png";
    o.render->looks.push_back(l);
    return o.render->looks.back();
}

// A stored name found in the project folder, matching each part
// ignoring ASCII case as the player's file system does. Empty when absent.
fs::path FindInProject(const fs::path& folder, const std::string& name) {
    fs::path at = folder;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::error_code ec;
        if (fs::exists(at / PathOf(part), ec)) {
            at /= PathOf(part);
            continue;
        }
        bool found = false;
        for (auto it = fs::directory_iterator(at, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (LowerText(TextOf(it->path().filename())) == LowerText(part)) {
                at = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return {};
    }
    return at;
}

void WriteMenu(JsonWriter& w, const std::vector<model::TMenuItem>& items,
               const ActionResolver& resolver, const std::string& where,
               std::vector<std::string>& leftOut) {
    w.BeginArray();
    for (const model::TMenuItem& item : items) {
        if (!item.Visible)
            continue;
        w.BeginObject();
        w.Key("caption").Text(item.Caption);
        w.Key("enabled").Bool(item.Enabled);
        model::TAuActions list;
        RecordingReporter quiet;
        model::TextToActionList(item.Hint, list, quiet);
        w.Key("actions");
        WriteActionList(w, list, resolver, where + " (menu \"" + item.Caption + "\")", leftOut);
        w.Key("items");
        WriteMenu(w, item.Items, resolver, where, leftOut);
        w.EndObject();
    }
    w.EndArray();
}

// The HTML control's content and looks, for the kinds that have them.
template <class P> void WriteControlContent(JsonWriter& w, const P& p) {
    if constexpr (requires { p.Text; })
        w.Key("text").Text(p.Text);
    else if constexpr (requires { p.Caption; })
        w.Key("text").Text(p.Caption);
    if constexpr (requires { p.Items.front().Caption; }) {
        w.Key("items").BeginArray();
        for (const auto& item : p.Items)
            w.Text(item.Caption);
        w.EndArray();
    }
    if constexpr (requires { p.Checked; })
        w.Key("checked").Bool(p.Checked);
    if constexpr (requires { p.Font.Name; }) {
        w.Key("font").BeginObject();
        w.Key("family").Text(p.Font.Name);
        // Points at 96 DPI.
        w.Key("px").Int((std::abs(p.Font.Size) * 96 + 36) / 72);
        w.Key("color").Utf8(Hex(p.Font.Color));
        w.Key("bold").Bool((p.Font.Style & 1) != 0);
        w.Key("italic").Bool((p.Font.Style & 2) != 0);
        w.EndObject();
    }
    if constexpr (requires { p.BackColor; })
        w.Key("back").Utf8(Hex(p.BackColor));
}

// ---- the folder and what is in it

constexpr const char* kFilesFolder = "files";
constexpr const char* kListHeader =
    "# Orvexa web page folder: every file and folder publishing wrote here. Publishing again "
    "replaces the folder only while it holds nothing else.";
constexpr std::uintmax_t kMaxListSize = 16u << 20;

// A path as UTF-8 with "/" between its parts.
std::string U8(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

// What a folder holds, relative to it, in the list's form: "/" between
// the parts, a folder ending in "/". Links go to links: publishing never
// writes one, so a link is never on a list.
bool ListTree(const fs::path& root, std::vector<std::string>& entries,
              std::vector<std::string>& links, std::error_code& ec) {
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code e;
        const std::string name = U8(it->path().lexically_relative(root));
        if (it->is_symlink(e))
            links.push_back(name);
        else
            entries.push_back(name + (it->is_directory(e) ? "/" : ""));
    }
    return !ec;
}

// Whether the target may be written: it does not exist, is empty, or holds
// only what an earlier publish listed as written. Otherwise the message,
// which names the folder; nothing in it is touched.
std::string CheckTarget(const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec)))
        return "";
    if (!fs::is_directory(target, ec))
        return "\"" + TextOf(target) + "\" is a file, not a folder.";
    if (fs::is_empty(target, ec) && !ec)
        return "";
    const std::string folder = "The folder \"" + TextOf(target) + "\" ";
    const std::string advice = " Nothing in it was changed: choose an empty or a new folder.";
    std::set<std::string> listed;
    {
        const fs::path list = target / kPublishedListFile;
        std::string text;
        const bool file = fs::is_regular_file(fs::symlink_status(list, ec));
        const std::uintmax_t size = file ? fs::file_size(list, ec) : 0;
        if (file && !ec && size <= kMaxListSize) {
            std::ifstream in(list, std::ios::binary);
            text.resize(static_cast<size_t>(size));
            in.read(text.data(), static_cast<std::streamsize>(size));
            if (!in)
                text.clear();
        }
        if (!ReadPublishedList(text, listed))
            return folder + "is not empty and holds no published web page." + advice;
    }
    std::vector<std::string> entries, foreign;
    if (!ListTree(target, entries, foreign, ec))
        return folder + "cannot be read: " + ec.message() + "." + advice;
    for (const std::string& e : entries)
        if (!listed.count(e))
            foreign.push_back(e);
    if (!foreign.empty())
        return folder + "holds \"" + foreign.front() + "\", which publishing did not write." +
               advice;
    return "";
}

// A name beside the target that nothing has: target + suffix, then
// target + suffix + "2".. (a folder of that name might be the user's).
fs::path FreePlaceBeside(const fs::path& target, const std::string& suffix) {
    for (int i = 1; i <= 1000; ++i) {
        fs::path p = target;
        p += suffix + (i > 1 ? std::to_string(i) : std::string());
        std::error_code ec;
        if (fs::symlink_status(p, ec).type() == fs::file_type::not_found)
            return p;
    }
    return {};
}

// Puts the finished folder in the target's place: the old target (empty,
// or holding only what publishing wrote) aside first, then the new one
// in, then the old one removed.
bool ReplaceTarget(const fs::path& work, const fs::path& target, std::string& error) {
    std::error_code ec;
    fs::path aside;
    if (fs::exists(fs::symlink_status(target, ec))) {
        aside = FreePlaceBeside(target, ".old-web");
        if (aside.empty())
            ec = std::make_error_code(std::errc::file_exists);
        else
            fs::rename(target, aside, ec);
        if (ec) {
            error = "Cannot replace the folder \"" + TextOf(target) + "\": " + ec.message();
            return false;
        }
    }
    fs::rename(work, target, ec);
    if (ec) {
        error = "Cannot write the folder \"" + TextOf(target) + "\": " + ec.message();
        std::error_code back;
        if (!aside.empty())
            fs::rename(aside, target, back);
        return false;
    }
    if (!aside.empty())
        fs::remove_all(aside, ec);
    return true;
}

// Copies one file of the project; a file already there came with its
// folder.
bool CopyOne(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (fs::exists(fs::symlink_status(to, ec)))
        return true;
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) {
        error = "Cannot copy \"" + TextOf(from) + "\": " + ec.message();
        return false;
    }
    return true;
}

bool IsProjectFileName(const fs::path& p) {
    return LowerText(TextOf(p.filename())) == model::kProjectFileName;
}

// Copies a folder of the project with everything in it, except project
// files (autorun.aru, here another menu's) and links, which could lead
// out of the project folder; those are noted in leftOut.
bool CopyTree(const fs::path& project, const fs::path& from, const fs::path& to,
              std::vector<std::string>& leftOut, std::string& error) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code e;
        const fs::path rel = it->path().lexically_relative(from);
        const std::string shown = U8(it->path().lexically_relative(project));
        if (it->is_symlink(e)) {
            leftOut.push_back(shown + ": a link, which is not followed.");
        } else if (it->is_directory(e)) {
            fs::create_directories(to / rel, e);
        } else if (IsProjectFileName(it->path())) {
            leftOut.push_back(shown + ": a project file, which holds every page and login.");
        } else if (!CopyOne(it->path(), to / rel, error)) {
            return false;
        }
    }
    if (ec) {
        error = "Cannot copy \"" + TextOf(from) + "\": " + ec.message();
        return false;
    }
    return true;
}

// The project's files the web page opens, each copied once into the
// folder "files", clear of the web folder's own names. Stored names are
// matched as the player's file system matches them: ignoring case and a
// leading "\" or ".\", and a file inside a folder that is copied whole
// comes with it.
class FilePlan {
public:
    FilePlan(fs::path project, Utf8Converter toUtf8)
        : project_(std::move(project)), toUtf8_(std::move(toUtf8)) {}

    // Notes a stored name the page opens (left-out names are not noted:
    // the report lists them with what names them).
    void Add(const std::string& stored) {
        if (stored.empty() || !IsProjectRelative(stored) || NamesProjectFolder(stored) ||
            NamesProjectFile(stored))
            return;
        const std::string normal = NormalFileName(stored);
        const std::string key = LowerText(normal);
        if (key == "autorun.exe" || entries_.count(key))
            return;
        Entry e;
        const fs::path from = FindInProject(project_, normal);
        std::error_code ec;
        if (from.empty()) {
            missing_.push_back(stored);
            e.address = FileAddress(normal, toUtf8_);
        } else if (fs::equivalent(from, project_, ec) ||
                   fs::equivalent(from, project_ / model::kProjectFileName, ec)) {
            // Another spelling of the folder or the project file that the
            // file system knows (a short name).
            leftOut_.push_back(toUtf8_(stored) + ": the project folder or file, never copied.");
            e.copied = false;
        } else {
            // Named in the web folder as in the project folder, and the
            // address made from that very name.
            e.from = from;
            e.rel = from.lexically_relative(project_);
            e.folder = fs::is_directory(from, ec);
            e.address =
                FileAddress(U8(e.rel), [](std::string_view utf8) { return std::string(utf8); });
        }
        entries_.emplace(key, e);
    }

    // Where a stored name lies in the web folder, as an address relative
    // to the page.
    std::string Address(const std::string& stored) const {
        auto it = entries_.find(LowerText(NormalFileName(stored)));
        return std::string(kFilesFolder) + "/" +
               (it == entries_.end() ? FileAddress(NormalFileName(stored), toUtf8_)
                                     : it->second.address);
    }

    bool Copy(const fs::path& folder, std::string& error) {
        for (const auto& [key, e] : entries_) {
            if (e.from.empty() || !e.copied || InCopiedFolder(key))
                continue;
            const fs::path to = folder / kFilesFolder / e.rel;
            if (!(e.folder ? CopyTree(project_, e.from, to, leftOut_, error)
                           : CopyOne(e.from, to, error)))
                return false;
        }
        return true;
    }

    const std::vector<std::string>& Missing() const { return missing_; }
    const std::vector<std::string>& LeftOut() const { return leftOut_; }

private:
    struct Entry {
        fs::path from;       // empty: not in the project folder
        fs::path rel;        // below "files", as the project folder names it
        std::string address; // below "files", as the page addresses it
        bool folder = false;
        bool copied = true;
    };

    bool InCopiedFolder(const std::string& key) const {
        for (size_t slash = key.find('/'); slash != std::string::npos;
             slash = key.find('/', slash + 1)) {
            auto it = entries_.find(key.substr(0, slash));
            if (it != entries_.end() && it->second.folder && it->second.copied)
                return true;
        }
        return false;
    }

    fs::path project_;
    Utf8Converter toUtf8_;
    std::map<std::string, Entry> entries_; // by lower-case normal name
    std::vector<std::string> missing_;     // stored names
    std::vector<std::string> leftOut_;     // report lines, UTF-8
};

// ---- publishing, step by step

class Publication {
public:
    explicit Publication(const WebOptions& o)
        : o_(o), project_(Normal(o.projectFolder)), target_(Normal(o.target)),
          files_(project_, o.toUtf8) {}

    WebResult Run() {
        WebResult result;
        const bool ok = CheckFolders() && ReadProject() && MakeWorkFolder() && GatherPages() &&
                        RenderPages() && WriteDescription() && WritePage() && CopyFiles() &&
                        WriteReport() && WriteList() && Replace();
        result.ok = ok;
        result.cancelled = cancelled_;
        result.targetRefused = targetRefused_;
        result.message = ok ? "" : message_;
        result.report = ok ? report_ : "";
        return result;
    }

    ~Publication() {
        std::error_code e;
        if (!work_.empty() && !done_)
            fs::remove_all(work_, e);
    }

private:
    bool Fail(const std::string& message) {
        message_ = message;
        return false;
    }

    bool CheckFolders() {
        std::error_code ec;
        if (!fs::is_directory(project_, ec))
            return Fail("The project folder \"" + TextOf(project_) + "\" does not exist.");
        std::string refused;
        if (Within(target_, project_))
            refused = "Selected folder can not be in the current project folder.";
        else if (Within(project_, target_))
            refused = "The web page folder can not hold the project folder.";
        else
            refused = CheckTarget(target_);
        if (refused.empty())
            return true;
        targetRefused_ = true;
        return Fail(refused);
    }

    bool ReadProject() {
        projectFile_ = TextOf(project_ / model::kProjectFileName);
        if (!model::ReadProjectFile(proj_, projectFile_, reporter_))
            return Fail(reporter_.entries.empty()
                            ? "The project file \"" + projectFile_ + "\" could not be read."
                            : reporter_.entries.front().text);
        if (proj_.Pages.empty())
            return Fail("The project has no page.");
        salt_ = o_.salt.empty() ? NewSalt() : o_.salt;
        if (salt_.empty())
            return Fail("No random salt could be made for the login hashes.");
        return true;
    }

    // The folder everything is written into before it takes the target's
    // place: beside the target, under a name nothing has.
    bool MakeWorkFolder() {
        std::error_code ec;
        // Named in plain letters whatever the target's name, so that the
        // pictures' paths inside it are plain too.
        const fs::path work = FreePlaceBeside(target_.parent_path() / ".orvexa-web", ".tmp");
        if (!work.empty() && fs::create_directory(work, ec) && !ec) {
            work_ = work;
            if (fs::create_directory(work_ / "pictures", ec) && !ec)
                return true;
        }
        return Fail("Cannot write into \"" + TextOf(target_.parent_path()) +
                    "\": " + (ec ? ec.message() : std::string("the folder cannot be made")));
    }

    // The pages, their objects, the looks actions give them and the files
    // the page opens.
    bool GatherPages() {
        pages_.resize(proj_.Pages.size());
        for (size_t i = 0; i < pages_.size(); ++i)
            if (!ReadPage(i))
                return false;
        for (WebPage& page : pages_)
            NoteLooks(page);
        for (model::TAuActions* list : {&proj_.OnStart, &proj_.OnExit})
            model::VisitActions(*list,
                                [&](TAuAction& a, const model::ActionPlace&) {
                                    if (static_cast<K>(a.Kind) == K::ShowLoginPage)
                                        loginPages_.insert(a.Param1);
                                    return false;
                                },
                                {});
        for (WebPage& page : pages_)
            page.loginChecked = LoginCheckedObjects(page);
        NoteLoginPages();
        NotePagesShownInPlace();
        PlanFiles();
        return true;
    }

    // Calls visit on every action of the project: its start and exit
    // lists and every page's lists, menus and nested lists included.
    void VisitAllActions(const model::ActionVisitor& visit) {
        model::VisitActions(proj_.OnStart, visit, {});
        model::VisitActions(proj_.OnExit, visit, {});
        for (WebPage& page : pages_) {
            RecordingReporter quiet;
            model::VisitPageActions(*page.record, visit, false, quiet);
        }
    }

    static bool ShowsPage(K kind) {
        return kind == K::GoToPage || kind == K::ShowSubPage || kind == K::ShowSubPageModal ||
               kind == K::ShowFullScreenBackground;
    }

    // Pages the menu shows only after a login: every action that shows
    // them lies in what a ShowLoginPage runs when the login passes. The
    // web page asks for that login when such a page is opened by its
    // address. A login page protects the first page its passed login
    // goes to.
    void NoteLoginPages() {
        std::map<int, int> shown, shownAfterLogin, loginOf;
        VisitAllActions([&](TAuAction& a, const model::ActionPlace&) {
            const auto kind = static_cast<K>(a.Kind);
            if (ShowsPage(kind))
                ++shown[proj_.FindPage(a.Param1)];
            if (kind != K::ShowLoginPage || proj_.FindPage(a.Param1) < 0)
                return false;
            const int login = proj_.FindPage(a.Param1);
            model::VisitActions(a.ThenActions,
                                [&](TAuAction& t, const model::ActionPlace&) {
                                    const auto then = static_cast<K>(t.Kind);
                                    const int page = proj_.FindPage(t.Param1);
                                    if (!ShowsPage(then) || page < 0)
                                        return false;
                                    ++shownAfterLogin[page];
                                    loginOf.emplace(page, login);
                                    if (then == K::GoToPage)
                                        protects_.emplace(login, page);
                                    return false;
                                },
                                {});
            return false;
        });
        for (const auto& [page, login] : loginOf)
            if (page > 0 && page != login && shownAfterLogin[page] >= shown[page])
                behindLogin_.emplace(page, login);
    }

    // A page switched in place keeps the window's size. The menu's window
    // has the size of the first page; every page its page switches reach
    // shows at that size, cut to it, as the web page shows it too.
    void NotePagesShownInPlace() {
        std::vector<std::set<size_t>> next(pages_.size());
        const int last = static_cast<int>(pages_.size()) - 1;
        for (size_t from = 0; from < pages_.size(); ++from) {
            RecordingReporter quiet;
            const int at = static_cast<int>(from);
            model::VisitPageActions(
                *pages_[from].record,
                [&](TAuAction& a, const model::ActionPlace&) {
                    const std::map<K, int> targets = {{K::GoToPage, proj_.FindPage(a.Param1)},
                                                      {K::NextPage, at + 1},
                                                      {K::PreviousPage, at - 1},
                                                      {K::FirstPage, 0},
                                                      {K::LastPage, last}};
                    auto to = targets.find(static_cast<K>(a.Kind));
                    if (to != targets.end() && to->second >= 0 && to->second <= last)
                        next[from].insert(static_cast<size_t>(to->second));
                    return false;
                },
                false, quiet);
        }
        std::vector<size_t> todo = {0};
        inMainWindow_.insert(0);
        while (!todo.empty()) {
            const size_t page = todo.back();
            todo.pop_back();
            for (size_t to : next[page])
                if (inMainWindow_.insert(to).second)
                    todo.push_back(to);
        }
    }

    bool ReadPage(size_t i) {
        WebPage& page = pages_[i];
        page.record = std::make_unique<model::TPageRecord>();
        if (!model::ReadProjectPage(proj_, static_cast<int>(i), projectFile_, *page.record,
                                    reporter_))
            return Fail(reporter_.entries.empty()
                            ? "The page \"" + proj_.Pages[i]->Name + "\" could not be read."
                            : reporter_.entries.back().text);
        page.render.index = static_cast<int>(i);
        page.render.picture = "pictures/p" + std::to_string(i) + ".png";
        page.render.picture2x = "pictures/p" + std::to_string(i) + "@2x.png";
        if (!page.record->Root)
            return true;
        const auto order = model::AccessibleOrder(*page.record->Root, true);
        page.render.objects.resize(order.size());
        page.objects.resize(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            WebObject& wo = page.objects[k];
            wo.record = order[k];
            wo.number = static_cast<int>(k) + 1;
            wo.path = model::ObjectPath(*order[k]);
            wo.id = "p" + std::to_string(i) + "o" + std::to_string(wo.number);
            wo.role = RoleOf(*order[k], model::DescribeObject(*order[k]));
            wo.render = &page.render.objects[k];
            wo.render->path = wo.path;
            page.byPath.emplace(LowerText(wo.path), k);
            page.idOf.emplace(wo.record, wo.id);
            // A slide show's pictures are painted one by one with it.
            if (order[k]->Kind() == O::SlideShow) {
                wo.render->slides.wanted = true;
                wo.render->slides.filePrefix =
                    "pictures/p" + std::to_string(i) + "-o" + std::to_string(wo.number) + "-s";
            }
        }
        return true;
    }

    // What actions do to the objects decides which looks they need.
    void NoteLooks(WebPage& page) {
        RecordingReporter quiet;
        model::VisitPageActions(
            *page.record,
            [&](TAuAction& a, const model::ActionPlace&) {
                NoteAction(page, a);
                return false;
            },
            false, quiet);
        for (WebObject& wo : page.objects) {
            if (IsHtmlControl(wo.role) || wo.role == "none" || wo.role == "panel")
                continue;
            if (HasEvents(*wo.record)) {
                AddLook(page, wo, "hover");
                AddLook(page, wo, "down");
            }
            if (!wo.record->Enabled)
                AddLook(page, wo, "disabled");
        }
    }

    void NoteAction(WebPage& page, const TAuAction& a) {
        const auto kind = static_cast<K>(a.Kind);
        if (kind == K::ShowLoginPage)
            loginPages_.insert(a.Param1);
        WebObject* obj = nullptr;
        if (const std::string* path = model::ObjectParam(a))
            obj = FindWebObject(page, *path);
        if (!obj || IsHtmlControl(obj->role))
            return;
        if (kind == K::ObjectShowText && !obj->texts.count(a.Param1)) {
            const std::string look = "t" + std::to_string(obj->texts.size() + 1);
            obj->texts[a.Param1] = look;
            AddLook(page, *obj, look).text = a.Param1;
        } else if (kind == K::ObjectShowImage && !obj->images.count(a.Param1)) {
            const std::string look = "i" + std::to_string(obj->images.size() + 1);
            obj->images[a.Param1] = look;
            AddLook(page, *obj, look).picture = a.Param1;
        } else if (kind == K::SetObjectBackColor && !obj->colors.count(a.Number)) {
            const std::string look = "c" + std::to_string(obj->colors.size() + 1);
            obj->colors[a.Number] = look;
            AddLook(page, *obj, look).color = a.Number;
        } else if (kind == K::SetObjectAlpha && model::FactsOf(obj->record->Kind()).fadeProtocol &&
                   !obj->alphas.count(a.Number)) {
            const std::string look =
                obj->alphas.empty() ? "faded" : "faded" + std::to_string(obj->alphas.size() + 1);
            obj->alphas[a.Number] = look;
            AddLook(page, *obj, look).alpha = a.Number;
        } else if (kind == K::SetObjectEnable) {
            AddLook(page, *obj, "disabled");
            if (!obj->record->Enabled)
                AddLook(page, *obj, "normal");
        } else if (kind == K::SetObjectVisible && !obj->record->Visible) {
            AddLook(page, *obj, "normal");
        }
    }

    // Only what the web page opens: the files of the actions it plays and
    // of its media and frames (a program it cannot run is left behind).
    void PlanFiles() {
        auto note = [&](TAuAction& a, const model::ActionPlace&) {
            files_.Add(ActionFile(a));
            return false;
        };
        model::VisitActions(proj_.OnStart, note, {});
        model::VisitActions(proj_.OnExit, note, {});
        for (WebPage& page : pages_) {
            RecordingReporter quiet;
            model::VisitPageActions(*page.record, note, false, quiet);
            for (const model::TMenuItem& item : page.record->MenuBarItems)
                NoteMenuFiles(item);
            for (WebObject& wo : page.objects) {
                if (!ObjectSourceSkip(*wo.record).empty() || ShowsWebAddress(*wo.record))
                    continue;
                if (const auto* m = wo.record->If<model::MediaPlayerProps>())
                    files_.Add(m->FileName);
                if (const auto* b = wo.record->If<model::BrowserProps>())
                    files_.Add(b->Location);
            }
        }
    }

    // The menu bar's lists are kept as text in the items.
    void NoteMenuFiles(const model::TMenuItem& item) {
        model::TAuActions list;
        RecordingReporter quiet;
        model::TextToActionList(item.Hint, list, quiet);
        model::VisitActions(list,
                            [&](TAuAction& a, const model::ActionPlace&) {
                                files_.Add(ActionFile(a));
                                return false;
                            },
                            {});
        for (const model::TMenuItem& sub : item.Items)
            NoteMenuFiles(sub);
    }

    bool RenderPages() {
        if (!o_.renderer)
            return true;
        const int total = static_cast<int>(pages_.size());
        for (int i = 0; i < total; ++i) {
            if (Cancelled())
                return false;
            std::string error;
            if (!o_.renderer->Render(TextOf(work_), pages_[size_t(i)].render, error))
                return Fail(error);
            if (o_.progress)
                o_.progress(i + 1, total, o_.toUtf8(proj_.Pages[size_t(i)]->Name));
        }
        return !Cancelled();
    }

    bool Cancelled() {
        if (!o_.cancelled || !o_.cancelled())
            return false;
        cancelled_ = true;
        Fail("Publishing was cancelled; \"" + TextOf(target_) + "\" was left as it was.");
        return true;
    }

    ActionResolver Resolver(WebPage* page) {
        ActionResolver r;
        r.pageIndex = [this](const std::string& name) { return proj_.FindPage(name); };
        r.toUtf8 = o_.toUtf8;
        r.fileAddress = [this](const std::string& name) { return files_.Address(name); };
        if (!page)
            return r;
        r.objectId = [page](const std::string& path) {
            WebObject* wo = FindWebObject(*page, path);
            return wo ? wo->id : std::string();
        };
        r.look = [page](const TAuAction& a) {
            WebObject* wo = FindWebObject(*page, a.Param2);
            if (!wo)
                return std::string();
            std::string look;
            if (static_cast<K>(a.Kind) == K::SetObjectBackColor ||
                static_cast<K>(a.Kind) == K::SetObjectAlpha) {
                const auto& m =
                    static_cast<K>(a.Kind) == K::SetObjectAlpha ? wo->alphas : wo->colors;
                auto it = m.find(a.Number);
                if (it != m.end())
                    look = it->second;
            } else {
                const auto& m =
                    static_cast<K>(a.Kind) == K::ObjectShowText ? wo->texts : wo->images;
                auto it = m.find(a.Param1);
                if (it != m.end())
                    look = it->second;
            }
            for (const LookRequest& l : wo->render->looks)
                if (!look.empty() && l.look == look && l.done)
                    return look;
            return std::string();
        };
        return r;
    }

    // project.js: the page description the runtime plays.
    bool WriteDescription() {
        JsonWriter w(o_.toUtf8);
        w.BeginObject();
        w.Key("format").Int(kDescriptionFormat);
        w.Key("title").Text(proj_.ApplicationTitle);
        w.Key("lang").Utf8(o_.lang);
        w.Key("first").Int(0);
        w.Key("exitPage").Int(-1);
        w.Key("closing").Utf8(kClosing);
        {
            const ActionResolver r = Resolver(nullptr);
            w.Key("onStart");
            WriteActionList(w, proj_.OnStart, r, "the project's start", projectLeftOut_);
            w.Key("onExit");
            WriteActionList(w, proj_.OnExit, r, "the project's end", projectLeftOut_);
        }
        w.Key("pages").BeginArray();
        for (size_t i = 0; i < pages_.size(); ++i)
            WritePageDescription(w, i);
        w.EndArray();
        w.EndObject();
        if (!WriteText(work_ / "project.js", "window.ORVEXA_PROJECT = " + w.str() + ";\n"))
            return Fail("Cannot write \"" + TextOf(target_ / "project.js") + "\".");
        return true;
    }

    void WritePageDescription(JsonWriter& w, size_t i) {
        WebPage& page = pages_[i];
        const model::TPageRecord& rec = *page.record;
        const ActionResolver r = Resolver(&page);
        const int fadeSteps =
            rec.Fade ? (100 + std::max(1, rec.FadeInStep) - 1) / std::max(1, rec.FadeInStep) : 0;
        const int fadeOutSteps =
            rec.Fade ? (100 + std::max(1, rec.FadeOutStep) - 1) / std::max(1, rec.FadeOutStep) : 0;
        w.BeginObject();
        w.Key("name").Text(proj_.Pages[i]->Name);
        w.Key("caption").Text(rec.Caption);
        w.Key("w").Int(page.render.width > 0 ? page.render.width : rec.Width);
        w.Key("h").Int(page.render.height > 0 ? page.render.height : rec.Height);
        w.Key("kind").Utf8(loginPages_.count(proj_.Pages[i]->Name) ? "login" : "page");
        if (auto login = behindLogin_.find(static_cast<int>(i)); login != behindLogin_.end())
            w.Key("behindLogin").Int(login->second);
        if (auto goes = protects_.find(static_cast<int>(i)); goes != protects_.end())
            w.Key("protects").Int(goes->second);
        if (o_.renderer) {
            w.Key("picture").Utf8(page.render.picture);
            w.Key("picture2x").Utf8(page.render.picture2x);
        }
        w.Key("fadeIn").Int(fadeSteps * 25);
        w.Key("fadeOut").Int(fadeOutSteps * 25);
        w.Key("onShow");
        WriteActionList(w, rec.OnShow, r, "the page (OnShow)", page.leftOut);
        w.Key("onClose");
        WriteActionList(w, rec.OnClose, r, "the page (OnClose)", page.leftOut);
        // The page's own mouse lists (a splash page that closes on a
        // click): they run for a click on the page where no object is.
        if (rec.Root) {
            static const char* const kPageEvents[2] = {"click", "dblclick"};
            w.Key("events").BeginObject();
            for (int e = 0; e < 2; ++e) {
                if (rec.Root->EventList(e).empty())
                    continue;
                w.Key(kPageEvents[e]);
                WriteActionList(w, rec.Root->EventList(e), r, "the page", page.leftOut);
            }
            w.EndObject();
        }
        w.Key("objects").BeginArray();
        for (WebObject& wo : page.objects)
            WriteObjectDescription(w, page, wo, r);
        w.EndArray();
        w.Key("menu");
        WriteMenu(w, rec.MenuBarItems, r, "the menu bar", page.leftOut);
        w.EndObject();
    }

    void WriteObjectDescription(JsonWriter& w, WebPage& page, WebObject& wo,
                                const ActionResolver& r) {
        const TAuObject& ob = *wo.record;
        const model::AccessibleFacts facts = model::DescribeObject(ob);
        int x = 0, y = 0;
        for (const TAuObject* p = &ob; p && p->Parent(); p = p->Parent()) {
            x += p->Left;
            y += p->Top;
        }
        const ObjectRender& rd = *wo.render;
        w.BeginObject();
        w.Key("id").Utf8(wo.id);
        w.Key("path").Text(wo.path);
        w.Key("kind").Utf8(model::KindName(ob.Kind()));
        w.Key("role").Utf8(wo.role);
        // Named and described as the player's screen-reader support names
        // and describes it.
        w.Key("name").Text(facts.name);
        if (!facts.description.empty())
            w.Key("description").Text(facts.description);
        w.Key("x").Int(rd.placed ? rd.x : x);
        w.Key("y").Int(rd.placed ? rd.y : y);
        w.Key("w").Int(rd.placed ? rd.w : ob.Width);
        w.Key("h").Int(rd.placed ? rd.h : ob.Height);
        bool visible = true, enabled = true;
        for (const TAuObject* p = &ob; p && p->Parent(); p = p->Parent()) {
            visible = visible && p->Visible;
            enabled = enabled && p->Enabled;
        }
        w.Key("visible").Bool(visible);
        w.Key("enabled").Bool(enabled);
        w.Key("tab").Bool(facts.hasActions || IsHtmlControl(wo.role));
        // Every look by its name, as actions name it, with its pictures.
        w.Key("looks").BeginObject();
        for (const LookRequest& l : rd.looks) {
            if (!l.done)
                continue;
            w.Key(l.look).BeginObject();
            w.Key("picture").Utf8(l.file);
            w.Key("picture2x").Utf8(TwiceFile(l.file));
            w.EndObject();
        }
        w.EndObject();
        // Radio buttons with the same parent exclude each other.
        if (ob.Kind() == O::RadioButton) {
            auto parent = page.idOf.find(ob.Parent());
            w.Key("group").Utf8(parent == page.idOf.end() ? "page" : parent->second);
        }
        if (IsHtmlControl(wo.role))
            std::visit([&](const auto& p) { WriteControlContent(w, p); }, ob.Props);
        if (page.loginChecked.count(&ob))
            WriteLoginCheck(w, ob, salt_, o_.toUtf8);
        // The file a media player plays or the page a frame shows: only
        // what lies in the menu's folder, and only web addresses.
        if (const std::string skip = ObjectSourceSkip(ob); !skip.empty()) {
            page.leftOut.push_back(std::string(model::KindName(ob.Kind())) + " " +
                                   o_.toUtf8(wo.path) + ": " + o_.toUtf8(skip) + ".");
        } else if (const auto* m = ob.If<model::MediaPlayerProps>(); m && !m->FileName.empty()) {
            w.Key("src").Utf8(files_.Address(m->FileName));
            w.Key("plays").Bool(BrowserPlaysFile(m->FileName));
        } else if (const auto* b = ob.If<model::BrowserProps>(); b && !b->Location.empty()) {
            if (ShowsWebAddress(ob))
                w.Key("src").Text(b->Location);
            else
                w.Key("src").Utf8(files_.Address(b->Location));
        }
        WriteSlideShow(w, ob, rd.slides);
        static const char* const kEvents[6] = {"click", "dblclick", "enter", "leave", "down", "up"};
        const std::string where = wo.path.empty() ? std::string("the page") : wo.path;
        w.Key("events").BeginObject();
        for (int e = 0; e < 6; ++e) {
            if (ob.EventList(e).empty())
                continue;
            w.Key(kEvents[e]);
            WriteActionList(w, ob.EventList(e), r, where, page.leftOut);
        }
        auto items = [&](const auto& list) {
            w.Key("select").BeginArray();
            for (const auto& item : list)
                WriteActionList(w, item.Actions.OnSelect, r, where, page.leftOut);
            w.EndArray();
        };
        if (const auto* lb = ob.If<model::ListBoxProps>())
            items(lb->Items);
        else if (const auto* dd = ob.If<model::DropDownListProps>())
            items(dd->Items);
        w.EndObject();
        w.EndObject();
    }

    // index.html and the runtime's script and style.
    bool WritePage() {
        std::string html = kFallbackTemplate;
        for (const RuntimeFile& f : RuntimeFiles()) {
            const std::string content(reinterpret_cast<const char*>(f.data), f.size);
            if (std::string(f.name) == "index.html") {
                html = content;
                continue;
            }
            if (!WriteText(work_ / f.name, content))
                return Fail("Cannot write \"" + TextOf(target_ / f.name) + "\".");
        }
        if (!WriteText(work_ / "index.html",
                       FillTemplate(html, o_.toUtf8(proj_.ApplicationTitle), o_.lang)))
            return Fail("Cannot write \"" + TextOf(target_ / "index.html") + "\".");
        return true;
    }

    bool CopyFiles() {
        std::string error;
        return files_.Copy(work_, error) || Fail(error);
    }

    bool WriteReport() {
        const Utf8Converter& u = o_.toUtf8;
        std::string& report = report_;
        report = "Web page folder of \"" + u(proj_.ApplicationTitle) + "\"\n";
        report += "Published from " + TextOf(project_) + "\n";
        bool copies2x = false;
        for (const WebPage& page : pages_)
            copies2x = copies2x || (o_.renderer && !page.render.twiceScale);
        if (copies2x)
            report += "The @2x pictures are copies of the 1x pictures: pages were not laid out at "
                      "twice the scale.\n";
        if (!projectLeftOut_.empty()) {
            report += "\nProject\n";
            for (const std::string& l : projectLeftOut_)
                report += "  Left out: " + l + "\n";
        }
        for (size_t i = 0; i < pages_.size(); ++i)
            report += PageReport(i);
        if (!files_.Missing().empty()) {
            report += "\nFiles named by actions but not in the project folder:\n";
            for (const std::string& m : files_.Missing())
                report += "  " + u(m) + "\n";
        }
        if (!files_.LeftOut().empty()) {
            report += "\nFiles left out of the web page folder:\n";
            for (const std::string& l : files_.LeftOut())
                report += "  " + l + "\n";
        }
        if (!WriteText(work_ / kReportFile, report))
            return Fail("Cannot write \"" + TextOf(target_ / kReportFile) + "\".");
        return true;
    }

    std::string PageReport(size_t i) const {
        const WebPage& page = pages_[i];
        std::string report =
            "\nPage " + std::to_string(i) + ": " + o_.toUtf8(proj_.Pages[i]->Name) + "\n";
        int plays = 0;
        std::vector<std::string> notes;
        for (const WebObject& wo : page.objects) {
            const std::string name = o_.toUtf8(wo.path);
            const O kind = wo.record->Kind();
            if (kind == O::SlideShow && !wo.render->slides.slides.empty()) {
                for (const std::string& n : SlideShowNotes(name, wo.render->slides))
                    notes.push_back(n);
                plays += HasEvents(*wo.record) ? 1 : 0;
                continue;
            }
            if (kind == O::FlashPlayer || kind == O::SlideShow || kind == O::ShellListView ||
                kind == O::ShellTreeView)
                notes.push_back("Shown only as a picture: " + name + " (" + model::KindName(kind) +
                                ").");
            else if (IsHtmlControl(wo.role))
                notes.push_back("Becomes " + ControlWord(wo.role) + ": " + name + " (" +
                                model::KindName(kind) + ").");
            else if (HasEvents(*wo.record))
                ++plays;
        }
        if (page.record->Fade)
            notes.push_back("The page fades in and out as in the player.");
        if (const std::string login = LoginReportLine(page, page.loginChecked, o_.toUtf8);
            !login.empty())
            notes.push_back(login);
        report += "  In the web page: the page's picture and " + std::to_string(plays) + " object" +
                  (plays == 1 ? "" : "s") + " with actions.\n";
        for (const std::string& n : InPlaceNotes(i))
            report += "  " + n + "\n";
        for (const std::string& n : notes)
            report += "  " + n + "\n";
        std::set<std::string> said;
        for (const std::string& l : page.leftOut)
            if (said.insert(l).second)
                report += "  Left out: " + l + "\n";
        return report;
    }

    // For a page the menu's window switches to that is not of the
    // window's size: it shows cut to it.
    std::vector<std::string> InPlaceNotes(size_t i) const {
        const auto [w, h] = PageSize(i);
        const auto [fw, fh] = PageSize(0);
        if (i == 0 || !inMainWindow_.count(i) || (fw == w && fh == h))
            return {};
        return {"Switched into the menu's window of \"" + o_.toUtf8(proj_.Pages[0]->Name) +
                "\", it shows at " + std::to_string(fw) + " x " + std::to_string(fh) +
                " (its own size is " + std::to_string(w) + " x " + std::to_string(h) +
                "), cut to it."};
    }

    std::pair<int, int> PageSize(size_t i) const {
        const WebPage& p = pages_[i];
        return {p.render.width > 0 ? p.render.width : p.record->Width,
                p.render.height > 0 ? p.render.height : p.record->Height};
    }

    // The list of everything written, by which the next publish knows the
    // folder as its own.
    bool WriteList() {
        std::vector<std::string> entries, links;
        std::error_code ec;
        if (!ListTree(work_, entries, links, ec))
            return Fail("Cannot list \"" + TextOf(work_) + "\": " + ec.message());
        entries.push_back(kPublishedListFile);
        std::sort(entries.begin(), entries.end());
        std::string text = std::string(kListHeader) + "\n";
        for (const std::string& e : entries)
            text += e + "\n";
        if (!WriteText(work_ / kPublishedListFile, text))
            return Fail("Cannot write \"" + TextOf(target_ / kPublishedListFile) + "\".");
        return true;
    }

    bool Replace() {
        std::string error;
        if (!ReplaceTarget(work_, target_, error))
            return Fail(error);
        done_ = true;
        return true;
    }

    const WebOptions& o_;
    const fs::path project_, target_;
    std::string projectFile_;
    model::TAuProject proj_;
    RecordingReporter reporter_;
    std::string salt_;
    fs::path work_;
    bool done_ = false, cancelled_ = false, targetRefused_ = false;
    std::vector<WebPage> pages_;
    std::set<std::string> loginPages_;
    std::map<int, int> behindLogin_; // page -> the login page shown before it
    std::map<int, int> protects_;    // login page -> the page it goes on to
    std::set<size_t> inMainWindow_;  // pages the first page's window switches to
    FilePlan files_;
    std::vector<std::string> projectLeftOut_;
    std::string report_, message_;
};

} // namespace

bool ReadPublishedList(std::string_view text, std::set<std::string>& entries) {
    entries.clear();
    bool header = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!header) {
            if (line != kListHeader)
                return false;
            header = true;
        } else if (!line.empty() && line[0] != '#') {
            entries.emplace(line);
        }
    }
    return header;
}

std::string FillTemplate(const std::string& html, const std::string& titleUtf8,
                         const std::string& lang) {
    // One pass over the template, so that a title holding "{{LANG}}" is
    // written as it is.
    const std::pair<std::string, std::string> values[] = {{"{{TITLE}}", HtmlEscape(titleUtf8)},
                                                          {"{{LANG}}", HtmlEscape(lang)}};
    std::string out;
    size_t at = 0;
    while (at < html.size()) {
        const auto* hit = std::find_if(std::begin(values), std::end(values), [&](const auto& v) {
            return html.compare(at, v.first.size(), v.first) == 0;
        });
        if (hit != std::end(values)) {
            out += hit->second;
            at += hit->first.size();
        } else {
            out += html[at++];
        }
    }
    return out;
}

WebResult PublishWebFolder(const WebOptions& options) {
    return Publication(options).Run();
}

} // namespace orv::webpub
