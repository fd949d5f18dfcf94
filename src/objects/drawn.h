// The drawn kinds: Shape, Balloon, Note and FadeButton. Each draws itself
// into an image with an alpha plane (gfx/drawn.h does the drawing) and
// shows it at an opacity that fades: to the mouse-over and mouse-down
// values under the pointer, and out and in again around a change of its
// content that an action makes.
//
// The image is drawn at the control's size in device pixels when it is
// next painted after a change of a property or of the size; painting only
// blends the shown image over what the parent painted.
#pragma once

#include "fxtext/font.h"
#include "fxtext/gdi.h"
#include "fxtext/text_layout.h"
#include "gfx/drawn.h"
#include "model/action_target.h"
#include "objects/aucontrol.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::objects {

// An image with an alpha plane shown at an opacity.
class TAlphaPngImage : public win::GraphicControl {
public:
    TAlphaPngImage();

    // Shows a new image (at the opacity in force).
    void SetSource(gfx::Image image);
    // Shows the source again after it was redrawn in place.
    void RefreshImage();
    // The opacity in percent; values beyond 0..100 are clamped.
    void SetAlpha(int percent);
    int Alpha() const { return image_.Opacity(); }
    const gfx::drawn::AlphaImage& Picture() const { return image_; }

protected:
    void Paint(const win::Canvas& canvas) override;
    // Paints what lies over the image (a FadeButton's picture and caption).
    virtual void PaintOver(gfx::Image&, const gfx::Rect&) {}

    gfx::drawn::AlphaImage image_;
};

// The alpha image with the fade of the effect texts: FadeTo and
// BeginFadeOut move the opacity one step every 25 ms; OnFadeDone is raised
// when a fade-out for a deferred change has reached 0. The timer runs
// while the opacity has somewhere to go.
class TFadePngImage : public TAlphaPngImage {
public:
    static constexpr unsigned kTickMs = 25;

    // The stored settings; the opacity jumps to their Alpha.
    void ApplyFadeSettings(const model::TFadeSettings& settings);
    void FadeTo(int value);
    void BeginFadeOut();
    const fx::FadeLevel& Level() const { return level_; }
    std::function<void()> OnFadeDone;

protected:
    void Paint(const win::Canvas& canvas) override;
    void Tick();
    void EnsureTimer();
    bool Idle() const;

    fx::FadeLevel level_;
    unsigned timer_ = 0;
};

// What the four kinds share: drawing on demand, the fade settings of the
// record and the mouse's fades.
class TAuDrawn : public TAuKind<TFadePngImage> {
public:
    explicit TAuDrawn(TAuObject& record);

    void StoreNewObjectDefaults(TAuObject& record) override;
    void PropertiesChanged() override;

    // The scale the drawing is made at, the window's: pen widths, radii,
    // tails, arrows, the shadow and the font grow with it.
    double DrawScale() const {
        return static_cast<double>(PageScale().dpi) / gfx::DpiScale::kPageDpi;
    }
    // Draws the image now if a change is waiting (tests and benchmarks
    // call it to draw without painting).
    void Redraw();
    bool RedrawPending() const { return dirty_; }

protected:
    virtual const model::TFadeSettings& Fade() = 0;
    // Draws the kind into out at width x height (device pixels).
    virtual void Draw(gfx::Image& out, int width, int height) = 0;
    // A property changed: draw again at the next paint.
    void Changed();

    void Paint(const win::Canvas& canvas) override;
    void BoundsChanged(const RECT& old) override;
    void ScaleChanged() override { Changed(); }
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoMouseDown(const win::MouseArgs& args) override;
    void DoMouseUp(const win::MouseArgs& args) override;

private:
    bool dirty_ = true;
    bool over_ = false;
};

// Shape, Balloon and Note: the drawn kinds whose content the actions
// change, deferred to the bottom of a fade-out while they are faded in.
class TAuDrawnTarget : public TAuDrawn, public model::ActionTarget {
public:
    explicit TAuDrawnTarget(TAuObject& record);

    bool FadeActive() const override;
    void FadeTo(int value) override { TFadePngImage::FadeTo(value); }
    void BeginFadeOut() override { TFadePngImage::BeginFadeOut(); }
    void PropertiesChanged() override;
};

// Draws a caption as every other caption is drawn: GDI text in the font at
// the scale, tabs expanded, word-wrapped to the box, placed by layout (0
// top, 1 centre, 2 bottom) and each line by alignment (0 left, 1 right, 2
// centre), and clipped to the box. layer is opaque; box is in its
// coordinates and may reach beyond it.
void PaintCaption(const std::string& text, const model::TFont& font, const win::Scale& scale,
                  uint8_t alignment, uint8_t layout, gfx::Image& layer, const gfx::Rect& box);

// The effect-text renderer of a stored font at a drawing scale (a Note's
// text).
class CaptionFont {
public:
    CaptionFont();
    void Assign(const model::TFont& font, const win::Scale& scale);
    fx::TFxFontEx& Renderer() { return renderer_; }

private:
    fx::TFxGdiFont font_;
    fx::TFxFontEx renderer_{&font_};
};

class TAuShape : public TAuDrawnTarget {
public:
    explicit TAuShape(TAuObject& record);
    model::ShapeProps& Props() { return Record()->As<model::ShapeProps>(); }

    void SetCaption(const std::string& text) override;
    void SetPicture(const model::TPicture* picture) override;
    void LoadFile(const std::string& path) override;
    void SetFont(const model::TFont& font) override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    void Draw(gfx::Image& out, int width, int height) override;
};

class TAuBalloon : public TAuDrawnTarget {
public:
    explicit TAuBalloon(TAuObject& record);
    model::BalloonProps& Props() { return Record()->As<model::BalloonProps>(); }

    void SetCaption(const std::string& text) override;
    void SetFont(const model::TFont& font) override;
    void SetBackColor(int32_t color) override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    void Draw(gfx::Image& out, int width, int height) override;
    // The least size, 40 x 40 page units, follows the window's scale.
    void ParentChanged() override;
    void ScaleChanged() override;

private:
    void ApplyMinSize();
};

class TAuNote : public TAuDrawnTarget {
public:
    explicit TAuNote(TAuObject& record);
    model::NoteProps& Props() { return Record()->As<model::NoteProps>(); }

    void SetLines(const std::vector<std::string>& lines) override;
    void SetFont(const model::TFont& font) override;
    void SetBackColor(int32_t color) override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    void Draw(gfx::Image& out, int width, int height) override;

private:
    CaptionFont font_;
};

// The face fades; the picture and the caption are painted solid over it.
// No action changes a FadeButton, so it is no action target.
class TAuFadeButton : public TAuDrawn {
public:
    explicit TAuFadeButton(TAuObject& record);
    model::FadeButtonProps& Props() { return Record()->As<model::FadeButtonProps>(); }
    void PropertiesChanged() override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    void Draw(gfx::Image& out, int width, int height) override;
    void PaintOver(gfx::Image& pixels, const gfx::Rect& rect) override;

private:
    gfx::Image picture_;
    bool pictureDecoded_ = false;
};

} // namespace orv::objects
