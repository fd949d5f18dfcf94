// The accessibility report of a whole project: the loaded page as the
// editor holds it, the others from their cache, a page that cannot be
// read marked so, and the places that lead back to each object.
#include "editor/a11y_report.h"

#include "model/project.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using model::TAuObjectKind;

model::TAuObject& AddButton(model::TAuObject& parent, const char* name, const char* caption) {
    auto& b = parent.AddChild(std::make_unique<model::TAuObject>(TAuObjectKind::Button));
    b.Name = name;
    b.As<model::ButtonProps>().Caption = caption;
    model::TAuAction click;
    click.Kind = 1;
    b.OnClick.push_back(click);
    return b;
}

TEST(AccessibilityReport, LivePageCachedPagesAndUnreadPages) {
    model::TAuProject project;
    RecordingReporter r;
    for (const char* name : {"One", "Two", "Three"}) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        auto page = model::MakeBlankPage(name);
        auto& panel =
            page->Root->AddChild(std::make_unique<model::TAuObject>(TAuObjectKind::Panel));
        panel.Name = "Box";
        AddButton(panel, "Stored", "");
        if (std::string(name) != "Three") { // "Three" has no cache and no file
            ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        }
        project.Pages.push_back(std::move(entry));
    }
    // Page "One" is loaded and its button got a caption not yet stored.
    model::TPageRecord live;
    ASSERT_TRUE(model::ReadProjectPage(project, 0, "", live, r));
    live.Root->Child(0).Child(0).As<model::ButtonProps>().Caption = "Go";

    RecordingReporter unread;
    AccessibilityReport report = CheckProjectAccessibility({project, "", 0, &live}, unread);
    ASSERT_EQ(report.pages.size(), 3u);

    const PageAccessibility& one = report.pages[0];
    EXPECT_EQ(one.pageName, "One");
    ASSERT_EQ(one.rows.size(), 2u);
    EXPECT_EQ(one.rows[0].object, "Box");
    EXPECT_EQ(one.rows[0].depth, 0);
    EXPECT_EQ(one.rows[1].name, "Go");
    EXPECT_EQ(one.rows[1].role, "push button");
    EXPECT_EQ(one.rows[1].depth, 1);
    EXPECT_EQ(one.rows[1].place, (ObjectPlace{0, 0}));
    EXPECT_TRUE(one.warnings.empty());

    // Read from the cache: the button has actions and no caption.
    const PageAccessibility& two = report.pages[1];
    EXPECT_FALSE(two.unread);
    ASSERT_EQ(two.warnings.size(), 1u);
    EXPECT_EQ(two.warnings[0].object, "Stored");
    EXPECT_EQ(two.warnings[0].place, (ObjectPlace{0, 0}));

    EXPECT_TRUE(report.pages[2].unread);
    EXPECT_EQ(report.pages[2].pageName, "Three");
    EXPECT_TRUE(report.pages[2].rows.empty());
    EXPECT_EQ(report.WarningCount(), 1);
}

TEST(AccessibilityReport, CountText) {
    EXPECT_EQ(WarningCountText(0), "Accessibility: no warnings");
    EXPECT_EQ(WarningCountText(1), "Accessibility: 1 warning");
    EXPECT_EQ(WarningCountText(3), "Accessibility: 3 warnings");
}

} // namespace
} // namespace orv::editor
