// The windowless effect-text controls (Windows): a label of one line, a
// text of several wrapped lines, and a link that cross-fades into its hot
// look under the pointer; the label and the text can also fade their whole
// text. They draw with the anti-aliased renderer into the back buffer of
// the window they live in; the page-object kinds Label, Text and Link are
// built on them (objects/effecttext.h).
#pragma once

#include "fxtext/font.h"
#include "fxtext/gdi.h"
#include "fxtext/text_layout.h"
#include "model/values.h"
#include "win/controls/control.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::fx {

// An effect's lengths in pixels (the blur radius, the shadow's offsets) at
// a window's scale.
model::TFxEffect ScaledEffect(const model::TFxEffect& effect, const win::Scale& scale);

// The base: a renderer bound to the control's font, the margin around the
// text, and the change notification. A change lays the control out again
// and repaints, but only once it has been laid out (the first paint does
// that) and while no update is open.
class TFxGraphicControl : public win::GraphicControl {
public:
    TFxGraphicControl();

    void AssignFont(const model::TFont& font);
    const model::TFont& TextFont() const { return fontValue_; }
    void AssignEffect(const model::TFxEffect& effect);
    // The effect as assigned (page units), with the opacity it is drawn at.
    model::TFxEffect Effect() const {
        model::TFxEffect e = effectValue_;
        e.Alpha = renderer_.Effect().Value().Alpha;
        return e;
    }
    void SetQuality(TFxQuality quality);
    // The margin ("Margin" in the editor), in page units.
    void SetBorder(int border);
    // The margin in device pixels of the window.
    int Border() const { return PageScale().Length(border_); }

    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    // Closes an update without laying out (the values are back as before).
    void EndUpdateQuietly() {
        if (updates_ > 0)
            --updates_;
    }

    // Whether the text is drawn straight onto what the parent painted.
    void SetTransparent(bool on);
    bool Transparent() const { return transparent_; }

protected:
    TFxFontEx& Renderer() { return renderer_; }
    MeasureText Measure();
    void Changed();
    // Rebuilds what the control caches for painting.
    virtual void LayOut() {}
    // The colour behind an opaque text: the parent's colour, unless the
    // control has one of its own.
    virtual COLORREF BackgroundColor() const;
    // The control's client pixels, as cached by LayOut.
    void Paint(const win::Canvas& canvas) override;
    // Draws the text onto pixels whose client origin is at origin.
    virtual void DrawText(gfx::Image& pixels, int originX, int originY) = 0;
    void BoundsChanged(const RECT& old) override;
    // The font and the effect's pixel lengths follow the window's scale.
    void ParentChanged() override;
    void ScaleChanged() override;

    gfx::Image cache_; // the opaque control's look, client sized

private:
    void BuildCache();
    // Gives the renderer the font and the effect at the window's scale.
    void ApplyScale();

    model::TFont fontValue_;
    model::TFxEffect effectValue_;
    bool fontAssigned_ = false;
    int scaleDpi_ = win::Scale::kPageDpi; // of the font and effect given to the renderer
    TFxGdiFont font_;
    TFxFontEx renderer_{&font_};
    int border_ = 0;
    int updates_ = 0;
    bool laidOut_ = false;
    bool painting_ = false;
    bool transparent_ = true;
};

// One line of text placed by alignment and layout.
class TFxLabel : public TFxGraphicControl {
public:
    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return caption_; }
    void SetAlignment(uint8_t alignment);
    void SetLayout(uint8_t layout);

protected:
    void DrawText(gfx::Image& pixels, int originX, int originY) override;

private:
    std::string caption_;
    uint8_t alignment_ = kAlignLeft, layout_ = kLayoutTop;
};

// Several lines, wrapped at the width and spaced by the row pitch.
class TFxText : public TFxGraphicControl {
public:
    void SetLines(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetAlignment(uint8_t alignment);
    void SetWordWrap(bool on);
    void SetRowPitch(int pitch);

protected:
    void DrawText(gfx::Image& pixels, int originX, int originY) override;

private:
    std::vector<std::string> lines_;
    uint8_t alignment_ = kAlignLeft;
    bool wordWrap_ = true;
    int rowPitch_ = 20;
};

// The whole text of a label or text fading in and out by its opacity,
// moved one step every 25 ms. OnFadeDone is raised when a fade-out for a
// deferred change has reached 0.
template <class Base> class TFading : public Base {
public:
    static constexpr unsigned kTickMs = 25;

    // The stored settings; the opacity jumps to their Alpha.
    void ApplyFadeSettings(const model::TFadeSettings& settings);
    void FadeTo(int value);
    void BeginFadeOut();
    const FadeLevel& Level() const { return level_; }
    std::function<void()> OnFadeDone;

protected:
    void Tick();
    void ApplyOpacity();
    void EnsureTimer();

    FadeLevel level_;
    unsigned timer_ = 0;
};

using TFadeLabel = TFading<TFxLabel>;
using TFadeText = TFading<TFxText>;

// The hot look of a link.
struct HotLook {
    COLORREF backColor = 0;
    model::TPicture background;
    uint8_t backgroundMode = 2;
    COLORREF fontColor = 0xFF0000;
    bool underline = true;
    bool transparent = false;
    model::TFxEffect effect;
};

// A label that cross-fades into its hot look while the pointer is over it
// and opens its address when clicked.
class TFxLinkLabel : public TFxLabel {
public:
    void SetHotLook(const HotLook& hot);
    void SetHotFade(bool fade, int delayMs);
    void SetURL(const std::string& url) { url_ = url; }
    // The normal look's background: colour and picture by mode.
    void SetBackground(COLORREF color, const model::TPicture& picture, uint8_t mode);
    const HotTrack& Hot() const { return hot_; }

    // Opens the address (through opener, when set) and raises OnClick.
    void DoClick() override;
    std::function<void(const std::string& url)> OpenURL;

protected:
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void EnabledChanged() override;
    void DrawText(gfx::Image& pixels, int originX, int originY) override;
    void Paint(const win::Canvas& canvas) override;
    // Any change of text, font, effect or size: both looks are drawn again.
    void LayOut() override;

private:
    void Step();
    // The normal or the hot look drawn over under, the parent's pixels
    // beneath the control.
    gfx::Image LookImage(bool hot, const gfx::Image& under);

    // Both looks as drawn over what lay under the control, kept while the
    // link hovers or fades: each paint only mixes them.
    struct Looks {
        gfx::Image under, normal, hot;
        bool valid = false;
    };
    Looks looks_;
    HotLook hotLook_;
    HotTrack hot_;
    COLORREF backColor_ = 0;
    model::TPicture background_;
    uint8_t backgroundMode_ = 2;
    std::string url_;
    unsigned timer_ = 0;
    bool hovering_ = false;
};

// Covers rect of pixels with a picture by mode: 0 tiled, 1 stretched, 2
// centred, 3 at the top-left corner.
void DrawBackground(gfx::Image& pixels, const gfx::Rect& rect, const model::TPicture& picture,
                    uint8_t mode);
// level 0 gives normal, 255 hot; each channel moves by (hot - normal) x
// level / 256 with the sign kept.
void MixImages(const gfx::Image& normal, const gfx::Image& hot, int level, gfx::Image& out);

} // namespace orv::fx
