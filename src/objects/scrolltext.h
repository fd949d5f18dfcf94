// ScrollText: lines of effect text scrolling upward through the object in
// an endless loop, with a pause at the start of every pass, soft edges and
// an optional limit on the number of passes.
//
// The text is rendered once per change into a tall image (the control's
// width, the height of fade band, head space, lines and tail space);
// painting copies the rows at the scroll offset out of it, wrapping to its
// top, and blends the edge bands toward the background colour. The scroll
// steps come from a TFxTimer (the shared high-resolution timer thread);
// the pause at the start of a pass is a message timer of the control.
#pragma once

#include "fxtext/fxtimer.h"
#include "fxtext/text_layout.h"
#include "gfx/codecs.h"
#include "model/action_target.h"
#include "objects/aucontrol.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::objects {

// The control: draws and scrolls the text its parameters describe.
class TFxScrollText : public win::GraphicControl {
public:
    using Event = std::function<void()>;

    TFxScrollText();
    ~TFxScrollText() override;

    // Text and appearance (the stored block's fields; Active, RepeatCount,
    // RepeatDelay, ScrollDelay and ScrollStep are taken too). Lays out
    // again.
    void SetParams(const model::ScrollTextProps& params);
    const model::ScrollTextProps& Params() const { return params_; }
    void SetLines(const std::vector<std::string>& lines);
    void SetBackColor(int32_t color);

    bool Active() const { return active_; }
    // Switches the scroll timer; switching off also ends a pause.
    void SetActive(bool on);
    void SetScrollDelay(int ms);
    void SetRepeatDelay(int ms);
    void SetScrollStep(int step);
    void SetRepeatCount(int count);

    // The scroll position: the first row of the tall image shown.
    int Offset() const { return motion_ ? motion_->Offset() : 0; }
    // Sets it modulo the image's height; repaints when it changed.
    void SetOffset(int offset);
    // The height of the tall image (laying out first when needed).
    int FullHeight();
    // Whether the pause at the start of a pass is running.
    bool Pausing() const { return pauseTimer_ != 0; }

    Event OnComplete;  // the pass limit was reached
    Event OnTextReady; // the tall image was built
    Event OnPainted;   // after every paint

    void Paint(const win::Canvas& canvas) override;

    // The scroll timer's tick (public for tests that step by hand).
    void ScrollTick();
    // Names the object in the report of a failing scroll step.
    void SetTimerName(const std::string& name) { timer_->SetName(name); }

protected:
    void BoundsChanged(const RECT& old) override;
    void RemovingFromParent() override;
    // Called when Active changes.
    virtual void ActiveChanged() {}

private:
    // Marks the image out of date: the next paint or tick builds it again,
    // from offset 0 and a fresh pass count.
    void Relayout();
    void EnsureLayout();
    void BuildImage();
    void StopPause();
    void PauseDone();
    void UpdateTimer();
    // The height of each soft edge in device pixels.
    int FadeHeight() const;

    model::ScrollTextProps params_;
    std::vector<std::string> lines_;
    bool active_ = true;
    bool dirty_ = true;
    bool completed_ = false; // the pass limit was reached
    gfx::Image full_;        // the whole text, the control's width
    std::optional<fx::ScrollMotion> motion_;
    std::unique_ptr<fx::TFxTimer> timer_;
    unsigned pauseTimer_ = 0;
};

// The page-object kind: reads its parameters from the record's block and
// runs only outside the design view.
class TAuScrollText : public TAuKind<TFxScrollText>, public model::ActionTarget {
public:
    explicit TAuScrollText(TAuObject& record);

    model::ScrollTextProps& Props() { return Record()->As<model::ScrollTextProps>(); }
    void PropertiesChanged() override;
    void StoreNewObjectDefaults(TAuObject& record) override;

    // Actions: ObjectShowText and SetObjectBackColor.
    void SetLines(const std::vector<std::string>& lines) override;
    void SetBackColor(int32_t color) override;

protected:
    void ParentChanged() override;
    void ActiveChanged() override;

private:
    void ApplyMinSize();
};

} // namespace orv::objects
