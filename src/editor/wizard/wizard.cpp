#include "editor/wizard/wizard.h"

#include "base/text.h"
#include "model/actions.h"

#include <variant>

namespace orv::editor {

namespace {

// flag and number are copied into the page's action as they stand.
struct OptionalInfo {
    const char* name;    // the page's default name and caption
    const char* heading; // its heading in the summary
    int group;           // the template group its "Select..." opens on
    bool onExit;         // shown from the exit list, else the start list
    model::TAuActionKind kind;
    bool flag;
    int32_t number;
    bool exitOnFailure; // a login page that is not passed ends the program
};

// Rows follow WizardOptional's order, because every user indexes this table by that enum's value.
const OptionalInfo kOptional[kWizardOptionalCount] = {
    {"Splash Screen", "Splash Screen: ", 1, false, model::TAuActionKind::ShowSubPageModal, true,
     3000, false},
    {"Full Screen Background", "Full Screen Background: ", 2, false,
     model::TAuActionKind::ShowFullScreenBackground, false, 0, false},
    {"Agreement Page", "Agreement Page: ", 3, false, model::TAuActionKind::ShowLoginPage, false, 0,
     true},
    {"Security Page", "Security Page: ", 3, false, model::TAuActionKind::ShowLoginPage, false, 0,
     true},
    {"Exit Page", "Exit Page: ", 4, true, model::TAuActionKind::ShowSubPageModal, true, 10000,
     false},
};

model::TAuAction Action(model::TAuActionKind kind, const std::string& param1, bool flag,
                        int32_t number) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = param1;
    a.Flag = flag;
    a.Number = number;
    return a;
}

int PutTitleInto(model::TAuObject& o, const std::string& title) {
    int changed = 0;
    std::visit(
        [&](auto& props) {
            // The requires-expressions decide, for each alternative of Props, whether it has a
            // Caption or a Text; a type with both can count twice. Example: an object whose
            // Caption and Text both read kTemplateTitle adds 2.
            if constexpr (requires { props.Caption; })
                if (props.Caption == kTemplateTitle) {
                    props.Caption = title;
                    ++changed;
                }
            if constexpr (requires { props.Text; })
                if (props.Text == kTemplateTitle) {
                    props.Text = title;
                    ++changed;
                }
        },
        o.Props);
    // Recurses into the children, so objects at any depth are reached and their counts add up.
    for (const auto& child : o.Children())
        changed += PutTitleInto(*child, title);
    return changed;
}

} // namespace

int PutTitleIntoPage(model::TPageRecord& page, const std::string& title) {
    // A page with no root changes nothing and gives 0.
    return page.Root ? PutTitleInto(*page.Root, title) : 0;
}

std::string DiscLabelFromTitle(const std::string& title) {
    constexpr size_t kLabelChars = 16;
    std::string label;
    size_t chars = 0;
    // chars counts UTF-8 characters, not bytes. Example: "  My Application Title" skips the two
    // leading blanks, takes "My Application T" (16 characters), and stops when the 17th begins.
    for (size_t i = 0; i < title.size() && chars <= kLabelChars;) {
        // One character of UTF-8: its lead byte and the bytes that follow.
        size_t n = 1;
        // Continuation bytes (10xxxxxx) are grouped with their lead byte, so a multi-byte
        // character is never split.
        while (i + n < title.size() && (static_cast<unsigned char>(title[i + n]) & 0xC0) == 0x80)
            ++n;
        // Leading blanks are skipped before they count toward the 16.
        if (label.empty() && title[i] == ' ') {
            i += n;
            continue;
        }
        if (++chars > kLabelChars)
            break;
        label += title.substr(i, n);
        i += n;
    }
    // Trailing blanks, including one left where the cut fell after a space, are dropped; a title
    // of blanks alone ends empty and gets the default.
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label.empty() ? std::string("CDROM") : label;
}

std::string MakeWizardFolderText(const std::string& folder) {
    return "The project folder \"" + folder + "\" does not exist. Make it now?";
}

WizardResult DefaultWizardAnswers(const std::string& proposedFolder) {
    WizardResult w;
    w.folder = proposedFolder;
    w.title = "My Application";
    w.main = {true, "Main Page", "Main Page", ""};
    for (int i = 0; i < kWizardOptionalCount; ++i)
        w.optional[static_cast<size_t>(i)] = {false, kOptional[i].name, kOptional[i].name, ""};
    return w;
}

const char* WizardOptionalHeading(int which) {
    return kOptional[which].heading;
}

int WizardTemplateGroup(int which) {
    // -1 stands for the main page, which opens on group 0; any other value must be a
    // WizardOptional index.
    return which < 0 ? 0 : kOptional[which].group;
}

std::string CheckWizardPageNames(const WizardResult& answers, int& which) {
    // The main page goes first as -1, then the included optional pages in order, so the first of
    // each pair is exactly what which reports.
    std::vector<std::pair<int, const WizardPage*>> pages = {{-1, &answers.main}};
    for (int i = 0; i < kWizardOptionalCount; ++i)
        if (answers.optional[static_cast<size_t>(i)].include)
            pages.emplace_back(i, &answers.optional[static_cast<size_t>(i)]);
    for (size_t i = 0; i < pages.size(); ++i) {
        which = pages[i].first;
        const std::string& name = pages[i].second->name;
        if (name.empty())
            return "Please input a name for every page.";
        // Each name is compared with every earlier one, so of two equal names the later page is
        // reported.
        for (size_t j = 0; j < i; ++j)
            if (SameFileText(pages[j].second->name, name))
                return "The page name \"" + name +
                       "\" is used twice; every page needs a name of its own.";
    }
    // which is -1 when nothing is wrong.
    which = -1;
    return {};
}

std::string WizardSummary(const WizardResult& answers) {
    std::string s;
    // Lines end in CR LF because the multi-line edit that shows the summary breaks lines only
    // there.
    auto line = [&](const std::string& text) { s += text + "\r\n"; };
    auto page = [&](const WizardPage& p) {
        line("    Page Name: " + p.name);
        line("    Page Caption: " + p.caption);
        line("    Page Template: " + p.templateFile);
    };
    line("Project Options:");
    line("    ProjectFolder: " + answers.folder);
    line("    Application Title: " + answers.title);
    line("MainPage: ");
    page(answers.main);
    for (int i = 0; i < kWizardOptionalCount; ++i) {
        const WizardPage& p = answers.optional[static_cast<size_t>(i)];
        if (!p.include)
            continue;
        line(kOptional[i].heading);
        page(p);
    }
    return s;
}

bool BuildWizardProject(
    model::TAuProject& project, const WizardResult& answers,
    const std::function<bool(const std::string& file, model::TPageRecord& page)>& loadTemplate,
    Reporter& r) {
    // Pages[0] below is taken to be the page that ResetProject leaves in the new project.
    model::ResetProject(project, true);
    project.ApplicationTitle = answers.title;
    project.CDLabel = DiscLabelFromTitle(answers.title);
    model::TFormData& first = *project.Pages[0];
    first.Name = answers.main.name;
    // With no template, or when loadTemplate fails, the first page is left as ResetProject made
    // it, and no error is raised.
    if (!answers.main.templateFile.empty()) {
        auto page = model::MakeBlankPage(answers.main.caption);
        if (loadTemplate(answers.main.templateFile, *page)) {
            PutTitleIntoPage(*page, answers.title);
            if (!model::StorePageInCache(first, *page, r))
                return false;
        }
    }
    for (int i = 0; i < kWizardOptionalCount; ++i) {
        const WizardPage& p = answers.optional[static_cast<size_t>(i)];
        if (!p.include)
            continue;
        // Every included optional page is stored, even when it has no template or its template
        // fails to load: it is then blank with its caption.
        auto page = model::MakeBlankPage(p.caption);
        if (!p.templateFile.empty() && loadTemplate(p.templateFile, *page))
            PutTitleIntoPage(*page, answers.title);
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = p.name;
        // A failed store returns false with the project partly built: the pages added before it
        // stay in place.
        if (!model::StorePageInCache(*entry, *page, r))
            return false;
        project.Pages.push_back(std::move(entry));
        const OptionalInfo& info = kOptional[i];
        // Param1 is the page's name, so the action refers to the page by name; a login page also
        // gets an Exit action in its else list.
        model::TAuAction a = Action(info.kind, p.name, info.flag, info.number);
        if (info.exitOnFailure)
            a.ElseActions.push_back(Action(model::TAuActionKind::Exit, "", false, 0));
        (info.onExit ? project.OnExit : project.OnStart).push_back(std::move(a));
    }
    // Marked modified so that the new project counts as unsaved.
    project.Modified = true;
    return true;
}

} // namespace orv::editor
