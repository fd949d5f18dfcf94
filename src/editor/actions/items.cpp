/*
 * Converts a menu's model items to and from the editor's MenuRecord tree, and holds the small text
 * rules the item editors share: unique sibling names, accelerator marks in captions, widths typed
 * as text and shortcut codes. MenuToRecords and RecordsToMenu both walk the item tree recursively,
 * in the same order. Captions lose their accelerator marks going in and have every ampersand
 * doubled going out. Each hint is decoded into a name and an action list going in and encoded
 * again going out. Shortcut codes and their text go through one key-name table in both directions,
 * so both converters accept the same spellings.
 */
#include "editor/actions/items.h"

#include "editor/numbers.h"
#include <algorithm>
#include <cctype>

namespace orv::editor::actions {

// Tries base1, base2 and so on, and returns the first one not present; the loop ends because
// siblings is finite. Example: base "MenuItem" with siblings {"MenuItem1", "MenuItem3"} gives
// "MenuItem2".
std::string FreshName(const std::string& base, const std::vector<std::string>& siblings) {
    for (int n = 1;; ++n) {
        std::string name = base + std::to_string(n);
        if (std::find(siblings.begin(), siblings.end(), name) == siblings.end())
            return name;
    }
}

// A lone "&" is dropped, a trailing one included; a pair is copied as one "&" and its second
// character skipped. Example: "&Save && Exit&" becomes "Save & Exit".
std::string StripAccelerators(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

namespace {

// A caption shown as typed: every "&" doubled so the menu shows it.
std::string KeepAmpersands(const std::string& caption) {
    std::string out;
    // Inverse of StripAccelerators: "A&B" becomes "A&&B", which strips back to "A&B", so the
    // rebuilt caption carries no accelerator.
    for (char c : caption) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

// Alt is an int because 0x8000 does not fit in int16_t; a code with Alt set is negative as int16_t
// and is read back through uint16_t.
constexpr int16_t kShift = 0x2000, kCtrl = 0x4000;
constexpr int kAlt = 0x8000;

struct KeyName {
    const char* name;
    int vk;
};
// KeyText and KeyCode share this table, so a name written out reads back as the same code.
const KeyName kKeys[] = {
    {"BkSp", 0x08}, {"Tab", 0x09},   {"Enter", 0x0D}, {"Esc", 0x1B},  {"Space", 0x20},
    {"PgUp", 0x21}, {"PgDn", 0x22},  {"End", 0x23},   {"Home", 0x24}, {"Left", 0x25},
    {"Up", 0x26},   {"Right", 0x27}, {"Down", 0x28},  {"Ins", 0x2D},  {"Del", 0x2E},
};

// Letters and digits are written as their own character, and 0x70..0x87 as F1..F24 (0x70 gives
// "F1"). Other codes need a table entry; the empty result tells ShortcutToText the code has no
// text.
std::string KeyText(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= 0x70 && vk <= 0x87)
        return "F" + std::to_string(vk - 0x70 + 1);
    for (const KeyName& k : kKeys)
        if (k.vk == vk)
            return k.name;
    return "";
}

// Case-insensitive equality with a C string; the lengths must match first, so "Ctrl" never matches
// "Ctrl+".
bool SameText(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int KeyCode(const std::string& t) {
    // A single character is matched without regard to case, so "f" gives the letter F's code, not
    // a function key.
    if (t.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    // Every character after the F must be a digit, so "F1x" gives 0 without a table lookup. "F13"
    // gives 0x70 + 12 = 0x7C; "F0" and "F25" give 0.
    if (t.size() >= 2 && (t[0] == 'F' || t[0] == 'f')) {
        int n = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(t[i])))
                return 0;
            n = n * 10 + (t[i] - '0');
        }
        return n >= 1 && n <= 24 ? 0x70 + n - 1 : 0;
    }
    for (const KeyName& k : kKeys)
        if (SameText(t, k.name))
            return k.vk;
    return 0;
}

} // namespace

// v is used only when ParseClamped reports success; otherwise old comes back unchanged.
int32_t WidthFromText(const std::string& text, int32_t old) {
    int v = 0;
    return ParseClamped(text, 1, 9999, v) ? v : old;
}

const std::vector<std::string>& ShortcutTexts() {
    // Built once, on the first call: 26 Ctrl letters, 26 Ctrl+Alt letters, 4 × 12 function keys
    // and 8 editing keys make the 108 entries.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (char c = 'A'; c <= 'Z'; ++c)
            v.push_back(std::string("Ctrl+") + c);
        for (char c = 'A'; c <= 'Z'; ++c)
            v.push_back(std::string("Ctrl+Alt+") + c);
        for (const char* mod : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"})
            for (int f = 1; f <= 12; ++f)
                v.push_back(std::string(mod) + "F" + std::to_string(f));
        for (const char* s : {"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del",
                              "Alt+BkSp", "Shift+Alt+BkSp"})
            v.push_back(s);
        return v;
    }();
    return list;
}

std::string ShortcutToText(int16_t code) {
    // Widened through uint16_t so the Alt bit reads as 0x8000 and not as a negative value.
    // Example: 0xA008 has low byte 0x08 ("BkSp") with Shift and Alt set, giving "Shift+Alt+BkSp".
    int c = static_cast<uint16_t>(code);
    std::string key = KeyText(c & 0xFF);
    if (c == 0 || key.empty())
        return "";
    std::string t;
    if (c & kShift)
        t += "Shift+";
    if (c & kCtrl)
        t += "Ctrl+";
    if (c & kAlt)
        t += "Alt+";
    return t + key;
}

int16_t TextToShortcut(const std::string& text) {
    int mods = 0;
    std::string rest = text;
    // Each pass peels off one "Name+" prefix. A "+" that is the last character ends the loop and
    // stays in the key part, so "Ctrl++" leaves "+", which KeyCode rejects. Any unknown prefix
    // rejects the whole text.
    for (;;) {
        size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        std::string part = rest.substr(0, plus);
        if (SameText(part, "Shift"))
            mods |= kShift;
        else if (SameText(part, "Ctrl"))
            mods |= kCtrl;
        else if (SameText(part, "Alt"))
            mods |= kAlt;
        else
            return 0;
        rest = rest.substr(plus + 1);
    }
    // A repeated modifier only sets the same bit again. Example: "ctrl+s" gives 0x4000 | 0x53 =
    // 0x4053.
    int vk = KeyCode(rest);
    return vk ? static_cast<int16_t>(static_cast<uint16_t>(mods | vk)) : 0;
}

std::vector<MenuRecord> MenuToRecords(const std::vector<model::TMenuItem>& items, int* damaged) {
    std::vector<MenuRecord> out;
    for (const model::TMenuItem& m : items) {
        MenuRecord r;
        r.caption = StripAccelerators(m.Caption);
        r.shortCut = m.ShortCut;
        r.radioItem = m.RadioItem;
        r.groupIndex = m.GroupIndex;
        r.enabled = m.Enabled;
        r.isDefault = m.Default;
        r.checked = m.Checked;
        r.autoCheck = m.AutoCheck;
        r.visible = m.Visible;
        r.bitmap = m.Bitmap;
        r.name = model::ActionTextName(m.Hint);
        // Decoding messages go to a local reporter and are dropped. A failed decode keeps the raw
        // hint, so RecordsToMenu can write it back as it was.
        RecordingReporter quiet;
        if (!model::TextToActionList(m.Hint, r.onClick, quiet)) {
            r.hintDamaged = true;
            r.hint = m.Hint;
            if (damaged)
                ++*damaged;
        }
        // The same counter is passed down, so damaged totals over the whole tree; a null pointer
        // skips counting.
        r.items = MenuToRecords(m.Items, damaged);
        out.push_back(std::move(r));
    }
    return out;
}

bool RecordsToMenu(const std::vector<MenuRecord>& records, std::vector<model::TMenuItem>& out,
                   Reporter& rep) {
    // Items are built in a local vector and moved into out only after every record, nested ones
    // included, has encoded; on failure out keeps its previous contents.
    std::vector<model::TMenuItem> built;
    for (const MenuRecord& r : records) {
        model::TMenuItem m;
        m.Caption = KeepAmpersands(r.caption);
        m.ShortCut = r.shortCut;
        m.RadioItem = r.radioItem;
        m.GroupIndex = r.groupIndex;
        m.Enabled = r.enabled;
        m.Default = r.isDefault;
        m.Checked = r.checked;
        m.AutoCheck = r.autoCheck;
        m.Visible = r.visible;
        m.Bitmap = r.bitmap;
        // A damaged hint goes back verbatim; otherwise the name and actions are encoded into the
        // hint again.
        if (r.hintDamaged)
            m.Hint = r.hint;
        else if (!model::ActionListToText(r.name, r.onClick, m.Hint, rep))
            return false;
        if (!RecordsToMenu(r.items, m.Items, rep))
            return false;
        built.push_back(std::move(m));
    }
    out = std::move(built);
    return true;
}

MenuRecord NewMenuRecord(const std::vector<MenuRecord>& siblings) {
    std::vector<std::string> names;
    for (const MenuRecord& s : siblings)
        names.push_back(s.name);
    MenuRecord r;
    // Name and caption start out equal, for example "MenuItem2" when "MenuItem1" is taken; the
    // other fields keep MenuRecord's defaults.
    r.name = FreshName("MenuItem", names);
    r.caption = r.name;
    return r;
}

void AddChildEntry(model::TListViewItem& node, const std::vector<std::string>& childCaptions,
                   const std::string& newCaption) {
    auto entry = [](const std::string& caption) {
        model::TListViewItem e;
        e.Caption = caption;
        return e;
    };
    // Example: an empty list with childCaptions {"A", "B"} and newCaption "C" ends as A, B, C. A
    // list that already has entries only gets C appended.
    if (node.Items.empty())
        for (const std::string& c : childCaptions)
            node.Items.push_back(entry(c));
    node.Items.push_back(entry(newCaption));
}

void RemoveChildEntry(model::TListViewItem& node, size_t position) {
    // A position past the end is ignored.
    if (position < node.Items.size())
        node.Items.erase(node.Items.begin() + static_cast<std::ptrdiff_t>(position));
}

} // namespace orv::editor::actions
