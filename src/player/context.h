// What the player windows and the action engine share while one project
// plays: the project and its folder, the mode the program runs in, and the
// requests that outlive a single action list. Start-up creates one for the
// player and hands it to the first window; the editor creates one for its
// page host. Every window opened from a page (sub pages, login pages, the
// full-screen background) shares its opener's context, which must outlive
// them all.
#pragma once

#include "model/project.h"

#include <cstdint>
#include <string>

namespace orv::player {

class TAutoRunForm;

struct PlayerContext {
    model::TAuProject project;
    // The folder that relative file names are joined with, without a
    // trailing backslash.
    std::string projectFolder;
    // The program runs as the editor; previewFlag: the editor is showing a
    // preview, which behaves as the player.
    bool editorMode = false;
    bool previewFlag = false;
    // The time of autorun.aru when it was loaded; with checkProjectFile the
    // main window ends the run when the file changes under it.
    int64_t projectFileTime = -1;
    bool checkProjectFile = false;
    // An Exit action ran: the start list stops, and a window closes the
    // run once its list has ended.
    bool exitRequested = false;
    // The main player window and the full-screen background page, while
    // they exist.
    TAutoRunForm* mainForm = nullptr;
    TAutoRunForm* backgroundForm = nullptr;

    // Objects are laid out for editing: the editor, not previewing.
    bool DesignView() const { return editorMode && !previewFlag; }
    // The editor's preview, which closes on any key.
    bool Preview() const { return editorMode && previewFlag; }
    // autorun.aru in the project folder.
    std::string ProjectFile() const;
    // A stored file name (relative, or a folder token) as a full path.
    std::string Joined(const std::string& name) const;
};

} // namespace orv::player
