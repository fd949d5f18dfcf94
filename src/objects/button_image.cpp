// ImageButton: a windowless speed button drawn from a picture and a font
// per state, with five frame styles and radio grouping within its parent.
#include "objects/buttons.h"
#include "win/controls/textruns.h"
#include "win/interact.h"

#include <memory>

namespace orv::objects {

namespace {

using gfx::ButtonFace;
using gfx::ButtonState;

constexpr int kDefaultWidth = 97, kDefaultHeight = 25;
constexpr int kButtonPart = 1; // BP_PUSHBUTTON and TP_BUTTON

// Any face other than MouseDown, MouseOver or Disabled, including the normal one, draws
// NormalImage; FaceFont below follows the same mapping for fonts.
const model::TPicture& FacePicture(const model::ImageButtonProps& p, ButtonFace face) {
    switch (face) {
    case ButtonFace::MouseDown:
        return p.MouseDownImage;
    case ButtonFace::MouseOver:
        return p.MouseOverImage;
    case ButtonFace::Disabled:
        return p.DisabledImage;
    default:
        return p.NormalImage;
    }
}

const model::TFont& FaceFont(const model::ImageButtonProps& p, ButtonFace face) {
    switch (face) {
    case ButtonFace::MouseDown:
        return p.MouseDownFont;
    case ButtonFace::MouseOver:
        return p.MouseOverFont;
    case ButtonFace::Disabled:
        return p.DisabledFont;
    default:
        return p.NormalFont;
    }
}

// Turns a gfx rectangle into the platform RECT that the picture drawing and the clipped text
// output take.
RECT ToRect(const gfx::Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

} // namespace

// A button latches only inside a group: a stored Down with Group 0 still starts Up.
TAuImageButton::TAuImageButton(TAuObject& record) : TAuKind(record) {
    SetSize(kDefaultWidth, kDefaultHeight);
    down_ = Props().Group != 0 && Props().Down;
    state_ = down_ ? ButtonState::Latched : ButtonState::Up;
}

void TAuImageButton::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

// The editor may have changed Group or Down, so the latch is re-read. A button pressed at that
// moment keeps its pressed look until the press ends. The cached face pictures are dropped so the
// next Paint reloads them from the block.
void TAuImageButton::PropertiesChanged() {
    if (!Record())
        return;
    const model::ImageButtonProps& p = Props();
    down_ = p.Group != 0 && p.Down;
    if (down_)
        RaiseGroupSiblings();
    if (!dragging_)
        state_ = down_ ? ButtonState::Latched : ButtonState::Up;
    for (KindPicture& pic : pictures_)
        pic.Reset();
    Invalidate();
}

// Disabled overrides every other state, whatever state_ holds.
ButtonState TAuImageButton::State() const {
    return Enabled() ? state_ : ButtonState::Disabled;
}

bool TAuImageButton::PointerInside() const {
    return Enabled() && IsHovered();
}

// Outside a group every request becomes "up". Example: Group 2, AllowAllUp false, button down,
// SetDown(false): the test fails and the button stays latched, though its look is still refreshed.
void TAuImageButton::SetDown(bool down) {
    if (!Record())
        return;
    model::ImageButtonProps& p = Props();
    if (p.Group == 0)
        down = false;
    // A latched button is raised only where the group allows none down.
    if (down != down_ && (down || p.AllowAllUp)) {
        down_ = down;
        p.Down = down;
        if (down)
            RaiseGroupSiblings();
    }
    if (!dragging_)
        state_ = down_ ? ButtonState::Latched : ButtonState::Up;
    Invalidate();
}

// Only direct children of the same parent count, and only those with the same nonzero Group.
// Siblings are lowered directly, not through SetDown, so AllowAllUp is not consulted and no
// further raising follows.
void TAuImageButton::RaiseGroupSiblings() {
    win::WinControl* parent = Parent();
    if (!parent || !Record() || Props().Group == 0)
        return;
    const int32_t group = Props().Group;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        auto* other = dynamic_cast<TAuImageButton*>(&parent->Child(i));
        if (!other || other == this || !other->Record() || !other->down_ ||
            other->Props().Group != group)
            continue;
        other->down_ = false;
        other->Props().Down = false;
        if (!other->dragging_)
            other->state_ = ButtonState::Up;
        other->Invalidate();
    }
}

void TAuImageButton::ParentChanged() {
    // A button that arrives latched raises the latched one of its group.
    if (down_)
        RaiseGroupSiblings();
}

void TAuImageButton::EnabledChanged() {
    // Enabled again, a button is latched when it is down in its group.
    dragging_ = false;
    state_ = down_ ? ButtonState::Latched : ButtonState::Up;
    Invalidate();
}

void TAuImageButton::SetCaption(const std::string& text) {
    Props().Caption = text;
    Invalidate();
}

// Empty unless the button is latched; otherwise the single SelectActions list of its block.
std::vector<model::TAuActions> TAuImageButton::SelectedActionLists() const {
    if (!Record() || !down_)
        return {};
    return {Record()->As<model::ImageButtonProps>().Actions.SelectActions};
}

// ------------------------------------------------------------------- mouse

void TAuImageButton::DoMouseDown(const win::MouseArgs& args) {
    // Only a left press on an enabled button outside the design view starts a press. An already
    // latched button keeps its latched look instead of showing Down.
    if (args.button == win::MouseButton::Left && Enabled() && !DesignView()) {
        if (!down_)
            state_ = ButtonState::Down;
        dragging_ = true;
        Invalidate();
    }
    TAuKind::DoMouseDown(args);
}

void TAuImageButton::DoMouseMove(const win::MouseArgs& args) {
    if (dragging_) {
        if (!(args.keys & MK_LBUTTON)) {
            // The release went elsewhere (a window an event opened took the
            // pointer): the press is over.
            CancelPress();
        } else {
            // The pointer is tested in client coordinates, right and bottom edges excluded: with
            // width 97, x = 97 is outside and shows Up.
            const bool inside = args.x >= 0 && args.x < Width() && args.y >= 0 && args.y < Height();
            const ButtonState want =
                down_ ? ButtonState::Latched : (inside ? ButtonState::Down : ButtonState::Up);
            if (want != state_) {
                state_ = want;
                Invalidate();
            }
        }
    }
    TAuKind::DoMouseMove(args);
}

void TAuImageButton::DoMouseUp(const win::MouseArgs& args) {
    // A release on the button has clicked it already (and finished the
    // press); this is a release elsewhere.
    if (dragging_ && args.button == win::MouseButton::Left)
        FinishPress(false);
    TAuKind::DoMouseUp(args);
}

// dragging_ is cleared first so that SetDown, when it toggles a grouped button, also sets state_.
// An ungrouped button only returns to Up.
void TAuImageButton::FinishPress(bool clicked) {
    dragging_ = false;
    if (clicked && Record() && Props().Group != 0)
        SetDown(!down_);
    state_ = down_ ? ButtonState::Latched : ButtonState::Up;
    Invalidate();
}

void TAuImageButton::CancelPress() {
    FinishPress(false);
}

// The press is finished before the group check, so down_ already reflects the toggle. The weak
// token expires if the OnSelect actions destroy this button; the method then returns without
// touching its members.
void TAuImageButton::DoClick() {
    if (dragging_)
        FinishPress(true);
    if (Record() && Props().Group != 0 && down_) {
        if (TAuPageHost* sink = SinkOf(*this)) {
            std::weak_ptr<char> life = LifeToken();
            sink->ObjectSelectActions(*this, Props().Actions.OnSelect);
            if (life.expired())
                return;
        }
    }
    TAuKind::DoClick();
}

// Both crossings repaint so that the face follows the pointer.
void TAuImageButton::DoMouseEnter() {
    Invalidate(); // the mouse-over face
    TAuKind::DoMouseEnter();
}

void TAuImageButton::DoMouseLeave() {
    Invalidate();
    TAuKind::DoMouseLeave();
}

// ---------------------------------------------------------------- painting

void TAuImageButton::Paint(const win::Canvas& canvas) {
    if (!Record())
        return;
    HDC dc = canvas.dc;
    const RECT client = ClientRect();
    const model::ImageButtonProps& p = Props();
    // State and hover are taken once, so the frame, picture and caption all agree on one face.
    const ButtonState state = State();
    const bool inside = PointerInside();
    // Themes are only tried when the hosting window has a handle; without one the classic frame
    // plan is used.
    win::WinControl* host = Host();
    const HWND hwnd = host ? host->Handle() : nullptr;

    // The frame.
    gfx::ImageButtonFrame frame =
        gfx::PlanImageButtonFrame(p.ButtonStyle, hwnd && win::theme::Active(), state, inside);
    RECT area = client;
    // If the themed drawing fails, the frame is planned again with themes off. area then stays the
    // whole client rectangle, and the classic switch below draws the frame.
    if (frame.kind == gfx::ImageButtonFrame::Kind::Themed) {
        // Windowless: the parent's background is in the buffer already.
        RECT content = client;
        if (win::theme::DrawElement(hwnd, dc, frame.toolbar ? L"TOOLBAR" : L"BUTTON", kButtonPart,
                                    frame.themeState, client, &content, false))
            area = content;
        else
            frame = gfx::PlanImageButtonFrame(p.ButtonStyle, false, state, inside);
    }
    switch (frame.kind) {
    case gfx::ImageButtonFrame::Kind::PushButton: {
        RECT f = client;
        DrawFrameControl(dc, &f, DFC_BUTTON, DFCS_BUTTONPUSH | (frame.pushed ? DFCS_PUSHED : 0));
        break;
    }
    case gfx::ImageButtonFrame::Kind::FlatEdge: {
        RECT f = client;
        DrawEdge(dc, &f, frame.pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        break;
    }
    case gfx::ImageButtonFrame::Kind::FaceFill:
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        break;
    default:
        break;
    }
    // r may be only part of d. Offsetting by r's distance from d keeps the checker aligned to the
    // inset rectangle across partial repaints.
    if (frame.dither) {
        RECT d = client;
        InflateRect(&d, -frame.ditherInset, -frame.ditherInset);
        // The masks keep just the colour bytes of the system colours.
        const gfx::ColorRef face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
        const gfx::ColorRef light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
        canvas.EditPixels(d, [&](gfx::Image& pixels, const gfx::Rect& r) {
            // The pattern starts at the button's top-left.
            gfx::FillChecker(pixels, r, r.left - d.left, r.top - d.top, face, light);
        });
    }

    // Picture and caption of the state's face.
    const ButtonFace face = gfx::FaceOf(state, inside);
    const auto slot = [](ButtonFace f) { return static_cast<size_t>(f); };
    // pictures_ caches one picture per face slot. Whether the face's own picture is usable
    // decides, through PictureFaceOf, which face's picture is drawn; when that is another face,
    // its slot is refreshed as well.
    const bool own = pictures_[slot(face)].Update(FacePicture(p, face), true);
    const ButtonFace pictureFace = gfx::PictureFaceOf(face, own);
    KindPicture& picture = pictures_[slot(pictureFace)];
    if (pictureFace != face)
        picture.Update(FacePicture(p, pictureFace), true);
    const model::TFont& font = FaceFont(p, face);
    // The previous font is restored after the caption is drawn, so the shared DC is left as it was
    // found.
    HGDIOBJ oldFont = SelectObject(dc, win::FontHandle(font, PageScale()));
    const std::wstring text = win::Widen(p.Caption);
    SIZE extent{0, 0};
    if (!text.empty())
        extent = win::TextExtentFallback(dc, text);
    // The picture's size, margin, spacing and slide are page units (a
    // negative margin or spacing keeps its meaning).
    const win::Scale& scale = PageScale();
    // Sizes and offsets are turned into device pixels, but negative margin and spacing pass
    // unscaled. At 150 %, a margin of 4 becomes 6, while -1 stays -1.
    const gfx::GlyphPlacement g =
        gfx::PlaceGlyph(p.ImageLayout, gfx::Rect{area.left, area.top, area.right, area.bottom},
                        picture.Empty() ? 0 : scale.ToDevice(picture.Width()),
                        picture.Empty() ? 0 : scale.ToDevice(picture.Height()), extent.cx,
                        extent.cy, p.Margin < 0 ? p.Margin : scale.ToDevice(p.Margin),
                        p.Spacing < 0 ? p.Spacing : scale.ToDevice(p.Spacing),
                        scale.ToDevice(gfx::SlideOffset(p.DownSlide, state)));
    // Nothing is drawn when there is no picture or when the placement leaves it no room.
    if (!picture.Empty() && !g.picture.Empty())
        picture.Draw(dc, ToRect(g.picture), scale);
    if (!text.empty() && !g.textClip.Empty()) {
        // Background mode and text colour are set only for the caption and put back afterwards.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = SetTextColor(dc, win::FontColor(font));
        const RECT clip = ToRect(g.textClip);
        win::TextOutFallback(dc, g.textX, g.textY, text, ETO_CLIPPED, &clip);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    SelectObject(dc, oldFont);
    // The outline is drawn last, so it sits on top of the frame, picture and caption.
    if (canvas.designView)
        win::DrawDesignOutline(dc, client);
}

} // namespace orv::objects
