/*
 * Backs the process's single hidden form. A message-only window runs a one-second timer that
 * restarts looping sounds. Three sound channels each own a device made by the form's factory, MCI
 * by default. Two stock note pictures are drawn on first use by a supersampling rasterizer.
 * PlaySound closes the channel's device, reopens it with the file and plays it; the channel counts
 * as loaded only when both open and play succeed. Every device call sits inside try blocks, so a
 * failing device leaves its channel silent and never throws out of the window procedure.
 * CreateGeneralForm, GeneralForm and FreeGeneralForm manage the one instance held in g_form.
 */
#include "objects/generalform.h"

#include "base/fsys.h"
#include "gfx/raster.h"
#include "win/interact.h"

#include <mmsystem.h>
#ifdef PlaySound
#undef PlaySound
#endif

#include <cmath>
#include <functional>

namespace orv::objects {

namespace {

// ------------------------------------------------------------------- MCI

class MciSoundDevice : public SoundDevice {
public:
    // Closing in the destructor releases the device id.
    ~MciSoundDevice() override { Close(); }

    bool Open(const std::string& file) override {
        // Any device still open is closed first, so reopening does not keep the old id.
        Close();
        std::wstring name = win::Widen(file);
        MCI_OPEN_PARMSW open{};
        open.lpstrElementName = name.c_str();
        // The device is chosen by the platform from the file.
        if (mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&open)) != 0)
            return false;
        // Reached only when MCI_OPEN returns 0; on failure id_ stays 0, as Close left it.
        id_ = open.wDeviceID;
        return true;
    }

    bool Play() override {
        if (!id_)
            return false;
        // Rewinds first, so Play after a stop or after the end always starts over; the seek's
        // result is ignored.
        mciSendCommandW(id_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, 0);
        MCI_PLAY_PARMS play{};
        // Without MCI_WAIT the call returns at once and the sound plays on in the background.
        return mciSendCommandW(id_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)) == 0;
    }

    bool IsPlaying() override { return Mode() == MCI_MODE_PLAY; }
    bool IsStopped() override { return Mode() == MCI_MODE_STOP; }

    void Stop() override {
        if (id_)
            mciSendCommandW(id_, MCI_STOP, MCI_WAIT, 0);
    }

    void Close() override {
        if (id_)
            mciSendCommandW(id_, MCI_CLOSE, MCI_WAIT, 0);
        // Resetting id_ makes Play, Stop and Mode treat the device as closed.
        id_ = 0;
    }

private:
    // Returns 0 when no device is open or the status query fails; 0 matches neither MCI_MODE_PLAY
    // nor MCI_MODE_STOP, so IsPlaying and IsStopped are then both false.
    DWORD_PTR Mode() {
        if (!id_)
            return 0;
        MCI_STATUS_PARMS st{};
        st.dwItem = MCI_STATUS_MODE;
        if (mciSendCommandW(id_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&st)) != 0)
            return 0;
        return st.dwReturn;
    }

    MCIDEVICEID id_ = 0;
};

// -------------------------------------------------------- stock pictures

// Paints over an image with 4 x 4 samples per pixel: shade(x, y) gives the
// colour (0xAARRGGBB) at a point, or 0 where the shape is not.
void Render(gfx::Image& img, const std::function<uint32_t(double, double)>& shade) {
    // Samples at sub-cell centres: for pixel x = 0 these are 0.125, 0.375, 0.625 and 0.875. Alpha
    // is the mean coverage, and colour is the alpha-weighted mean.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    uint32_t c = shade(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                    double ca = (c >> 24) / 255.0;
                    a += ca;
                    r += ca * ((c >> 16) & 0xFF);
                    g += ca * ((c >> 8) & 0xFF);
                    b += ca * (c & 0xFF);
                }
            // A pixel where no sample hit the shape is left untouched.
            if (a <= 0)
                continue;
            uint32_t src = (static_cast<uint32_t>(std::lround(a / 16 * 255)) << 24) |
                           (static_cast<uint32_t>(std::lround(r / a)) << 16) |
                           (static_cast<uint32_t>(std::lround(g / a)) << 8) |
                           static_cast<uint32_t>(std::lround(b / a));
            // Example: with 8 of 16 samples opaque grey 200, alpha is lround(8/16*255) = 128 and
            // the colour is 200. The result is blended over the old pixel, so a later pass paints
            // over an earlier one.
            img.At(x, y) = gfx::BlendPixel(img.At(x, y), src);
        }
}

uint32_t Gray(double level, uint32_t alpha = 255) {
    // Shading formulas can leave 0..255; the clamp saturates them instead of wrapping.
    const auto v = static_cast<uint32_t>(std::clamp(level, 0.0, 255.0));
    return (alpha << 24) | (v << 16) | (v << 8) | v;
}

double Ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    // The normalized squared distance: 1 or less means inside the ellipse.
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// A rounded rectangle test.
bool InRoundRect(double x, double y, double l, double t, double r, double b, double rad) {
    // Points outside the bounds fail at once.
    if (x < l || x > r || y < t || y > b)
        return false;
    // Clamping into the rectangle shrunk by rad gives distance 0 away from the corners; in a
    // corner, the distance to that corner's circle centre is tested against rad.
    const double cx = std::clamp(x, l + rad, r - rad), cy = std::clamp(y, t + rad, b - rad);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
}

} // namespace

gfx::Image MakeBindPicture() {
    // The holes are drawn first, so the rings' pass blends over them.
    gfx::Image img = gfx::MakeImage(60, 37, 0);
    // Five punched holes the rings go through.
    Render(img, [](double x, double y) -> uint32_t {
        // Holes are centred at x = 6, 18, 30, 42 and 54, with y 30.5. They lighten downward: at y
        // = 33 the grey is 60 + 5*12 = 120.
        for (int i = 0; i < 5; ++i)
            if (Ellipse(x, y, 6 + i * 12, 30.5, 3.6, 2.6) <= 1)
                return Gray(60 + (y - 28) * 12);
        return 0;
    });
    // Five metal rings, lit from the left.
    Render(img, [](double x, double y) -> uint32_t {
        for (int i = 0; i < 5; ++i) {
            const double cx = 6 + i * 12;
            // A ring pixel lies inside the outer ellipse but outside the inner one.
            const double outer = Ellipse(x, y, cx, 16, 4.6, 14.5);
            const double inner = Ellipse(x, y, cx, 16, 2.4, 12.3);
            // Cutting the rings below y 31 makes them end in the holes. Shade falls from 215 at
            // the left edge to about 68 at the right, and the top rows above y 8 get 20 more.
            if (outer <= 1 && inner > 1 && y < 31)
                return Gray(215 - (x - cx + 4.6) * 16 + (y < 8 ? 20 : 0));
        }
        return 0;
    });
    return img;
}

gfx::Image MakePadPicture() {
    gfx::Image img = gfx::MakeImage(70, 33, 0);
    // The clip's back plate, its lever and the lever's ring.
    Render(img, [](double x, double y) -> uint32_t {
        // The plate has a light 235 strip near its top; the rest darkens downward from 170.
        if (InRoundRect(x, y, 3, 12, 67, 31, 4))
            return InRoundRect(x, y, 5, 14, 65, 20, 2) ? Gray(235) : Gray(170 - (y - 12) * 3);
        return 0;
    });
    Render(img, [](double x, double y) -> uint32_t {
        // The lever's ring is the band between two ellipses centred at (35, 9).
        const double ring = Ellipse(x, y, 35, 9, 13, 8);
        const double hole = Ellipse(x, y, 35, 9, 9, 5);
        if (ring <= 1 && hole > 1)
            return Gray(200 - (y - 1) * 5);
        // The lever bar lightens toward its top, from 120 at y = 18.
        if (InRoundRect(x, y, 14, 10, 56, 18, 3))
            return Gray(120 + (18 - y) * 8);
        return 0;
    });
    return img;
}

// ------------------------------------------------------------ TGeneralForm

namespace {

constexpr wchar_t kFormClass[] = L"OrvexaGeneralForm";
constexpr UINT_PTR kLoopTimer = 1;

TGeneralForm* g_form = nullptr;

} // namespace

TGeneralForm::TGeneralForm(DeviceFactory makeDevice) : makeDevice_(std::move(makeDevice)) {
    // The static registers the class once per process; the result is not checked, and a window
    // that fails to be created leaves hwnd_ null with no loop timer.
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kFormClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // HWND_MESSAGE makes a message-only window: it is never shown and exists only to receive the
    // timer.
    hwnd_ = CreateWindowExW(0, kFormClass, L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (hwnd_) {
        // The pointer is stored before the timer starts, so the first tick finds the form.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetTimer(hwnd_, kLoopTimer, kLoopIntervalMs, nullptr);
    }
}

TGeneralForm::~TGeneralForm() {
    if (hwnd_) {
        // The timer is killed and the pointer cleared before the window goes, so no tick reaches a
        // form being destroyed.
        KillTimer(hwnd_, kLoopTimer);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    for (Channel& c : channels_)
        if (c.device) {
            // Close errors are swallowed here as everywhere else.
            try {
                c.device->Close();
            } catch (...) {
            }
        }
}

LRESULT CALLBACK TGeneralForm::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kLoopTimer) {
        // A cleared pointer skips the tick, and no exception leaves the window procedure.
        auto* self = reinterpret_cast<TGeneralForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        try {
            if (self)
                self->LoopTick();
        } catch (...) {
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void TGeneralForm::PlaySound(int channel, const std::string& file, bool loop) {
    // Channel numbers outside 0..2 are ignored.
    if (channel < 0 || channel >= kChannelCount)
        return;
    Channel& c = channels_[channel];
    // Cleared first, so every early return and failure below leaves the channel unloaded.
    c.loaded = false;
    try {
        if (c.device)
            c.device->Close();
        // With a missing file the device is closed but kept, to be reused later.
        if (!fsys::FileExists(file))
            return;
        if (!c.device)
            c.device = makeDevice_ ? makeDevice_() : nullptr;
        if (!c.device)
            return;
        if (c.device->Open(file) && c.device->Play()) {
            c.loaded = true;
            c.loop = loop;
        } else {
            // An open that succeeds followed by a play that fails still closes the device.
            c.device->Close();
        }
    } catch (...) {
        // Sound channels report nothing: the channel stays silent.
        c.loaded = false;
    }
}

void TGeneralForm::StopSound(int channel) {
    if (channel < 0 || channel >= kChannelCount)
        return;
    Channel& c = channels_[channel];
    // The flags are cleared before the device is touched, so LoopTick cannot restart the channel
    // even when Stop throws.
    c.loop = false;
    c.loaded = false;
    if (!c.device)
        return;
    try {
        if (c.device->IsPlaying())
            c.device->Stop();
        c.device->Close();
    } catch (...) {
    }
}

void TGeneralForm::StopAllSounds() {
    for (int i = 0; i < kChannelCount; ++i)
        StopSound(i);
}

void TGeneralForm::LoopTick() {
    for (Channel& c : channels_) {
        // Only loaded, looping channels that have a device are checked.
        if (!c.loaded || !c.loop || !c.device)
            continue;
        try {
            // IsStopped is tested rather than !IsPlaying: a failed status query reads as neither,
            // so it never triggers a replay.
            if (c.device->IsStopped())
                c.device->Play();
        } catch (...) {
        }
    }
}

const gfx::Image& TGeneralForm::BindPicture() const {
    // Drawn on first call and cached in the mutable member, so the const accessor can fill it.
    if (bind_.Empty())
        bind_ = MakeBindPicture();
    return bind_;
}

const gfx::Image& TGeneralForm::PadPicture() const {
    if (pad_.Empty())
        pad_ = MakePadPicture();
    return pad_;
}

bool TGeneralForm::Loaded(int channel) const {
    return channel >= 0 && channel < kChannelCount && channels_[channel].loaded;
}

bool TGeneralForm::Looping(int channel) const {
    return channel >= 0 && channel < kChannelCount && channels_[channel].loop;
}

std::unique_ptr<SoundDevice> MakeMciSoundDevice() {
    return std::make_unique<MciSoundDevice>();
}

TGeneralForm* GeneralForm() {
    return g_form;
}

TGeneralForm& CreateGeneralForm() {
    // Creates the form only once; later calls return the same form.
    if (!g_form)
        g_form = new TGeneralForm();
    return *g_form;
}

void FreeGeneralForm() {
    // A second call deletes null, which does nothing.
    delete g_form;
    g_form = nullptr;
}

} // namespace orv::objects
