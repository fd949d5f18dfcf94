// Dialogs opened from a dialog, shown for real (the message log off) and
// driven from a watcher thread as a person would: each nested dialog is
// owned by the dialog that opened it and keeps it disabled, and when it
// closes that dialog is enabled, active and above the editor again while
// the editor stays disabled.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/inspector/grid_win32.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// Read from the watcher's thread: nothing here waits on the thread under
// test, which sits in a modal loop meanwhile.
struct Seen {
    HWND owner = nullptr;
    bool ownerEnabled = false, editorEnabled = false, aboveEditor = false;
    HWND active = nullptr;
};

bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

struct Find {
    const wchar_t* caption;
    HWND found = nullptr;
};
BOOL CALLBACK Visit(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<Find*>(p);
    wchar_t text[256] = {};
    InternalGetWindowText(w, text, 256);
    if (IsWindowVisible(w) && IsWindowEnabled(w) && std::wstring(text) == f->caption) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}
// A shown, enabled top-level window of that caption, waited for.
HWND WaitFor(const wchar_t* caption, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 20) {
        Find f{caption};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&f));
        if (f.found) {
            Sleep(150); // let it finish showing
            return f.found;
        }
        Sleep(20);
    }
    return nullptr;
}
void WaitGone(HWND w) {
    for (int waited = 0; waited < 10000 && IsWindow(w) && IsWindowVisible(w); waited += 20)
        Sleep(20);
    Sleep(300); // the owner is enabled and activated as the dialog goes
}

class NestedModalTest : public test::EditorApp {
protected:
    void Start() {
        test::WritePlacedProject(project_.path(), "Nested",
                                 {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
        OpenEditor(project_.path(), "");
        // From here every dialog shows for real.
        _putenv("ORVEXA_MESSAGE_LOG=");
        MessageLog::Reload();
        thread_ = GetCurrentThreadId();
    }

    // The state of the dialog that opened a nested one, seen now.
    Seen Look(HWND dialog, HWND nested) const {
        Seen s;
        s.owner = GetWindow(nested ? nested : dialog, GW_OWNER);
        s.ownerEnabled = IsWindowEnabled(dialog) != FALSE;
        s.editorEnabled = IsWindowEnabled(Window()) != FALSE;
        s.aboveEditor = Above(dialog, Window());
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(thread_, &gui))
            s.active = gui.hwndActive;
        return s;
    }

    // Runs script on its own thread while the test's thread runs the
    // program's loops, until script is done.
    void Watch(const std::function<void()>& open, const std::function<void()>& script) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            script();
            done = true;
        });
        open();
        for (int waited = 0; waited < 30000 && !done; waited += 50)
            Pump(50);
        t.join();
    }

    TempDir project_;
    DWORD thread_ = 0;
};

TEST_F(NestedModalTest, PublishDialogStaysModalAfterTheCDIconAndLabelBoxesClose) {
    Start();
    HWND publish = nullptr, open = nullptr, label = nullptr;
    Seen duringOpen, duringLabel, after;
    Watch(
        [&] {
            ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
        },
        [&] {
            publish = WaitFor(L"Publish Project");
            if (!publish)
                return;
            // The CD's "Change..." is the second button of that caption.
            HWND change = FindWindowExW(publish, nullptr, L"BUTTON", L"Change...");
            change = FindWindowExW(publish, change, L"BUTTON", L"Change...");
            PostMessageW(change, BM_CLICK, 0, 0);
            // First the icon's file dialog, cancelled.
            open = WaitFor(L"Select Icon File");
            if (open) {
                duringOpen = Look(publish, open);
                PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
                WaitGone(open);
            }
            // Then the label box, closed by its title bar.
            label = WaitFor(L"CD Label");
            if (label) {
                duringLabel = Look(publish, label);
                PostMessageW(label, WM_CLOSE, 0, 0);
                WaitGone(label);
            }
            after = Look(publish, nullptr);
            PostMessageW(FindWindowExW(publish, nullptr, L"BUTTON", L"Cancel"), BM_CLICK, 0, 0);
            WaitGone(publish);
        });
    ASSERT_NE(publish, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(label, nullptr);
    for (const Seen* s : {&duringOpen, &duringLabel}) {
        EXPECT_EQ(s->owner, publish);
        EXPECT_FALSE(s->ownerEnabled);
        EXPECT_FALSE(s->editorEnabled);
    }
    EXPECT_EQ(after.owner, Window());
    EXPECT_TRUE(after.ownerEnabled);
    EXPECT_FALSE(after.editorEnabled);
    EXPECT_TRUE(after.aboveEditor);
    EXPECT_EQ(after.active, publish);
    // Closed, the editor takes input again.
    EXPECT_TRUE(IsWindowEnabled(Window()));
}

TEST_F(NestedModalTest, ImageEditorStaysModalAfterItsFileDialogCloses) {
    Start();
    ClickNode("Panel1");
    HWND grid = FindWindowExW(Window(), nullptr, inspector::kGridClass, nullptr);
    std::string row = "BackImage";
    auto index =
        SendMessageW(grid, inspector::IGM_FINDROW, 0, reinterpret_cast<LPARAM>(row.c_str()));
    ASSERT_GE(index, 0);
    RECT rc{};
    ASSERT_TRUE(SendMessageW(grid, inspector::IGM_GETROWRECT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(&rc)));
    LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid, WM_LBUTTONUP, 0, at);
    Pump(50);
    HWND dots = FindWindowExW(grid, nullptr, L"BUTTON", L"...");
    ASSERT_NE(dots, nullptr);

    HWND editor = nullptr, open = nullptr;
    Seen during, after;
    Watch([&] { PostMessageW(dots, BM_CLICK, 0, 0); },
          [&] {
              editor = WaitFor(L"Image Editor");
              if (!editor)
                  return;
              PostMessageW(FindWindowExW(editor, nullptr, L"BUTTON", L"&Load..."), BM_CLICK, 0, 0);
              open = WaitFor(L"Open");
              if (open) {
                  during = Look(editor, open);
                  PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
                  WaitGone(open);
              }
              after = Look(editor, nullptr);
              PostMessageW(FindWindowExW(editor, nullptr, L"BUTTON", L"Cancel"), BM_CLICK, 0, 0);
              WaitGone(editor);
          });
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(during.owner, editor);
    EXPECT_FALSE(during.ownerEnabled);
    EXPECT_FALSE(during.editorEnabled);
    EXPECT_EQ(after.owner, Window());
    EXPECT_TRUE(after.ownerEnabled);
    EXPECT_FALSE(after.editorEnabled);
    EXPECT_TRUE(after.aboveEditor);
    EXPECT_EQ(after.active, editor);
    EXPECT_TRUE(IsWindowEnabled(Window()));
}

} // namespace
} // namespace orv::editor
