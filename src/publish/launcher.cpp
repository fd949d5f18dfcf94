#include "base/codepage.h"
#include "base/fsys.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/stream.h"
#include "base/text.h"
#include "base/utf8.h"
#include "iso/names.h"
#include "pe/pe_error.h"
#include "pe/version_info.h"
#include "publish/publish.h"

namespace orv::publish {

namespace {

constexpr const char* kInfSection = "autorun";
constexpr const char* kInfFailedText = "Save \"autorun.inf\" file failed.";
constexpr const char* kUpdateFailedCaption = "Update File Infomation Failed";
constexpr const char* kLauncherRunningHint =
    " If the \"autorun.exe\" is running, please terminate it and try again.";

// Suffix of the copies that are completed before they replace a file.
constexpr const char* kPartSuffix = ".tmp";

bool LauncherIsCurrent(const std::string& launcher, const std::string& ownVersion) {
    return fsys::FileExists(launcher) &&
           pe::ReadVersionString(launcher, "FileVersion") == ownVersion;
}

// Copies from to a temporary name beside to; the caller completes it and
// moves it over to. Read-only is cleared, since the copy is patched next.
bool CopyToPart(const std::string& from, const std::string& part) {
    if (!fsys::CopyFileTo(from, part, true))
        return false;
    fsys::ClearReadOnly(part);
    return true;
}

// Reports with the platform's error current now, then removes the part.
void ReportAndDiscard(Reporter& reporter, int code, const std::string& part) {
    reporter.ReportError(code);
    fsys::RemoveFile(part);
}

// A file-information text as stored: at most kFileInfoLength UTF-16 units,
// with nothing added. A cut never splits a character outside the basic
// plane.
std::u16string FitText(const std::string& text) {
    std::u16string t = Utf8ToUtf16(text);
    if (t.size() > kFileInfoLength) {
        size_t keep = kFileInfoLength;
        if (t[keep - 1] >= 0xD800 && t[keep - 1] <= 0xDBFF)
            --keep; // the first half of a pair whose second half is cut
        t.resize(keep);
    }
    return t;
}

// A launcher fresh from the program: its recorded name, and until the user
// gives it file information, the project's title as its description and
// product name and no company, so it does not present itself as the editor.
void PrepareNewLauncher(const std::string& part, const LauncherContext& ctx) {
    pe::SetVersionStrings(part, {{"OriginalFilename", u"autorun.exe", true}});
    const std::u16string title = FitText(ctx.title);
    pe::RewriteVersionStrings(
        part, {{"FileDescription", title}, {"ProductName", title}, {"CompanyName", u""}});
}

// autorun.inf is read by the platform's profile functions on the machine
// that plays the disc. They read a file that begins with the UTF-16
// little-endian mark as UTF-16 and any other in that machine's ANSI code
// page, so only plain ASCII and UTF-16 read the same everywhere: a file
// whose text is ASCII is written as it always was, any other as UTF-16 with
// its mark (and a file that is UTF-16 already stays UTF-16).
constexpr int64_t kMaxInfSize = 1 << 20;
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return Utf16ToUtf8(units);
}

// The text of an autorun.inf in any of the forms the platform reads.
std::string DecodeInf(std::string_view bytes, bool& utf16) {
    utf16 = StartsWith(bytes, kUtf16LeMark) || StartsWith(bytes, kUtf16BeMark);
    if (utf16)
        return Utf16BytesToUtf8(bytes.substr(2), StartsWith(bytes, kUtf16BeMark));
    if (StartsWith(bytes, kUtf8Mark))
        return std::string(bytes.substr(kUtf8Mark.size()));
    return IsValidUtf8(bytes) ? std::string(bytes) : LegacyToUtf8(bytes);
}

std::string EncodeInf(const std::string& text, bool utf16) {
    if (!utf16 && IsAscii(text))
        return text;
    std::string bytes(kUtf16LeMark);
    for (char16_t c : Utf8ToUtf16(text)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Writes bytes to a temporary file beside path that then replaces it.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
    const std::string part = path + kPartSuffix;
    {
        FileStream f;
        if (!f.Open(part, FileStream::Mode::Create))
            return false;
        bool ok = f.Write(bytes.data(), bytes.size()) == bytes.size() && f.Flush();
        ok = f.Close() && ok;
        if (!ok) {
            fsys::RemoveFile(part);
            return false;
        }
    }
    if (!fsys::MoveReplace(part, path)) {
        fsys::RemoveFile(part);
        return false;
    }
    return true;
}

} // namespace

std::string AutorunInfBytes(std::string_view old, const std::string& label) {
    bool utf16 = false;
    IniFile ini;
    ini.Parse(DecodeInf(old, utf16));
    ini.WriteString(kInfSection, "OPEN", "AUTORUN.EXE");
    ini.WriteString(kInfSection, "ICON", "AUTORUN.ICO");
    ini.WriteString(kInfSection, "LABEL", label);
    return EncodeInf(ini.Text(), utf16);
}

bool WriteAutorunInf(const std::string& folder, const std::string& label) {
    std::string path = fsys::Join(folder, kAutorunInfFile);
    std::vector<uint8_t> old;
    if (fsys::FileExists(path) && !fsys::ReadFileBytes(path, kMaxInfSize, old))
        return false;
    return ReplaceFileBytes(
        path, AutorunInfBytes(
                  std::string_view(reinterpret_cast<const char*>(old.data()), old.size()), label));
}

bool RefreshLauncherFiles(const LauncherContext& ctx, Reporter& reporter) {
    if (!fsys::DirectoryExists(ctx.projectFolder)) {
        reporter.ReportFolderNotFound(ctx.projectFolder);
        return false;
    }
    std::string launcher = fsys::Join(ctx.projectFolder, kLauncherFile);
    if (!LauncherIsCurrent(launcher, ctx.ownFileVersion)) {
        std::string part = launcher + kPartSuffix;
        if (!CopyToPart(ctx.programPath, part)) {
            ReportAndDiscard(reporter, kCodeCopyLauncher, part);
            return false;
        }
        try {
            PrepareNewLauncher(part, ctx);
        } catch (const pe::ResourceUpdateError& e) {
            fsys::RemoveFile(part);
            reporter.ShowErrorText(e.what());
            return false;
        }
        if (!fsys::MoveReplace(part, launcher)) {
            ReportAndDiscard(reporter, kCodeCopyLauncher, part);
            return false;
        }
    }

    std::string icon = fsys::Join(ctx.projectFolder, kCDIconFile);
    std::string defaultIcon = fsys::Join(ExtractFileDir(ctx.programPath), kDefaultIconFile);
    if (!fsys::FileExists(icon) && fsys::FileExists(defaultIcon)) {
        std::string part = icon + kPartSuffix;
        if (!CopyToPart(defaultIcon, part) || !fsys::MoveReplace(part, icon)) {
            ReportAndDiscard(reporter, kCodeCopyDefaultIcon, part);
            return false;
        }
    }

    if (!WriteAutorunInf(ctx.projectFolder, ctx.cdLabel)) {
        reporter.Show(kInfFailedText, "Error", mb::kIconError | mb::kOk);
        return false;
    }
    return true;
}

bool UpdateLauncherInformation(const LauncherContext& ctx, const std::string& iconFile,
                               const std::string& description, const std::string& company,
                               const std::string& legalNotice, Reporter& reporter) {
    std::string launcher = fsys::Join(ctx.projectFolder, kLauncherFile);
    std::string part = launcher + kPartSuffix;
    bool current = LauncherIsCurrent(launcher, ctx.ownFileVersion);
    auto copyFailed = [&] {
        int e = reporter.LastErrorNumber();
        std::string text = reporter.ReasonText(e) + ".";
        fsys::RemoveFile(part);
        reporter.Show(text + kLauncherRunningHint, kUpdateFailedCaption, mb::kIconError | mb::kOk);
        return false;
    };
    if (!CopyToPart(current ? launcher : ctx.programPath, part))
        return copyFailed();
    try {
        if (!current)
            PrepareNewLauncher(part, ctx);
        if (!iconFile.empty() && fsys::FileExists(iconFile))
            ReplaceMainIcon(part, iconFile);
        pe::RewriteVersionStrings(part, {{"CompanyName", FitText(company)},
                                         {"FileDescription", FitText(description)},
                                         {"LegalCopyright", FitText(legalNotice)}});
    } catch (const pe::PeError& e) {
        fsys::RemoveFile(part);
        reporter.ShowErrorText(e.what());
        return false;
    }
    if (!fsys::MoveReplace(part, launcher))
        return copyFailed();
    return true;
}

bool ChooseCDIcon(const LauncherContext& ctx, PublishUi& ui) {
    std::string target = fsys::Join(ctx.projectFolder, kCDIconFile);
    std::string chosen = target;
    if (!ui.PickOpenFile("Select Icon File", "Icons (*.ico)|*.ico", chosen))
        return false;
    if (SameTextAscii(chosen, target))
        return false;
    std::string part = target + kPartSuffix;
    if (!CopyToPart(chosen, part) || !fsys::MoveReplace(part, target)) {
        ReportAndDiscard(ui.Messages(), kCodeCopyCDIcon, part);
        return false;
    }
    return true;
}

} // namespace orv::publish
