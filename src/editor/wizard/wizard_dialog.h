// The project wizard's window ("Project Wizard") and its confirmation
// window: the answers are collected on eight tabbed pages and confirmed
// with their summary.
#pragma once

#include "editor/templates/template_dialog.h"
#include "editor/wizard/wizard.h"

#include <windows.h>

#include <string>

namespace orv::editor {

inline constexpr const char* kWizardCaption = "Project Wizard";

// Runs the wizard over owner, starting from the proposed folder. A page's
// template "Select..." opens the page template window on templateFolder
// (its groups) as a chooser, on the page's group, with the given hooks.
// True when the answers were accepted and confirmed; they are in answers
// then.
bool RunProjectWizard(HWND owner, const std::string& proposedFolder,
                      const std::string& templateFolder, const PageTemplateHooks& templates,
                      WizardResult& answers);

// A read-only text with OK and Cancel; true only when closed with OK.
bool ShowConfirmation(HWND owner, const std::string& caption, const std::string& text);

} // namespace orv::editor
