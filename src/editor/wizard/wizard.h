// The project wizard's answers and what the editor makes of them, without
// a window: the defaults of a run, the checks of the page names, the summary
// shown for confirmation, and the new project with its optional pages and
// the start and exit actions that show them.
#pragma once

#include "base/report.h"
#include "model/project.h"

#include <array>
#include <functional>
#include <string>

namespace orv::editor {

// The optional pages, in the order the wizard shows and builds them.
enum WizardOptional { kSplashPage, kBackgroundPage, kAgreementPage, kSecurityPage, kExitPage };
inline constexpr int kWizardOptionalCount = 5;

struct WizardPage {
    bool include = false;
    std::string name, caption;
    std::string templateFile; // full path of a page template, empty for a blank page
};

struct WizardResult {
    std::string folder; // as typed
    std::string title;
    WizardPage main; // always included
    std::array<WizardPage, kWizardOptionalCount> optional;
};

// A run's starting answers: the proposed folder, "My Application", and each
// page named and captioned as its own heading, no optional page included.
WizardResult DefaultWizardAnswers(const std::string& proposedFolder);

// The summary's heading of an optional page ("Splash Screen: ", ...).
const char* WizardOptionalHeading(int which);
// The template group the page's "Select..." opens on.
int WizardTemplateGroup(int which);

// Refuses page names that would make two pages one: an empty name, or one
// equal (letter case ignored) to another included page's. Returns the
// message to show, or empty when the names are fine; which is set to the
// page at fault (-1 the main page, else the optional page's index).
std::string CheckWizardPageNames(const WizardResult& answers, int& which);

// The confirmation text, every line ended by CR LF.
std::string WizardSummary(const WizardResult& answers);

// The title the starter templates show until the application's own is
// put in.
inline constexpr const char* kTemplateTitle = "My Application";
// Puts title into every text of page (objects at any depth) that reads
// the templates' stand-in kTemplateTitle; returns how many were changed.
int PutTitleIntoPage(model::TPageRecord& page, const std::string& title);

// The disc label a new project gets from its title: the title cut to the
// 16 characters a disc's label holds (blanks around it dropped), or
// "CDROM" when the title is empty.
std::string DiscLabelFromTitle(const std::string& title);

// The question when the project folder typed in the wizard is missing.
std::string MakeWizardFolderText(const std::string& folder);

// Makes the project from the answers: a new project whose first page is the
// main page, then each included optional page appended with its action in
// the start or exit list. loadTemplate reads a page template into a page
// (keeping that page's caption); a template that fails leaves the page
// blank. A template's stand-in title becomes the application title, and
// the title gives the disc label. False when a page could not be
// stored.
bool BuildWizardProject(
    model::TAuProject& project, const WizardResult& answers,
    const std::function<bool(const std::string& file, model::TPageRecord& page)>& loadTemplate,
    Reporter& r);

} // namespace orv::editor
