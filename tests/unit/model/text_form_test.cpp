// The two forms of stored text: the Unicode form keeps every script, a
// legacy project is read in the machine's code page and stays legacy (byte
// for byte when unchanged) until a text no longer fits it.
#include "base/codepage.h"
#include "fixtures.h"
#include "model/project.h"
#include "unit/base/codec_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::model {
namespace {

using test::PutI32;
using test::PutStr;
using Bytes = std::vector<uint8_t>;

const char* const kScripts[] = {
    "Zażółć gęślą jaźń",                // Polish
    "Größe, Übermaß, Straße",           // German
    "Cafe\u0301 de\u0301ja\u0300 vu",   // French, accents as combining marks
    "Καλημέρα κόσμε",                   // Greek
    "Привет, мир",                      // Russian
    "שלום עולם",                        // Hebrew
    "مرحبا بالعالم",                    // Arabic
    "日本語のテキスト 表示",            // Japanese
    "中文简体 繁體",                    // Chinese
    "한국어 텍스트",                    // Korean
    "emoji 😀🎉 outside the basic plane", // beyond U+FFFF
};

// Sets the legacy code page for the life of the guard.
struct CodePage {
    explicit CodePage(int cp) { EXPECT_TRUE(SetLegacyCodePage(cp)); }
    ~CodePage() { SetLegacyCodePage(0); }
};

// The text in every kind of place a page keeps text: the caption, an
// object's name, hint, font and multi-line caption, a composite action
// parameter, a status panel, and a menu item whose hint carries an action
// list.
std::unique_ptr<TPageRecord> TextPage(const std::string& t) {
    auto page = MakeBlankPage(t);
    TAuObject& label = page->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Label));
    label.Name = t;
    label.Hint = t;
    auto& props = label.As<LabelProps>();
    props.Caption = t + "\r\n" + t;
    props.Font.Name = t;
    TAuAction copy;
    copy.Kind = static_cast<uint8_t>(TAuActionKind::CopyFile);
    copy.Param1 = "\\" + t + "\x01" + t;
    copy.Param2 = t;
    label.OnClick.push_back(copy);
    TStatusPanel panel;
    panel.Text = t;
    page->StatusBarPanels.push_back(panel);
    TMenuItem item;
    item.Caption = t;
    RecordingReporter r;
    EXPECT_TRUE(ActionListToText(t, {copy}, item.Hint, r));
    page->MenuBarItems.push_back(item);
    return page;
}

void ExpectTextPage(const TPageRecord& page, const std::string& t) {
    EXPECT_EQ(page.Caption, t);
    ASSERT_EQ(page.Root->ChildCount(), 1u);
    const TAuObject& label = page.Root->Child(0);
    EXPECT_EQ(label.Name, t);
    EXPECT_EQ(label.Hint, t);
    EXPECT_EQ(label.As<LabelProps>().Caption, t + "\r\n" + t);
    EXPECT_EQ(label.As<LabelProps>().Font.Name, t);
    ASSERT_EQ(label.OnClick.size(), 1u);
    EXPECT_EQ(label.OnClick[0].Param1, "\\" + t + "\x01" + t);
    EXPECT_EQ(label.OnClick[0].Param2, t);
    ASSERT_EQ(page.StatusBarPanels.size(), 1u);
    EXPECT_EQ(page.StatusBarPanels[0].Text, t);
    ASSERT_EQ(page.MenuBarItems.size(), 1u);
    EXPECT_EQ(page.MenuBarItems[0].Caption, t);
    EXPECT_EQ(ActionTextName(page.MenuBarItems[0].Hint), t);
    RecordingReporter r;
    TAuActions list;
    ASSERT_TRUE(TextToActionList(page.MenuBarItems[0].Hint, list, r));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Param1, "\\" + t + "\x01" + t);
}

// A project of pages named and filled with the texts, password and title
// the first text.
void TextProject(TAuProject& p, const std::vector<std::string>& texts) {
    ResetProject(p, false);
    p.ApplicationTitle = texts[0];
    p.CDLabel = texts[0];
    p.ProjectPassword = texts[0];
    RecordingReporter r;
    for (const std::string& t : texts) {
        auto entry = std::make_unique<TFormData>();
        entry->Name = t;
        ASSERT_TRUE(StorePageInCache(*entry, *TextPage(t), r));
        p.Pages.push_back(std::move(entry));
    }
}

ProjectReadOptions WithPassword(const std::string& password) {
    ProjectReadOptions o;
    o.readSummaries = true;
    o.askPassword = [password](const std::string&, const std::string&, std::string& answer) {
        answer = password;
        return true;
    };
    return o;
}

void ExpectTextProject(const TAuProject& p, const std::string& file,
                       const std::vector<std::string>& texts) {
    EXPECT_EQ(p.ApplicationTitle, texts[0]);
    EXPECT_EQ(p.CDLabel, texts[0]);
    EXPECT_EQ(p.ProjectPassword, texts[0]);
    ASSERT_EQ(p.Pages.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(p.Pages[i]->Name, texts[i]);
        ASSERT_EQ(p.Pages[i]->Summary.Children.size(), 1u);
        EXPECT_EQ(p.Pages[i]->Summary.Children[0].Name, texts[i]);
        TPageRecord page;
        RecordingReporter r;
        ASSERT_TRUE(ReadProjectPage(p, static_cast<int>(i), file, page, r)) << texts[i];
        ExpectTextPage(page, texts[i]);
    }
}

bool Contains(const Bytes& hay, const Bytes& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

Bytes Stored(const std::string& bytes) {
    Bytes b;
    PutStr(b, bytes);
    return b;
}

// Where the settings' version is: after magic, version, the header block
// and the flag byte.
size_t SettingsAt(const Bytes& b) {
    MemoryStream m(b);
    m.Seek(8);
    int32_t k = m.ReadI32();
    m.Seek(12 + 4LL * k);
    m.ReadString();
    m.ReadU8();
    return static_cast<size_t>(m.Position());
}

int32_t SettingsVersion(const Bytes& b) {
    MemoryStream m(b);
    m.Seek(static_cast<int64_t>(SettingsAt(b)));
    return m.ReadI32();
}

int32_t RecordVersionAt(const Bytes& b, int32_t position) {
    MemoryStream m(b);
    m.Seek(position);
    return m.ReadI32();
}

TEST(TextForms, UnicodeFormKeepsEveryScriptInEveryPlace) {
    for (const char* script : kScripts) {
        const std::string t = script;
        test::TempDir dir;
        const std::string file = dir.File("autorun.aru");
        TAuProject p;
        TextProject(p, {t});
        RecordingReporter r;
        ASSERT_TRUE(SaveProjectFile(p, file, r)) << t;
        EXPECT_EQ(p.Form, TextForm::Unicode);
        const Bytes b = test::ReadAll(file);
        EXPECT_EQ(SettingsVersion(b), 1) << t;
        EXPECT_TRUE(Contains(b, Stored(t))) << t << ": stored as UTF-8";

        // Read back under two different machine code pages: the Unicode
        // form does not depend on them.
        for (int cp : {1252, 932}) {
            CodePage machine(cp);
            TAuProject back;
            ASSERT_TRUE(ReadProjectFile(back, file, r, WithPassword(t))) << t;
            EXPECT_EQ(back.Form, TextForm::Unicode);
            ExpectTextProject(back, file, {t});
        }
        EXPECT_TRUE(r.entries.empty()) << t;
    }
}

// Legacy projects in 1251 and 932 (double-byte, with trail bytes 0x5C):
// the bytes a legacy writer stores are those of the code page, the texts
// read right in that code page, and an unchanged save is the same file.
TEST(TextForms, LegacyProjectReadsInItsCodePageAndSavesUnchangedByteForByte) {
    for (int cp : {1251, 932}) {
        const auto* c =
            std::find_if(std::begin(orv::test::kCodecCases), std::end(orv::test::kCodecCases),
                         [cp](const orv::test::CodecCase& k) { return k.codePage == cp; });
        ASSERT_NE(c, std::end(orv::test::kCodecCases));
        const std::string t = c->utf8;
        CodePage machine(cp);
        test::TempDir dir;
        const std::string file = dir.File("autorun.aru");
        RecordingReporter r;
        {
            TAuProject p;
            TextProject(p, {t, "Page2"});
            ProjectWriteOptions legacy;
            legacy.form = TextForm::Legacy;
            ASSERT_TRUE(WriteProjectFile(p, file, "", r, legacy)) << cp;
        }
        const Bytes original = test::ReadAll(file);
        EXPECT_EQ(SettingsVersion(original), 0);
        EXPECT_TRUE(Contains(original, Stored(c->bytes))) << cp << ": code page bytes";
        EXPECT_FALSE(Contains(original, Stored(t))) << cp << ": no UTF-8";

        TAuProject p;
        ASSERT_TRUE(ReadProjectFile(p, file, r, WithPassword(t))) << cp;
        EXPECT_EQ(p.Form, TextForm::Legacy);
        ExpectTextProject(p, file, {t, "Page2"});

        // Saved unchanged (the header's random key kept): the same bytes.
        ProjectWriteOptions same;
        same.reuseHeader = true;
        ASSERT_TRUE(SaveProjectFile(p, file, r, same));
        EXPECT_EQ(test::ReadAll(file), original) << cp;
        EXPECT_EQ(p.Form, TextForm::Legacy);

        // An edit that the code page holds keeps the legacy form; the page
        // not edited is copied byte for byte.
        TPageRecord page;
        ASSERT_TRUE(ReadProjectPage(p, 1, file, page, r));
        page.Caption = t + " 2";
        ASSERT_TRUE(StorePageInCache(*p.Pages[1], page, r));
        ASSERT_TRUE(SaveProjectFile(p, file, r, same));
        const Bytes edited = test::ReadAll(file);
        EXPECT_EQ(SettingsVersion(edited), 0) << cp;
        EXPECT_EQ(RecordVersionAt(edited, p.Pages[1]->Position), 0) << cp;
        EXPECT_TRUE(Contains(edited, Stored(std::string(c->bytes) + " 2"))) << cp;
        EXPECT_TRUE(std::equal(original.begin() + p.Pages[0]->Position,
                               original.begin() + p.Pages[0]->Position + p.Pages[0]->Length,
                               edited.begin() + p.Pages[0]->Position))
            << cp;
        EXPECT_TRUE(r.entries.empty()) << cp;
    }
}

// A text the code page lacks makes the whole file Unicode: the settings
// and every page record, also the one copied unchanged until now, so the
// file then reads the same under any code page.
TEST(TextForms, TextThatNoLongerFitsMakesTheWholeFileUnicode) {
    const std::string russian = "Привет, мир";
    const std::string polish = "Zażółć gęślą jaźń";
    test::TempDir dir;
    const std::string file = dir.File("autorun.aru");
    RecordingReporter r;
    TAuProject p;
    {
        CodePage machine(1251);
        TextProject(p, {russian, "Page2"});
        ProjectWriteOptions legacy;
        legacy.form = TextForm::Legacy;
        ASSERT_TRUE(WriteProjectFile(p, file, "", r, legacy));
        ASSERT_TRUE(ReadProjectFile(p, file, r, WithPassword(russian)));
        ASSERT_EQ(p.Form, TextForm::Legacy);

        // Forcing the legacy form with text it cannot hold fails and says so.
        p.Pages[1]->Name = polish;
        MemoryStream refused;
        std::vector<PageSpan> spans;
        ProjectWriteOptions legacyOnly;
        legacyOnly.form = TextForm::Legacy;
        EXPECT_FALSE(WriteProjectStream(p, refused, nullptr, "x", r, legacyOnly, spans));
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_NE(r.entries[0].text.find("code page 1251"), std::string::npos) << r.entries[0].text;
        r.entries.clear();

        // The page name no longer fits: the project is saved in the
        // Unicode form.
        TPageRecord page;
        ASSERT_TRUE(ReadProjectPage(p, 1, file, page, r));
        ASSERT_TRUE(StorePageInCache(*p.Pages[1], *TextPage(polish), r));
        ASSERT_TRUE(SaveProjectFile(p, file, r));
        EXPECT_EQ(p.Form, TextForm::Unicode);
        const Bytes b = test::ReadAll(file);
        EXPECT_EQ(SettingsVersion(b), 1);
        EXPECT_EQ(RecordVersionAt(b, p.Pages[0]->Position), 1) << "the unchanged page converted";
        EXPECT_TRUE(Contains(b, Stored(russian)));
    }
    CodePage otherMachine(1252);
    TAuProject back;
    ASSERT_TRUE(ReadProjectFile(back, file, r, WithPassword(russian)));
    EXPECT_EQ(back.Form, TextForm::Unicode);
    EXPECT_EQ(back.ApplicationTitle, russian);
    TPageRecord first, second;
    ASSERT_TRUE(ReadProjectPage(back, 0, file, first, r));
    ExpectTextPage(first, russian);
    ASSERT_TRUE(ReadProjectPage(back, 1, file, second, r));
    ExpectTextPage(second, polish);
    EXPECT_EQ(back.Pages[1]->Name, polish);
    EXPECT_TRUE(r.entries.empty());
}

// A reader that knows only the legacy form meets the Unicode form's first
// record version and refuses the file with the data-version message; ours
// does the same for a version it does not know.
TEST(TextForms, AnUnknownSettingsVersionIsRefusedWithTheDataVersionMessage) {
    TAuProject p;
    TextProject(p, {"Menu"});
    MemoryStream out;
    RecordingReporter r;
    std::vector<PageSpan> spans;
    ASSERT_TRUE(WriteProjectStream(p, out, nullptr, "x", r, {}, spans));
    Bytes b = out.Data();
    ASSERT_EQ(SettingsVersion(b), 1);
    b[SettingsAt(b)] = 2;
    MemoryStream in(b);
    TAuProject back;
    EXPECT_FALSE(ReadProjectStream(back, in, "x", r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "Invalid data, maybe software version problem.");
    EXPECT_EQ(r.entries[0].caption, "Data Error");
}

// The action list inside a menu item's hint takes the form of the record
// that carries it; list bytes too damaged to read are kept as they are.
TEST(TextForms, MenuHintListsFollowTheirRecordsForm) {
    CodePage machine(1251);
    const std::string t = "Привет";
    TAuAction go;
    go.Param1 = t;
    TMenuItem item;
    RecordingReporter r;
    ASSERT_TRUE(ActionListToText(t, {go}, item.Hint, r));
    item.Caption = t;
    for (TextForm form : {TextForm::Legacy, TextForm::Unicode}) {
        MemoryStream s;
        ASSERT_TRUE(WriteMenuItem(s, item, r, form));
        const Bytes& b = s.Data();
        // Version, caption, then the hint: name, 0x01, count, the action's
        // version.
        const size_t hintAt = 4 + 4 + (form == TextForm::Legacy ? 6 : 12);
        const size_t nameLength = form == TextForm::Legacy ? 6 : 12;
        ASSERT_GT(b.size(), hintAt + 4 + nameLength + 9);
        EXPECT_EQ(b[hintAt + 4 + nameLength], 0x01);
        EXPECT_EQ(RecordVersionAt(b, static_cast<int32_t>(hintAt + 4 + nameLength + 5)),
                  RecordVersion(form));
        s.Seek(0);
        TMenuItem back;
        ASSERT_TRUE(ReadMenuItem(s, back, r));
        TAuActions list;
        ASSERT_TRUE(TextToActionList(back.Hint, list, r));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Param1, t);
        EXPECT_EQ(back.Caption, t);
    }
    item.Hint = t + std::string("\x01\x05\x00\x00\x00\xFF\xFE", 7);
    for (TextForm form : {TextForm::Legacy, TextForm::Unicode}) {
        MemoryStream s;
        ASSERT_TRUE(WriteMenuItem(s, item, r, form));
        s.Seek(0);
        TMenuItem back;
        ASSERT_TRUE(ReadMenuItem(s, back, r));
        EXPECT_EQ(back.Hint, item.Hint);
    }
    EXPECT_TRUE(r.entries.empty());
}

// Object files are written in the Unicode form; one written in the legacy
// form loads in the machine's code page.
TEST(TextForms, ObjectFilesAreUnicodeAndLegacyOnesStillLoad) {
    const std::string t = "日本語 表示ソフト\\";
    test::TempDir dir;
    TAuObject label(TAuObjectKind::Label);
    label.As<LabelProps>().Caption = t;
    RecordingReporter r;
    const std::string file = dir.File("label.aeo");
    ASSERT_TRUE(SaveObjectFile(label, file, r));
    EXPECT_EQ(RecordVersionAt(test::ReadAll(file), 5), 1);

    CodePage machine(932);
    Bytes legacy;
    PutI32(legacy, kObjectFileMagic);
    legacy.push_back(static_cast<uint8_t>(TAuObjectKind::Label));
    MemoryStream record;
    ASSERT_TRUE(WriteObjectRecord(record, label, r, TextForm::Legacy));
    legacy.insert(legacy.end(), record.Data().begin(), record.Data().end());
    EXPECT_TRUE(Contains(legacy, Stored("\x93\xFA\x96\x7B\x8C\xEA\x20\x95\x5C\x8E\xA6\x83\x5C"
                                        "\x83\x74\x83\x67\x5C")));
    test::WriteAll(file, legacy);
    TAuObject target(TAuObjectKind::Label);
    ASSERT_TRUE(LoadObjectFile(target, file, r));
    EXPECT_EQ(target.As<LabelProps>().Caption, t);
    EXPECT_TRUE(r.entries.empty());
}

} // namespace
} // namespace orv::model
