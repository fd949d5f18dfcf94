/*
 * Builds the texts of error reports and supplies Reporter's shared report methods, each of which
 * ends in the one virtual Show. RecordingReporter and StderrReporter are two implementations of
 * Show. DefaultAnswer gives their reply when they have no answer from elsewhere.
 */
#include "base/report.h"

#include "base/fsys.h"

#include <cstdio>

namespace orv {

namespace {
std::string StripTrailingDots(std::string t) {
    // Every byte at or below space counts as blank, so "Not found. \r\n" becomes "Not found".
    while (!t.empty() && (t.back() == '.' || static_cast<unsigned char>(t.back()) <= ' '))
        t.pop_back();
    return t;
}
} // namespace

std::string FormatErrorReport(const std::string& platformText, int platformNumber, int code) {
    // Example: text "Not found.", number 2 and code 105 give "Not found (Error Code: 2/105).".
    return StripTrailingDots(platformText) + " (Error Code: " + std::to_string(platformNumber) +
           "/" + std::to_string(code) + ").";
}

std::string FormatFileErrorReport(const std::string& name, const std::string& platformText,
                                  int platformNumber, int code) {
    return "\"" + name + "\", " + FormatErrorReport(platformText, platformNumber, code);
}

std::string FormatFileMessage(const std::string& reason, const std::string& file) {
    return reason + "\r\n\"" + file + "\"";
}

int Reporter::LastErrorNumber() {
    return fsys::LastErrorNumber();
}
std::string Reporter::ErrorText(int number) {
    return fsys::ErrorText(number);
}

void Reporter::ShowErrorText(const std::string& text) {
    Show(text, "Error", mb::kIconError | mb::kOk);
}

std::string Reporter::ReasonText(int number) {
    // Error number 0 is the platform's "Success"; an empty text says nothing.
    std::string t = number != 0 ? StripTrailingDots(ErrorText(number)) : std::string();
    // Number 0, or a platform text that trims to nothing, gives kNoReasonText.
    return t.empty() ? kNoReasonText : t;
}

void Reporter::ReportError(int code) {
    // The number is read once, so the number shown and the text looked up for it agree.
    int e = LastErrorNumber();
    ShowErrorText(FormatErrorReport(ReasonText(e), e, code));
}

void Reporter::ReportFileError(int code, const std::string& name) {
    int e = LastErrorNumber();
    ShowErrorText(FormatFileErrorReport(name, ReasonText(e), e, code));
}

void Reporter::ReportDamaged(int code) {
    // A damaged-file report still carries the current platform number beside our own text.
    ShowErrorText(FormatErrorReport(kDamagedFileText, LastErrorNumber(), code));
}

void Reporter::ReportDamagedFile(int code, const std::string& name) {
    ShowErrorText(FormatFileErrorReport(name, kDamagedFileText, LastErrorNumber(), code));
}

void Reporter::ReportDataVersionError() {
    Show(kDataVersionText, kDataVersionCaption, mb::kIconInformation | mb::kOk);
}

void Reporter::ReportFolderNotFound(const std::string& path) {
    ShowErrorText("Directory \"" + path + "\" not found");
}

int DefaultAnswer(uint32_t flags) {
    // Only kDefaultButton2 is recognised; any other default bits mean the first button.
    const bool second = (flags & mb::kDefaultMask) == mb::kDefaultButton2;
    switch (flags & mb::kButtonMask) {
    case mb::kOkCancel:
        return second ? answer::kCancel : answer::kOk;
    case mb::kYesNo:
    case mb::kYesNoCancel:
        return second ? answer::kNo : answer::kYes;
    default:
        // Plain OK, and any button set not listed, answer OK.
        return answer::kOk;
    }
}

int RecordingReporter::Show(const std::string& text, const std::string& caption, uint32_t flags) {
    entries.push_back({text, caption, flags});
    // Answers are taken from the front, in order; once they run out, the default answer for the
    // flags is returned.
    if (!answers.empty()) {
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    return DefaultAnswer(flags);
}

std::string RecordingReporter::ErrorText(int number) {
    // A fixed text built from the number, so recorded reports do not depend on the platform's
    // wording.
    return "Platform error " + std::to_string(number) + ".";
}

int StderrReporter::Show(const std::string& text, const std::string& caption, uint32_t flags) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(flags);
}

} // namespace orv
