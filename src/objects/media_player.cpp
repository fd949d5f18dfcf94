// MediaPlayer: a sound or video file on the platform's media control
// interface, with a bar of Play, Pause and Stop buttons and a position
// slider, and a black display area the video is shown in.
#include "objects/media.h"

#include "base/path.h"
#include "win/interact.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>

namespace orv::objects {

namespace {

// With the 22-pixel bar at the bottom, the default 289 by 193 box leaves a 171-pixel-high display
// area.
constexpr int kDefaultWidth = 289, kDefaultHeight = 193;
// The three 28-pixel buttons span 0 to 84, which leaves a gap before the slider at kSliderLeft.
constexpr int kButtonWidth = 28, kBarControlHeight = 20;
constexpr int kThumbLength = 15;

// ------------------------------------------------------------------- MCI

class MciMediaDevice : public MediaDevice {
public:
    // Each device gets its own alias from a shared atomic counter, such as orvmedia1 and then
    // orvmedia2. Several players can then hold files open on MCI at once without their commands
    // clashing.
    MciMediaDevice() {
        static std::atomic<unsigned> next{1};
        alias_ = L"orvmedia" + std::to_wstring(next++);
    }
    ~MciMediaDevice() override { Close(); }

    // Any file this device already holds is closed first. The notify window is stored for Play's
    // completion notice.
    bool Open(const std::string& file, HWND notifyWindow) override {
        Close();
        notify_ = notifyWindow;
        std::wstring name = win::Widen(file);
        // A quote would end the file name inside the command.
        if (name.empty() || name.find(L'"') != std::wstring::npos)
            return false;
        // With "wait" the call blocks until the device has opened. On failure open_ stays false,
        // so every later command returns false or 0.
        if (!Send(L"open \"" + name + L"\" alias " + alias_ + L" wait"))
            return false;
        open_ = true;
        // Milliseconds where the device knows time; devices without it keep
        // their own format.
        Send(L"set " + alias_ + L" time format milliseconds wait");
        return true;
    }

    // Close can be called any number of times; the close command goes out only while a file is
    // open.
    void Close() override {
        if (open_)
            Send(L"close " + alias_ + L" wait");
        open_ = false;
    }

    // Play is the one command sent with "notify" and a callback window. The device posts
    // MM_MCINOTIFY to notify_ when playing ends; the other commands block instead.
    bool Play() override { return open_ && Send(L"play " + alias_ + L" notify", notify_); }
    bool Pause() override { return open_ && Send(L"pause " + alias_ + L" wait"); }
    bool Resume() override { return open_ && Send(L"resume " + alias_ + L" wait"); }
    bool Stop() override { return open_ && Send(L"stop " + alias_ + L" wait"); }
    // A negative position is clamped to 0 before it is sent.
    bool Seek(int64_t position) override {
        return open_ && Send(L"seek " + alias_ + L" to " +
                             std::to_wstring(std::max<int64_t>(position, 0)) + L" wait");
    }
    bool SeekToStart() override { return open_ && Send(L"seek " + alias_ + L" to start wait"); }
    bool SeekToEnd() override { return open_ && Send(L"seek " + alias_ + L" to end wait"); }
    bool Step(int frames) override {
        return open_ && Send(L"step " + alias_ + L" by " + std::to_wstring(frames) + L" wait");
    }

    // Maps the device's mode answer. A failed query and any answer other than the three known ones
    // both give Other.
    Mode State() override {
        if (!open_)
            return Mode::NotOpen;
        std::wstring mode;
        if (!Query(L"status " + alias_ + L" mode wait", mode))
            return Mode::Other;
        if (mode == L"stopped")
            return Mode::Stopped;
        if (mode == L"playing")
            return Mode::Playing;
        if (mode == L"paused")
            return Mode::Paused;
        return Mode::Other;
    }

    int64_t Length() override { return Number(L"status " + alias_ + L" length wait"); }
    int64_t Position() override { return Number(L"status " + alias_ + L" position wait"); }

    // The device is first pointed at the window by its handle number, then given its destination
    // as left, top, width and height. For rect {0,0,289,171} that sends "at 0 0 289 171". It fails
    // for devices without video.
    bool SetDisplay(HWND window, const RECT& rect) override {
        if (!open_ || !window)
            return false;
        if (!Send(L"window " + alias_ + L" handle " +
                  std::to_wstring(reinterpret_cast<uintptr_t>(window)) + L" wait"))
            return false;
        return Send(L"put " + alias_ + L" destination at " + std::to_wstring(rect.left) + L" " +
                    std::to_wstring(rect.top) + L" " + std::to_wstring(rect.right - rect.left) +
                    L" " + std::to_wstring(rect.bottom - rect.top) + L" wait");
    }

private:
    // mciSendStringW returns 0 on success. The optional callback window receives the notice of
    // commands sent with "notify".
    bool Send(const std::wstring& command, HWND callback = nullptr) {
        return mciSendStringW(command.c_str(), nullptr, 0, callback) == 0;
    }
    bool Query(const std::wstring& command, std::wstring& answer) {
        wchar_t buffer[128] = {};
        if (mciSendStringW(command.c_str(), buffer, 128, nullptr) != 0)
            return false;
        answer = buffer;
        return true;
    }
    // Reads leading decimal digits and stops at the first non-digit. "12345" gives 12345, and an
    // empty answer, a closed device or a failed query give 0.
    int64_t Number(const std::wstring& command) {
        std::wstring answer;
        if (!open_ || !Query(command, answer))
            return 0;
        int64_t v = 0;
        for (wchar_t c : answer) {
            if (c < L'0' || c > L'9')
                break;
            // Capping at INT32_MAX on each digit keeps v*10 from overflowing on long answers.
            v = std::min<int64_t>(v * 10 + (c - L'0'), INT32_MAX);
        }
        return v;
    }

    std::wstring alias_;
    HWND notify_ = nullptr;
    bool open_ = false;
};

// A function-local static exists on first use, whatever order the statics are initialised in.
MediaDeviceFactory& FactorySlot() {
    static MediaDeviceFactory factory;
    return factory;
}

// A factory set by SetMediaDeviceFactory takes precedence; otherwise the MCI device is used.
std::unique_ptr<MediaDevice> MakeDevice() {
    if (FactorySlot())
        return FactorySlot()();
    return MakeMciMediaDevice();
}

} // namespace

std::unique_ptr<MediaDevice> MakeMciMediaDevice() {
    return std::make_unique<MciMediaDevice>();
}

// Passing an empty function restores MCI devices, because MakeDevice tests the slot before calling
// it.
void SetMediaDeviceFactory(MediaDeviceFactory factory) {
    FactorySlot() = std::move(factory);
}

// ----------------------------------------------------------------- slider

// The platform's track bar: no tick marks, a 15 pixel thumb, no tab stop.
// Range and position are kept here as well, so they hold before the
// window exists.
class TAuMediaPlayer::Slider : public win::WinControl {
public:
    // The maximum is clamped to 0..INT32_MAX and the page size to at least 1, then stored. The
    // window is updated only if it exists, with one redraw on the last range message.
    void SetRange(int64_t max, int64_t page) {
        max_ = static_cast<LPARAM>(std::clamp<int64_t>(max, 0, INT32_MAX));
        page_ = static_cast<LPARAM>(std::clamp<int64_t>(page, 1, INT32_MAX));
        if (HWND h = Handle()) {
            SendMessageW(h, TBM_SETRANGEMIN, FALSE, 0);
            SendMessageW(h, TBM_SETRANGEMAX, TRUE, max_);
            SendMessageW(h, TBM_SETPAGESIZE, 0, page_);
        }
    }
    // The position is clamped to 0..max_, so SetRange must come before SetPos; with max_ 0 every
    // position becomes 0.
    void SetPos(int64_t pos) {
        pos_ = static_cast<LPARAM>(std::clamp<int64_t>(pos, 0, max_));
        if (HWND h = Handle())
            SendMessageW(h, TBM_SETPOS, TRUE, pos_);
    }
    // Once the window exists its own position is read, which reflects a drag by the user; before
    // that, the stored value is returned.
    int64_t Pos() const {
        if (HWND h = Handle())
            return SendMessageW(h, TBM_GETPOS, 0, 0);
        return pos_;
    }
    int64_t Max() const { return max_; }

protected:
    // The static initialiser registers the common bar classes only on the first creation of any
    // slider.
    void FillCreateArgs(win::CreateArgs& args) override {
        // The track bar class is registered on first use.
        static const bool registered = [] {
            INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
            return InitCommonControlsEx(&icc) != FALSE;
        }();
        (void)registered;
        args.className = TRACKBAR_CLASSW;
        args.style |= TBS_HORZ | TBS_NOTICKS | TBS_FIXEDLENGTH;
        args.style &= ~static_cast<DWORD>(WS_TABSTOP);
    }
    // Replays the range and position stored before creation, and sets the thumb length converted
    // to device pixels.
    void HandleCreated() override {
        SendMessageW(Handle(), TBM_SETTHUMBLENGTH, PageScale().ToDevice(kThumbLength), 0);
        SetRange(max_, page_);
        SetPos(pos_);
    }

private:
    LPARAM max_ = 0, page_ = 1, pos_ = 0;
};

// ---------------------------------------------------------- the player

TAuMediaPlayer::TAuMediaPlayer(TAuObject& record) : TAuKind(record) {
    // The buttons start disabled and stay so until EnableOnly changes them. Opening a file enables
    // only the slider.
    SetSize(kDefaultWidth, kDefaultHeight);
    SetColor(0); // black

    auto bar = std::make_unique<TControlBar>();
    bar->SetBounds(0, kDefaultHeight - kBarHeight, kDefaultWidth, kBarHeight);
    bar->SetAlign(win::Align::Bottom);
    bar_ = &Add(std::move(bar));
    const BarGlyph glyphs[3] = {BarGlyph::Play, BarGlyph::Pause, BarGlyph::Stop};
    const char* hints[3] = {"Play", "Pause", "Stop"};
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<TBarButton>(glyphs[i], false);
        b->SetBounds(i * kButtonWidth, 1, kButtonWidth, kBarControlHeight);
        b->SetHint(hints[i]);
        b->SetEnabled(false);
        const auto which = static_cast<BarButton>(i);
        // Index i follows the BarButton order Play, Pause, Stop, which matches the glyph and hint
        // arrays.
        b->OnClick = [this, which](win::Control&) { ButtonClicked(which); };
        buttons_[i] = &bar_->Add(std::move(b));
    }
    auto slider = std::make_unique<Slider>();
    slider->SetBounds(kSliderLeft, 1, std::max(kDefaultWidth - kSliderLeft - 1, 1),
                      kBarControlHeight);
    slider->SetEnabled(false);
    slider_ = &bar_->Add(std::move(slider));
    // TB_ENDTRACK, which closes a drag, is ignored, as are messages that arrive while the code
    // moves the slider itself. Any other code is taken as a user move, which seeks and stops.
    bar_->OnSlider = [this](HWND, int code) {
        if (code == TB_ENDTRACK || updatingSlider_)
            return;
        SliderMoved(slider_->Pos());
    };

    // The display fills the space above the bar. Forwarding its events means a click on the video
    // raises the player's own OnClick, the handler the full-screen window binds.
    auto display = std::make_unique<win::WinControl>();
    display->SetColor(0);
    display->SetAlign(win::Align::Client);
    display->SetBounds(0, 0, kDefaultWidth, kDefaultHeight - kBarHeight);
    display_ = &Add(std::move(display));
    ForwardAreaEvents(*display_, *this);

    ApplyProps();
}

// The timer is stopped before the device, so no tick reaches a closed device during destruction.
TAuMediaPlayer::~TAuMediaPlayer() {
    if (timer_)
        StopTimer(timer_);
    if (device_) {
        device_->Stop();
        device_->Close();
    }
}

void TAuMediaPlayer::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

void TAuMediaPlayer::FillCreateArgs(win::CreateArgs& args) {
    if (Props().Border)
        args.exStyle |= WS_EX_CLIENTEDGE;
}

// The guard keeps a second handle creation from starting a second timer.
void TAuMediaPlayer::HandleCreated() {
    // The one-second timer runs from creation.
    if (!timer_)
        timer_ = StartTimer(kTickMs, [this] { TimerTick(); });
}

// MM_MCINOTIFY arrives here because Open passes this window's handle as the notify window.
LRESULT TAuMediaPlayer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MM_MCINOTIFY) {
        MediaNotified();
        return 0;
    }
    return TAuKind::HandleMessage(msg, wp, lp);
}

// Changing the extended style takes effect only with SWP_FRAMECHANGED, which recomputes the frame.
// Before the window exists, FillCreateArgs sets the border instead.
void TAuMediaPlayer::ApplyProps() {
    const model::MediaPlayerProps& p = Props();
    bar_->SetVisible(p.ControlBar);
    if (HWND h = Handle()) {
        const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
        const LONG want = p.Border ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE);
        if (want != ex) {
            SetWindowLongW(h, GWL_EXSTYLE, want);
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
        }
    }
}

void TAuMediaPlayer::PropertiesChanged() {
    ApplyProps();
    Invalidate();
}

// At scale 1 a 289-pixel bar gives a slider 289-87 = 202 wide and 21-1 = 20 high. The height is a
// difference of scaled values so it rounds like the button layout.
void TAuMediaPlayer::LayoutBar() {
    if (!bar_ || !slider_)
        return;
    // The parts' sizes are page units.
    const win::Scale& scale = PageScale();
    slider_->SetSize(std::max(bar_->Width() - scale.ToDevice(kSliderLeft + 1), 1),
                     scale.ToDevice(1 + kBarControlHeight) - scale.ToDevice(1));
}

void TAuMediaPlayer::Resized() {
    LayoutBar();
    if (ready_ && device_ && display_ && display_->Handle())
        device_->SetDisplay(display_->Handle(), display_->ClientArea());
}

// Only the media pass with a file name opens anything; the stored name is joined with the project
// folder.
void TAuMediaPlayer::StartPass(bool media) {
    if (!media || Props().FileName.empty())
        return;
    OpenAndStart(MakeProjectPath(ProjectFolder(), Props().FileName));
}

void TAuMediaPlayer::OpenAndStart(const std::string& path) {
    // Video cannot be shown in a layered window: the page window's alpha
    // blending goes off before the file opens.
    if (HWND h = Handle()) {
        // The alpha style belongs to the top-level window, so the root ancestor is changed, not
        // this control.
        HWND top = GetAncestor(h, GA_ROOT);
        const LONG ex = GetWindowLongW(top, GWL_EXSTYLE);
        if (ex & WS_EX_LAYERED)
            SetWindowLongW(top, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
    SetFilename(path);
    if (Props().Play)
        PlayMedia();
}

// Only ready_ is cleared; the device object stays. Play and the actions are refused until a new
// file opens.
void TAuMediaPlayer::Fail() {
    ready_ = false;
}

// The old device is closed and dropped before anything else, so an empty path leaves no device at
// all. The path is stored even when opening fails.
void TAuMediaPlayer::SetFilename(const std::string& path) {
    filename_ = path;
    if (device_) {
        device_->Close();
        device_.reset();
    }
    ready_ = false;
    if (path.empty())
        return;
    device_ = MakeDevice();
    if (!device_ || !device_->Open(path, Handle()))
        return Fail();
    slider_->SetEnabled(true);
    // Sound files have no video: the display rectangle is only for video.
    if (display_->Handle())
        device_->SetDisplay(display_->Handle(), display_->ClientArea());
    const int64_t length = device_->Length();
    // The guard keeps the range and position changes from being taken as user moves. The page is a
    // tenth of the length and at least 1: a length of 95000 gives 9500, a length of 5 gives 1.
    updatingSlider_ = true;
    slider_->SetRange(length, std::max<int64_t>(length / 10, 1));
    slider_->SetPos(0);
    updatingSlider_ = false;
    ready_ = true;
}

void TAuMediaPlayer::EnableOnly(bool play, bool pause, bool stop) {
    buttons_[0]->SetEnabled(play);
    buttons_[1]->SetEnabled(pause);
    buttons_[2]->SetEnabled(stop);
}

bool TAuMediaPlayer::ButtonEnabled(BarButton b) const {
    return buttons_[static_cast<int>(b)]->Enabled();
}

bool TAuMediaPlayer::SliderEnabled() const {
    return slider_->Enabled();
}

int64_t TAuMediaPlayer::SliderPosition() const {
    return slider_->Pos();
}

HWND TAuMediaPlayer::SliderHandle() const {
    return slider_->Handle();
}

int64_t TAuMediaPlayer::SliderMax() const {
    return slider_->Max();
}

void TAuMediaPlayer::MoveSlider() {
    if (!device_)
        return;
    updatingSlider_ = true;
    slider_->SetPos(device_->Position());
    updatingSlider_ = false;
}

// A failed Play clears ready_, so later Play clicks by action and loop restarts are ignored until
// a new file opens.
void TAuMediaPlayer::PlayMedia() {
    if (!ready_ || filename_.empty() || !device_)
        return;
    // At the end the file starts again from the beginning.
    const int64_t length = device_->Length();
    // For example, with length 60000 and position 60000 the device seeks to the start before
    // playing.
    if (length > 0 && device_->Position() >= length)
        device_->SeekToStart();
    if (!device_->Play())
        return Fail();
    lastButton_ = BarButton::Play;
    EnableOnly(false, true, true);
    MoveSlider();
}

// The buttons and slider change before the device acts. lastButton_ tells TimerTick whether
// looping may restart, and a Stop click blocks it. Pause resumes a paused file and otherwise
// pauses.
void TAuMediaPlayer::ButtonClicked(BarButton button) {
    if (!device_)
        return;
    lastButton_ = button;
    if (button == BarButton::Stop) {
        device_->SeekToStart();
        EnableOnly(true, false, false);
    } else {
        EnableOnly(false, true, true);
    }
    MoveSlider();
    // Then the button's own work.
    switch (button) {
    case BarButton::Play: {
        const int64_t length = device_->Length();
        if (length > 0 && device_->Position() >= length)
            device_->SeekToStart();
        device_->Play();
        break;
    }
    case BarButton::Pause:
        if (device_->State() == MediaDevice::Mode::Paused)
            device_->Resume();
        else
            device_->Pause();
        break;
    case BarButton::Stop:
        device_->Stop();
        break;
    }
}

// A slider move seeks and then stops, so the player waits at the new position. lastButton_ is set
// to Stop so looping does not restart it.
void TAuMediaPlayer::SliderMoved(int64_t position) {
    if (!device_)
        return;
    device_->Seek(position);
    device_->Stop();
    lastButton_ = BarButton::Stop;
    EnableOnly(true, false, false);
    MoveSlider();
}

// When playing has ended, only Play stays enabled.
void TAuMediaPlayer::MediaNotified() {
    if (!device_)
        return;
    if (device_->State() == MediaDevice::Mode::Stopped)
        EnableOnly(true, false, false);
    MoveSlider();
}

// Runs every second. When a file ends while playing with Loop on, State is Stopped and lastButton_
// is Play, so PlayMedia rewinds the file and plays it again.
void TAuMediaPlayer::TimerTick() {
    if (!ready_ || !device_)
        return;
    MoveSlider();
    const bool stopped = device_->State() == MediaDevice::Mode::Stopped;
    if (stopped)
        EnableOnly(true, false, false);
    if (Props().Loop && stopped && lastButton_ != BarButton::Stop)
        PlayMedia();
}

// The Stop command clears Loop in the record even when no file is ready, so later plays do not
// loop. Pause acts only on a paused or playing file. The step commands move by one frame. The
// slider follows after each command.
void TAuMediaPlayer::Media(model::MediaCommand command) {
    using C = model::MediaCommand;
    if (command == C::Stop)
        Props().Loop = false;
    // A file that did not open takes no commands.
    if (!ready_ || !device_)
        return;
    switch (command) {
    case C::Play:
        PlayMedia();
        break;
    case C::Pause:
        if (device_->State() == MediaDevice::Mode::Paused)
            device_->Resume();
        else if (device_->State() == MediaDevice::Mode::Playing)
            device_->Pause();
        break;
    case C::Stop:
        device_->Stop();
        lastButton_ = BarButton::Stop;
        EnableOnly(true, false, false);
        break;
    case C::Prev:
        device_->SeekToStart();
        break;
    case C::Next:
        device_->SeekToEnd();
        break;
    case C::BackFirst:
        device_->Step(-1);
        break;
    case C::StepLast:
        device_->Step(1);
        break;
    }
    MoveSlider();
}

// The path is used as given, without the project folder, and opened as by the start pass.
void TAuMediaPlayer::LoadFile(const std::string& path) {
    OpenAndStart(path);
}

} // namespace orv::objects
