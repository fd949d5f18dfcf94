// Which Windows folder entries are links that listing and packing leave
// out: the tags' values are Windows' own.
#include "base/fsys.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(FsysLinks, OnlyReparsePointsThatNameAnotherPlaceAreLinks) {
    constexpr uint32_t kDir = 0x10, kFile = 0x20, kReparse = 0x400;
    struct Case {
        const char* what;
        uint32_t attributes, tag;
        bool link;
    } cases[] = {
        {"plain folder", kDir, 0, false},
        {"plain file", kFile, 0, false},
        {"symbolic link to a file", kFile | kReparse, 0xA000000C, true},
        {"symbolic link to a folder", kDir | kReparse, 0xA000000C, true},
        {"junction / mount point", kDir | kReparse, 0xA0000003, true},
        {"reparse point of unknown kind (Wine's link to a folder)", kDir | kReparse, 0, true},
        {"cloud placeholder file", kFile | kReparse, 0x9000001A, false},
        {"cloud placeholder folder", kDir | kReparse, 0x9000601A, false},
        {"deduplicated file", kFile | kReparse, 0x80000013, false},
        {"tag left over without the reparse attribute", kFile, 0xA000000C, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fsys::IsLinkReparsePoint(c.attributes, c.tag), c.link) << c.what;
}

} // namespace
} // namespace orv
