// The Browser, MediaPlayer, FlashPlayer and SlideShow kinds: their entry
// in the kind table, the control-bar parts they share, and the controls
// the full-screen window builds from them.
#include "objects/media.h"

#include "win/controls/drawing.h"
#include "win/controls/textruns.h"
#include "win/interact.h"

#include <algorithm>

namespace orv::objects {

// ------------------------------------------------------------- TBarButton

TBarButton::TBarButton(BarGlyph glyph, bool toggle) : glyph_(glyph), toggle_(toggle) {}

// Returns early when the state is unchanged, so a repaint happens only on a real change.
void TBarButton::SetPressed(bool on) {
    if (pressed_ == on)
        return;
    pressed_ = on;
    Invalidate();
}

// Only the left button of an enabled button starts holding. The base handler runs afterwards, so
// the control's own mouse handlers still see every press.
void TBarButton::DoMouseDown(const win::MouseArgs& args) {
    if (args.button == win::MouseButton::Left && Enabled()) {
        holding_ = true;
        Invalidate();
    }
    Control::DoMouseDown(args);
}

// Releasing anywhere ends holding. The sunken look of a push button then lifts on the next paint.
void TBarButton::DoMouseUp(const win::MouseArgs& args) {
    if (holding_) {
        holding_ = false;
        Invalidate();
    }
    Control::DoMouseUp(args);
}

// Dragging the pointer off the button also ends holding, so a press carried outside does not leave
// the button drawn down.
void TBarButton::DoMouseLeave() {
    if (holding_) {
        holding_ = false;
        Invalidate();
    }
    Control::DoMouseLeave();
}

// A disabled button neither flips nor raises OnClick. A toggle flips before Control::DoClick, so
// OnClick handlers read the new Pressed state.
void TBarButton::DoClick() {
    if (!Enabled())
        return;
    if (toggle_)
        SetPressed(!pressed_);
    Control::DoClick();
}

void TBarButton::Paint(const win::Canvas& canvas) {
    HDC dc = canvas.dc;
    RECT r = ClientRect();
    // A toggle that is on and a button being held are drawn the same, sunken.
    const bool down = pressed_ || holding_;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, down ? BDR_SUNKENOUTER | BDR_SUNKENINNER : BDR_RAISEDOUTER | BDR_RAISEDINNER,
             BF_RECT);
    // The glyph: 9 pixels high, centred, moved by one pixel while down.
    const int shift = down ? 1 : 0;
    // For a 28 by 20 button, cx is 14 and cy is 10 when up, and 15 and 11 when down.
    const int cx = Width() / 2 + shift, cy = Height() / 2 + shift;
    const COLORREF ink = Enabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    // The brush and pen are made per paint. The old objects are selected back before deletion,
    // because a GDI object must not be deleted while it is selected into a DC.
    HBRUSH brush = CreateSolidBrush(ink);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The tip sits at tipX and the base lies 4 pixels to the other side, spanning cy-4 to cy+4.
    // With right set, it points right. For Play the tip is at cx+2 and the base at cx-2.
    auto triangle = [&](int tipX, bool right) {
        const int baseX = right ? tipX - 4 : tipX + 4;
        POINT pts[3] = {{baseX, cy - 4}, {baseX, cy + 4}, {tipX, cy}};
        Polygon(dc, pts, 3);
    };
    // Rectangle leaves out its bottom edge, so cy+5 gives rows cy-4 to cy+4, the same 9 rows as
    // the triangles.
    auto bar = [&](int x, int width) { Rectangle(dc, x, cy - 4, x + width, cy + 5); };
    switch (glyph_) {
    case BarGlyph::Play:
        triangle(cx + 2, true);
        break;
    case BarGlyph::First:
        bar(cx - 4, 2);
        triangle(cx - 2, false);
        break;
    case BarGlyph::Previous:
        triangle(cx - 3, false);
        triangle(cx + 1, false);
        break;
    case BarGlyph::Next:
        triangle(cx - 1, true);
        triangle(cx + 3, true);
        break;
    case BarGlyph::Last:
        triangle(cx + 1, true);
        bar(cx + 3, 2);
        break;
    case BarGlyph::Pause:
        bar(cx - 3, 2);
        bar(cx + 1, 2);
        break;
    case BarGlyph::Stop:
        // Rectangle leaves out its right and bottom edges, so the stop square covers 8 by 8
        // pixels.
        Rectangle(dc, cx - 4, cy - 4, cx + 4, cy + 4);
        break;
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// -------------------------------------------------------------- TBarPanel

void TBarPanel::SetText(const std::string& text) {
    // Returns early when the text is unchanged, so a repaint happens only on a real change.
    if (text_ == text)
        return;
    text_ = text;
    Invalidate();
}

void TBarPanel::Paint(const win::Canvas& canvas) {
    HDC dc = canvas.dc;
    RECT r = ClientRect();
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    // An empty panel shows only its face and its sunken frame.
    if (text_.empty())
        return;
    // The text is inset to clear the sunken edge: 3 pixels on the left, 2 on the right and 1 at
    // the top and bottom.
    RECT t{r.left + 3, r.top + 1, r.right - 2, r.bottom - 1};
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::wstring w = win::Widen(text_);
    // The text is one vertically centred line. An ampersand is printed as is, and text that is too
    // long ends in an ellipsis.
    win::DrawTextFallback(dc, w, t,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
}

// ------------------------------------------------------------ TControlBar

TControlBar::TControlBar() {
    SetColor(static_cast<int32_t>(0xFF00000F)); // the 3D face colour
}

LRESULT TControlBar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // For WM_HSCROLL from a child track bar, lParam carries the bar's window handle. A zero lParam
    // comes from the window's own scroll bar and goes to the base handler. The message counts as
    // handled even when no OnSlider is set.
    if (msg == WM_HSCROLL && lp != 0) {
        if (OnSlider)
            OnSlider(reinterpret_cast<HWND>(lp), LOWORD(wp));
        return 0;
    }
    return WinControl::HandleMessage(msg, wp, lp);
}

// Any handlers the area already had are replaced. The lambdas keep a raw pointer to the owner, so
// the owner must outlive the area's events. The hint and cursor are copied at each entry, so later
// changes to the owner show up.
void ForwardAreaEvents(win::Control& area, win::Control& owner) {
    win::Control* o = &owner;
    area.OnClick = [o](win::Control&) { o->DoClick(); };
    area.OnDblClick = [o](win::Control&) { o->DoDblClick(); };
    area.OnMouseDown = [o](win::Control&, const win::MouseArgs& a) { o->DoMouseDown(a); };
    area.OnMouseMove = [o](win::Control&, const win::MouseArgs& a) { o->DoMouseMove(a); };
    area.OnMouseUp = [o](win::Control&, const win::MouseArgs& a) { o->DoMouseUp(a); };
    area.OnMouseEnter = [o](win::Control& c) {
        c.SetHint(o->Hint());
        c.SetCursor(o->Cursor());
        o->DoMouseEnter();
    };
    area.OnMouseLeave = [o](win::Control&) { o->DoMouseLeave(); };
    area.OnContextMenu = [o](win::Control&, POINT screen) { o->DoContextMenu(screen); };
}

// ---------------------------------------------------- full-screen controls

namespace {

// The full-screen window's controls have no page record: each owns one,
// made before the control and freed after it.
struct OwnedRecord {
    explicit OwnedRecord(TAuObjectKind kind) : record(std::make_unique<TAuObject>(kind)) {}
    std::unique_ptr<TAuObject> record;
};

// OwnedRecord comes before the kind in the base list, so its record exists when TAuSlideShow
// receives *record and is destroyed only after it. Swapping the bases would dereference an empty
// pointer.
class TFullSlideShow : private OwnedRecord, public TAuSlideShow {
public:
    TFullSlideShow() : OwnedRecord(TAuObjectKind::SlideShow), TAuSlideShow(*record) {}
};

class TFullMediaPlayer : private OwnedRecord, public TAuMediaPlayer {
public:
    TFullMediaPlayer() : OwnedRecord(TAuObjectKind::MediaPlayer), TAuMediaPlayer(*record) {}
};

// The callback is copied into the handler. An empty function makes the click do nothing.
void BindClick(win::Control& c, const std::function<void()>& onClick) {
    c.OnClick = [onClick](win::Control&) {
        if (onClick)
            onClick();
    };
}

} // namespace

// The properties are switched off before the control joins the parent. The bounds come from the
// parent's current client area, and the setup is applied last.
TAuSlideShow& CreateFullSlideShow(win::WinControl& parent, const SlideShowSetup& setup,
                                  std::function<void()> onClick) {
    auto made = std::make_unique<TFullSlideShow>();
    TFullSlideShow& show = *made;
    show.Props().Border = false;
    show.Props().ControlBar = false;
    show.SetAlign(win::Align::Client);
    show.SetBounds(0, 0, parent.ClientArea().right, parent.ClientArea().bottom);
    // Moving the unique_ptr leaves the object where it is, so show stays valid after the parent
    // takes ownership.
    parent.AddChild(std::move(made));
    BindClick(show, onClick);
    show.ApplySetup(setup);
    return show;
}

// The record's FileName is cleared and PropertiesChanged runs first. The bar is hidden and the
// border dropped before the file given by the caller opens. PlayMedia does nothing if that file
// failed to open.
TAuMediaPlayer& CreateFullMediaPlayer(win::WinControl& parent, const std::string& fullPath,
                                      std::function<void()> onClick) {
    auto made = std::make_unique<TFullMediaPlayer>();
    TFullMediaPlayer& player = *made;
    player.Props().Border = false;
    player.Props().ControlBar = false;
    player.Props().FileName.clear();
    player.PropertiesChanged();
    player.SetAlign(win::Align::Client);
    player.SetBounds(0, 0, parent.ClientArea().right, parent.ClientArea().bottom);
    parent.AddChild(std::move(made));
    BindClick(player, onClick);
    player.SetFilename(fullPath);
    player.PlayMedia();
    return player;
}

// ------------------------------------------------------------ kind table

void AddMediaKinds(KindRows& rows) {
    using K = TAuObjectKind;
    // The browser and Flash panes handle the mouse themselves: their
    // events are not bound.
    rows[static_cast<int>(K::Browser)] = {&MakeKind<TAuBrowser>, false};
    // Leaving out the second field gives it its default value.
    rows[static_cast<int>(K::MediaPlayer)] = {&MakeKind<TAuMediaPlayer>};
    rows[static_cast<int>(K::FlashPlayer)] = {&MakeKind<TAuFlashPlayer>, false};
    rows[static_cast<int>(K::SlideShow)] = {&MakeKind<TAuSlideShow>};
}

} // namespace orv::objects
