// The editor window in a Windows test, driven as its user drives it: the
// project opened with the message log on and its answers given, the
// program's own message loop (shortcuts through the real accelerators),
// menu commands through the real menus (their state computed as they
// open), keys at the focus with the modifiers held, and clicks on the page
// tree. A test fixture derives from it and adds what its area needs.
#pragma once

#include "base/messagelog.h"
#include "base/report.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "model/project.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/interact.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// Modifier keys held during Key.
enum KeyMod : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };

// The first window of class cls below parent, depth first.
inline HWND FindChild(HWND parent, const wchar_t* cls) {
    for (HWND c = FindWindowExW(parent, nullptr, nullptr, nullptr); c;
         c = FindWindowExW(parent, c, nullptr, nullptr)) {
        wchar_t name[64] = {};
        GetClassNameW(c, name, 64);
        if (lstrcmpiW(name, cls) == 0)
            return c;
        if (HWND below = FindChild(c, cls))
            return below;
    }
    return nullptr;
}

// An object of a test page: its kind, name and bounds, and its parent (the
// index of an earlier object of the list, or the page).
struct Placed {
    model::TAuObjectKind kind;
    const char* name;
    int left, top, width, height;
    int parent = -1;
};

// Writes a project of one page "Home" holding objects into folder; shape,
// when given, changes the page before it is stored.
inline void WritePlacedProject(const std::string& folder, const std::string& title,
                               std::initializer_list<Placed> objects,
                               const std::function<void(model::TPageRecord&)>& shape = {}) {
    model::TAuProject p;
    p.ApplicationTitle = title;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    std::vector<model::TAuObject*> made;
    for (const Placed& s : objects) {
        model::TAuObject& parent =
            s.parent < 0 ? *page->Root : *made[static_cast<size_t>(s.parent)];
        model::TAuObject& o = parent.AddChild(std::make_unique<model::TAuObject>(s.kind));
        made.push_back(&o);
        o.Name = s.name;
        o.Left = s.left;
        o.Top = s.top;
        o.Width = s.width;
        o.Height = s.height;
    }
    if (shape)
        shape(*page);
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

class EditorApp : public ::testing::Test {
protected:
    void TearDown() override {
        form_.reset();
        _putenv("ORVEXA_MESSAGE_LOG=");
        _putenv("ORVEXA_ANSWERS=");
        _putenv("ORVEXA_SNAPSHOT_DIR=");
        MessageLog::Reload();
    }

    // Opens the editor on folder with the message log on and the answers
    // given (separated by '|'); a question while opening is answered Yes.
    void OpenEditor(const std::string& folder, const std::string& answers) {
        // Through the wide environment: answers and paths may hold any
        // character.
        _wputenv(win::Widen("ORVEXA_MESSAGE_LOG=" + (logs_ / "log.txt")).c_str());
        _wputenv(win::Widen("ORVEXA_ANSWERS=" + answers).c_str());
        MessageLog::Reload();
        RecordingReporter r;
        r.answers = {answer::kYes};
        ep_ = std::make_unique<editor::EditorProject>();
        model::ProjectReadOptions options;
        options.readSummaries = true;
        if (!editor::OpenProjectFolder(*ep_, folder, r, options))
            FAIL() << "cannot open " << folder;
        // Saving copies the program beside the project as its launcher.
        editor::EditorEnvironment env{program_.path(), OrvexaExe(), "1.0.0.0"};
        form_ = std::make_unique<editor::MainForm>(*ep_, env);
        Pump(50);
    }

    HWND Window() const { return form_->Handle(); }

    // Runs the message loop as the program does, shortcuts included, for
    // ms milliseconds (at least one pass).
    void Pump(int ms) {
        auto end = GetTickCount() + static_cast<DWORD>(ms);
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (form_ && !form_->Closed() && form_->PreTranslate(msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(5);
        } while (GetTickCount() < end);
    }

    // Runs the message loop until the watcher is done with its window.
    void PumpUntil(const WindowWatch& watch, int ms = 10000) {
        for (int waited = 0; waited < ms && !watch.Finished(); waited += 50)
            Pump(50);
    }

    // Opens menu path[0] of the menu bar (and submenus down the path) as the
    // menu loop does, and chooses the last item; false when it is greyed.
    bool Menu(std::initializer_list<const char*> path) {
        HMENU menu = GetMenu(Window());
        for (auto it = path.begin(); it != path.end();) {
            int found = -1;
            for (int i = 0; i < GetMenuItemCount(menu) && found < 0; ++i) {
                wchar_t text[256] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
                if (MenuText(text) == *it)
                    found = i;
            }
            if (found < 0) {
                ADD_FAILURE() << "no menu item " << *it;
                return false;
            }
            if (GetMenuState(menu, static_cast<UINT>(found), MF_BYPOSITION) &
                (MF_GRAYED | MF_DISABLED))
                return false;
            if (HMENU sub = GetSubMenu(menu, found)) {
                SendMessageW(Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), found);
                menu = sub;
                ++it;
                continue;
            }
            PostMessageW(Window(), WM_COMMAND, GetMenuItemID(menu, found), 0);
            Pump(50);
            return true;
        }
        return false;
    }

    // A menu item's text as shown, without its shortcut and with the
    // access key's mark taken out ("&&" shows one "&").
    static std::string MenuText(const wchar_t* text) {
        std::string caption = win::Narrow(text), out;
        caption = caption.substr(0, caption.find('\t'));
        for (size_t i = 0; i < caption.size(); ++i) {
            if (caption[i] == '&' && i + 1 < caption.size())
                ++i;
            out += caption[i];
        }
        return out;
    }

    // A key pressed and released at the focus (the main window when nothing
    // has it) with the modifiers of mods (KeyMod) held and no others.
    void Key(WPARAM vk, unsigned mods = 0) {
        auto hold = [](bool ctrl, bool shift, bool alt) {
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
            keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
            keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
            SetKeyboardState(keys);
        };
        const bool alt = (mods & kAlt) != 0;
        hold((mods & kCtrl) != 0, (mods & kShift) != 0, alt);
        HWND target = GetFocus() ? GetFocus() : Window();
        // With Alt held the key's context bit is set, as the keyboard sets it.
        const LPARAM context = alt ? 0x20000000 : 0;
        PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | context);
        Pump(30);
        hold(false, false, false);
        PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, 0xC0000001 | context);
        Pump(50);
    }

    HWND Tree() const { return FindWindowExW(Window(), nullptr, WC_TREEVIEWW, nullptr); }

    // The property inspector's grid.
    HWND Grid() const {
        return FindWindowExW(Window(), nullptr, editor::inspector::kGridClass, nullptr);
    }

    // Clicks the value cell of the inspector row labelled label, left of
    // its "..." button, where the value's text is.
    void ClickCell(const std::string& label) {
        auto index = SendMessageW(Grid(), editor::inspector::IGM_FINDROW, 0,
                                  reinterpret_cast<LPARAM>(label.c_str()));
        ASSERT_GE(index, 0) << label;
        RECT rc{};
        ASSERT_TRUE(SendMessageW(Grid(), editor::inspector::IGM_GETROWRECT,
                                 static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)));
        LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        PostMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Grid(), WM_LBUTTONUP, 0, at);
        Pump(50);
    }

    // The design window, clicked at page coordinates (on pages without a
    // menu bar), and a palette button pressed by its place on the bar.
    HWND Design() const {
        return FindWindowExW(FindWindowExW(Window(), nullptr, L"OrvexaDesignArea", nullptr),
                             nullptr, L"OrvexaDesignWindow", nullptr);
    }
    void ClickDesign(int x, int y) {
        PostMessageW(Design(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Pump(20);
        PostMessageW(Design(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump(40);
    }
    void PaletteClick(int index) {
        HWND holder = FindWindowExW(Window(), nullptr, L"OrvexaObjectPalette", nullptr);
        HWND scroller = FindWindowExW(holder, nullptr, WC_PAGESCROLLERW, nullptr);
        HWND bar = FindWindowExW(scroller, nullptr, TOOLBARCLASSNAMEW, nullptr);
        ASSERT_NE(bar, nullptr);
        RECT r{};
        ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&r)));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(bar, WM_LBUTTONUP, 0, at);
        Pump(40);
    }

    // Types text where the focus is, replacing the selection.
    void Type(const std::string& text) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        for (char c : text)
            PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(c), 1);
        Pump(30);
    }

    // A node's text without the star that marks unsaved changes after the
    // name of the project or of a page ("Home* [Main]" -> "Home [Main]").
    static std::string WithoutUnsavedStar(std::string text) {
        const std::string main = " [Main]";
        size_t name = text.size() >= main.size() && text.ends_with(main) ? text.size() - main.size()
                                                                         : text.size();
        if (name > 0 && text[name - 1] == '*')
            text.erase(name - 1, 1);
        return text;
    }

    // The page tree's node whose text is text (depth first), or null.
    HTREEITEM Node(const std::string& text) const {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = TreeView_GetNextSibling(Tree(), item)) {
                if (NodeText(item) == text)
                    return item;
                if (HTREEITEM hit = walk(TreeView_GetChild(Tree(), item)))
                    return hit;
            }
            return nullptr;
        };
        return walk(TreeView_GetRoot(Tree()));
    }

    // A node's text without the unsaved star: the name the tests look for.
    std::string NodeText(HTREEITEM item) const { return WithoutUnsavedStar(ShownNodeText(item)); }

    // A node's text as the tree shows it.
    std::string ShownNodeText(HTREEITEM item) const {
        wchar_t buf[256] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buf;
        it.cchTextMax = 256;
        TreeView_GetItem(Tree(), &it);
        return win::Narrow(buf);
    }

    // Clicks the node's text in the page tree.
    void ClickNode(const std::string& text) {
        HTREEITEM item = Node(text);
        ASSERT_NE(item, nullptr) << text;
        TreeView_EnsureVisible(Tree(), item);
        RECT rc;
        ASSERT_TRUE(TreeView_GetItemRect(Tree(), item, &rc, TRUE));
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        PostMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Tree(), WM_LBUTTONUP, 0, at);
        Pump(80);
    }

    // The message log: its lines, or its text as written.
    std::vector<LogLine> Log() const { return ReadLog(logs_ / "log.txt"); }
    std::string Messages() const { return ReadAll(logs_ / "log.txt"); }

    TempDir program_, logs_;
    std::unique_ptr<editor::EditorProject> ep_;
    std::unique_ptr<editor::MainForm> form_;
};

} // namespace orv::test
