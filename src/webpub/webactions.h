// How each action plays in a browser: the action record written for the
// web page's runtime with its names resolved (page indices, object ids,
// file addresses, pre-rendered looks), and for those a browser cannot do,
// the reason, which the runtime skips and the report lists.
#pragma once

#include "model/actions.h"
#include "model/object.h"
#include "webpub/json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::webpub {

// Why a browser cannot do an action: reason for the page description
// ("Runs a program, which a browser cannot do."), detail for the report
// ("runs setup.exe, which a browser cannot do"). Both empty when it can.
struct SkipReason {
    std::string reason;
    std::string detail;
    bool Skipped() const { return !reason.empty(); }
};
SkipReason SkipOf(const model::TAuAction& a);
// The stored name of the project's file an action opens in the web page
// (a file action's file, or a VisitWebsite address that names a file of
// the folder); "" for none or when the action is left out.
std::string ActionFile(const model::TAuAction& a);

// Whether a stored file name runs as a program when opened.
bool IsProgramFile(const std::string& name);
// Whether a stored file name lies in the project folder (relative, no
// drive, no folder token, no way up).
bool IsProjectRelative(const std::string& name);
// A stored file name in the project folder as Windows reads it, with "/"
// between the parts: the leading "\" or ".\", every "." part and the dots
// and blanks that end a part dropped ("\docs\.\a.pdf." gives
// "docs/a.pdf", ".\" gives ""). The letters keep their case.
std::string NormalFileName(const std::string& name);
// Whether a stored file name names a project file (autorun.aru, however
// it is spelled, this menu's or another's in a folder below) or the
// project folder itself ("." ".\" "\").
bool NamesProjectFile(const std::string& name);
bool NamesProjectFolder(const std::string& name);
// A stored file name as an address relative to the web page: "/" between
// the parts, UTF-8 with everything but letters, digits, "-._~/" escaped.
std::string FileAddress(const std::string& name, const Utf8Converter& toUtf8);

// Whether an address starts with a scheme of its own ("https:",
// "javascript:"); a drive letter ("C:") is none.
bool HasScheme(const std::string& address);
// Where the web page may go: a frame shows only http: and https: pages, a
// link (VisitWebsite) also opens mailto: addresses. Anything else (script,
// data, file and unknown schemes, control characters) is refused.
enum class AddressUse { Frame, Link };
bool IsAllowedAddress(const std::string& address, AddressUse use);

// Why the web page leaves out the file of a media player or the page of a
// browser object (detail for the report, "plays C:\intro.avi, outside the
// menu's folder, which a web page cannot reach"); empty when it shows it.
std::string ObjectSourceSkip(const model::TAuObject& o);
// Whether a browser object's location is a web address (not a file).
bool ShowsWebAddress(const model::TAuObject& o);

// What the writer knows to resolve an action's names.
struct ActionResolver {
    // Where a stored file name of the project lies in the web folder, as
    // an address relative to the page; null: FileAddress of the name.
    std::function<std::string(const std::string& name)> fileAddress;
    // Index of the page of that name, or -1.
    std::function<int(const std::string& name)> pageIndex;
    // The DOM id of the object at that path on the current page, or "".
    std::function<std::string(const std::string& path)> objectId;
    // The look an ObjectShowText, ObjectShowImage, SetObjectBackColor or
    // SetObjectAlpha action shows, or "".
    std::function<std::string(const model::TAuAction& a)> look;
    Utf8Converter toUtf8 = ToValidUtf8;
};

// One line of the report for each action left out: "<Kind> of <where>:
// <detail>."
void WriteActionList(JsonWriter& w, const model::TAuActions& list, const ActionResolver& r,
                     const std::string& where, std::vector<std::string>& leftOut);
void WriteAction(JsonWriter& w, const model::TAuAction& a, const ActionResolver& r,
                 const std::string& where, std::vector<std::string>& leftOut);

// The outcome of an IfThenElse condition that is the same on every
// computer the menu plays on, or none when it depends on the computer or
// on what the user chose on the page (the web page then tests the
// selection itself, and skips what it cannot test).
std::optional<bool> ConditionAtPublish(const model::TAuAction& a);

// What a login checks on an object, as the player checks it when a login
// is submitted: the texts an Edit accepts, the "user,password" lines of a
// UserPassword, a check box or radio button that must be ticked, with the
// retry count and the messages. Written as the object's "login" member;
// nothing for an object that checks nothing. The accepted lines are not
// written as such: "hashes" holds the SHA-256 of salt + line (UTF-8, as
// lower-case hex) for each non-empty line, and "salt" the salt, so that
// the page compares the hash of what was typed.
bool ChecksLogin(const model::TAuObject& o);
void WriteLoginCheck(JsonWriter& w, const model::TAuObject& o, const std::string& salt,
                     const Utf8Converter& toUtf8);
// Whether the check holds texts a user must know (accepted texts or
// accounts), which the web page carries in its description.
bool HoldsLoginSecrets(const model::TAuObject& o);

// SHA-256 of bytes as lower-case hex.
std::string Sha256Hex(std::string_view bytes);
// A fresh random salt for the login hashes: 32 hex digits.
std::string NewSalt();

} // namespace orv::webpub
