// Checks under the platform itself: what the patches write is what the
// platform's version functions and resource loader read, the platform's
// update path and our section rewrite give the same resources, a rewritten
// program still starts, and a single-file menu built by orvexa-publish from
// this build's own Orvexa.exe unpacks, plays and cleans up after itself.
// The executables are 32-bit and 64-bit programs alike.
#include "base/ansi.h"
#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/path.h"
#include "model/project.h"
#include "pe/icon_replace.h"
#include "pe/icons.h"
#include "pe/pe_error.h"
#include "pe/pe_image.h"
#include "pe/version_info.h"
#include "publish/publish.h"
#include "sign/sign.h"
#include "support/editor_app.h"
#include "support/processes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::RunCaptured;
using test::RunLinuxCommand;
using test::UnixPath;

std::string ProgramFolder() {
    return ExtractFileDir(fsys::ExecutablePath());
}

std::string Data(const std::string& name) {
    return fsys::Join(fsys::Join(ProgramFolder(), "publish-data"), name);
}

// This build is a 64-bit (PE32+) or a 32-bit (PE32) program.
constexpr bool kBuildIs64 = sizeof(void*) == 8;

// The compiler-built launcher fixture in both kinds of image. Both are
// patched and read; only the one of this build's own kind is started (a
// 64-bit system may lack the 32-bit layer, a 32-bit one cannot start a
// 64-bit program).
struct Launcher {
    const char* name;
    const char* file;
    bool is64;
};
constexpr Launcher kLaunchers[] = {{"PE32", "launcher.exe", false},
                                   {"PE32+", "launcher64.exe", true}};

std::string ReadAll(const std::string& path) {
    FileStream f;
    if (!f.Open(path, FileStream::Mode::Read))
        return {};
    std::string s(static_cast<size_t>(f.Size()), '\0');
    f.ReadExact(s.data(), s.size());
    return s;
}

// A fresh folder in the temporary folder, removed with its content.
class Scratch {
public:
    Scratch() {
        path_ = fsys::Join(fsys::TempFolder(), "orvexa-publish-" +
                                                   std::to_string(GetCurrentProcessId()) + "-" +
                                                   std::to_string(counter_++));
        DeleteFolderTree(path_);
        fsys::CreateDir(path_);
    }
    ~Scratch() { DeleteFolderTree(path_); }
    std::string operator/(const std::string& name) const { return fsys::Join(path_, name); }
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

// The value as the platform's version functions give it.
std::wstring PlatformVersionString(const std::string& file, const wchar_t* key) {
    std::wstring wfile = Widen(file);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(wfile.c_str(), &handle);
    if (!size)
        return L"(no version information)";
    std::vector<uint8_t> data(size);
    if (!GetFileVersionInfoW(wfile.c_str(), 0, size, data.data()))
        return L"(unreadable)";
    std::wstring sub = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
    wchar_t* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), sub.c_str(), reinterpret_cast<void**>(&value), &len) || !value)
        return L"(missing)";
    return std::wstring(value);
}

// The images of "MAINICON" as the platform's loader finds them: for each
// group entry its icon resource's size, and whether an icon can be made.
struct LoadedGroup {
    bool found = false;
    std::vector<uint16_t> ids;
    std::vector<DWORD> sizes;
    bool iconCreated = false;
};

LoadedGroup LoadGroup(const std::string& file) {
    LoadedGroup g;
    HMODULE m = LoadLibraryExW(Widen(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m)
        return g;
    HRSRC r = FindResourceExW(m, MAKEINTRESOURCEW(14), L"MAINICON", 1033);
    if (r) {
        g.found = true;
        auto* dir = static_cast<const uint8_t*>(LockResource(LoadResource(m, r)));
        DWORD dirSize = SizeofResource(m, r);
        pe::IconGroup parsed;
        if (dir && pe::ParseIconGroup(dir, dirSize, parsed)) {
            for (const pe::GroupImage& image : parsed.images) {
                g.ids.push_back(image.id);
                HRSRC ir =
                    FindResourceExW(m, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(image.id), 1033);
                g.sizes.push_back(ir ? SizeofResource(m, ir) : 0);
            }
            int id = LookupIconIdFromDirectoryEx(const_cast<uint8_t*>(dir), TRUE, 32, 32, 0);
            HRSRC ir = id ? FindResourceW(m, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)) : nullptr;
            if (ir) {
                auto* bits = static_cast<uint8_t*>(LockResource(LoadResource(m, ir)));
                HICON icon = CreateIconFromResourceEx(bits, SizeofResource(m, ir), TRUE, 0x00030000,
                                                      32, 32, 0);
                g.iconCreated = icon != nullptr;
                if (icon)
                    DestroyIcon(icon);
            }
        }
    }
    FreeLibrary(m);
    return g;
}

// Runs a program and returns its exit code (or -1), with extra environment.
int RunProgram(const std::string& commandLine,
               const std::vector<std::pair<std::string, std::string>>& env = {},
               DWORD timeoutMs = 120000) {
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (const auto& [name, value] : env) {
        wchar_t buf[32768];
        DWORD n = GetEnvironmentVariableW(Widen(name).c_str(), buf, 32768);
        saved.emplace_back(Widen(name), n ? std::wstring(buf, n) : std::wstring());
        SetEnvironmentVariableW(Widen(name).c_str(), Widen(value).c_str());
    }
    std::wstring cmd = Widen(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    int result = -1;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            result = static_cast<int>(code);
        } else {
            TerminateProcess(pi.hProcess, 99);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (const auto& [name, value] : saved)
        SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    return result;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The optional header's magic as our reader finds it; 0 when the file is
// not an image with a complete optional header.
uint16_t ImageMagic(const std::string& file) {
    FileStream f;
    pe::Headers h;
    if (!f.Open(file, FileStream::Mode::Read) ||
        pe::ReadHeaders(f, h, true) != pe::HeaderFault::None)
        return 0;
    return h.magic;
}

TEST(PublishUnderWindows, VersionFunctionsReadThePatchedStrings) {
    Scratch dir;
    for (const Launcher& l : kLaunchers) {
        SCOPED_TRACE(l.name);
        std::string exe = dir / "autorun.exe";
        ASSERT_TRUE(fsys::CopyFileTo(Data(l.file), exe, true));
        ASSERT_EQ(ImageMagic(exe), l.is64 ? pe::kPe32PlusMagic : pe::kPe32Magic);
        EXPECT_EQ(PlatformVersionString(exe, L"OriginalFilename"), L"Orvexa.exe    ");

        pe::SetVersionStrings(exe,
                              {{"OriginalFilename", u"autorun.exe", true},
                               {"FileDescription", u"Demo" + std::u16string(96, u' '), false}});
        EXPECT_EQ(PlatformVersionString(exe, L"OriginalFilename"), L"autorun.exe   ");
        EXPECT_EQ(PlatformVersionString(exe, L"FileDescription"), L"Demo" + std::wstring(96, L' '));
        EXPECT_EQ(PlatformVersionString(exe, L"FileVersion"), L"1.0.0.1");
        // Our reader and the platform's agree.
        EXPECT_EQ(pe::ReadVersionString(exe, "OriginalFilename"), "autorun.exe   ");

        pe::SetVersionStrings(exe, {{"OriginalFilename", std::string(15, ' ')}});
        EXPECT_EQ(PlatformVersionString(exe, L"OriginalFilename"), std::wstring(14, L' '));
    }
}

// Strings written whole, in the old resource's bytes and in a section laid
// out again for a longer one, as the platform's version functions read them.
TEST(PublishUnderWindows, VersionFunctionsReadRewrittenStringsExactly) {
    Scratch dir;
    for (const Launcher& l : kLaunchers) {
        SCOPED_TRACE(l.name);
        std::string exe = dir / "autorun.exe";
        ASSERT_TRUE(fsys::CopyFileTo(Data(l.file), exe, true));
        pe::RewriteVersionStrings(
            exe,
            {{"FileDescription", u"Demo Menu"}, {"ProductName", u"Demo"}, {"CompanyName", u""}});
        EXPECT_EQ(PlatformVersionString(exe, L"FileDescription"), L"Demo Menu");
        EXPECT_EQ(PlatformVersionString(exe, L"ProductName"), L"Demo");
        EXPECT_EQ(PlatformVersionString(exe, L"CompanyName"), L"");
        EXPECT_EQ(PlatformVersionString(exe, L"FileVersion"), L"1.0.0.1");
        EXPECT_EQ(PlatformVersionString(exe, L"OriginalFilename"), L"Orvexa.exe    ");

        pe::RewriteVersionStrings(exe, {{"LegalCopyright", std::u16string(600, u'L')}});
        EXPECT_EQ(PlatformVersionString(exe, L"LegalCopyright"), std::wstring(600, L'L'));
        EXPECT_EQ(PlatformVersionString(exe, L"FileDescription"), L"Demo Menu");
        EXPECT_EQ(PlatformVersionString(exe, L"FileVersion"), L"1.0.0.1");
    }
}

// The platform's update path and our section rewrite give the same
// resources, and the rewritten program still starts.
TEST(PublishUnderWindows, IconReplacementThroughBothPaths) {
    Scratch dir;
    pe::IconFile icon = pe::ReadIconFile(Data("new.ico"));
    for (const Launcher& l : kLaunchers)
        for (bool platform : {true, false}) {
            SCOPED_TRACE(std::string(l.name) +
                         (platform ? ", platform update" : ", section rewrite"));
            std::string exe = dir / (std::string(platform ? "platform" : "rewrite") +
                                     (l.is64 ? "64.exe" : "32.exe"));
            ASSERT_TRUE(fsys::CopyFileTo(Data(l.file), exe, true));
            if (platform)
                publish::ReplaceMainIcon(exe, Data("new.ico"));
            else
                pe::ReplaceMainIconInFile(exe, Data("new.ico"));

            EXPECT_EQ(ImageMagic(exe), l.is64 ? pe::kPe32PlusMagic : pe::kPe32Magic);
            LoadedGroup g = LoadGroup(exe);
            ASSERT_TRUE(g.found);
            ASSERT_EQ(g.ids.size(), icon.images.size());
            for (size_t i = 0; i < icon.images.size(); ++i) {
                EXPECT_EQ(g.ids[i], i + 1);
                EXPECT_EQ(g.sizes[i], icon.images[i].data.size());
            }
            EXPECT_TRUE(g.iconCreated);
            // Our reader sees the same group, and the versions are intact.
            pe::IconGroup ours;
            ASSERT_TRUE(pe::ReadMainIconGroup(exe, ours));
            EXPECT_EQ(ours.images.size(), icon.images.size());
            EXPECT_EQ(PlatformVersionString(exe, L"FileVersion"), L"1.0.0.1");
            void* shown = publish::CreateMainIcon(exe);
            EXPECT_NE(shown, nullptr);
            if (shown)
                DestroyIcon(static_cast<HICON>(shown));
            // The fixture program returns 0 when it runs.
            if (l.is64 == kBuildIs64) {
                EXPECT_EQ(RunProgram(Quoted(exe)), 0);
            }
        }
}

TEST(PublishUnderWindows, PlatformPathRefusesBeforeTouchingTheFile) {
    Scratch dir;
    std::string exe = dir / "autorun.exe";
    ASSERT_TRUE(fsys::CopyFileTo(Data("launcher.exe"), exe, true));
    std::string before = ReadAll(exe);
    std::string ico = ReadAll(Data("main.ico"));
    ico.resize(ico.size() - 1); // the last image reaches past the end
    {
        FileStream f;
        ASSERT_TRUE(f.Open(dir / "bad.ico", FileStream::Mode::Create));
        f.WriteExact(ico.data(), ico.size());
    }
    try {
        publish::ReplaceMainIcon(exe, dir / "bad.ico");
        FAIL() << "no error";
    } catch (const pe::ResourceUpdateError& e) {
        EXPECT_STREQ(e.what(), "Resource update error: Icon file is invalid");
    }
    EXPECT_EQ(ReadAll(exe), before);

    // A program without the group: the platform's look-up fails.
    std::string other = dir / "other.exe";
    ASSERT_TRUE(fsys::CopyFileTo(fsys::ExecutablePath(), other, true));
    try {
        publish::ReplaceMainIcon(other, Data("main.ico"));
        FAIL() << "no error";
    } catch (const pe::ResourceUpdateError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("Resource update error: FindResource failed (1) (", 0), 0u)
            << e.what();
    }
}

std::vector<std::string> Folders(const std::string& folder) {
    std::vector<std::string> names;
    fsys::ListDir(folder, true, names);
    std::sort(names.begin(), names.end());
    return names;
}

// The whole road: orvexa-publish builds a single-file menu from a project
// folder; the menu unpacks itself into the next free "Orvexa" + N folder of
// the temporary folder, plays (here: a project without pages, which it
// reports), and removes the folder when it ends.
TEST(PublishUnderWindows, SingleFileMenuBuiltByThePublisherPlaysAndCleansUp) {
    std::string orvexa = fsys::Join(ProgramFolder(), "Orvexa.exe");
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    if (!fsys::FileExists(orvexa))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    ASSERT_TRUE(fsys::FileExists(tool));

    Scratch dir;
    std::string project = dir / "project";
    ASSERT_TRUE(fsys::CreateDir(project));
    model::TAuProject p;
    p.ApplicationTitle = "Single file test";
    RecordingReporter r;
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project, "autorun.aru"), "", r));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(project, "Sub")));
    {
        FileStream f;
        ASSERT_TRUE(f.Open(fsys::Join(fsys::Join(project, "Sub"), "autorun.exe"),
                           FileStream::Mode::Create));
        f.WriteString("inner");
    }

    // The program publishes from itself, as a program of this build's kind.
    ASSERT_EQ(ImageMagic(orvexa), kBuildIs64 ? pe::kPe32PlusMagic : pe::kPe32Magic);
    // The launcher gets file information and an icon through the platform's
    // update functions, then becomes the single file.
    std::string menu = dir / "menu.exe";
    ASSERT_EQ(RunProgram(Quoted(tool) + " " + Quoted(project) + " --launcher " + Quoted(orvexa) +
                         " --file-info \"Demo menu\" ACME \"(c) 2026\" --icon " +
                         Quoted(Data("new.ico")) + " --single-file " + Quoted(menu)),
              0);
    ASSERT_TRUE(fsys::FileExists(menu));
    EXPECT_EQ(ImageMagic(menu), ImageMagic(orvexa));
    EXPECT_EQ(PlatformVersionString(menu, L"OriginalFilename"), std::wstring(14, L' '));
    // Windows' own reader finds the texts exactly as given.
    EXPECT_EQ(PlatformVersionString(menu, L"FileDescription"), L"Demo menu");
    EXPECT_EQ(PlatformVersionString(menu, L"CompanyName"), L"ACME");
    LoadedGroup g = LoadGroup(menu);
    EXPECT_TRUE(g.found);
    EXPECT_EQ(g.ids.size(), 4u);
    EXPECT_TRUE(g.iconCreated);
    EXPECT_EQ(PlatformVersionString(fsys::Join(project, "autorun.exe"), L"OriginalFilename"),
              L"autorun.exe   ");

    // A private temporary folder where Orvexa0..2 are taken already.
    std::string temp = dir / "temp";
    ASSERT_TRUE(fsys::CreateDir(temp));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fsys::CreateDir(fsys::Join(temp, "Orvexa" + std::to_string(i))));
    std::string log = dir / "messages.log";
    EXPECT_EQ(
        RunProgram(Quoted(menu), {{"TEMP", temp}, {"TMP", temp}, {"ORVEXA_MESSAGE_LOG", log}}), 0);

    // It found its project (unpacked from itself) and said it has no page.
    std::string messages = ReadAll(log);
    EXPECT_NE(messages.find("There is no page in the AutoRun CD project."), std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("AutoRun CD Data file does not exist."), std::string::npos) << messages;
    // The folder it used is gone; the others are untouched.
    EXPECT_EQ(Folders(temp), (std::vector<std::string>{"Orvexa0", "Orvexa1", "Orvexa2"}));
}

// A project whose folder and files are named in several scripts, with its
// CD label in two of them.
void WriteScriptsProject(const std::string& project) {
    ASSERT_TRUE(fsys::CreateDir(project));
    test::WritePlacedProject(project, "Scripts",
                             {{model::TAuObjectKind::Panel, "Panel1", 40, 40, 120, 80}});
    model::TAuProject p;
    RecordingReporter r;
    const std::string file = fsys::Join(project, "autorun.aru");
    ASSERT_TRUE(model::ReadProjectFile(p, file, r));
    p.CDLabel = "Zażółć 田中";
    ASSERT_TRUE(model::WriteProjectFile(p, file, file, r));
    for (const char* dir : {"Zażółć", "Привет", "ファイル"})
        ASSERT_TRUE(fsys::CreateDir(fsys::Join(project, dir)));
    for (const char* name : {"Zażółć\\łódź.txt", "Привет\\Ελληνικά.txt", "ファイル\\😀 ☺.txt"}) {
        FileStream f;
        ASSERT_TRUE(f.Open(fsys::Join(project, name), FileStream::Mode::Create)) << name;
        f.WriteString(name);
    }
}

// orvexa-publish.exe takes every name from its wide command line and writes
// each target where its name says; its output, redirected, is UTF-8 naming
// them exactly; the platform's own readers find the launcher's texts and
// the AutoRun label; and the disc image's names read back with 7-Zip and
// isoinfo.
TEST(PublishUnderWindows, PublisherTakesFolderNamesInEveryScript) {
    std::string orvexa = fsys::Join(ProgramFolder(), "Orvexa.exe");
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    if (!fsys::FileExists(orvexa))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    Scratch dir;
    const std::string project = dir / "Paweł 田中 Привет 😀";
    WriteScriptsProject(project);
    const std::string out = dir / "Wyjście Ελληνικά";
    ASSERT_TRUE(fsys::CreateDir(out));
    const std::string menu = fsys::Join(out, "меню 😀.exe"), iso = fsys::Join(out, "диск 日本.iso");

    std::string said;
    ASSERT_EQ(
        RunCaptured(Quoted(tool) + " " + Quoted(project) + " --launcher " + Quoted(orvexa) +
                        " --file-info \"Opis Zażółć 田中 😀\" Фирма \"© Łukasz\" --single-file " +
                        Quoted(menu) + " --iso " + Quoted(iso),
                    said),
        0)
        << said;
    EXPECT_EQ(said, menu + "\r\n" + iso + "\r\n");
    EXPECT_EQ(PlatformVersionString(menu, L"FileDescription"), L"Opis Zażółć 田中 😀");
    EXPECT_EQ(PlatformVersionString(fsys::Join(project, "autorun.exe"), L"CompanyName"), L"Фирма");
    wchar_t label[64] = {};
    GetPrivateProfileStringW(L"autorun", L"LABEL", L"(none)", label, 64,
                             Widen(fsys::Join(project, "autorun.inf")).c_str());
    EXPECT_EQ(std::wstring(label), L"Zażółć 田中");

    std::string list;
    if (!RunLinuxCommand("7z l -tiso '" + UnixPath(iso) + "'", list))
        GTEST_SKIP() << "no Linux programs beside Wine to read the image with";
    for (const char* name : {"Zażółć/łódź.txt", "Привет/Ελληνικά.txt", "ファイル/_ ☺.txt"})
        EXPECT_NE(list.find(name), std::string::npos) << name << "\n" << list;
    ASSERT_TRUE(RunLinuxCommand(
        "isoinfo -J -j cp1251 -f -i '" + UnixPath(iso) + "' | iconv -f cp1251 -t UTF-8", list));
    EXPECT_NE(list.find("/Привет\n"), std::string::npos) << list;
    ASSERT_TRUE(RunLinuxCommand(
        "isoinfo -J -j cp1250 -f -i '" + UnixPath(iso) + "' | iconv -f cp1250 -t UTF-8", list));
    EXPECT_NE(list.find("/Zażółć/łódź.txt\n"), std::string::npos) << list;
}

// The web page folder from and into folders named in several scripts: the
// folder is written where its name says, and the report names the project
// folder as it is.
TEST(PublishUnderWindows, WebFolderFromAndIntoFoldersNamedInEveryScript) {
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    Scratch dir;
    const std::string project = dir / "Paweł 田中 Привет 😀";
    WriteScriptsProject(project);
    const std::string web = dir / "Strona Ελληνικά 日本";

    std::string said;
    ASSERT_EQ(RunCaptured(Quoted(tool) + " " + Quoted(project) + " --web " + Quoted(web), said), 0)
        << said;
    EXPECT_NE(said.find(web), std::string::npos) << said;
    for (const char* name : {"index.html", "project.js", "orvexa.js", "publish-report.txt"})
        EXPECT_TRUE(fsys::FileExists(fsys::Join(web, name))) << name << "\n" << said;
    const std::string report = ReadAll(fsys::Join(web, "publish-report.txt"));
    EXPECT_NE(report.find("Published from " + project + "\n"), std::string::npos) << report;
    // Nothing was written beside the folders named.
    std::vector<std::string> names;
    fsys::ListDir(dir.path(), true, names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Paweł 田中 Привет 😀", "Strona Ελληνικά 日本"}));
}

// What a console shows: the publisher writes its messages to a console as
// UTF-16, so every character of a name shows.
TEST(PublishUnderWindows, PublisherShowsNamesOnTheConsole) {
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    ASSERT_TRUE(fsys::FileExists(tool));
    Scratch dir;
    const std::string missing = dir / "Brak 田中 😀";
    // A console of the test's own that the publisher shares.
    HANDLE oldOut = GetStdHandle(STD_OUTPUT_HANDLE), oldErr = GetStdHandle(STD_ERROR_HANDLE),
           oldIn = GetStdHandle(STD_INPUT_HANDLE);
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring shown;
    if (screen != INVALID_HANDLE_VALUE) {
        std::wstring cmd = Widen(Quoted(tool) + " " + Quoted(missing) + " --iso x.iso");
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        DWORD code = 0;
        if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                           &pi)) {
            WaitForSingleObject(pi.hProcess, 60000);
            GetExitCodeProcess(pi.hProcess, &code);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        EXPECT_EQ(code, 1u);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        const DWORD cells = DWORD(info.dwSize.X) * DWORD(info.dwCursorPosition.Y + 1);
        shown.assign(cells, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, shown.data(), cells, COORD{0, 0}, &read);
        shown.resize(read);
        CloseHandle(screen);
    }
    FreeConsole();
    SetStdHandle(STD_OUTPUT_HANDLE, oldOut);
    SetStdHandle(STD_ERROR_HANDLE, oldErr);
    SetStdHandle(STD_INPUT_HANDLE, oldIn);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    const std::wstring want = L"orvexa-publish: Directory \"" + Widen(missing) + L"\" not found";
    EXPECT_NE(shown.find(want), std::wstring::npos) << Narrow(shown);
}

// Closes a visible top-level window of process pid, as its close box does.
BOOL CALLBACK CloseWindowOf(HWND w, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == static_cast<DWORD>(pid) && IsWindowVisible(w))
        PostMessageW(w, WM_CLOSE, 0, 0);
    return TRUE;
}

// Plays a menu until its first page's snapshot is written into snapshots,
// then closes its windows as a user would; returns its exit code (-1 when
// no page showed within the time).
int PlayFirstPage(const std::string& menu, const std::string& temp, const std::string& snapshots,
                  const std::string& log, const std::function<void()>& onShown = {}) {
    std::vector<std::pair<std::string, std::string>> env{{"TEMP", temp},
                                                         {"TMP", temp},
                                                         {"ORVEXA_MESSAGE_LOG", log},
                                                         {"ORVEXA_SNAPSHOT_DIR", snapshots}};
    for (const auto& [name, value] : env)
        SetEnvironmentVariableW(Widen(name).c_str(), Widen(value).c_str());
    std::wstring cmd = Widen(Quoted(menu));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    int result = -1;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        bool shown = false;
        for (int waited = 0; waited < 90000 && !shown; waited += 200) {
            std::vector<std::string> files;
            fsys::ListDir(snapshots, false, files);
            shown = !files.empty();
            if (!shown && WaitForSingleObject(pi.hProcess, 200) == WAIT_OBJECT_0)
                break;
        }
        if (shown) {
            Sleep(300);
            if (onShown)
                onShown();
            EnumWindows(CloseWindowOf, static_cast<LPARAM>(pi.dwProcessId));
        }
        if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0 && shown) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            result = static_cast<int>(code);
        } else if (!shown || result < 0) {
            TerminateProcess(pi.hProcess, 99);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (const auto& [name, value] : env)
        SetEnvironmentVariableW(Widen(name).c_str(), nullptr);
    return result;
}

// A signed single-file menu built from this build's Orvexa.exe finds its
// project in front of the signature and shows the same first page as the
// same menu unsigned.
TEST(PublishUnderWindows, SignedSingleFileMenuPlaysItsFirstPage) {
    std::string orvexa = fsys::Join(ProgramFolder(), "Orvexa.exe");
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    if (!fsys::FileExists(orvexa))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    ASSERT_TRUE(fsys::FileExists(Data("pki\\signer.pfx")));

    Scratch dir;
    std::string project = dir / "project";
    ASSERT_TRUE(fsys::CreateDir(project));
    test::WritePlacedProject(project, "Signed menu",
                             {{model::TAuObjectKind::Panel, "Panel1", 40, 40, 120, 80}});
    std::string password = dir / "password.txt";
    {
        FileStream f;
        ASSERT_TRUE(f.Open(password, FileStream::Mode::Create));
        std::string line = "test-pass\r\n";
        f.WriteExact(line.data(), line.size());
    }
    std::string plain = dir / "plain.exe", menu = dir / "menu.exe";
    ASSERT_EQ(RunProgram(Quoted(tool) + " " + Quoted(project) + " --launcher " + Quoted(orvexa) +
                         " --single-file " + Quoted(plain)),
              0);
    ASSERT_EQ(RunProgram(Quoted(tool) + " " + Quoted(project) + " --single-file " + Quoted(menu) +
                         " --sign " + Quoted(Data("pki\\signer.pfx")) + " --sign-password-file " +
                         Quoted(password)),
              0);
    EXPECT_EQ(sign::CheckSignature(menu), sign::SignatureState::Valid);
    EXPECT_EQ(sign::CheckSignature(plain), sign::SignatureState::Unsigned);

    std::string temp = dir / "temp";
    ASSERT_TRUE(fsys::CreateDir(temp));
    std::string pictures[2];
    const std::string* menus[2] = {&plain, &menu};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(*menus[i]);
        std::string shots = dir / ("shots" + std::to_string(i));
        ASSERT_TRUE(fsys::CreateDir(shots));
        std::string log = dir / ("messages" + std::to_string(i) + ".log");
        EXPECT_EQ(PlayFirstPage(*menus[i], temp, shots, log), 0) << ReadAll(log);
        EXPECT_EQ(ReadAll(log), "");
        std::vector<std::string> files;
        fsys::ListDir(shots, false, files);
        ASSERT_FALSE(files.empty());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files.front(), "001-Home.png");
        pictures[i] = ReadAll(fsys::Join(shots, files.front()));
        // The unpacked folder is gone again.
        EXPECT_EQ(Folders(temp), std::vector<std::string>{});
    }
    EXPECT_FALSE(pictures[1].empty());
    EXPECT_EQ(pictures[1], pictures[0]);
}

// The files of a folder and its sub-folders, relative to it ("\\" between
// the parts), sorted.
std::vector<std::string> FilesBelow(const std::string& folder, const std::string& prefix = "") {
    std::vector<std::string> out, names;
    fsys::ListDir(folder, false, names);
    for (const std::string& n : names)
        out.push_back(prefix + n);
    names.clear();
    fsys::ListDir(folder, true, names);
    for (const std::string& n : names) {
        std::vector<std::string> below = FilesBelow(fsys::Join(folder, n), prefix + n + "\\");
        out.insert(out.end(), below.begin(), below.end());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A single-file menu run by a user whose temporary folder lies in a profile
// named in any script unpacks there with every name whole, plays its first
// page and removes what it unpacked.
TEST(PublishUnderWindows, SingleFileMenuPlaysFromATemporaryFolderNamedInAnyScript) {
    std::string orvexa = fsys::Join(ProgramFolder(), "Orvexa.exe");
    std::string tool = fsys::Join(ProgramFolder(), "orvexa-publish.exe");
    if (!fsys::FileExists(orvexa))
        GTEST_SKIP() << "Orvexa.exe is not built beside the tests";
    Scratch dir;
    const std::string project = dir / "project";
    WriteScriptsProject(project);
    const std::string menu = dir / "menu.exe";
    ASSERT_EQ(RunProgram(Quoted(tool) + " " + Quoted(project) + " --launcher " + Quoted(orvexa) +
                         " --single-file " + Quoted(menu)),
              0);
    const std::vector<std::string> packed = [&] {
        std::vector<std::string> all = FilesBelow(project);
        all.erase(std::find(all.begin(), all.end(), "autorun.exe"));
        return all;
    }();
    ASSERT_TRUE(fsys::CreateDir(dir / "Users"));
    int run = 0;
    for (const char* user : {"Łukasz", "田中", "Привет мир", "😀 emoji"}) {
        SCOPED_TRACE(user);
        const std::string profile = fsys::Join(dir / "Users", user);
        const std::string temp = fsys::Join(profile, "Temp");
        ASSERT_TRUE(fsys::CreateDir(profile) && fsys::CreateDir(temp));
        const std::string shots = dir / ("shots-" + std::to_string(run));
        ASSERT_TRUE(fsys::CreateDir(shots));
        const std::string log = dir / ("messages-" + std::to_string(run++) + ".log");
        std::vector<std::string> unpackedFolders, unpackedFiles;
        EXPECT_EQ(PlayFirstPage(menu, temp, shots, log,
                                [&] {
                                    unpackedFolders = Folders(temp);
                                    unpackedFiles = FilesBelow(fsys::Join(temp, "Orvexa0"));
                                }),
                  0)
            << ReadAll(log);
        EXPECT_EQ(ReadAll(log), "");
        std::vector<std::string> files;
        fsys::ListDir(shots, false, files);
        EXPECT_EQ(files, std::vector<std::string>{"001-Home.png"});
        // While it played, its folder was in the temporary folder given,
        // with the project's files under their own names.
        EXPECT_EQ(unpackedFolders, std::vector<std::string>{"Orvexa0"});
        std::vector<std::string> withLauncher = packed;
        withLauncher.push_back("autorun.exe");
        std::sort(withLauncher.begin(), withLauncher.end());
        EXPECT_EQ(unpackedFiles, withLauncher);
        EXPECT_EQ(Folders(temp), std::vector<std::string>{});
    }
}

} // namespace
} // namespace orv
