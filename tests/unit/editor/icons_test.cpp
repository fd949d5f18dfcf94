#include "editor/icons.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace orv::editor {
namespace {

int Coverage(const gfx::Image& img) {
    int n = 0;
    for (uint32_t p : img.pixels)
        n += (p >> 24) >= 128;
    return n;
}

std::vector<gfx::Image> AllPictures(int size) {
    std::vector<gfx::Image> all;
    for (int k = 0; k < model::kKindCount; ++k)
        all.push_back(KindPicture(static_cast<model::TAuObjectKind>(k), size));
    for (int g = 0; g < kGlyphCount; ++g)
        all.push_back(GlyphPicture(static_cast<Glyph>(g), size));
    return all;
}

// Every picture is drawn at the size asked for, covers a fair part of it
// (a kind or glyph without a drawing would come out blank) without filling
// it all.
TEST(EditorIcons, EveryPictureIsDrawnAtEachSize) {
    for (int size : {16, 24, 48}) {
        auto all = AllPictures(size);
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i) + " at " + std::to_string(size));
            ASSERT_EQ(all[i].width, size);
            ASSERT_EQ(all[i].height, size);
            EXPECT_GT(Coverage(all[i]), size * size / 10);
            EXPECT_LT(Coverage(all[i]), size * size);
        }
    }
}

// A user tells kinds apart by their pictures in the tree and the palette:
// no two kinds, and no two toolbar pictures, look the same.
TEST(EditorIcons, PicturesAreAllDifferent) {
    std::set<std::vector<uint32_t>> seen;
    for (const auto& img : AllPictures(16))
        EXPECT_TRUE(seen.insert(img.pixels).second);
}

// The unsaved mark is a dot in the lower right corner: the rest of the
// project and page pictures stays as it was, so they are still recognised.
TEST(EditorIcons, UnsavedMarkOnlyTouchesTheCorner) {
    for (auto [plain, marked] : {std::pair{Glyph::Project, Glyph::ProjectModified},
                                 std::pair{Glyph::Page, Glyph::PageModified}}) {
        gfx::Image a = GlyphPicture(plain, 16), b = GlyphPicture(marked, 16);
        int changed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    ++changed;
                    EXPECT_TRUE(x >= 8 && y >= 8) << x << "," << y;
                }
        EXPECT_GT(changed, 10);
    }
}

} // namespace
} // namespace orv::editor
