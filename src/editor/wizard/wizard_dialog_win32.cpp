/*
 * Runs the project wizard as a modal window of eight tabbed pages, followed by a confirmation
 * window that shows the summary. WizardWindow builds every page's controls up front and records
 * them per page in controls_. ShowPage hides every page but the current one; the tab control and
 * the Back and Next buttons both go through it, and CheckFolder guards the way off the first page.
 * The answers are read from the controls only in Collect, when Finish is pressed, and are then
 * checked (folder, page names, existing project file) before the summary is confirmed. End sets
 * done_ and accepted_; RunModal's loop then ends and destroys the window, and Run copies the
 * answers out.
 */
#include "editor/wizard/wizard_dialog.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/layout.h"
#include "win/modal.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <commctrl.h>

#include <cstdlib>
#include <vector>

namespace orv::editor {

namespace {

// Each class is registered with its window procedure just before its window is made.
constexpr const wchar_t* kWizardClass = L"OrvexaProjectWizard";
constexpr const wchar_t* kConfirmClass = L"OrvexaConfirmForm";
// Page 0 holds the project options, pages 1 to 6 hold the main page and the five optional pages in
// WizardOptional order, and page 7 is the finish page.
constexpr int kPageCount = 8;

// A page control's id is kIdPageBase + page * 20 + offset, and every offset, including 10 to 12
// for the labels, stays below 20, so Command can recover both parts. Example: page 3 with
// kOffSelect (4) gives 1000 + 60 + 4 = 1064; 64 / 20 = 3 and 64 % 20 = 4.
enum : int {
    kIdTabs = 800,
    kIdBack,
    kIdNext,
    kIdFinish,
    kIdFolder = 900,
    kIdSelectFolder,
    kIdTitle,
    kIdPageBase = 1000, // + page * 20 + one of the offsets below
    kOffInclude = 0,
    kOffName,
    kOffCaption,
    kOffTemplate,
    kOffSelect,
    kOffBlank,
};

// Indexed by page 0 to 7; Build uses each entry both as the tab's text and as the page's heading.
const char* const kTabs[kPageCount] = {
    "Project Options", "Main Page", "Splash Screen", "Full Screen Background",
    "Agreement",       "Security",  "Exit Page",     "Finish"};
const char* const kSteps[kPageCount] = {"Step 1", "Step 2", "Step 3", "Step 4",
                                        "Step 5", "Step 6", "Step 7", "Finish"};
// Name and caption labels of pages 1..6.
const char* const kNameLabels[6] = {
    "Main Page Name:",      "Splash Screen Page Name:", "Full Screen Background Page Name:",
    "Agreement Page Name:", "Security Page Name:",      "Exit Page Name:"};
// These label tables are indexed by page - 1 for pages 1 to 6; kIncludes[0] is never read, because
// the main page has no include box.
const char* const kCaptionLabels[6] = {
    "Main Page Caption:",      "Splash Screen Page Caption:", "Full Screen Background Caption:",
    "Agreement Page Caption:", "Security Page Caption:",      "Exit Page Caption:"};
const char* const kIncludes[6] = {"",
                                  "Include Splash Screen Page",
                                  "Include Full Screen Background Page",
                                  "Include Agreement Page",
                                  "Include Security Page",
                                  "Include Exit Page"};
const char* const kTexts[kPageCount] = {
    "Choose the folder that will hold the project and the title of the application.",
    "The main page is the first page the menu shows.",
    "A splash screen is shown for a moment when the menu starts, by a ShowSubPageModal action "
    "in the project's OnStart list.",
    "A full screen background covers the desktop behind the menu, shown by a "
    "ShowFullScreenBackground action in the project's OnStart list.",
    "An agreement page asks the user to accept terms before the menu opens, shown by a "
    "ShowLoginPage action in the project's OnStart list.",
    "A security page asks for a password before the menu opens, shown by a ShowLoginPage action "
    "in the project's OnStart list.",
    "An exit page is shown when the menu closes, by a ShowSubPageModal action in the project's "
    "OnExit list.",
    "Press Finish to create the project. You can change everything later in the editor."};

// The modal loop shared by both windows: owner disabled while it runs.
void RunModal(HWND owner, HWND hwnd, const bool& done) {
    // done is read by reference, so End or ConfirmProc setting it ends the loop; the window is
    // destroyed afterwards, so callers read their results from their own state, not from the
    // window.
    win::RunModalLoop(
        hwnd, owner, [&done] { return done; }, [hwnd] { UpdateWindow(hwnd); });
    DestroyWindow(hwnd);
}

// A modal window at no size: the layout sizes it to its contents.
HWND CreateModalWindow(const wchar_t* cls, const std::string& caption, HWND owner, void* self) {
    // The window starts at zero size at the origin and is sized later by the layout.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    HWND hwnd =
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls, win::Widen(caption).c_str(),
                        style, 0, 0, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), self);
    if (hwnd)
        win::layout::Prepare(hwnd);
    return hwnd;
}

// The room a tab control's row of tabs needs, in dialog units of the
// window's font, rounded up: its height, and the width of all its tabs.
SIZE TabRowDlu(HWND tabs, const win::layout::Metrics& m) {
    // The tab control gets a trial size from the metrics so that TabCtrl_AdjustRect and the last
    // tab's rectangle are measured on a real size; area.top is then the height of the tab row in
    // pixels.
    SetWindowPos(tabs, nullptr, 0, 0, m.X(200), m.Y(100), SWP_NOZORDER | SWP_NOACTIVATE);
    RECT area{0, 0, m.X(200), m.Y(100)};
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    RECT last{};
    TabCtrl_GetItemRect(tabs, TabCtrl_GetItemCount(tabs) - 1, &last);
    // Pixels become dialog units with the 4/charWidth and 8/charHeight ratios, rounded up. The
    // width is the last tab's right edge plus a small margin. Example: area.top 21 and charHeight
    // 16 give (168 + 15) / 16 = 11 units.
    return SIZE{(static_cast<int>(last.right) + m.Px(4)) * 4 / m.charWidth + 1,
                (static_cast<int>(area.top) * 8 + m.charHeight - 1) / m.charHeight};
}

std::string Text(HWND hwnd, int id) {
    HWND c = GetDlgItem(hwnd, id);
    int n = GetWindowTextLengthW(c);
    // The buffer holds n + 1 characters for the terminating null and is cut back to n afterwards.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(c, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return win::Narrow(s);
}

class WizardWindow {
public:
    WizardWindow(std::string templateFolder, const PageTemplateHooks& templateHooks)
        : templateFolder_(std::move(templateFolder)), templateHooks_(templateHooks) {}
    // Only the bold font is freed here; the window and its children are destroyed by RunModal.
    ~WizardWindow() {
        if (bold_)
            DeleteObject(bold_);
    }

    // answers_ gets its defaults before Build, because Build fills the edit boxes from answers_;
    // the caller's answers change only when the wizard is accepted.
    bool Run(HWND owner, const std::string& proposedFolder, WizardResult& answers) {
        win::layout::RegisterDialogClass(kWizardClass, Proc);
        hwnd_ = CreateModalWindow(kWizardClass, kWizardCaption, owner, this);
        if (!hwnd_)
            return false;
        answers_ = DefaultWizardAnswers(proposedFolder);
        Build();
        ShowPage(0);
        win::layout::CenterOn(hwnd_, owner);
        RunModal(owner, hwnd_, done_);
        if (accepted_)
            answers = answers_;
        return accepted_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        // Until the window's self is attached, every message goes to DefWindowProcW.
        auto* self = win::WindowSelf<WizardWindow>(hwnd, msg, lp);
        if (self) {
            if (msg == WM_COMMAND) {
                self->Command(LOWORD(wp));
                return 0;
            }
            // By the time TCN_SELCHANGE arrives, the tab control has already moved its selection;
            // when CheckFolder fails, it has called ShowPage(0), which puts the selection back on
            // the first tab.
            if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE) {
                int page = TabCtrl_GetCurSel(reinterpret_cast<NMHDR*>(lp)->hwndFrom);
                // Leaving the first page needs a project folder that exists.
                if (self->page_ == 0 && page != 0 && !self->CheckFolder())
                    return 0;
                self->ShowPage(page);
                return 0;
            }
            // The close box counts as Cancel.
            if (msg == WM_CLOSE) {
                self->End(false);
                return 0;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    // Every control made through Add is recorded under its page, which is how ShowPage shows and
    // hides whole pages.
    HWND Add(int page, const wchar_t* cls, const std::string& text, DWORD style, int id = 0,
             DWORD exStyle = 0) {
        HWND c = win::layout::MakeChild(hwnd_, cls, text, style, exStyle, id);
        controls_[static_cast<size_t>(page)].push_back(c);
        return c;
    }

    static int Id(int page, int offset) { return kIdPageBase + page * 20 + offset; }

    // The bold font of the pages' headings, from the window's font at its
    // resolution.
    void MakeBold() {
        // The previous font is deleted before it is replaced, and each heading is given the new
        // one with a redraw.
        if (bold_)
            DeleteObject(bold_);
        LOGFONTW lf{};
        GetObjectW(win::layout::MetricsOf(hwnd_).font, sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        bold_ = CreateFontIndirectW(&lf);
        boldDpi_ = win::layout::MetricsOf(hwnd_).dpi;
        for (HWND head : heads_)
            SendMessageW(head, WM_SETFONT, reinterpret_cast<WPARAM>(bold_), TRUE);
    }

    // At a new resolution the headings take the bold font at it.
    void FollowDpi(const win::layout::Metrics& m) {
        // The resolution is compared with the one the bold font was made at; after a new font the
        // layout is redone, because the headings' sizes change.
        if (m.dpi == boldDpi_)
            return;
        MakeBold();
        win::layout::Relayout(hwnd_);
    }

    void Build() {
        namespace lay = win::layout;
        const lay::Metrics m = lay::MetricsOf(hwnd_);
        // The tab control is made with MakeChild rather than Add, so it belongs to no page and
        // stays visible on every one.
        HWND tabs = lay::MakeChild(hwnd_, WC_TABCONTROLW, "", WS_TABSTOP, 0, kIdTabs);
        for (int i = 0; i < kPageCount; ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            std::wstring t = win::Widen(kTabs[i]);
            item.pszText = t.data();
            TabCtrl_InsertItem(tabs, i, &item);
        }
        const SIZE tabRow = TabRowDlu(tabs, m);
        // Each page: its step beside its heading, its text and its fields.
        std::vector<lay::Item> pages;
        std::vector<std::vector<lay::Item>> fields(kPageCount);
        std::vector<HWND> steps;
        // The headings go into heads_ before MakeBold runs, so they all receive the bold font.
        for (int p = 0; p < kPageCount; ++p) {
            steps.push_back(Add(p, L"STATIC", kSteps[p], SS_CENTER | SS_SUNKEN));
            heads_.push_back(Add(p, L"STATIC", kTabs[p], SS_LEFT));
            fields[static_cast<size_t>(p)].push_back(heads_.back());
            fields[static_cast<size_t>(p)].push_back(
                lay::Item(Add(p, L"STATIC", kTexts[p], SS_LEFT)).Wrap(72));
            fields[static_cast<size_t>(p)].push_back(lay::Gap(2));
        }
        // Called only once every page's heading exists.
        MakeBold();
        // Project options.
        HWND folderLabel = Add(0, L"STATIC", "Project Folder:", SS_LEFT);
        HWND folder = Add(0, L"EDIT", answers_.folder, WS_TABSTOP | ES_AUTOHSCROLL, kIdFolder,
                          WS_EX_CLIENTEDGE);
        HWND selectFolder =
            Add(0, L"BUTTON", "&Select...", WS_TABSTOP | BS_PUSHBUTTON, kIdSelectFolder);
        HWND titleLabel = Add(0, L"STATIC", "Application Title:", SS_LEFT);
        HWND title = Add(0, L"EDIT", answers_.title, WS_TABSTOP | ES_AUTOHSCROLL, kIdTitle,
                         WS_EX_CLIENTEDGE);
        fields[0].insert(
            fields[0].end(),
            {lay::Column({folderLabel,
                          lay::Row({lay::Item(folder).Chars(40).GrowX(), selectFolder}),
                          lay::Gap(2), titleLabel, lay::Item(title).Chars(40)},
                         2)});
        // The pages.
        for (int p = 1; p <= 6; ++p) {
            const WizardPage& page = PageAnswers(p);
            auto& f = fields[static_cast<size_t>(p)];
            // The main page has no include box; Collect counts it as included whatever the state.
            if (p > 1)
                f.push_back(Add(p, L"BUTTON", kIncludes[p - 1], WS_TABSTOP | BS_AUTOCHECKBOX,
                                Id(p, kOffInclude)));
            // The labels use the fixed offsets 10, 11 and 12 so that FollowInclude can enable and
            // disable them along with the fields.
            HWND nameLabel = Add(p, L"STATIC", kNameLabels[p - 1], SS_LEFT, Id(p, 10));
            HWND name = Add(p, L"EDIT", page.name, WS_TABSTOP | ES_AUTOHSCROLL, Id(p, kOffName),
                            WS_EX_CLIENTEDGE);
            HWND captionLabel = Add(p, L"STATIC", kCaptionLabels[p - 1], SS_LEFT, Id(p, 11));
            HWND caption = Add(p, L"EDIT", page.caption, WS_TABSTOP | ES_AUTOHSCROLL,
                               Id(p, kOffCaption), WS_EX_CLIENTEDGE);
            HWND templateLabel = Add(p, L"STATIC", "Page Template:", SS_LEFT, Id(p, 12));
            // SS_PATHELLIPSIS shortens a long path inside the box, and SS_NOPREFIX keeps an '&' in
            // a path from being drawn as an accelerator. The box's text is the chosen template,
            // which Collect reads back.
            HWND chosen = Add(p, L"STATIC", "", SS_LEFT | SS_SUNKEN | SS_PATHELLIPSIS | SS_NOPREFIX,
                              Id(p, kOffTemplate));
            HWND select =
                Add(p, L"BUTTON", "Select...", WS_TABSTOP | BS_PUSHBUTTON, Id(p, kOffSelect));
            HWND blank = Add(p, L"BUTTON", "Blank", WS_TABSTOP | BS_PUSHBUTTON, Id(p, kOffBlank));
            // The chosen template's path is cut with an ellipsis in the
            // room left beside the buttons.
            f.push_back(
                lay::Column({nameLabel, lay::Item(name).Chars(40), lay::Gap(2), captionLabel,
                             lay::Item(caption).Chars(40), lay::Gap(2), templateLabel,
                             lay::Row({lay::Item(chosen).MinDlu(80, 12).GrowX(), select, blank})},
                            2));
            // The include boxes are created unchecked, so each optional page's fields start
            // disabled, matching the defaults' include of false.
            if (p > 1)
                FollowInclude(p);
        }
        // Each page is a row: its step box, with a minimum width and stretched down, beside its
        // fields, which take the remaining width.
        for (int p = 0; p < kPageCount; ++p)
            pages.push_back(
                lay::Row({lay::Item(steps[static_cast<size_t>(p)]).MinDlu(64, 0).GrowY(),
                          lay::Column(fields[static_cast<size_t>(p)]).GrowX()},
                         8));
        // The tab control lies under the pages' controls, which sit in its
        // page area below its row of tabs.
        SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HWND back =
            lay::MakeChild(hwnd_, L"BUTTON", "< &Back", WS_TABSTOP | BS_PUSHBUTTON, 0, kIdBack);
        HWND next =
            lay::MakeChild(hwnd_, L"BUTTON", "&Next >", WS_TABSTOP | BS_PUSHBUTTON, 0, kIdNext);
        HWND finish = lay::MakeChild(hwnd_, L"BUTTON", "&Finish", WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                     kIdFinish);
        HWND cancel =
            lay::MakeChild(hwnd_, L"BUTTON", "&Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL);
        // The page area leaves the tab row's height on top and margins around it, so the pages sit
        // inside the tab control's page area. Stack lays all pages over the same space, since only
        // one is shown at a time.
        lay::Item pageArea = lay::Column(
            {lay::Gap(tabRow.cy),
             lay::Row({lay::Gap(6), lay::Stack(pages).Grow(), lay::Gap(6)}, 0).Grow(), lay::Gap(6)},
            0);
        // The tab control and the page area are stacked over one rectangle; the tab control's
        // minimum width is the tab row's width, so every tab fits.
        lay::Item root =
            lay::Column({lay::Stack({lay::Item(tabs).MinDlu(tabRow.cx, 0).Grow(), pageArea}).Grow(),
                         lay::Buttons({back, next, finish, cancel})},
                        6);
        lay::Options options;
        // The layout calls back when the metrics change; FollowDpi remakes the bold font at the
        // new resolution.
        options.changed = [this](const lay::Metrics& now) { FollowDpi(now); };
        lay::Attach(hwnd_, root, options);
    }

    WizardPage& PageAnswers(int p) {
        // Page 1 maps to the main answers and pages 2 to 6 map to optional[p - 2]; p must be
        // between 1 and 6.
        return p == 1 ? answers_.main : answers_.optional[static_cast<size_t>(p - 2)];
    }

    // The include box of page p enables the page's fields.
    void FollowInclude(int p) {
        bool on = IsDlgButtonChecked(hwnd_, Id(p, kOffInclude)) == BST_CHECKED;
        for (int off : {int(kOffName), int(kOffCaption), int(kOffTemplate), int(kOffSelect),
                        int(kOffBlank), 10, 11, 12})
            EnableWindow(GetDlgItem(hwnd_, Id(p, off)), on);
    }

    // The tab selection is set here as well, so moves made by code (Back, Next, CheckFolder,
    // Finish) keep the tab row in step with the page shown.
    void ShowPage(int page) {
        page_ = page;
        TabCtrl_SetCurSel(GetDlgItem(hwnd_, kIdTabs), page);
        for (int p = 0; p < kPageCount; ++p)
            for (HWND c : controls_[static_cast<size_t>(p)])
                ShowWindow(c, p == page ? SW_SHOW : SW_HIDE);
        // Back is disabled on the first page and Next on the last.
        EnableWindow(GetDlgItem(hwnd_, kIdBack), page > 0);
        EnableWindow(GetDlgItem(hwnd_, kIdNext), page < kPageCount - 1);
        Snapshot();
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of each page as it is shown.
    void Snapshot() { win::WriteWindowSnapshot(hwnd_, "wizard-" + std::to_string(page_) + ".png"); }

    void Command(int id) {
        if (id == kIdBack && page_ > 0)
            ShowPage(page_ - 1);
        else if (id == kIdNext && page_ < kPageCount - 1) {
            // Same guard as for a change of tab: the first page is left only with a folder.
            if (page_ == 0 && !CheckFolder())
                return;
            ShowPage(page_ + 1);
        } else if (id == kIdFinish)
            Finish();
        else if (id == IDCANCEL)
            End(false);
        else if (id == kIdSelectFolder) {
            std::string folder = Text(hwnd_, kIdFolder);
            // The folder box's text is handed to the browser, and the box is rewritten only when a
            // non-empty folder comes back.
            if (win::UI().BrowseForFolder("Select Project Folder", "", folder) && !folder.empty())
                SetDlgItemTextW(hwnd_, kIdFolder, win::Widen(folder).c_str());
        } else if (id >= kIdPageBase) {
            // Only page control ids reach this branch, because the tab, button and option ids are
            // all below kIdPageBase.
            int p = (id - kIdPageBase) / 20, off = (id - kIdPageBase) % 20;
            if (off == kOffInclude)
                FollowInclude(p);
            else if (off == kOffBlank)
                SetDlgItemTextW(hwnd_, Id(p, kOffTemplate), L"");
            else if (off == kOffSelect) {
                // Page 1 passes -1 for the main page, and pages 2 to 6 pass the optional index p -
                // 2, the same mapping as PageAnswers.
                int group = WizardTemplateGroup(p == 1 ? -1 : p - 2);
                std::string path =
                    ShowPageTemplates(hwnd_, false, group, templateFolder_, templateHooks_);
                // An empty path, meaning nothing was chosen, leaves the current choice as it was.
                if (!path.empty())
                    SetDlgItemTextW(hwnd_, Id(p, kOffTemplate), win::Widen(path).c_str());
            }
        }
    }

    void Collect() {
        answers_.folder = Text(hwnd_, kIdFolder);
        answers_.title = Text(hwnd_, kIdTitle);
        for (int p = 1; p <= 6; ++p) {
            WizardPage& page = PageAnswers(p);
            // Names and captions are read even from excluded pages; CheckWizardPageNames and
            // BuildWizardProject skip those pages by include.
            page.include = p == 1 || IsDlgButtonChecked(hwnd_, Id(p, kOffInclude)) == BST_CHECKED;
            page.name = Text(hwnd_, Id(p, kOffName));
            page.caption = Text(hwnd_, Id(p, kOffCaption));
            page.templateFile = Text(hwnd_, Id(p, kOffTemplate));
        }
    }

    void FocusFolder() {
        ShowPage(0);
        SetFocus(GetDlgItem(hwnd_, kIdFolder));
    }

    // The project folder typed on the first page: an empty one is asked
    // for, a missing one is offered to be made. False when there is still
    // no folder; the first page is shown with the folder's box focused.
    bool CheckFolder() {
        std::string typed = Text(hwnd_, kIdFolder);
        std::string folder = ExcludeTrailingBackslash(typed);
        // Emptiness is checked on the text as typed, before it is trimmed.
        if (typed.empty()) {
            ShowPage(0);
            win::UI().Show("Please input or select your project folder.", "Project Folder",
                           mb::kOk | mb::kIconInformation);
            FocusFolder();
            return false;
        }
        // An existing folder passes without a question.
        if (fsys::DirectoryExists(folder))
            return true;
        ShowPage(0);
        if (win::UI().Show(MakeWizardFolderText(folder), "Project Folder",
                           mb::kYesNo | mb::kIconQuestion) == answer::kYes) {
            if (MakeFolders(folder))
                return true;
            win::UI().Show("The folder \"" + folder +
                               "\" could not be made. Type or select a folder you can write to.",
                           "Project Folder", mb::kOk | mb::kIconError);
        }
        FocusFolder();
        return false;
    }

    // Makes folder and the folders above it that are missing.
    static bool MakeFolders(const std::string& folder) {
        // An existing folder counts as made; an empty name fails.
        if (folder.empty() || fsys::DirectoryExists(folder))
            return !folder.empty();
        std::string parent = ExcludeTrailingBackslash(ExtractFileDir(folder));
        // A parent equal to the folder means there is nothing further up, so the recursion stops
        // with false. An empty parent means the folder is made directly. Otherwise the parents are
        // made from the top down: for "a\b\c" with only "a" existing, "a\b" is made first and then
        // "a\b\c".
        if (parent == folder || (!parent.empty() && !MakeFolders(parent)))
            return false;
        return fsys::CreateDir(folder);
    }

    void Finish() {
        // Collect runs first so that answers_ holds the controls' text; CheckFolder reads the
        // folder box on its own.
        Collect();
        if (!CheckFolder())
            return;
        // Only the trimmed folder is used for the project file check; answers_.folder keeps the
        // text as typed.
        std::string folder = ExcludeTrailingBackslash(answers_.folder);
        int which = -1;
        std::string bad = CheckWizardPageNames(answers_, which);
        if (!bad.empty()) {
            // which -1 is the main page on page 1, and optional index i is on page i + 2.
            int page = which < 0 ? 1 : which + 2;
            ShowPage(page);
            win::UI().Show(bad, kWizardCaption, mb::kOk | mb::kIconInformation);
            SetFocus(GetDlgItem(hwnd_, Id(page, kOffName)));
            return;
        }
        // An existing project file in the folder must be agreed to before the wizard can finish;
        // No returns to the folder box.
        if (fsys::FileExists(fsys::Join(folder, "autorun.aru"))) {
            ShowPage(0);
            if (win::UI().Show("The project file exists, overwrite?", "Project File",
                               mb::kYesNo | mb::kIconInformation) != answer::kYes) {
                FocusFolder();
                return;
            }
        }
        // The wizard is hidden while the confirmation shows. Cancel there ends the whole wizard
        // through End(false) rather than returning to it.
        ShowWindow(hwnd_, SW_HIDE);
        bool confirmed = ShowConfirmation(hwnd_, "New Project", WizardSummary(answers_));
        End(confirmed);
    }

    void End(bool accepted) {
        accepted_ = accepted;
        // RunModal's loop reads done_ by reference and ends once it is set.
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
        PostMessageW(hwnd_, WM_NULL, 0, 0); // wakes the modal loop
    }

    std::string templateFolder_;
    // Held by reference, so the hooks must outlive the window; RunProjectWizard's caller owns
    // them.
    const PageTemplateHooks& templateHooks_;
    HWND hwnd_ = nullptr;
    HFONT bold_ = nullptr;
    int boldDpi_ = 0;
    std::vector<HWND> heads_;
    std::vector<HWND> controls_[kPageCount];
    WizardResult answers_;
    int page_ = 0;
    bool done_ = false, accepted_ = false;
};

// The confirmation window's self: it lives on ShowConfirmation's stack, and RunModal watches done.
struct ConfirmState {
    bool done = false, ok = false;
};

LRESULT CALLBACK ConfirmProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = win::WindowSelf<ConfirmState>(hwnd, msg, lp);
    // OK, Cancel and the close box each end the window, and only OK sets ok.
    if (st && (msg == WM_CLOSE ||
               (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)))) {
        st->ok = msg == WM_COMMAND && LOWORD(wp) == IDOK;
        st->done = true;
        // The window is hidden at once; RunModal destroys it after its loop ends.
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

bool RunProjectWizard(HWND owner, const std::string& proposedFolder,
                      const std::string& templateFolder, const PageTemplateHooks& templates,
                      WizardResult& answers) {
    // The wizard lives on this stack frame for the whole modal loop, because Run returns only
    // after the window has been destroyed.
    WizardWindow w(templateFolder, templates);
    return w.Run(owner, proposedFolder, answers);
}

bool ShowConfirmation(HWND owner, const std::string& caption, const std::string& text) {
    win::layout::RegisterDialogClass(kConfirmClass, ConfirmProc);
    ConfirmState st;
    HWND hwnd = CreateModalWindow(kConfirmClass, caption, owner, &st);
    if (!hwnd)
        return false;
    namespace lay = win::layout;
    // The summary's lines end in CR LF, which this multi-line edit shows as line breaks; the user
    // can read it but not change it.
    HWND summary = lay::MakeChild(hwnd, L"EDIT", text,
                                  WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                  WS_EX_CLIENTEDGE, 100);
    HWND ok = lay::MakeChild(hwnd, L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    HWND cancel =
        lay::MakeChild(hwnd, L"BUTTON", "&Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL);
    lay::Attach(
        hwnd, lay::Column(
                  {lay::Item(summary).Chars(64).Lines(16).Grow(), lay::Buttons({ok, cancel})}, 6));
    lay::CenterOn(hwnd, owner);
    // Returns once the loop has ended and the window is destroyed; only st, on this frame, is read
    // afterwards.
    RunModal(owner, hwnd, st.done);
    return st.ok;
}

} // namespace orv::editor
