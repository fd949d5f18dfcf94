/*
 * Binds the Label, Text and Link object kinds to the anti-aliased text controls. Each
 * PropertiesChanged copies the record's properties into the control between BeginUpdate and
 * EndUpdate. Setters such as SetCaption write the record first and then the control, so the two
 * agree. Label and Text share TAuFadingText: it fades the control to the record's mouse-over,
 * mouse-down or resting opacity as the pointer enters, presses, releases and leaves, and it
 * applies pending changes once a fade-out ends. Link opens its address through the page host when
 * there is one, and through the shell otherwise. AddTextKinds enters each kind's factory in the
 * kind table.
 */
#include "objects/effecttext.h"

#include "base/ansi.h"
#include "objects/inputs.h"
#include "win/controls/drawing.h"

#include <shellapi.h>

#include <memory>

namespace orv::objects {

namespace {

// New Labels and Links start as one line, 97 x 17; new Texts start as a 193 square.
constexpr int kLineWidth = 97, kLineHeight = 17, kTextSize = 193;

} // namespace

// ------------------------------------------------------------ fading kinds

template <class Base>
TAuFadingText<Base>::TAuFadingText(TAuObject& record) : TAuKind<Base>(record) {
    // The content a fade-out waited for goes in when it has faded out.
    this->OnFadeDone = [this] { model::ApplyPendingChanges(*this); };
}

// True only while the fade level is nonzero and the record's Fade flag is set; const_cast is
// needed because Fade() is not const.
template <class Base> bool TAuFadingText<Base>::FadeActive() const {
    return this->Level().Current() != 0 && const_cast<TAuFadingText*>(this)->Fade().Fade;
}

template <class Base> void TAuFadingText<Base>::DoMouseEnter() {
    // A disabled control neither marks itself as hovered nor fades, but the base still receives
    // the enter.
    if (this->Enabled()) {
        over_ = true;
        if (Fade().MouseAlphaEnabled)
            Base::FadeTo(Fade().MouseOverAlpha);
    }
    Base::DoMouseEnter();
}

template <class Base> void TAuFadingText<Base>::DoMouseLeave() {
    // Leaving always clears over_ and returns to the resting Alpha, even when disabled, so a
    // control disabled under the pointer does not stay at its hover opacity.
    over_ = false;
    if (Fade().MouseAlphaEnabled)
        Base::FadeTo(Fade().Alpha);
    Base::DoMouseLeave();
}

// A press and a release run their action lists first, then fade: the
// mouse opacity wins over one the lists set. The lists may take the
// control away.
template <class Base> void TAuFadingText<Base>::DoMouseDown(const win::MouseArgs& args) {
    // The token is taken before the action lists run: if they delete the control, it expires and
    // the fade that would touch the freed control is skipped.
    const std::weak_ptr<char> life = this->LifeToken();
    Base::DoMouseDown(args);
    if (!life.expired() && args.button == win::MouseButton::Left && this->Enabled() &&
        Fade().MouseAlphaEnabled)
        Base::FadeTo(Fade().MouseDownAlpha);
}

// A release fades back to the hover opacity while the pointer is still over the control, and to
// the resting Alpha otherwise.
template <class Base> void TAuFadingText<Base>::DoMouseUp(const win::MouseArgs& args) {
    const std::weak_ptr<char> life = this->LifeToken();
    Base::DoMouseUp(args);
    if (!life.expired() && args.button == win::MouseButton::Left && this->Enabled() &&
        Fade().MouseAlphaEnabled)
        Base::FadeTo(over_ ? Fade().MouseOverAlpha : Fade().Alpha);
}

template <class Base> void TAuFadingText<Base>::SetFont(const model::TFont& font) {
    // The record gets the font first, so a later PropertiesChanged reapplies the same font.
    StoredFont() = font;
    this->AssignFont(font);
}

template <class Base> void TAuFadingText<Base>::StoreNewObjectDefaults(TAuObject& record) {
    // Copies the control's current size into the new record.
    record.Width = this->Width();
    record.Height = this->Height();
}

// Explicit instantiations: the template members are defined only in this file, so both bases are
// built here.
template class TAuFadingText<fx::TFadeLabel>;
template class TAuFadingText<fx::TFadeText>;

// ----------------------------------------------------------------- Label

TAuLabel::TAuLabel(TAuObject& record) : TAuFadingText(record) {
    SetSize(kLineWidth, kLineHeight);
    SetQuality(fx::TFxQuality::aqHigh);
    // Called last, so the record's values replace the defaults set just above.
    PropertiesChanged();
}

void TAuLabel::PropertiesChanged() {
    const model::LabelProps& p = Props();
    // All settings go in between BeginUpdate and EndUpdate.
    BeginUpdate();
    AssignFont(p.Font);
    AssignEffect(p.Effect);
    SetTransparent(p.Transparent);
    SetBorder(p.Margin);
    SetAlignment(p.Alignment);
    SetLayout(p.Layout);
    // Calls the base setter directly: TAuLabel::SetCaption would write the record's caption back
    // into the record.
    fx::TFxLabel::SetCaption(p.Caption);
    ApplyFadeSettings(p.Fade);
    EndUpdate();
}

void TAuLabel::SetCaption(const std::string& text) {
    Props().Caption = text;
    fx::TFxLabel::SetCaption(text);
}

// ------------------------------------------------------------------ Text

TAuText::TAuText(TAuObject& record) : TAuFadingText(record) {
    SetSize(kTextSize, kTextSize);
    SetQuality(fx::TFxQuality::aqHigh);
    PropertiesChanged();
}

void TAuText::PropertiesChanged() {
    const model::TextProps& p = Props();
    BeginUpdate();
    AssignFont(p.Font);
    AssignEffect(p.Effect);
    SetTransparent(p.Transparent);
    SetBorder(p.Margin);
    SetAlignment(p.Alignment);
    // Text always wraps words, whatever the record holds.
    SetWordWrap(true);
    SetRowPitch(p.RowPitch);
    // The record keeps the text as one string, split into lines here; SetLines joins them back
    // into it.
    fx::TFxText::SetLines(input::SplitLines(p.Text));
    ApplyFadeSettings(p.Fade);
    EndUpdate();
}

void TAuText::SetLines(const std::vector<std::string>& lines) {
    Props().Text = input::JoinLines(lines);
    fx::TFxText::SetLines(lines);
}

COLORREF TAuText::BackgroundColor() const {
    // const_cast is needed because Props() is not const.
    return win::ResolveColor(const_cast<TAuText*>(this)->Props().BackColor);
}

// ------------------------------------------------------------------ Link

TAuLink::TAuLink(TAuObject& record) : TAuKind(record) {
    SetSize(kLineWidth, kLineHeight);
    // Links open their address through this function.
    OpenURL = [this](const std::string& url) {
        // The page's window starts it as it starts any file (through the
        // player's shell, which reports a failure).
        if (TAuPageHost* page = PageHost()) {
            page->ObjectOpenFile(*this, url);
            return;
        }
        // The page's window owns whatever the shell shows.
        HWND owner = nullptr;
        // Without a host the shell's window gets no owner; with one, its owner is the host's
        // top-level window.
        if (win::WinControl* host = Host())
            owner = GetAncestor(host->Handle(), GA_ROOT);
        ShellExecuteW(owner, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    };
    PropertiesChanged();
}

void TAuLink::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

void TAuLink::PropertiesChanged() {
    const model::LinkProps& p = Props();
    BeginUpdate();
    AssignFont(p.Font);
    AssignEffect(p.Effect);
    // Only Link takes its quality from the record; Label and Text always use aqHigh.
    SetQuality(fx::QualityFromByte(p.Quality));
    SetTransparent(p.Transparent);
    SetBorder(p.Margin);
    SetAlignment(p.Alignment);
    SetLayout(p.Layout);
    SetBackground(win::ResolveColor(p.BackColor), p.BackImage, p.BackImageStyle);
    // The look under the pointer is built from the record's HotLink settings and handed over as
    // one value.
    fx::HotLook hot;
    hot.backColor = win::ResolveColor(p.HotLink.BackColor);
    hot.background = p.HotLink.BackGround;
    hot.backgroundMode = p.HotLink.BackGroundMode;
    hot.fontColor = win::ResolveColor(p.HotLink.Color);
    hot.underline = p.HotLink.UnderLine;
    hot.transparent = p.HotLink.Transparent;
    hot.effect = p.HotLink.FontEffect;
    SetHotLook(hot);
    SetHotFade(p.HotLink.Fade, p.HotLink.FadeDelay);
    SetURL(p.HotLink.URL);
    fx::TFxLinkLabel::SetCaption(p.Caption);
    EndUpdate();
}

void TAuLink::SetCaption(const std::string& text) {
    Props().Caption = text;
    fx::TFxLinkLabel::SetCaption(text);
}

void TAuLink::SetFont(const model::TFont& font) {
    Props().Font = font;
    AssignFont(font);
}

void TAuLink::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetBackground(win::ResolveColor(color), Props().BackImage, Props().BackImageStyle);
}

// ------------------------------------------------------------ kind table

void AddTextKinds(KindRows& rows) {
    using K = TAuObjectKind;
    // Label and Text keep a hover flag: they fade to their mouse-over look.
    rows[static_cast<int>(K::Label)] = {&MakeKind<TAuLabel>, true, true};
    rows[static_cast<int>(K::Text)] = {&MakeKind<TAuText>, true, true};
    // Link gives only its factory; the other fields of the row keep their defaults.
    rows[static_cast<int>(K::Link)] = {&MakeKind<TAuLink>};
}

} // namespace orv::objects
