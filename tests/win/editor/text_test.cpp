// Text in any script through the editor as its user works: captions typed
// into the inspector, Save As into folders named in any script, and older
// projects in the machine's code page (run by scripts/test under a Russian
// and a Japanese locale as well), opened by the editor and the player.
#include "base/codepage.h"
#include "base/fsys.h"
#include "base/profile.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "unit/base/codec_cases.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// Each text as UTF-8 and, from the compiler, as UTF-16: what a test types
// and names files with does not go through the conversions it tests.
struct Script {
    const char* utf8;
    const wchar_t* utf16;
};
const Script kScripts[] = {
    {"Zażółć gęślą jaźń", L"Zażółć gęślą jaźń"},                           // Polish
    {"Lies mich – Über ✓", L"Lies mich – Über ✓"},                         // German, symbols
    {"Cafe\u0301 de\u0301ja\u0300 vu", L"Cafe\u0301 de\u0301ja\u0300 vu"}, // combining marks
    {"Καλημέρα κόσμε", L"Καλημέρα κόσμε"},                                 // Greek
    {"Привет, мир", L"Привет, мир"},                                       // Russian
    {"שלום עולם", L"שלום עולם"},                                           // Hebrew
    {"مرحبا بالعالم", L"مرحبا بالعالم"},                                   // Arabic
    {"日本語のテキスト 表示", L"日本語のテキスト 表示"},                   // Japanese
    {"中文简体 繁體", L"中文简体 繁體"},                                   // Chinese
    {"한국어 텍스트", L"한국어 텍스트"},                                   // Korean
    {"emoji 😀🎉", L"emoji 😀🎉"},                                             // beyond U+FFFF
};

std::wstring Ascii(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// A project of one page named name holding a Button "Button1"; in the
// legacy form when legacy (written in the machine's code page).
void WriteProject(const std::string& folder, const std::string& name, bool legacy = false) {
    model::TAuProject p;
    p.ApplicationTitle = name;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = name;
    auto page = model::MakeBlankPage(name);
    TAuObject& b = page->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Button));
    b.Name = "Button1";
    b.Left = 40;
    b.Top = 100;
    b.Width = 120;
    b.Height = 40;
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    model::ProjectWriteOptions o;
    if (legacy)
        o.form = model::TextForm::Legacy;
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r, o));
}

struct Saved {
    model::TAuProject project;
    model::TPageRecord page;
};
std::unique_ptr<Saved> ReadSaved(const std::string& folder, int index = 0) {
    auto s = std::make_unique<Saved>();
    RecordingReporter r;
    const std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(s->project, file, r) ||
        !model::ReadProjectPage(s->project, index, file, s->page, r))
        return nullptr;
    return s;
}

std::string FileBytes(const std::string& path) {
    std::vector<uint8_t> b;
    fsys::ReadFileBytes(path, 1 << 26, b);
    return std::string(b.begin(), b.end());
}

std::string Stored(const std::string& bytes) {
    const auto n = static_cast<uint32_t>(bytes.size());
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)} +
           bytes;
}

class TextEditorTest : public test::EditorApp {
protected:
    // Types text at the focus as the keyboard does: one character message
    // for each UTF-16 unit, surrogate pairs as two.
    void TypeText(const wchar_t* text) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        for (const wchar_t* c = text; *c; ++c)
            PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(*c), 1);
        Pump(30);
    }

    // Answers for the next dialogs, set in the wide environment.
    void Answer(const std::wstring& answers) {
        ASSERT_EQ(_wputenv((L"ORVEXA_ANSWERS=" + answers).c_str()), 0);
        MessageLog::Reload();
    }
};

// What the issue saw: a caption typed in any script was lost when it was
// committed. Typed into the inspector, saved and read back it is the same.
TEST_F(TextEditorTest, ACaptionTypedInAnyScriptIsSavedAsTyped) {
    TempDir project;
    WriteProject(project.path(), "Home");
    OpenEditor(project.path(), "");
    ClickNode("Button1");
    for (const Script& script : kScripts) {
        ClickCell("Caption"); // the old caption is selected, typing replaces it
        TypeText(script.utf16);
        Key(VK_RETURN);
        Key('S', test::kCtrl);
        auto saved = ReadSaved(project.path());
        ASSERT_TRUE(saved) << script.utf8;
        TAuObject* b = model::FindObject(*saved->page.Root, "Button1");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->As<model::ButtonProps>().Caption, script.utf8);
        EXPECT_EQ(saved->project.Form, model::TextForm::Unicode);
    }
    EXPECT_TRUE(Log().empty());
}

// Save As into folders named in other scripts: the project and its
// launcher land there (as the platform sees the names), and the settings
// file remembers the folder.
TEST_F(TextEditorTest, SaveAsIntoAFolderNamedInAnyScript) {
    TempDir root;
    const std::string cd = root / "CD";
    ASSERT_TRUE(fsys::CreateDir(cd));
    WriteProject(cd, "Home");
    for (const Script& name :
         {Script{"Paweł Menu", L"Paweł Menu"}, Script{"田中 Меню 😀", L"田中 Меню 😀"}}) {
        const std::wstring target = Ascii(root.path()) + L"\\" + name.utf16;
        ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr)) << name.utf8;
        OpenEditor(cd, "");
        Answer(target);
        ASSERT_TRUE(Menu({"File", "Save As..."}));
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << name.utf8 << ": " << Messages();
        EXPECT_EQ(log[0].kind, "folder");
        for (const wchar_t* file : {L"autorun.aru", L"autorun.exe", L"autorun.inf"})
            EXPECT_NE(GetFileAttributesW((target + L"\\" + file).c_str()), INVALID_FILE_ATTRIBUTES)
                << name.utf8;
        TearDown();
        IniFile ini;
        ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
        const std::string saved = root.path() + "\\" + name.utf8;
        EXPECT_EQ(ini.ReadString("START", "DefaultPath", ""), saved);
        EXPECT_EQ(ini.ReadString("RECENT", "Folder0", ""), saved);
        fsys::RemoveFile(logs_ / "log.txt");
    }
}

// A Save As that cannot write a file names the file in the chosen folder.
TEST_F(TextEditorTest, AFailedSaveAsNamesTheFileItCouldNotWrite) {
    TempDir root;
    const std::string cd = root / "CD";
    ASSERT_TRUE(fsys::CreateDir(cd));
    WriteProject(cd, "Home");
    const std::wstring target = Ascii(root.path()) + L"\\Paweł Menu";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    // A folder where the project file should go.
    ASSERT_TRUE(CreateDirectoryW((target + L"\\autorun.aru").c_str(), nullptr));
    OpenEditor(cd, "");
    Answer(target + L"|Yes");
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 4u) << Messages();
    EXPECT_EQ(log[1].text, "The selected folder is not empty, continue?");
    const std::string folder = root.path() + "\\Paweł Menu";
    EXPECT_EQ(log[2].text.substr(log[2].text.find("\r\n")), "\r\n\"" + folder + "\\autorun.aru\"")
        << log[2].text;
    EXPECT_EQ(log[3].text, "Copy files to the project folder \"" + folder + "\" failed!");
}

// An older project whose text the code page cannot hold any more is saved
// in the Unicode form, and the editor says so once.
TEST_F(TextEditorTest, ALegacyProjectGivenTextItsCodePageLacksIsSavedInUnicodeOnce) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "written for the Western code page";
    TempDir project;
    WriteProject(project.path(), "Home", true);
    OpenEditor(project.path(), "");
    ClickNode("Button1");
    ClickCell("Caption");
    TypeText(L"Grüße"); // in every Western code page
    Key(VK_RETURN);
    Key('S', test::kCtrl);
    ASSERT_TRUE(Log().empty()) << Messages();
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->project.Form, model::TextForm::Legacy);
    for (const wchar_t* caption : {L"Привет 日本 😀", L"Привет 2"}) {
        ClickCell("Caption");
        TypeText(caption);
        Key(VK_RETURN);
        Key('S', test::kCtrl);
    }
    auto log = Log();
    ASSERT_EQ(log.size(), 1u) << Messages();
    EXPECT_EQ(log[0].caption, kUnicodeFormCaption);
    EXPECT_EQ(log[0].text, UnicodeFormText(1252));
    EXPECT_EQ(log[0].detail, "Information,OK");
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->project.Form, model::TextForm::Unicode);
    TAuObject* b = model::FindObject(*saved->page.Root, "Button1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->As<model::ButtonProps>().Caption, "Привет 2");
}

// Under a Russian or a Japanese locale (ORVEXA_EXPECT_ACP 1251 or 932): an
// older project written in that code page opens with its texts right in the
// editor and the player, and an unchanged save leaves it as it was.
TEST_F(TextEditorTest, ALegacyProjectOpensInTheMachinesCodePage) {
    const char* want = std::getenv("ORVEXA_EXPECT_ACP");
    if (!want)
        GTEST_SKIP() << "ORVEXA_EXPECT_ACP is not set";
    const int cp = std::atoi(want);
    ASSERT_EQ(static_cast<int>(GetACP()), cp) << "the locale did not give its code page";
    const auto* c =
        std::find_if(std::begin(orv::test::kCodecCases), std::end(orv::test::kCodecCases),
                     [cp](const orv::test::CodecCase& k) { return k.codePage == cp; });
    ASSERT_NE(c, std::end(orv::test::kCodecCases));
    const std::string text = c->utf8;

    TempDir project;
    WriteProject(project.path(), text, true);
    const std::string file = project / "autorun.aru";
    const std::string original = FileBytes(file);
    // The file holds the code page's bytes (worked out independently).
    ASSERT_NE(original.find(Stored(c->bytes)), std::string::npos);
    ASSERT_EQ(original.find(Stored(text)), std::string::npos);

    OpenEditor(project.path(), "");
    EXPECT_NE(Node(text), nullptr) << "the project's title";
    EXPECT_NE(Node(text + " [Main]"), nullptr) << "the page";
    ASSERT_TRUE(Menu({"File", "Save"}));
    EXPECT_EQ(FileBytes(file), original);

    // A new page (its name fits any code page) keeps the legacy form and
    // the first page's record as it was.
    Key('P', test::kCtrl | test::kAlt);
    Key('S', test::kCtrl);
    EXPECT_TRUE(Log().empty()) << Messages();
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->project.Form, model::TextForm::Legacy);
    EXPECT_EQ(saved->project.ApplicationTitle, text);
    ASSERT_EQ(saved->project.Pages.size(), 2u);
    const std::string after = FileBytes(file);
    const model::TFormData& first = *saved->project.Pages[0];
    EXPECT_EQ(after.substr(static_cast<size_t>(first.Position), static_cast<size_t>(first.Length)),
              original.substr(original.size() - static_cast<size_t>(first.Length)));
    TearDown();

    // The player shows the page with its caption as the window's title.
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        test::StartLauncher(project.path(), {{"ORVEXA_MESSAGE_LOG", logs_ / "player.txt"}}, pi));
    std::string title;
    for (int waited = 0; waited < 30000 && title != text; waited += 100) {
        Sleep(100);
        if (HWND window = test::VisibleTopWindowOf(pi.dwProcessId)) {
            wchar_t buf[256] = {};
            GetWindowTextW(window, buf, 256);
            title = win::Narrow(buf);
        }
    }
    EXPECT_EQ(title, text);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    EXPECT_EQ(FileBytes(logs_ / "player.txt"), "");
}

} // namespace
} // namespace orv::editor
