// The media kinds under Wine: the slide show over a folder of pictures
// (order, navigation, skipping damaged files, looping, placement, the
// timer, the control bar and its events), the media player's state rules
// against a scripted device and against the platform's media control, the
// Flash and browser boxes where the platform has no such controls, and the
// full-screen window's entry points.
#include "base/fsys.h"
#include "base/random.h"
#include "gfx/codecs.h"
#include "objects/media.h"
#include "win/controls/page.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace orv::test {
namespace {

using objects::MediaDevice;
using objects::TAuBrowser;
using objects::TAuFlashPlayer;
using objects::TAuMediaPlayer;
using objects::TAuSlideShow;
using K = model::TAuObjectKind;
using C = model::MediaCommand;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Writes the whole buffer to path and returns false only when the file cannot be opened.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = fsys::OpenFile(path, "wb");
    if (!f)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return true;
}

// A project folder in the temporary folder with a sub-folder of pictures:
// a red PNG (100 x 50), a damaged JPEG, a green PNG and a blue BMP, plus a
// text file that is no picture.
class ProjectFolder {
public:
    // Each instance gets its own folder. The process id keeps parallel test processes apart, and
    // the static counter keeps instances within one process apart; for example, the second folder
    // made by process 42 ends in "orvmed42-2".
    ProjectFolder() {
        static int n = 0;
        root = fsys::TempFolder() + "\\orvmed" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++n);
        // The root has to exist before the sub-folder can be made inside it.
        fsys::CreateDir(root);
        pictures = root + "\\pics";
        fsys::CreateDir(pictures);
        std::vector<uint8_t> bytes;
        gfx::EncodePng(gfx::MakeImage(100, 50, kRed), bytes);
        Put("1-red.png", bytes);
        // The slide show lists this file by its extension, but the file does not decode, so
        // navigation steps over it.
        Put("2-broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1});
        gfx::EncodePng(gfx::MakeImage(60, 40, kGreen), bytes);
        // The extension is upper case, and the loader still lists the file, as Files() in the
        // first test shows.
        Put("3-green.PNG", bytes);
        gfx::EncodeBmp(gfx::MakeImage(40, 30, kBlue), bytes);
        Put("4-blue.bmp", bytes);
        // This file is not a picture, so it never appears in the slide show's file list.
        Put("readme.txt", {'h', 'i'});
    }
    // Files go first, then the sub-folder, then the root, so each folder is emptied before it is
    // removed.
    ~ProjectFolder() {
        for (const auto& f : made)
            fsys::RemoveFile(f);
        fsys::RemoveDir(pictures);
        fsys::RemoveDir(root);
    }
    // Files go into the pictures folder unless inPictures is false, which puts them in the project
    // root, where the media player and browser resolve their names. The path is recorded for
    // cleanup whether or not the write succeeded.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes, bool inPictures = true) {
        const std::string path = (inPictures ? pictures : root) + "\\" + name;
        WriteBytes(path, bytes);
        made.push_back(path);
    }

    // Absolute paths; pictures is root plus "\\pics", the relative folder the slide show is given.
    std::string root, pictures;
    std::vector<std::string> made;
};

// ------------------------------------------------------------- SlideShow

class SlideShowTest : public ::testing::Test {
protected:
    // A slide show of 289 x 193 without border, so the picture area is
    // 289 x 172 above the bar.
    TAuSlideShow& Make(const std::function<void(model::SlideShowProps&)>& edit = nullptr) {
        // The object sits at 10,10 on the page, which is why the snapshot checks add 10 to each
        // coordinate.
        rec = &page.Add(*page.root, K::SlideShow, "Show", 10, 10, 289, 193);
        auto& p = rec->As<model::SlideShowProps>();
        // This path is relative to the project root; Folder() later reports it joined, equal to
        // folder.pictures.
        p.WorkFolder = "\\pics";
        p.Border = false;
        p.Settings.Step = 100; // one frame per transition
        p.Settings.StepDelay = 0;
        // A fixed transition style keeps the runs repeatable, since style 0 picks a random style
        // for each picture.
        p.Settings.Style = 5;
        // Edits run after the defaults and before Build, so they can override any of them.
        if (edit)
            edit(p);
        page.Build();
        return page.Ctl<TAuSlideShow>(*rec);
    }
    // Shows by a command and waits for the transition to end.
    void Run(TAuSlideShow& s, const std::function<void()>& command) {
        // The command starts the transition, and the picture and bar are only checked once Busy
        // clears, after at most five seconds.
        command();
        ASSERT_TRUE(PumpUntil([&] { return !s.Transit().Busy(); }, 5000));
    }
    // Gives one character per bar button, tags 1 to 5 in order, '1' when enabled. For example,
    // "10011" on the first picture, "11100" on the last and "11111" between: the middle two follow
    // whether a picture lies before, the last two whether one lies after.
    static std::string Enabled(const TAuSlideShow& s) {
        std::string e;
        for (int tag = 1; tag <= 5; ++tag)
            e += s.Button(tag).Enabled() ? '1' : '0';
        return e;
    }

    // Declared before page, which reads folder.root in its initializer; members initialise in
    // declaration order, so swapping them would hand page an empty string.
    ProjectFolder folder;
    TestPage page{400, 300, false, folder.root};
    TAuObject* rec = nullptr;
};

TEST_F(SlideShowTest, LoadsThePicturesOfItsFolderInNameOrder) {
    TAuSlideShow& s = Make();
    // Before the start pass nothing is loaded and every bar button is disabled.
    EXPECT_TRUE(s.Files().empty());
    EXPECT_EQ(Enabled(s), "00000");
    // The start pass fills the file list from WorkFolder.
    objects::StartPass(*page.root, false);
    EXPECT_EQ(s.Files(),
              (std::vector<std::string>{"1-red.png", "2-broken.jpg", "3-green.PNG", "4-blue.bmp"}));
    EXPECT_EQ(s.Folder(), folder.pictures);
    // Nothing is shown yet; the buttons follow the first picture.
    EXPECT_EQ(s.CounterText(), "");
    // The buttons already reflect picture 1 although the counter is still empty.
    EXPECT_EQ(Enabled(s), "10011");
    EXPECT_TRUE(s.Button(TAuSlideShow::kSlideShow).Pressed());
    // The bar's parts where they belong.
    EXPECT_EQ(s.Bar().Height(), 21);
    EXPECT_EQ(s.Transit().Height(), 172);
    EXPECT_EQ(s.Button(TAuSlideShow::kLast).Left(), 90);
    EXPECT_EQ(s.Button(TAuSlideShow::kLast).Hint(), "Last");
}

TEST_F(SlideShowTest, NavigatesSkipsDamagedFilesAndUpdatesTheBar) {
    TAuSlideShow& s = Make();
    objects::StartPass(*page.root, false);
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* counter;
        const char* name;
        const char* buttons;
        uint32_t centre;
    };
    // Each step starts where the previous one left off, so the order matters. For example,
    // "previous" from 3/4 lands on 1/4 because picture 2 is skipped, and "previous on the first"
    // stays on 1/4.
    const std::vector<Step> steps = {
        {"next", [&] { s.ShowNext(); }, "1/4", "1-red", "10011", kRed},
        // The damaged JPEG is skipped: the next picture that decodes shows.
        {"next", [&] { s.ShowNext(); }, "3/4", "3-green", "11111", kGreen},
        // Back from the green picture: the damaged one is skipped backwards.
        {"previous", [&] { s.ShowPrevious(); }, "1/4", "1-red", "10011", kRed},
        {"previous on the first", [&] { s.ShowPrevious(); }, "1/4", "1-red", "10011", kRed},
        {"last", [&] { s.ShowLast(); }, "4/4", "4-blue", "11100", kBlue},
        {"first", [&] { s.ShowFirst(); }, "1/4", "1-red", "10011", kRed},
        {"bar button Last", [&] { s.Button(TAuSlideShow::kLast).Click(); }, "4/4", "4-blue",
         "11100", kBlue},
        {"bar button First", [&] { s.Button(TAuSlideShow::kFirst).Click(); }, "1/4", "1-red",
         "10011", kRed},
        {"command StepLast", [&] { s.Media(C::StepLast); }, "4/4", "4-blue", "11100", kBlue},
        {"command BackFirst", [&] { s.Media(C::BackFirst); }, "1/4", "1-red", "10011", kRed},
        {"command Next", [&] { s.Media(C::Next); }, "3/4", "3-green", "11111", kGreen},
        {"command Prev", [&] { s.Media(C::Prev); }, "1/4", "1-red", "10011", kRed},
    };
    for (const Step& st : steps) {
        Run(s, st.run);
        EXPECT_EQ(s.CounterText(), st.counter) << st.what;
        EXPECT_EQ(s.NameText(), st.name) << st.what;
        EXPECT_EQ(Enabled(s), st.buttons) << st.what;
        const gfx::Image shown = s.Transit().ScreenImage();
        ASSERT_FALSE(shown.Empty()) << st.what;
        // The point 144,86 is the middle of the 289 x 172 area, 289/2 and 172/2 rounded down.
        EXPECT_EQ(shown.At(144, 86), st.centre) << st.what;
    }
}

TEST_F(SlideShowTest, WithoutLoopStopsAfterTheLastPictureAndNextStartsAgain) {
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.Loop = false; });
    objects::StartPass(*page.root, false);
    Run(s, [&] { s.ShowLast(); });
    // Reaching the last picture without Loop switches Play off and releases the "Slide Show"
    // button.
    EXPECT_FALSE(s.Props().Play);
    EXPECT_FALSE(s.Button(TAuSlideShow::kSlideShow).Pressed());
    // Next from the last picture wraps to the first even without Loop.
    Run(s, [&] { s.ShowNext(); });
    EXPECT_EQ(s.CounterText(), "1/4");
    // With Loop on the last picture leaves the show playing.
    s.Props().Loop = true;
    // Play is switched back on so the next check can show that Loop keeps it on.
    s.SetPlay(true);
    Run(s, [&] { s.ShowLast(); });
    EXPECT_TRUE(s.Props().Play);
}

TEST_F(SlideShowTest, PlacesPicturesByImageStyleOnTheBackColour) {
    struct Case {
        int style;
        gfx::Rect red; // where the 100 x 50 picture lands in 289 x 172
    };
    // Style 0 places the picture at natural size in the top-left corner. Styles 1 and 3 centre it:
    // (289-100)/2 = 94 and (172-50)/2 = 61, giving 94..194 by 61..111. Style 2 stretches it over
    // all 289 x 172. Style 4 scales it to the full width at its 2:1 shape, 289 x 144, centred from
    // row (172-144)/2 = 14, giving rows 14..158.
    const Case cases[] = {
        {0, {0, 0, 100, 50}},    {1, {94, 61, 194, 111}}, {2, {0, 0, 289, 172}},
        {3, {94, 61, 194, 111}}, {4, {0, 14, 289, 158}},
    };
    // The back colour is grey. The image adds an opaque top byte, so the colour reads back as
    // 0xFF808080.
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.Settings.BackColor = 0x00808080; });
    objects::StartPass(*page.root, false);
    for (const Case& c : cases) {
        // The style is set before each ShowFirst, so the red picture is laid out afresh with it.
        s.Props().Settings.ImageStyle = c.style;
        Run(s, [&] { s.ShowFirst(); });
        // Picture() holds the composed slide at the full area size, whatever the style.
        const gfx::Image& pic = s.Transit().Picture();
        ASSERT_EQ(pic.width, 289);
        ASSERT_EQ(pic.height, 172);
        const gfx::Rect& r = c.red;
        // These two checks test the corners of the expected rectangle, whose right and bottom
        // edges are exclusive.
        EXPECT_EQ(pic.At(r.left, r.top), kRed) << c.style;
        EXPECT_EQ(pic.At(r.right - 1, r.bottom - 1), kRed) << c.style;
        // The pixel just left of or below the rectangle must be back colour; each check is skipped
        // where the rectangle touches that edge.
        if (r.left > 0) {
            EXPECT_EQ(pic.At(r.left - 1, r.top), 0xFF808080u) << c.style;
        }
        if (r.bottom < 172) {
            EXPECT_EQ(pic.At(r.left, r.bottom), 0xFF808080u) << c.style;
        }
    }
    // A new back colour fills the next slide.
    s.SetBackColor(0x000000FF); // red in the stored colour convention
    s.Props().Settings.ImageStyle = 0;
    // The last picture is the 40 x 30 blue one at style 0. Its top-left corner is blue, and
    // 200,150 lies well outside it, on the new back colour.
    Run(s, [&] { s.ShowLast(); });
    EXPECT_EQ(s.Transit().Picture().At(200, 150), kRed);
    EXPECT_EQ(s.Transit().Picture().At(0, 0), kBlue);
}

TEST_F(SlideShowTest, StyleZeroDrawsATransitionPerPicture) {
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.Settings.Style = 0; });
    objects::StartPass(*page.root, false);
    // Seeding the shared generator makes the random choices repeatable.
    Random::Seed(12345);
    std::set<int> styles;
    // Six random picks; more than one distinct style shows that style 0 draws a new style for each
    // picture, not once.
    for (int i = 0; i < 6; ++i) {
        Run(s, [&] { s.ShowNext(); });
        EXPECT_GE(s.LastStyle(), 1);
        EXPECT_LE(s.LastStyle(), 150);
        EXPECT_EQ(s.Transit().Style(), s.LastStyle());
        styles.insert(s.LastStyle());
    }
    EXPECT_GT(styles.size(), 1u);
    // A nonzero Style is used as it is, from the next picture on.
    s.Props().Settings.Style = 42;
    Run(s, [&] { s.ShowNext(); });
    EXPECT_EQ(s.Transit().Style(), 42);
}

TEST_F(SlideShowTest, TheTimerAdvancesWhilePlayingOnly) {
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.Settings.Interval = 150; });
    // The timer is already running before the start pass, but the counter only moves once the
    // start pass has loaded the files.
    EXPECT_TRUE(s.TimerRunning());
    objects::StartPass(*page.root, false);
    // The first picture comes about a second after the page is shown.
    ASSERT_TRUE(PumpUntil([&] { return s.CounterText() == "1/4"; }, 3000));
    // From 1/4 the next tick skips the damaged file and shows 3/4.
    ASSERT_TRUE(PumpUntil([&] { return s.CounterText() == "3/4"; }, 3000));
    EXPECT_EQ(s.TimerInterval(), 150u);
    // Pause stops advancing; the "Slide Show" button follows.
    s.Media(C::Pause);
    EXPECT_FALSE(s.Button(TAuSlideShow::kSlideShow).Pressed());
    // A transition already under way is allowed to finish before the counter is sampled.
    ASSERT_TRUE(PumpUntil([&] { return !s.Transit().Busy(); }, 3000));
    const std::string at = s.CounterText();
    // Half a second spans more than three 150 ms intervals, so a timer that was still advancing
    // would have moved the counter.
    Pump(500);
    EXPECT_EQ(s.CounterText(), at);
    // Toggling the button back on plays again.
    s.Button(TAuSlideShow::kSlideShow).Click();
    EXPECT_TRUE(s.Props().Play);
    ASSERT_TRUE(PumpUntil([&] { return s.CounterText() != at; }, 3000));
    // The Stop and Play commands switch the same Play property that the button does.
    s.Media(C::Stop);
    EXPECT_FALSE(s.Props().Play);
    s.Media(C::Play);
    EXPECT_TRUE(s.Props().Play);
}

TEST_F(SlideShowTest, AMissingOrEmptyFolderShowsNothing) {
    // The path is relative to the project root, and no such folder exists.
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.WorkFolder = "\\nothing here"; });
    objects::StartPass(*page.root, false);
    EXPECT_TRUE(s.Files().empty());
    // With no files, ShowNext and a timer tick start no transition, and the bar stays blank.
    s.ShowNext();
    s.TimerTick();
    EXPECT_FALSE(s.Transit().Busy());
    EXPECT_EQ(s.CounterText(), "");
    EXPECT_EQ(Enabled(s), "00000");
    // The engine's ObjectLoadFile names another folder, reloaded at once.
    s.LoadFile("\\pics");
    EXPECT_EQ(s.Files().size(), 4u);
    EXPECT_EQ(s.Props().WorkFolder, "\\pics");
    EXPECT_EQ(Enabled(s), "10011");
}

TEST_F(SlideShowTest, ThePictureAreaRaisesTheObjectsEventsAndTheBarCanGo) {
    // With the bar off, the picture area takes the whole height, 193 with Border off.
    TAuSlideShow& s = Make([](model::SlideShowProps& p) { p.ControlBar = false; });
    EXPECT_FALSE(s.Bar().Visible());
    EXPECT_EQ(s.Transit().Height(), 193);
    HWND area = s.Transit().Handle();
    // A down and an up on the area log down, click and up for the object in the page's event sink,
    // in that order.
    SendMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(page.sink.Joined(), "Show down, Show click, Show up");
    // Clicks on the bar's buttons are the buttons' own.
    s.Props().ControlBar = true;
    // PropertiesChanged applies ControlBar again, and a short pump lets the new layout settle
    // before the event log is cleared.
    s.PropertiesChanged();
    Pump(20);
    page.sink.lines.clear();
    // No start pass ran, so the buttons are still disabled; enabling this one by hand lets Click
    // act.
    s.Button(TAuSlideShow::kSlideShow).SetEnabled(true);
    s.Button(TAuSlideShow::kSlideShow).Click();
    // The button click raises none of the object's events, but it still toggles Play off.
    EXPECT_EQ(page.sink.Joined(), "");
    EXPECT_FALSE(s.Props().Play);
}

TEST_F(SlideShowTest, Snapshot) {
    // Border on takes two pixels from each side, leaving an area of 285 x 168 (193 - 4 - 21).
    // Style 4 scales the 100 x 50 red picture to 285 x 142, centred from row (168-142)/2 = 13.
    TAuSlideShow& s = Make([](model::SlideShowProps& p) {
        p.Border = true;
        p.Settings.ImageStyle = 4;
        p.Settings.BackColor = 0x00402000;
    });
    objects::StartPass(*page.root, false);
    Run(s, [&] { s.ShowNext(); });
    // Pumping lets the window paint before the snapshot.
    Pump(50);
    const gfx::Image shot = page.Ctl<objects::TAuPanel>(*page.root).Snapshot();
    KeepShot(shot, "media-slideshow");
    // The picture fills the area's width on the back colour, the bar's face
    // colour below (between the buttons and the counter; the box has a
    // two-pixel border).
    EXPECT_EQ(Rgb(shot, 10 + 150, 10 + 80), 0xFF0000u);
    // Rgb gives 0xRRGGBB, so the stored 0x00402000 reads back as 0x002040. Row 5 of the area lies
    // above the picture, which starts at row 13.
    EXPECT_EQ(Rgb(shot, 10 + 150, 10 + 2 + 5), 0x002040u);
    // This point is inside the bar (area top 2 plus 168, then 10 down), between the buttons and
    // the counter.
    EXPECT_EQ(Rgb(shot, 10 + 2 + 113, 10 + 2 + 168 + 10), PixelOf(GetSysColor(COLOR_BTNFACE)));
    // This point lies on a bar button, which is not drawn in the plain face colour.
    EXPECT_NE(Rgb(shot, 10 + 2 + 2 + 11, 10 + 2 + 168 + 1 + 9),
              PixelOf(GetSysColor(COLOR_BTNFACE)));
}

// ----------------------------------------------------------- MediaPlayer

// A scripted device: logs the calls, answers from the script.
struct Script {
    // Each device call in order, as its name or its name and argument.
    std::vector<std::string> calls;
    bool openOk = true;
    bool playOk = true;
    // Play then leaves the mode Stopped with the position at the length, so the player sees a file
    // that has ended.
    bool endsAtOnce = false; // playing stops at once (a sound file here)
    MediaDevice::Mode mode = MediaDevice::Mode::Stopped;
    // Length sets the slider range that the player reads after opening.
    int64_t length = 5000, position = 0;
    // Joins the calls with single spaces, e.g. "open X play"; empty when no call was made.
    std::string Calls() const {
        std::string s;
        for (auto& c : calls)
            s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

// Every call is logged to the shared Script and answered from it, so a test can read and change
// the script while the player holds the device.
class FakeDevice : public MediaDevice {
public:
    explicit FakeDevice(Script& s) : s_(s) {}
    bool Open(const std::string& file, HWND) override {
        s_.calls.push_back("open " + file);
        return s_.openOk;
    }
    void Close() override { s_.calls.push_back("close"); }
    bool Play() override {
        s_.calls.push_back("play");
        s_.mode = s_.endsAtOnce ? Mode::Stopped : Mode::Playing;
        if (s_.endsAtOnce)
            s_.position = s_.length;
        return s_.playOk;
    }
    bool Pause() override {
        s_.calls.push_back("pause");
        s_.mode = Mode::Paused;
        return true;
    }
    bool Resume() override {
        s_.calls.push_back("resume");
        s_.mode = Mode::Playing;
        return true;
    }
    bool Stop() override {
        s_.calls.push_back("stop");
        s_.mode = Mode::Stopped;
        return true;
    }
    bool Seek(int64_t p) override {
        s_.calls.push_back("seek " + std::to_string(p));
        s_.position = p;
        return true;
    }
    bool SeekToStart() override {
        s_.calls.push_back("start");
        s_.position = 0;
        return true;
    }
    bool SeekToEnd() override {
        s_.calls.push_back("end");
        s_.position = s_.length;
        return true;
    }
    // Step only logs and leaves the position alone, which the step table relies on to keep the
    // position at the end.
    bool Step(int frames) override {
        s_.calls.push_back("step " + std::to_string(frames));
        return true;
    }
    Mode State() override { return s_.mode; }
    int64_t Length() override { return s_.length; }
    int64_t Position() override { return s_.position; }
    // Returns false because the fake has no video to place.
    bool SetDisplay(HWND, const RECT&) override { return false; }

private:
    // The script must outlive every device the factory made.
    Script& s_;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    // Every device the player creates is a FakeDevice over this fixture's script. The destructor
    // clears the factory so that later tests get the platform's device.
    MediaPlayerTest() {
        objects::SetMediaDeviceFactory([this] { return std::make_unique<FakeDevice>(script); });
    }
    ~MediaPlayerTest() override { objects::SetMediaDeviceFactory(nullptr); }

    TAuMediaPlayer& Make(const std::function<void(model::MediaPlayerProps&)>& edit = nullptr) {
        rec = &page.Add(*page.root, K::MediaPlayer, "Player", 10, 10, 289, 193);
        auto& p = rec->As<model::MediaPlayerProps>();
        p.FileName = "\\tune.wav";
        if (edit)
            edit(p);
        page.Build();
        return page.Ctl<TAuMediaPlayer>(*rec);
    }
    // Play, Pause and Stop in that order, '1' when enabled.
    static std::string Enabled(const TAuMediaPlayer& m) {
        using B = TAuMediaPlayer::BarButton;
        return std::string(m.ButtonEnabled(B::Play) ? "1" : "0") +
               (m.ButtonEnabled(B::Pause) ? "1" : "0") + (m.ButtonEnabled(B::Stop) ? "1" : "0");
    }

    // Declared first, so it is destroyed last, after page and after the player's fake device,
    // which refers to it.
    Script script;
    ProjectFolder folder;
    TestPage page{400, 300, false, folder.root};
    TAuObject* rec = nullptr;
};

TEST_F(MediaPlayerTest, TheStartPassOpensTheJoinedFileAndPlaysWhenPlayIsOn) {
    TAuMediaPlayer& m = Make();
    EXPECT_EQ(Enabled(m), "000");
    EXPECT_FALSE(m.SliderEnabled());
    // The start pass with false opens nothing; only true opens and plays the file.
    objects::StartPass(*page.root, false);
    EXPECT_TRUE(script.calls.empty());
    objects::StartPass(*page.root, true);
    // FileName is joined to the project root.
    EXPECT_EQ(m.Filename(), folder.root + "\\tune.wav");
    EXPECT_EQ(script.Calls(), "open " + folder.root + "\\tune.wav play");
    EXPECT_TRUE(m.Ready());
    EXPECT_TRUE(m.SliderEnabled());
    ASSERT_TRUE(IsWindow(m.SliderHandle()));
    EXPECT_TRUE(IsWindowEnabled(m.SliderHandle()));
    EXPECT_TRUE(IsWindowVisible(m.SliderHandle()));
    // The slider range comes from the device's Length, 5000 in the script.
    EXPECT_EQ(SendMessageW(m.SliderHandle(), TBM_GETRANGEMAX, 0, 0), 5000);
    EXPECT_EQ(m.SliderMax(), 5000);
    EXPECT_EQ(m.LastButton(), TAuMediaPlayer::BarButton::Play);
    // While the file plays, Play is disabled and Pause and Stop are enabled.
    EXPECT_EQ(Enabled(m), "011");
    EXPECT_EQ(m.Bar().Height(), 22);
    // 193 less two border pixels on each side and the 22-pixel bar gives 167.
    EXPECT_EQ(m.Display().Height(), 193 - 4 - 22);
    Pump(30);
    const gfx::Image shot = page.Ctl<objects::TAuPanel>(*page.root).Snapshot();
    KeepShot(shot, "media-player");
    // A black display area over the bar's face colour.
    EXPECT_EQ(Rgb(shot, 10 + 150, 10 + 80), 0u);
    EXPECT_EQ(Rgb(shot, 10 + 2 + 85, 10 + 2 + 167 + 11), PixelOf(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(MediaPlayerTest, WithPlayOffOrNoFileNothingPlays) {
    TAuMediaPlayer& m = Make([](model::MediaPlayerProps& p) { p.Play = false; });
    objects::StartPass(*page.root, true);
    // With Play off the file is opened but never played, and the player is still Ready.
    EXPECT_EQ(script.Calls(), "open " + folder.root + "\\tune.wav");
    EXPECT_TRUE(m.Ready());
    m.Props().FileName.clear();
    script.calls.clear();
    // An empty FileName makes the start pass open nothing.
    objects::StartPass(*page.root, true);
    EXPECT_TRUE(script.calls.empty());
}

// ObjectLoadFile opens its file as the start pass does: it plays only
// when Play is on.
TEST_F(MediaPlayerTest, LoadingAFilePlaysItOnlyWhenPlayIsOn) {
    TAuMediaPlayer& m = Make([](model::MediaPlayerProps& p) { p.Play = false; });
    // LoadFile uses the path as given, and this one is already absolute.
    m.LoadFile(folder.root + "\\other.wav");
    EXPECT_EQ(script.Calls(), "open " + folder.root + "\\other.wav");
    EXPECT_TRUE(m.Ready());
    EXPECT_EQ(Enabled(m), "000");
    m.Props().Play = true;
    script.calls.clear();
    m.LoadFile(folder.root + "\\third.wav");
    // A second load closes the open device before it opens the new file.
    EXPECT_EQ(script.Calls(), "close open " + folder.root + "\\third.wav play");
    EXPECT_EQ(Enabled(m), "011");
}

TEST_F(MediaPlayerTest, AFileThatDoesNotOpenTakesNoCommands) {
    script.openOk = false;
    TAuMediaPlayer& m = Make();
    objects::StartPass(*page.root, true);
    EXPECT_FALSE(m.Ready());
    script.calls.clear();
    // While the player is not ready, the commands, PlayMedia and the tick all stop short of the
    // device.
    for (C c : {C::Play, C::Pause, C::Next, C::Prev, C::BackFirst, C::StepLast})
        m.Media(c);
    m.PlayMedia();
    m.TimerTick();
    EXPECT_EQ(script.Calls(), "");
    EXPECT_EQ(Enabled(m), "000");
    // A play that fails leaves the player not ready.
    script.openOk = true;
    // Here opening succeeds but play fails.
    script.playOk = false;
    m.LoadFile(folder.root + "\\other.wav");
    EXPECT_FALSE(m.Ready());
}

TEST_F(MediaPlayerTest, LoopRestartsAtTheNextTickUntilTheStopCommand) {
    script.endsAtOnce = true;
    TAuMediaPlayer& m = Make();
    objects::StartPass(*page.root, true);
    script.calls.clear();
    // Ended: the tick enables only Play and, looping, plays from the start.
    m.TimerTick();
    EXPECT_EQ(script.Calls(), "start play");
    // The Stop command ends looping.
    m.Media(C::Stop);
    EXPECT_FALSE(m.Props().Loop);
    script.calls.clear();
    m.TimerTick();
    EXPECT_EQ(script.Calls(), "");
    EXPECT_EQ(Enabled(m), "100");
    // Without Loop a finished file stays finished.
    m.Media(C::Play);
    script.calls.clear();
    m.TimerTick();
    EXPECT_EQ(script.Calls(), "");
}

TEST_F(MediaPlayerTest, TheTimerRestartsALoopingFileByItself) {
    script.endsAtOnce = true;
    TAuMediaPlayer& m = Make();
    objects::StartPass(*page.root, true);
    script.calls.clear();
    // Left to the page's own timer, the first restart arrives within 2.5 seconds.
    ASSERT_TRUE(PumpUntil([&] { return !script.calls.empty(); }, 2500));
    EXPECT_EQ(script.Calls(), "start play");
    EXPECT_TRUE(m.Ready());
}

TEST_F(MediaPlayerTest, ButtonsSliderAndCommandsDriveTheDevice) {
    using B = TAuMediaPlayer::BarButton;
    TAuMediaPlayer& m = Make();
    objects::StartPass(*page.root, true);
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* calls;
        const char* enabled;
    };
    // Each step starts from the device state the previous one left. For example, "next" seeks to
    // the end and Step leaves the position there, so the final Play finds position equal to length
    // and issues "start play".
    const std::vector<Step> steps = {
        {"pause button", [&] { m.ButtonOf(B::Pause).Click(); }, "pause", "011"},
        {"pause button again resumes", [&] { m.ButtonOf(B::Pause).Click(); }, "resume", "011"},
        {"stop button", [&] { m.ButtonOf(B::Stop).Click(); }, "start stop", "100"},
        {"play button", [&] { m.ButtonOf(B::Play).Click(); }, "play", "011"},
        // The user drags the track bar: it tells the bar.
        {"slider drag",
         [&] {
             // TBM_SETPOS moves the thumb, and WM_HSCROLL to the bar is how a track bar reports a
             // drag to its parent; the player answers with a seek and a stop.
             SendMessageW(m.SliderHandle(), TBM_SETPOS, TRUE, 2500);
             SendMessageW(m.Bar().Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 2500),
                          reinterpret_cast<LPARAM>(m.SliderHandle()));
         },
         "seek 2500 stop", "100"},
        {"command play", [&] { m.Media(C::Play); }, "play", "011"},
        {"command pause", [&] { m.Media(C::Pause); }, "pause", "011"},
        {"command pause resumes", [&] { m.Media(C::Pause); }, "resume", "011"},
        {"command prev", [&] { m.Media(C::Prev); }, "start", "011"},
        {"command next", [&] { m.Media(C::Next); }, "end", "011"},
        {"command back", [&] { m.Media(C::BackFirst); }, "step -1", "011"},
        {"command step", [&] { m.Media(C::StepLast); }, "step 1", "011"},
        // Play at the end starts from the beginning.
        {"command play at the end", [&] { m.Media(C::Play); }, "start play", "011"},
    };
    for (const Step& st : steps) {
        script.calls.clear();
        st.run();
        EXPECT_EQ(script.Calls(), st.calls) << st.what;
        EXPECT_EQ(Enabled(m), st.enabled) << st.what;
    }
    // After the slider the last button is Stop: looping does not restart.
    m.SliderMoved(100);
    EXPECT_EQ(m.LastButton(), B::Stop);
    EXPECT_EQ(m.SliderPosition(), 100);
    script.calls.clear();
    m.TimerTick();
    EXPECT_EQ(script.Calls(), "");
}

TEST_F(MediaPlayerTest, ThePlatformsMediaControlOpensASoundFile) {
    // With no factory, the player uses the platform's media control.
    objects::SetMediaDeviceFactory(nullptr);
    // Half a second of 8 kHz mono silence.
    const uint32_t samples = 4000;
    std::vector<uint8_t> wav;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<uint8_t>(v));
        wav.push_back(static_cast<uint8_t>(v >> 8));
    };
    // RIFF size is the 36 header bytes after it plus the data. Then comes a 16-byte fmt chunk: PCM
    // (1), one channel, 8000 Hz, 8000 bytes per second, 1-byte blocks, 8 bits. The data chunk
    // follows.
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    u32(36 + samples);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(samples);
    // 128 is the midpoint of 8-bit unsigned samples, which is silence.
    wav.insert(wav.end(), samples, 128);
    // The file goes into the root, where Make's "\\tune.wav" points.
    folder.Put("tune.wav", wav, false);

    TAuMediaPlayer& m = Make();
    objects::StartPass(*page.root, true);
    ASSERT_TRUE(m.Ready());
    // 500 is the half second in milliseconds.
    EXPECT_EQ(m.SliderMax(), 500);
    EXPECT_EQ(m.LastButton(), TAuMediaPlayer::BarButton::Play);
    // Commands reach the device and change nothing they should not.
    m.Media(C::StepLast);
    m.Media(C::Stop);
    EXPECT_EQ(m.Device()->State(), MediaDevice::Mode::Stopped);
    EXPECT_EQ(Enabled(m), "100");
    // A slider move seeks the real device, here to 250 of 500.
    m.SliderMoved(250);
    EXPECT_EQ(m.Device()->Position(), 250);
    // A file that is not there leaves the player not ready.
    m.LoadFile(folder.root + "\\missing.wav");
    EXPECT_FALSE(m.Ready());
    // Filename keeps the path even though opening it failed.
    EXPECT_EQ(m.Filename(), folder.root + "\\missing.wav");
}

TEST_F(MediaPlayerTest, TheDisplayAreaRaisesTheObjectsEvents) {
    // Without bar and border the display covers all 193 rows.
    TAuMediaPlayer& m = Make([](model::MediaPlayerProps& p) {
        p.ControlBar = false;
        p.Border = false;
    });
    EXPECT_FALSE(m.Bar().Visible());
    EXPECT_EQ(m.Display().Height(), 193);
    HWND area = m.Display().Handle();
    SendMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(page.sink.Joined(), "Player down, Player click, Player up");
    const gfx::Image shot = page.Ctl<objects::TAuPanel>(*page.root).Snapshot();
    // The display area is black, and 100,100 lies inside it, since the display starts at 10,10.
    EXPECT_EQ(Rgb(shot, 100, 100), 0u);
}

// ------------------------------------------------------- Flash, Browser

TEST(FlashPlayer, WithoutTheControlShowsTheNoticeAndIgnoresCommands) {
    ProjectFolder folder;
    TestPage page(400, 300, false, folder.root);
    TAuObject& rec = page.Add(*page.root, K::FlashPlayer, "Flash", 10, 10, 289, 193);
    rec.As<model::FlashPlayerProps>().FileName = "\\movie.swf";
    page.Build();
    auto& f = page.Ctl<TAuFlashPlayer>(rec);
    // This machine has no Flash control registered.
    ASSERT_FALSE(f.HasFlash());
    EXPECT_TRUE(f.NoticeShown());
    // Loading a file without the control changes nothing.
    f.LoadFile(folder.root + "\\movie.swf");
    EXPECT_FALSE(f.HasFlash());
    Pump(30);
    const gfx::Image shot = page.Ctl<objects::TAuPanel>(*page.root).Snapshot();
    KeepShot(shot, "media-flash");
    // Blue text somewhere in the middle rows.
    int blue = 0;
    for (int y = 80; y < 130; ++y)
        for (int x = 20; x < 290; ++x)
            blue += Rgb(shot, x, y) == 0x0000FFu;
    EXPECT_GT(blue, 20);
}

TEST(FlashPlayer, InTheDesignViewIsAnEmptyBox) {
    // The third argument true builds the design view, where no notice is shown.
    TestPage page(400, 300, true);
    TAuObject& rec = page.Add(*page.root, K::FlashPlayer, "Flash", 10, 10, 289, 193);
    page.Build();
    auto& f = page.Ctl<TAuFlashPlayer>(rec);
    EXPECT_FALSE(f.HasFlash());
    EXPECT_FALSE(f.NoticeShown());
}

TEST(Browser, PicksItsTargetByTheNavigationRule) {
    ProjectFolder folder;
    folder.Put("index.htm", {'<', 'p', '>'});
    struct Case {
        std::string location, target;
    };
    // An empty location gives the project root. An existing path with a leading backslash, or the
    // existing folder "pics", is joined to the root. A URL is kept as it is, and a path that does
    // not exist comes back unchanged.
    const Case cases[] = {
        {"", folder.root},
        {"\\pics\\index.htm", folder.pictures + "\\index.htm"},
        {"pics", folder.pictures},
        {"https://example.org/", "https://example.org/"},
        {"\\no such page.htm", "\\no such page.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAuBrowser::TargetFor(folder.root, c.location), c.target) << c.location;
}

TEST(Browser, KeepsItsNavigationWhetherOrNotTheControlExists) {
    ProjectFolder folder;
    TestPage page(400, 300, false, folder.root);
    TAuObject& rec = page.Add(*page.root, K::Browser, "Web", 10, 10, 289, 193);
    rec.As<model::BrowserProps>().Location = "pics";
    page.Build();
    auto& b = page.Ctl<TAuBrowser>(rec);
    // "pics" resolves to the pictures folder at build time.
    EXPECT_EQ(b.Target(), folder.pictures);
    // Either the platform's browser took it, or it waits for one.
    EXPECT_EQ(b.TargetDelivered(), b.HasBrowser());
    b.LoadFile("https://example.org/");
    EXPECT_EQ(b.Target(), "https://example.org/");
    // An empty location falls back to the project root.
    b.LoadFile("");
    EXPECT_EQ(b.Target(), folder.root);
    // SetLocation both stores the property and resolves the target.
    b.SetLocation("\\pics\\1-red.png");
    EXPECT_EQ(b.Target(), folder.pictures + "\\1-red.png");
    EXPECT_EQ(b.Props().Location, "\\pics\\1-red.png");
    // Prints which case ran, since the test passes either way.
    std::printf("[ info ] web browser control %s\n", b.HasBrowser() ? "created" : "not available");
    Pump(100);
    KeepShot(page.Ctl<objects::TAuPanel>(*page.root).Snapshot(), "media-browser");
}

TEST(Browser, InTheDesignViewOnlyStoresTheLocation) {
    TestPage page(400, 300, true);
    TAuObject& rec = page.Add(*page.root, K::Browser, "Web", 10, 10, 289, 193);
    page.Build();
    auto& b = page.Ctl<TAuBrowser>(rec);
    // In design view the location is stored, but no target is resolved.
    b.SetLocation("https://example.org/");
    EXPECT_EQ(b.Props().Location, "https://example.org/");
    EXPECT_FALSE(b.HasBrowser());
    EXPECT_EQ(b.Target(), "");
}

// --------------------------------------------------- full-screen window

TEST(FullScreen, ASlideShowFillsItsParentAndPlays) {
    ProjectFolder folder;
    TopHost host(320, 240);
    // These fields match the slide show settings: one step per transition, no step delay, 100 ms
    // between pictures.
    objects::SlideShowSetup setup;
    setup.folder = folder.pictures;
    setup.loop = false;
    setup.style = 3;
    setup.step = 100;
    setup.stepDelay = 0;
    setup.interval = 100;
    // Blue in the stored colour convention.
    setup.backColor = 0x00FF0000; // blue
    int clicks = 0;
    // The callback counts clicks on the show's area.
    TAuSlideShow& s = objects::CreateFullSlideShow(host, setup, [&] { ++clicks; });
    Pump(20);
    EXPECT_EQ(s.Width(), 320);
    EXPECT_EQ(s.Height(), 240);
    EXPECT_FALSE(s.Bar().Visible());
    // Full screen has no bar and no sunken edge.
    EXPECT_FALSE(GetWindowLongW(s.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(s.Files().size(), 4u);
    // With Loop off, the show plays once through and stops on 4/4, within six seconds.
    ASSERT_TRUE(PumpUntil([&] { return s.CounterText() == "4/4"; }, 6000));
    // Without loop the show ends on the last picture.
    EXPECT_FALSE(s.Props().Play);
    // The 40 x 30 blue picture is smaller than the area, like the red one that style 3 centred
    // above, so the corner shows the back colour. That is blue too, so the pixel is blue either
    // way.
    EXPECT_EQ(s.Transit().Picture().At(0, 0), kBlue);
    HWND area = s.Transit().Handle();
    SendMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // One down and up pair calls the callback once.
    EXPECT_EQ(clicks, 1);
}

TEST(FullScreen, AMediaPlayerFillsItsParentAndPlays) {
    Script script;
    // A local factory over a local script, cleared at the end of the test.
    objects::SetMediaDeviceFactory([&] { return std::make_unique<FakeDevice>(script); });
    TopHost host(320, 240);
    int clicks = 0;
    // The path is used as it is, with no project root joined.
    TAuMediaPlayer& m = objects::CreateFullMediaPlayer(host, "C:\\clips\\a.avi", [&] { ++clicks; });
    Pump(20);
    EXPECT_EQ(script.Calls(), "open C:\\clips\\a.avi play");
    EXPECT_TRUE(m.Ready());
    EXPECT_EQ(m.Width(), 320);
    EXPECT_FALSE(m.Bar().Visible());
    EXPECT_EQ(m.Display().Height(), 240);
    HWND area = m.Display().Handle();
    SendMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);
    // The player and its device go before the factory is cleared and while script, which the fake
    // device refers to, is still alive.
    host.DestroyChildren();
    objects::SetMediaDeviceFactory(nullptr);
}

} // namespace
} // namespace orv::test
