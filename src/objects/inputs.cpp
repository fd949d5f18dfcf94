// The TextBox, RichText, Edit, CheckBox, RadioButton and UserPassword kinds:
// their makers and the pieces they share.
#include "objects/inputs.h"

#include "base/fsys.h"
#include "win/controls/drawing.h"
#include "win/interact.h"

#include <cstdio>

namespace orv::objects {

// Fills the rows, indexed by TAuObjectKind value, with a maker for each of the six input kinds.
// RadioButton gets its own maker, though TAuRadioButton only forwards its record to TAuCheckBox.
void AddInputKinds(KindRows& rows) {
    using K = TAuObjectKind;
    rows[static_cast<int>(K::TextBox)] = {&MakeKind<TAuTextBox>};
    rows[static_cast<int>(K::RichText)] = {&MakeKind<TAuRichText>};
    rows[static_cast<int>(K::Edit)] = {&MakeKind<TAuEdit>};
    rows[static_cast<int>(K::CheckBox)] = {&MakeKind<TAuCheckBox>};
    rows[static_cast<int>(K::RadioButton)] = {&MakeKind<TAuRadioButton>};
    rows[static_cast<int>(K::UserPassword)] = {&MakeKind<TAuUserPassword>};
}

namespace input {

ColorBrush::~ColorBrush() {
    if (brush_)
        DeleteObject(brush_);
}

// The brush is reused while the colour matches. Otherwise the new brush is created before the old
// one is deleted, so a failed CreateSolidBrush still returns a usable brush. The stock white brush
// is never stored in brush_, so the destructor never deletes it.
HBRUSH ColorBrush::Get(COLORREF color) {
    if (brush_ && color == color_)
        return brush_;
    HBRUSH fresh = CreateSolidBrush(color);
    if (!fresh)
        return brush_ ? brush_ : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (brush_)
        DeleteObject(brush_);
    brush_ = fresh;
    color_ = color;
    return brush_;
}

// The WPARAM of a WM_CTLCOLOR* message is the control's HDC. The colours set here draw the text,
// and the returned brush fills the background. The brush belongs to the ColorBrush and lives until
// the next colour change or its destruction.
LRESULT ColorAnswer(ColorBrush& brush, WPARAM dc, COLORREF fontColor, COLORREF back) {
    HDC hdc = reinterpret_cast<HDC>(dc);
    SetTextColor(hdc, fontColor);
    SetBkColor(hdc, back);
    return reinterpret_cast<LRESULT>(brush.Get(back));
}

std::string TextOf(HWND hwnd) {
    if (!hwnd)
        return {};
    const int n = GetWindowTextLengthW(hwnd);
    if (n <= 0)
        return {};
    // Room for the terminator that GetWindowTextW writes. The resize then keeps only the
    // characters actually copied, which may be fewer than the length reported.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, w.data(), n + 1);
    w.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return win::Narrow(w);
}

void SetTextOf(HWND hwnd, const std::string& text) {
    if (hwnd)
        SetWindowTextW(hwnd, win::Widen(text).c_str());
}

// For example, "a\r\nb\n" gives {"a","b"} and "a\n\nb" gives {"a","","b"}. Text after the last
// break is kept only when non-empty, so "" gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Skips the LF of a CR LF pair so the pair counts as one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// CR LF goes only between lines, so {"a","b"} gives "a\r\nb". A trailing empty line yields a final
// "\r\n" that SplitLines reads back as no extra line.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

bool ReadDocument(const std::string& path, std::string& bytes) {
    std::vector<uint8_t> content;
    // The limit is kMaxDocumentBytes; on failure, bytes is left as it was.
    if (!fsys::ReadFileBytes(path, kMaxDocumentBytes, content))
        return false;
    bytes.assign(content.begin(), content.end());
    return true;
}

bool SetStyleBit(HWND hwnd, int index, LONG bit, bool on) {
    if (!hwnd)
        return false;
    // Compares before writing, so a call that changes nothing touches neither the window nor its
    // frame.
    const LONG old = GetWindowLongW(hwnd, index);
    const LONG want = on ? (old | bit) : (old & ~bit);
    if (want == old)
        return false;
    SetWindowLongW(hwnd, index, want);
    // SWP_FRAMECHANGED makes the window take up the new style, leaving its position, size, z order
    // and activation as they were.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

void RecreateWindow(win::WinControl& control) {
    win::WinControl* parent = control.Parent();
    if (!parent || !control.Handle())
        return;
    // The index and the focus are both read before the handle is destroyed; afterwards neither can
    // be known.
    const int index = parent->IndexOf(&control);
    if (index < 0)
        return;
    const bool focused = GetFocus() == control.Handle();
    // Taking the control out and putting it back makes its window anew at
    // the same place in the child order.
    control.DestroyHandle();
    // self holds the control while it is out of the parent, so the control reference stays valid
    // until AddChild takes it back at the same index.
    std::unique_ptr<win::Control> self = parent->RemoveChild(&control);
    if (!self)
        return;
    parent->AddChild(std::move(self), index);
    // Focus is given back only if a new handle exists after re-adding.
    if (focused && control.Handle())
        SetFocus(control.Handle());
}

namespace {

// Depth-first, each child before its descendants. A non-windowed child is skipped together with
// everything under it.
void CollectTabOrder(win::Control& c, std::vector<win::WinControl*>& out) {
    if (!c.IsWindowed())
        return;
    auto& w = static_cast<win::WinControl&>(c);
    for (int i = 0; i < w.ChildCount(); ++i) {
        win::Control& child = w.Child(i);
        if (!child.IsWindowed())
            continue;
        out.push_back(static_cast<win::WinControl*>(&child));
        CollectTabOrder(child, out);
    }
}

} // namespace

std::vector<win::WinControl*> TabOrderList(win::Control& root) {
    std::vector<win::WinControl*> out;
    CollectTabOrder(root, out);
    return out;
}

int TabOrderNumber(const win::WinControl& control) {
    const win::WinControl* parent = control.Parent();
    if (!parent)
        return -1;
    int n = 0;
    // Only windowed siblings are counted. For children [edit A, label B, edit C], where B is not
    // windowed, C gets 1. A control not found among its parent's children also gives -1.
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const win::Control& child = parent->Child(i);
        if (&child == &control)
            return n;
        if (child.IsWindowed())
            ++n;
    }
    return -1;
}

bool CanFocus(const win::WinControl& control) {
    if (!control.Handle())
        return false;
    // The object flags of the control and each ancestor come first, then the platform's own view
    // of the window.
    for (const win::Control* c = &control; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return IsWindowVisible(control.Handle()) && IsWindowEnabled(control.Handle());
}

bool HasTabStop(const win::WinControl& control) {
    return control.Handle() && (GetWindowLongW(control.Handle(), GWL_STYLE) & WS_TABSTOP) != 0;
}

int EditHeightFor(HFONT font, bool border) {
    TEXTMETRICW tm{};
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    // The sunken frame takes two pixels on each side and the edit keeps a
    // pixel of margin above and below the text; without a frame only the
    // margin remains.
    const int frame = GetSystemMetrics(SM_CYBORDER) * (border ? 8 : 2);
    return tm.tmHeight + frame;
}

} // namespace input

} // namespace orv::objects
