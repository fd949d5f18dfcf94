// The CD icon choice of the publish dialog, opened through the editor's
// "Save and Publish..." command and its CD "Change..." button, with the
// file dialog and the label box answered through the message log.
#include "base/fsys.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace orv::editor {
namespace {

using model::TAuObjectKind;
using test::TempDir;

class CDIconChoice : public test::EditorApp {
protected:
    TempDir project_, outside_;
};

TEST_F(CDIconChoice, TheTitledDialogStartsAtTheProjectIconAndTheChoiceReplacesIt) {
    test::WritePlacedProject(project_.path(), "Icon Menu",
                             {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
    ASSERT_TRUE(test::WriteFile(project_ / "autorun.ico", "old icon"));
    std::string chosen = outside_ / "disc.ico";
    ASSERT_TRUE(test::WriteFile(chosen, "new icon"));
    // The icon dialog picks the outside icon; the label box is cancelled.
    OpenEditor(project_.path(), chosen + "|Cancel");

    test::WindowWatch watch(L"Publish Project", [](HWND publish) {
        // The CD group's "Change..." is the second button of that caption.
        HWND change = FindWindowExW(publish, nullptr, L"BUTTON", L"Change...");
        change = FindWindowExW(publish, change, L"BUTTON", L"Change...");
        SendMessageW(change, BM_CLICK, 0, 0);
        test::WindowWatch::Click(test::WindowWatch::Control(publish, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());

    // The log writes a backslash as two.
    std::string start, path = project_ / "autorun.ico";
    for (char c : path)
        start += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(Messages(), "open\tIcons (*.ico)|*.ico\t" + start +
                              "\t\tSelect Icon File\n"
                              "input\tCD Label\tInput CD Label:\ttext\n");
    EXPECT_EQ(test::ReadFile(path), "new icon");
}

} // namespace
} // namespace orv::editor
