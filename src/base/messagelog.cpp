/*
 * Records the message boxes and file dialogs the program shows as tab-separated lines appended to
 * a log file, and hands back scripted answers to them. Both the log path and the answers come from
 * environment variables, read once for the shared instance and again on Reload. Fields are escaped
 * so that tabs and line ends inside them cannot break a line, and answers are used up in order,
 * one per AskMessage.
 */
#include "base/messagelog.h"

#include "base/fsys.h"
#include "base/report.h"
#include "base/text.h"
#include "base/utf8.h"

namespace orv {

// Backslash is escaped too, so that UnescapeLogText can tell a literal backslash followed by n
// from an escaped line end.
std::string EscapeLogText(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\r':
            r += "\\r";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\t':
            r += "\\t";
            break;
        case '\\':
            r += "\\\\";
            break;
        default:
            r += c;
        }
    }
    return r;
}

std::string UnescapeLogText(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end is kept as it is. Any other escaped character stands
        // for itself, so "\\" gives "\" and "\q" gives "q".
        if (s[i] != '\\' || i + 1 == s.size()) {
            r += s[i];
            continue;
        }
        char n = s[++i];
        r += n == 'r' ? '\r' : n == 'n' ? '\n' : n == 't' ? '\t' : n;
    }
    return r;
}

std::string DescribeMessageFlags(uint32_t flags) {
    const char* icon = "None";
    // Icon and button bits are read separately through their masks, and a value not listed keeps
    // the defaults "None" and "OK".
    switch (flags & mb::kIconMask) {
    case mb::kIconError:
        icon = "Error";
        break;
    case mb::kIconQuestion:
        icon = "Question";
        break;
    case mb::kIconWarning:
        icon = "Warning";
        break;
    case mb::kIconInformation:
        icon = "Information";
        break;
    }
    const char* buttons = "OK";
    switch (flags & mb::kButtonMask) {
    case mb::kOkCancel:
        buttons = "OKCancel";
        break;
    case 0x2:
        buttons = "AbortRetryIgnore";
        break;
    case mb::kYesNoCancel:
        buttons = "YesNoCancel";
        break;
    case mb::kYesNo:
        buttons = "YesNo";
        break;
    case 0x5:
        buttons = "RetryCancel";
        break;
    }
    return std::string(icon) + "," + buttons;
}

// Case is ignored for ASCII letters. Any other text gives 0, which AskMessage treats as no usable
// answer.
int ParseAnswer(const std::string& text) {
    if (SameTextAscii(text, "OK"))
        return answer::kOk;
    if (SameTextAscii(text, "Cancel"))
        return answer::kCancel;
    if (SameTextAscii(text, "Yes"))
        return answer::kYes;
    if (SameTextAscii(text, "No"))
        return answer::kNo;
    return 0;
}

namespace {
// Read as UTF-8 through the platform's wide environment: a path to answer
// with may hold any character.
MessageLog FromEnvironment() {
    std::string path, answers;
    fsys::GetEnv("ORVEXA_MESSAGE_LOG", path);
    fsys::GetEnv("ORVEXA_ANSWERS", answers);
    return MessageLog(path, answers);
}
} // namespace

MessageLog& MessageLog::Instance() {
    static MessageLog log = FromEnvironment();
    return log;
}

void MessageLog::Reload() {
    Instance() = FromEnvironment();
}

// ORVEXA_ANSWERS is split at every '|' and empty pieces are kept, so "Yes||No" gives three answers
// with an empty one in the middle. An unset or empty variable gives no answers.
MessageLog::MessageLog(std::string path, const std::string& answers) : path_(std::move(path)) {
    if (answers.empty())
        return;
    size_t pos = 0;
    for (;;) {
        size_t bar = answers.find('|', pos);
        answers_.push_back(answers.substr(pos, bar == std::string::npos ? bar : bar - pos));
        if (bar == std::string::npos)
            break;
        pos = bar + 1;
    }
}

bool MessageLog::Append(const std::string& kind, const std::string& caption,
                        const std::string& text, const std::string& detail) {
    return WriteLine(kind + "\t" + EscapeLogText(caption) + "\t" + EscapeLogText(text) + "\t" +
                     EscapeLogText(detail) + "\n");
}

bool MessageLog::AppendFileDialog(const std::string& kind, const std::string& filter,
                                  const std::string& path, const std::string& defaultExtension,
                                  const std::string& title) {
    std::string line = kind + "\t" + EscapeLogText(filter) + "\t" + EscapeLogText(path) + "\t" +
                       EscapeLogText(defaultExtension);
    if (!title.empty())
        line += "\t" + EscapeLogText(title);
    return WriteLine(line + "\n");
}

bool MessageLog::WriteLine(const std::string& text) {
    // Whatever a caller hands in, the log stays well-formed UTF-8.
    const std::string line = ToValidUtf8(text);
    // The file is opened and closed for each line, so every line is handed to the system before
    // the next call. A path that cannot be opened, such as an empty one, makes the call return
    // false.
    std::FILE* f = fsys::OpenFile(path_, "ab");
    if (!f)
        return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    return std::fclose(f) == 0 && ok;
}

std::optional<std::string> MessageLog::NextAnswer() {
    if (next_ >= answers_.size())
        return std::nullopt;
    return answers_[next_++];
}

int MessageLog::AskMessage(const std::string& text, const std::string& caption, uint32_t flags) {
    Append("message", caption, text, DescribeMessageFlags(flags));
    // An answer that does not parse is used up all the same, and the flags' default answer is
    // returned.
    if (auto a = NextAnswer()) {
        int v = ParseAnswer(*a);
        if (v != 0)
            return v;
    }
    return DefaultAnswer(flags);
}

} // namespace orv
