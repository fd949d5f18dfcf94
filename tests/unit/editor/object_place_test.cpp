// An object's place (its index at each level below the page root) finds
// the same object again in a copy of the page, also where siblings share a
// name, and nothing where the copy has no such place.
#include "editor/objects.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

TAuObject& Add(TAuObject& parent, TAuObjectKind kind, const char* name) {
    TAuObject& o = parent.AddChild(std::make_unique<TAuObject>(kind));
    o.Name = name;
    return o;
}

TEST(ObjectPlace, NamesakesHaveTheirOwnPlacesAndACopyHoldsThem) {
    TAuObject root(TAuObjectKind::Panel);
    TAuObject& first = Add(root, TAuObjectKind::Panel, "Box");
    Add(first, TAuObjectKind::Button, "Twin");
    TAuObject& second = Add(root, TAuObjectKind::Panel, "Box");
    Add(second, TAuObjectKind::Button, "Twin");
    TAuObject& target = Add(second, TAuObjectKind::Button, "Twin");

    EXPECT_EQ(PlaceOf(root), ObjectPlace{});
    EXPECT_EQ(PlaceOf(second), (ObjectPlace{1}));
    EXPECT_EQ(PlaceOf(target), (ObjectPlace{1, 1}));
    EXPECT_EQ(ObjectAt(root, {}), &root);
    EXPECT_EQ(ObjectAt(root, {1, 1}), &target);

    // In a copy the place leads to the copy of the same object.
    auto copy = root.Clone();
    TAuObject* found = ObjectAt(*copy, PlaceOf(target));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &copy->Child(1).Child(1));
}

TEST(ObjectPlace, APlaceTheCopyDoesNotHaveFindsNothing) {
    TAuObject root(TAuObjectKind::Panel);
    Add(Add(root, TAuObjectKind::Panel, "Box"), TAuObjectKind::Button, "Only");
    const ObjectPlace missing[] = {{1}, {0, 1}, {0, 0, 0}, {static_cast<size_t>(-1)}};
    for (const ObjectPlace& place : missing)
        EXPECT_EQ(ObjectAt(root, place), nullptr) << place.size();
}

} // namespace
} // namespace orv::editor
