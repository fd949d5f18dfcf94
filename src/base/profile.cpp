/*
 * Keeps an ini file as a list of lines, each with its raw text, so lines that are not changed are
 * written back byte for byte. Load decodes the file to UTF-8 and Parse sorts each line into
 * section header, key or other. The Read functions find the first section of a name through
 * FindSection and then the first key in it. The Write functions edit or insert lines in place and
 * rebuild raw text only for the lines they touch. Text joins the lines with CRLF, and Save writes
 * them through a temporary file.
 */
#include "base/profile.h"

#include "base/codepage.h"
#include "base/fsys.h"
#include "base/stream.h"
#include "base/text.h"
#include "base/utf8.h"

#include <cstdlib>

namespace orv {

namespace {
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A value in double quotes is read without them, as the platform does.
std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.substr(1, v.size() - 2);
    return v;
}
} // namespace

bool IniFile::Load(const std::string& path) {
    lines_.clear();
    // A missing file is not an error: the profile is left with no lines.
    if (!fsys::FileExists(path))
        return true;
    FileStream f;
    if (!f.Open(path, FileStream::Mode::Read))
        return false;
    try {
        int64_t n = f.Size();
        // The whole file is read in one piece; a StreamError from any of these calls makes Load
        // return false.
        std::string text(static_cast<size_t>(n), '\0');
        f.ReadExact(text.data(), text.size());
        const bool bom = StartsWith(text, kUtf8ByteOrderMark);
        if (bom)
            text.erase(0, kUtf8ByteOrderMark.size());
        else if (!IsValidUtf8(text))
            text = LegacyToUtf8(text);
        Parse(text);
        // This is set after Parse, because Parse resets it to false.
        byteOrderMark_ = bom;
    } catch (const StreamError&) {
        return false;
    }
    return true;
}

void IniFile::Parse(const std::string& text) {
    lines_.clear();
    byteOrderMark_ = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string raw =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // A last line without a newline is still taken, and text ending in "\n" gives no extra
        // empty line, because the loop stops at the end of the text.
        pos = end == std::string::npos ? text.size() : end + 1;
        // CRLF and LF files parse alike: the CR is dropped from raw, and Text writes CRLF after
        // every line.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line l;
        l.raw = raw;
        std::string t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            // A header without a closing bracket still counts, with its name taken up to the end,
            // so "[Main" names section "Main".
            l.kind = Line::Section;
            l.section =
                Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (size_t eq = t.find('='); eq != std::string::npos && t.front() != ';') {
            l.kind = Line::Key;
            l.key = Trim(t.substr(0, eq));
            l.value = Trim(t.substr(eq + 1));
        }
        lines_.push_back(std::move(l));
    }
}

std::string IniFile::Text() const {
    // Every line, the last one included, ends with CRLF.
    std::string out = byteOrderMark_ ? std::string(kUtf8ByteOrderMark) : std::string();
    for (const Line& l : lines_) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(const std::string& path) const {
    // The text goes to a temporary file first; when any step fails, that file is removed and this
    // call does not touch the target.
    std::string tmp = path + ".tmp";
    {
        FileStream f;
        if (!f.Open(tmp, FileStream::Mode::Create))
            return false;
        std::string text = Text();
        bool ok = f.Write(text.data(), text.size()) == text.size() && f.Flush();
        // Close runs even after a failed write, so the handle is released before the file is
        // removed.
        ok = f.Close() && ok;
        if (!ok) {
            fsys::RemoveFile(tmp);
            return false;
        }
    }
    if (!fsys::MoveReplace(tmp, path)) {
        fsys::RemoveFile(tmp);
        return false;
    }
    return true;
}

bool IniFile::FindSection(const std::string& section, size_t& header, size_t& end) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Names compare case-insensitively in ASCII only. Only the first section of a name is
        // found, so keys in a later section with the same name are never read or written.
        if (lines_[i].kind != Line::Section || !SameTextAscii(lines_[i].section, section))
            continue;
        header = i;
        end = i + 1;
        // A section runs to the next header or to the end of the file; blank and comment lines
        // inside it belong to it.
        while (end < lines_.size() && lines_[end].kind != Line::Section)
            ++end;
        return true;
    }
    return false;
}

bool IniFile::HasSection(const std::string& section) const {
    size_t h, e;
    return FindSection(section, h, e);
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
    size_t h, e;
    if (!FindSection(section, h, e))
        return false;
    for (size_t i = h + 1; i < e; ++i)
        if (lines_[i].kind == Line::Key && SameTextAscii(lines_[i].key, key))
            return true;
    return false;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    size_t h, e;
    if (!FindSection(section, h, e))
        return def;
    for (size_t i = h + 1; i < e; ++i)
        if (lines_[i].kind == Line::Key && SameTextAscii(lines_[i].key, key))
            return Unquote(lines_[i].value);
    return def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    // A missing key and an empty value both give def.
    std::string v = Trim(ReadString(section, key, ""));
    if (v.empty())
        return def;
    // Decimal or, with a "0x"/"$" prefix, hexadecimal; anything else is the
    // default, as a malformed number in a hand-edited file should not count.
    const char* s = v.c_str();
    int base = 10;
    bool neg = false;
    if (*s == '-' || *s == '+') {
        neg = *s == '-';
        ++s;
    }
    // s[1] is read only when s[0] is '0', so at worst it is the terminator.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    } else if (*s == '$') {
        base = 16;
        ++s;
    }
    if (!*s)
        return def;
    char* endp = nullptr;
    unsigned long long u = std::strtoull(s, &endp, base);
    // The rest of the text must be digits of the base and must fit in 32 bits, so "12abc" and
    // "0x1FFFFFFFF" both give the default.
    if (*endp != '\0' || u > 0xFFFFFFFFull)
        return def;
    int64_t r = static_cast<int64_t>(u);
    // A decimal value must fit a signed int, from -2147483648 to 2147483647; hexadecimal may use
    // all 32 bits.
    if (base == 10 && !neg && r > 0x7FFFFFFF)
        return def;
    if (base == 10 && neg && r > 0x80000000LL)
        return def;
    // Example: "0xFFFFFFFF" is 4294967295, and its bits read as an int give -1; "-0x1" also gives
    // -1.
    uint32_t bits = static_cast<uint32_t>(neg ? -r : r);
    return static_cast<int>(bits);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // Any non-zero integer is true; a text such as "true" is not a number, so it yields def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    size_t h, e;
    if (!FindSection(section, h, e)) {
        // A blank line is added so the new header does not follow non-blank text directly.
        if (!lines_.empty() && !Trim(lines_.back().raw).empty())
            lines_.push_back(Line{});
        Line s;
        s.kind = Line::Section;
        s.section = section;
        s.raw = "[" + section + "]";
        lines_.push_back(s);
        h = lines_.size() - 1;
        e = lines_.size();
    }
    for (size_t i = h + 1; i < e; ++i) {
        Line& l = lines_[i];
        if (l.kind == Line::Key && SameTextAscii(l.key, key)) {
            // The key keeps its first spelling, but raw is rebuilt as "key=value": spaces around
            // "=" and any quotes are lost, and value is written as given.
            l.value = value;
            l.raw = l.key + "=" + value;
            return;
        }
    }
    // New keys go after the last non-blank line of the section.
    size_t at = e;
    // Example: header, "a=1", a blank line, then the next header. e points at the next header, at
    // steps back over the blank, so "b=2" lands right after "a=1" and the blank still separates
    // the sections.
    while (at > h + 1 && Trim(lines_[at - 1].raw).empty())
        --at;
    Line k;
    k.kind = Line::Key;
    k.key = key;
    k.value = value;
    k.raw = key + "=" + value;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), k);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // Stored as 1 or 0, which ReadBool reads back through ReadInteger.
    WriteString(section, key, value ? "1" : "0");
}

} // namespace orv
