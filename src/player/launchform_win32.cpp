/*
 * Shows a picture, a media file or a folder slide show on a borderless topmost window covering the
 * screen, and returns only once that window closes. Each public entry point creates a
 * TLaunchSlideShowForm, puts the content into it and hands it to RunFullScreen. RunFullScreen runs
 * its own message loop until the form's closed flag is set by a key, a mouse press, WM_CLOSE or
 * the content's end callback. While a show runs, g_shown points at its form so
 * FullScreenWindowHandle can report it, and a nested show restores the outer one when it returns.
 * The slide show can also play music through MCI for as long as it runs.
 */
#include "player/launchform.h"

#include "base/fsys.h"
#include "model/values.h"
#include "objects/media.h"
#include "player/action_params.h"
#include "player/file_actions.h"
#include "player/modal.h"
#include "win/controls/control.h"
#include "win/controls/drawing.h"
#include "win/interact.h"

#include <mmsystem.h>
#include <windows.h>

#include <cstdint>
#include <optional>

namespace orv::player {

namespace {

// Pictures are read whole; anything larger than this is not a picture a
// menu shows.

class TLaunchSlideShowForm : public win::WinControl {
public:
    TLaunchSlideShowForm() { SetColor(0x00000000); }

    win::Picture picture;
    bool closed = false;

protected:
    // Fills the whole client area black, then draws the picture scaled by ShrinkToFit within it;
    // with no picture only the black shows.
    void PaintBackground(const win::Canvas& canvas) override {
        RECT all = ClientArea();
        FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (picture.Empty())
            return;
        FitRect fit = ShrinkToFit(all.right, all.bottom, picture.Width(), picture.Height());
        // ShrinkToFit gives a left, top and size, while RECT wants the far edges, so the size is
        // added to the origin.
        RECT r{fit.left, fit.top, fit.left + fit.width, fit.top + fit.height};
        picture.Draw(canvas.dc, r);
    }
    // Returning 0 on WM_CLOSE keeps the default handler from destroying the window; the flag alone
    // ends RunFullScreen's loop.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_CLOSE:
            closed = true;
            return 0;
        default:
            return WinControl::HandleMessage(msg, wp, lp);
        }
    }
};

// The form RunFullScreen is currently running, the innermost one when shows nest; null when none
// is up.
TLaunchSlideShowForm* g_shown = nullptr;

} // namespace

void* FullScreenWindowHandle() {
    return g_shown ? g_shown->Handle() : nullptr;
}

namespace {

// A key, or a press of any mouse button, anywhere in the window: on the
// window itself or on the picture, media or slide-show object filling it.
bool ClosesFullScreen(const MSG& m, HWND form) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Comparing root windows lets a press on a child control close the show too, before that
        // control can consume it.
        return m.hwnd && GetAncestor(m.hwnd, GA_ROOT) == form;
    default:
        return false;
    }
}

// Runs the window modally over the screen until it is closed: every other
// window of the player takes no input meanwhile.
void RunFullScreen(TLaunchSlideShowForm& form) {
    // Remembered before the form takes focus, so it can be brought forward again when the show
    // ends.
    HWND owner = GetActiveWindow();
    // Held in an optional so the other windows can be enabled again before the owner is brought
    // forward below.
    std::optional<OtherWindowsDisabled> others(std::in_place, form.Handle());
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    SetFocus(form.Handle());
    // Saved and restored so that a show started from inside another leaves FullScreenWindowHandle
    // pointing at the outer one afterwards.
    TLaunchSlideShowForm* outer = g_shown;
    g_shown = &form;
    MSG m;
    while (!form.closed) {
        int r = GetMessageW(&m, nullptr, 0, 0);
        // 0 means WM_QUIT and -1 a failure; the quit is posted again so that the program's outer
        // loop also ends.
        if (r <= 0) {
            PostQuitMessage(r == 0 ? static_cast<int>(m.wParam) : 0);
            break;
        }
        // Checked before dispatch, so the closing input never reaches the content.
        if (ClosesFullScreen(m, form.Handle())) {
            form.closed = true;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    g_shown = outer;
    others.reset();
    if (owner && IsWindow(owner))
        SetForegroundWindow(owner);
}

bool CreateFullScreen(TLaunchSlideShowForm& form) {
    // Covers the primary screen, and the window active now becomes the owner.
    form.SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return form.CreateTopLevel(WS_POPUP, WS_EX_TOPMOST, GetActiveWindow(), L"Orvexa show");
}

// The slide show's music on a device of its own; every failure is ignored
// and the show runs without it.
class Music {
public:
    explicit Music(const std::string& file) {
        // A double quote in the name would end the quoted name in the MCI command string early, so
        // such files play no music.
        if (file.empty() || !fsys::FileExists(file) || file.find('"') != std::string::npos)
            return;
        std::wstring open = L"open \"" + win::Widen(file) + L"\" alias orvexa_show_music";
        if (mciSendStringW(open.c_str(), nullptr, 0, nullptr) != 0)
            return;
        open_ = true;
        // The play result is not checked; close still runs in the destructor because the device
        // was opened.
        mciSendStringW(L"play orvexa_show_music", nullptr, 0, nullptr);
    }
    ~Music() {
        if (open_)
            mciSendStringW(L"close orvexa_show_music", nullptr, 0, nullptr);
    }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

private:
    bool open_ = false;
};

} // namespace

bool ShowImageFullScreen(const std::string& file) {
    // Returns false and shows nothing when the file is missing, cannot be read as a picture, or
    // the window cannot be made; returns true once the show has been closed.
    if (file.empty() || !fsys::FileExists(file))
        return false;
    model::TPicture stored;
    if (!model::ReadPictureFile(file, stored))
        return false;
    TLaunchSlideShowForm form;
    if (!form.picture.Assign(stored))
        return false;

    if (!CreateFullScreen(form))
        return false;
    RunFullScreen(form);
    return true;
}

bool PlayMediaFullScreen(const std::string& file) {
    if (file.empty() || !fsys::FileExists(file))
        return false;
    TLaunchSlideShowForm form;
    if (!CreateFullScreen(form))
        return false;
    // The player's end callback sets closed, so the show ends by itself when the media finishes.
    objects::CreateFullMediaPlayer(form, file, [&form] { form.closed = true; });
    RunFullScreen(form);
    return true;
}

bool RunSlideShowFullScreen(const std::string& settings, const std::string& projectFolder) {
    SlideShowSettings s;
    if (ParseSlideShowSettings(settings, s) != ParamParse::Ok) // throws on a malformed number
        return false;
    objects::SlideShowSetup setup;
    // The slide show folder is relative to the project folder; a missing folder shows nothing.
    setup.folder = JoinActionPath(projectFolder, s.folder);
    if (!fsys::DirectoryExists(setup.folder))
        return false;
    setup.loop = s.loop;
    setup.style = s.style;
    setup.imageStyle = s.imageStyle;
    setup.step = s.step;
    setup.stepDelay = s.stepDelay;
    // Stored in seconds; values beyond what milliseconds can hold are held
    // at the ends.
    setup.interval = s.interval <= 0                 ? 0
                     : s.interval > INT32_MAX / 1000 ? INT32_MAX
                                                     : s.interval * 1000;
    setup.backColor = s.backColor;
    TLaunchSlideShowForm form;
    if (!CreateFullScreen(form))
        return false;
    // Ends the show when the slide show reports its end.
    objects::CreateFullSlideShow(form, setup, [&form] { form.closed = true; });
    // Declared after form, so it is destroyed first and the music stops as soon as RunFullScreen
    // returns.
    Music music(s.music.empty() ? "" : JoinActionPath(projectFolder, s.music));
    RunFullScreen(form);
    return true;
}

} // namespace orv::player
