/*
 * Lays out a window's child controls from a tree of nodes built through Item and the container
 * functions below. Attach stores the tree and its options in a per-window State, reached through a
 * window subclass and through a window property; Ensure creates that state, the dialog font and
 * its metrics on first use. Each pass measures the tree bottom up with Measure, then Place splits
 * the client rectangle down the tree and collects one rectangle per control, which LayOut applies
 * in one deferred batch. The subclass lays out again on resize, keeps the minimum track size at
 * what the tree needs, and rebuilds font and metrics when the DPI changes.
 */
#include "win/layout.h"

#include "win/interact.h"
#include "win/platform.h"

#include <commctrl.h>

#include <algorithm>

namespace orv::win::layout {

// One item of the layout tree. Containers hold their items in kids; Pairs holds them as label,
// field, label, field, and Group holds at most one inner item.
struct Node {
    enum class Kind { Control, Row, Column, Pairs, Group, Buttons, Stack, Gap, Stretch };
    Kind kind = Kind::Control;
    HWND hwnd = nullptr; // the control, or the group's box
    std::vector<std::shared_ptr<Node>> kids;
    // Space between items, in dialog units; for a Gap node it is the gap's own size.
    int gapDlu = 4;
    // Zero means the control's class default (for example 20 characters for an edit); wrapChars
    // above zero makes static text wrap at that many characters.
    int chars = 0, lines = 0, wrapChars = 0;
    // Negative means not fixed; a value of zero or more is passed through m.Px and replaces the
    // measured width or height.
    int pxWidth = -1, pxHeight = -1;
    int minWidthDlu = 0, minHeightDlu = 0;
    int growX = -1, growY = -1; // -1: follow the children (containers) or none
    Item::Align alignX = Item::Align::Start;
    Item::Align alignY = Item::Align::Center;
};

namespace {

using Kind = Node::Kind;
using NodePtr = std::shared_ptr<Node>;

constexpr UINT_PTR kSubclassId = 0x4F4C; // the window's layout state

// Every node comes from here, so its fields start at the defaults declared in Node.
std::shared_ptr<Node> Make(Kind kind) {
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring TextOf(HWND h) {
    int n = GetWindowTextLengthW(h);
    // One extra wide character leaves room for the terminator that GetWindowTextW writes. The
    // string is then cut back to the text's length, clamped at zero.
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(h, t.data(), n + 1);
    t.resize(static_cast<size_t>(std::max(n, 0)));
    return t;
}

// Window class names are compared without regard to case.
bool Is(const std::wstring& cls, const wchar_t* name) {
    return lstrcmpiW(cls.c_str(), name) == 0;
}

// A device context for measuring text in a font, released when it goes.
class TextDc {
public:
    // The screen DC is taken once and shared by every Extent call made during a pass.
    TextDc() : dc_(GetDC(nullptr)) {}
    ~TextDc() {
        // Only the object that was selected before the first Extent call is restored, so later
        // font changes do not lose the original.
        if (old_)
            SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    TextDc(const TextDc&) = delete;
    TextDc& operator=(const TextDc&) = delete;
    // The size of text in font; width limits the lines when not zero.
    SIZE Extent(HFONT font, const std::wstring& text, UINT flags, int width = 0) {
        // A control with no font of its own is measured in the stock GUI font.
        HGDIOBJ was = SelectObject(dc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        // The first selection's previous object is kept; later ones only replace fonts that this
        // DC selected itself.
        if (!old_)
            old_ = was;
        RECT r{0, 0, width, 0};
        // Empty text still takes one line's height in the font, so an empty label keeps its row
        // from collapsing.
        if (text.empty()) {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc_, &tm);
            return SIZE{0, tm.tmHeight};
        }
        // DT_CALCRECT only measures, widening or growing r without drawing; with DT_WORDBREAK the
        // width passed in limits each line.
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_EXPANDTABS | flags);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// One pass over a window: its measures and a device context for text.
struct Pass {
    // A copy of the window's metrics, so a pass is unaffected if the state's metrics change while
    // it runs.
    Metrics m;
    TextDc dc;
    // Each control's rectangle, in the order Place reached it; LayOut applies them after the whole
    // tree is placed.
    std::vector<std::pair<HWND, RECT>> places;
};

HFONT FontOf(HWND h, const Metrics& m) {
    // WM_GETFONT returns null for a control using the system font, so the layout font is used to
    // measure it instead.
    auto f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    return f ? f : m.font;
}

bool Shown(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Whether an item takes no room: a hidden control, or a container whose
// controls are all hidden (gaps do not count).
bool Hidden(const Node& n) {
    switch (n.kind) {
    case Kind::Control:
    case Kind::Group:
        // A Group is judged by its box alone, not by its inner item. A node with no window is
        // never hidden.
        return n.hwnd && !Shown(n.hwnd);
    case Kind::Gap:
    case Kind::Stretch:
        return false;
    default: {
        bool any = false;
        // Gaps and stretches are skipped so they cannot keep an otherwise empty container visible.
        // For example a Row of a Gap and one hidden control is hidden, but a Row holding only
        // gaps, or no items at all, is not (any stays false).
        for (const auto& k : n.kids) {
            if (k->kind == Kind::Gap || k->kind == Kind::Stretch)
                continue;
            if (!Hidden(*k))
                return false;
            any = true;
        }
        return any;
    }
    }
}

// How much an item takes of the room left over across (x) or down: its
// own weight, or for a container 1 when any of its items grows.
int Grows(const Node& n, bool x) {
    const int own = x ? n.growX : n.growY;
    // An explicit weight, including 0, overrides whatever the children would give.
    if (own >= 0)
        return own;
    // These kinds never look into their kids. A Stretch has its weight set when it is made, and a
    // Group or other container with no set weight grows when any item inside it grows.
    if (n.kind == Kind::Control || n.kind == Kind::Buttons || n.kind == Kind::Gap)
        return 0;
    for (const auto& k : n.kids)
        if (Grows(*k, x) > 0)
            return 1;
    return 0;
}
int GrowX(const Node& n) {
    return Grows(n, true);
}
int GrowY(const Node& n) {
    return Grows(n, false);
}

int EditHeight(const Metrics& m) {
    // Height of a one-line field: the font's line plus padding, but never less than the
    // dialog-unit minimum.
    return std::max(m.charHeight + m.Px(7), m.Y(12));
}

int ButtonHeight(const Metrics& m) {
    return std::max(m.charHeight + m.Px(9), m.Y(14));
}

int CheckBox(const Metrics& m) {
    // The DPI-aware system metric is used only where the platform provides it and returns a
    // positive size; otherwise a fixed size is passed through m.Px.
    if (Platform().GetSystemMetricsForDpi)
        if (int v = Platform().GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(m.dpi));
            v > 0)
            return v;
    return m.Px(13);
}

SIZE ControlSize(const Node& n, Pass& p) {
    const Metrics& m = p.m;
    // With both sizes fixed the control's class is never looked at.
    if (n.pxWidth >= 0 && n.pxHeight >= 0)
        return SIZE{m.Px(n.pxWidth), m.Px(n.pxHeight)};
    const std::wstring cls = ClassOf(n.hwnd);
    const LONG style = GetWindowLongW(n.hwnd, GWL_STYLE);
    HFONT font = FontOf(n.hwnd, m);
    const int chars = n.chars;
    // Fallback for classes not matched below that have no chars or lines set.
    SIZE s{m.X(50), ButtonHeight(m)};
    if (Is(cls, L"STATIC")) {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_ICON || type == SS_BITMAP)
            s = SIZE{m.Px(32), m.Px(32)};
        else if (type == SS_ETCHEDHORZ)
            s = SIZE{m.X(10), 2};
        else if (type == SS_ETCHEDVERT)
            s = SIZE{2, m.Y(10)};
        else {
            UINT flags = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            std::wstring text = TextOf(n.hwnd);
            // Wrapped text is at least the requested width; its height comes from the word-broken
            // extent at that width.
            if (n.wrapChars > 0) {
                int w = n.wrapChars * m.charWidth;
                SIZE e = p.dc.Extent(font, text, flags | DT_WORDBREAK, w);
                s = SIZE{std::max<LONG>(w, e.cx), std::max<LONG>(e.cy, m.charHeight)};
            } else {
                SIZE e = p.dc.Extent(
                    font, text,
                    flags | (text.find(L'\n') == std::wstring::npos ? DT_SINGLELINE : 0));
                s = SIZE{std::max<LONG>(e.cx, chars * m.charWidth),
                         std::max<LONG>(e.cy, m.charHeight)};
            }
        }
    } else if (Is(cls, L"BUTTON")) {
        const LONG type = style & BS_TYPEMASK;
        SIZE e = p.dc.Extent(font, TextOf(n.hwnd), DT_SINGLELINE);
        const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                         type == BS_AUTO3STATE || type == BS_RADIOBUTTON ||
                         type == BS_AUTORADIOBUTTON;
        if (box) {
            // The box, the gap after it, the text and room for the focus
            // rectangle around the text.
            s = SIZE{CheckBox(m) + m.Px(6) + e.cx + m.Px(2),
                     std::max<LONG>({e.cy + m.Px(2), CheckBox(m), m.Y(10)})};
        } else {
            // At least 50 dialog units across, or the characters asked
            // for (a small "..." button).
            s = SIZE{std::max<LONG>(e.cx + 2 * m.X(4), chars > 0 ? chars * m.charWidth : m.X(50)),
                     std::max<LONG>(e.cy + m.Px(9), m.Y(14))};
        }
    } else if (Is(cls, L"EDIT")) {
        // Example: with no chars set and a charWidth of 7 the width is 20 × 7 = 140, plus m.Px(8)
        // for the border.
        const int w = (chars > 0 ? chars : 20) * m.charWidth + m.Px(8);
        if (style & ES_MULTILINE)
            s = SIZE{w, (n.lines > 0 ? n.lines : 4) * m.charHeight + m.Px(8)};
        else
            s = SIZE{w, EditHeight(m)};
    } else if (Is(cls, L"COMBOBOX")) {
        // The closed box's height is the control's own (it follows its
        // font); the drop-down list is given room when it is placed.
        RECT r{};
        GetWindowRect(n.hwnd, &r);
        int h = r.bottom - r.top;
        if (h <= 0)
            h = EditHeight(m);
        // Default width is 16 characters plus room, passed through m.Px, for the drop-down arrow.
        s = SIZE{(chars > 0 ? chars : 16) * m.charWidth + m.Px(26), h};
    } else if (Is(cls, L"LISTBOX") || Is(cls, WC_LISTVIEWW) || Is(cls, WC_TREEVIEWW) ||
               cls.rfind(L"RichEdit", 0) == 0 || cls.rfind(L"RICHEDIT", 0) == 0) {
        s = SIZE{(chars > 0 ? chars : 30) * m.charWidth + m.Px(24),
                 (n.lines > 0 ? n.lines : 8) * (m.charHeight + m.Px(2)) + m.Px(6)};
    } else if (Is(cls, PROGRESS_CLASSW)) {
        s = SIZE{(chars > 0 ? chars : 30) * m.charWidth, m.Px(16)};
    } else if (Is(cls, TRACKBAR_CLASSW)) {
        s = SIZE{(chars > 0 ? chars : 30) * m.charWidth, m.Px(28)};
    } else if (Is(cls, UPDOWN_CLASSW)) {
        s = SIZE{m.Px(17), EditHeight(m)};
    } else if (chars > 0 || n.lines > 0) {
        s = SIZE{(chars > 0 ? chars : 20) * m.charWidth,
                 (n.lines > 0 ? n.lines : 1) * m.charHeight};
    }
    // A single fixed side overrides only that side of the measured size.
    if (n.pxWidth >= 0)
        s.cx = m.Px(n.pxWidth);
    if (n.pxHeight >= 0)
        s.cy = m.Px(n.pxHeight);
    return s;
}

// Declared ahead because Taking and PairsLabelWidth measure recursively.
SIZE Measure(const Node& n, Pass& p, bool keepHidden);

// The items of a container that take room.
std::vector<const Node*> Taking(const Node& n, bool keepHidden) {
    // With keepHidden every item counts; this is used inside a Stack so its size does not change
    // as layers are shown or hidden.
    std::vector<const Node*> out;
    for (const auto& k : n.kids)
        if (keepHidden || !Hidden(*k))
            out.push_back(k.get());
    return out;
}

int PairsLabelWidth(const Node& n, Pass& p, bool keepHidden) {
    int w = 0;
    // Labels sit at even indexes and fields at odd ones. A label counts toward the shared label
    // column only when its field is shown, so hiding a field can narrow the column.
    for (size_t i = 0; i + 1 < n.kids.size(); i += 2)
        if (keepHidden || !Hidden(*n.kids[i + 1]))
            w = std::max<int>(w, Measure(*n.kids[i], p, keepHidden).cx);
    return w;
}

SIZE Measure(const Node& n, Pass& p, bool keepHidden) {
    const Metrics& m = p.m;
    SIZE s{0, 0};
    switch (n.kind) {
    case Kind::Control:
        s = ControlSize(n, p);
        break;
    case Kind::Gap:
        s = SIZE{m.X(n.gapDlu), m.Y(n.gapDlu)};
        break;
    case Kind::Stretch:
        break;
    case Kind::Row:
    case Kind::Column: {
        const bool row = n.kind == Kind::Row;
        auto kids = Taking(n, keepHidden);
        int count = 0;
        for (const Node* k : kids) {
            SIZE ks = Measure(*k, p, keepHidden);
            if (row) {
                s.cx += ks.cx;
                s.cy = std::max(s.cy, ks.cy);
            } else {
                s.cy += ks.cy;
                s.cx = std::max(s.cx, ks.cx);
            }
            // Stretch items take no gap of their own. Example: two controls 40 and 60 wide and one
            // Stretch in a Row make count 2, so the width is 100 plus one gap.
            if (k->kind != Kind::Stretch)
                ++count;
        }
        if (count > 1) {
            if (row)
                s.cx += m.X(n.gapDlu) * (count - 1);
            else
                s.cy += m.Y(n.gapDlu) * (count - 1);
        }
        break;
    }
    case Kind::Pairs: {
        const int labelWidth = PairsLabelWidth(n, p, keepHidden);
        int fieldWidth = 0, rows = 0;
        for (size_t i = 0; i + 1 < n.kids.size(); i += 2) {
            if (!keepHidden && Hidden(*n.kids[i + 1]))
                continue;
            SIZE l = Measure(*n.kids[i], p, keepHidden), f = Measure(*n.kids[i + 1], p, keepHidden);
            fieldWidth = std::max<int>(fieldWidth, f.cx);
            s.cy += std::max(l.cy, f.cy);
            ++rows;
        }
        // The label column takes the extra space passed through m.X(4) only when some label has
        // width.
        s.cx = labelWidth + (labelWidth > 0 ? m.X(4) : 0) + fieldWidth;
        if (rows > 1)
            s.cy += m.Y(n.gapDlu) * (rows - 1);
        break;
    }
    case Kind::Group: {
        // The box's edges and title are added to the inner item: the same insets Place uses for
        // the inner rectangle, and at least enough width for the title.
        SIZE inner = n.kids.empty() ? SIZE{0, 0} : Measure(*n.kids[0], p, keepHidden);
        SIZE title = p.dc.Extent(FontOf(n.hwnd, m), TextOf(n.hwnd), DT_SINGLELINE);
        s = SIZE{std::max<LONG>(inner.cx + 2 * m.X(6), title.cx + m.X(10)),
                 inner.cy + m.Y(11) + m.Y(6)};
        break;
    }
    case Kind::Buttons: {
        int w = 0, h = 0, count = 0;
        for (const auto& k : n.kids) {
            if (!keepHidden && Hidden(*k))
                continue;
            SIZE ks = ControlSize(*k, p);
            w = std::max<int>(w, ks.cx);
            h = std::max<int>(h, ks.cy);
            ++count;
        }
        // Every button takes the widest button's width. Example: three buttons of widths 60, 75
        // and 70 give 3 × 75 plus two gaps.
        s = SIZE{count * w + std::max(count - 1, 0) * m.X(4), h};
        break;
    }
    case Kind::Stack:
        for (const auto& k : n.kids) {
            // Every layer is measured, shown or not, so the stack keeps the size of its largest
            // layer.
            SIZE ks = Measure(*k, p, true);
            s.cx = std::max(s.cx, ks.cx);
            s.cy = std::max(s.cy, ks.cy);
        }
        break;
    }
    // Minimums apply to every kind, including gaps and stretches.
    s.cx = std::max<LONG>(s.cx, m.X(n.minWidthDlu));
    s.cy = std::max<LONG>(s.cy, m.Y(n.minHeightDlu));
    return s;
}

// Shares extra among weights; the last growing item takes the rounding.
std::vector<int> Share(int extra, const std::vector<int>& weights) {
    std::vector<int> out(weights.size(), 0);
    int total = 0;
    for (int w : weights)
        total += w;
    // No room to hand out, or no item that grows, leaves every share at zero.
    if (extra <= 0 || total <= 0)
        return out;
    int given = 0, seen = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        seen += weights[i];
        // Shares are cumulative rounded points, so they always sum to extra exactly. Example:
        // extra 10 and weights {1, 0, 2} give total 3; item 0 reaches MulDiv(10, 1, 3) = 3, and
        // item 2 reaches 10 and takes 7.
        int upTo = MulDiv(extra, seen, total);
        out[i] = upTo - given;
        given = upTo;
    }
    return out;
}

// Example: start 10, room 100 and size 40 give 40 for Center and 70 for End; a size larger than
// the room starts before start under those two.
int Aligned(int start, int room, int size, Item::Align a) {
    switch (a) {
    case Item::Align::Center:
        return start + (room - size) / 2;
    case Item::Align::End:
        return start + room - size;
    default:
        return start;
    }
}

void Place(const Node& n, RECT r, Pass& p, bool keepHidden);

// Places an item in a cell: across and down it fills the cell where it
// grows (containers fill it), else it keeps its natural size, aligned.
void PlaceInCell(const Node& n, RECT cell, Pass& p, bool keepHidden) {
    // Containers always fill the cell and arrange their own items inside it.
    if (n.kind != Kind::Control) {
        Place(n, cell, p, keepHidden);
        return;
    }
    SIZE s = Measure(n, p, keepHidden);
    const int cw = cell.right - cell.left, ch = cell.bottom - cell.top;
    // A control that does not grow is also clipped to the cell when its natural size is larger.
    int w = GrowX(n) > 0 ? cw : std::min<int>(s.cx, cw);
    int h = GrowY(n) > 0 ? ch : std::min<int>(s.cy, ch);
    int x = Aligned(cell.left, cw, w, n.alignX);
    int y = Aligned(cell.top, ch, h, n.alignY);
    Place(n, RECT{x, y, x + w, y + h}, p, keepHidden);
}

// Fills r with n's items, adding one entry to p.places for each control and group box reached.
void Place(const Node& n, RECT r, Pass& p, bool keepHidden) {
    const Metrics& m = p.m;
    const int width = r.right - r.left, height = r.bottom - r.top;
    switch (n.kind) {
    case Kind::Control:
        p.places.push_back({n.hwnd, r});
        break;
    case Kind::Gap:
    case Kind::Stretch:
        break;
    case Kind::Row:
    case Kind::Column: {
        const bool row = n.kind == Kind::Row;
        auto kids = Taking(n, keepHidden);
        std::vector<SIZE> sizes;
        std::vector<int> weights;
        // used sums the natural lengths along the main axis, then adds the gaps between
        // non-stretch items, matching what Measure counted.
        int used = 0, count = 0;
        for (const Node* k : kids) {
            sizes.push_back(Measure(*k, p, keepHidden));
            weights.push_back(row ? GrowX(*k) : GrowY(*k));
            used += row ? sizes.back().cx : sizes.back().cy;
            if (k->kind != Kind::Stretch)
                ++count;
        }
        const int gap = row ? m.X(n.gapDlu) : m.Y(n.gapDlu);
        used += gap * std::max(count - 1, 0);
        // Negative room gives no extra, so items keep their natural lengths and may run past r.
        auto extra = Share((row ? width : height) - used, weights);
        int at = row ? r.left : r.top;
        bool first = true;
        for (size_t i = 0; i < kids.size(); ++i) {
            const Node& k = *kids[i];
            // The gap goes before every non-stretch item but the first, so a Stretch adds no gap
            // beside it.
            if (k.kind != Kind::Stretch) {
                if (!first)
                    at += gap;
                first = false;
            }
            // A Stretch's natural length is zero, so its cell is only its share of the extra.
            int len = (row ? sizes[i].cx : sizes[i].cy) + extra[i];
            RECT cell =
                row ? RECT{at, r.top, at + len, r.bottom} : RECT{r.left, at, r.right, at + len};
            PlaceInCell(k, cell, p, keepHidden);
            at += len;
        }
        break;
    }
    case Kind::Pairs: {
        const int labelWidth = PairsLabelWidth(n, p, keepHidden);
        const int fieldLeft = r.left + labelWidth + (labelWidth > 0 ? m.X(4) : 0);
        std::vector<size_t> rows;
        std::vector<int> heights, weights;
        int used = 0;
        // Only rows whose field is shown are kept; rows stores the label's index so the field is
        // at the next one.
        for (size_t i = 0; i + 1 < n.kids.size(); i += 2) {
            if (!keepHidden && Hidden(*n.kids[i + 1]))
                continue;
            SIZE l = Measure(*n.kids[i], p, keepHidden), f = Measure(*n.kids[i + 1], p, keepHidden);
            rows.push_back(i);
            heights.push_back(std::max(l.cy, f.cy));
            // Only the field's vertical weight decides whether a row takes extra height.
            weights.push_back(GrowY(*n.kids[i + 1]));
            used += heights.back();
        }
        const int gap = m.Y(n.gapDlu);
        used += gap * std::max(static_cast<int>(rows.size()) - 1, 0);
        auto extra = Share(height - used, weights);
        int y = r.top;
        for (size_t j = 0; j < rows.size(); ++j) {
            const Node& label = *n.kids[rows[j]];
            const Node& field = *n.kids[rows[j] + 1];
            const int h = heights[j] + extra[j];
            // A label beside a tall field (a list) sits level with its
            // first line; beside a one-line field, in the middle.
            SIZE ls = Measure(label, p, keepHidden);
            // The label's cell is one field line high, at least the label's own height, but never
            // taller than the row.
            const int lineRoom = std::min(h, std::max<int>(EditHeight(m), ls.cy));
            RECT lcell{r.left, y, r.left + labelWidth, y + lineRoom};
            PlaceInCell(label, lcell, p, keepHidden);
            RECT fcell{fieldLeft, y, r.right, y + h};
            PlaceInCell(field, fcell, p, keepHidden);
            y += h + gap;
        }
        break;
    }
    case Kind::Group: {
        // The box itself is placed over the whole rectangle, before its contents.
        p.places.push_back({n.hwnd, r});
        if (!n.kids.empty()) {
            RECT inner{r.left + m.X(6), r.top + m.Y(11), r.right - m.X(6), r.bottom - m.Y(6)};
            PlaceInCell(*n.kids[0], inner, p, keepHidden);
        }
        break;
    }
    case Kind::Buttons: {
        int w = 0, h = 0, count = 0;
        for (const auto& k : n.kids) {
            if (!keepHidden && Hidden(*k))
                continue;
            SIZE ks = ControlSize(*k, p);
            w = std::max<int>(w, ks.cx);
            h = std::max<int>(h, ks.cy);
            ++count;
        }
        const int gap = m.X(4);
        // Buttons are packed against the right edge in their given order and centred down the
        // rectangle; they use natural sizes only, ignoring grow and align.
        int x = r.right - (count * w + std::max(count - 1, 0) * gap);
        const int y = r.top + (height - h) / 2;
        for (const auto& k : n.kids) {
            if (!keepHidden && Hidden(*k))
                continue;
            p.places.push_back({k->hwnd, RECT{x, y, x + w, y + h}});
            x += w + gap;
        }
        break;
    }
    // Every layer gets the same full rectangle, hidden or not, so switching layers needs no new
    // layout.
    case Kind::Stack:
        for (const auto& k : n.kids)
            PlaceInCell(*k, r, p, true);
        break;
    }
}

// What a window keeps for its layout.
struct State {
    // The layout font, owned by this state and deleted when the font is replaced or the window is
    // destroyed.
    HFONT font = nullptr;
    Metrics metrics;
    NodePtr root;
    Options options;
    // Set while LayOut runs; a LayOut reached during that time returns at once.
    bool placing = false;
    bool telling = false; // in the changed callback
};

LRESULT CALLBACK LayoutProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

// The state is kept as a window property as well, for finding it again
// (not every import library of the common controls has
// GetWindowSubclass).
constexpr wchar_t kStateProperty[] = L"OrvexaLayout";

// Returns null for a window that has never been laid out.
State* StateOf(HWND window) {
    return static_cast<State*>(GetPropW(window, kStateProperty));
}

State& Ensure(HWND window) {
    if (State* s = StateOf(window))
        return *s;
    // The state is freed in LayoutProc on WM_NCDESTROY.
    auto* s = new State;
    // The DPI is set first so the font is made at it; FontMetrics then rebuilds the whole metrics
    // from that font.
    s->metrics.dpi = WindowDpi(window);
    s->font = MakeDialogFont(s->metrics.dpi);
    s->metrics = FontMetrics(s->font, s->metrics.dpi);
    // The subclass receives the state as its data, so LayoutProc needs no property lookup.
    SetWindowSubclass(window, LayoutProc, kSubclassId, reinterpret_cast<DWORD_PTR>(s));
    SetPropW(window, kStateProperty, s);
    return *s;
}

// The window's frame as it is now (its outer rectangle less its client
// area, from (0, 0)); the frame the system would give the style at dpi
// before the window has a size.
RECT Frame(HWND window, int dpi) {
    RECT w{}, c{};
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    // A real frame needs a client area with a size and a window that is not minimized; otherwise
    // FrameOf's size for the styles is used.
    if (c.right > 0 && c.bottom > 0 && !IsIconic(window)) {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // Offsets from the client origin: left and top come out negative or zero, right and bottom
        // positive, so right minus left is the whole frame's width.
        return RECT{w.left - origin.x, w.top - origin.y, w.right - origin.x - c.right,
                    w.bottom - origin.y - c.bottom};
    }
    return FrameOf(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)),
                   GetMenu(window) != nullptr, dpi);
}

SIZE Needed(State& s) {
    if (!s.root)
        return SIZE{0, 0};
    // A fresh pass with its own DC; measuring alone leaves places empty.
    Pass p{s.metrics, {}, {}};
    SIZE inner = Measure(*s.root, p, false);
    const int mx = s.metrics.X(s.options.marginDlu), my = s.metrics.Y(s.options.marginDlu);
    // The margin is added on both sides of each axis.
    return SIZE{inner.cx + 2 * mx, inner.cy + 2 * my};
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR mon = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (mon && GetMonitorInfoW(mon, &mi))
        return mi.rcWork;
    // Without monitor info the primary work area is used, starting from the whole screen if that
    // query also fails.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

void LayOut(HWND window, State& s) {
    if (!s.root || s.placing)
        return;
    s.placing = true;
    RECT client{};
    GetClientRect(window, &client);
    const int mx = s.metrics.X(s.options.marginDlu), my = s.metrics.Y(s.options.marginDlu);
    Pass p{s.metrics, {}, {}};
    // The root fills the client area less the margins; a client smaller than twice the margin
    // gives an inverted rectangle.
    Place(*s.root, RECT{mx, my, client.right - mx, client.bottom - my}, p, false);
    // The batch is sized for every place, including ones skipped below.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(p.places.size()));
    for (auto& [h, r] : p.places) {
        int height = r.bottom - r.top;
        const bool combo = Is(ClassOf(h), L"COMBOBOX");
        // Controls already in place are left alone: moving a window costs
        // more than asking where it is.
        RECT now{};
        GetWindowRect(h, &now);
        // Screen coordinates are mapped into the parent's client space, where r is given.
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&now), 2);
        // A combo box's bottom is left out of the comparison, since the height it is given below
        // includes the list.
        if (now.left == r.left && now.top == r.top && now.right == r.right &&
            (combo || now.bottom == r.bottom))
            continue;
        // A combo box is given the room of its drop-down list as well.
        if (combo)
            height += 10 * (s.metrics.charHeight + s.metrics.Px(2));
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        // If DeferWindowPos returns null, the remaining controls are moved one at a time with
        // SetWindowPos.
        if (batch)
            batch =
                DeferWindowPos(batch, h, nullptr, r.left, r.top, r.right - r.left, height, flags);
        else
            SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, height, flags);
    }
    if (batch)
        EndDeferWindowPos(batch);
    s.placing = false;
    // A callback that lays out again is not told of that pass.
    if (s.options.changed && !s.telling) {
        s.telling = true;
        s.options.changed(s.metrics);
        s.telling = false;
    }
}

// Sizes the window's client area to client, keeping its top left corner,
// no larger than its monitor's work area.
void SizeClient(HWND window, State& s, SIZE client) {
    RECT f = Frame(window, s.metrics.dpi);
    RECT work = WorkAreaOf(window);
    // Frame sizes are added to turn client size into window size; each side is capped at the work
    // area, so the client can end up smaller than asked.
    int w = std::min<int>(client.cx + (f.right - f.left), work.right - work.left);
    int h = std::min<int>(client.cy + (f.bottom - f.top), work.bottom - work.top);
    SetWindowPos(window, nullptr, 0, 0, w, h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Fit(HWND window, State& s, bool exact) {
    SIZE need = Needed(s);
    RECT c{};
    GetClientRect(window, &c);
    SIZE want = need;
    // Only an exact fit of a fixed-size window may shrink it; otherwise the client only grows to
    // what is needed.
    if (!exact || s.options.resizable) {
        want.cx = std::max<LONG>(want.cx, c.right);
        want.cy = std::max<LONG>(want.cy, c.bottom);
    }
    // SizeClient is skipped when nothing changes, and LayOut still runs below.
    if (want.cx != c.right || want.cy != c.bottom)
        SizeClient(window, s, want);
    LayOut(window, s);
}

void ChangeDpi(HWND window, State& s, int dpi, const RECT* suggested) {
    HFONT old = s.font;
    s.font = MakeDialogFont(dpi);
    s.metrics = FontMetrics(s.font, dpi);
    // Only children still using the old layout font are switched, so controls with their own fonts
    // keep them; the old font is deleted only after that.
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)) == old)
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    if (old)
        DeleteObject(old);
    // The rescale callback sees the new metrics before the tree is measured again.
    if (s.options.rescale)
        s.options.rescale(s.metrics);
    if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // The suggested size keeps the window's size in inches; what its
    // contents need at the new font may differ by a few pixels.
    SIZE need = Needed(s);
    RECT c{};
    GetClientRect(window, &c);
    // A fixed-size window is set exactly to what it needs; a resizable one is only grown on a side
    // that is too small.
    if (!s.options.resizable || need.cx > c.right || need.cy > c.bottom)
        SizeClient(window, s,
                   s.options.resizable
                       ? SIZE{std::max<LONG>(need.cx, c.right), std::max<LONG>(need.cy, c.bottom)}
                       : need);
    LayOut(window, s);
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK LayoutProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* s = reinterpret_cast<State*>(data);
    switch (msg) {
    case WM_SIZE:
        // Minimizing gives a zero client area, so layout is skipped rather than squeezing every
        // control.
        if (wp != SIZE_MINIMIZED)
            LayOut(hwnd, *s);
        break;
    case WM_GETMINMAXINFO:
        if (s->root) {
            // The default handler runs first, and its minimum track size is only raised, never
            // lowered.
            LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
            SIZE need = Needed(*s);
            RECT f = Frame(hwnd, s->metrics.dpi);
            auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
            // The minimum window size is what the tree needs plus the frame.
            mm->ptMinTrackSize.x = std::max<LONG>(mm->ptMinTrackSize.x, need.cx + f.right - f.left);
            mm->ptMinTrackSize.y = std::max<LONG>(mm->ptMinTrackSize.y, need.cy + f.bottom - f.top);
            return r;
        }
        break;
    case 0x02E0: // WM_DPICHANGED
        // The new DPI is the high word of wp, or the low word when that is zero; lp holds the
        // suggested window rectangle.
        ChangeDpi(hwnd, *s, HIWORD(wp) ? HIWORD(wp) : LOWORD(wp), reinterpret_cast<RECT*>(lp));
        return 0;
    case WM_NCDESTROY: {
        // The subclass and property are removed before the default handling, and the state is
        // deleted only after it, since s is still used until then.
        RemoveWindowSubclass(hwnd, LayoutProc, kSubclassId);
        RemovePropW(hwnd, kStateProperty);
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (s->font)
            DeleteObject(s->font);
        delete s;
        return r;
    }
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// Items without a node are skipped.
NodePtr Container(Kind kind, std::vector<Item>& items, int gap) {
    auto n = Make(kind);
    n->gapDlu = gap;
    for (auto& i : items)
        if (i.node())
            n->kids.push_back(i.node());
    return n;
}

} // namespace

HFONT MakeDialogFont(int dpi) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    bool got = false;
    // The per-DPI query is used where available; otherwise the system-DPI metrics are scaled
    // below.
    if (Platform().SystemParametersInfoForDpi)
        got = Platform().SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0,
                                                    static_cast<UINT>(dpi)) != FALSE;
    if (!got) {
        got = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0) != FALSE;
        // The system's metrics are at the system's resolution.
        if (got && dpi != SystemDpi())
            ncm.lfMessageFont.lfHeight = MulDiv(ncm.lfMessageFont.lfHeight, dpi, SystemDpi());
    }
    // Last resort: the stock GUI font, scaled from the system DPI the same way.
    if (!got) {
        LOGFONTW lf{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        lf.lfHeight = MulDiv(lf.lfHeight, dpi, SystemDpi());
        return CreateFontIndirectW(&lf);
    }
    return CreateFontIndirectW(&ncm.lfMessageFont);
}

Metrics FontMetrics(HFONT font, int dpi) {
    Metrics m;
    m.dpi = dpi;
    m.font = font;
    // The screen DC is borrowed only for this measurement, and the old object is restored before
    // it is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The average letter, as dialog units take it: the width of the
    // alphabet in both cases over its 52 letters, rounded.
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE e{};
    GetTextExtentPoint32W(dc, kLetters, 52, &e);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Halving the width of 26 letters and rounding gives the rounded average. Example: 1560 for
    // all 52 letters gives 1560 / 26 = 60, then (60 + 1) / 2 = 30. Both values are kept at least
    // 1.
    m.charWidth = std::max<int>(1, (e.cx / 26 + 1) / 2);
    m.charHeight = std::max<int>(1, tm.tmHeight);
    return m;
}

void RegisterDialogClass(const wchar_t* cls, WNDPROC proc) {
    WNDCLASSW wc{};
    // A class already registered in this module is left as it is, so calling this again does
    // nothing.
    if (GetClassInfoW(GetModuleHandleW(nullptr), cls, &wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
}

HWND MakeChild(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, DWORD exStyle,
               int id) {
    // Children start visible with no size; layout gives them their places.
    HWND c = CreateWindowExW(exStyle, cls, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                             0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    // Ensure creates the parent's layout state and subclass on first use, so making a child
    // prepares its parent for layout.
    if (c)
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(Ensure(parent).font), FALSE);
    return c;
}

// Each setter below changes this node and returns the item, so calls can be chained.
Item::Item(HWND control) : node_(Make(Kind::Control)) {
    node_->hwnd = control;
}

Item& Item::Chars(int n) {
    node_->chars = n;
    return *this;
}
Item& Item::Lines(int n) {
    node_->lines = n;
    return *this;
}
Item& Item::Px(int width, int height) {
    node_->pxWidth = width;
    node_->pxHeight = height;
    return *this;
}
Item& Item::Wrap(int chars) {
    node_->wrapChars = chars;
    return *this;
}
Item& Item::Grow(int weight) {
    // Sets the same weight across and down; GrowX or GrowY can change one of them afterwards.
    node_->growX = node_->growY = weight;
    return *this;
}
Item& Item::GrowX(int weight) {
    node_->growX = weight;
    return *this;
}
Item& Item::GrowY(int weight) {
    node_->growY = weight;
    return *this;
}
Item& Item::AlignX(Align a) {
    node_->alignX = a;
    return *this;
}
Item& Item::AlignY(Align a) {
    node_->alignY = a;
    return *this;
}
Item& Item::MinDlu(int width, int height) {
    node_->minWidthDlu = width;
    node_->minHeightDlu = height;
    return *this;
}

Item Row(std::vector<Item> items, int gapDlu) {
    return Item(Container(Kind::Row, items, gapDlu));
}

Item Column(std::vector<Item> items, int gapDlu) {
    return Item(Container(Kind::Column, items, gapDlu));
}

Item Pairs(std::vector<Pair> pairs, int gapDlu) {
    auto n = Make(Kind::Pairs);
    n->gapDlu = gapDlu;
    for (auto& pr : pairs) {
        // A missing label or field becomes a Stretch node, so labels stay at even indexes and
        // fields at odd ones.
        n->kids.push_back(pr.label.node() ? pr.label.node() : Make(Kind::Stretch));
        n->kids.push_back(pr.field.node() ? pr.field.node() : Make(Kind::Stretch));
    }
    return Item(n);
}

Item Group(HWND box, Item inner) {
    auto n = Make(Kind::Group);
    n->hwnd = box;
    if (inner.node())
        n->kids.push_back(inner.node());
    // The frame is drawn below the controls it holds.
    SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return Item(n);
}

Item Buttons(std::vector<HWND> buttons) {
    auto n = Make(Kind::Buttons);
    // Null handles are dropped, so the row holds only real buttons.
    for (HWND b : buttons)
        if (b)
            n->kids.push_back(Item(b).node());
    return Item(n);
}

Item Stack(std::vector<Item> items) {
    return Item(Container(Kind::Stack, items, 0));
}

Item Gap(int dlu) {
    auto n = Make(Kind::Gap);
    n->gapDlu = dlu;
    return Item(n);
}

Item Stretch(int weight) {
    auto n = Make(Kind::Stretch);
    // The weight is set on both axes, so the stretch takes room in a Row or a Column alike.
    n->growX = n->growY = weight;
    return Item(n);
}

Metrics Prepare(HWND window) {
    // Creates the state if needed and returns a copy of its metrics.
    return Ensure(window).metrics;
}

Metrics MetricsOf(HWND window) {
    return Ensure(window).metrics;
}

void Attach(HWND window, Item root, Options options) {
    State& s = Ensure(window);
    s.root = root.node();
    s.options = std::move(options);
    // The client is sized to at least what the tree needs and to the open size passed through
    // m.Px, whichever is larger on each side.
    SIZE need = Needed(s);
    need.cx = std::max<LONG>(need.cx, s.metrics.Px(s.options.openClient.cx));
    need.cy = std::max<LONG>(need.cy, s.metrics.Px(s.options.openClient.cy));
    // The size can exceed the client's current size; unlike Fit, Attach does not keep it.
    SizeClient(window, s, need);
    LayOut(window, s);
}

void Relayout(HWND window) {
    // A window not described yet has nothing to lay out.
    if (State* s = StateOf(window); s && s->root)
        Fit(window, *s, true);
}

SIZE NeededClient(HWND window) {
    State* s = StateOf(window);
    // Does not create state: a window never prepared gives zero.
    return s ? Needed(*s) : SIZE{0, 0};
}

void CenterOn(HWND window, HWND owner) {
    RECT w{};
    GetWindowRect(window, &w);
    RECT work = WorkAreaOf(owner ? owner : window);
    RECT o = work;
    // A hidden or minimized owner, or none, is replaced by the work area as the rectangle to
    // center on.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &o);
    const int width = w.right - w.left, height = w.bottom - w.top;
    int x = o.left + (o.right - o.left - width) / 2;
    int y = o.top + (o.bottom - o.top - height) / 2;
    // The window is kept inside the work area; when it is larger, the max applied last keeps its
    // top left corner in view.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace orv::win::layout
