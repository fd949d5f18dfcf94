// Signing under Windows: the copy that is signed is created beside the
// program under a new name of its own, never over a file or link that has
// a name it might take; a resolver that does not answer holds a time-stamp
// request no longer than its deadline; orvexa-sign does not show a password
// typed in a console.
#include "base/ansi.h"
#include "base/fsys.h"
#include "base/path.h"
#include "sign/net.h"
#include "sign/sign.h"
#include "support/processes.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace orv::sign {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::string Data(const std::string& name) {
    return fsys::Join(fsys::Join(ExtractFileDir(fsys::ExecutablePath()), "sign-data"), name);
}

IdentityPtr Signer() {
    PfxResult r = LoadPfx(Data("pki\\signer.pfx"), "test-pass");
    EXPECT_EQ(r.message, "");
    return std::move(r.identity);
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    fsys::ListDir(folder, false, names);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SigningUnderWindows, TheSignedCopyNeverTakesAnExistingName) {
    IdentityPtr id = Signer();
    ASSERT_TRUE(id);
    TempDir t;
    std::string exe = t / "prog.exe", taken = t / "prog.exe.signing";
    ASSERT_TRUE(WriteFile(exe, ReadFile(Data("launcher.exe"))));
    ASSERT_TRUE(WriteFile(taken, "someone's own file"));
    std::string message;
    ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
    EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
    EXPECT_EQ(ReadFile(taken), "someone's own file");
    EXPECT_EQ(Names(t.path()), (std::vector<std::string>{"prog.exe", "prog.exe.signing"}));
    // Signed again: one more copy, again under a name of its own.
    ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
    EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
    EXPECT_EQ(Names(t.path()), (std::vector<std::string>{"prog.exe", "prog.exe.signing"}));
}

// The program's import of getaddrinfo, pointed elsewhere: the slot in its
// import address table that every call goes through.
using GetAddrInfoFn = INT(WSAAPI*)(PCSTR, PCSTR, const ADDRINFOA*, PADDRINFOA*);

void** ImportSlot(const char* dll, const char* function) {
    auto base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
         ++d) {
        if (_stricmp(reinterpret_cast<char*>(base + d->Name), dll) != 0)
            continue;
        auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void SetSlot(void** slot, void* value) {
    DWORD old = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
}

constexpr const char* kSlowHost = "slow-resolver.orvexa.test";
GetAddrInfoFn realGetAddrInfo = nullptr;
HANDLE release = nullptr;

// A resolver that does not answer for one name.
INT WSAAPI SlowGetAddrInfo(PCSTR node, PCSTR service, const ADDRINFOA* hints, PADDRINFOA* res) {
    if (node && std::strcmp(node, kSlowHost) == 0) {
        WaitForSingleObject(release, 20000);
        return WSATRY_AGAIN;
    }
    return realGetAddrInfo(node, service, hints, res);
}

TEST(SigningUnderWindows, AResolverThatDoesNotAnswerIsLeftAtTheDeadline) {
    void** slot = ImportSlot("ws2_32.dll", "getaddrinfo");
    ASSERT_NE(slot, nullptr);
    release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    realGetAddrInfo = reinterpret_cast<GetAddrInfoFn>(*slot);
    SetSlot(slot, reinterpret_cast<void*>(&SlowGetAddrInfo));

    net::Connection c;
    std::string why;
    auto start = net::Clock::now();
    bool ok = c.Open(kSlowHost, 80, start + std::chrono::seconds(1), why);
    double seconds = std::chrono::duration<double>(net::Clock::now() - start).count();
    SetEvent(release);
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "did not answer in time");
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 3.0);
    // Other names go on to the platform's resolver.
    EXPECT_FALSE(c.Open("localhost", 9, net::Clock::now() + std::chrono::seconds(5), why));
    EXPECT_EQ(why, "cannot be reached");
    SetSlot(slot, reinterpret_cast<void*>(realGetAddrInfo));
}

// What the console's screen buffer shows, its lines joined.
std::string Screen(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info))
        return {};
    std::wstring text(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0},
                                &read);
    text.resize(read);
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// Types the text and Enter into the console, as keys.
void Type(HANDLE in, const std::wstring& text) {
    std::vector<INPUT_RECORD> keys;
    for (wchar_t c : text + L"\r") {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.uChar.UnicodeChar = c;
        r.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : LOBYTE(VkKeyScanW(c));
        r.Event.KeyEvent.bKeyDown = TRUE;
        keys.push_back(r);
        r.Event.KeyEvent.bKeyDown = FALSE;
        keys.push_back(r);
    }
    DWORD written = 0;
    WriteConsoleInputW(in, keys.data(), static_cast<DWORD>(keys.size()), &written);
}

// Signs a program in a folder named in several scripts with the password
// typed at a console, then checks it: the names reach the tool whole and
// come back whole on a pipe.
TEST(SigningUnderWindows, ToolDoesNotShowAPasswordTypedInAConsole) {
    TempDir t;
    const std::string folder = t / "Łukasz 田中";
    ASSERT_TRUE(fsys::CreateDir(folder));
    const std::string exe = fsys::Join(folder, "Menü 😀.exe");
    ASSERT_TRUE(WriteFile(exe, ReadFile(Data("launcher.exe"))));
    // A console of our own for the tool (any other is let go first).
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE out =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);

    std::string tool = fsys::Join(ExtractFileDir(fsys::ExecutablePath()), "orvexa-sign.exe");
    std::wstring command =
        Widen("\"" + tool + "\" \"" + exe + "\" --sign \"" + Data("pki\\signer.pfx") + "\"");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &si, &pi));
    // The prompt, then the password typed.
    for (int i = 0; i < 200 && Screen(out).find("Password: ") == std::string::npos; ++i)
        Sleep(50);
    Type(in, L"test-pass");
    bool ended = WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(pi.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    std::string shown = Screen(out);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(in);
    CloseHandle(out);
    FreeConsole();

    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u);
    EXPECT_NE(shown.find("Password: "), std::string::npos);
    EXPECT_EQ(shown.find("test-pass"), std::string::npos) << shown;
    EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);

    // On a pipe the names are written in UTF-8.
    std::string checked;
    EXPECT_EQ(test::RunCaptured("\"" + tool + "\" --check \"" + exe + "\"", checked), 0);
    EXPECT_EQ(checked,
              exe + ": Valid\r\n"); // a text stream ends lines with CR LF
}

} // namespace
} // namespace orv::sign
