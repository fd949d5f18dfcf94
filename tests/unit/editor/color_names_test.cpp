// The action list editor and the inspector name a colour alike: a Panel's
// BackColor cell and a SetObjectBackColor action's settings text give the
// same name for every colour, system colours included.
#include "editor/actions/action_kinds.h"
#include "editor/inspector/rows.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::editor {
namespace {

using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;

TEST(ColorNames, TheInspectorAndTheActionEditorNameEveryColourAlike) {
    struct Case {
        uint32_t color;
        const char* name;
    };
    const Case cases[] = {
        {0x000000, "Black"},
        {0xC0DCC0, "Money Green"},
        {0xA4A0A0, "Medium Gray"},
        {0xFF000000, "Scroll Bar"},
        {0xFF000005, "Window Background"},
        {0xFF00000C, "Application Workspace"},
        {0xFF00000D, "Highlight Background"},
        {0xFF000018, "Info Background"},
        {0xFF000019, "Custom"}, // the platform has no system colour 25
        {0xFF00001A, "Hot Light"},
        {0xFF00001B, "Gradient Active Caption"},
        {0xFF00001C, "Gradient Inactive Caption"},
        {0xFF00001D, "Menu Highlight"},
        {0xFF00001E, "Menu Bar"},
        {0xFF00001F, "Custom"},
        {0x123456, "Custom"},
        {0x01FFFFFF, "Custom"},
    };
    TAuObject root(TAuObjectKind::Panel);
    TAuObject& panel = root.AddChild(std::make_unique<TAuObject>(TAuObjectKind::Panel));
    panel.Name = "Panel1";
    inspector::Subject s{nullptr, -1, nullptr, &panel};
    auto rows = inspector::ObjectRows(panel);
    const inspector::Row* back = nullptr;
    for (const auto& r : rows)
        if (r.label == "BackColor")
            back = &r;
    ASSERT_NE(back, nullptr);
    for (const Case& c : cases) {
        const auto value = static_cast<int32_t>(c.color);
        SCOPED_TRACE(c.name);
        back->setNumber(s, value);
        EXPECT_EQ(inspector::ValueText(*back, s), c.name);

        auto a = actions::FreshAction(static_cast<uint8_t>(TAuActionKind::SetObjectBackColor));
        a.Param2 = "Panel1";
        a.Number = value;
        EXPECT_EQ(actions::SettingsText(a), std::string("[Panel1] ") + c.name);
    }
}

// The action editor's colour lists offer every named colour once, the
// five newer system colours among them.
TEST(ColorNames, TheListsOfferEveryNamedColourOnce) {
    const auto& all = NamedColors();
    EXPECT_EQ(all.size(), 20u + 30u); // standard and extended, system 0..24 and 26..30
    std::set<int32_t> values;
    for (const NamedColor& c : all) {
        EXPECT_TRUE(values.insert(c.value).second) << c.name;
        EXPECT_EQ(ColorName(c.value), c.name);
    }
    EXPECT_EQ(all.back().name, std::string("Menu Bar"));
}

} // namespace
} // namespace orv::editor
