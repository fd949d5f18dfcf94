#include "editor/wizard/wizard_dialog.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/modal.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <commctrl.h>

#include <cstdlib>
#include <vector>

namespace orv::editor {

namespace {

constexpr const wchar_t* kWizardClass = L"OrvexaProjectWizard";
constexpr const wchar_t* kConfirmClass = L"OrvexaConfirmForm";
constexpr int kPageCount = 8;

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

const char* const kTabs[kPageCount] = {
    "Project Options", "Main Page", "Splash Screen", "Full Screen Background",
    "Agreement",       "Security",  "Exit Page",     "Finish"};
const char* const kSteps[kPageCount] = {"Step 1", "Step 2", "Step 3", "Step 4",
                                        "Step 5", "Step 6", "Step 7", "Finish"};
// Name and caption labels of pages 1..6.
const char* const kNameLabels[6] = {
    "Main Page Name:",      "Splash Screen Page Name:", "Full Screen Background Page Name:",
    "Agreement Page Name:", "Security Page Name:",      "Exit Page Name:"};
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

HFONT GuiFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void RegisterOnce(const wchar_t* cls, WNDPROC proc) {
    WNDCLASSW wc{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), cls, &wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
}

// The modal loop shared by both windows: owner disabled while it runs.
void RunModal(HWND owner, HWND hwnd, const bool& done) {
    win::RunModalLoop(
        hwnd, owner, [&done] { return done; }, [hwnd] { UpdateWindow(hwnd); });
    DestroyWindow(hwnd);
}

HWND CreateModalWindow(const wchar_t* cls, const std::string& caption, HWND owner, int w, int h,
                       void* self) {
    RECT want{0, 0, w, h};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    AdjustWindowRectEx(&want, style, FALSE, WS_EX_DLGMODALFRAME);
    int ww = want.right - want.left, wh = want.bottom - want.top;
    RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, &o);
    return CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls,
                           win::Widen(caption).c_str(), style, o.left + (o.right - o.left - ww) / 2,
                           o.top + (o.bottom - o.top - wh) / 2, ww, wh, owner, nullptr,
                           GetModuleHandleW(nullptr), self);
}

HWND AddChild(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, int x, int y,
              int w, int h, int id, DWORD exStyle = 0) {
    HWND c = CreateWindowExW(exStyle, cls, win::Widen(text).c_str(), WS_CHILD | style, x, y, w, h,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), TRUE);
    return c;
}

std::string Text(HWND hwnd, int id) {
    HWND c = GetDlgItem(hwnd, id);
    int n = GetWindowTextLengthW(c);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(c, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return win::Narrow(s);
}

class WizardWindow {
public:
    WizardWindow(std::string templateFolder, const PageTemplateHooks& templateHooks)
        : templateFolder_(std::move(templateFolder)), templateHooks_(templateHooks) {}
    ~WizardWindow() {
        if (bold_)
            DeleteObject(bold_);
    }

    bool Run(HWND owner, const std::string& proposedFolder, WizardResult& answers) {
        RegisterOnce(kWizardClass, Proc);
        hwnd_ = CreateModalWindow(kWizardClass, kWizardCaption, owner, 560, 380, this);
        if (!hwnd_)
            return false;
        answers_ = DefaultWizardAnswers(proposedFolder);
        Build();
        ShowPage(0);
        RunModal(owner, hwnd_, done_);
        if (accepted_)
            answers = answers_;
        return accepted_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = win::WindowSelf<WizardWindow>(hwnd, msg, lp);
        if (self) {
            if (msg == WM_COMMAND) {
                self->Command(LOWORD(wp));
                return 0;
            }
            if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE) {
                self->ShowPage(TabCtrl_GetCurSel(reinterpret_cast<NMHDR*>(lp)->hwndFrom));
                return 0;
            }
            if (msg == WM_CLOSE) {
                self->End(false);
                return 0;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    HWND Add(int page, const wchar_t* cls, const std::string& text, DWORD style, int x, int y,
             int w, int h, int id = 0, DWORD exStyle = 0) {
        HWND c = AddChild(hwnd_, cls, text, style, x, y, w, h, id, exStyle);
        controls_[static_cast<size_t>(page)].push_back(c);
        return c;
    }

    static int Id(int page, int offset) { return kIdPageBase + page * 20 + offset; }

    void Build() {
        HWND tabs =
            AddChild(hwnd_, WC_TABCONTROLW, "", WS_VISIBLE | WS_TABSTOP, 8, 8, 544, 320, kIdTabs);
        for (int i = 0; i < kPageCount; ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            std::wstring t = win::Widen(kTabs[i]);
            item.pszText = t.data();
            TabCtrl_InsertItem(tabs, i, &item);
        }
        LOGFONTW lf{};
        GetObjectW(GuiFont(), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        bold_ = CreateFontIndirectW(&lf);
        for (int p = 0; p < kPageCount; ++p) {
            Add(p, L"STATIC", kSteps[p], SS_CENTER | SS_SUNKEN, 20, 44, 110, 268);
            HWND head = Add(p, L"STATIC", kTabs[p], SS_LEFT, 144, 44, 396, 18);
            SendMessageW(head, WM_SETFONT, reinterpret_cast<WPARAM>(bold_), TRUE);
            Add(p, L"STATIC", kTexts[p], SS_LEFT, 144, 66, 396, 44);
        }
        // Project options.
        Add(0, L"STATIC", "Project Folder:", SS_LEFT, 144, 120, 300, 16);
        Add(0, L"EDIT", answers_.folder, WS_TABSTOP | ES_AUTOHSCROLL, 144, 138, 300, 22, kIdFolder,
            WS_EX_CLIENTEDGE);
        Add(0, L"BUTTON", "&Select...", WS_TABSTOP | BS_PUSHBUTTON, 452, 137, 80, 24,
            kIdSelectFolder);
        Add(0, L"STATIC", "Application Title:", SS_LEFT, 144, 172, 300, 16);
        Add(0, L"EDIT", answers_.title, WS_TABSTOP | ES_AUTOHSCROLL, 144, 190, 300, 22, kIdTitle,
            WS_EX_CLIENTEDGE);
        // The pages.
        for (int p = 1; p <= 6; ++p) {
            const WizardPage& page = PageAnswers(p);
            int y = 112;
            if (p > 1) {
                Add(p, L"BUTTON", kIncludes[p - 1], WS_TABSTOP | BS_AUTOCHECKBOX, 144, y, 380, 20,
                    Id(p, kOffInclude));
                y += 26;
            }
            Add(p, L"STATIC", kNameLabels[p - 1], SS_LEFT, 144, y, 380, 16, Id(p, 10));
            Add(p, L"EDIT", page.name, WS_TABSTOP | ES_AUTOHSCROLL, 144, y + 18, 300, 22,
                Id(p, kOffName), WS_EX_CLIENTEDGE);
            y += 46;
            Add(p, L"STATIC", kCaptionLabels[p - 1], SS_LEFT, 144, y, 380, 16, Id(p, 11));
            Add(p, L"EDIT", page.caption, WS_TABSTOP | ES_AUTOHSCROLL, 144, y + 18, 300, 22,
                Id(p, kOffCaption), WS_EX_CLIENTEDGE);
            y += 46;
            Add(p, L"STATIC", "Page Template:", SS_LEFT, 144, y, 380, 16, Id(p, 12));
            Add(p, L"STATIC", "", SS_LEFT | SS_SUNKEN | SS_PATHELLIPSIS, 144, y + 18, 230, 22,
                Id(p, kOffTemplate));
            Add(p, L"BUTTON", "Select...", WS_TABSTOP | BS_PUSHBUTTON, 380, y + 17, 74, 24,
                Id(p, kOffSelect));
            Add(p, L"BUTTON", "Blank", WS_TABSTOP | BS_PUSHBUTTON, 458, y + 17, 74, 24,
                Id(p, kOffBlank));
            if (p > 1)
                FollowInclude(p);
        }
        // The tab control lies under the pages' controls.
        SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        AddChild(hwnd_, L"BUTTON", "< &Back", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 212, 340, 80,
                 26, kIdBack);
        AddChild(hwnd_, L"BUTTON", "&Next >", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 296, 340, 80,
                 26, kIdNext);
        AddChild(hwnd_, L"BUTTON", "&Finish", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 384, 340,
                 80, 26, kIdFinish);
        AddChild(hwnd_, L"BUTTON", "&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 472, 340, 80,
                 26, IDCANCEL);
    }

    WizardPage& PageAnswers(int p) {
        return p == 1 ? answers_.main : answers_.optional[static_cast<size_t>(p - 2)];
    }

    // The include box of page p enables the page's fields.
    void FollowInclude(int p) {
        bool on = IsDlgButtonChecked(hwnd_, Id(p, kOffInclude)) == BST_CHECKED;
        for (int off : {int(kOffName), int(kOffCaption), int(kOffTemplate), int(kOffSelect),
                        int(kOffBlank), 10, 11, 12})
            EnableWindow(GetDlgItem(hwnd_, Id(p, off)), on);
    }

    void ShowPage(int page) {
        page_ = page;
        TabCtrl_SetCurSel(GetDlgItem(hwnd_, kIdTabs), page);
        for (int p = 0; p < kPageCount; ++p)
            for (HWND c : controls_[static_cast<size_t>(p)])
                ShowWindow(c, p == page ? SW_SHOW : SW_HIDE);
        EnableWindow(GetDlgItem(hwnd_, kIdBack), page > 0);
        EnableWindow(GetDlgItem(hwnd_, kIdNext), page < kPageCount - 1);
        Snapshot();
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of each page as it is shown.
    void Snapshot() { win::WriteWindowSnapshot(hwnd_, "wizard-" + std::to_string(page_) + ".png"); }

    void Command(int id) {
        if (id == kIdBack && page_ > 0)
            ShowPage(page_ - 1);
        else if (id == kIdNext && page_ < kPageCount - 1)
            ShowPage(page_ + 1);
        else if (id == kIdFinish)
            Finish();
        else if (id == IDCANCEL)
            End(false);
        else if (id == kIdSelectFolder) {
            std::string folder = Text(hwnd_, kIdFolder);
            if (win::UI().BrowseForFolder("Select Project Folder", "", folder) && !folder.empty())
                SetDlgItemTextW(hwnd_, kIdFolder, win::Widen(folder).c_str());
        } else if (id >= kIdPageBase) {
            int p = (id - kIdPageBase) / 20, off = (id - kIdPageBase) % 20;
            if (off == kOffInclude)
                FollowInclude(p);
            else if (off == kOffBlank)
                SetDlgItemTextW(hwnd_, Id(p, kOffTemplate), L"");
            else if (off == kOffSelect) {
                int group = WizardTemplateGroup(p == 1 ? -1 : p - 2);
                std::string path =
                    ShowPageTemplates(hwnd_, false, group, templateFolder_, templateHooks_);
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

    void Finish() {
        Collect();
        std::string folder = ExcludeTrailingBackslash(answers_.folder);
        if (answers_.folder.empty()) {
            ShowPage(0);
            win::UI().Show("Please input or select your project folder.", "Project Folder",
                           mb::kOk | mb::kIconInformation);
            FocusFolder();
            return;
        }
        if (!fsys::DirectoryExists(folder)) {
            ShowPage(0);
            win::UI().Show("Project folder does not exist.", "Project Folder",
                           mb::kOk | mb::kIconInformation);
            FocusFolder();
            return;
        }
        int which = -1;
        std::string bad = CheckWizardPageNames(answers_, which);
        if (!bad.empty()) {
            int page = which < 0 ? 1 : which + 2;
            ShowPage(page);
            win::UI().Show(bad, kWizardCaption, mb::kOk | mb::kIconInformation);
            SetFocus(GetDlgItem(hwnd_, Id(page, kOffName)));
            return;
        }
        if (fsys::FileExists(fsys::Join(folder, "autorun.aru"))) {
            ShowPage(0);
            if (win::UI().Show("The project file exists, overwrite?", "Project File",
                               mb::kYesNo | mb::kIconInformation) != answer::kYes) {
                FocusFolder();
                return;
            }
        }
        ShowWindow(hwnd_, SW_HIDE);
        bool confirmed = ShowConfirmation(hwnd_, "New Project", WizardSummary(answers_));
        End(confirmed);
    }

    void End(bool accepted) {
        accepted_ = accepted;
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
        PostMessageW(hwnd_, WM_NULL, 0, 0); // wakes the modal loop
    }

    std::string templateFolder_;
    const PageTemplateHooks& templateHooks_;
    HWND hwnd_ = nullptr;
    HFONT bold_ = nullptr;
    std::vector<HWND> controls_[kPageCount];
    WizardResult answers_;
    int page_ = 0;
    bool done_ = false, accepted_ = false;
};

struct ConfirmState {
    bool done = false, ok = false;
};

LRESULT CALLBACK ConfirmProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = win::WindowSelf<ConfirmState>(hwnd, msg, lp);
    if (st && (msg == WM_CLOSE ||
               (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)))) {
        st->ok = msg == WM_COMMAND && LOWORD(wp) == IDOK;
        st->done = true;
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

bool RunProjectWizard(HWND owner, const std::string& proposedFolder,
                      const std::string& templateFolder, const PageTemplateHooks& templates,
                      WizardResult& answers) {
    WizardWindow w(templateFolder, templates);
    return w.Run(owner, proposedFolder, answers);
}

bool ShowConfirmation(HWND owner, const std::string& caption, const std::string& text) {
    RegisterOnce(kConfirmClass, ConfirmProc);
    ConfirmState st;
    HWND hwnd = CreateModalWindow(kConfirmClass, caption, owner, 420, 300, &st);
    if (!hwnd)
        return false;
    AddChild(hwnd, L"EDIT", text,
             WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 8, 404, 246,
             100, WS_EX_CLIENTEDGE);
    AddChild(hwnd, L"BUTTON", "&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 248, 264, 78, 26,
             IDOK);
    AddChild(hwnd, L"BUTTON", "&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 334, 264, 78, 26,
             IDCANCEL);
    RunModal(owner, hwnd, st.done);
    return st.ok;
}

} // namespace orv::editor
