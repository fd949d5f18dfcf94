/*
 * Turns projects, pages, object trees and action lists into indented text for inspection. Dumper
 * collects lines in out: Open writes a heading, Line writes "name: value", and callers pair each
 * Open with a Close. Pictures and blobs appear as a size and a checksum rather than their bytes.
 * Text is quoted with escapes. The shared describers supply the fields (DescribeEffect, KindBlock
 * and the action and menu describers), so the dump follows the stream layout.
 */
#include "model/dump.h"

#include "base/codepage.h"
#include "base/utf8.h"
#include "model/io.h"

#include <cstdio>

namespace orv::model {

using detail::Dumper;

namespace detail {

namespace {
// Always eight hex digits. For example, 255 gives 0x000000FF, and -1 given as a colour gives
// 0xFFFFFFFF.
std::string Hex32(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

// Each byte is xored in and then multiplied, giving a 32-bit sum. Two dumps can then be compared
// for content without printing the bytes.
uint32_t Checksum(const uint8_t* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}
} // namespace

std::string Dumper::Quote(const std::string& s) {
    // Text is UTF-8: its characters are shown as they are; control
    // characters and bytes that are no UTF-8 are escaped.
    std::string q = "\"";
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '\r':
            q += "\\r";
            break;
        case '\n':
            q += "\\n";
            break;
        case '\t':
            q += "\\t";
            break;
        case '\\':
            q += "\\\\";
            break;
        case '"':
            q += "\\\"";
            break;
        default:
            // Printable ASCII is copied as is. Other bytes below 0x80, meaning control characters
            // other than \r, \n and \t, and 0x7F, fall through to a \xNN escape.
            if (c >= 0x20 && c < 0x7F) {
                q += static_cast<char>(c);
                break;
            }
            if (c >= 0x80) {
                size_t next = i;
                const char32_t ch = NextChar(s, next);
                // NextChar yields the replacement character for bad bytes. A genuine U+FFFD,
                // stored as EF BF BD, is told apart by its bytes.
                const bool wellFormed =
                    ch != kReplacementChar || s.compare(i, 3, "\xEF\xBF\xBD") == 0;
                if (wellFormed && ch >= 0xA0) {
                    q.append(s, i, next - i);
                    i = next;
                    continue;
                }
                if (wellFormed) { // a C1 control character
                    char b[12];
                    std::snprintf(b, sizeof b, "\\u%04X", static_cast<unsigned>(ch));
                    q += b;
                    i = next;
                    continue;
                }
            }
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            q += b;
        }
        ++i;
    }
    return q + "\"";
}

void Dumper::Line(const std::string& name, const std::string& value) {
    // Two spaces per level of Open.
    out.append(static_cast<size_t>(indent) * 2, ' ');
    out += name;
    out += ": ";
    out += value;
    out += '\n';
}

void Dumper::Open(const std::string& title) {
    out.append(static_cast<size_t>(indent) * 2, ' ');
    out += title;
    out += '\n';
    // The lines that follow sit one level deeper.
    ++indent;
}

void Dumper::Color(const char* name, int32_t v) {
    Line(name, Hex32(static_cast<uint32_t>(v)));
}

void Dumper::F64(const char* name, double v) {
    char b[40];
    // Seventeen significant digits are enough to tell any two doubles apart.
    std::snprintf(b, sizeof b, "%.17g", v);
    Line(name, b);
}

void Dumper::Raw(const char* name, const uint8_t* p, size_t n) {
    // Bytes 01 AB give "01 AB". An empty range gives an empty value.
    std::string v;
    for (size_t i = 0; i < n; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", p[i]);
        if (i)
            v += ' ';
        v += b;
    }
    Line(name, v);
}

void Dumper::Blob(const char* name, const std::string& v) {
    // Shows the size, a checksum over all bytes and at most the first 200 bytes quoted, followed
    // by "..." when the blob is longer. A character cut at byte 200 shows as \x escapes.
    const size_t kShown = 200;
    std::string head = Quote(v.substr(0, kShown));
    Line(name, std::to_string(v.size()) + " bytes, sum " +
                   Hex32(Checksum(reinterpret_cast<const uint8_t*>(v.data()), v.size())) + ", " +
                   head + (v.size() > kShown ? "..." : ""));
}

void Dumper::Font(const char* name, const TFont& f) {
    std::string style;
    const char* names[4] = {"bold", "italic", "underline", "strikeout"};
    // Bits 0 to 3 are named. For example, Style 5 gives "bold+underline".
    for (int i = 0; i < 4; ++i)
        if (f.Style & (1 << i))
            style += style.empty() ? names[i] : std::string("+") + names[i];
    // Any of bits 4 to 7 are added as one hex value. For example, Style 0x11 gives
    // "bold+0x00000010".
    if (f.Style & 0xF0)
        style += (style.empty() ? "" : "+") + Hex32(f.Style & 0xF0u);
    Line(name, Quote(f.Name) + ", " + std::to_string(f.Size) + "pt, color " +
                   Hex32(static_cast<uint32_t>(f.Color)) + ", charset " +
                   std::to_string(f.Charset) + (style.empty() ? "" : ", " + style));
}

void Dumper::Picture(const char* name, const TPicture& p) {
    // An empty picture prints "None". Otherwise the class, size and checksum stand in for the
    // bytes.
    if (p.Empty()) {
        Line(name, "None");
        return;
    }
    Line(name, std::string(PictureClassName(p.Class)) + ", " + std::to_string(p.Bytes.size()) +
                   " bytes, sum " + Hex32(Checksum(p.Bytes.data(), p.Bytes.size())));
}

void Dumper::Effect(const char* name, const TFxEffect& e) {
    Open(std::string(name) + ":");
    DescribeEffect(*this, const_cast<TFxEffect&>(e));
    Close();
}

void Dumper::Fade(const char* name, const TFadeSettings& f) {
    Open(std::string(name) + (f.ShortForm ? " (older form):" : ":"));
    I32("Alpha", f.Alpha);
    Bool("MouseAlphaEnabled", f.MouseAlphaEnabled);
    I32("MouseOverAlpha", f.MouseOverAlpha);
    Bool("Fade", f.Fade);
    I32("FadeInStep", f.FadeInStep);
    // Marker is printed only for the longer form, matching the "(older form)" title.
    if (!f.ShortForm)
        I32("Marker", f.Marker);
    I32("MouseDownAlpha", f.MouseDownAlpha);
    I32("FadeOutStep", f.FadeOutStep);
    Close();
}

namespace {

// Recurses depth first. Each object's children are nested under a counted "Children" heading, or
// shown as "(none)".
void DumpObjectTree(Dumper& io, const TAuObject& o) {
    std::string path = ObjectPath(o);
    io.Open("Object " + Dumper::Quote(path) + ": " + KindName(o.Kind()));
    io.Str("Name", o.Name);
    io.Str("Hint", o.Hint);
    io.Bool("Enabled", o.Enabled);
    io.Bool("Visible", o.Visible);
    io.U8("Align", o.Align);
    io.Bool("Locked", o.Locked);
    io.Bool("WindowTitleBar", o.WindowTitleBar);
    io.I16("Cursor", o.Cursor);
    io.Line("Bounds", std::to_string(o.Left) + ", " + std::to_string(o.Top) + ", " +
                          std::to_string(o.Width) + ", " + std::to_string(o.Height));
    // The six event lists, each under its name from kEventListNames.
    for (int i = 0; i < 6; ++i)
        io.Actions(kEventListNames[i], o.EventList(i));
    io.MenuItems("PopupMenu", o.PopupMenu);
    io.Open(std::string(KindName(o.Kind())) + " block:");
    // The kind's own properties go in a section of their own, written by the shared kind
    // describer.
    KindBlock(io, const_cast<TKindProps&>(o.Props));
    io.Close();
    if (o.ChildCount() == 0) {
        io.Line("Children", "(none)");
    } else {
        io.Open("Children (" + std::to_string(o.ChildCount()) + ")");
        for (const auto& c : o.Children())
            DumpObjectTree(io, *c);
        io.Close();
    }
    io.Close();
}

// Walks the names and kinds of a page's summary without loading the page itself.
void DumpSummary(Dumper& io, const TObjectInfo& n) {
    io.Open(Dumper::Quote(n.Name) + ": " + KindName(n.Kind));
    for (const auto& c : n.Children)
        DumpSummary(io, c);
    io.Close();
}

} // namespace

} // namespace detail

std::string DumpObject(const TAuObject& obj) {
    Dumper io;
    detail::DumpObjectTree(io, obj);
    return io.out;
}

std::string DumpActions(const TAuActions& list) {
    Dumper io;
    io.Actions("Actions", list);
    return io.out;
}

std::string DumpPage(const TPageRecord& page) {
    Dumper io;
    detail::PageSettingsDump(io, page);
    if (page.Root)
        detail::DumpObjectTree(io, *page.Root);
    return io.out;
}

std::string DumpProject(const TAuProject& p) {
    Dumper io;
    io.Open("Project:");
    // A legacy project also shows the code page its text is read with.
    io.Line("TextForm", p.Form == TextForm::Unicode
                            ? std::string("Unicode")
                            : "legacy, code page " + std::to_string(LegacyCodePage()));
    io.Str("ApplicationTitle", p.ApplicationTitle);
    io.U8("Reserved1", p.Reserved1);
    io.F64("ReservedDate", p.ReservedDate);
    io.I32("Reserved2", p.Reserved2);
    io.Str("Reserved3", p.Reserved3);
    io.U8("Reserved4", p.Reserved4);
    io.Str("LauncherName", p.LauncherName);
    io.Str("IconName", p.IconName);
    io.Str("CDLabel", p.CDLabel);
    io.Str("ReservedText", p.ReservedText);
    io.Str("DataFileName", p.DataFileName);
    // Only whether a password is set is shown, never its value.
    io.Line("ProjectPassword", p.ProjectPassword.empty() ? "(none)" : "(set)");
    io.Actions("OnStart", p.OnStart);
    io.Actions("OnExit", p.OnExit);
    io.Actions("ReservedList", p.ReservedList);
    io.Close();
    io.Open("Pages (" + std::to_string(p.Pages.size()) + ")");
    for (size_t i = 0; i < p.Pages.size(); ++i) {
        const TFormData& e = *p.Pages[i];
        // Each page entry shows its index, name, stream position, length, and whether it is
        // cached.
        io.Open("[" + std::to_string(i) + "] " + Dumper::Quote(e.Name) + " at " +
                std::to_string(e.Position) + ", " + std::to_string(e.Length) + " bytes" +
                (e.Cache ? " (cached)" : ""));
        detail::DumpSummary(io, e.Summary);
        io.Close();
    }
    io.Close();
    return io.out;
}

} // namespace orv::model
