// The publish dialog ("Publish Project"): the launcher's file information,
// the CD icon and label, the four targets (disc or ISO image, a folder, a
// single executable, a web page folder) and the signing of the published
// program.
#pragma once

#include "publish/publish.h"

#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orv::editor {

// Messages of the dialog that no other command shows.
inline constexpr const char* kPublishCaption = "Publish Project";
inline constexpr const char* kNoBurnText = "Disc writing is not available in this build.";
inline constexpr const char* kNoFileInfoText =
    "Editing the launcher's file information is not available in this build.";

// What the dialog needs from the editor window.
struct PublishHooks {
    publish::LauncherContext launcher; // project folder, program, version, CD label
    // The project's title: the name a single-file menu is proposed under.
    std::string projectTitle;
    // The editor's save command (which also refreshes the launcher files).
    std::function<bool()> save;
    // A new CD label for the project; the editor marks the project modified.
    std::function<void(const std::string&)> setCDLabel;
    // The burning window with the project folder and the CD label; true
    // when it wrote something. Empty while that window is not in the build.
    std::function<bool(void* owner, const std::string& folder, const std::string& label)> burn;
    // The file information dialog; true when it applied changes. Empty
    // while that dialog is not in the build.
    std::function<bool(void* owner)> editFileInformation;
    // The accessibility check's warnings in the project; below zero the
    // dialog leaves its line out.
    int accessibilityWarnings = -1;
    // Opens the accessibility check window over owner.
    std::function<void(void* owner)> showAccessibility;
    // The editor's settings file, where the certificate file chosen for
    // signing is remembered; empty: nothing is remembered.
    std::string settingsFile;
};

#ifdef _WIN32
// Runs the dialog modally over owner. Returns the target that was carried
// out (0 disc, 1 folder, 2 single file, 3 web page folder), or -1 when it
// was closed without.
int ShowPublishDialog(HWND owner, PublishHooks& hooks);
#endif

} // namespace orv::editor
