#include "webpub/webfolder.h"

#include "base/fsys.h"
#include "base/report.h"
#include "model/accessibility.h"
#include "model/project.h"
#include "model/references.h"
#include "webpub/webactions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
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
constexpr const char* kClosing = "The menu has ended. You can close this tab.";

// The index.html used when the program carries no template of its own.
constexpr const char* kFallbackTemplate =
    "<!DOCTYPE html>\n<html lang=\"{{LANG}}\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>{{TITLE}}</title>\n<link rel=\"stylesheet\" href=\"orvexa.css\">\n"
    "<script src=\"project.js\"></script>\n<script src=\"orvexa.js\"></script>\n"
    "</head>\n<body></body>\n</html>\n";

std::string LowerPath(const fs::path& p) {
    std::string s = p.generic_string();
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

fs::path Normal(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        p = fs::path(path);
    return p.lexically_normal();
}

// Whether inner is outer or lies inside it (ignoring ASCII case).
bool Within(const fs::path& inner, const fs::path& outer) {
    const std::string i = LowerPath(inner), o = LowerPath(outer);
    return i == o || (i.size() > o.size() && i.compare(0, o.size(), o) == 0 &&
                      (i[o.size()] == '/' || o.back() == '/'));
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::FILE* f = fsys::OpenFile(file.string(), "wb");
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
    std::map<std::string, size_t> byPath; // lower-case path -> index
    std::vector<std::string> leftOut;
    std::set<const TAuObject*> loginChecked; // objects whose login check the page runs
};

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
// web page checks them itself, so whoever opens project.js reads them.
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
    return "The login is checked in the browser: anyone who opens project.js can read the " + what +
           " it accepts (" + names + "). A web page cannot keep a secret.";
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

// Copies a file or a folder tree from the project into the web folder.
bool CopyEntry(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (fs::is_directory(from, ec)) {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        error = "Cannot copy \"" + from.string() + "\": " + ec.message();
        return false;
    }
    return true;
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
        if (fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        bool found = false;
        for (auto it = fs::directory_iterator(at, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (LowerText(it->path().filename().string()) == LowerText(part)) {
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

// Moves the finished folder into place: the old target (if any) aside
// first, then the new one in, then the old one removed.
bool MoveIntoPlace(const fs::path& temp, const fs::path& target, std::string& error) {
    std::error_code ec;
    fs::path aside;
    if (fs::exists(target, ec)) {
        aside = target;
        aside += ".old-web";
        fs::remove_all(aside, ec);
        fs::rename(target, aside, ec);
        if (ec) {
            error = "Cannot replace the folder \"" + target.string() + "\": " + ec.message();
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "Cannot write the folder \"" + target.string() + "\": " + ec.message();
        std::error_code back;
        if (!aside.empty())
            fs::rename(aside, target, back);
        return false;
    }
    if (!aside.empty())
        fs::remove_all(aside, ec);
    return true;
}

} // namespace

std::string FillTemplate(const std::string& html, const std::string& titleUtf8,
                         const std::string& lang) {
    std::string out = html;
    auto replace = [&](const std::string& key, const std::string& value) {
        for (size_t at = out.find(key); at != std::string::npos;
             at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    };
    replace("{{TITLE}}", HtmlEscape(titleUtf8));
    replace("{{LANG}}", HtmlEscape(lang));
    return out;
}

WebResult PublishWebFolder(const WebOptions& o) {
    WebResult result;
    auto fail = [&](const std::string& message) {
        result.ok = false;
        result.message = message;
        return result;
    };
    const fs::path project = Normal(o.projectFolder);
    const fs::path target = Normal(o.target);
    std::error_code ec;
    if (!fs::is_directory(project, ec))
        return fail("The project folder \"" + project.string() + "\" does not exist.");
    if (Within(target, project))
        return fail("Selected folder can not be in the current project folder.");
    if (Within(project, target))
        return fail("The web page folder can not hold the project folder.");
    if (fs::exists(target, ec)) {
        if (!fs::is_directory(target, ec))
            return fail("\"" + target.string() + "\" is a file, not a folder.");
        const bool empty = fs::is_empty(target, ec);
        if (!empty &&
            !(fs::exists(target / "project.js", ec) && fs::exists(target / "index.html", ec)))
            return fail("The folder \"" + target.string() +
                        "\" is not empty and holds no published web page.");
    }
    const std::string projectFile = (project / model::kProjectFileName).string();
    model::TAuProject proj;
    RecordingReporter reporter;
    if (!model::ReadProjectFile(proj, projectFile, reporter))
        return fail(reporter.entries.empty()
                        ? "The project file \"" + projectFile + "\" could not be read."
                        : reporter.entries.front().text);
    if (proj.Pages.empty())
        return fail("The project has no page.");

    // The folder everything is written into before it moves into place.
    fs::path temp = target;
    temp += ".tmp-web";
    fs::remove_all(temp, ec);
    if (!fs::create_directories(temp / "pictures", ec) || ec)
        return fail("Cannot write into \"" + target.parent_path().string() +
                    "\": " + (ec ? ec.message() : std::string("the folder cannot be made")));
    struct TempGuard {
        fs::path path;
        bool keep = false;
        ~TempGuard() {
            std::error_code e;
            if (!keep)
                fs::remove_all(path, e);
        }
    } guard{temp};

    // ---- the pages and their objects
    std::vector<WebPage> pages(proj.Pages.size());
    std::set<std::string> loginPages;
    for (size_t i = 0; i < pages.size(); ++i) {
        WebPage& page = pages[i];
        page.record = std::make_unique<model::TPageRecord>();
        if (!model::ReadProjectPage(proj, static_cast<int>(i), projectFile, *page.record, reporter))
            return fail(reporter.entries.empty()
                            ? "The page \"" + proj.Pages[i]->Name + "\" could not be read."
                            : reporter.entries.back().text);
        page.render.index = static_cast<int>(i);
        page.render.picture = "pictures/p" + std::to_string(i) + ".png";
        page.render.picture2x = "pictures/p" + std::to_string(i) + "@2x.png";
        if (!page.record->Root)
            continue;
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
            // A slide show's pictures are painted one by one with it.
            if (order[k]->Kind() == O::SlideShow) {
                wo.render->slides.wanted = true;
                wo.render->slides.filePrefix =
                    "pictures/p" + std::to_string(i) + "-o" + std::to_string(wo.number) + "-s";
            }
        }
    }
    // What actions do to the objects decides which looks they need.
    auto noteAction = [&](WebPage& page, const TAuAction& a) {
        const auto kind = static_cast<K>(a.Kind);
        if (kind == K::ShowLoginPage)
            loginPages.insert(a.Param1);
        WebObject* named = nullptr;
        if (const std::string* path = model::ObjectParam(a))
            named = FindWebObject(page, *path);
        if (!named || IsHtmlControl(named->role))
            return;
        WebObject* obj = named;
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
    };
    for (WebPage& page : pages) {
        RecordingReporter quiet;
        model::VisitPageActions(
            *page.record,
            [&](TAuAction& a, const model::ActionPlace&) {
                noteAction(page, a);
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
    for (model::TAuActions* list : {&proj.OnStart, &proj.OnExit})
        model::VisitActions(*list,
                            [&](TAuAction& a, const model::ActionPlace&) {
                                if (static_cast<K>(a.Kind) == K::ShowLoginPage)
                                    loginPages.insert(a.Param1);
                                return false;
                            },
                            {});

    for (WebPage& page : pages)
        page.loginChecked = LoginCheckedObjects(page);

    // ---- the pictures
    for (WebPage& page : pages) {
        if (!o.renderer)
            break;
        std::string error;
        if (!o.renderer->Render(temp.string(), page.render, error))
            return fail(error);
    }

    // ---- project.js
    JsonWriter w(o.toUtf8);
    auto pageIndex = [&](const std::string& name) { return proj.FindPage(name); };
    w.BeginObject();
    w.Key("format").Int(1);
    w.Key("title").Text(proj.ApplicationTitle);
    w.Key("lang").Utf8(o.lang);
    w.Key("first").Int(0);
    w.Key("exitPage").Int(-1);
    w.Key("closing").Utf8(kClosing);
    std::vector<std::string> projectLeftOut;
    {
        ActionResolver r{pageIndex, {}, {}, o.toUtf8};
        w.Key("onStart");
        WriteActionList(w, proj.OnStart, r, "the project's start", projectLeftOut);
        w.Key("onExit");
        WriteActionList(w, proj.OnExit, r, "the project's end", projectLeftOut);
    }
    w.Key("pages").BeginArray();
    for (size_t i = 0; i < pages.size(); ++i) {
        WebPage& page = pages[i];
        const model::TPageRecord& rec = *page.record;
        ActionResolver r;
        r.pageIndex = pageIndex;
        r.toUtf8 = o.toUtf8;
        r.objectId = [&](const std::string& path) {
            WebObject* wo = FindWebObject(page, path);
            return wo ? wo->id : std::string();
        };
        r.look = [&](const TAuAction& a) {
            WebObject* wo = FindWebObject(page, a.Param2);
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
        const int fadeSteps =
            rec.Fade ? (100 + std::max(1, rec.FadeInStep) - 1) / std::max(1, rec.FadeInStep) : 0;
        const int fadeOutSteps =
            rec.Fade ? (100 + std::max(1, rec.FadeOutStep) - 1) / std::max(1, rec.FadeOutStep) : 0;
        w.BeginObject();
        w.Key("name").Text(proj.Pages[i]->Name);
        w.Key("caption").Text(rec.Caption);
        w.Key("w").Int(page.render.width > 0 ? page.render.width : rec.Width);
        w.Key("h").Int(page.render.height > 0 ? page.render.height : rec.Height);
        w.Key("kind").Utf8(loginPages.count(proj.Pages[i]->Name) ? "login" : "page");
        if (o.renderer) {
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
        for (WebObject& wo : page.objects) {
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
            // Named and described as the player's screen-reader support
            // names and describes it.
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
            w.Key("looks").BeginObject();
            for (const LookRequest& l : rd.looks)
                if (l.done && l.look[0] != 't' && l.look[0] != 'i')
                    w.Key(l.look).Utf8(l.file);
            w.EndObject();
            w.Key("texts").BeginObject();
            for (const LookRequest& l : rd.looks)
                if (l.done && l.look[0] == 't')
                    w.Key(o.toUtf8(l.text)).Utf8(l.file);
            w.EndObject();
            w.Key("images").BeginObject();
            for (const LookRequest& l : rd.looks)
                if (l.done && l.look[0] == 'i')
                    w.Key(o.toUtf8(l.picture)).Utf8(l.file);
            w.EndObject();
            if (IsHtmlControl(wo.role))
                std::visit([&](const auto& p) { WriteControlContent(w, p); }, ob.Props);
            if (page.loginChecked.count(&ob))
                WriteLoginCheck(w, ob);
            if (const auto* m = ob.If<model::MediaPlayerProps>(); m && !m->FileName.empty())
                w.Key("src").Utf8(FileAddress(m->FileName, o.toUtf8));
            if (const auto* b = ob.If<model::BrowserProps>()) {
                if (b->BrowserType == 1)
                    w.Key("src").Text(b->Location);
                else
                    w.Key("src").Utf8(FileAddress(b->Location, o.toUtf8));
            }
            WriteSlideShow(w, ob, rd.slides);
            static const char* const kEvents[6] = {"click", "dblclick", "enter",
                                                   "leave", "down",     "up"};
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
        w.EndArray();
        w.Key("menu");
        WriteMenu(w, rec.MenuBarItems, r, "the menu bar", page.leftOut);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    if (!WriteText(temp / "project.js", "window.ORVEXA_PROJECT = " + w.str() + ";\n"))
        return fail("Cannot write \"" + (target / "project.js").string() + "\".");

    // ---- the page and the runtime
    std::string html = kFallbackTemplate;
    for (const RuntimeFile& f : RuntimeFiles()) {
        const std::string content(reinterpret_cast<const char*>(f.data), f.size);
        if (std::string(f.name) == "index.html") {
            html = content;
            continue;
        }
        if (!WriteText(temp / f.name, content))
            return fail("Cannot write \"" + (target / f.name).string() + "\".");
    }
    if (!WriteText(temp / "index.html",
                   FillTemplate(html, o.toUtf8(proj.ApplicationTitle), o.lang)))
        return fail("Cannot write \"" + (target / "index.html").string() + "\".");

    // ---- the project's files
    // Only what the web page opens: the files of the actions it plays and
    // of its media objects (a program it cannot run is left behind).
    std::vector<std::string> files;
    auto noteFile = [&](TAuAction& a, const model::ActionPlace&) {
        const auto kind = static_cast<K>(a.Kind);
        if ((kind == K::OpenRunFile || kind == K::PrintDocument || kind == K::PlaySound ||
             kind == K::ShowImage || kind == K::LaunchMedia) &&
            !SkipOf(a).Skipped())
            files.push_back(a.Param1);
        return false;
    };
    model::VisitActions(proj.OnStart, noteFile, {});
    model::VisitActions(proj.OnExit, noteFile, {});
    for (WebPage& page : pages) {
        RecordingReporter quiet;
        model::VisitPageActions(*page.record, noteFile, false, quiet);
        for (WebObject& wo : page.objects) {
            if (const auto* m = wo.record->If<model::MediaPlayerProps>())
                files.push_back(m->FileName);
            if (const auto* b = wo.record->If<model::BrowserProps>(); b && b->BrowserType != 1)
                files.push_back(b->Location);
        }
    }
    std::set<std::string> copied;
    std::vector<std::string> missingFiles;
    for (const std::string& name : files) {
        if (name.empty() || !IsProjectRelative(name) || !copied.insert(LowerText(name)).second)
            continue;
        const std::string low = LowerText(name);
        if (low == "autorun.exe" || low == "autorun.aru")
            continue;
        const fs::path from = FindInProject(project, name);
        if (from.empty()) {
            missingFiles.push_back(name);
            continue;
        }
        std::string rel = name;
        std::replace(rel.begin(), rel.end(), '\\', '/');
        while (!rel.empty() && rel[0] == '/')
            rel.erase(0, 1);
        std::string error;
        if (!CopyEntry(from, temp / fs::path(rel), error))
            return fail(error);
    }

    // ---- the report
    std::string report = "Web page folder of \"" + o.toUtf8(proj.ApplicationTitle) + "\"\n";
    report += "Published from " + project.string() + "\n";
    bool copies2x = false;
    for (const WebPage& page : pages)
        copies2x = copies2x || (o.renderer && !page.render.twiceScale);
    if (copies2x)
        report += "The @2x pictures are copies of the 1x pictures: pages were not laid out at "
                  "twice the scale.\n";
    if (!projectLeftOut.empty()) {
        report += "\nProject\n";
        for (const std::string& l : projectLeftOut)
            report += "  Left out: " + l + "\n";
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const WebPage& page = pages[i];
        report += "\nPage " + std::to_string(i) + ": " + o.toUtf8(proj.Pages[i]->Name) + "\n";
        int plays = 0;
        std::vector<std::string> notes;
        for (const WebObject& wo : page.objects) {
            const std::string name = o.toUtf8(wo.path);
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
        if (const std::string login = LoginReportLine(page, page.loginChecked, o.toUtf8);
            !login.empty())
            notes.push_back(login);
        report += "  Plays as in the player: the page's picture and " + std::to_string(plays) +
                  " object" + (plays == 1 ? "" : "s") + " with actions.\n";
        for (const std::string& n : notes)
            report += "  " + n + "\n";
        std::set<std::string> said;
        for (const std::string& l : page.leftOut)
            if (said.insert(l).second)
                report += "  Left out: " + l + "\n";
    }
    if (!missingFiles.empty()) {
        report += "\nFiles named by actions but not in the project folder:\n";
        for (const std::string& m : missingFiles)
            report += "  " + o.toUtf8(m) + "\n";
    }
    if (!WriteText(temp / kReportFile, report))
        return fail("Cannot write \"" + (target / kReportFile).string() + "\".");

    std::string error;
    if (!MoveIntoPlace(temp, target, error))
        return fail(error);
    guard.keep = true;
    result.ok = true;
    result.report = report;
    return result;
}

} // namespace orv::webpub
