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

// Whether a stored file name runs as a program when opened.
bool IsProgramFile(const std::string& name);
// Whether a stored file name lies in the project folder (relative, no
// drive, no folder token, no way up).
bool IsProjectRelative(const std::string& name);
// A stored file name as an address relative to the web page: "/" between
// the parts, UTF-8 with everything but letters, digits, "-._~/" escaped.
std::string FileAddress(const std::string& name, const Utf8Converter& toUtf8);

// What the writer knows to resolve an action's names.
struct ActionResolver {
    // Index of the page of that name, or -1.
    std::function<int(const std::string& name)> pageIndex;
    // The DOM id of the object at that path on the current page, or "".
    std::function<std::string(const std::string& path)> objectId;
    // The look an ObjectShowText, ObjectShowImage, SetObjectBackColor or
    // SetObjectAlpha action shows, or "".
    std::function<std::string(const model::TAuAction& a)> look;
    Utf8Converter toUtf8 = Cp1252ToUtf8;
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
// nothing for an object that checks nothing.
bool ChecksLogin(const model::TAuObject& o);
void WriteLoginCheck(JsonWriter& w, const model::TAuObject& o);
// Whether the check holds texts a user must know (accepted texts or
// accounts), which the web page carries readable in its description.
bool HoldsLoginSecrets(const model::TAuObject& o);

} // namespace orv::webpub
