// UserPassword: a borderless box holding two one-line edits, the user name
// at the top and the masked password at the bottom. The edits are parts of
// the object: their mouse events, hint, cursor and popup menu are the
// object's.
#include "objects/inputs.h"

#include "win/controls/drawing.h"
#include "win/interact.h"

#include <windowsx.h>

namespace orv::objects {

namespace {

// Default size set in the constructor; the two edits take the top and bottom of it.
constexpr int kDefaultWidth = 193, kDefaultHeight = 49;
// Shown instead of each character in the password edit.
constexpr wchar_t kMask = L'*';

} // namespace

// One of the two edits. Mouse events go to the owner with coordinates moved into the owner's
// space, so the object reports positions as if it were a single control.
class TAuUserPassword::Field : public win::WinControl {
public:
    Field(TAuUserPassword& owner, bool password) : owner_(owner), password_(password) {}

    void DoClick() override { owner_.DoClick(); }
    void DoDblClick() override { owner_.DoDblClick(); }
    void DoMouseDown(const win::MouseArgs& a) override { owner_.DoMouseDown(Shift(a)); }
    void DoMouseMove(const win::MouseArgs& a) override { owner_.DoMouseMove(Shift(a)); }
    void DoMouseUp(const win::MouseArgs& a) override { owner_.DoMouseUp(Shift(a)); }

    // The height comes from the font, so the edit fits one line. The size is set even before a
    // window exists, but the font and the tab stop need the handle.
    void ApplyLook() {
        HWND h = Handle();
        const auto& p = owner_.Props();
        HFONT font = win::FontHandle(p.Font, PageScale());
        SetSize(Width(), input::EditHeightFor(font, true));
        if (!h)
            return;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        input::SetStyleBit(h, GWL_STYLE, WS_TABSTOP, p.TabStop);
        ::InvalidateRect(h, nullptr, TRUE);
    }

protected:
    void FillCreateArgs(win::CreateArgs& args) override {
        args.className = L"EDIT";
        // ES_AUTOHSCROLL lets typing continue past the visible width.
        args.style = (args.style & ~WS_CLIPCHILDREN) | ES_AUTOHSCROLL;
        if (owner_.Props().TabStop)
            args.style |= WS_TABSTOP;
        args.exStyle |= WS_EX_CLIENTEDGE;
    }
    // The mask is set at creation, before the look is applied.
    void HandleCreated() override {
        if (password_)
            SendMessageW(Handle(), EM_SETPASSWORDCHAR, kMask, 0);
        ApplyLook();
    }
    // Both colour messages are answered, because read-only or disabled edits send
    // WM_CTLCOLORSTATIC. Text takes the font colour and the background takes EditorColor, painted
    // with the owner's brush.
    bool HandleReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
        if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC)
            return false;
        const auto& p = owner_.Props();
        result = input::ColorAnswer(owner_.brush_, wp, win::FontColor(p.Font),
                                    win::ResolveColor(p.EditorColor));
        return true;
    }
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // The record's popup menu instead of the edit's own menu.
        if (msg == WM_CONTEXTMENU && owner_.OnContextMenu) {
            POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            // A position of -1,-1 means the menu was opened from the keyboard, so the cursor
            // position is used instead.
            if (screen.x == -1 && screen.y == -1)
                GetCursorPos(&screen);
            owner_.DoContextMenu(screen);
            // Without OnContextMenu, the edit's own menu appears through the default handling.
            return 0;
        }
        return win::WinControl::HandleMessage(msg, wp, lp);
    }

private:
    // Example: for an edit with Top 30, a press at (5,4) reaches the owner as (5,34).
    win::MouseArgs Shift(win::MouseArgs a) const {
        a.x += Left();
        a.y += Top();
        return a;
    }
    TAuUserPassword& owner_;
    bool password_;
};

TAuUserPassword::TAuUserPassword(TAuObject& record) : TAuKind(record) {
    SetRaisesDescendantEnterLeave(true);
    SetSize(kDefaultWidth, kDefaultHeight);
    SetColor(Props().BackColor);
    auto user = std::make_unique<Field>(*this, false);
    auto password = std::make_unique<Field>(*this, true);
    // Realign, run in ApplyLook, places the user edit at the top and the password edit at the
    // bottom.
    user->SetAlign(win::Align::Top);
    password->SetAlign(win::Align::Bottom);
    // user_ and password_ point at the children that Add now owns.
    user_ = &Add(std::move(user));
    password_ = &Add(std::move(password));
    // ApplyLook uses both fields, so it must come after both Add calls.
    ApplyLook();
    ShareRecordProperties();
}

win::WinControl& TAuUserPassword::UserEdit() const {
    return *user_;
}

win::WinControl& TAuUserPassword::PasswordEdit() const {
    return *password_;
}

// Without a record, nothing changes. The hint and cursor are copied to each edit.
void TAuUserPassword::ShareRecordProperties() {
    const TAuObject* rec = Record();
    if (!rec)
        return;
    for (Field* f : {user_, password_}) {
        f->SetHint(rec->Hint);
        f->SetCursor(rec->Cursor);
    }
}

void TAuUserPassword::ApplyLook() {
    SetColor(Props().BackColor);
    user_->ApplyLook();
    password_->ApplyLook();
    // Realign comes after both edits have their font-based heights, so they are placed at their
    // final size.
    Realign();
    Invalidate();
}

void TAuUserPassword::PropertiesChanged() {
    ApplyLook();
    ShareRecordProperties();
}

void TAuUserPassword::PageBuilt() {
    // The shared properties have been applied by now; the edits follow.
    ShareRecordProperties();
}

void TAuUserPassword::SetFont(const model::TFont& font) {
    Props().Font = font;
    ApplyLook();
}

// Here the background is the edits' EditorColor, not the box's BackColor. The edits repaint, and
// HandleReflected uses the new colour.
void TAuUserPassword::SetBackColor(int32_t color) {
    Props().EditorColor = color;
    user_->Invalidate();
    password_->Invalidate();
}

// Read from the edit's window text, not from the record.
std::string TAuUserPassword::EnteredUser() const {
    return input::TextOf(user_->Handle());
}

std::string TAuUserPassword::EnteredPassword() const {
    return input::TextOf(password_->Handle());
}

} // namespace orv::objects
