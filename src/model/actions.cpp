/*
 * Reads, writes and dumps action records, action lists, menu items and status panels. Each record
 * has one templated describer that Reader, Writer and Dumper all run, so the three walk the same
 * fields in the same order. The public Read and Write functions wrap one record in a Run. When
 * reading, they fill a temporary, so the caller's value changes only on success. A menu-item hint
 * carries a name, the byte 0x01 and the bytes of an action list. The Reader brings those list
 * bytes into the Unicode form, and the Writer into its own form, through HintListInForm.
 */
#include "model/actions.h"

#include "model/codes.h"
#include "model/io.h"

#include <type_traits>

namespace orv::model {

using detail::Dumper;
using detail::Nest;
using detail::Reader;
using detail::Writer;
namespace minsize = detail::minsize;

// Indexes the table by the stored code. A code of 48 or above, which the Kind byte can hold, gets
// the empty string.
const char* ActionKindName(uint8_t code) {
    static const char* const kNames[kActionKindCount] = {
        "OpenRunFile",
        "VisitWebsite",
        "SendEmail",
        "PrintDocument",
        "Browse",
        "ClosePage",
        "Exit",
        "PlaySound",
        "StopSound",
        "ShowSubPage",
        "ShowSubPageModal",
        "GoToPage",
        "NextPage",
        "PreviousPage",
        "FirstPage",
        "LastPage",
        "ShowFullScreenBackground",
        "ObjectShowText",
        "ObjectShowImage",
        "ObjectLoadFile",
        "SetObjectFont",
        "SetObjectBackColor",
        "SetObjectEnable",
        "SetObjectVisible",
        "SetObjectAlpha",
        "Play",
        "Pause",
        "Stop",
        "Prev",
        "Next",
        "Back/First",
        "Step/Last",
        "DoSelectActions",
        "ShowLoginPage",
        "SubmitLoginPage",
        "SubmitLogin",
        "SetWindowState",
        "ApplicationMinimize",
        "ApplicationRestore",
        "ShowImage",
        "LaunchMedia",
        "LaunchSlideShow",
        "ShowMessage",
        "CopyFile",
        "IfThenElse",
        "LoadObjectFromFile",
        "SelectObjectOrItem",
        "UnselectObjectOrItem",
    };
    return code < kActionKindCount ? kNames[code] : "";
}

namespace detail {
namespace {

// Every action list passes through here, the nested Then and Else lists included, so the Nest on
// actionDepth sees each level of nesting.
template <class IO, class L> void DescribeActions(IO& io, const char* name, L& list) {
    io.Record(code::kWriteActionList, code::kReadActionList, [&] {
        Nest nest(io.actionDepth);
        io.List(name, list, minsize::kAction, [&](auto& a) { io.Action(a); });
    });
}

// Field order is the stream layout and is shared by all three IO types. Only the Dumper prints the
// kind with its name, and it prints "(none)" for a code that has none.
template <class IO> void DescribeAction(IO& io, TAuAction& a) {
    io.Record(code::kWriteAction, code::kReadAction, [&] {
        io.Version();
        if constexpr (std::is_same_v<IO, Dumper>) {
            const char* kn = ActionKindName(a.Kind);
            io.Line("Kind", std::to_string(a.Kind) + " " + (*kn ? kn : "(none)"));
        } else {
            io.U8("Kind", a.Kind);
        }
        io.Str("Param1", a.Param1);
        io.Str("Param2", a.Param2);
        io.Str("Param3", a.Param3);
        io.Bool("Flag", a.Flag);
        io.I32("Number", a.Number);
        io.I32("PictureMark", a.PictureMark);
        // Picture and font follow only when their mark is 1 or more. The mark itself is written
        // back as it was read, so a stored 0 and a stored -1 both mean none and each round-trips
        // unchanged.
        if (a.PictureMark >= 1)
            io.Picture("Picture", a.Picture);
        io.I32("FontMark", a.FontMark);
        if (a.FontMark >= 1)
            io.Font("Font", a.Font);
        // Both lists are written for every kind, not only IfThenElse, even when they are empty.
        io.Actions("ThenActions", a.ThenActions);
        io.Actions("ElseActions", a.ElseActions);
    });
}

template <class IO> void DescribeMenuItem(IO& io, TMenuItem& m) {
    io.Record(code::kWriteMenuItem, code::kReadMenuItem, [&] {
        Nest nest(io.menuDepth);
        io.Version();
        io.Str("Caption", m.Caption);
        if constexpr (std::is_same_v<IO, Dumper>) {
            // The hint carries the item's name and its action list.
            io.Str("Hint.Name", ActionTextName(m.Hint));
            // A quiet reporter keeps a damaged list out of the reports, and the dump shows
            // "(damaged)" in its place.
            RecordingReporter quiet;
            TAuActions list;
            if (TextToActionList(m.Hint, list, quiet))
                io.Actions("Hint.Actions", list);
            else
                io.Line("Hint.Actions", "(damaged)");
        } else {
            io.Hint("Hint", m.Hint);
        }
        io.I16("ShortCut", m.ShortCut);
        io.Bool("RadioItem", m.RadioItem);
        io.U8("GroupIndex", m.GroupIndex);
        io.Bool("Enabled", m.Enabled);
        io.Bool("Default", m.Default);
        io.Bool("Checked", m.Checked);
        io.Bool("AutoCheck", m.AutoCheck);
        io.Bool("Visible", m.Visible);
        io.Picture("Bitmap", m.Bitmap);
        // Submenus recurse through MenuItems, still inside the Nest on menuDepth opened at the top
        // of this record.
        io.MenuItems("Items", m.Items);
    });
}

template <class IO> void DescribeStatusPanel(IO& io, TStatusPanel& p) {
    io.Record(code::kWriteStatusPanel, code::kReadStatusPanel, [&] {
        io.Version();
        io.U8("Alignment", p.Alignment);
        io.Str("Text", p.Text);
        io.I32("Width", p.Width);
    });
}

template <class IO, class V> void DescribeMenuItems(IO& io, const char* name, V& items) {
    io.List(name, items, minsize::kMenuItem, [&](auto& m) { io.MenuItem(m); });
}

} // namespace

void Reader::Hint(const char*, std::string& v) {
    // Without a 0x01 the whole string is plain text. With one, only the name part is decoded, and
    // the list bytes are kept or converted but never decoded as text.
    Guard(code::kReadStr, [&] {
        std::string raw = s_.ReadString();
        const size_t sep = raw.find('\x01');
        if (sep == std::string::npos) {
            v = Decode(std::move(raw));
            return;
        }
        // In memory the list is kept in the Unicode form, as the editor
        // makes it, so a menu item reads the same from either form.
        v = Decode(raw.substr(0, sep));
        v += '\x01';
        // A Unicode stream needs no conversion. Otherwise HintListInForm converts the list, or
        // returns it unchanged when it does not read.
        v += form() == TextForm::Unicode
                 ? raw.substr(sep + 1)
                 : HintListInForm(raw.substr(sep + 1), TextForm::Unicode, r_, false);
    });
}

void Writer::Hint(const char*, const std::string& v) {
    Guard(code::kWriteStr, [&] {
        // When there is no 0x01, substr(0, npos) takes the whole string, so a plain hint is
        // encoded as text only. The list part skips Encode and goes into the writer's form.
        const size_t sep = v.find('\x01');
        std::string bytes;
        Encode(v.substr(0, sep), bytes);
        if (sep != std::string::npos) {
            bytes += '\x01';
            bytes += HintListInForm(v.substr(sep + 1), form_, r_, passNoFit);
        }
        s_.WriteString(bytes);
    });
}

// Returns the list bytes in the given form. Bytes that do not parse as one whole list come back
// unchanged.
std::string HintListInForm(const std::string& listBytes, TextForm form, Reporter& r,
                           bool passNoFit) {
    // An empty list (count 0) reads the same in both forms; otherwise the
    // first action record's version says which form the bytes are in.
    if (listBytes.size() < 8)
        return listBytes;
    int32_t version = 0;
    // The version is the int32 at bytes 4 to 7, read little-endian. For example, bytes 01 02 00 00
    // give 0x0201.
    for (int k = 3; k >= 0; --k)
        version =
            (version << 8) | static_cast<unsigned char>(listBytes[4 + static_cast<size_t>(k)]);
    // Bytes already in the requested form are returned without being parsed.
    if (version == RecordVersion(form))
        return listBytes;
    ViewStream in(listBytes.data(), listBytes.size());
    RecordingReporter quiet; // a list that does not read is kept as it is
    Reader reader(in, quiet);
    TAuActions list;
    // The bytes must read as a list and be used up exactly. A failed read or trailing bytes leave
    // them as they came.
    if (!reader.Run([&] { reader.Actions("", list); }) || in.Position() != in.Size())
        return listBytes;
    MemoryStream out;
    Writer writer(out, r, form);
    writer.passNoFit = passNoFit;
    // A list that reads but will not write in the target form throws Reported{} instead of
    // returning bytes in the wrong form.
    if (!writer.Run([&] { writer.Actions("", list); }))
        throw Reported{};
    return std::string(out.Data().begin(), out.Data().end());
}

void Reader::Actions(const char* name, TAuActions& v) {
    DescribeActions(*this, name, v);
}
void Reader::Action(TAuAction& a) {
    // Reading a record replaces every field, the absent picture and font
    // included.
    a = TAuAction{};
    DescribeAction(*this, a);
}
void Reader::MenuItems(const char* name, std::vector<TMenuItem>& v) {
    DescribeMenuItems(*this, name, v);
}
// Starts from a default item, so no field keeps a value from before the read.
void Reader::MenuItem(TMenuItem& m) {
    m = TMenuItem{};
    DescribeMenuItem(*this, m);
}
void Reader::StatusPanel(TStatusPanel& p) {
    DescribeStatusPanel(*this, p);
}

void Writer::Actions(const char* name, const TAuActions& v) {
    DescribeActions(*this, name, v);
}
void Writer::Action(const TAuAction& a) {
    // The shared describers take a mutable reference for the Reader's sake. The const_cast lets
    // Writer and Dumper run the same code.
    DescribeAction(*this, const_cast<TAuAction&>(a));
}
void Writer::MenuItems(const char* name, const std::vector<TMenuItem>& v) {
    DescribeMenuItems(*this, name, v);
}
void Writer::MenuItem(const TMenuItem& m) {
    DescribeMenuItem(*this, const_cast<TMenuItem&>(m));
}
void Writer::StatusPanel(const TStatusPanel& p) {
    DescribeStatusPanel(*this, const_cast<TStatusPanel&>(p));
}

void Dumper::Actions(const char* name, const TAuActions& v) {
    DescribeActions(*this, name, v);
}
void Dumper::Action(const TAuAction& a) {
    DescribeAction(*this, const_cast<TAuAction&>(a));
}
void Dumper::MenuItems(const char* name, const std::vector<TMenuItem>& v) {
    DescribeMenuItems(*this, name, v);
}
void Dumper::MenuItem(const TMenuItem& m) {
    DescribeMenuItem(*this, const_cast<TMenuItem&>(m));
}
void Dumper::StatusPanel(const TStatusPanel& p) {
    DescribeStatusPanel(*this, const_cast<TStatusPanel&>(p));
}

} // namespace detail

// --------------------------------------------------------------- public

bool WriteActionList(Stream& s, const TAuActions& list, Reporter& r, TextForm form) {
    // Returns false when Run fails. The stream may then hold part of the list.
    Writer io(s, r, form);
    return io.Run([&] { io.Actions("", list); });
}

bool ReadActionList(Stream& s, TAuActions& list, Reporter& r) {
    Reader io(s, r);
    // The list is read into tmp, so the caller's list keeps its old contents when the read fails.
    TAuActions tmp;
    if (!io.Run([&] { io.Actions("", tmp); }))
        return false;
    list = std::move(tmp);
    return true;
}

bool WriteActionRecord(Stream& s, const TAuAction& a, Reporter& r, TextForm form) {
    Writer io(s, r, form);
    return io.Run([&] { io.Action(a); });
}

bool ReadActionRecord(Stream& s, TAuAction& a, Reporter& r) {
    Reader io(s, r);
    TAuAction tmp;
    if (!io.Run([&] { io.Action(tmp); }))
        return false;
    a = std::move(tmp);
    return true;
}

bool WriteMenuItem(Stream& s, const TMenuItem& item, Reporter& r, TextForm form) {
    Writer io(s, r, form);
    return io.Run([&] { io.MenuItem(item); });
}

bool ReadMenuItem(Stream& s, TMenuItem& item, Reporter& r) {
    Reader io(s, r);
    TMenuItem tmp;
    if (!io.Run([&] { io.MenuItem(tmp); }))
        return false;
    item = std::move(tmp);
    return true;
}

bool WriteStatusPanel(Stream& s, const TStatusPanel& p, Reporter& r, TextForm form) {
    Writer io(s, r, form);
    return io.Run([&] { io.StatusPanel(p); });
}

bool ReadStatusPanel(Stream& s, TStatusPanel& p, Reporter& r) {
    Reader io(s, r);
    TStatusPanel tmp;
    if (!io.Run([&] { io.StatusPanel(tmp); }))
        return false;
    p = std::move(tmp);
    return true;
}

bool ActionListToText(const std::string& name, const TAuActions& list, std::string& text,
                      Reporter& r) {
    // The list is written with the writer's default form. The name is appended as given, with no
    // encoding. For example, name "Open" gives "Open", then 0x01, then the list bytes.
    MemoryStream m;
    Writer io(m, r);
    bool ok = io.Run([&] {
        io.Guard(code::kWriteMenuText, [&] {
            io.Actions("", list);
            std::string t;
            t.reserve(name.size() + 1 + m.Data().size());
            t = name;
            t += '\x01';
            t.append(m.Data().begin(), m.Data().end());
            // text is assigned only after the whole guarded body has run, so it is untouched on
            // failure.
            text = std::move(t);
        });
    });
    return ok;
}

bool TextToActionList(const std::string& text, TAuActions& list, Reporter& r) {
    size_t sep = text.find('\x01');
    // Both "Open" and "Open\x01" give an empty list and return true.
    if (sep == std::string::npos || sep + 1 == text.size()) {
        list.clear();
        return true;
    }
    // Only the bytes after the first 0x01 are parsed.
    ViewStream v(text.data() + sep + 1, text.size() - sep - 1);
    Reader io(v, r);
    TAuActions tmp;
    if (!io.Run([&] { io.Guard(code::kReadMenuText, [&] { io.Actions("", tmp); }); }))
        return false;
    list = std::move(tmp);
    return true;
}

// "Open\x01..." gives "Open". A text without 0x01 is all name.
std::string ActionTextName(const std::string& text) {
    size_t sep = text.find('\x01');
    return sep == std::string::npos ? text : text.substr(0, sep);
}

} // namespace orv::model
