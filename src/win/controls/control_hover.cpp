// The pointer and the hints: the control the pointer is over, the enter and
// leave chains raised when that changes, and the one hint window.
#include "win/controls/control_detail.h"

#include "win/interact.h"

#include <commctrl.h>

#include <algorithm>

namespace orv::win {

namespace {

// ----------------------------------------------------------- the pointer

// The control the pointer is over. One mouse, one user-interface thread:
// one pointer for all hosts, so the leave of the old control always comes
// before the enter of the new one, whatever order the hosts hear of it.
Control* g_hover = nullptr;

// The control, preceded by every container above it that raises its
// descendants' enter and leave, outermost first.
std::vector<std::weak_ptr<char>> EnterLeaveChain(Control* c, std::vector<Control*>& chain) {
    chain.clear();
    for (WinControl* p = c->Parent(); p; p = p->Parent())
        if (p->RaisesDescendantEnterLeave())
            chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    chain.push_back(c);
    std::vector<std::weak_ptr<char>> lives;
    for (Control* x : chain)
        lives.push_back(x->LifeToken());
    return lives;
}

void RaiseChain(Control* c, bool enter) {
    std::vector<Control*> chain;
    auto lives = EnterLeaveChain(c, chain);
    for (size_t i = 0; i < chain.size(); ++i) {
        if (lives[i].expired())
            continue;
        if (enter)
            chain[i]->DoMouseEnter();
        else
            chain[i]->DoMouseLeave();
    }
}

class HintWindow;
HintWindow& Hints();
extern HintWindow* g_hints;

// ------------------------------------------------------------------ hints

unsigned g_hintPause = 500;
unsigned g_hintHidePause = 2500;

// A hidden window that times the hints and owns the one tool-tip window,
// shown in tracking mode next to the pointer.
class HintWindow : public Window {
public:
    HintWindow() {
        CreateArgs a;
        a.style = WS_POPUP;
        a.parent = HWND_MESSAGE;
        CreateHandle(a);
    }

    void HoverChanged(Control* c) {
        Hide();
        KillTimer(Handle(), kShowTimer);
        control_ = c;
        life_ = c ? c->LifeToken() : std::weak_ptr<char>();
        if (c && !c->Hint().empty() && !c->DesignView() && Handle())
            SetTimer(Handle(), kShowTimer, g_hintPause, nullptr);
    }

    void Hide() {
        KillTimer(Handle(), kHideTimer);
        if (tip_ && showing_)
            SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool_));
        showing_ = false;
        shown_.clear();
    }

    void Forget(Control* c) {
        if (control_ == c)
            HoverChanged(nullptr);
    }

    bool Showing() const { return showing_; }
    const std::string& Shown() const { return shown_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_TIMER) {
            KillTimer(Handle(), wp);
            if (wp == kShowTimer && !life_.expired() && control_ == g_hover)
                Show(control_->Hint());
            else if (wp == kHideTimer)
                Hide();
            return 0;
        }
        return Window::HandleMessage(msg, wp, lp);
    }

private:
    static constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;

    void Show(const std::string& text) {
        if (!tip_) {
            tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, Handle(),
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
            if (!tip_)
                return;
            tool_ = TOOLINFOW{};
            tool_.cbSize = sizeof tool_;
            tool_.uFlags = TTF_TRACK | TTF_ABSOLUTE;
            tool_.hwnd = Handle();
            tool_.uId = 1;
            tool_.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_));
            SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 480);
        }
        text_ = Widen(text);
        tool_.lpszText = const_cast<wchar_t*>(text_.c_str());
        SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool_));
        POINT pt;
        GetCursorPos(&pt);
        SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x, pt.y + 20));
        SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool_));
        showing_ = true;
        shown_ = text;
        SetTimer(Handle(), kHideTimer, g_hintHidePause, nullptr);
    }

    Control* control_ = nullptr;
    std::weak_ptr<char> life_;
    HWND tip_ = nullptr;
    TOOLINFOW tool_{};
    std::wstring text_;
    std::string shown_;
    bool showing_ = false;
};

// Created on first use and kept for the life of the process (its window
// dies with the thread), so control destructors never outlive it.
HintWindow* g_hints = nullptr;

HintWindow& Hints() {
    if (!g_hints)
        g_hints = new HintWindow;
    return *g_hints;
}

} // namespace

namespace detail {

void SetHover(Control* c) {
    if (c == g_hover)
        return;
    Control* old = g_hover;
    g_hover = c;
    Hints().HoverChanged(c);
    if (old)
        RaiseChain(old, false);
    // A leave handler may have moved the pointer's control on or destroyed c.
    if (c && g_hover == c)
        RaiseChain(c, true);
}

void DropHover(const Control* c) {
    if (g_hover == c)
        g_hover = nullptr;
}

void HideHint() {
    if (g_hints)
        g_hints->Hide();
}

void ForgetHint(Control* c) {
    if (g_hints)
        g_hints->Forget(c);
}

} // namespace detail

Control* HoveredControl() {
    return g_hover;
}
bool HintShowing() {
    return g_hints && g_hints->Showing();
}
std::string ShownHint() {
    return g_hints ? g_hints->Shown() : std::string();
}
void SetHintTiming(unsigned pauseMs, unsigned hidePauseMs) {
    g_hintPause = pauseMs;
    g_hintHidePause = hidePauseMs;
}

bool Control::IsHovered() const {
    return g_hover == this;
}

} // namespace orv::win
