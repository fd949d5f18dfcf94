// Page > "Load Template..." on a page other than the first: the template
// replaces that page, and the editor stays on it.
#include "base/fsys.h"
#include "editor/mainform.h"
#include "model/page_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/interact.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// Builds a blank page captioned caption holding one button named button at 40,40, sized 120x30.
// Every stored page therefore has exactly one child, and that child's name shows whose content the
// page holds.
std::unique_ptr<model::TPageRecord> PageWith(const std::string& caption,
                                             const std::string& button) {
    auto page = model::MakeBlankPage(caption);
    auto& b = page->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Button));
    b.Name = button;
    b.Left = 40;
    b.Top = 40;
    b.Width = 120;
    b.Height = 30;
    return page;
}

// The template window's steps, run from a timer inside its own loop.
std::function<void(HWND)> gSteps;
// Set only once Drive has run the steps; the test asserts it after the menu returns, so a template
// window that never showed fails the test.
bool gSeen = false;
// Fires every 50 ms from a thread timer, also inside the modal loop. It returns without acting
// until the template window is visible and steps are pending, so several ticks may pass first.
void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = FindWindowW(L"OrvexaTemplateForm", nullptr);
    if (!w || !IsWindowVisible(w) || !gSteps)
        return;
    // Killing the timer before the steps run stops a later tick from re-entering while they pump
    // messages.
    KillTimer(nullptr, id);
    gSeen = true;
    // Taking the steps out of gSteps before running them makes them run at most once.
    auto steps = std::move(gSteps);
    gSteps = nullptr;
    steps(w);
    // If the steps stopped early, for example on a failed assertion, closing the window ends its
    // loop so Menu returns instead of hanging.
    if (IsWindow(w) && IsWindowVisible(w))
        PostMessageW(w, WM_CLOSE, 0, 0);
}

class LoadTemplatePageTest : public test::EditorApp {
protected:
    // Clears leftover steps so they cannot act on a later test's window.
    void TearDown() override {
        gSteps = nullptr;
        EditorApp::TearDown();
    }
};

TEST_F(LoadTemplatePageTest, TheTemplateReplacesTheSelectedPageAndTheEditorStaysOnIt) {
    TempDir project;
    {
        model::TAuProject p;
        p.ApplicationTitle = "Templates";
        RecordingReporter r;
        // Each button name is the first four characters plus "Btn". "Main Page" gives "MainBtn",
        // "Second" gives "SecoBtn" and "Third" gives "ThirBtn", which is the list checked at the
        // end.
        for (const char* name : {"Main Page", "Second", "Third"}) {
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = name;
            ASSERT_TRUE(
                model::StorePageInCache(*entry, *PageWith(name, std::string(name, 4) + "Btn"), r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, project / "autorun.aru", "", r));
    }
    std::string group =
        fsys::Join(fsys::Join(fsys::Join(program_.path(), "Templates"), "Pages"), "Basic");
    // Parents are created before children because each CreateDir makes one level.
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(program_.path(), "Templates")));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(fsys::Join(program_.path(), "Templates"), "Pages")));
    ASSERT_TRUE(fsys::CreateDir(group));
    {
        gfx::Image preview;
        preview.width = model::kPagePreviewWidth;
        preview.height = model::kPagePreviewHeight;
        preview.pixels.assign(static_cast<size_t>(preview.width) * preview.height, 0xFFFFFFFFu);
        RecordingReporter r;
        ASSERT_TRUE(model::SavePageTemplate(
            fsys::Join(group, "001"), *PageWith("Template Caption", "TemplateButton"), preview, r));
    }
    OpenEditor(project.path(), "");
    // Selecting "Second" makes page index 1 the target of the template.
    ClickNode("Second");
    gSteps = [](HWND w) {
        HWND list = FindWindowExW(w, nullptr, WC_LISTVIEWW, nullptr);
        RECT r{};
        ASSERT_TRUE(ListView_GetItemRect(list, 0, &r, LVIR_ICON));
        // The centre of item 0's icon, the group's only template, selects it before OK is clicked.
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        HWND ok = FindWindowExW(w, nullptr, nullptr, L"&OK");
        ASSERT_NE(ok, nullptr);
        SendMessageW(ok, BM_CLICK, 0, 0);
    };
    gSeen = false;
    // The timer is armed before Menu because Menu returns only after the modal template window
    // closes.
    SetTimer(nullptr, 0, 50, Drive);
    ASSERT_TRUE(Menu({"Page", "Load Template..."}));
    ASSERT_TRUE(gSeen);
    EXPECT_EQ(Messages(), "");

    // The second page stays selected and shows the template's object.
    EXPECT_EQ(NodeText(TreeView_GetSelection(Tree())), "Second");
    // 1 is the zero-based index of "Second".
    EXPECT_EQ(ep_->loadedPage, 1);
    HTREEITEM second = Node("Second");
    ASSERT_NE(second, nullptr);
    HTREEITEM child = TreeView_GetChild(Tree(), second);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(NodeText(child), "TemplateButton");
    // No sibling shows that SecoBtn was replaced rather than kept beside the template's button.
    EXPECT_EQ(TreeView_GetNextSibling(Tree(), child), nullptr);

    // Saving writes the project to disc so each page can be read back.
    Key('S', test::kCtrl);
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(p, project / "autorun.aru", r));
    std::vector<std::string> firstObjects;
    // Reading all three pages also checks that the other two kept their own buttons.
    for (int i = 0; i < 3; ++i) {
        model::TPageRecord page;
        ASSERT_TRUE(model::ReadProjectPage(p, i, project / "autorun.aru", page, r));
        ASSERT_EQ(page.Root->ChildCount(), 1u);
        firstObjects.push_back(page.Root->Child(0).Name);
    }
    EXPECT_EQ(firstObjects, (std::vector<std::string>{"MainBtn", "TemplateButton", "ThirBtn"}));
}

} // namespace
} // namespace orv::editor
