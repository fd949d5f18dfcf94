#include "webpub/webactions.h"

#include "base/specialfolders.h"
#include "model/references.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

namespace orv::webpub {

using K = model::TAuActionKind;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without the blanks around it.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Extension(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return Lower(name.substr(dot + 1));
}

std::string FileOf(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool IsPageAction(K k) {
    return k == K::GoToPage || k == K::ShowSubPage || k == K::ShowSubPageModal ||
           k == K::ShowLoginPage || k == K::ShowFullScreenBackground;
}

bool IsFileAction(K k) {
    return k == K::OpenRunFile || k == K::PrintDocument || k == K::PlaySound || k == K::Browse ||
           k == K::ShowImage || k == K::LaunchMedia;
}

// The parts of a stored name between "\" and "/", as stored.
std::vector<std::string> RawParts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool OnlyDotsAndBlanks(const std::string& part) {
    return part.find_first_not_of(". ") == std::string::npos;
}

// Why the web page leaves out a file a stored name names, in the report's
// words ("names ..., which ..."); empty when it can carry it.
std::string FileSkip(const std::string& name, const std::string& verb) {
    if (NamesProjectFolder(name))
        return verb + " the menu's own folder (" + name +
               "), which is never copied into a web page folder";
    if (!IsProjectRelative(name))
        return verb + " " + name + ", outside the menu's folder, which a web page cannot reach";
    if (NamesProjectFile(name))
        return verb + " the project file " + name +
               ", which holds every page and login and is never copied into a web page folder";
    return "";
}

SkipReason Cannot(const std::string& what, const std::string& detail) {
    return {what + ", which a browser cannot do.", detail + ", which a browser cannot do"};
}

// The extension the player takes from a viewer condition's text: from its
// first "." up to the first blank or "(" (".pdf (Adobe Acrobat Document)"
// gives ".pdf"), or "" when it has no ".".
std::string ViewerExtensionOf(const std::string& text) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        return "";
    std::string ext = text.substr(dot);
    ext = ext.substr(0, ext.find(' '));
    return ext.substr(0, ext.find('('));
}

// File types every browser shows itself (the web page opens them in a new
// tab), whatever programs the computer has.
bool BrowserShows(const std::string& extension) {
    static const char* const kShown[] = {".txt", ".htm",  ".html", ".xml", ".pdf", ".png",
                                         ".jpg", ".jpeg", ".gif",  ".bmp", ".svg", ".webp",
                                         ".mp4", ".webm", ".ogg",  ".ogv", ".mp3", ".wav"};
    const std::string ext = Lower(extension);
    return std::any_of(std::begin(kShown), std::end(kShown),
                       [&](const char* e) { return ext == e; });
}

// A list of lines as the player splits it: at CR, LF or CR LF, a last
// line without a break included; empty lines are kept (they match
// nothing).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The accepted lines as the page compares them: the hash of salt + line
// for each line that is not empty (an empty line accepts nothing).
void WriteAccepted(JsonWriter& w, const std::vector<std::string>& accept, const std::string& salt,
                   const Utf8Converter& toUtf8) {
    w.Key("salt").Utf8(salt);
    w.Key("hashes").BeginArray();
    for (const std::string& line : accept)
        if (!line.empty())
            w.Utf8(Sha256Hex(salt + toUtf8(line)));
    w.EndArray();
}

void WriteFailureMessages(JsonWriter& w, int32_t retry, const std::string& retryMessage,
                          const std::string& retryCaption, const std::string& failedMessage,
                          const std::string& failedCaption) {
    w.Key("retry").Int(retry);
    w.Key("retryMessage").Text(retryMessage);
    w.Key("retryCaption").Text(retryCaption);
    w.Key("failedMessage").Text(failedMessage);
    w.Key("failedCaption").Text(failedCaption);
}

} // namespace

bool IsProgramFile(const std::string& name) {
    static const char* const kPrograms[] = {"exe", "bat", "com", "msi", "cmd", "pif", "scr",
                                            "vbs", "vbe", "wsf", "ps1", "reg", "lnk", "jar",
                                            "msp", "cpl", "hta", "inf", "js"};
    const std::string ext = Extension(name);
    return std::any_of(std::begin(kPrograms), std::end(kPrograms),
                       [&](const char* p) { return ext == p; });
}

bool IsProjectRelative(const std::string& stored) {
    // A leading separator names the project folder's root, as the player
    // joins it.
    const std::string name =
        !stored.empty() && (stored[0] == '\\' || stored[0] == '/') ? stored.substr(1) : stored;
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name[0] == '%' ||
        name.find(':') != std::string::npos)
        return false;
    // No way up: neither ".." nor a part of dots and blanks that Windows
    // may read as "..", such as "..." or ".. ".
    for (const std::string& part : RawParts(name))
        if (!part.empty() && part != "." && OnlyDotsAndBlanks(part))
            return false;
    return true;
}

std::string NormalFileName(const std::string& name) {
    std::string out;
    for (std::string part : RawParts(name)) {
        if (part == "." || part.empty())
            continue;
        // Windows drops the dots and blanks that end a name.
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.pop_back();
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

bool NamesProjectFile(const std::string& name) {
    if (!IsProjectRelative(name))
        return false;
    const std::string normal = Lower(NormalFileName(name));
    return normal == "autorun.aru" ||
           (normal.size() > 12 && normal.compare(normal.size() - 12, 12, "/autorun.aru") == 0);
}

bool NamesProjectFolder(const std::string& name) {
    if (name.empty())
        return false;
    for (const std::string& part : RawParts(name))
        if (!part.empty() && part != ".")
            return false;
    return true;
}

bool NamesWebSite(const std::string& address) {
    std::string start = address.substr(0, 4);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return start == "www." && address.size() > 4 && !HasScheme(address);
}

std::string WebAddress(const std::string& address) {
    return NamesWebSite(address) ? "http://" + address : address;
}

bool HasScheme(const std::string& address) {
    // A scheme is a letter, then letters, digits, "+", "-" or ".", then ":";
    // one letter before ":" is a drive.
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    for (size_t i = 1; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c == ':')
            return i > 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

bool IsAllowedAddress(const std::string& address, AddressUse use) {
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    const std::string low = Lower(address);
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        if (use == AddressUse::Frame && std::string(scheme) == "mailto:")
            continue;
        if (low.rfind(scheme, 0) == 0 && low.size() > std::string(scheme).size())
            return true;
    }
    return false;
}

bool ShowsWebAddress(const model::TAuObject& o) {
    const auto* b = o.If<model::BrowserProps>();
    return b && b->BrowserType == 1;
}

std::string ObjectSourceSkip(const model::TAuObject& o) {
    if (const auto* m = o.If<model::MediaPlayerProps>(); m && !m->FileName.empty())
        return FileSkip(m->FileName, "plays");
    const auto* b = o.If<model::BrowserProps>();
    if (!b || b->Location.empty())
        return "";
    if (b->BrowserType == 1)
        return IsAllowedAddress(b->Location, AddressUse::Frame)
                   ? ""
                   : "shows " + b->Location +
                         ", which is not an http: or https: address a web page may show";
    return FileSkip(b->Location, "shows");
}

std::string FileAddress(const std::string& name, const Utf8Converter& toUtf8) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.rfind("./", 0) == 0 || path.rfind("/", 0) == 0)
        path.erase(0, path[0] == '/' ? 1 : 2);
    const std::string utf8 = toUtf8(path);
    std::string out;
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

SkipReason SkipOf(const model::TAuAction& a) {
    const auto kind = static_cast<K>(a.Kind);
    if (a.Kind >= model::kActionKindCount)
        return {};
    switch (kind) {
    case K::OpenRunFile:
        if (IsProgramFile(a.Param1))
            return Cannot("Runs a program", "runs " + FileOf(a.Param1));
        break;
    case K::Browse:
        return Cannot("Opens a folder window",
                      "opens the folder " +
                          (a.Param1.empty() ? std::string("of the menu") : "\"" + a.Param1 + "\""));
    case K::CopyFile:
        return Cannot("Copies files to the computer", "copies files to the computer");
    case K::SetWindowState:
        return Cannot("Changes the window's state", "changes the window's state");
    case K::ApplicationMinimize:
        return Cannot("Minimizes the program", "minimizes the program");
    case K::ApplicationRestore:
        return Cannot("Restores the program's windows", "restores the program's windows");
    case K::LoadObjectFromFile:
        return Cannot("Loads an object from a file", "loads an object from " + FileOf(a.Param1));
    case K::LaunchSlideShow:
        return Cannot("Opens a slide show window", "opens a slide show window");
    case K::ObjectLoadFile:
        return Cannot("Loads a file into an object while the page plays",
                      "loads " + FileOf(a.Param1) + " into an object while the page plays");
    case K::ObjectShowText:
        if (a.Param2.rfind("StatusBar - Panel[", 0) == 0)
            return {"Changes the status bar, which the web page shows only in its picture.",
                    "changes the status bar, which the web page shows only in its picture"};
        break;
    case K::SetObjectFont:
        return Cannot("Changes an object's font while the page plays",
                      "changes an object's font while the page plays");
    case K::IfThenElse:
        // The files, folders and programs of the computer the menu plays
        // on are out of a web page's sight. A condition the player cannot
        // test either (no folder token, no extension) runs nothing in
        // both and is no loss.
        if (a.Number >= 0 && a.Number <= 3 && ParseFolderToken(a.Param1) >= 0)
            return Cannot("Looks for a file or folder on the computer",
                          "looks for " + a.Param1 + "\\" +
                              (a.Param2.rfind('\\', 0) == 0 ? a.Param2.substr(1) : a.Param2) +
                              " on the computer");
        if ((a.Number == 4 || a.Number == 5) && !ViewerExtensionOf(a.Param1).empty() &&
            !ConditionAtPublish(a))
            return Cannot("Asks which programs the computer has",
                          "asks whether the computer has a viewer for " +
                              ViewerExtensionOf(a.Param1) + " files");
        break;
    default:
        break;
    }
    const std::string address = Trimmed(a.Param1);
    if (kind == K::VisitWebsite && HasScheme(address) &&
        !IsAllowedAddress(address, AddressUse::Link))
        return {"Opens an address that is not http:, https: or mailto:, which a web page does not "
                "follow.",
                "opens " + a.Param1 +
                    ", which is not an http:, https: or mailto: address a web page may follow"};
    const bool namesFile = IsFileAction(kind) || (kind == K::VisitWebsite && !HasScheme(address) &&
                                                  !NamesWebSite(address));
    if (namesFile && !a.Param1.empty()) {
        const std::string detail = FileSkip(a.Param1, "names");
        if (NamesProjectFolder(a.Param1))
            return {"Names the menu's own folder, which a web page folder never holds.", detail};
        if (!IsProjectRelative(a.Param1))
            return {"Names a file outside the menu's folder, which a web page cannot reach.",
                    detail};
        if (NamesProjectFile(a.Param1))
            return {"Names the project file, which a web page folder never holds.", detail};
    }
    return {};
}

std::string ActionFile(const model::TAuAction& a) {
    const auto kind = static_cast<K>(a.Kind);
    if (a.Kind >= model::kActionKindCount || a.Param1.empty() || SkipOf(a).Skipped())
        return "";
    const std::string address = Trimmed(a.Param1);
    if (IsFileAction(kind) ||
        (kind == K::VisitWebsite && !HasScheme(address) && !NamesWebSite(address)))
        return a.Param1;
    return "";
}

bool BrowserShowsFile(const std::string& name) {
    return BrowserShows("." + Extension(name));
}

bool BrowserPlaysFile(const std::string& name) {
    static const char* const kPlayed[] = {"mp4", "webm", "ogg", "ogv", "oga", "mp3", "wav"};
    const std::string ext = Extension(name);
    return std::any_of(std::begin(kPlayed), std::end(kPlayed),
                       [&](const char* e) { return ext == e; });
}

void WriteActionList(JsonWriter& w, const model::TAuActions& list, const ActionResolver& r,
                     const std::string& where, std::vector<std::string>& leftOut) {
    w.BeginArray();
    for (const model::TAuAction& a : list)
        WriteAction(w, a, r, where, leftOut);
    w.EndArray();
}

void WriteAction(JsonWriter& w, const model::TAuAction& a, const ActionResolver& r,
                 const std::string& where, std::vector<std::string>& leftOut) {
    const auto kind = static_cast<K>(a.Kind);
    const std::string name = model::ActionKindName(a.Kind);
    w.BeginObject();
    w.Key("kind").Utf8(name);
    w.Key("p1").Text(a.Param1);
    w.Key("p2").Text(a.Param2);
    w.Key("p3").Text(a.Param3);
    w.Key("flag").Bool(a.Flag);
    w.Key("number").Int(a.Number);
    if (IsPageAction(kind))
        w.Key("page").Int(r.pageIndex ? r.pageIndex(a.Param1) : -1);
    if (const std::string* path = model::ObjectParam(a); path && r.objectId) {
        const std::string id = r.objectId(*path);
        if (!id.empty())
            w.Key("target").Utf8(id);
    }
    const SkipReason skip = SkipOf(a);
    if (!skip.Skipped()) {
        if (const std::string file = ActionFile(a); !file.empty()) {
            w.Key("href").Utf8(r.fileAddress ? r.fileAddress(file) : FileAddress(file, r.toUtf8));
            // A file the browser cannot show is saved rather than opened.
            if (IsFileAction(kind))
                w.Key("download").Bool(!BrowserShowsFile(file));
        } else if (kind == K::VisitWebsite && !a.Param1.empty())
            w.Key("href").Text(WebAddress(Trimmed(a.Param1)));
        else if (kind == K::SendEmail)
            w.Key("href").Text(a.Param1.rfind("mailto:", 0) == 0 ? a.Param1 : "mailto:" + a.Param1);
    }
    if ((kind == K::ObjectShowText || kind == K::ObjectShowImage || kind == K::SetObjectBackColor ||
         kind == K::SetObjectAlpha) &&
        r.look) {
        const std::string look = r.look(a);
        if (!look.empty())
            w.Key("look").Utf8(look);
    }
    if (kind == K::IfThenElse) {
        if (const std::optional<bool> known = ConditionAtPublish(a))
            w.Key("result").Bool(*known);
    }
    if (kind == K::IfThenElse || kind == K::ShowMessage || kind == K::ShowLoginPage ||
        kind == K::SubmitLogin) {
        w.Key("then");
        WriteActionList(w, a.ThenActions, r, where, leftOut);
        w.Key("else");
        WriteActionList(w, a.ElseActions, r, where, leftOut);
    }
    if (skip.Skipped()) {
        w.Key("skip").Utf8(skip.reason);
        leftOut.push_back(name + " of " + r.toUtf8(where) + ": " + r.toUtf8(skip.detail) + ".");
    }
    w.EndObject();
}

std::optional<bool> ConditionAtPublish(const model::TAuAction& a) {
    // The player runs on Windows 7 or later only, where "Windows 2000 or
    // later", "Windows XP or later" and "Windows Vista or later" all hold.
    if (a.Number >= 6 && a.Number <= 8)
        return true;
    // Whether there is a viewer for a file type: the browser is the viewer
    // of the types it shows.
    if ((a.Number == 4 || a.Number == 5) && BrowserShows(ViewerExtensionOf(a.Param1)))
        return a.Number == 4;
    return std::nullopt;
}

bool ChecksLogin(const model::TAuObject& o) {
    if (const auto* e = o.If<model::EditProps>())
        return !e->NeedInputText.empty();
    if (const auto* u = o.If<model::UserPasswordProps>())
        return !u->UserList.empty();
    if (const auto* c = o.If<model::CheckBoxProps>())
        return c->NeedCheck;
    if (const auto* r = o.If<model::RadioButtonProps>())
        return r->NeedCheck;
    return false;
}

bool HoldsLoginSecrets(const model::TAuObject& o) {
    return ChecksLogin(o) && (o.Kind() == model::TAuObjectKind::Edit ||
                              o.Kind() == model::TAuObjectKind::UserPassword);
}

void WriteLoginCheck(JsonWriter& w, const model::TAuObject& o, const std::string& salt,
                     const Utf8Converter& toUtf8) {
    if (!ChecksLogin(o))
        return;
    w.Key("login").BeginObject();
    if (const auto* e = o.If<model::EditProps>()) {
        WriteAccepted(w, Lines(e->NeedInputText), salt, toUtf8);
        WriteFailureMessages(w, e->AllowRetry, e->RetryMessage, e->RetryCaption, e->FailedMessage,
                             e->FailedCaption);
    } else if (const auto* u = o.If<model::UserPasswordProps>()) {
        WriteAccepted(w, Lines(u->UserList), salt, toUtf8);
        WriteFailureMessages(w, u->AllowRetry, u->RetryMessage, u->RetryCaption, u->FailedMessage,
                             u->FailedCaption);
    } else {
        const model::CheckBoxProps* c = o.If<model::CheckBoxProps>();
        if (!c)
            c = o.If<model::RadioButtonProps>();
        w.Key("needCheck").Bool(true);
        w.Key("needCheckMessage").Text(c->NeedCheckMessage);
        w.Key("needCheckCaption").Text(c->NeedCheckCaption);
    }
    w.EndObject();
}

std::string Sha256Hex(std::string_view bytes) {
    static const char* const kHex = "0123456789abcdef";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string out;
    for (unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string NewSalt() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return "";
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

} // namespace orv::webpub
