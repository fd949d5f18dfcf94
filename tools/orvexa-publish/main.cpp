// orvexa-publish: publishes a project folder without the editor.
//
//   orvexa-publish FOLDER [--launcher ORVEXA_EXE] [--label TEXT]
//                         [--file-info DESCRIPTION COMPANY COPYRIGHT]
//                         [--icon FILE.ico] [--single-file OUT.exe] [--iso OUT.iso]
//                         [--sign CERT.pfx [--sign-password-file FILE] [--timestamp URL]]
//
// --launcher refreshes the launcher files exactly as the editor's save does
// (autorun.exe from the given program when its version differs, autorun.ico
// from the program's Default.ico when missing, autorun.inf with the
// project's CD label or --label). --file-info and --icon write the
// launcher's file information; --single-file then builds the
// self-extracting menu; --iso writes a disc image of the whole folder
// (ISO 9660 with Joliet names), labelled with --label or the project's CD
// label (the folder's name when there is no project file). Set
// SOURCE_DATE_EPOCH to give every time stamp of the image that moment, so
// that the same folder gives the same image. --web writes the menu as a web
// page folder (Windows program only: the pages are rendered by the player's
// windows, so it needs a display), printing one line a page as its pictures
// are done.
//
// --sign signs what is published with the certificate and key of a PFX
// file: the single file when --single-file is given, and the project
// folder's autorun.exe unless a single file is the only output (before the
// disc image is written). The password is the first line of
// --sign-password-file, or of standard input without it; never an
// argument, so that it shows in no process list. --timestamp has the
// signature time-stamped by that server. The PFX is read and checked
// before any step, so a refused one changes nothing. A launcher whose
// signature no longer matches its bytes is reported as a warning.
//
// Steps run in this order; the first failure stops with exit code 1, a
// wrong command line exits with 2.
#include "base/console.h"
#include "base/fspath.h"
#include "base/fsys.h"
#include "base/path.h"
#include "base/report.h"
#include "base/text.h"
#include "base/utf8.h"
#include "iso/image.h"
#include "model/project.h"
#include "model/references.h"
#include "pe/version_info.h"
#include "publish/publish.h"
#ifdef _WIN32
#include "base/ansi.h"
#include "webpub/render.h"
#include "webpub/webfolder.h"

#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: orvexa-publish FOLDER [--launcher ORVEXA_EXE] [--label TEXT]\n"
    "                      [--file-info DESCRIPTION COMPANY COPYRIGHT] [--icon FILE.ico]\n"
    "                      [--single-file OUT.exe] [--iso OUT.iso] [--web OUT_FOLDER]\n"
    "                      [--sign CERT.pfx [--sign-password-file FILE] [--timestamp URL]]\n";

struct Options {
    std::string folder;
    std::string launcher;
    std::optional<std::string> label;
    bool fileInfo = false;
    std::string description, company, copyright;
    std::string icon;
    std::string singleFile;
    std::string iso;
    std::string web;
    // Signing: the PFX file, where its password is read from (standard
    // input when empty) and the time-stamp server.
    std::string signCertificate;
    std::string signPasswordFile;
    std::string timestampUrl;
};

void Write(std::FILE* stream, const std::string& text) {
    orv::WriteText(stream, text);
}

// Messages of the publishing steps, on standard error.
class ConsoleReporter : public orv::Reporter {
public:
    int Show(const std::string& text, const std::string& caption, uint32_t flags) override {
        Write(stderr, caption + ": " + text + "\n");
        return orv::DefaultAnswer(flags);
    }
};

int Usage(const std::string& problem) {
    Write(stderr, "orvexa-publish: " + problem + "\n" + kUsage);
    return 2;
}

int Fail(const std::string& text) {
    Write(stderr, "orvexa-publish: " + text + "\n");
    return 1;
}

// An absolute, normalised path without a trailing separator, so that
// folders given in different spellings compare.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(orv::PathOf(path), ec);
    if (ec)
        return path;
    return orv::ExcludeTrailingBackslash(orv::TextOf(p.lexically_normal()));
}

bool Parse(const std::vector<std::string>& args, Options& o, std::string& problem) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--launcher") {
            if (!value(o.launcher))
                return false;
        } else if (a == "--label") {
            std::string l;
            if (!value(l))
                return false;
            o.label = l;
        } else if (a == "--icon") {
            if (!value(o.icon))
                return false;
        } else if (a == "--single-file") {
            if (!value(o.singleFile))
                return false;
        } else if (a == "--iso") {
            if (!value(o.iso))
                return false;
        } else if (a == "--web") {
            if (!value(o.web))
                return false;
        } else if (a == "--file-info") {
            if (i + 3 >= args.size()) {
                problem = "--file-info needs DESCRIPTION COMPANY COPYRIGHT";
                return false;
            }
            o.fileInfo = true;
            o.description = args[++i];
            o.company = args[++i];
            o.copyright = args[++i];
        } else if (a == "--sign") {
            if (!value(o.signCertificate))
                return false;
        } else if (a == "--sign-password-file") {
            if (!value(o.signPasswordFile))
                return false;
        } else if (a == "--timestamp") {
            if (!value(o.timestampUrl))
                return false;
        } else if (a == "--help" || a == "-h") {
            problem = "help";
            return false;
        } else if (a.rfind("--", 0) == 0) {
            problem = "unknown option " + a;
            return false;
        } else if (o.folder.empty()) {
            o.folder = a;
        } else {
            problem = "more than one project folder";
            return false;
        }
    }
    if (o.folder.empty()) {
        problem = "no project folder given";
        return false;
    }
    if (o.signCertificate.empty() && (!o.signPasswordFile.empty() || !o.timestampUrl.empty())) {
        problem = "--sign-password-file and --timestamp need --sign";
        return false;
    }
    if (o.launcher.empty() && !o.fileInfo && o.icon.empty() && o.singleFile.empty() &&
        o.iso.empty() && o.web.empty() && o.signCertificate.empty()) {
        problem = "nothing to do";
        return false;
    }
    return true;
}

// The first line of the stream without its line end (LF or CR LF).
void ReadFirstLine(std::FILE* f, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// Reads the PFX of --sign with its password; the message of a refusal
// otherwise.
bool LoadSigner(const Options& o, orv::sign::IdentityPtr& identity, std::string& message) {
    std::string password;
    if (!o.signPasswordFile.empty()) {
        std::FILE* f = orv::fsys::OpenFile(o.signPasswordFile, "rb");
        if (!f) {
            message = "The password file \"" + o.signPasswordFile + "\" cannot be read";
            return false;
        }
        ReadFirstLine(f, password);
        std::fclose(f);
    } else {
        password = orv::ReadPasswordLine();
    }
    orv::sign::PfxResult r = orv::sign::LoadPfx(o.signCertificate, password);
    orv::publish::WipeSecret(password);
    if (r.error != orv::sign::PfxError::None) {
        message = r.message;
        return false;
    }
    identity = std::move(r.identity);
    return true;
}

// A file-information text of the launcher in UTF-8, every character kept.
std::string LauncherText(const std::string& launcher, const std::string& key) {
    std::u16string value;
    if (!orv::pe::ReadVersionStringUtf16(launcher, key, value))
        return {};
    return orv::Utf16ToUtf8(value);
}

// Whether a name a project stores (relative to the project folder, "\\"
// between its parts) names an existing file or folder. Parts are matched
// ignoring ASCII case, as the discs' systems find them.
bool ProjectEntryExists(const std::string& folder, const std::string& name) {
    std::string path = folder;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::vector<std::string> entries, dirs;
        orv::fsys::ListDir(path, false, entries);
        orv::fsys::ListDir(path, true, dirs);
        entries.insert(entries.end(), dirs.begin(), dirs.end());
        bool found = false;
        for (const std::string& e : entries)
            if (orv::SameTextAscii(e, part)) {
                path = orv::fsys::Join(path, e);
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// The files that actions name and the project folder lacks, as warnings:
// the menu still publishes, but those actions will find nothing.
void WarnMissingFiles(const std::string& folder) {
    std::string projectFile = orv::fsys::Join(folder, "autorun.aru");
    if (!orv::fsys::FileExists(projectFile))
        return;
    // The steps that need the project report its faults themselves.
    orv::RecordingReporter quiet;
    orv::model::TAuProject project;
    orv::model::ProjectPages pages{project, projectFile, -1, nullptr};
    std::vector<orv::model::MissingFile> missing;
    if (!orv::model::ReadProjectFile(project, projectFile, quiet) ||
        !orv::model::FindMissingFiles(
            pages, [&](const std::string& name) { return ProjectEntryExists(folder, name); },
            missing, quiet))
        Write(stderr, "orvexa-publish: warning: the project file could not be read through, so "
                      "the files its actions name were not all checked\n");
    for (const orv::model::MissingFile& m : missing)
        Write(stderr, "orvexa-publish: warning: \"" + m.file + "\" (" + m.place +
                          ") is named by an action but is not in the project folder\n");
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string problem;
    std::vector<std::string> args = orv::CommandLineArguments(argc, argv);
    if (!args.empty())
        args.erase(args.begin()); // the program's own name
    if (!Parse(args, o, problem)) {
        if (problem == "help") {
            Write(stdout, kUsage);
            return 0;
        }
        return Usage(problem);
    }
    ConsoleReporter reporter;
    o.folder = Absolute(o.folder);
    if (!orv::fsys::DirectoryExists(o.folder))
        return Fail("Directory \"" + o.folder + "\" not found");

    // Signing: the PFX is read before any step writes anything.
    orv::sign::IdentityPtr signer;
    orv::publish::Signing signing;
    if (!o.signCertificate.empty()) {
        std::string message;
        if (!LoadSigner(o, signer, message))
            return Fail(message);
        signing.identity = signer.get();
        signing.options.timestampUrl = o.timestampUrl;
    }

    WarnMissingFiles(o.folder);

    orv::publish::LauncherContext ctx;
    ctx.projectFolder = o.folder;
    std::string launcher = orv::fsys::Join(o.folder, orv::publish::kLauncherFile);

    if (!o.launcher.empty()) {
        ctx.programPath = Absolute(o.launcher);
        if (!orv::fsys::FileExists(ctx.programPath))
            return Fail("The program \"" + ctx.programPath + "\" does not exist");
        ctx.ownFileVersion = orv::pe::ReadVersionString(ctx.programPath, "FileVersion");
        if (ctx.ownFileVersion.empty())
            return Fail("\"" + ctx.programPath + "\" has no \"FileVersion\" version string");
        // The CD label is the project's, as the editor would write it, and
        // a new launcher is described by the project's title.
        std::string projectFile = orv::fsys::Join(o.folder, "autorun.aru");
        orv::model::TAuProject project;
        if (o.label) {
            ctx.cdLabel = *o.label;
            orv::RecordingReporter quiet; // without a readable project the title stays empty
            if (orv::fsys::FileExists(projectFile) &&
                orv::model::ReadProjectFile(project, projectFile, quiet))
                ctx.title = project.ApplicationTitle;
        } else {
            if (!orv::fsys::FileExists(projectFile))
                return Fail("The project file \"" + projectFile +
                            "\" does not exist (give the CD label with --label)");
            if (!orv::model::ReadProjectFile(project, projectFile, reporter))
                return Fail("The project file \"" + projectFile + "\" could not be read");
            ctx.cdLabel = project.CDLabel;
            ctx.title = project.ApplicationTitle;
        }
        if (!orv::publish::RefreshLauncherFiles(ctx, reporter))
            return 1;
    }

    if (o.fileInfo || !o.icon.empty()) {
        if (!orv::fsys::FileExists(launcher) && ctx.programPath.empty())
            return Fail("The project folder has no \"autorun.exe\" (give --launcher)");
        if (ctx.programPath.empty()) {
            // Without a program the launcher is brought up to nothing: it is
            // its own version.
            ctx.programPath = launcher;
            ctx.ownFileVersion = orv::pe::ReadVersionString(launcher, "FileVersion");
        }
        if (!o.icon.empty() && !orv::fsys::FileExists(o.icon))
            return Fail("The icon file \"" + o.icon + "\" does not exist");
        if (!o.fileInfo) {
            // Only the icon changes: the texts stay as they are.
            o.description = orv::Trim(LauncherText(launcher, "FileDescription"));
            o.company = orv::Trim(LauncherText(launcher, "CompanyName"));
            o.copyright = orv::Trim(LauncherText(launcher, "LegalCopyright"));
        }
        if (!orv::publish::UpdateLauncherInformation(ctx, o.icon, o.description, o.company,
                                                     o.copyright, reporter))
            return 1;
    }

    // Signing the folder's launcher, unless only a single file is published
    // (which carries its own signature). A launcher whose signature went
    // stale is reported; with signing it is signed again here.
    if (orv::fsys::FileExists(launcher))
        orv::publish::WarnOfStaleSignature(launcher, reporter, "orvexa-publish: warning",
                                           orv::mb::kOk);
    if (signing.identity && (o.singleFile.empty() || !o.launcher.empty() || o.fileInfo ||
                             !o.icon.empty() || !o.iso.empty())) {
        if (!orv::fsys::FileExists(launcher))
            return Fail("The project folder has no \"autorun.exe\" (give --launcher)");
        if (!orv::publish::SignPublishedFile(launcher, signing, reporter))
            return 1;
    }

    if (!o.singleFile.empty()) {
        std::string target = Absolute(o.singleFile);
        if (orv::IsInsideFolder(o.folder, target))
            return Fail("Selected folder can not be in the current project folder.");
        if (!orv::fsys::FileExists(launcher))
            return Fail("The project folder has no \"autorun.exe\" (give --launcher)");
        if (!orv::publish::BuildSingleFileTo(o.folder, target, reporter,
                                             orv::publish::kMaxSingleFileSize, signing))
            return 1;
        Write(stdout, target + "\n");
    }

    if (!o.iso.empty()) {
        std::string target = Absolute(o.iso);
        if (orv::IsInsideFolder(o.folder, target))
            return Fail("The ISO file can not be in the project folder.");
        std::string label;
        if (o.label) {
            label = *o.label;
        } else {
            std::string projectFile = orv::fsys::Join(o.folder, "autorun.aru");
            orv::model::TAuProject project;
            if (orv::fsys::FileExists(projectFile) &&
                orv::model::ReadProjectFile(project, projectFile, reporter))
                label = project.CDLabel;
            else
                label = orv::ExtractFileName(o.folder);
        }
        orv::iso::Image image;
        image.SetLabel(label);
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
            image.SetFixedTime(std::strtoll(epoch, nullptr, 10));
        std::string error;
        if (!image.AddFolderContent(o.folder, error))
            return Fail(error);
        for (const std::string& w : image.Warnings())
            Write(stderr, "orvexa-publish: warning: " + w + "\n");
        orv::iso::WriteResult r = image.WriteFile(target);
        if (!r.ok())
            return Fail(r.message);
        Write(stdout, target + "\n");
    }

    if (!o.web.empty()) {
#ifdef _WIN32
        const std::string target = Absolute(o.web);
        std::string error;
        auto renderer = orv::webpub::MakePlayerRenderer(o.folder, error);
        if (!renderer)
            return Fail(error);
        orv::webpub::WebOptions web;
        web.projectFolder = o.folder;
        web.target = target;
        web.renderer = renderer.get();
        // One line a page, as its pictures are done: a long menu shows
        // how far it has come.
        web.progress = [](int rendered, int total, const std::string& page) {
            Write(stdout, "Rendered page " + std::to_string(rendered) + " of " +
                              std::to_string(total) + ": " + page + "\n");
        };
        const orv::webpub::WebResult r = orv::webpub::PublishWebFolder(web);
        if (!r.ok)
            return Fail(r.message);
        Write(stdout, target + "\n");
#else
        Write(stderr, "orvexa-publish: --web needs the Windows program; run orvexa-publish.exe "
                      "under Wine\n");
        return 2;
#endif
    }
    return 0;
}
