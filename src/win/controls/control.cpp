/*
 * Keeps a tree of controls, where windowed controls own their children and host windowless ones,
 * which have no window and are painted, hit-tested and invalidated through the windowed control
 * above them. Bounds are device pixels in the parent's content coordinates, so every conversion to
 * window coordinates subtracts the parent's scroll_ offset. The root's scale_ is the page scale
 * for the whole tree, and AddChild, SetDpi and CreateWindowNow convert stored bounds when it
 * changes. Timers live in the host window's timers_ map, keyed by id and tagged with their owning
 * control, so removing a child stops them. One global records the windowless control with keyboard
 * focus, whose frame is drawn only while its host window has the system focus.
 */
#include "win/controls/control.h"
#include "win/controls/control_detail.h"
#include "win/controls/timer_clock.h"

#include "win/controls/drawing.h"
#include "win/platform.h"
#include "win/services.h"

#include <windowsx.h>

#include <algorithm>

namespace orv::win {

namespace {

// Returns a copy, so callers can shift a child's bounds into the parent's client coordinates
// (minus scroll) without touching bounds_.
RECT Shifted(RECT r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

} // namespace

// ================================================================= Control

namespace {
// Only windowless controls are stored here; the destructor clears it so the pointer never outlives
// its control.
Control* g_keyboardControl = nullptr;

// A frame just inside r, dark outside and light inside, each band
// thickness pixels: one of the two keeps at least 3:1 contrast against
// any colour behind it.
void DrawFocusFrame(HDC dc, RECT r, int thickness) {
    // Black bands are drawn first, outermost, then white ones inside. Each band stops once the
    // rectangle is 2 pixels or less across, e.g. thickness 2 on 10x10 gives black at 10x10 and
    // 8x8, white at 6x6 and 4x4.
    const COLORREF tones[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    for (COLORREF tone : tones) {
        SetDCBrushColor(dc, tone);
        auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
        for (int i = 0; i < thickness && r.right - r.left > 2 && r.bottom - r.top > 2; ++i) {
            FrameRect(dc, &r, brush);
            InflateRect(&r, -1, -1);
        }
    }
}
} // namespace

// The global can stay set while this returns null: when the host loses focus or the control is
// hidden, the frame and keys pause, and they come back without a new call once the host is focused
// and shown again.
Control* KeyboardControl() {
    Control* c = g_keyboardControl;
    if (!c)
        return nullptr;
    WinControl* host = c->Host();
    if (!host || !host->Handle() || GetFocus() != host->Handle() || !c->Showing())
        return nullptr;
    return c;
}

// Passing a windowed control clears the keyboard control instead, since such a control takes the
// system focus itself. The old one is repainted to remove its frame, and the host is focused
// because KeyboardControl requires GetFocus to be the host.
void SetKeyboardControl(Control* control) {
    if (control && control->IsWindowed())
        control = nullptr;
    Control* old = g_keyboardControl;
    g_keyboardControl = control;
    if (old && old != control)
        old->Invalidate();
    if (control) {
        if (WinControl* host = control->Host();
            host && host->Handle() && GetFocus() != host->Handle())
            SetFocus(host->Handle());
        control->Invalidate();
    }
}

// Clears every global reference to this control so hover, hint and keyboard state never point at a
// deleted object.
Control::~Control() {
    if (g_keyboardControl == this)
        g_keyboardControl = nullptr;
    detail::DropHover(this);
    detail::ForgetHint(this);
}

// A windowless control's host is its direct parent, because only windowed controls are parents.
WinControl* Control::Host() {
    if (IsWindowed())
        return static_cast<WinControl*>(this);
    return parent_;
}

Control& Control::Root() {
    Control* c = this;
    while (c->parent_)
        c = c->parent_;
    return *c;
}

// Walks to the root; an unattached windowless root has no scale of its own and gets a
// default-constructed Scale.
const Scale& Control::PageScale() const {
    static const Scale identity;
    const Control* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->IsWindowed() ? static_cast<const WinControl*>(root)->scale_ : identity;
}

// Page units are converted once here, so the rest of the control works only in device pixels.
void Control::SetPageBounds(int left, int top, int width, int height) {
    const RECT d = PageScale().BoundsToDevice(left, top, width, height);
    SetBounds(d.left, d.top, d.right - d.left, d.bottom - d.top);
}

void Control::SetMinSize(int width, int height) {
    minWidth_ = std::max(width, 0);
    minHeight_ = std::max(height, 0);
    // Reapplies the current bounds so the new minimum takes effect at once; negative minimums are
    // stored as 0.
    SetBounds(Left(), Top(), Width(), Height());
}

// Right and bottom are summed in 64 bits and capped, e.g. x = INT32_MAX - 10 with width 100 gives
// right = INT32_MAX rather than wrapping negative. Unchanged bounds send no notifications.
void Control::SetBounds(int x, int y, int width, int height) {
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
    RECT nb{x, y, static_cast<int>(std::min<int64_t>(int64_t{x} + width, INT32_MAX)),
            static_cast<int>(std::min<int64_t>(int64_t{y} + height, INT32_MAX))};
    if (EqualRect(&nb, &bounds_))
        return;
    RECT old = bounds_;
    bounds_ = nb;
    BoundsChanged(old);
    // While the parent is realigning it is the caller of this SetBounds, so asking it to realign
    // again would recurse.
    if (parent_ && align_ != Align::None && !parent_->aligning_)
        parent_->Realign();
    if (parent_)
        parent_->ChildrenChanged();
}

void Control::SetAlign(Align align) {
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void Control::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    VisibleChanged();
    // A windowless control is erased or drawn by repainting the parent over its bounds; a windowed
    // one is shown or hidden by VisibleChanged.
    if (!IsWindowed() && parent_)
        parent_->InvalidateRect(Shifted(bounds_, -parent_->scroll_.x, -parent_->scroll_.y));
    if (parent_ && align_ != Align::None)
        parent_->Realign();
    if (parent_)
        parent_->ChildrenChanged();
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    EnabledChanged();
    Invalidate();
}

// A control counts as showing only if it and every ancestor are visible, whatever its own flag
// says.
bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

bool Control::DesignView() const {
    const Control* c = this;
    while (c->parent_)
        c = c->parent_;
    return c->designView_;
}

void Control::Invalidate() {
    InvalidateRect(ClientRect());
}

// Native windows get their background erased; custom ones do not, because PaintClient fills every
// pixel from the back buffer.
void Control::InvalidateRect(const RECT& rect) {
    if (IsWindowed()) {
        auto* w = static_cast<WinControl*>(this);
        if (w->Handle())
            ::InvalidateRect(w->Handle(), &rect, w->IsNative() ? TRUE : FALSE);
        return;
    }
    if (!parent_)
        return;
    // The rectangle is clipped to the control, then moved into the parent's client coordinates: a
    // child at (50,20) in a parent scrolled by (0,10) turns (0,0,5,5) into (50,10,55,15), and the
    // recursion ends at the host window.
    RECT r = rect;
    RECT own = ClientRect();
    if (!IntersectRect(&r, &r, &own))
        return;
    OffsetRect(&r, bounds_.left - parent_->scroll_.x, bounds_.top - parent_->scroll_.y);
    parent_->InvalidateRect(r);
}

void Control::Paint(const Canvas&) {}

bool Control::HitTest(int, int) const {
    return true;
}

// A windowed control without a window yet is placed through its parents like a windowless one; an
// unparented control returns the point unchanged.
POINT Control::ClientToScreen(POINT p) {
    if (IsWindowed()) {
        auto* w = static_cast<WinControl*>(this);
        if (w->Handle()) {
            ::ClientToScreen(w->Handle(), &p);
            return p;
        }
    }
    if (!parent_)
        return p;
    return parent_->ClientToScreen(
        POINT{p.x + bounds_.left - parent_->scroll_.x, p.y + bounds_.top - parent_->scroll_.y});
}

POINT Control::ScreenToClient(POINT p) {
    POINT origin = ClientToScreen(POINT{0, 0});
    return POINT{p.x - origin.x, p.y - origin.y};
}

// The timer belongs to the host window, but records this control as owner so that StopTimersOf can
// end it when the control is removed; 0 means no timer started.
unsigned Control::StartTimer(unsigned milliseconds, std::function<void()> callback) {
    WinControl* host = Host();
    if (!host || !host->Handle())
        return 0;
    return host->StartHostTimer(this, milliseconds, std::move(callback));
}

void Control::StopTimer(unsigned id) {
    if (WinControl* host = Host())
        host->StopHostTimer(id);
}

void Control::DoClick() {
    if (OnClick)
        OnClick(*this);
}
void Control::DoDblClick() {
    if (OnDblClick)
        OnDblClick(*this);
}
void Control::DoMouseDown(const MouseArgs& args) {
    if (OnMouseDown)
        OnMouseDown(*this, args);
}
void Control::DoMouseMove(const MouseArgs& args) {
    if (OnMouseMove)
        OnMouseMove(*this, args);
}
void Control::DoMouseUp(const MouseArgs& args) {
    if (OnMouseUp)
        OnMouseUp(*this, args);
}
void Control::DoMouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(*this);
}
void Control::DoMouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(*this);
}
void Control::DoContextMenu(POINT screen) {
    if (OnContextMenu)
        OnContextMenu(*this, screen);
}

// Coordinates are shifted by the parent's scroll so both rectangles land in the parent's client
// area.
void Control::BoundsChanged(const RECT& old) {
    // Windowless: repaint where it was and where it is.
    if (!parent_)
        return;
    const int dx = -parent_->scroll_.x, dy = -parent_->scroll_.y;
    parent_->InvalidateRect(Shifted(old, dx, dy));
    parent_->InvalidateRect(Shifted(bounds_, dx, dy));
}

// ============================================================== WinControl

WinControl::~WinControl() {
    // Destroying our window destroys the child windows with it; then the
    // child objects go, children before parents.
    DestroyHandle();
    // The child objects are deleted only after the window, so no child window outlives its
    // control.
    DestroyChildren();
}

// Only an unparented control without a window can be created this way; attached controls get
// windows from their parent.
bool WinControl::CreateAsChildOf(HWND parent) {
    if (Handle() || parent_)
        return false;
    return CreateWindowNow(parent, nullptr);
}

bool WinControl::CreateTopLevel(DWORD style, DWORD exStyle, HWND owner, const std::wstring& title) {
    if (Handle() || parent_)
        return false;
    CreateArgs a;
    a.style = style;
    a.exStyle = exStyle;
    a.parent = owner;
    a.text = title;
    return CreateWindowNow(nullptr, &a);
}

void WinControl::FillCreateArgs(CreateArgs&) {}

// The window is placed at the bounds minus the parent's scroll. A top-level window loses WS_CHILD,
// and FillCreateArgs may still change any argument before creation.
bool WinControl::CreateWindowNow(HWND parentHwnd, const CreateArgs* topLevel) {
    CreateArgs a;
    POINT ps = parent_ ? parent_->scroll_ : POINT{0, 0};
    if (topLevel) {
        a = *topLevel;
        a.style &= ~WS_CHILD;
        if (Visible())
            a.style |= WS_VISIBLE;
    } else {
        a.parent = parentHwnd;
        a.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0);
    }
    if (!Enabled())
        a.style |= WS_DISABLED;
    a.x = Left() - ps.x;
    a.y = Top() - ps.y;
    a.width = Width();
    a.height = Height();
    FillCreateArgs(a);
    // creating_ makes WM_SIZE during creation do nothing; the Realign at the end covers it.
    creating_ = true;
    bool ok = CreateHandle(a);
    creating_ = false;
    if (!ok)
        return false;
    // A root takes the scale of the monitor its window is on. Its children
    // were placed at the scale it had (none yet, as a rule: 96 DPI).
    if (!parent_) {
        // The scale is read from the new window, and the children placed at the old scale are
        // converted only if the DPI really changed.
        const Scale old = scale_;
        scale_ = Scale(WindowDpi(Handle()));
        if (scale_.dpi != old.dpi)
            Rescale(old);
    }
    if (!topLevel) {
        // A child shows exactly when the control says so, whatever styles
        // its class asked for: a window shown behind the control's back is
        // on screen but in no picture the control paints.
        const bool shown = (GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != Visible())
            ShowWindow(Handle(), Visible() ? SW_SHOWNA : SW_HIDE);
        // Each new child goes to the top of the z-order, so children created in list order end
        // with the last one topmost.
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    HandleCreated();
    CreateChildWindows();
    Realign();
    return true;
}

// Each created child creates its own child windows in turn, so one call builds the windows of a
// whole subtree.
void WinControl::CreateChildWindows() {
    for (auto& c : children_)
        if (c->IsWindowed()) {
            auto* w = static_cast<WinControl*>(c.get());
            if (!w->Handle())
                w->CreateWindowNow(Handle(), nullptr);
        }
}

// Raising each child window to the top in list order leaves the z-order equal to children_, last
// topmost, as ControlAt assumes.
void WinControl::RestackChildWindows() {
    for (auto& c : children_)
        if (c->IsWindowed()) {
            auto* w = static_cast<WinControl*>(c.get());
            if (w->Handle())
                SetWindowPos(w->Handle(), HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
}

Control& WinControl::AddChild(std::unique_ptr<Control> child, int index) {
    Control& ref = *child;
    // The old parent's pointer is released, not deleted, so the object lives on under child.
    if (child->parent_)
        child->parent_->RemoveChild(child.get()).release();
    child->parent_ = this;
    // A control built outside this window holds page units (a windowed one
    // the scale it had as a root): it takes this window's scale, with what
    // it holds, before any window of its own exists.
    const Scale& now = PageScale();
    // A windowless control built outside is taken to hold the default scale; a windowed one holds
    // its own scale_.
    const Scale built = ref.IsWindowed() ? static_cast<WinControl&>(ref).scale_ : Scale();
    if (built.dpi != now.dpi) {
        const RECT b = ref.bounds_;
        ref.bounds_ = RECT{now.From(built, b.left), now.From(built, b.top),
                           now.From(built, b.right), now.From(built, b.bottom)};
        if (ref.IsWindowed()) {
            auto* w = static_cast<WinControl*>(&ref);
            w->scale_ = now;
            w->Rescale(built);
        } else {
            ref.ScaleChanged();
        }
    }
    // A negative or too large index appends; an insert in the middle needs the windows restacked
    // to keep the z-order in list order.
    const bool atEnd = index < 0 || index >= ChildCount();
    if (atEnd)
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    if (ref.IsWindowed()) {
        auto* w = static_cast<WinControl*>(&ref);
        if (Handle() && !w->Handle()) {
            w->CreateWindowNow(Handle(), nullptr);
            if (!atEnd)
                RestackChildWindows();
        }
    } else {
        ref.Invalidate();
    }
    ref.ParentChanged();
    if (ref.GetAlign() != Align::None)
        Realign();
    ChildrenChanged();
    return ref;
}

// Clears everything the window keeps about a child: the pressed control and mouse capture, its
// timers and its hover state.
void WinControl::ForgetChild(Control* child) {
    if (pressed_ == child) {
        pressed_ = nullptr;
        if (Handle() && GetCapture() == Handle())
            ReleaseCapture();
    }
    StopTimersOf(child);
    detail::DropHover(child);
}

std::unique_ptr<Control> WinControl::RemoveChild(Control* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child)
            continue;
        // The hook may change children_, so the child is searched for again, and nullptr is
        // returned if it is gone.
        child->RemovingFromParent();
        it = std::find_if(children_.begin(), children_.end(),
                          [child](const std::unique_ptr<Control>& c) { return c.get() == child; });
        if (it == children_.end())
            return nullptr;
        std::unique_ptr<Control> out = std::move(*it);
        children_.erase(it);
        ForgetChild(child);
        // A windowless child leaves no window behind, so the area it covered is repainted.
        if (!child->IsWindowed())
            InvalidateRect(Shifted(child->bounds_, -scroll_.x, -scroll_.y));
        child->parent_ = nullptr;
        if (child->GetAlign() != Align::None)
            Realign();
        ChildrenChanged();
        return out;
    }
    return nullptr;
}

// Children are removed last to first and detached before deletion; the whole client is repainted
// once at the end.
void WinControl::DestroyChildren() {
    while (!children_.empty()) {
        std::unique_ptr<Control> c = std::move(children_.back());
        children_.pop_back();
        ForgetChild(c.get());
        c->parent_ = nullptr;
        c.reset();
    }
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Out-of-range or equal indexes do nothing; to is the index after removing from, so the moved
// child ends exactly at to.
void WinControl::MoveChild(int from, int to) {
    const int n = ChildCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::unique_ptr<Control> c = std::move(children_[static_cast<size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + to, std::move(c));
    RestackChildWindows();
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, FALSE);
}

int WinControl::IndexOf(const Control* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

// Only a root changes scale, and only to a positive DPI that differs from the current one.
void WinControl::SetDpi(int dpi) {
    if (parent_ || dpi <= 0 || dpi == scale_.dpi)
        return;
    const Scale old = scale_;
    scale_ = Scale(dpi);
    Rescale(old);
    ScaleChanged();
}

void WinControl::TakeFontAtScale() {
    // A native control shows the font it was given; one that came from the
    // shared font cache is swapped for the same font at the new scale.
    HWND h = Handle();
    if (!h)
        return;
    auto current = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    if (!current)
        return;
    // The font is replaced only when the cache gives a different handle, so fonts not from the
    // cache are left alone.
    HFONT scaled = FontAtScale(current, PageScale());
    if (scaled && scaled != current)
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(scaled), TRUE);
}

void WinControl::Rescale(const Scale& old) {
    // Children first take their new bounds with alignment held, then each
    // container realigns once.
    const Scale& now = PageScale();
    // With alignment suspended, the SetBounds calls below do not realign once per child;
    // EnableAlign realigns once at the end.
    DisableAlign();
    for (auto& child : children_) {
        Control* c = child.get();
        const RECT b = c->bounds_;
        // Each edge is converted from the old scale separately and the size taken as the
        // difference, so neighbouring edges stay shared after rounding.
        const int left = now.From(old, b.left), top = now.From(old, b.top);
        auto* w = c->IsWindowed() ? static_cast<WinControl*>(c) : nullptr;
        // A container's own children are converted before it realigns them.
        if (w)
            w->DisableAlign();
        c->SetBounds(left, top, now.From(old, b.right) - left, now.From(old, b.bottom) - top);
        if (w) {
            // Grandchildren are converted from the same old scale, since the whole tree shared it.
            w->Rescale(old);
            w->EnableAlign();
        } else {
            c->ScaleChanged();
        }
    }
    // A root skips this: SetDpi calls ScaleChanged itself after Rescale.
    if (parent_) {
        TakeFontAtScale();
        ScaleChanged();
    }
    EnableAlign();
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Suspensions nest as a counter; only the call that brings it to zero realigns, and a call at zero
// does nothing.
void WinControl::EnableAlign() {
    if (alignSuspended_ > 0 && --alignSuspended_ == 0)
        Realign();
}

RECT WinControl::AlignArea() {
    return ClientArea();
}

// Before the window exists the client area is taken from the stored bounds.
RECT WinControl::ClientArea() const {
    if (Handle()) {
        RECT r;
        GetClientRect(Handle(), &r);
        return r;
    }
    return ClientRect();
}

// A suspended or running alignment skips the call; EnableAlign catches up when the suspension
// ends.
void WinControl::Realign() {
    if (alignSuspended_ > 0 || aligning_)
        return;
    std::vector<AlignItem> items;
    std::vector<Control*> aligned;
    for (auto& c : children_)
        if (c->GetAlign() != Align::None) {
            items.push_back(AlignItem{c->GetAlign(), c->BoundsRect(), c->Visible()});
            aligned.push_back(c.get());
        }
    if (items.empty())
        return;
    // AlignItems places the aligned children in list order inside AlignArea; hidden ones take part
    // in the list but keep their bounds.
    AlignItems(AlignArea(), items);
    // aligning_ stops each child's SetBounds from starting another Realign on this window.
    aligning_ = true;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].visible)
            continue;
        const RECT& b = items[i].bounds;
        aligned[i]->SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    aligning_ = false;
}

void WinControl::SetColor(int32_t stored) {
    if (stored == color_)
        return;
    color_ = stored;
    Invalidate();
}

// dx is old minus new, so scrolling from 0 to 30 gives dx = -30 and moves the content 30 pixels
// left.
void WinControl::SetScrollOffset(POINT offset) {
    const int dx = scroll_.x - offset.x, dy = scroll_.y - offset.y;
    if (dx == 0 && dy == 0)
        return;
    scroll_ = offset;
    if (Handle()) {
        // Windowless children need no moving: they are painted at bounds minus scroll on the
        // repaint this scroll asks for.
        ScrollWindowEx(Handle(), dx, dy, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE);
        // Child windows were moved by the platform to where they belong.
    }
}

// The point is moved into content coordinates, and children are tried from last to first so the
// topmost wins. Windowed children are skipped because they get their own mouse messages, and
// HitTest gets child-local coordinates.
Control* WinControl::ControlAt(POINT client, bool includeDisabled) {
    const POINT p{client.x + scroll_.x, client.y + scroll_.y};
    for (size_t i = children_.size(); i-- > 0;) {
        Control* c = children_[i].get();
        if (c->IsWindowed() || !c->Visible() || (!includeDisabled && !c->Enabled()))
            continue;
        if (PtInRect(&c->bounds_, p) && c->HitTest(p.x - c->bounds_.left, p.y - c->bounds_.top))
            return c;
    }
    return this;
}

void WinControl::PlaceWindow() {
    if (!Handle())
        return;
    POINT ps = parent_ ? parent_->scroll_ : POINT{0, 0};
    // The window goes to the bounds minus the parent's scroll, the same place CreateWindowNow
    // used.
    SetWindowPos(Handle(), nullptr, Left() - ps.x, Top() - ps.y, Width(), Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// With a window, the move is handed to the system and the resulting WM_SIZE realigns; without one,
// only a size change realigns and calls Resized.
void WinControl::BoundsChanged(const RECT& old) {
    if (Handle()) {
        PlaceWindow();
    } else if (old.right - old.left != Width() || old.bottom - old.top != Height()) {
        Realign();
        Resized();
    }
}

void WinControl::VisibleChanged() {
    if (!Handle())
        return;
    const bool child = (GetWindowLongW(Handle(), GWL_STYLE) & WS_CHILD) != 0;
    // A child is shown without activation; a top-level window is shown normally.
    ShowWindow(Handle(), Visible() ? (child ? SW_SHOWNA : SW_SHOW) : SW_HIDE);
}

void WinControl::EnabledChanged() {
    if (Handle())
        EnableWindow(Handle(), Enabled() ? TRUE : FALSE);
}

void WinControl::ParentChanged() {}

namespace {
// When set, new timers run on this clock instead of system timers; each timer keeps the clock it
// started with.
TimerClock* g_timerClock = nullptr;
} // namespace

void SetTimerClock(TimerClock* clock) {
    g_timerClock = clock;
}

TimerClock* CurrentTimerClock() {
    return g_timerClock;
}

// After wrapping past the largest id the counter resumes at 0x4F00 rather than 0, the value
// returned for failure. A timer that fails to start is not recorded.
unsigned WinControl::StartHostTimer(Control* owner, unsigned ms, std::function<void()> callback) {
    if (!Handle())
        return 0;
    unsigned id = nextTimerId_++;
    if (nextTimerId_ == 0)
        nextTimerId_ = 0x4F00;
    if (g_timerClock ? !g_timerClock->Start(Handle(), id, ms)
                     : !SetTimer(Handle(), id, ms, nullptr))
        return 0;
    timers_[id] = Timer{owner, std::move(callback), g_timerClock, Handle()};
    return id;
}

// A system timer is killed only while the window exists; with no window it is already gone.
void WinControl::KillHostTimer(unsigned id, const Timer& timer) {
    if (timer.clock)
        timer.clock->Stop(timer.window, id);
    else if (Handle())
        KillTimer(Handle(), id);
}

void WinControl::StopHostTimer(unsigned id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    KillHostTimer(id, it->second);
    timers_.erase(it);
}

void WinControl::StopTimersOf(const Control* owner) {
    // erase returns the next iterator, so the map can be cut while it is walked.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner == owner) {
            KillHostTimer(it->first, it->second);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void WinControl::HandleDestroyed() {
    // The system's timers end with the window; another clock's are stopped.
    for (const auto& [id, timer] : timers_)
        if (timer.clock)
            timer.clock->Stop(timer.window, id);
    timers_.clear();
    // Pressed, mouse tracking and hover state of this window are reset with it, and the back
    // buffer is freed until the next paint.
    pressed_ = nullptr;
    trackingLeave_ = false;
    if (Control* hovered = HoveredControl(); hovered && hovered->Host() == this)
        detail::DropHover(hovered);
    backBuffer_.Release();
}

// ---------------------------------------------------------------- painting

void WinControl::PaintBackground(const Canvas& canvas) {
    // Only the clipped area is filled, as RenderClient paints no more than the clip.
    SetDCBrushColor(canvas.dc, ResolveColor(color_));
    RECT r = canvas.clip;
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Children paint in list order, each on top of the previous. The viewport origin is moved to the
// child's corner and the clip cut to its visible part, so Paint works in the child's own
// coordinates; SaveDC and RestoreDC undo both for the next child.
void WinControl::RenderClient(const Canvas& canvas) {
    HDC dc = canvas.dc;
    PaintBackground(canvas);
    for (auto& child : children_) {
        Control* c = child.get();
        if (c->IsWindowed() || !c->Visible())
            continue;
        RECT b = Shifted(c->bounds_, -scroll_.x, -scroll_.y);
        RECT inter;
        if (!IntersectRect(&inter, &b, &canvas.clip))
            continue;
        Canvas cc = canvas;
        cc.origin = POINT{canvas.origin.x + b.left, canvas.origin.y + b.top};
        cc.clip = Shifted(inter, -b.left, -b.top);
        int saved = SaveDC(dc);
        SetViewportOrgEx(dc, cc.origin.x, cc.origin.y, nullptr);
        IntersectClipRect(dc, cc.clip.left, cc.clip.top, cc.clip.right, cc.clip.bottom);
        c->Paint(cc);
        if (c == KeyboardControl())
            DrawFocusFrame(dc, c->ClientRect(), std::max(1, c->PageScale().ToDevice(2)));
        RestoreDC(dc, saved);
    }
    // The overlay is drawn last, over every windowless child.
    PaintOverlay(canvas);
}

void WinControl::PaintClient(HDC target, const RECT& area) {
    RECT client;
    GetClientRect(Handle(), &client);
    RECT r;
    if (!IntersectRect(&r, &area, &client))
        return;
    // The buffer always covers the whole client area, but only r is rendered and copied to the
    // target.
    if (!backBuffer_.Resize(client.right, client.bottom)) {
        // No buffer to be had: the background colour at least.
        SetDCBrushColor(target, ResolveColor(color_));
        FillRect(target, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }
    Canvas c;
    c.dc = backBuffer_.Dc();
    c.surface = &backBuffer_;
    c.clip = r;
    c.designView = DesignView();
    int saved = SaveDC(c.dc);
    IntersectClipRect(c.dc, r.left, r.top, r.right, r.bottom);
    RenderClient(c);
    RestoreDC(c.dc, saved);
    BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, c.dc, r.left, r.top, SRCCOPY);
}

LRESULT WinControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        // Native controls paint themselves through the default handling.
        if (!IsNative()) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Handle(), &ps);
            if (dc)
                PaintClient(dc, ps.rcPaint);
            EndPaint(Handle(), &ps);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (!IsNative()) {
            // Only the part the DC lets through is rendered: a themed native
            // child asks for its parent's background under itself alone,
            // and rendering the whole client for each would cost a page's
            // worth of drawing per child.
            RECT client, box;
            GetClientRect(Handle(), &client);
            HDC dc = reinterpret_cast<HDC>(wp);
            const int kind = GetClipBox(dc, &box);
            if (kind == NULLREGION)
                return 0;
            // When the clip box cannot be read, the whole client area is rendered.
            if (kind != ERROR && !IntersectRect(&client, &client, &box))
                return 0;
            PaintClient(dc, client);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids a flash, since painting fills every pixel
        // anyway.
        if (!IsNative())
            return 1;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus frame of a windowless child shows only while this
        // window has the focus.
        if (g_keyboardControl && g_keyboardControl->Host() == this)
            g_keyboardControl->Invalidate();
        break;
    case WM_SIZE:
        if (!creating_) {
            // Creation skips this; CreateWindowNow realigns once the window is made.
            Realign();
            Resized();
            if (!IsNative())
                ::InvalidateRect(Handle(), nullptr, FALSE);
        }
        break;
    case WM_DPICHANGED:
        if (!parent_) {
            // Moved to a monitor of another scale, or the scale changed:
            // the platform suggests the new window rectangle.
            SetDpi(HIWORD(wp));
            if (const auto* r = reinterpret_cast<const RECT*>(lp))
                SetWindowPos(Handle(), nullptr, r->left, r->top, r->right - r->left,
                             r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (!parent_ && !(GetWindowLongW(Handle(), GWL_STYLE) & WS_CHILD)) {
            // A top-level window moved or sized by the user: keep bounds.
            RECT wr;
            GetWindowRect(Handle(), &wr);
            // Set directly, not through SetBounds, so the move is not sent back to the window a
            // second time.
            bounds_ = wr;
        }
        break;
    case WM_TIMER: {
        auto it = timers_.find(static_cast<unsigned>(wp));
        if (it != timers_.end()) {
            // The callback is copied before it runs, so it can stop its own timer and erase the
            // map entry without destroying the function being called.
            std::function<void()> cb = it->second.callback;
            cb();
            return 0;
        }
        break;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wp) == Handle() && LOWORD(lp) == HTCLIENT) {
            POINT pt;
            GetCursorPos(&pt);
            ::ScreenToClient(Handle(), &pt);
            Control* c = ControlAt(pt, false);
            // A cursor number of 0 means none: a child without one falls back to this window's,
            // and with neither the default handling sets the cursor.
            int number = c->Cursor();
            if (number == 0 && c != this)
                number = Cursor();
            if (number != 0) {
                ::SetCursor(static_cast<HCURSOR>(CursorHandle(number)));
                return TRUE;
            }
        }
        break;
    case WM_CONTEXTMENU: {
        POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        Control* target = this;
        // (-1,-1) marks a menu opened from the keyboard; then this window gets it, at the mouse
        // position.
        if (screen.x != -1 || screen.y != -1) {
            POINT client = screen;
            ::ScreenToClient(Handle(), &client);
            target = ControlAt(client, false);
        } else {
            GetCursorPos(&screen);
        }
        // A child without a handler passes the menu to this window.
        if (target != this && !target->OnContextMenu)
            target = this;
        if (target->OnContextMenu) {
            target->DoContextMenu(screen);
            return 0;
        }
        break;
    }
    default:
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL &&
            msg != WM_MOUSEHWHEEL) {
            // The handlers may delete this window; an expired token means nothing of the object
            // may be touched, so the message ends here.
            std::weak_ptr<char> self = LifeToken();
            HandleMouse(msg, wp, lp);
            if (self.expired())
                return 0;
        } else if (msg == WM_MOUSELEAVE || msg == WM_CAPTURECHANGED) {
            std::weak_ptr<char> self = LifeToken();
            HandleMouse(msg, wp, lp);
            if (self.expired())
                return 0;
        }
        break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

} // namespace orv::win
