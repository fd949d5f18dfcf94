/*
 * Builds the engine's command line and the loader's reports without platform calls. FindTrailer
 * reads the framed trailer from the bytes mapped at TrailerMapOffset, and BuildEngineCommandLine
 * joins the pieces in UTF-16. EncodeForEngine converts the line through an EngineCodePage,
 * shortening paths part by part when a part does not fit. FormatReportV cuts reports on UTF-8
 * character boundaries.
 */
#include "loader/cmdline.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vyk {

std::string LibraryFileName(uint32_t processId) {
    char name[16];
    // Process 0x00012345 gives 0x0001 ^ 0x2345 = 0x2344, so the name is "Vyk-2344.dll"; the value
    // has at most four hex digits, so the name fits the buffer.
    std::snprintf(name, sizeof name, "Vyk-%04X.dll", (processId >> 16 ^ processId) & 0xFFFF);
    return name;
}

namespace {

template <class Char>
std::basic_string_view<Char> SkipProgramName(std::basic_string_view<Char> line) {
    size_t i = 0;
    while (i < line.size() && line[i] == Char(' '))
        ++i;
    // Only spaces separate, not tabs. A quoted name without its closing quote takes the rest of
    // the line, leaving no arguments.
    if (i < line.size() && line[i] == Char('"')) {
        size_t close = line.find(Char('"'), i + 1);
        i = close == std::basic_string_view<Char>::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && line[i] != Char(' '))
            ++i;
    }
    while (i < line.size() && line[i] == Char(' '))
        ++i;
    return line.substr(i);
}

} // namespace

std::string_view OwnArguments(std::string_view line) {
    return SkipProgramName(line);
}

std::u16string_view OwnArguments(std::u16string_view line) {
    return SkipProgramName(line);
}

uint64_t TrailerMapOffset(uint64_t fileSize) {
    constexpr uint64_t kGranule = 64 * 1024;
    if (fileSize <= kGranule)
        return 0;
    // A 200000-byte file maps from 131072, the multiple of 64 KiB at or below 134464, which covers
    // its last 68928 bytes. A file of at most 64 KiB maps from 0.
    return (fileSize - kGranule) & ~(kGranule - 1);
}

namespace {

std::string_view CutAtNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

std::string_view CutAtNul16(std::string_view s) {
    // Only pairs at even offsets count, so the zero high byte of one character and a zero low byte
    // of the next do not end the text.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        if (s[i] == 0 && s[i + 1] == 0)
            return s.substr(0, i);
    }
    return s;
}

} // namespace

Trailer FindTrailer(const uint8_t* tail, size_t size) {
    // The opening frame is looked for no closer than 2 bytes to the start of
    // the mapping.
    constexpr size_t kMinStart = 2;
    Trailer t;
    // The text points into tail, so it is valid only while those bytes stay mapped.
    auto view = [&](size_t from, size_t to) {
        return std::string_view(reinterpret_cast<const char*>(tail) + from, to - from);
    };
    if (size >= 4 && tail[size - 2] == '|' && tail[size - 1] == '>') {
        const size_t end = size - 2; // text ends here
        // Scans backwards from p = end - 2, where "<||>" frames an empty text, down to p = 2, so
        // the opening frame nearest the end wins. If none is found, encoding stays None.
        for (size_t p = end - 2 + 1; p-- > kMinStart;) {
            if (tail[p] != '<' || tail[p + 1] != '|')
                continue;
            // The mark needs three whole bytes inside the mapping.
            const bool utf8 =
                p >= 3 && tail[p - 3] == 0xEF && tail[p - 2] == 0xBB && tail[p - 1] == 0xBF;
            t.encoding = utf8 ? TrailerEncoding::Utf8 : TrailerEncoding::Ansi;
            t.text = CutAtNul(view(p + 2, end));
            return t;
        }
        return t;
    }
    if (size >= 8 && tail[size - 4] == '|' && tail[size - 3] == 0 && tail[size - 2] == '>' &&
        tail[size - 1] == 0) {
        const size_t end = size - 4;
        // Characters are aligned on the end of the file.
        for (size_t p = end - 4 + 2; p >= kMinStart + 2;) {
            p -= 2;
            if (tail[p] == '<' && tail[p + 1] == 0 && tail[p + 2] == '|' && tail[p + 3] == 0) {
                t.encoding = TrailerEncoding::Utf16;
                t.text = CutAtNul16(view(p + 4, end));
                return t;
            }
        }
    }
    return t;
}

std::u16string BuildEngineCommandLine(std::u16string_view arguments, std::u16string_view trailer,
                                      std::u16string_view own, std::u16string_view loaderPath) {
    // Each piece ends at its first NUL, and the 8 extra units are two spaces, " /d:\"" and the
    // closing quote. Arguments u"/s", trailer u"/x", an empty own and path u"C:\l.exe" give u"/s
    // /x  /d:\"C:\l.exe\"", where the double space marks the empty piece.
    auto cut = [](std::u16string_view s) { return s.substr(0, s.find(u'\0')); };
    std::u16string s;
    s.reserve(arguments.size() + trailer.size() + own.size() + loaderPath.size() + 8);
    s.append(cut(arguments)).append(u" ").append(cut(trailer)).append(u" ");
    s.append(cut(own)).append(u" /d:\"").append(cut(loaderPath)).append(u"\"");
    return s;
}

namespace {

bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\t';
}

// One part of the command line with the path in it shortened; false when no
// leading part of the path has a short form that makes the part fit.
bool EncodeWithShortPath(std::u16string_view part, const EngineCodePage& codePage,
                         std::string& out) {
    size_t start = 0;
    // The value of a switch starts after its first ':' or '=' only when no quote comes earlier, so
    // "/log:C:\a" gives the path "C:\a". Other parts are paths from their start.
    if (!part.empty() && (part[0] == u'/' || part[0] == u'-')) {
        const size_t mark = part.find_first_of(u":=");
        const size_t quote = part.find(u'"');
        if (mark != std::u16string_view::npos && mark < quote)
            start = mark + 1;
    }
    const bool opened = start < part.size() && part[start] == u'"';
    const size_t pathStart = start + (opened ? 1 : 0);
    size_t pathEnd = part.size();
    if (opened && pathEnd > pathStart && part[pathEnd - 1] == u'"')
        --pathEnd;
    const std::u16string_view path = part.substr(pathStart, pathEnd - pathStart);
    // The whole path first, then its leading folders, longest first.
    for (size_t end = path.size(); end > 0;) {
        const std::u16string_view lead = path.substr(0, end);
        std::u16string shortLead;
        // A bare drive such as "C:" is skipped. For "/log:C:\Users\田中\new.log" the leads tried are
        // the whole path, then "C:\Users\田中", then "C:\Users"; each is rejoined with the rest of
        // the path and any closing quote.
        if (lead.back() != u':' && codePage.ShortPath(lead, shortLead)) {
            std::u16string candidate(part.substr(0, pathStart));
            candidate.append(shortLead).append(path.substr(end)).append(part.substr(pathEnd));
            if (codePage.Encode(candidate, out))
                return true;
        }
        const size_t slash = lead.find_last_of(u"\\/", end - 1);
        if (slash == std::u16string_view::npos)
            break;
        end = slash;
    }
    return false;
}

} // namespace

bool EncodeForEngine(std::u16string_view text, const EngineCodePage& codePage, std::string& out,
                     std::u16string& failed) {
    std::string result;
    if (codePage.Encode(text, result)) {
        out = std::move(result);
        return true;
    }
    result.clear();
    for (size_t i = 0; i < text.size();) {
        // Spaces and tabs are copied as single bytes. A double quote toggles quoting, so "C:\a b"
        // stays one part, and an unclosed quote runs to the end.
        if (IsSeparator(text[i])) {
            result += char(text[i++]);
            continue;
        }
        size_t end = i;
        bool quoted = false;
        while (end < text.size() && (quoted || !IsSeparator(text[end]))) {
            if (text[end] == u'"')
                quoted = !quoted;
            ++end;
        }
        const std::u16string_view part = text.substr(i, end - i);
        std::string encoded;
        // On failure out is left unchanged and failed holds the part.
        if (!codePage.Encode(part, encoded) && !EncodeWithShortPath(part, codePage, encoded)) {
            failed.assign(part);
            return false;
        }
        result += encoded;
        i = end;
    }
    out = std::move(result);
    return true;
}

size_t WholeUtf8Length(std::string_view text) {
    // Step back over at most three continuation bytes to the lead byte of
    // the last character and see whether all of its bytes are there.
    size_t lead = text.size();
    // Text ending in 0xE2 0x82, a three-byte lead with one continuation, is cut before 0xE2. Text
    // ending in 0xC3 0xA9 stays whole, as do ASCII endings, invalid leads and four continuation
    // bytes in a row.
    for (int k = 0; k < 4 && lead > 0; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[--lead]);
        if ((c & 0xC0) == 0x80)
            continue;
        size_t need = 1;
        if ((c & 0xE0) == 0xC0)
            need = 2;
        else if ((c & 0xF0) == 0xE0)
            need = 3;
        else if ((c & 0xF8) == 0xF0)
            need = 4;
        return text.size() - lead >= need ? text.size() : lead;
    }
    return text.size();
}

size_t FormatReport(char* buf, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const size_t len = FormatReportV(buf, format, ap);
    va_end(ap);
    return len;
}

size_t FormatReportV(char* buf, const char* format, va_list args) {
    // Leave room for the line feed and the terminator. Some C libraries do
    // not terminate a cut text, so the terminator is placed here as well.
    if (std::vsnprintf(buf, kReportBufferSize - 1, format, args) < 0)
        buf[0] = '\0';
    buf[kReportBufferSize - 2] = '\0';
    // At most 1030 bytes are formatted, so '\n' and the terminator still fit in 1032. A report cut
    // just after a lead byte at 1029 keeps 1029 bytes, puts '\n' at 1029 and returns 1030. A
    // formatting error leaves just "\n".
    size_t len = WholeUtf8Length(std::string_view(buf, std::strlen(buf)));
    buf[len++] = '\n';
    buf[len] = '\0';
    return len;
}

std::string MessageLogLine(std::string_view caption, std::string_view text,
                           std::string_view flags) {
    auto escape = [](std::string& out, std::string_view s) {
        // Backslash is escaped too, so a written \t cannot be read as a backslash followed by a t,
        // and a tab in the caption or text never splits a field.
        for (char c : s) {
            switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
            }
        }
    };
    std::string line = "MessageBox\t";
    escape(line, caption);
    line += '\t';
    escape(line, text);
    line += '\t';
    line.append(flags);
    line += '\n';
    return line;
}

} // namespace vyk
