// SlideShow: the pictures of a folder, one after another, through the
// animated transitions of the picture transition control, with a control
// bar of five buttons, a counter and the picture's name.
#include "objects/media.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/random.h"
#include "gfx/placement.h"
#include "model/values.h"
#include "win/controls/drawing.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace orv::objects {

namespace {

// The default size of a new object; the control bar takes kBarHeight at the bottom.
constexpr int kDefaultWidth = 289, kDefaultHeight = 193;
constexpr int kButtonWidth = 22, kButtonHeight = 19;
constexpr int kCounterLeft = 115, kCounterWidth = 50, kNameLeft = 170;
// Transition styles are numbered 1 to kStyleCount; a stored style outside that range picks a
// random one for each slide.
constexpr int kStyleCount = 150;
// Picture files beyond this are skipped unread (no decoder takes them).
constexpr int64_t kMaxPictureFile = 64LL * 1024 * 1024;

constexpr const char* kHints[5] = {"Slide Show", "First", "Previous", "Next", "Last"};
// Each button starts where the previous one ends: 2 plus the 22-unit width gives 24, and so on;
// the counter follows at 115.
constexpr int kButtonLefts[5] = {2, 24, 46, 68, 90};

// The extensions of the pictures a show takes, upper case.
bool IsPictureName(const std::string& name) {
    // Only the part after the last dot counts: "photo.Jpg" matches as JPG, "archive.png.txt" does
    // not, and a name without a dot never matches.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char* e : {"PNG", "JPG", "JPEG", "BMP", "EMF", "WMF", "GIF"})
        if (ext == e)
            return true;
    return false;
}

// Compares names as the platform sorts file names: without regard to the
// case of ASCII letters, ties broken by the bytes.
bool NameLess(const std::string& a, const std::string& b) {
    // For example, "b.png" sorts after "A.png", and "img" sorts before "img2" because a shorter
    // common prefix comes first. "A.png" sorts before "a.png" by byte value.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto up = [](char c) {
            return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        };
        if (up(a[i]) != up(b[i]))
            return up(a[i]) < up(b[i]);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    // Cuts at the last dot, so "trip.2.jpg" shows as "trip.2".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

TAuSlideShow::TAuSlideShow(TAuObject& record) : TAuKind(record) {
    SetSize(kDefaultWidth, kDefaultHeight);

    auto bar = std::make_unique<TControlBar>();
    bar->SetBounds(0, kDefaultHeight - kBarHeight, kDefaultWidth, kBarHeight);
    bar->SetAlign(win::Align::Bottom);
    bar_ = &Add(std::move(bar));
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_unique<TBarButton>(static_cast<BarGlyph>(i), i == 0);
        b->SetBounds(kButtonLefts[i], 1, kButtonWidth, kButtonHeight);
        b->SetHint(kHints[i]);
        // The buttons stay disabled until a folder loads, since UpdateButtons sets them from the
        // list.
        b->SetEnabled(false);
        buttons_[i] = &bar_->Add(std::move(b));
    }
    // The "Slide Show" button starts pressed: the show plays.
    buttons_[0]->SetPressed(true);
    buttons_[0]->OnClick = [this](win::Control&) { SetPlay(buttons_[0]->Pressed()); };
    buttons_[1]->OnClick = [this](win::Control&) { ShowFirst(); };
    buttons_[2]->OnClick = [this](win::Control&) { ShowPrevious(); };
    buttons_[3]->OnClick = [this](win::Control&) { ShowNext(); };
    buttons_[4]->OnClick = [this](win::Control&) { ShowLast(); };
    auto counter = std::make_unique<TBarPanel>();
    counter->SetBounds(kCounterLeft, 1, kCounterWidth, kButtonHeight);
    counter_ = &bar_->Add(std::move(counter));
    auto name = std::make_unique<TBarPanel>();
    // The name panel takes the rest of the bar: 289 - 170 - 1 = 118 wide by default. Resized keeps
    // it in step afterwards.
    name->SetBounds(kNameLeft, 1, std::max(kDefaultWidth - kNameLeft - 1, 1), kButtonHeight);
    name_ = &bar_->Add(std::move(name));

    auto area = std::make_unique<transitions::TPicTransit>();
    area->SetAutoSize(false);
    area->SetStretch(false);
    area->SetAlign(win::Align::Client);
    area->SetBounds(0, 0, kDefaultWidth, kDefaultHeight - kBarHeight);
    // When a transition ends, TransitStopped starts the timer for the next slide.
    area->OnStop = [this](transitions::TCustomPicTransit&) { TransitStopped(); };
    transit_ = &Add(std::move(area));
    ForwardAreaEvents(*transit_, *this);

    // Runs last because ApplyProps touches the bar, the buttons and the transition area made
    // above.
    ApplyProps();
}

TAuSlideShow::~TAuSlideShow() {
    // The timer goes first, so no tick starts a new slide during destruction.
    StopTimerNow();
    // The transition may still be running on its thread: end it before the
    // children go, without restarting the timer.
    if (transit_) {
        transit_->OnStop = nullptr;
        if (transit_->Busy())
            transit_->Stop();
    }
}

void TAuSlideShow::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

void TAuSlideShow::FillCreateArgs(win::CreateArgs& args) {
    if (Props().Border)
        args.exStyle |= WS_EX_CLIENTEDGE;
}

void TAuSlideShow::HandleCreated() {
    // The timer runs from creation; it does nothing while the list is empty.
    StartTimer(kFirstInterval);
}

void TAuSlideShow::Resized() {
    // The name panel follows the bar's width (not while the constructor
    // is still making the parts).
    if (!bar_ || !name_)
        return;
    // The parts' sizes are page units.
    const win::Scale& scale = PageScale();
    // The width is the bar's width less the scaled 171 units, never below 1. The height is the
    // scaled bottom at 20 minus the scaled top at 1, so rounding matches the panel's edges.
    name_->SetSize(std::max(bar_->Width() - scale.ToDevice(kNameLeft + 1), 1),
                   scale.ToDevice(1 + kButtonHeight) - scale.ToDevice(1));
}

void TAuSlideShow::ApplyProps() {
    const model::SlideShowProps& p = Props();
    SetColor(p.Settings.BackColor);
    transit_->SetColor(p.Settings.BackColor);
    bar_->SetVisible(p.ControlBar);
    buttons_[0]->SetPressed(p.Play);
    if (HWND h = Handle()) {
        const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
        // Changing the border at run time needs SWP_FRAMECHANGED, or the frame keeps its old look.
        const LONG want = p.Border ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE);
        if (want != ex) {
            SetWindowLongW(h, GWL_EXSTYLE, want);
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
        }
    }
}

void TAuSlideShow::PropertiesChanged() {
    ApplyProps();
    Invalidate();
}

void TAuSlideShow::StartPass(bool media) {
    if (media)
        return;
    // The transition area covers the client, so it takes the object's hint and cursor.
    transit_->SetHint(Hint());
    transit_->SetCursor(Cursor());
    LoadWorkFolder(ProjectFolder());
    bar_->Invalidate();
}

void TAuSlideShow::LoadWorkFolder(const std::string& base) {
    const std::string& work = Props().WorkFolder;
    // An empty WorkFolder keeps the current list.
    if (work.empty())
        return;
    LoadFolder(MakeProjectPath(base, work));
}

void TAuSlideShow::LoadFolder(const std::string& fullFolder) {
    // A missing folder leaves the previous pictures and position in place.
    if (fullFolder.empty() || !fsys::DirectoryExists(fullFolder))
        return;
    std::vector<std::string> names;
    fsys::ListDir(fullFolder, false, names);
    std::vector<std::string> pictures;
    for (auto& n : names)
        if (IsPictureName(n))
            pictures.push_back(std::move(n));
    std::sort(pictures.begin(), pictures.end(), NameLess);
    // folder_ and files_ change together, so each path is joined to the folder its name came from.
    folder_ = fullFolder;
    files_ = std::move(pictures);
    // The list restarts at the first picture; UpdateButtons(0) leaves First and Previous disabled.
    index_ = 0;
    UpdateButtons(0);
    buttons_[0]->SetPressed(Props().Play);
}

void TAuSlideShow::UpdateButtons(int shown) {
    const int count = static_cast<int>(files_.size());
    // An empty list keeps every button disabled.
    buttons_[0]->SetEnabled(count > 0);
    // With 5 pictures and index 4 shown, First and Previous are on and Next and Last are off. With
    // one picture, every button except the first is off.
    buttons_[1]->SetEnabled(count > 0 && shown != 0);
    buttons_[2]->SetEnabled(count > 0 && shown != 0);
    buttons_[3]->SetEnabled(count > 0 && shown != count - 1);
    buttons_[4]->SetEnabled(count > 0 && shown != count - 1);
}

void TAuSlideShow::StartTimer(unsigned ms) {
    StopTimerNow();
    // Any earlier timer is stopped first, so only one runs; 0 ms is raised to 1.
    interval_ = std::max(ms, 1u);
    timer_ = win::Control::StartTimer(interval_, [this] { TimerTick(); });
}

void TAuSlideShow::StopTimerNow() {
    if (timer_)
        win::Control::StopTimer(timer_);
    timer_ = 0;
}

void TAuSlideShow::TimerTick() {
    // With Play off the ticks do nothing, but the timer keeps running, so switching Play on
    // resumes at the next tick.
    if (Props().Play)
        ShowNextPicture();
}

void TAuSlideShow::TransitStopped() {
    // The wait before the next slide counts from the end of the transition, using the interval
    // PrepareSlide last set.
    if (!transit_->Busy() && !files_.empty())
        StartTimer(interval_);
}

void TAuSlideShow::ShowNextPicture() {
    ShowPicture(false);
}

void TAuSlideShow::ShowPicture(bool backward) {
    // The timer stays off during the transition; TransitStopped or the failure branch starts it
    // again.
    StopTimerNow();
    if (files_.empty())
        return;
    if (transit_->Busy()) {
        // Ending the running transition must not restart the timer.
        auto onStop = std::move(transit_->OnStop);
        transit_->OnStop = nullptr;
        transit_->Stop();
        transit_->OnStop = std::move(onStop);
    }
    PrepareSlide(backward);
    try {
        transit_->Execute();
    } catch (const std::exception&) {
        // No window yet: the slide waits for the next tick.
        StartTimer(interval_);
    }
}

void TAuSlideShow::PrepareSlide(bool backward) {
    const int count = static_cast<int>(files_.size());
    // index_ can stand one past the end, after the last slide or from ShowFirst, or at -1. With 5
    // pictures, 5 wraps to 0 and -1 to 4.
    if (index_ >= count)
        index_ -= count;
    if (index_ < 0)
        index_ += count;
    const model::TSlideShowSettings& s = Props().Settings;
    // The transition control takes step and delay as 16-bit values.
    transit_->SetStep(static_cast<int>(static_cast<uint16_t>(s.Step)));
    transit_->SetDelay(static_cast<int>(static_cast<uint16_t>(s.StepDelay)));
    const bool fixed = s.Style >= 1 && s.Style <= kStyleCount;
    lastStyle_ = fixed ? s.Style : 1 + static_cast<int>(Random::Next(kStyleCount));
    transit_->SetStyle(lastStyle_);
    // The interval is at least 1 ms.
    interval_ = static_cast<unsigned>(std::max<int32_t>(s.Interval, 1));
    // A value still out of range after the single wrap, such as 12 with 5 pictures, restarts at 0.
    if (index_ >= count || index_ < 0)
        index_ = 0;

    const int cw = std::max(transit_->Width(), 1), ch = std::max(transit_->Height(), 1);
    win::Surface slide;
    gfx::Image image;
    // When the surface cannot be made, an empty image is passed on.
    if (slide.Resize(cw, ch)) {
        HBRUSH brush = CreateSolidBrush(win::ResolveColor(s.BackColor));
        RECT all{0, 0, cw, ch};
        FillRect(slide.Dc(), &all, brush);
        DeleteObject(brush);
        // A damaged or oversized file is skipped: the next one that
        // decodes is shown in its place.
        for (int tries = 0; tries < count; ++tries) {
            std::vector<uint8_t> bytes;
            model::TPicture pic;
            win::Picture shown;
            const std::string path = MakeProjectPath(folder_, files_[static_cast<size_t>(index_)]);
            if (fsys::ReadFileBytes(path, kMaxPictureFile, bytes) &&
                model::PictureFromFileBytes(std::move(bytes), pic) && shown.Assign(pic)) {
                const gfx::Rect r =
                    gfx::PlaceSlide(s.ImageStyle, cw, ch, shown.Width(), shown.Height());
                shown.Draw(slide.Dc(), RECT{r.left, r.top, r.right, r.bottom});
                break;
            }
            // Skip in the direction of travel, so Previous and Last do not
            // bounce forward off a damaged file.
            index_ = (index_ + (backward ? count - 1 : 1)) % count;
        }
        // If no file decodes within count tries, index_ is back where it began and the slide shows
        // only the background colour.
        image = slide.CopyOut(gfx::Rect{0, 0, cw, ch});
    }
    transit_->SetPicture(image);

    name_->SetText(WithoutExtension(files_[static_cast<size_t>(index_)]));
    counter_->SetText(std::to_string(index_ + 1) + "/" + std::to_string(count));
    UpdateButtons(index_);
    // index_ now points past the shown picture, so the next tick shows the following one.
    ++index_;
    // With 3 pictures, after showing index 2, index_ is 3. Without Loop, Play turns off; with
    // Loop, the next PrepareSlide wraps to 0.
    if (index_ >= count && !Props().Loop) {
        Props().Play = false;
        buttons_[0]->SetPressed(false);
    }
}

void TAuSlideShow::SetPlay(bool on) {
    Props().Play = on;
    buttons_[0]->SetPressed(on);
}

void TAuSlideShow::ShowFirst() {
    // One past the end wraps to 0 in PrepareSlide, so the first picture is shown.
    index_ = static_cast<int>(files_.size());
    ShowNextPicture();
}

void TAuSlideShow::ShowPrevious() {
    // index_ is one past the shown picture, so minus 2 is the one before it: showing 3 (index_ 4)
    // gives 2, and at the first picture it stays at 0.
    index_ = std::max(index_ - 2, 0);
    ShowPicture(true);
}

void TAuSlideShow::ShowNext() {
    ShowNextPicture();
}

void TAuSlideShow::ShowLast() {
    // Moving backward means a damaged last file is skipped toward earlier pictures. An empty list
    // makes this -1, but ShowPicture returns before using it.
    index_ = static_cast<int>(files_.size()) - 1;
    ShowPicture(true);
}

void TAuSlideShow::Media(model::MediaCommand command) {
    using C = model::MediaCommand;
    switch (command) {
    case C::Play:
        SetPlay(true);
        break;
    // Pause and Stop both only stop playback; the shown picture stays.
    case C::Pause:
    case C::Stop:
        SetPlay(false);
        break;
    case C::Prev:
        ShowPrevious();
        break;
    case C::Next:
        ShowNext();
        break;
    case C::BackFirst:
        ShowFirst();
        break;
    case C::StepLast:
        ShowLast();
        break;
    }
}

void TAuSlideShow::LoadFile(const std::string& workFolder) {
    // The folder is stored in the properties and then loaded relative to the project folder.
    Props().WorkFolder = workFolder;
    LoadWorkFolder(ProjectFolder());
}

void TAuSlideShow::SetBackColor(int32_t color) {
    Props().Settings.BackColor = color;
    SetColor(color);
    transit_->SetColor(color);
    Invalidate();
    transit_->Invalidate();
}

void TAuSlideShow::ApplySetup(const SlideShowSetup& setup) {
    model::SlideShowProps& p = Props();
    // A setup always plays, without control bar or border; its folder is a full path and is taken
    // as it stands.
    p.Play = true;
    p.Loop = setup.loop;
    p.ControlBar = false;
    p.Border = false;
    p.Settings.Style = setup.style;
    p.Settings.ImageStyle = setup.imageStyle;
    p.Settings.Step = setup.step;
    p.Settings.StepDelay = setup.stepDelay;
    p.Settings.Interval = setup.interval;
    p.Settings.BackColor = setup.backColor;
    ApplyProps();
    LoadFolder(setup.folder);
}

} // namespace orv::objects
