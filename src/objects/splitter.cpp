/*
 * Provides a splitter bar that resizes the visible sibling aligned to the same edge and touching
 * its inner side. A left-button press finds that neighbour, records its start size and the pointer
 * position in parent coordinates, and works out the largest size it may take from the room the
 * client-aligned controls have now. Each mouse move turns the pointer offset into a clamped size.
 * In Update style that size is applied at once; in Line and Pattern styles an inverted bar is
 * drawn on the parent's window. On release the final size is applied and the drag state
 * (dragging_, neighbour_, feedbackShown_) is cleared.
 */
#include "objects/containers.h"

#include <algorithm>

namespace orv::objects {

namespace {

constexpr int kDefaultWidth = 5;
constexpr int kHSplitCursor = -14, kVSplitCursor = -15;

// With kNone no bar is drawn and nothing is resized live, so the neighbour changes only when the
// button is released.
enum ResizeStyle : uint8_t { kNone = 0, kLine, kUpdate, kPattern };

// A stored style beyond the table counts as the default, Pattern.
uint8_t StyleOf(const model::SplitterProps& p) {
    // A stored 7, for instance, is drawn and handled as kPattern.
    return p.ResizeStyle <= kPattern ? p.ResizeStyle : uint8_t{kPattern};
}

// An 8 x 8 checker brush for the hatched drag bar.
HBRUSH CheckerBrush() {
    static const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
    if (!bmp)
        return nullptr;
    // Returns null when either GDI object cannot be made; ShowFeedback then uses the stock gray
    // brush.
    HBRUSH b = CreatePatternBrush(bmp);
    DeleteObject(bmp);
    return b;
}

} // namespace

TAuSplitter::TAuSplitter(TAuObject& record) : TAuKind(record) {
    // A positive height already set is kept, otherwise the bar starts 100 high.
    SetSize(kDefaultWidth, Height() > 0 ? Height() : 100);
    SetAlign(win::Align::Left);
    SetCursor(kHSplitCursor);
}

TAuSplitter::~TAuSplitter() {
    // A bar still inverted on the parent's window is erased before the object goes.
    if (dragging_)
        ShowFeedback(false);
}

void TAuSplitter::StoreNewObjectDefaults(TAuObject& record) {
    record.Align = static_cast<uint8_t>(GetAlign());
    int cursor = Cursor();
    // Only the default horizontal cursor is swapped for top or bottom alignment; any other cursor
    // is stored as it is.
    if (cursor == kHSplitCursor && !Horizontal())
        cursor = kVSplitCursor;
    record.Cursor = static_cast<int16_t>(cursor);
}

void TAuSplitter::PropertiesChanged() {
    Invalidate();
}

bool TAuSplitter::Horizontal() const {
    // True for every alignment except Top and Bottom, including None and Client, and means the bar
    // moves along x.
    return GetAlign() != win::Align::Top && GetAlign() != win::Align::Bottom;
}

void TAuSplitter::Paint(const win::Canvas& canvas) {
    HDC dc = canvas.dc;
    RECT r = ClientRect();
    SetDCBrushColor(dc, win::ResolveColor(Props().Color));
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    if (Props().Beveled) {
        RECT b = r;
        DrawEdge(dc, &b, BDR_RAISEDINNER, BF_RECT);
    }
    if (canvas.designView)
        win::DrawDesignOutline(dc, r);
}

// Returns the first visible sibling with the same alignment whose outer edge meets this bar's
// inner edge. For example, a left-aligned bar at left 120 picks a left-aligned panel whose right
// is 120. Returns null without a parent, or for None and Client alignment.
win::Control* TAuSplitter::FindNeighbour() {
    win::WinControl* p = Parent();
    if (!p || GetAlign() == win::Align::None || GetAlign() == win::Align::Client)
        return nullptr;
    const RECT me = BoundsRect();
    for (int i = 0; i < p->ChildCount(); ++i) {
        win::Control& c = p->Child(i);
        if (&c == this || !c.Visible() || c.GetAlign() != GetAlign())
            continue;
        const RECT b = c.BoundsRect();
        bool touches = false;
        switch (GetAlign()) {
        case win::Align::Left:
            touches = b.right == me.left;
            break;
        case win::Align::Right:
            touches = b.left == me.right;
            break;
        case win::Align::Top:
            touches = b.bottom == me.top;
            break;
        case win::Align::Bottom:
            touches = b.top == me.bottom;
            break;
        default:
            break;
        }
        if (touches)
            return &c;
    }
    return nullptr;
}

int TAuSplitter::NewSize(int size) const {
    const model::SplitterProps& props = Record()->As<model::SplitterProps>();
    // MinSize is scaled to device units and is at least 1.
    const int minSize = std::max<int32_t>(PageScale().ToDevice(props.MinSize), 1);
    if (size < minSize)
        size = props.AutoSnap ? 0 : minSize;
    // Example: with minSize 30 and maxSize_ 200, a size of 20 gives 0 with AutoSnap or 30 without,
    // and 250 gives 200. A negative maxSize_ counts as 0.
    return std::clamp(size, 0, std::max(maxSize_, 0));
}

void TAuSplitter::DoMouseDown(const win::MouseArgs& args) {
    TAuKind::DoMouseDown(args);
    // The base handler runs first for every press. Only a left press starts a drag, and not in
    // design view, when disabled, or while a drag is already running.
    if (args.button != win::MouseButton::Left || DesignView() || !Enabled() || dragging_)
        return;
    neighbour_ = FindNeighbour();
    if (!neighbour_)
        return;
    win::WinControl* p = Parent();
    // Room the neighbour may take: what the client-aligned controls have now.
    std::vector<win::AlignItem> items;
    for (int i = 0; i < p->ChildCount(); ++i) {
        win::Control& c = p->Child(i);
        if (c.GetAlign() != win::Align::Client)
            items.push_back(win::AlignItem{c.GetAlign(), c.BoundsRect(), c.Visible()});
    }
    // Items include the neighbour and the bar at their current bounds, so rest is the area left
    // for client-aligned controls.
    const RECT rest = win::AlignItems(p->AlignArea(), items);
    const int free =
        std::max<LONG>(Horizontal() ? rest.right - rest.left : rest.bottom - rest.top, 0);
    startSize_ = Horizontal() ? neighbour_->Width() : neighbour_->Height();
    // Example: neighbour 150 wide, 300 free and MinSize 40 give 410, so the client area keeps at
    // least MinSize.
    maxSize_ = startSize_ +
               std::max(free - std::max<int32_t>(PageScale().ToDevice(Props().MinSize), 0), 0);
    downPos_ = Horizontal() ? args.x + Left() : args.y + Top();
    newSize_ = startSize_;
    dragging_ = true;
    if (StyleOf(Props()) == kLine || StyleOf(Props()) == kPattern)
        ShowFeedback(true);
}

void TAuSplitter::DoMouseMove(const win::MouseArgs& args) {
    TAuKind::DoMouseMove(args);
    if (!dragging_)
        return;
    const int pos = Horizontal() ? args.x + Left() : args.y + Top();
    // Left and Top neighbours grow as the pointer moves away from them, Right and Bottom ones
    // shrink. For example, a right-aligned start of 200 with the pointer 30 to the right gives
    // 170.
    const bool growsWithPointer = GetAlign() == win::Align::Left || GetAlign() == win::Align::Top;
    const int delta = pos - downPos_;
    const int size = NewSize(startSize_ + (growsWithPointer ? delta : -delta));
    if (size == newSize_)
        return;
    // The old bar is erased with the old rectangle before newSize_ changes, then drawn again at
    // the new place, because ShowFeedback computes its rectangle from newSize_.
    const bool feedback = feedbackShown_;
    if (feedback)
        ShowFeedback(false);
    newSize_ = size;
    if (StyleOf(Props()) == kUpdate) {
        // Live: the pointer position is measured in the parent, which does
        // not move, so each step is taken from the start.
        ApplySize(newSize_);
    }
    if (feedback)
        ShowFeedback(true);
}

void TAuSplitter::DoMouseUp(const win::MouseArgs& args) {
    if (dragging_ && args.button == win::MouseButton::Left)
        EndDrag(true);
    TAuKind::DoMouseUp(args);
}

// With apply false the bar is only erased and the drag forgotten. In Update style the size is
// normally applied already, so the comparison skips a second resize.
void TAuSplitter::EndDrag(bool apply) {
    ShowFeedback(false);
    if (apply && neighbour_) {
        const int now = Horizontal() ? neighbour_->Width() : neighbour_->Height();
        if (newSize_ != now)
            ApplySize(newSize_);
    }
    dragging_ = false;
    neighbour_ = nullptr;
}

// Only the dimension along the drag changes; the other is kept.
void TAuSplitter::ApplySize(int size) {
    if (!neighbour_)
        return;
    if (Horizontal())
        neighbour_->SetSize(size, neighbour_->Height());
    else
        neighbour_->SetSize(neighbour_->Width(), size);
}

// Returns at once when the state already matches, so a second call never inverts twice. Without a
// parent window or neighbour it returns, leaving feedbackShown_ unchanged.
void TAuSplitter::ShowFeedback(bool on) {
    if (on == feedbackShown_)
        return;
    win::WinControl* p = Parent();
    if (!p || !p->Handle() || !neighbour_)
        return;
    if (on) {
        // Where the bar would be with the neighbour at the new size.
        RECT nb = neighbour_->BoundsRect();
        RECT r = BoundsRect();
        const int w = Width(), h = Height();
        switch (GetAlign()) {
        case win::Align::Left:
            // Example: neighbour left 0 and newSize_ 180 put the bar from 180 to 180 plus its
            // width.
            r.left = nb.left + newSize_, r.right = r.left + w;
            break;
        case win::Align::Right:
            r.right = nb.right - newSize_, r.left = r.right - w;
            break;
        case win::Align::Top:
            r.top = nb.top + newSize_, r.bottom = r.top + h;
            break;
        case win::Align::Bottom:
            r.bottom = nb.bottom - newSize_, r.top = r.bottom - h;
            break;
        default:
            break;
        }
        if (StyleOf(Props()) == kLine) {
            // A two-pixel line in the middle of the bar.
            if (Horizontal())
                r.left += std::max(w / 2 - 1, 0), r.right = r.left + 2;
            else
                r.top += std::max(h / 2 - 1, 0), r.bottom = r.top + 2;
        }
        const POINT s = p->ScrollOffset();
        // Bounds are shifted by the parent's scroll offset to match the window's own drawing
        // coordinates.
        OffsetRect(&r, -s.x, -s.y);
        // Kept so that erasing inverts exactly the rectangle that was drawn, even after newSize_
        // has moved on.
        feedbackRect_ = r;
    }
    // Inverting twice restores the pixels, so the same call draws and erases.
    HDC dc = GetDCEx(p->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (dc) {
        HBRUSH brush = StyleOf(Props()) == kPattern ? CheckerBrush() : nullptr;
        // Stock objects need no deleting; only the checker brush made here is freed.
        HGDIOBJ old = SelectObject(dc, brush ? brush : GetStockObject(GRAY_BRUSH));
        PatBlt(dc, feedbackRect_.left, feedbackRect_.top, feedbackRect_.right - feedbackRect_.left,
               feedbackRect_.bottom - feedbackRect_.top, PATINVERT);
        SelectObject(dc, old);
        if (brush)
            DeleteObject(brush);
        ReleaseDC(p->Handle(), dc);
    }
    feedbackShown_ = on;
}

} // namespace orv::objects
