// Edit: a single-line edit. Once the user fills it up to MaxLength the
// focus moves on to the next Edit of the window's tab order.
#include "objects/inputs.h"

#include "win/controls/drawing.h"
#include "win/interact.h"

#include <algorithm>

namespace orv::objects {

namespace {

// The size a new Edit starts with, set by the constructor.
constexpr int kDefaultWidth = 97, kDefaultHeight = 21;
constexpr wchar_t kMask = L'*';

DWORD CaseStyle(uint8_t charCase) {
    // CharCase 1 maps to ES_UPPERCASE and 2 to ES_LOWERCASE; any other value adds no case style.
    return charCase == 1 ? ES_UPPERCASE : charCase == 2 ? ES_LOWERCASE : 0;
}

} // namespace

TAuEdit::TAuEdit(TAuObject& record) : TAuKind(record) {
    SetSize(kDefaultWidth, kDefaultHeight);
}

void TAuEdit::FillCreateArgs(win::CreateArgs& args) {
    args.className = L"EDIT";
    // WS_CLIPCHILDREN is dropped and ES_AUTOHSCROLL added so that text wider than the box scrolls
    // sideways instead of stopping at the right edge.
    args.style = (args.style & ~WS_CLIPCHILDREN) | ES_AUTOHSCROLL | CaseStyle(Props().CharCase);
    if (Props().TabStop)
        args.style |= WS_TABSTOP;
    if (Props().Border == 1)
        args.exStyle |= WS_EX_CLIENTEDGE;
}

void TAuEdit::HandleCreated() {
    ApplyLook();
    input::SetTextOf(Handle(), Props().Text);
}

void TAuEdit::ApplyLook() {
    HWND h = Handle();
    if (!h)
        return;
    const auto& p = Props();
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(win::FontHandle(p.Font, PageScale())),
                 FALSE);
    // PasswordChar works only as a flag: any nonzero value masks the text with kMask, whatever
    // character the record holds.
    SendMessageW(h, EM_SETPASSWORDCHAR, p.PasswordChar ? kMask : 0, 0);
    // 0 asks the edit for its largest limit: no limit of ours.
    SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(std::max<int32_t>(p.MaxLength, 0)), 0);
    // The style bits are set again here, not only at creation, so that a later PropertiesChanged
    // also updates case, tab stop and border on the live window.
    input::SetStyleBit(h, GWL_STYLE, ES_UPPERCASE, p.CharCase == 1);
    input::SetStyleBit(h, GWL_STYLE, ES_LOWERCASE, p.CharCase == 2);
    input::SetStyleBit(h, GWL_STYLE, WS_TABSTOP, p.TabStop);
    input::SetStyleBit(h, GWL_EXSTYLE, WS_EX_CLIENTEDGE, p.Border == 1);
    // Runs after the new font is applied, so the automatic height follows that font.
    AdjustHeight();
    ::InvalidateRect(h, nullptr, TRUE);
}

void TAuEdit::PropertiesChanged() {
    ApplyLook();
    // Setting the text raises EN_CHANGE and so TextChanged; comparing first skips this when the
    // window already shows the record's text.
    if (Handle() && input::TextOf(Handle()) != Props().Text)
        input::SetTextOf(Handle(), Props().Text);
}

void TAuEdit::BoundsChanged(const RECT& old) {
    // The base applies the new bounds first; only then is the height corrected against the font.
    win::WinControl::BoundsChanged(old);
    AdjustHeight();
}

void TAuEdit::AdjustHeight() {
    // SetSize below may come back here through BoundsChanged; adjusting_ stops that second pass.
    if (adjusting_ || !Props().AutoHeight)
        return;
    const int h =
        input::EditHeightFor(win::FontHandle(Props().Font, PageScale()), Props().Border == 1);
    // A non-positive measured height is ignored, and an equal one needs no resize.
    if (h <= 0 || h == Height())
        return;
    adjusting_ = true;
    SetSize(Width(), h);
    adjusting_ = false;
}

bool TAuEdit::HandleReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wp) == EN_CHANGE) {
            TextChanged();
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Disabled and read-only edits ask through WM_CTLCOLORSTATIC, so both messages get the
        // record's font colour and back colour through brush_.
        result = input::ColorAnswer(brush_, wp, win::FontColor(Props().Font),
                                    win::ResolveColor(Props().BackColor));
        return true;
    default:
        return false;
    }
}

void TAuEdit::TextChanged() {
    const int maxLength = Props().MaxLength;
    HWND h = Handle();
    // Only the Edit the user is typing into hands the focus on: text set by
    // an action into some other Edit must not pull the focus around.
    if (maxLength <= 0 || !h || DesignView() || GetFocus() != h)
        return;
    // The focus moves once the length reaches MaxLength: with MaxLength 4, the fourth typed
    // character goes on to the search below.
    if (GetWindowTextLengthW(h) < maxLength)
        return;
    const std::vector<win::WinControl*> order = input::TabOrderList(Root());
    const auto self = std::find(order.begin(), order.end(), this);
    if (self == order.end())
        return;
    // The walk starts just after this Edit and wraps around, so it reaches this Edit last: with
    // three controls and this one at index 2, it checks indexes 0, 1 and then 2.
    const size_t start = static_cast<size_t>(self - order.begin());
    win::WinControl* next = nullptr;
    for (size_t step = 1; step <= order.size(); ++step) {
        win::WinControl* c = order[(start + step) % order.size()];
        if (input::CanFocus(*c) && input::HasTabStop(*c)) {
            next = c;
            break;
        }
    }
    auto* edit = dynamic_cast<TAuEdit*>(next);
    // Focus moves only when the next focusable tab stop is another visible, enabled Edit; any
    // other control there leaves the focus where it is.
    if (!edit || edit == this || !edit->Visible() || !edit->Enabled())
        return;
    // Only a forward move is made: when the search wraps to an Edit with a lower tab number,
    // filling the last Edit does not jump back to the first.
    if (input::TabOrderNumber(*edit) > input::TabOrderNumber(*this))
        SetFocus(edit->Handle());
}

void TAuEdit::SetCaption(const std::string& text) {
    Props().Text = text;
    input::SetTextOf(Handle(), text);
}

void TAuEdit::SetFont(const model::TFont& font) {
    Props().Font = font;
    // TRUE redraws at once here, while ApplyLook passes FALSE and invalidates the window itself at
    // its end.
    if (HWND h = Handle())
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(win::FontHandle(font, PageScale())),
                     TRUE);
    AdjustHeight();
}

void TAuEdit::SetBackColor(int32_t color) {
    Props().BackColor = color;
    Invalidate();
}

std::string TAuEdit::EnteredText() const {
    // Gives the live window text while the window exists, and the record's Text before that.
    return Handle() ? input::TextOf(Handle()) : Props().Text;
}

} // namespace orv::objects
