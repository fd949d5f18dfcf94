/*
 * Draws the Shape, Balloon, Note and FadeButton objects and fades their opacity. A property or
 * size change only calls Changed, which marks the image dirty and invalidates. The next Paint runs
 * Redraw, which draws the kind once at Width x Height into the alpha image, and then blends it.
 * The fade level is stepped by a timer every kTickMs, and that timer exists only while the level
 * has somewhere to go. Every step goes through SetAlpha, which repaints only on a change. The
 * mouse handlers fade to the record's opacities, and action targets apply a deferred change once a
 * fade-out reports done.
 */
#include "objects/drawn.h"

#include "base/fsys.h"
#include "gfx/stretch.h"
#include "objects/inputs.h"
#include "win/controls/drawing.h"

#include <algorithm>
#include <memory>
#include <new>

namespace orv::objects {

namespace {

namespace dr = gfx::drawn;

// Starting sizes given by the constructors below: kSquare each way for Shape and Note, and kSquare
// wide by the height named here for Balloon and FadeButton.
constexpr int kSquare = 193, kBalloonHeight = 65, kButtonHeight = 49;
// Converted through PageScale().Length in TAuBalloon::ApplyMinSize, so the least size grows with
// the window's scale.
constexpr int kBalloonMin = 40; // page units

// out is emptied first, so every false return leaves it empty. An empty picture fails without
// decoding, and so does a decode that succeeds but yields an empty image. Only bad_alloc is caught
// here; other exceptions reach the caller.
bool DecodePicture(const model::TPicture& picture, gfx::Image& out) {
    out = gfx::Image{};
    if (picture.Empty())
        return false;
    try {
        return fx::DecodePictureGdi(picture, out) && !out.Empty();
    } catch (const std::bad_alloc&) {
        out = gfx::Image{};
        return false;
    }
}

} // namespace

// ------------------------------------------------------------ alpha image

TAlphaPngImage::TAlphaPngImage() {
    // The control cannot be sized below one pixel each way.
    SetMinSize(1, 1);
}

void TAlphaPngImage::SetSource(gfx::Image image) {
    image_.SetSource(std::move(image));
    Invalidate();
}

void TAlphaPngImage::RefreshImage() {
    image_.Refresh();
    Invalidate();
}

void TAlphaPngImage::SetAlpha(int percent) {
    // Repaints only when SetOpacity reports true, so a tick that leaves the level where it was
    // costs no paint.
    if (image_.SetOpacity(percent))
        Invalidate();
}

void TAlphaPngImage::Paint(const win::Canvas& canvas) {
    const RECT client = ClientRect();
    const gfx::Image& shown = image_.Shown();
    canvas.EditPixels(client, [&](gfx::Image& pixels, const gfx::Rect& r) {
        // What lies beyond a drawing cut to the size limit shows nothing.
        if (!shown.Empty() && image_.Opacity() > 0)
            gfx::DrawImage(pixels, r.left, r.top, shown, true);
        // PaintOver runs even when the image is empty or fully transparent, which keeps a
        // FadeButton's picture and caption visible at a face opacity of 0.
        PaintOver(pixels, r);
    });
    // The design outline goes on the DC after the pixel edit, so the image's opacity never dims
    // it.
    if (canvas.designView)
        win::DrawDesignOutline(canvas.dc, client);
}

// ------------------------------------------------------------ fade image

void TFadePngImage::ApplyFadeSettings(const model::TFadeSettings& s) {
    level_.SetFade(s.Fade);
    level_.SetSteps(s.FadeInStep, s.FadeOutStep);
    // Reset jumps the level straight to the stored Alpha with no fade. The timer then starts only
    // if that still leaves somewhere to go.
    level_.Reset(s.Alpha);
    SetAlpha(level_.Current());
    EnsureTimer();
}

void TFadePngImage::FadeTo(int value) {
    level_.FadeTo(value);
    SetAlpha(level_.Current());
    EnsureTimer();
}

void TFadePngImage::BeginFadeOut() {
    level_.BeginFadeOut();
    EnsureTimer();
}

bool TFadePngImage::Idle() const {
    // The timer keeps running while a deferred change is pending, even if the opacity has already
    // reached its target.
    return level_.Current() == level_.Target() && level_.Target() == level_.Requested() &&
           !level_.ChangePending();
}

void TFadePngImage::EnsureTimer() {
    // timer_ 0 means no timer, so repeated calls never start a second one.
    if (!timer_ && !Idle())
        timer_ = StartTimer(kTickMs, [this] { Tick(); });
}

void TFadePngImage::Tick() {
    // OnFadeDone runs before the idle check because the change it applies may start a new fade,
    // and that fade must keep the timer alive.
    const bool done = level_.Tick();
    SetAlpha(level_.Current());
    if (done && OnFadeDone)
        OnFadeDone();
    // A tick at rest changes nothing: the timer waits for the next fade.
    if (timer_ && Idle()) {
        StopTimer(timer_);
        timer_ = 0;
    }
}

void TFadePngImage::Paint(const win::Canvas& canvas) {
    // A fade asked for before the window existed starts here.
    EnsureTimer();
    TAlphaPngImage::Paint(canvas);
}

// ------------------------------------------------------------ drawn kinds

TAuDrawn::TAuDrawn(TAuObject& record) : TAuKind(record) {}

void TAuDrawn::StoreNewObjectDefaults(TAuObject& record) {
    // A new record stores the control's current size.
    record.Width = Width();
    record.Height = Height();
}

void TAuDrawn::PropertiesChanged() {
    // ApplyFadeSettings resets the opacity to the stored Alpha, and Changed then schedules a
    // redraw with the new properties.
    ApplyFadeSettings(Fade());
    Changed();
}

void TAuDrawn::Changed() {
    // Nothing is drawn here, so several changes before one paint cost a single Draw.
    dirty_ = true;
    Invalidate();
}

void TAuDrawn::Redraw() {
    if (!dirty_)
        return;
    // dirty_ is cleared before Draw. After a bad_alloc the empty image stays shown until the next
    // Changed, and Draw is not retried on every paint.
    dirty_ = false;
    gfx::Image out;
    try {
        Draw(out, Width(), Height());
    } catch (const std::bad_alloc&) {
        // No memory for the image: the object shows nothing rather than
        // failing every paint.
        out = gfx::Image{};
    }
    image_.SetSource(std::move(out));
}

void TAuDrawn::Paint(const win::Canvas& canvas) {
    Redraw();
    TFadePngImage::Paint(canvas);
}

void TAuDrawn::BoundsChanged(const RECT& old) {
    TFadePngImage::BoundsChanged(old);
    // Only a change of width or height redraws. For example, moving from 10,10,200,60 to
    // 30,10,220,60 keeps the width of 190 and the height of 50, so the image is reused.
    if (old.right - old.left != Width() || old.bottom - old.top != Height())
        Changed();
}

void TAuDrawn::DoMouseEnter() {
    // A disabled control neither marks the hover nor fades, but the base handler still runs.
    if (Enabled()) {
        over_ = true;
        if (Fade().MouseAlphaEnabled)
            TFadePngImage::FadeTo(Fade().MouseOverAlpha);
    }
    TFadePngImage::DoMouseEnter();
}

void TAuDrawn::DoMouseLeave() {
    // Leaving always clears the hover and fades back to the resting Alpha, even when disabled, so
    // a control disabled under the pointer does not stay at its hover opacity.
    over_ = false;
    if (Fade().MouseAlphaEnabled)
        TFadePngImage::FadeTo(Fade().Alpha);
    TFadePngImage::DoMouseLeave();
}

// A press and a release run their action lists first, then fade: the
// mouse opacity wins over one the lists set. The lists may take the
// control away.
void TAuDrawn::DoMouseDown(const win::MouseArgs& args) {
    // The token expires if the action lists run by the base handler destroy this control; this is
    // checked before touching any member.
    const std::weak_ptr<char> life = LifeToken();
    TFadePngImage::DoMouseDown(args);
    if (!life.expired() && args.button == win::MouseButton::Left && Enabled() &&
        Fade().MouseAlphaEnabled)
        TFadePngImage::FadeTo(Fade().MouseDownAlpha);
}

void TAuDrawn::DoMouseUp(const win::MouseArgs& args) {
    const std::weak_ptr<char> life = LifeToken();
    TFadePngImage::DoMouseUp(args);
    // A release fades to the mouse-over opacity while the pointer is still over the control, and
    // to the resting Alpha otherwise.
    if (!life.expired() && args.button == win::MouseButton::Left && Enabled() &&
        Fade().MouseAlphaEnabled)
        TFadePngImage::FadeTo(over_ ? Fade().MouseOverAlpha : Fade().Alpha);
}

TAuDrawnTarget::TAuDrawnTarget(TAuObject& record) : TAuDrawn(record) {
    // The content a fade-out waited for goes in when it has faded out.
    OnFadeDone = [this] { model::ApplyPendingChanges(*this); };
}

bool TAuDrawnTarget::FadeActive() const {
    // Active only while the object is not fully transparent and its Fade flag is on. The
    // const_cast is needed because Fade() is not const.
    return level_.Current() != 0 && const_cast<TAuDrawnTarget*>(this)->Fade().Fade;
}

void TAuDrawnTarget::PropertiesChanged() {
    // Read before the base call, because ApplyFadeSettings resets the level and with it the
    // pending flag.
    const bool waiting = level_.ChangePending();
    TAuDrawn::PropertiesChanged();
    // Taking the settings again ends a fade-out; what it waited for is
    // applied now rather than lost.
    if (waiting)
        model::ApplyPendingChanges(*this);
}

// ------------------------------------------------------------------ text

CaptionFont::CaptionFont() {
    // The renderer is set up once here; Assign only swaps the font it draws with.
    fx::PrepareForGdi(renderer_);
    renderer_.SetQuality(fx::TFxQuality::aqHigh);
}

void CaptionFont::Assign(const model::TFont& font, const win::Scale& scale) {
    font_.SetFont(font, scale);
}

void PaintCaption(const std::string& text, const model::TFont& font, const win::Scale& scale,
                  uint8_t alignment, uint8_t layout, gfx::Image& layer, const gfx::Rect& box) {
    // An empty text or an empty box draws nothing.
    if (text.empty() || box.Empty())
        return;
    // The box may reach beyond the layer. For example, a box of -10,0,90,20 on a layer 50 wide
    // gives a visible part of 0,0,50,20.
    const gfx::Rect visible = gfx::Intersect(box, gfx::Bounds(layer));
    if (visible.Empty())
        return;
    // GDI draws on a copy of the visible part of the box.
    win::Surface surface;
    // If the surface cannot be made, the caption is skipped and the layer is left as it was.
    if (!surface.Resize(visible.Width(), visible.Height()))
        return;
    // The offset puts the layer pixel at visible.left,visible.top at the surface origin.
    surface.CopyIn(-visible.left, -visible.top, layer);
    // The full box in surface coordinates, possibly negative, so the text is laid out as for the
    // whole box even where only part of it shows.
    const RECT rect{box.left - visible.left, box.top - visible.top, box.right - visible.left,
                    box.bottom - visible.top};
    // A caption taller than its box is placed as any other, but shows only
    // inside the box.
    const int saved = SaveDC(surface.Dc());
    IntersectClipRect(surface.Dc(), rect.left, rect.top, rect.right, rect.bottom);
    win::DrawAlignedText(surface.Dc(), text, rect, true, layout, alignment, font, scale);
    // SaveDC and RestoreDC keep the clip from lasting beyond this caption.
    RestoreDC(surface.Dc(), saved);
    const gfx::Image drawn = surface.CopyOut(gfx::Rect{0, 0, visible.Width(), visible.Height()});
    // Copied back without blending, so the surface pixels replace the visible part of the layer.
    gfx::DrawImage(layer, visible.left, visible.top, drawn, false);
}

// ----------------------------------------------------------------- Shape

TAuShape::TAuShape(TAuObject& record) : TAuDrawnTarget(record) {
    SetSize(kSquare, kSquare);
    // Applies the fade settings and marks the first drawing.
    PropertiesChanged();
}

void TAuShape::Draw(gfx::Image& out, int width, int height) {
    const model::ShapeProps& p = Props();
    dr::ShapeStyle s;
    s.brush = win::ResolveColor(p.BrushColor);
    s.brushStyle = p.BrushStyle;
    s.gradient = win::ResolveColor(p.GradientColor);
    s.round = p.Round;
    s.figure = p.Shape;
    s.penWidth = p.PenWidth;
    s.pen = win::ResolveColor(p.PenColor);
    s.margin = PageScale().Length(p.Margin);
    gfx::Image picture;
    // picture lives on the stack and s.picture points to it, so the pointer is valid only until
    // DrawShape returns.
    if (DecodePicture(p.Image, picture)) {
        s.picture = &picture;
        s.pictureIsPng = p.Image.Class == model::PictureClass::Png;
    }
    dr::TextPainter caption;
    if (!p.Text.empty())
        caption = [&](gfx::Image& layer, const gfx::Rect& box) {
            PaintCaption(p.Text, p.Font, PageScale(), p.Alignment, p.Layout, layer, box);
        };
    dr::DrawShape(out, width, height, s, DrawScale(), caption);
}

void TAuShape::SetCaption(const std::string& text) {
    Props().Text = text;
    Changed();
}

void TAuShape::SetPicture(const model::TPicture* picture) {
    // A null pointer clears the picture.
    if (picture)
        Props().Image = *picture;
    else
        Props().Image.Clear();
    Changed();
}

void TAuShape::LoadFile(const std::string& path) {
    // Cleared first, so a failed read leaves no picture rather than the old one.
    Props().Image.Clear();
    model::TPicture loaded;
    if (model::ReadPictureFile(path, loaded))
        Props().Image = std::move(loaded);
    Changed();
}

void TAuShape::SetFont(const model::TFont& font) {
    Props().Font = font;
    Changed();
}

// --------------------------------------------------------------- Balloon

TAuBalloon::TAuBalloon(TAuObject& record) : TAuDrawnTarget(record) {
    SetSize(kSquare, kBalloonHeight);
    // Set after SetSize and applied again on ParentChanged and ScaleChanged, because the page
    // scale it converts from may change.
    ApplyMinSize();
    PropertiesChanged();
}

void TAuBalloon::ApplyMinSize() {
    // Below this the tail would take the whole body.
    SetMinSize(PageScale().Length(kBalloonMin), PageScale().Length(kBalloonMin));
}

void TAuBalloon::ParentChanged() {
    TAuDrawnTarget::ParentChanged();
    ApplyMinSize();
}

void TAuBalloon::ScaleChanged() {
    TAuDrawnTarget::ScaleChanged();
    ApplyMinSize();
}

void TAuBalloon::Draw(gfx::Image& out, int width, int height) {
    const model::BalloonProps& p = Props();
    dr::BalloonStyle s;
    s.back = win::ResolveColor(p.BackColor);
    s.border = win::ResolveColor(p.BorderColor);
    s.arrow = p.Arrow;
    s.margin = PageScale().Length(p.Margin);
    dr::TextPainter caption;
    if (!p.Text.empty())
        caption = [&](gfx::Image& layer, const gfx::Rect& box) {
            PaintCaption(p.Text, p.Font, PageScale(), p.Alignment, p.Layout, layer, box);
        };
    dr::DrawBalloon(out, width, height, s, DrawScale(), caption);
}

void TAuBalloon::SetCaption(const std::string& text) {
    Props().Text = text;
    Changed();
}

void TAuBalloon::SetFont(const model::TFont& font) {
    Props().Font = font;
    Changed();
}

void TAuBalloon::SetBackColor(int32_t color) {
    Props().BackColor = color;
    Changed();
}

// ------------------------------------------------------------------ Note

TAuNote::TAuNote(TAuObject& record) : TAuDrawnTarget(record) {
    SetSize(kSquare, kSquare);
    PropertiesChanged();
}

void TAuNote::Draw(gfx::Image& out, int width, int height) {
    const model::NoteProps& p = Props();
    dr::NoteStyle s;
    s.back = win::ResolveColor(p.BackColor);
    s.graphic = p.Graphic;
    s.round = p.Round;
    s.margin = PageScale().Length(p.Margin);
    s.flat = p.Flat;
    s.shadow = p.Shadow;
    // Assigned at every draw, so a new font or scale is picked up by the next Redraw.
    font_.Assign(p.Font, PageScale());
    fx::TFxFontEx& r = font_.Renderer();
    r.Effect().Assign(p.Effect);
    // The lines are split once per draw, outside the painter.
    const std::vector<std::string> lines = input::SplitLines(p.Text);
    // The lines as a text of several rows: wrapped to the area's width,
    // spaced by the row pitch, each aligned.
    auto text = [&](gfx::Image& layer, const gfx::Rect& box) {
        // The text stands on a box of the face colour, so that the rim, the
        // arrow or the shadow under a small margin do not show through it.
        gfx::FillRect(layer, box, gfx::ToArgb(s.back));
        fx::TextBox tb;
        tb.clientWidth = box.Width();
        tb.clientHeight = box.Height();
        tb.alignment = p.Alignment;
        tb.wordWrap = true;
        // A stored pitch outside -100..150 is clamped; for example, 200 becomes 150.
        tb.rowPitch = std::clamp(p.RowPitch, -100, 150);
        const fx::MeasureText measure = [&](std::string_view t) {
            const fx::TFxSize sz = r.TextExtent(t);
            return fx::TextSize{sz.width, sz.height};
        };
        for (const fx::Placed& piece : fx::LayoutText(lines, tb, measure))
            r.TextOutput(layer, box.left + piece.x, box.top + piece.y, piece.text);
    };
    dr::DrawNote(out, width, height, s, DrawScale(), text);
}

void TAuNote::SetLines(const std::vector<std::string>& lines) {
    Props().Text = input::JoinLines(lines);
    Changed();
}

void TAuNote::SetFont(const model::TFont& font) {
    Props().Font = font;
    Changed();
}

void TAuNote::SetBackColor(int32_t color) {
    Props().BackColor = color;
    Changed();
}

// ------------------------------------------------------------ FadeButton

TAuFadeButton::TAuFadeButton(TAuObject& record) : TAuDrawn(record) {
    SetSize(kSquare, kButtonHeight);
    PropertiesChanged();
}

void TAuFadeButton::PropertiesChanged() {
    // Drops the cached picture so that the next PaintOver decodes the new one.
    pictureDecoded_ = false;
    picture_ = gfx::Image{};
    TAuDrawn::PropertiesChanged();
}

void TAuFadeButton::Draw(gfx::Image& out, int width, int height) {
    const model::FadeButtonProps& p = Props();
    dr::FadeButtonStyle s;
    s.back = win::ResolveColor(p.BackColor);
    s.border = win::ResolveColor(p.BorderColor);
    dr::DrawFadeButtonFace(out, width, height, s, DrawScale());
}

void TAuFadeButton::PaintOver(gfx::Image& pixels, const gfx::Rect& rect) {
    const model::FadeButtonProps& p = Props();
    // The picture is decoded at most once per property change. A failed decode leaves picture_
    // empty and is not retried until PropertiesChanged.
    if (!pictureDecoded_) {
        pictureDecoded_ = true;
        DecodePicture(p.Image, picture_);
    }
    // The picture and the caption stay solid whatever the face's opacity.
    // Picture, margin and spacing are page units, laid out at the scale.
    const win::Scale& scale = PageScale();
    const dr::ButtonContent c = dr::LayOutFadeButton(
        Width(), Height(), scale.Length(picture_.width), scale.Length(picture_.height),
        p.ImageLayout, scale.Length(p.Margin), scale.Length(p.Spacing));
    if (!c.picture.Empty()) {
        const gfx::Rect at = gfx::Offset(c.picture, rect.left, rect.top);
        // Drawn one to one when the laid-out size equals the picture's pixel size; otherwise it is
        // stretched with smoothing.
        if (at.Width() == picture_.width && at.Height() == picture_.height)
            gfx::DrawImage(pixels, at.left, at.top, picture_, true);
        else
            gfx::StretchDraw(pixels, at, picture_, gfx::Bounds(picture_),
                             gfx::StretchFilter::Smooth, true);
    }
    // Painted on every paint; PaintCaption returns at once for an empty caption or box.
    PaintCaption(p.Caption, p.Font, scale, c.alignment, c.layout, pixels,
                 gfx::Offset(c.caption, rect.left, rect.top));
}

// ------------------------------------------------------------ kind table

void AddDrawnKinds(KindRows& rows) {
    using K = TAuObjectKind;
    // All four keep a hover flag: they fade to their mouse-over opacity.
    rows[static_cast<int>(K::Shape)] = {&MakeKind<TAuShape>, true, true};
    rows[static_cast<int>(K::Balloon)] = {&MakeKind<TAuBalloon>, true, true};
    rows[static_cast<int>(K::Note)] = {&MakeKind<TAuNote>, true, true};
    rows[static_cast<int>(K::FadeButton)] = {&MakeKind<TAuFadeButton>, true, true};
}

} // namespace orv::objects
