// CheckBox and RadioButton: platform buttons whose state lives in the
// record's Checked field. The platform reports their clicks (BN_CLICKED,
// also from the keyboard), so the press-and-release click of the framework
// is off: the state has changed by the time OnClick runs.
#include "objects/inputs.h"

#include "win/controls/drawing.h"
#include "win/interact.h"

namespace orv::objects {

namespace {

// The size each new check box or radio button gets in the constructor.
constexpr int kDefaultWidth = 97, kDefaultHeight = 17;

} // namespace

TAuCheckBox::TAuCheckBox(TAuObject& record) : TAuKind(record) {
    SetSize(kDefaultWidth, kDefaultHeight);
    SetSynthesizeClick(false);
    SetColor(Props().BackColor);
}

// A radio button's record holds RadioButtonProps, which this hands out as CheckBoxProps; any other
// record must hold CheckBoxProps.
model::CheckBoxProps& TAuCheckBox::Props() {
    if (auto* radio = Record()->If<model::RadioButtonProps>())
        return *radio;
    return Record()->As<model::CheckBoxProps>();
}

const model::CheckBoxProps& TAuCheckBox::Props() const {
    if (const auto* radio = Record()->If<model::RadioButtonProps>())
        return *radio;
    return Record()->As<model::CheckBoxProps>();
}

void TAuCheckBox::FillCreateArgs(win::CreateArgs& args) {
    args.className = L"BUTTON";
    // BS_CHECKBOX and BS_RADIOBUTTON do not change their check on a click, so the state follows
    // only Props().Checked, pushed by ShowState.
    args.style = (args.style & ~WS_CLIPCHILDREN) | (IsRadio() ? BS_RADIOBUTTON : BS_CHECKBOX);
    // Alignment 0 puts the caption on the left of the box.
    if (Props().Alignment == 0)
        args.style |= BS_LEFTTEXT;
    if (Props().WordWrap)
        args.style |= BS_MULTILINE;
    if (Props().TabStop)
        args.style |= WS_TABSTOP;
    args.text = win::Widen(Props().Caption);
}

void TAuCheckBox::HandleCreated() {
    ApplyLook();
}

// A no-op before the window exists; HandleCreated calls it again once there is one.
void TAuCheckBox::ApplyLook() {
    HWND h = Handle();
    if (!h)
        return;
    const auto& p = Props();
    // No redraw here; the InvalidateRect at the end repaints once after every change.
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(win::FontHandle(p.Font, PageScale())),
                 FALSE);
    input::SetStyleBit(h, GWL_STYLE, BS_LEFTTEXT, p.Alignment == 0);
    input::SetStyleBit(h, GWL_STYLE, BS_MULTILINE, p.WordWrap);
    input::SetStyleBit(h, GWL_STYLE, WS_TABSTOP, p.TabStop);
    // The caption is set only when it differs from the window's text.
    if (input::TextOf(h) != p.Caption)
        input::SetTextOf(h, p.Caption);
    ShowState();
    ::InvalidateRect(h, nullptr, TRUE);
}

void TAuCheckBox::ShowState() {
    if (HWND h = Handle())
        SendMessageW(h, BM_SETCHECK, Props().Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TAuCheckBox::PropertiesChanged() {
    SetColor(Props().BackColor);
    ApplyLook();
}

bool TAuCheckBox::HandleReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        // A double-click counts as one more click, so two quick clicks on a check box toggle it
        // twice.
        if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == BN_DOUBLECLICKED) {
            // A radio button is checked by its click, a check box toggles.
            SetChecked(IsRadio() ? true : !Checked());
            DoClick();
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The caption is drawn in the font's colour over BackColor, with the brush kept in brush_.
        result = input::ColorAnswer(brush_, wp, win::FontColor(Props().Font),
                                    win::ResolveColor(Props().BackColor));
        return true;
    default:
        return false;
    }
}

void TAuCheckBox::DoClick() {
    std::weak_ptr<char> life = LifeToken();
    // OnSelect runs only when the control is checked after the click: a radio button always, a
    // check box only when the click turned it on.
    if (Checked())
        if (TAuPageHost* sink = SinkOf(*this))
            sink->ObjectSelectActions(*this, Props().Actions.OnSelect);
    // The OnSelect actions may have removed the page and this control.
    if (!life.expired())
        win::WinControl::DoClick();
}

void TAuCheckBox::DoMouseUp(const win::MouseArgs& args) {
    // While the left-button-up message is being handled, the mouse-up is stored instead of raised.
    if (inButtonUp_)
        heldUp_ = args;
    else
        win::WinControl::DoMouseUp(args);
}

LRESULT TAuCheckBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_LBUTTONUP)
        return win::WinControl::HandleMessage(msg, wp, lp);
    // The framework raises the mouse-up before the platform's own handling
    // reports the click (BN_CLICKED): hold it back until then.
    std::weak_ptr<char> life = LifeToken();
    inButtonUp_ = true;
    heldUp_.reset();
    // The platform's handling sends BN_CLICKED during this call, so DoClick runs first; the held
    // mouse-up is raised afterwards, after OnClick.
    const LRESULT r = win::WinControl::HandleMessage(msg, wp, lp);
    // The click's actions may have destroyed this control, so no member is touched then.
    if (life.expired())
        return r;
    inButtonUp_ = false;
    if (heldUp_) {
        const win::MouseArgs args = *heldUp_;
        heldUp_.reset();
        win::WinControl::DoMouseUp(args);
    }
    return r;
}

bool TAuCheckBox::Checked() const {
    return Props().Checked;
}

void TAuCheckBox::SetChecked(bool on) {
    Props().Checked = on;
    ShowState();
    // Only checking a radio button affects its siblings; unchecking one leaves the others as they
    // are.
    if (on && IsRadio())
        UncheckRadiosBeside(*this);
}

void TAuCheckBox::ParentChanged() {
    TAuKind::ParentChanged();
    // When a checked radio button joins a parent, the last checked radio button in child order
    // stays checked and the others are cleared; with A and B both checked in that order, A is
    // cleared.
    if (!IsRadio() || !Checked() || !Parent())
        return;
    const TAuCheckBox* last = this;
    win::WinControl& parent = *Parent();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto* other = dynamic_cast<TAuCheckBox*>(&parent.Child(i));
        if (other && other->IsRadio() && other->Record() && other->Props().Checked)
            last = other;
    }
    UncheckRadiosBeside(*last);
}

// Siblings are cleared through their Props and ShowState rather than SetChecked, so no further
// clearing and no click actions run; siblings without a record are skipped.
void TAuCheckBox::UncheckRadiosBeside(const TAuCheckBox& keep) {
    if (!Parent())
        return;
    win::WinControl& parent = *Parent();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto* other = dynamic_cast<TAuCheckBox*>(&parent.Child(i));
        if (other && other != &keep && other->IsRadio() && other->Record() &&
            other->Props().Checked) {
            other->Props().Checked = false;
            other->ShowState();
        }
    }
}

std::vector<model::TAuActions> TAuCheckBox::SelectedActionLists() const {
    // A control that is not checked hands over no SelectActions list.
    if (!Checked())
        return {};
    return {Props().Actions.SelectActions};
}

void TAuCheckBox::SetCaption(const std::string& text) {
    Props().Caption = text;
    input::SetTextOf(Handle(), text);
}

void TAuCheckBox::SetFont(const model::TFont& font) {
    Props().Font = font;
    // Unlike ApplyLook, the font is sent with redraw on.
    if (HWND h = Handle())
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(win::FontHandle(font, PageScale())),
                     TRUE);
    Invalidate();
}

void TAuCheckBox::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetColor(color);
    Invalidate();
}

} // namespace orv::objects
