// The editor's main window: menus, shortcuts, the page tree, the design
// area showing the selected page, the status bar, and the project and page
// commands. It edits an EditorProject; the page host, a player window that
// is never shown, loads the selected page with the player's own loader.
#pragma once

#include "editor/session.h"
#include "editor/settings.h"

#include <windows.h>

#include <memory>
#include <string>

namespace orv::editor {

// Where the editor runs from.
struct EditorEnvironment {
    std::string programFolder; // holds Orvexa.ini, Tips.rtf and the guide
    std::string programPath;   // copied to projects as their launcher
    std::string ownVersion;    // the program's "FileVersion"
};

class MainForm {
public:
    // Creates the window over the project in ep (already opened or new)
    // and shows it with the first page selected.
    MainForm(EditorProject& ep, const EditorEnvironment& env);
    ~MainForm();
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    HWND Handle() const;
    // The message loop's hook: the window's shortcuts. True when msg was
    // taken as a command.
    bool PreTranslate(MSG& msg);
    // True once the window has closed.
    bool Closed() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Opens the editor window and runs the message loop until it closes.
void RunEditor(EditorProject& ep, const EditorEnvironment& env);

} // namespace orv::editor
