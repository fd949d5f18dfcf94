// Signing through the publish dialog, opened by the editor's "Save and
// Publish..." command and driven through its signing group as a user does:
// the check box, the certificate file with its "Browse..." button, the
// password, and OK with the single-file target. Dialogs and questions are
// answered through the message log.
#include "base/fsys.h"
#include "base/path.h"
#include "pe/version_info.h"
#include "sign/sign.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace orv::editor {
namespace {

using model::TAuObjectKind;
using test::TempDir;
using test::WindowWatch;

std::string Pki(const std::string& name) {
    return fsys::Join(
        fsys::Join(fsys::Join(ExtractFileDir(fsys::ExecutablePath()), "publish-data"), "pki"),
        name);
}

// The log writes a backslash as two.
std::string Logged(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// What the dialog shows, read on the watcher's thread.
struct Seen {
    bool signChecked = true;
    bool certificateEnabled = true;
    bool passwordHidden = false;
    std::string certificate, password;
    bool stillOpen = false;
    std::string passwordAfter; // the password field after OK
};

std::string Text(HWND w) {
    wchar_t buf[1024] = {};
    GetWindowTextW(w, buf, 1024);
    return win::Narrow(buf);
}

void SetText(HWND w, const std::string& text) {
    SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win::Widen(text).c_str()));
}

// The edit field beside a label: the control made right after it.
HWND FieldOf(HWND dialog, const wchar_t* label) {
    return GetWindow(WindowWatch::Control(dialog, label), GW_HWNDNEXT);
}

class PublishSigning : public test::EditorApp {
protected:
    void SetUp() override {
        test::WritePlacedProject(project_.path(), "Signed Menu",
                                 {{TAuObjectKind::Panel, "Panel1", 40, 40, 120, 120}});
        ASSERT_TRUE(fsys::FileExists(Pki("signer.pfx")));
    }

    // Opens the publish dialog, reads what it shows, turns signing on when
    // it is off, fills in the certificate file and password (when given),
    // chooses the single file and presses OK, then Cancel if it is still
    // open.
    Seen PublishSingleFile(const std::string& certificate, const std::string& password) {
        return Publish(L"Single File Executable", true, certificate, password);
    }

    // The same with the target of that caption, signing turned on or off.
    Seen Publish(const wchar_t* target, bool signing, const std::string& certificate,
                 const std::string& password) {
        Seen seen;
        WindowWatch watch(L"Publish Project", [&](HWND dialog) {
            HWND check = WindowWatch::Control(dialog, L"Sign with a code-signing certificate");
            HWND cert = FieldOf(dialog, L"Certificate (PFX) file:");
            HWND pass = FieldOf(dialog, L"Password:");
            seen.signChecked = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
            seen.certificateEnabled = IsWindowEnabled(cert);
            seen.passwordHidden = (GetWindowLongW(pass, GWL_STYLE) & ES_PASSWORD) != 0;
            seen.certificate = Text(cert);
            seen.password = Text(pass);
            if (seen.signChecked != signing)
                SendMessageW(check, BM_CLICK, 0, 0);
            if (!certificate.empty())
                SetText(cert, certificate);
            SetText(pass, password);
            SendMessageW(WindowWatch::Control(dialog, target), BM_CLICK, 0, 0);
            SendMessageW(WindowWatch::Control(dialog, L"OK"), BM_CLICK, 0, 0);
            seen.stillOpen = IsWindowVisible(dialog);
            seen.passwordAfter = Text(pass);
            // A real click ends with messages in the queue, which let the
            // dialog's loop see that it is done.
            PostMessageW(dialog, WM_NULL, 0, 0);
            if (seen.stillOpen)
                WindowWatch::Click(WindowWatch::Control(dialog, L"Cancel"));
        });
        EXPECT_TRUE(Menu({"File", "Save and Publish..."}));
        PumpUntil(watch, 60000);
        EXPECT_TRUE(watch.Seen());
        return seen;
    }

    std::string Settings() const { return test::ReadFile(program_ / "Orvexa.ini"); }

    TempDir project_, outside_;
};

// A wrong password is refused with its message before anything is written:
// no save, no launcher, no file dialog; the dialog stays open.
TEST_F(PublishSigning, WrongPasswordIsRefusedBeforeAnythingIsWritten) {
    std::string before = test::ReadFile(project_ / "autorun.aru");
    OpenEditor(project_.path(), "");
    Seen seen = PublishSingleFile(Pki("signer.pfx"), "not-the-pass");

    // Signing starts off, its fields greyed; the password is hidden.
    EXPECT_FALSE(seen.signChecked);
    EXPECT_FALSE(seen.certificateEnabled);
    EXPECT_TRUE(seen.passwordHidden);
    EXPECT_TRUE(seen.stillOpen);
    EXPECT_EQ(seen.passwordAfter, "");
    auto log = Log();
    ASSERT_EQ(log.size(), 1u) << Messages();
    EXPECT_EQ(Messages().rfind("message\tError\tThe password of the certificate file", 0), 0u)
        << Messages();
    EXPECT_NE(Messages().find("is wrong.\tError,OK\n"), std::string::npos) << Messages();
    EXPECT_EQ(test::ReadFile(project_ / "autorun.aru"), before);
    EXPECT_FALSE(fsys::FileExists(project_ / "autorun.exe"));
    EXPECT_EQ(Settings().find("SignCertificate"), std::string::npos) << Settings();
}

// The right password signs the single file; the certificate file (not the
// password) is remembered and offered when the dialog opens again, where
// "Browse..." starts from it.
TEST_F(PublishSigning, GoodCertificateSignsTheSingleFileAndIsRememberedWithoutItsPassword) {
    std::string menu = outside_ / "menu.exe";
    // The file to build, then "launch it?" No; later the certificate
    // dialog is cancelled.
    OpenEditor(project_.path(), menu + "|No|Cancel");
    Seen seen = PublishSingleFile(Pki("signer.pfx"), "test-pass");
    EXPECT_FALSE(seen.stillOpen) << Messages();
    ASSERT_TRUE(fsys::FileExists(menu)) << Messages();
    EXPECT_EQ(sign::CheckSignature(menu), sign::SignatureState::Valid);
    // The file dialog proposes the menu's title beside the project folder
    // (the message log doubles each backslash).
    std::string proposed;
    for (char c :
         fsys::Join(ExtractFileDir(ExcludeTrailingBackslash(project_.path())), "Signed Menu.exe"))
        proposed += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(Messages(), "save\tEXE Files (*.exe)|*.exe\t" + proposed +
                              "\texe\n"
                              "message\tExecutable File\tExecutable file created, launch it?\t"
                              "Information,YesNo\n");

    std::string settings = Settings();
    EXPECT_NE(settings.find("[PUBLISH]\r\nSignCertificate=" + Pki("signer.pfx") + "\r\n"),
              std::string::npos)
        << settings;
    EXPECT_EQ(settings.find("test-pass"), std::string::npos) << settings;

    // Opened again: the file is there, the password is not, and Browse...
    // starts at the file with the certificate filter.
    Seen again;
    WindowWatch watch(L"Publish Project", [&](HWND dialog) {
        HWND check = WindowWatch::Control(dialog, L"Sign with a code-signing certificate");
        again.certificate = Text(FieldOf(dialog, L"Certificate (PFX) file:"));
        again.password = Text(FieldOf(dialog, L"Password:"));
        SendMessageW(check, BM_CLICK, 0, 0);
        again.certificateEnabled = IsWindowEnabled(FieldOf(dialog, L"Certificate (PFX) file:"));
        SendMessageW(WindowWatch::Control(dialog, L"Browse..."), BM_CLICK, 0, 0);
        WindowWatch::Click(WindowWatch::Control(dialog, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch);
    EXPECT_EQ(again.certificate, Pki("signer.pfx"));
    EXPECT_EQ(again.password, "");
    EXPECT_TRUE(again.certificateEnabled);
    std::string messages = Messages();
    std::string browse = "open\tCertificate Files (*.pfx;*.p12)|*.pfx;*.p12\t" +
                         Logged(Pki("signer.pfx")) + "\t\tSelect Certificate File\n";
    EXPECT_NE(messages.find(browse), std::string::npos) << messages;
}

// A launcher changed after it was signed (as the file information dialog
// changes it) is named before publishing: without signing the user may stop
// there; with signing it is signed again and publishing goes on.
TEST_F(PublishSigning, LauncherChangedAfterSigningIsNamedAndSignedAgain) {
    std::string first = outside_ / "first", third = outside_ / "third";
    ASSERT_TRUE(fsys::CreateDir(first));
    ASSERT_TRUE(fsys::CreateDir(third));
    std::string launcher = project_ / "autorun.exe";
    OpenEditor(project_.path(), first + "|Cancel|OK|" + third);

    // Signed on its way to the first folder.
    Publish(L"Hard Drive Folder", true, Pki("signer.pfx"), "test-pass");
    ASSERT_EQ(sign::CheckSignature(launcher), sign::SignatureState::Valid) << Messages();
    EXPECT_EQ(sign::CheckSignature(first + "\\autorun.exe"), sign::SignatureState::Valid);
    // Patched in place as the file information is, to the version the
    // editor runs as here, so that saving keeps it.
    pe::SetVersionStrings(launcher, {{"FileVersion", u"1.0.0.0", false}});
    ASSERT_EQ(pe::ReadVersionString(launcher, "FileVersion"), "1.0.0.0");
    ASSERT_EQ(sign::CheckSignature(launcher), sign::SignatureState::Mismatch);
    std::string warning = "message\tPublish Project\tThe signature of \"" + Logged(launcher) +
                          "\" no longer matches its contents; sign it again or publish without "
                          "signing.\tWarning,";

    // Without signing: named, and Cancel stops before the folder is asked.
    Seen unsigned_ = Publish(L"Hard Drive Folder", false, "", "");
    EXPECT_TRUE(unsigned_.stillOpen);
    EXPECT_EQ(sign::CheckSignature(launcher), sign::SignatureState::Mismatch);
    std::string log = Messages();
    EXPECT_NE(log.find(warning + "OKCancel\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(warning), log.rfind(warning)) << log;

    // With signing: named, OK, signed again and copied.
    Seen signed_ = Publish(L"Hard Drive Folder", true, "", "test-pass");
    EXPECT_FALSE(signed_.stillOpen);
    log = Messages();
    EXPECT_NE(log.find(warning + "OK\n"), std::string::npos) << log;
    EXPECT_EQ(sign::CheckSignature(launcher), sign::SignatureState::Valid);
    EXPECT_EQ(sign::CheckSignature(third + "\\autorun.exe"), sign::SignatureState::Valid);
}

} // namespace
} // namespace orv::editor
