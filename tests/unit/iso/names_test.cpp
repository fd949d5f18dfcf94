// Name mangling and the "~N" suffixes at the edges of the name limits.
#include "iso/names.h"

#include <gtest/gtest.h>

namespace orv::iso {
namespace {

TEST(IsoNames, SuffixesKeepWithinTheLimits) {
    // Eleven names that all mangle to PICTURE_.JPG: the tenth clash needs a
    // three-character suffix and still keeps eight characters.
    std::vector<std::string> primary;
    std::vector<bool> dirs;
    for (int i = 0; i < 11; ++i) {
        primary.push_back(PrimaryName("picture " + std::to_string(i) + ".jpeg", false));
        dirs.push_back(false);
    }
    MakePrimaryNamesUnique(primary, dirs);
    EXPECT_EQ(primary[0], "PICTURE_.JPE;1");
    EXPECT_EQ(primary[1], "PICTUR_1.JPE;1");
    EXPECT_EQ(primary[9], "PICTUR_9.JPE;1");
    EXPECT_EQ(primary[10], "PICTU_10.JPE;1");

    // A name that is unique as it comes keeps it; the clash skips it.
    std::vector<std::string> taken = {"A.;1", "A.;1", "A_1.;1"};
    MakePrimaryNamesUnique(taken, {false, false, false});
    EXPECT_EQ(taken, (std::vector<std::string>{"A.;1", "A_2.;1", "A_1.;1"}));

    // Directories have no extension; a dot becomes "_".
    EXPECT_EQ(PrimaryName("my.folder.name", true), "MY_FOLDE");
    EXPECT_EQ(PrimaryName("...", true), "___");

    // Joliet: 64 characters, no version, the extension kept.
    std::string longName(80, 'n');
    std::vector<std::u16string> joliet = {JolietName(longName + ".html", false),
                                          JolietName(longName + ".html", false),
                                          JolietName(longName, true)};
    MakeJolietNamesUnique(joliet, {false, false, true});
    EXPECT_EQ(joliet[0], std::u16string(59, u'n') + u".html");
    EXPECT_EQ(joliet[1], std::u16string(57, u'n') + u"~1.html");
    EXPECT_EQ(joliet[2].size(), 64u);
    for (const auto& j : joliet)
        EXPECT_LE(j.size(), kJolietMaxChars);
}

TEST(IsoNames, Ucs2FromUtf8) {
    EXPECT_EQ(NameToUcs2("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(NameToUcs2("\xe2\x82\xac"), u"\u20ac");
    EXPECT_EQ(NameToUcs2("\xf0\x9f\x8e\xb5x"), u"_x");  // outside the basic plane
    EXPECT_EQ(NameToUcs2("a\xe9z"), u"a\u00e9z");       // a stray byte stands for itself
    EXPECT_EQ(NameToUcs2("\xc0\xaf"), u"\u00c0\u00af"); // an overlong form is no character
}

} // namespace
} // namespace orv::iso
