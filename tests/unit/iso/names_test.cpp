// Name mangling and the "~N" suffixes at the edges of the name limits.
#include "base/text.h"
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

TEST(IsoNames, Utf16AndUcs2FromUtf8) {
    EXPECT_EQ(NameToUcs2("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(NameToUcs2("\xe2\x82\xac"), u"\u20ac");
    EXPECT_EQ(NameToUcs2("\xf0\x9f\x8e\xb5x"), u"_x");  // outside the basic plane
    EXPECT_EQ(NameToUcs2("a\xe9z"), u"a\u00e9z");       // a stray byte stands for itself
    EXPECT_EQ(NameToUcs2("\xc0\xaf"), u"\u00c0\u00af"); // an overlong form is no character
    // UTF-16 keeps a character outside the basic plane as its surrogates:
    // U+1F3B5 is D83C DFB5, U+10FFFF is DBFF DFFF.
    EXPECT_EQ(NameToUtf16("\xf0\x9f\x8e\xb5x"), u"\xD83C\xDFB5x");
    EXPECT_EQ(NameToUtf16("\xf4\x8f\xbf\xbf"), u"\xDBFF\xDFFF");
    EXPECT_EQ(NameToUtf16("\xed\xa0\xbc"), u"\u00ed\u00a0\u00bc"); // an encoded surrogate is none
}

// Letters of every cased script fold together; pairs worked out from the
// scripts' upper and lower case letters.
TEST(IsoNames, CaseFoldingOfEveryScript) {
    struct Case {
        std::u16string a, b;
        bool same;
    } cases[] = {
        {u"Readme", u"README", true},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442", u"\u043F\u0440\u0438\u0432\u0435\u0442",
         true},                                   // Привет
        {u"\u0401\u0416", u"\u0451\u0436", true}, // ЁЖ, ёж
        {u"\u0460\u04D0", u"\u0461\u04D1", true}, // Ѡ Ӑ
        {u"\u03A9\u039C\u0388\u0393\u0391", u"\u03C9\u03BC\u03AD\u03B3\u03B1", true}, // ΩΜΈΓΑ
        {u"\u03A3", u"\u03C2", true},                         // Σ, final ς
        {u"\u00C9\u00DE\u0178", u"\u00E9\u00FE\u00FF", true}, // ÉÞŸ
        {u"\u0141\u017B\u0106", u"\u0142\u017C\u0107", true}, // ŁŻĆ
        {u"\u01C4", u"\u01C5", true},                         // Ǆ, ǅ
        {u"\u017F", u"s", true},                              // long s
        {u"\u0131", u"I", true},                              // dotless i
        {u"\u212A", u"k", true},                              // Kelvin sign
        {u"\u0531", u"\u0561", true},                         // Armenian Ա ա
        {u"\u10A0", u"\u2D00", true},                         // Georgian Ⴀ ⴀ
        {u"\uFF21", u"\uFF41", true},                         // fullwidth Ａ ａ
        {u"\u1E9E", u"\u00DF", true},                         // capital sharp s
        {u"\u00DF", u"ss", false},
        {u"\u0130", u"i", false}, // dotted capital I stays itself
        {u"\u00D7", u"\u00F7", false},
        {u"\xD83C\xDFB5", u"\xD83C\xDFB6", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
    // Joliet names that differ only in case are told apart by a number.
    std::vector<std::u16string> joliet = {u"\u041F\u0440\u0438\u0432\u0435\u0442.txt",
                                          u"\u043F\u0440\u0438\u0432\u0435\u0442.txt"};
    MakeJolietNamesUnique(joliet, {false, false});
    EXPECT_EQ(joliet[1], u"\u043F\u0440\u0438\u0432\u0435\u0442~1.txt");
}

// UDF names: every name is checked against all others, case folded; a
// name kept whole keeps it even when a shortened name comes first.
TEST(IsoNames, UdfNamesAreUniqueAndWhole) {
    const std::u16string note = u"\xD83C\xDFB5", notes = u"\xD83C\xDFB6";
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        std::vector<std::u16string> want;
    } cases[] = {
        {"characters outside the basic plane",
         {"\xf0\x9f\x8e\xb5.mp3", "\xf0\x9f\x8e\xb6.mp3", "_.mp3"},
         {note + u".mp3", notes + u".mp3", u"_.mp3"}},
        {"names that differ in case",
         {"Readme.txt", "readme.txt"},
         {u"Readme.txt", u"readme~1.txt"}},
        {"a stray byte that reads as a UTF-8 name",
         {"caf\xc3\xa9", "caf\xe9"},
         {u"caf\u00e9", u"caf\u00e9~1"}},
        {"a shortened name before a whole one",
         {std::string(300, 'X'), std::string(254, 'x')},
         {std::u16string(252, u'X') + u"~1", std::u16string(254, u'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::u16string> names;
        std::vector<bool> dirs, whole;
        for (const std::string& s : c.sources) {
            names.push_back(UdfName(s, false));
            dirs.push_back(false);
            whole.push_back(names.back() == NameToUtf16(s));
        }
        MakeUdfNamesUnique(names, dirs, whole);
        EXPECT_EQ(names, c.want);
    }
    // 64 notes are 128 units: one more than a 16-bit identifier holds. The
    // cut keeps pairs whole: 63 notes.
    std::string many;
    for (int i = 0; i < 64; ++i)
        many += "\xf0\x9f\x8e\xb5";
    std::u16string cut = UdfName(many, false);
    EXPECT_EQ(cut.size(), 126u);
    EXPECT_EQ(cut.substr(124), note);
}

} // namespace
} // namespace orv::iso
