// ScrollText: the tall text image, the scrolling view over it and the kind.
#include "objects/scrolltext.h"

#include "fxtext/gdi.h"
#include "fxtext/textcontrols.h"
#include "gfx/color.h"
#include "gfx/placement.h"
#include "objects/inputs.h"
#include "win/controls/drawing.h"
#include "win/controls/surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace orv::objects {

namespace {

constexpr int kMinSide = 20;
constexpr int kDefaultSize = 193;
constexpr int kMaxDelay = 65535; // the delays are 16-bit

uint32_t BackArgb(int32_t stored) {
    return gfx::ToArgb(win::ResolveColor(stored));
}

// The view row y of a band of band rows at either edge of a view h high:
// its distance from the edge, or -1 outside the bands.
int BandRow(int y, int h, int band) {
    if (y < band)
        return y;
    if (y >= h - band)
        return h - 1 - y;
    return -1;
}

uint32_t Faded(uint32_t pixel, uint32_t back, int a) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int v = static_cast<int>((pixel >> shift) & 0xFF);
        const int c = static_cast<int>((back >> shift) & 0xFF);
        out |= static_cast<uint32_t>(fx::BlendTowards(v, c, a) & 0xFF) << shift;
    }
    return out;
}

} // namespace

// ------------------------------------------------------------ TFxScrollText

TFxScrollText::TFxScrollText() : timer_(std::make_unique<fx::TFxTimer>()) {
    SetMinSize(kMinSide, kMinSide);
    timer_->SetEnabled(false);
    timer_->SetInterval(static_cast<uint32_t>(params_.ScrollDelay));
    timer_->SetOnTimer([this] { ScrollTick(); });
    UpdateTimer();
}

TFxScrollText::~TFxScrollText() {
    // The timer goes first: after that no tick can reach this object.
    timer_.reset();
    StopPause();
}

void TFxScrollText::SetParams(const model::ScrollTextProps& params) {
    params_ = params;
    lines_ = input::SplitLines(params_.Text);
    timer_->SetInterval(static_cast<uint32_t>(std::clamp(params_.ScrollDelay, 0, kMaxDelay)));
    Relayout();
}

void TFxScrollText::SetLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    params_.Text = input::JoinLines(lines);
    Relayout();
}

void TFxScrollText::SetBackColor(int32_t color) {
    params_.BackColor = color;
    Relayout();
}

void TFxScrollText::SetActive(bool on) {
    if (active_ == on)
        return;
    active_ = on;
    if (!on)
        StopPause();
    UpdateTimer();
    ActiveChanged();
}

void TFxScrollText::SetScrollDelay(int ms) {
    params_.ScrollDelay = std::clamp(ms, 0, kMaxDelay);
    timer_->SetInterval(static_cast<uint32_t>(params_.ScrollDelay));
}

void TFxScrollText::SetRepeatDelay(int ms) {
    // Only the next pause takes the new delay: the text stays where it is.
    params_.RepeatDelay = std::clamp(ms, 0, kMaxDelay);
    if (motion_)
        motion_->SetRepeatDelay(params_.RepeatDelay);
    if (!Pausing())
        return;
    // A running pause starts again with the new delay; no delay ends it.
    StopPause();
    if (params_.RepeatDelay != 0)
        pauseTimer_ =
            StartTimer(static_cast<unsigned>(params_.RepeatDelay), [this] { PauseDone(); });
    if (pauseTimer_ == 0)
        PauseDone();
}

void TFxScrollText::SetScrollStep(int step) {
    // The next tick moves by the new step from where the text is.
    params_.ScrollStep = step;
    if (motion_)
        motion_->SetStep(step);
}

void TFxScrollText::SetRepeatCount(int count) {
    params_.RepeatCount = std::max(count, 0);
    Relayout();
}

void TFxScrollText::SetOffset(int offset) {
    EnsureLayout();
    if (motion_ && motion_->SetOffset(offset))
        Invalidate();
}

int TFxScrollText::FadeHeight() const {
    return PageScale().Length(params_.FadeHeight);
}

int TFxScrollText::FullHeight() {
    EnsureLayout();
    return full_.height;
}

void TFxScrollText::BoundsChanged(const RECT& old) {
    win::GraphicControl::BoundsChanged(old);
    if (old.right - old.left != Width() || old.bottom - old.top != Height())
        Relayout();
}

void TFxScrollText::RemovingFromParent() {
    // The pause runs on the old host window's timer, which goes with it.
    if (Pausing())
        PauseDone();
    win::GraphicControl::RemovingFromParent();
}

void TFxScrollText::Relayout() {
    dirty_ = true;
    completed_ = false;
    StopPause();
    UpdateTimer();
    Invalidate();
}

void TFxScrollText::EnsureLayout() {
    if (!dirty_)
        return;
    dirty_ = false;
    try {
        BuildImage();
    } catch (const std::bad_alloc&) {
        // No memory for the image: the text shows nothing rather than
        // failing every paint and tick.
        full_ = gfx::Image{};
    }
    motion_.emplace(full_.height, params_.ScrollStep, params_.RepeatCount,
                    std::clamp(params_.RepeatDelay, 0, kMaxDelay));
    if (OnTextReady)
        OnTextReady();
}

void TFxScrollText::BuildImage() {
    full_ = gfx::Image{};
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0)
        return;
    const win::Scale& scale = PageScale();
    fx::TFxGdiFont font(params_.Font, scale);
    fx::TFxFontEx text(&font);
    fx::PrepareForGdi(text);
    text.SetQuality(static_cast<fx::TFxQuality>(params_.Quality <= 3 ? params_.Quality : 0));
    text.Effect().Assign(fx::ScaledEffect(params_.Effect, scale));
    const fx::MeasureText measure = [&text](std::string_view s) {
        const fx::TFxSize e = text.TextExtent(s);
        return fx::TextSize{e.width, e.height};
    };
    fx::ScrollBox box;
    box.width = w;
    box.height = h;
    box.alignment = params_.Alignment;
    box.wordWrap = params_.WordWrap;
    box.rowPitch = params_.RowPitch;
    box.fade = params_.Fade;
    box.fadeHeight = FadeHeight();
    // Percentages of the height, which is already in device pixels.
    box.headSpace = params_.HeadSpace;
    box.tailSpace = params_.TailSpace;
    // The image is bounded like any decoded picture: what lies below the
    // limit is left out.
    const int maxHeight = static_cast<int>(std::min<int64_t>(gfx::kMaxPixels / w, INT_MAX));
    const fx::ScrollImage layout = fx::LayoutScrollText(lines_, box, measure, maxHeight);
    if (layout.height <= 0)
        return;

    const uint32_t back = BackArgb(params_.BackColor);
    win::Picture picture;
    gfx::ImageFill fill;
    if (!params_.BackImage.Empty() && gfx::TextureImageFill(params_.BackImageStyle, fill) &&
        picture.Assign(params_.BackImage)) {
        win::Surface surface;
        if (surface.Resize(w, layout.height)) {
            const RECT area{0, 0, w, layout.height};
            SetDCBrushColor(surface.Dc(), win::ResolveColor(params_.BackColor));
            FillRect(surface.Dc(), &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            picture.DrawPlaced(surface.Dc(), fill, area, PageScale());
            full_ = surface.CopyOut(gfx::Rect{0, 0, w, layout.height});
        }
    }
    if (full_.Empty())
        full_ = gfx::MakeImage(w, layout.height, back);
    for (const fx::Placed& piece : layout.pieces)
        text.TextOutput(full_, piece.x, piece.y, piece.text);
}

void TFxScrollText::Paint(const win::Canvas& canvas) {
    EnsureLayout();
    const RECT client = ClientRect();
    const int w = Width(), h = Height();
    if (!full_.Empty()) {
        const uint32_t back = BackArgb(params_.BackColor);
        // The same band the layout left blank at the top.
        const int band = fx::FadeBand(params_.Fade, FadeHeight(), h);
        const int offset = Offset();
        canvas.EditPixels(client, [&](gfx::Image& px, const gfx::Rect& r) {
            const int x0 = std::max(0, -r.left);
            const int x1 = std::min({w, px.width - r.left, full_.width});
            const int y0 = std::max(0, -r.top);
            const int y1 = std::min(h, px.height - r.top);
            if (x1 <= x0)
                return;
            for (int y = y0; y < y1; ++y) {
                // Below the end of the image the view continues at its top.
                const uint32_t* src = full_.Row((offset + y) % full_.height) + x0;
                uint32_t* dst = px.Row(r.top + y) + r.left + x0;
                const int b = BandRow(y, h, band);
                if (b < 0) {
                    std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
                    continue;
                }
                const int a = fx::BandFactor(b, band);
                for (int x = 0; x < x1 - x0; ++x)
                    dst[x] = Faded(src[x], back, a);
            }
        });
    }
    if (canvas.designView)
        win::DrawDesignOutline(canvas.dc, client);
    if (OnPainted)
        OnPainted();
}

void TFxScrollText::ScrollTick() {
    EnsureLayout();
    if (!motion_ || completed_ || Pausing())
        return;
    switch (motion_->OnTick()) {
    case fx::ScrollMotion::Tick::Moved:
        Invalidate();
        break;
    case fx::ScrollMotion::Tick::Pause:
        pauseTimer_ =
            StartTimer(static_cast<unsigned>(std::clamp(params_.RepeatDelay, 0, kMaxDelay)),
                       [this] { PauseDone(); });
        if (pauseTimer_ == 0)
            PauseDone(); // no window to time the pause with
        UpdateTimer();
        break;
    case fx::ScrollMotion::Tick::Completed:
        completed_ = true;
        UpdateTimer();
        if (OnComplete)
            OnComplete();
        break;
    case fx::ScrollMotion::Tick::Still:
        break;
    }
}

void TFxScrollText::StopPause() {
    if (pauseTimer_ != 0) {
        StopTimer(pauseTimer_);
        pauseTimer_ = 0;
    }
}

void TFxScrollText::PauseDone() {
    StopPause();
    if (motion_) {
        motion_->AfterPause();
        Invalidate();
    }
    UpdateTimer();
}

void TFxScrollText::UpdateTimer() {
    if (timer_)
        timer_->SetEnabled(active_ && !completed_ && !Pausing());
}

// ------------------------------------------------------------ TAuScrollText

TAuScrollText::TAuScrollText(TAuObject& record) : TAuKind(record) {
    SetActive(false); // until it knows whether it is in the design view
    SetSize(kDefaultSize, kDefaultSize);
    ApplyMinSize();
    SetParams(Props());
    SetTimerName(Record()->Name);
}

void TAuScrollText::ApplyMinSize() {
    // The fade band's height is also the least height, within the stored
    // height so that loading never makes the object larger.
    const int minHeight = std::clamp(Props().FadeHeight, kMinSide,
                                     std::max(kMinSide, static_cast<int>(Record()->Height)));
    SetMinSize(kMinSide, minHeight);
}

void TAuScrollText::PropertiesChanged() {
    ApplyMinSize();
    SetParams(Props());
}

void TAuScrollText::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

void TAuScrollText::SetLines(const std::vector<std::string>& lines) {
    TFxScrollText::SetLines(lines);
    Props().Text = Params().Text;
}

void TAuScrollText::SetBackColor(int32_t color) {
    Props().BackColor = color;
    TFxScrollText::SetBackColor(color);
}

void TAuScrollText::ParentChanged() {
    TAuKind::ParentChanged();
    SetActive(Parent() && !DesignView());
}

void TAuScrollText::ActiveChanged() {
    Props().Active = Active();
}

void AddScrollTextKind(KindRows& rows) {
    rows[static_cast<int>(model::TAuObjectKind::ScrollText)] = {&MakeKind<TAuScrollText>};
}

} // namespace orv::objects
