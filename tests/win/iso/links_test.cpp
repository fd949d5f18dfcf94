// Links in a folder put on a disc image, on Windows: symbolic links (to a
// file and to a folder) are left out of the listing and of the image, and
// each is named in a warning, never skipped without a word.
#include "base/ansi.h"
#include "base/fsys.h"
#include "iso/image.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace orv {
namespace {

bool MakeLink(const std::string& link, const std::string& target, bool folder) {
    DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    return CreateSymbolicLinkW(Widen(link).c_str(), Widen(target).c_str(), flags);
}

TEST(FolderLinks, LeftOutOfTheListingAndNamedInTheImagesWarnings) {
    test::TempDir outside;
    ASSERT_TRUE(fsys::CreateDir(outside / "elsewhere"));
    std::FILE* f = fsys::OpenFile(outside / "secret.txt", "wb");
    ASSERT_TRUE(f);
    std::fputs("not for the disc", f);
    std::fclose(f);

    test::TempDir folder;
    f = fsys::OpenFile(folder / "menu.txt", "wb");
    ASSERT_TRUE(f);
    std::fputs("on the disc", f);
    std::fclose(f);
    ASSERT_TRUE(fsys::CreateDir(folder / "pictures"));
    // Wine answers that it made them without making them.
    if (!MakeLink(folder / "linked file.txt", outside / "secret.txt", false) ||
        !MakeLink(folder / "linked folder", outside / "elsewhere", true) ||
        GetFileAttributesW(Widen(folder / "linked folder").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "symbolic links cannot be made here";

    std::vector<std::string> files, dirs, links;
    ASSERT_TRUE(fsys::ListDir(folder.path(), false, files));
    ASSERT_TRUE(fsys::ListDir(folder.path(), true, dirs));
    ASSERT_TRUE(fsys::ListLinks(folder.path(), links));
    EXPECT_EQ(files, std::vector<std::string>{"menu.txt"});
    EXPECT_EQ(dirs, std::vector<std::string>{"pictures"});
    EXPECT_EQ(links, (std::vector<std::string>{"linked file.txt", "linked folder"}));
    EXPECT_TRUE(fsys::IsLink(folder / "linked folder"));
    EXPECT_TRUE(fsys::IsLink(folder / "linked file.txt"));
    EXPECT_FALSE(fsys::IsLink(folder / "pictures"));
    EXPECT_FALSE(fsys::IsLink(folder / "menu.txt"));

    iso::Image image;
    std::string error;
    ASSERT_TRUE(image.AddFolderContent(folder.path(), error)) << error;
    const std::string why = "\" is a link (a symbolic link, junction or mount point): it is left "
                            "out of the image";
    EXPECT_EQ(image.Warnings(), (std::vector<std::string>{
                                    "\"" + (folder / "linked file.txt") + why,
                                    "\"" + (folder / "linked folder") + why,
                                }));
}

// Under Wine a link to a folder made on the Unix side shows as a reparse
// point without a tag (the test script makes one and names its folder).
TEST(FolderLinks, AReparsePointOfUnknownKindIsNotFollowed) {
    std::string folder;
    if (!fsys::GetEnv("ORVEXA_TEST_LINKED_FOLDER", folder) || folder.empty())
        GTEST_SKIP() << "ORVEXA_TEST_LINKED_FOLDER is not set";
    ASSERT_TRUE(fsys::DirectoryExists(fsys::Join(folder, "linked folder")));
    std::vector<std::string> dirs, links;
    ASSERT_TRUE(fsys::ListDir(folder, true, dirs));
    ASSERT_TRUE(fsys::ListLinks(folder, links));
    EXPECT_EQ(dirs, std::vector<std::string>{"pictures"});
    EXPECT_EQ(links, std::vector<std::string>{"linked folder"});
    EXPECT_TRUE(fsys::IsLink(fsys::Join(folder, "linked folder")));

    iso::Image image;
    std::string error;
    ASSERT_TRUE(image.AddFolderContent(folder, error)) << error;
    EXPECT_EQ(image.Warnings(),
              std::vector<std::string>{"\"" + fsys::Join(folder, "linked folder") +
                                       "\" is a link (a symbolic link, junction or mount point): "
                                       "it is left out of the image"});
}

} // namespace
} // namespace orv
