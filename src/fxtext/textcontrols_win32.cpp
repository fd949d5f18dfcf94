/*
 * Implements the Windows side of the effect-text controls. The base class keeps the renderer's
 * font and effect at the window's scale and turns every setting change into layout, cache rebuild
 * and repaint, but only after the first paint has laid the control out. An opaque control caches
 * its whole client image; a transparent one draws its text straight over the parent's pixels on
 * each paint. The label and the text place their words with the portable layout functions. TFading
 * drives the renderer's opacity from a 25 ms timer, and the link captures the pixels under it and
 * mixes a normal and a hot look by the hot level.
 */
#include "fxtext/textcontrols.h"

#include "gfx/raster.h"
#include "gfx/stretch.h"
#include "win/controls/drawing.h"

#include <algorithm>

namespace orv::fx {

namespace {

uint32_t Opaque(COLORREF c) {
    // COLORREF keeps red in its low byte, so the channels are swapped into ARGB with full alpha:
    // red 0x0000FF becomes 0xFFFF0000.
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

} // namespace

// ------------------------------------------------------------------ base

TFxGraphicControl::TFxGraphicControl() {
    PrepareForGdi(renderer_);
    // Any change to the effect, including the opacity set by fading, goes through Changed like the
    // other setters.
    renderer_.Effect().SetOnChange([this] { Changed(); });
    SetMinSize(1, 1);
}

void TFxGraphicControl::AssignFont(const model::TFont& font) {
    fontValue_ = font;
    // Recorded so that ApplyScale only re-applies a font that was actually given, and otherwise
    // leaves the renderer's default alone.
    fontAssigned_ = true;
    // Remembering the dpi lets ApplyScale skip the work until the window's scale really differs.
    scaleDpi_ = PageScale().dpi;
    font_.SetFont(font, PageScale());
    Changed();
}

// The shadow's offsets are signed bytes.
model::TFxEffect ScaledEffect(const model::TFxEffect& e, const win::Scale& scale) {
    // At identity scale the effect is returned unchanged.
    if (scale.Identity())
        return e;
    model::TFxEffect s = e;
    s.Blur = scale.Length(e.Blur);
    // Scaling can overflow the byte: an offset of 100 at 150% gives 150, which is clamped to 127.
    s.Shadow.OffsetX = std::clamp(scale.Length(e.Shadow.OffsetXValue()), -128, 127);
    s.Shadow.OffsetY = std::clamp(scale.Length(e.Shadow.OffsetYValue()), -128, 127);
    return s;
}

// Unlike AssignFont, this calls no Changed itself.
void TFxGraphicControl::AssignEffect(const model::TFxEffect& effect) {
    effectValue_ = effect;
    scaleDpi_ = PageScale().dpi;
    renderer_.Effect().Assign(ScaledEffect(effect, PageScale()));
}

void TFxGraphicControl::ApplyScale() {
    if (scaleDpi_ == PageScale().dpi)
        return;
    // The update keeps AssignFont from laying out on its own, so the scale change costs one
    // layout, made by the Changed below. That call still does nothing inside an outer update.
    BeginUpdate();
    if (fontAssigned_)
        AssignFont(fontValue_);
    // With the opacity it is drawn at (a fading control's level).
    AssignEffect(Effect());
    EndUpdateQuietly();
    Changed();
}

void TFxGraphicControl::ParentChanged() {
    win::GraphicControl::ParentChanged();
    ApplyScale();
}

void TFxGraphicControl::ScaleChanged() {
    ApplyScale();
}

void TFxGraphicControl::SetQuality(TFxQuality quality) {
    if (quality == renderer_.Quality())
        return;
    renderer_.SetQuality(quality);
    Changed();
}

void TFxGraphicControl::SetBorder(int border) {
    if (border == border_)
        return;
    border_ = border;
    Changed();
}

void TFxGraphicControl::SetTransparent(bool on) {
    if (on == transparent_)
        return;
    transparent_ = on;
    Changed();
}

// Only the outermost close lays out. A close with no open update does nothing.
void TFxGraphicControl::EndUpdate() {
    if (updates_ > 0 && --updates_ == 0)
        Changed();
}

MeasureText TFxGraphicControl::Measure() {
    // The lambda uses whatever font the renderer holds at call time, so it measures with the hot
    // font while LookImage has swapped it in. It captures this and must not outlive the control.
    return [this](std::string_view text) {
        const TFxSize s = renderer_.TextExtent(text);
        return TextSize{s.width, s.height};
    };
}

void TFxGraphicControl::Changed() {
    // Before the first paint nothing is done, because Paint lays out anyway. During a paint this
    // stops LookImage's font swaps from re-entering layout.
    if (!laidOut_ || updates_ > 0 || painting_)
        return;
    LayOut();
    BuildCache();
    Invalidate();
}

COLORREF TFxGraphicControl::BackgroundColor() const {
    const win::WinControl* parent = Parent();
    return parent ? win::ResolveColor(parent->Color()) : GetSysColor(COLOR_BTNFACE);
}

void TFxGraphicControl::BuildCache() {
    const RECT client = ClientRect();
    // A transparent or empty control keeps no cache, so Paint draws the text over the parent's
    // pixels each time.
    if (transparent_ || client.right <= 0 || client.bottom <= 0) {
        cache_ = gfx::Image{};
        return;
    }
    // The cache starts as the solid background colour and the text is drawn on it at origin 0,0.
    cache_ = gfx::MakeImage(client.right, client.bottom, Opaque(BackgroundColor()));
    DrawText(cache_, 0, 0);
}

void TFxGraphicControl::Paint(const win::Canvas& canvas) {
    if (painting_)
        return;
    painting_ = true;
    // laidOut_ is set before LayOut, so from now on changes made by setters take effect through
    // Changed.
    if (!laidOut_) {
        laidOut_ = true;
        LayOut();
        BuildCache();
    }
    const RECT client = ClientRect();
    canvas.EditPixels(client, [&](gfx::Image& pixels, const gfx::Rect& r) {
        // The cache is opaque and client sized, so it is copied (blend off) at the client's
        // position within the edited pixels.
        if (!cache_.Empty())
            gfx::DrawImage(pixels, r.left, r.top, cache_, false);
        else
            DrawText(pixels, r.left, r.top);
    });
    if (canvas.designView)
        win::DrawDesignOutline(canvas.dc, client);
    painting_ = false;
}

void TFxGraphicControl::BoundsChanged(const RECT& old) {
    win::GraphicControl::BoundsChanged(old);
    // A new size can change wrapping and placement, so the control lays out again.
    Changed();
}

// ----------------------------------------------------------------- label

void TFxLabel::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    Changed();
}

void TFxLabel::SetAlignment(uint8_t alignment) {
    // An unknown value falls back to left. There is no equality check, so every call lays out
    // again.
    alignment_ = alignment <= kAlignCenter ? alignment : kAlignLeft;
    Changed();
}

void TFxLabel::SetLayout(uint8_t layout) {
    layout_ = layout <= kLayoutBottom ? layout : kLayoutTop;
    Changed();
}

void TFxLabel::DrawText(gfx::Image& pixels, int originX, int originY) {
    if (caption_.empty())
        return;
    const RECT client = ClientRect();
    // The caption is measured with the current renderer font and placed in the client with the
    // margin in device pixels.
    const TFxSize size = Renderer().TextExtent(caption_);
    const Placed at = PlaceLabel(caption_, {size.width, size.height}, client.right, client.bottom,
                                 Border(), alignment_, layout_);
    Renderer().TextOutput(pixels, originX + at.x, originY + at.y, caption_);
}

// ------------------------------------------------------------------ text

void TFxText::SetLines(const std::vector<std::string>& lines) {
    if (lines == lines_)
        return;
    lines_ = lines;
    Changed();
}

void TFxText::SetAlignment(uint8_t alignment) {
    alignment_ = alignment <= kAlignCenter ? alignment : kAlignLeft;
    Changed();
}

void TFxText::SetWordWrap(bool on) {
    wordWrap_ = on;
    Changed();
}

void TFxText::SetRowPitch(int pitch) {
    // The pitch is kept within -100..150. At -100 RowAdvance gives 0, so all rows are drawn on top
    // of each other.
    rowPitch_ = std::clamp(pitch, -100, 150);
    Changed();
}

void TFxText::DrawText(gfx::Image& pixels, int originX, int originY) {
    const RECT client = ClientRect();
    TextBox box;
    box.clientWidth = client.right;
    box.clientHeight = client.bottom;
    box.border = Border();
    box.alignment = alignment_;
    box.wordWrap = wordWrap_;
    box.rowPitch = rowPitch_;
    for (const Placed& p : LayoutText(lines_, box, Measure()))
        Renderer().TextOutput(pixels, originX + p.x, originY + p.y, p.text);
}

// ---------------------------------------------------------------- fading

template <class Base> void TFading<Base>::ApplyFadeSettings(const model::TFadeSettings& s) {
    // The steps and the fade switch are set before Reset, so the opacity jump and the following
    // ticks use the new settings.
    level_.SetFade(s.Fade);
    level_.SetSteps(s.FadeInStep, s.FadeOutStep);
    level_.Reset(s.Alpha);
    ApplyOpacity();
    EnsureTimer();
}

template <class Base> void TFading<Base>::FadeTo(int value) {
    level_.FadeTo(value);
    ApplyOpacity();
    EnsureTimer();
}

template <class Base> void TFading<Base>::BeginFadeOut() {
    level_.BeginFadeOut();
    EnsureTimer();
}

template <class Base> void TFading<Base>::EnsureTimer() {
    // At most one timer is started per control; later calls reuse it.
    if (!timer_)
        timer_ = this->StartTimer(kTickMs, [this] { Tick(); });
}

template <class Base> void TFading<Base>::Tick() {
    const bool done = level_.Tick();
    // The opacity is applied before OnFadeDone, so a handler swapping the content does so while
    // the text is drawn at the faded level.
    ApplyOpacity();
    if (done && OnFadeDone)
        OnFadeDone();
}

template <class Base> void TFading<Base>::ApplyOpacity() {
    // Skipping SetAlpha when the value is equal avoids touching the renderer on ticks where the
    // level did not move.
    if (this->Renderer().Effect().Value().Alpha != level_.Current())
        this->Renderer().Effect().SetAlpha(level_.Current());
}

// The member templates are defined only in this file, so both control types are instantiated here.
template class TFading<TFxLabel>;
template class TFading<TFxText>;

// ------------------------------------------------------------------ link

void DrawBackground(gfx::Image& pixels, const gfx::Rect& rect, const model::TPicture& picture,
                    uint8_t mode) {
    // An empty picture or rect, or a failed decode, leaves the pixels as they are, such as the
    // fill colour drawn before.
    if (picture.Empty() || rect.Empty())
        return;
    gfx::Image img;
    if (!DecodePictureGdi(picture, img) || img.Empty())
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    switch (mode) {
    case 0: // tiled
        // One extra tile per row and column covers the remainder. With h = 100 and 30-pixel tiles,
        // rows start at 0, 30, 60 and 90, and the last one reaches past the rect.
        for (int y = 0; y <= h / img.height; ++y)
            for (int x = 0; x <= w / img.width; ++x)
                gfx::DrawImage(pixels, rect.left + x * img.width, rect.top + y * img.height, img,
                               true);
        break;
    case 1: // stretched
        gfx::StretchDraw(pixels, rect, img, gfx::Rect{0, 0, img.width, img.height},
                         gfx::StretchFilter::Smooth, true);
        break;
    case 3: // normal
        gfx::DrawImage(pixels, rect.left, rect.top, img, true);
        break;
    // Every mode other than 0, 1 and 3 centres the picture. For a rect from 0 to 100 and a
    // 40-pixel image, x is (0 + 100 - 40) / 2 = 30.
    default: // centred
        gfx::DrawImage(pixels, (rect.left + rect.right - img.width) / 2,
                       (rect.top + rect.bottom - img.height) / 2, img, true);
        break;
    }
}

void MixImages(const gfx::Image& normal, const gfx::Image& hot, int level, gfx::Image& out) {
    out = normal;
    // When the sizes differ, the normal image is returned unmixed.
    if (hot.width != normal.width || hot.height != normal.height)
        return;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint32_t n = normal.pixels[i], k = hot.pixels[i];
        uint32_t p = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((n >> shift) & 0xFF);
            const int b = static_cast<int>((k >> shift) & 0xFF);
            // The difference is signed, so channels can move down. With a = 200, b = 100 and level
            // 128, (-100 x 128) >> 8 = -50 gives 150. Alpha is always forced opaque.
            p |= static_cast<uint32_t>(a + (((b - a) * level) >> 8)) << shift;
        }
        out.pixels[i] = p;
    }
}

void TFxLinkLabel::SetHotLook(const HotLook& hot) {
    hotLook_ = hot;
    looks_.valid = false;
    Changed();
}

void TFxLinkLabel::LayOut() {
    // Any relayout invalidates both looks, so the next hovered paint draws them again.
    looks_.valid = false;
    TFxLabel::LayOut();
}

void TFxLinkLabel::SetHotFade(bool fade, int delayMs) {
    // Only the hot level's timing changes, so the looks stay valid and no relayout is needed.
    hot_.SetFade(fade, delayMs);
}

void TFxLinkLabel::SetBackground(COLORREF color, const model::TPicture& picture, uint8_t mode) {
    backColor_ = color;
    background_ = picture;
    backgroundMode_ = mode;
    looks_.valid = false;
    Changed();
}

void TFxLinkLabel::DrawText(gfx::Image& pixels, int originX, int originY) {
    // An opaque link fills its own colour and picture, not the base's background colour, before
    // drawing the caption.
    if (!Transparent()) {
        const RECT client = ClientRect();
        const gfx::Rect r{originX, originY, originX + client.right, originY + client.bottom};
        gfx::FillRect(pixels, r, Opaque(backColor_));
        DrawBackground(pixels, r, background_, backgroundMode_);
    }
    TFxLabel::DrawText(pixels, originX, originY);
}

// A transparent look shows what lies behind it: the parent's background
// and the siblings painted before the control.
gfx::Image TFxLinkLabel::LookImage(bool hot, const gfx::Image& under) {
    const RECT client = ClientRect();
    gfx::Image img = under;
    if (!hot) {
        DrawText(img, 0, 0);
        return img;
    }
    const gfx::Rect r{0, 0, client.right, client.bottom};
    if (!hotLook_.transparent) {
        gfx::FillRect(img, r, Opaque(hotLook_.backColor));
        DrawBackground(img, r, hotLook_.background, hotLook_.backgroundMode);
    }
    // Draw the caption with the hot font and effect, then put the normal
    // ones back without a change notification.
    const model::TFont normalFont = TextFont();
    const model::TFxEffect normalEffect = Effect();
    model::TFont hotFont = normalFont;
    hotFont.Color = static_cast<int32_t>(hotLook_.fontColor);
    if (hotLook_.underline)
        hotFont.Style |= model::fontstyle::kUnderline;
    // Paint calls this with painting_ set, and the open update also keeps the temporary font and
    // effect from triggering layout.
    BeginUpdate();
    AssignFont(hotFont);
    AssignEffect(hotLook_.effect);
    TFxLabel::DrawText(img, 0, 0);
    AssignFont(normalFont);
    AssignEffect(normalEffect);
    // Closing the update would lay the control out again for nothing.
    EndUpdateQuietly();
    return img;
}

void TFxLinkLabel::Paint(const win::Canvas& canvas) {
    // With no hover, no fade and level 0, only the normal look is visible, so the plain label path
    // draws it.
    if (!hovering_ && !hot_.Fading() && hot_.Level() == 0) {
        // At rest: the looks are not needed until the next hover.
        looks_ = Looks{};
        TFxLabel::Paint(canvas);
        return;
    }
    const RECT client = ClientRect();
    canvas.EditPixels(client, [&](gfx::Image& pixels, const gfx::Rect& r) {
        // What the parent painted under the control; the parent's colour
        // where the control reaches beyond the painted area.
        gfx::Image under = gfx::MakeImage(client.right, client.bottom, Opaque(BackgroundColor()));
        for (int y = 0; y < under.height; ++y)
            for (int x = 0; x < under.width; ++x) {
                const int sx = r.left + x, sy = r.top + y;
                // Pixels outside the edited area keep the parent's colour set above.
                if (sx >= 0 && sy >= 0 && sx < pixels.width && sy < pixels.height)
                    under.At(x, y) = pixels.At(sx, sy);
            }
        // The looks are drawn again only when something changed or what
        // lies under the control is no longer the same.
        if (!looks_.valid || looks_.under.width != under.width ||
            looks_.under.height != under.height || looks_.under.pixels != under.pixels) {
            looks_.normal = LookImage(false, under);
            looks_.hot = LookImage(true, under);
            looks_.under = std::move(under);
            looks_.valid = true;
        }
        gfx::Image mixed;
        MixImages(looks_.normal, looks_.hot, hot_.Level(), mixed);
        // The mix is fully opaque, so it is copied without blending.
        gfx::DrawImage(pixels, r.left, r.top, mixed, false);
    });
}

void TFxLinkLabel::DoMouseEnter() {
    // A disabled link ignores the pointer but still passes the event on.
    if (Enabled()) {
        hovering_ = true;
        hot_.Enter();
        // The timer is started only while HotTrack is fading; without fading the level changes at
        // once and one repaint shows it.
        if (hot_.Fading() && !timer_)
            timer_ = StartTimer(HotTrack::kTickMs, [this] { Step(); });
        Invalidate();
    }
    TFxLabel::DoMouseEnter();
}

void TFxLinkLabel::DoMouseLeave() {
    if (Enabled()) {
        hot_.Leave();
        if (hot_.Fading() && !timer_)
            timer_ = StartTimer(HotTrack::kTickMs, [this] { Step(); });
        Invalidate();
    }
    // Hovering is cleared even when the link is disabled, so a later re-enable does not start out
    // hot.
    hovering_ = false;
    TFxLabel::DoMouseLeave();
}

void TFxLinkLabel::Step() {
    if (hot_.Tick())
        Invalidate();
    // The timer runs only while a fade is in progress and stops on the first tick after it ends.
    if (!hot_.Fading() && timer_) {
        StopTimer(timer_);
        timer_ = 0;
    }
}

void TFxLinkLabel::EnabledChanged() {
    // Disabling drops the hot state and the timer; enabling again only repaints.
    if (!Enabled()) {
        hot_.Disable();
        hovering_ = false;
        if (timer_) {
            StopTimer(timer_);
            timer_ = 0;
        }
    }
    Invalidate();
}

void TFxLinkLabel::DoClick() {
    // Without a URL or an opener, the click still reaches the base's OnClick.
    if (!url_.empty() && OpenURL)
        OpenURL(url_);
    TFxLabel::DoClick();
}

} // namespace orv::fx
