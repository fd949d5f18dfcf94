// The effect-text kinds: Label (one line), Text (several lines) and Link
// (one line with a hot look and an address), drawn by the anti-aliased
// renderer. Label and Text fade: to their mouse-over and mouse-down
// opacities under the pointer, and out and in again around a change of
// their text that an action makes.
#pragma once

#include "fxtext/textcontrols.h"
#include "model/action_target.h"
#include "objects/aucontrol.h"

namespace orv::objects {

// Label and Text: the fading kinds' shared mouse and action behaviour.
template <class Base> class TAuFadingText : public TAuKind<Base>, public model::ActionTarget {
public:
    explicit TAuFadingText(TAuObject& record);

    bool FadeActive() const override;
    void FadeTo(int value) override { Base::FadeTo(value); }
    void BeginFadeOut() override { Base::BeginFadeOut(); }
    void SetFont(const model::TFont& font) override;
    // A new object keeps the control's own size.
    void StoreNewObjectDefaults(TAuObject& record) override;

protected:
    // The fade settings and the font of the record.
    virtual const model::TFadeSettings& Fade() = 0;
    virtual model::TFont& StoredFont() = 0;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoMouseDown(const win::MouseArgs& args) override;
    void DoMouseUp(const win::MouseArgs& args) override;

private:
    bool over_ = false;
};

class TAuLabel : public TAuFadingText<fx::TFadeLabel> {
public:
    explicit TAuLabel(TAuObject& record);
    model::LabelProps& Props() { return Record()->As<model::LabelProps>(); }

    void PropertiesChanged() override;
    void SetCaption(const std::string& text) override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    model::TFont& StoredFont() override { return Props().Font; }
};

class TAuText : public TAuFadingText<fx::TFadeText> {
public:
    explicit TAuText(TAuObject& record);
    model::TextProps& Props() { return Record()->As<model::TextProps>(); }

    void PropertiesChanged() override;
    void SetLines(const std::vector<std::string>& lines) override;

protected:
    const model::TFadeSettings& Fade() override { return Props().Fade; }
    model::TFont& StoredFont() override { return Props().Font; }
    COLORREF BackgroundColor() const override;
};

class TAuLink : public TAuKind<fx::TFxLinkLabel>, public model::ActionTarget {
public:
    explicit TAuLink(TAuObject& record);
    model::LinkProps& Props() { return Record()->As<model::LinkProps>(); }

    void PropertiesChanged() override;
    void StoreNewObjectDefaults(TAuObject& record) override;
    void SetCaption(const std::string& text) override;
    void SetFont(const model::TFont& font) override;
    void SetBackColor(int32_t color) override;
};

} // namespace orv::objects
