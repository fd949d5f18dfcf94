/*
 * Draws the Group Box container and sets the area its children align in. AlignArea shrinks the
 * client area by a one-pixel frame and by the caption font's height. PaintBackground fills the
 * back colour, then draws the frame and caption: with the visual style's group box part when a
 * theme draws it, or as a two-colour 3D outline with fallback-font text when none does.
 * PropertiesChanged and EnabledChanged repaint, so changes of colour, font and state show.
 */
#include "objects/containers.h"
#include "win/controls/textruns.h"
#include "win/interact.h"
#include "win/theme.h"

namespace orv::objects {

namespace {

// The group box part and its states within the theme's BUTTON class.
constexpr int kGroupBoxPart = 4; // BP_GROUPBOX
constexpr int kStateNormal = 1, kStateDisabled = 2;
constexpr int kCaptionIndent = 8;

} // namespace

TAuGroupBox::TAuGroupBox(TAuObject& record) : TAuKind(record) {
    // Lets the container raise enter and leave for its descendants.
    SetRaisesDescendantEnterLeave(true);
    SetColor(Props().BackColor);
    SetSize(kNewContainerSide, kNewContainerSide);
}

void TAuGroupBox::PropertiesChanged() {
    SetColor(Props().BackColor);
    Realign();
    Invalidate();
}

void TAuGroupBox::EnabledChanged() {
    win::WinControl::EnabledChanged();
    Invalidate();
}

RECT TAuGroupBox::AlignArea() {
    // Children aligned in a group box stay inside its frame, below the
    // caption line.
    RECT r = ClientArea();
    // A screen DC measures the caption font; if none is available, tm stays zero and only the
    // frame pixels are removed.
    HDC dc = GetDC(nullptr);
    TEXTMETRICW tm{};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, win::FontHandle(Props().Font, PageScale()));
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    r.left += 1;
    r.top += tm.tmHeight;
    r.right -= 1;
    r.bottom -= 1;
    // A box too small for the caption gets an empty area instead of an inverted one: a height of
    // 10 with tmHeight 16 gives top 16 and bottom 16.
    if (r.bottom < r.top)
        r.bottom = r.top;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

void TAuGroupBox::PaintBackground(const win::Canvas& canvas) {
    HDC dc = canvas.dc;
    const RECT client = ClientArea();
    const COLORREF fill = win::ResolveColor(Props().BackColor);
    SetDCBrushColor(dc, fill);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    HGDIOBJ oldFont = SelectObject(dc, win::FontHandle(Props().Font, PageScale()));
    SIZE zero{0, 0};
    // The frame's top line sits at half the height of "0", so it runs through the middle of the
    // caption.
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    std::wstring caption = win::Widen(Props().Caption);
    SIZE cap{0, 0};
    if (!caption.empty())
        cap = win::TextExtentFallback(dc, caption);
    const RECT frame{0, zero.cy / 2, client.right, client.bottom};
    // The caption indent is scaled to device pixels.
    const int indent = PageScale().ToDevice(kCaptionIndent);
    const RECT capRect{indent, 0, indent + cap.cx, cap.cy};

    bool themed = false;
    // The design view always draws the classic outline.
    if (!canvas.designView && win::theme::Active()) {
        const int state = Enabled() ? kStateNormal : kStateDisabled;
        themed = win::theme::DrawElement(Handle(), dc, L"BUTTON", kGroupBoxPart, state, frame,
                                         nullptr, false);
        if (themed && !caption.empty()) {
            // The DC brush still holds the back colour, so this blanks the frame line behind the
            // caption.
            FillRect(dc, &capRect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            // The theme draws in the font alone: text in other scripts
            // goes through the fallback fonts instead.
            RECT r = capRect;
            // The fallback draws the caption when the font lacks some of its characters or when
            // the theme's text call fails.
            if (!win::FontHasAllChars(dc, caption) ||
                !win::theme::DrawElementText(Handle(), dc, L"BUTTON", kGroupBoxPart, state, caption,
                                             DT_LEFT | DT_SINGLELINE, capRect))
                win::DrawTextFallback(dc, caption, r, DT_LEFT | DT_SINGLELINE);
        }
    }
    // Also taken when a theme is active but DrawElement fails.
    if (!themed) {
        // The 3D look: a highlight outline one pixel right and down, and a
        // shadow outline over it.
        RECT light{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
        RECT dark{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
        FrameRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        FrameRect(dc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
        if (!caption.empty()) {
            SetDCBrushColor(dc, fill);
            FillRect(dc, &capRect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            // A transparent background keeps the filled caption box behind the text; DT_NOPREFIX
            // shows "&" as written.
            int oldMode = SetBkMode(dc, TRANSPARENT);
            COLORREF oldColor = SetTextColor(dc, Enabled() ? win::FontColor(Props().Font)
                                                           : GetSysColor(COLOR_GRAYTEXT));
            RECT r = capRect;
            win::DrawTextFallback(dc, caption, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            SetTextColor(dc, oldColor);
            SetBkMode(dc, oldMode);
        }
    }
    // Restores the DC's original font.
    SelectObject(dc, oldFont);
}

} // namespace orv::objects
