#include "webpub/render.h"

#include "base/ansi.h"
#include "base/fspath.h"
#include "base/fsys.h"
#include "base/path.h"
#include "base/report.h"
#include "fxtext/textcontrols.h"
#include "gfx/codecs.h"
#include "objects/drawn.h"
#include "objects/media.h"
#include "player/actions.h"
#include "player/autorunform.h"
#include "player/context.h"
#include "win/controls/surface.h"
#include "win/controls/timer_clock.h"
#include "win/platform.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orv::webpub {

namespace {

using model::TAuObject;
using objects::TAuControl;

// Time that moves only when the renderer moves it. The timers of the
// windows being rendered (fades, hot tracking, effect texts, slide shows)
// are due at points of this time, and moving it on delivers each timer
// that falls due on the way, in order, at once: a fade of half a second
// comes to rest without any waiting. The timers of every other window run
// on the system's timers as before.
class SteppedClock : public win::TimerClock {
public:
    // The one clock of the process: control timers keep a pointer to the
    // clock they were started on, so it outlives every renderer.
    static SteppedClock& Instance() {
        static SteppedClock clock;
        return clock;
    }

    // While a window is driven, the clock serves the control timers of it
    // and of its child windows.
    void Drive(HWND window) {
        driven_ = window;
        win::SetTimerClock(this);
    }
    void Release() {
        win::SetTimerClock(nullptr);
        driven_ = nullptr;
        due_.clear();
    }

    bool Start(HWND hwnd, UINT_PTR id, unsigned ms) override {
        if (!driven_ || GetAncestor(hwnd, GA_ROOT) != driven_)
            return SetTimer(hwnd, id, ms, nullptr) != 0;
        // As the system's timers: nothing is due sooner than 10 ms.
        const int64_t interval = std::max<unsigned>(ms, USER_TIMER_MINIMUM);
        due_[Key{hwnd, id}] = Due{now_ + interval, interval};
        return true;
    }

    void Stop(HWND hwnd, UINT_PTR id) override {
        if (due_.erase(Key{hwnd, id}) == 0)
            KillTimer(hwnd, id);
    }

    int64_t Now() const { return now_; }

    struct Key {
        HWND hwnd;
        UINT_PTR id;
        bool operator<(const Key& o) const { return hwnd != o.hwnd ? hwnd < o.hwnd : id < o.id; }
    };
    // The timers running now.
    std::vector<Key> Running() const {
        std::vector<Key> keys;
        for (const auto& [key, due] : due_)
            keys.push_back(key);
        return keys;
    }
    // Each of these timers that still runs fires now, as a timer that
    // fell due while the program was busy: its next time is a whole
    // interval from now.
    void FireNow(const std::vector<Key>& keys) {
        for (const Key& key : keys) {
            auto it = due_.find(key);
            if (it == due_.end())
                continue;
            it->second.at = now_ + it->second.interval;
            SendMessageW(key.hwnd, WM_TIMER, key.id, 0);
        }
    }

    // Moves time on by ms: the pending messages are served (paints among
    // them) and every timer due on the way fires in order of its time.
    void Advance(int ms) {
        const int64_t end = now_ + ms;
        for (;;) {
            if (!win::DispatchPendingMessages())
                return;
            auto next = due_.end();
            for (auto it = due_.begin(); it != due_.end(); ++it)
                if (it->second.at <= end && (next == due_.end() || it->second.at < next->second.at))
                    next = it;
            if (next == due_.end())
                break;
            const Key key = next->first;
            now_ = next->second.at;
            next->second.at += next->second.interval;
            SendMessageW(key.hwnd, WM_TIMER, key.id, 0);
        }
        now_ = end;
    }

private:
    struct Due {
        int64_t at, interval;
    };
    HWND driven_ = nullptr;
    int64_t now_ = 0;
    std::map<Key, Due> due_;
};

// Moves the renderer's time on by ms (see SteppedClock).
void Pump(int ms) {
    SteppedClock::Instance().Advance(ms);
}

// Serves the window's messages for a while in real time: a slide show's
// transition runs on a thread of its own.
void PumpRealTime(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        if (!win::DispatchPendingMessages())
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(PathOf(path).parent_path(), ec);
    std::FILE* f = fsys::OpenFile(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Encodes and writes the pictures on a thread of its own while the page
// window paints the next ones. A picture equal to one written before (the
// same tile on every page, a look that shows no change) is encoded once.
class PngWriter {
public:
    PngWriter() : thread_([this] { Run(); }) {}
    ~PngWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // Queues img for path; false when there is no picture to write.
    bool Write(const std::string& path, gfx::Image img) {
        if (img.Empty())
            return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(Job{path, std::move(img)});
        }
        wake_.notify_all();
        return true;
    }

    // Waits until every queued picture is written. False, with the path
    // of the first that could not be, when one failed since the last call.
    bool Wait(std::string& failedPath) {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        failedPath = failed_;
        failed_.clear();
        return failedPath.empty();
    }

private:
    struct Job {
        std::string path;
        gfx::Image img;
    };
    struct Encoded {
        gfx::Image img;
        std::vector<uint8_t> bytes;
    };
    // Only pictures up to this many pixels are kept for reuse.
    static constexpr size_t kKeptPixels = 512 * 512;

    static uint64_t Hash(const gfx::Image& img) {
        uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(img.width) << 32 ^
                     static_cast<uint64_t>(img.height);
        for (uint32_t p : img.pixels)
            h = (h ^ p) * 1099511628211ull;
        return h;
    }

    bool Encode(const gfx::Image& img, std::vector<uint8_t>& bytes) {
        if (img.pixels.size() > kKeptPixels)
            return gfx::EncodePng(img, bytes);
        const uint64_t h = Hash(img);
        for (auto [it, end] = kept_.equal_range(h); it != end; ++it)
            if (it->second.img.width == img.width && it->second.img.height == img.height &&
                it->second.img.pixels == img.pixels) {
                bytes = it->second.bytes;
                return true;
            }
        if (!gfx::EncodePng(img, bytes))
            return false;
        kept_.emplace(h, Encoded{img, bytes});
        return true;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            std::vector<uint8_t> bytes;
            bool ok = false;
            try {
                ok = Encode(job.img, bytes) && WriteFileBytes(job.path, bytes);
            } catch (const std::exception&) {
                ok = false;
            }
            lock.lock();
            busy_ = false;
            if (!ok && failed_.empty())
                failed_ = job.path;
            if (queue_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool busy_ = false, stop_ = false;
    std::string failed_;
    std::unordered_multimap<uint64_t, Encoded> kept_; // the writer thread's own
    std::thread thread_;
};

gfx::Image CropImage(const gfx::Image& from, RECT r) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, from.width);
    r.bottom = std::min<LONG>(r.bottom, from.height);
    gfx::Image out;
    if (r.right <= r.left || r.bottom <= r.top)
        return out;
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.At(x, y) = from.At(x + r.left, y + r.top);
    return out;
}

// The event lists of every object of the live page emptied: driving the
// objects to paint their looks runs none of their actions.
void QuietEvents(TAuObject& o) {
    for (int i = 0; i < 6; ++i)
        o.EventList(i).clear();
    o.PopupMenu.clear();
    for (size_t i = 0; i < o.ChildCount(); ++i)
        QuietEvents(o.Child(i));
}

std::string TwiceFile(const std::string& file) {
    return file.substr(0, file.size() - 4) + "@2x.png";
}

class PlayerRenderer : public PageRenderer {
public:
    explicit PlayerRenderer(const std::string& folder) {
        ctx_.projectFolder = ExcludeTrailingBackslash(folder);
        ctx_.editorMode = false;
    }

    bool Load(std::string& error) {
        RecordingReporter r;
        if (!model::ReadProjectFile(ctx_.project, ctx_.ProjectFile(), r)) {
            error =
                r.entries.empty() ? "The project file could not be read." : r.entries.front().text;
            return false;
        }
        return true;
    }

    bool Render(const std::string& folder, PageRender& page, std::string& error) override {
        folder_ = folder;
        // The page's timers run on the renderer's time while it renders.
        struct ClockGuard {
            ~ClockGuard() { SteppedClock::Instance().Release(); }
        } clockGuard;
        // 1x at the page's own resolution, then 2x when the page lays out
        // at twice it.
        std::string failed;
        if (!RenderAt(page, 1, error)) {
            // Nothing is written into the folder after a failure.
            writer_.Wait(failed);
            return false;
        }
        page.twiceScale = RenderAt(page, 2, error);
        if (!writer_.Wait(failed)) {
            error = "Cannot write \"" + failed.substr(std::min(failed.size(), folder_.size() + 1)) +
                    "\".";
            return false;
        }
        if (!page.twiceScale) {
            // The 1x pictures stand in for the 2x ones.
            std::error_code ec;
            namespace fs = std::filesystem;
            fs::copy_file(PathOf(folder) / page.picture, PathOf(folder) / page.picture2x,
                          fs::copy_options::overwrite_existing, ec);
            for (ObjectRender& o : page.objects)
                for (LookRequest& l : o.looks)
                    if (l.done)
                        fs::copy_file(PathOf(folder) / l.file, PathOf(folder) / TwiceFile(l.file),
                                      fs::copy_options::overwrite_existing, ec);
            for (ObjectRender& o : page.objects)
                for (const SlideShot& s : o.slides.slides)
                    fs::copy_file(PathOf(folder) / s.file, PathOf(folder) / TwiceFile(s.file),
                                  fs::copy_options::overwrite_existing, ec);
        }
        error.clear();
        return true;
    }

private:
    // A page window showing page index at factor times the page's
    // resolution, as the player shows it first; null when the page cannot
    // be built or does not take that size.
    std::unique_ptr<player::TAutoRunForm> Open(int index, int factor) {
        auto form = std::make_unique<player::TAutoRunForm>(ctx_);
        SteppedClock::Instance().Drive(form->Handle());
        // Built where no monitor shows it; it paints all the same.
        form->MakeDesignHost(nullptr);
        if (!form->LoadPageByIndex(index, 0))
            return nullptr;
        form->SetCurrentPage(index);
        const int dpi = win::Scale::kPageDpi * factor;
        if (form->PageScale().dpi != dpi) {
            RECT before;
            GetClientRect(form->Handle(), &before);
            const int cw = before.right * win::Scale::kPageDpi / form->PageScale().dpi;
            const int ch = before.bottom * win::Scale::kPageDpi / form->PageScale().dpi;
            form->SetDpi(dpi);
            // Past the platform's largest window size when need be (a
            // page twice its size may be larger than the screen).
            RECT wr;
            GetWindowRect(form->Handle(), &wr);
            SetWindowPos(form->Handle(), nullptr, 0, 0,
                         wr.right - wr.left + cw * factor - before.right,
                         wr.bottom - wr.top + ch * factor - before.bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
            RECT after;
            GetClientRect(form->Handle(), &after);
            if (after.right != cw * factor || after.bottom != ch * factor)
                return nullptr;
        }
        ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(form->Handle());
        return form;
    }

    // The client area of the window as its controls paint it.
    static gfx::Image Client(player::TAutoRunForm& form) {
        RedrawWindow(form.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        gfx::Image whole = form.Snapshot();
        return CropImage(whole, ClientInWindow(form));
    }

    // The client area's rectangle in the window's own coordinates.
    static RECT ClientInWindow(player::TAutoRunForm& form) {
        RECT wr, cr;
        GetWindowRect(form.Handle(), &wr);
        GetClientRect(form.Handle(), &cr);
        POINT origin{0, 0};
        ::ClientToScreen(form.Handle(), &origin);
        return RECT{origin.x - wr.left, origin.y - wr.top, origin.x - wr.left + cr.right,
                    origin.y - wr.top + cr.bottom};
    }

    // The part area (client coordinates) of the client area, cut to it,
    // painted again first: only the controls under it are painted.
    static gfx::Image ClientPart(player::TAutoRunForm& form, RECT area) {
        RedrawWindow(form.Handle(), &area, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT cr;
        GetClientRect(form.Handle(), &cr);
        if (!IntersectRect(&area, &area, &cr))
            return gfx::Image{};
        const RECT client = ClientInWindow(form);
        win::Surface s;
        if (!s.Resize(area.right - area.left, area.bottom - area.top))
            return gfx::Image{};
        form.PaintTo(s.Dc(), -(client.left + area.left), -(client.top + area.top));
        return s.CopyOut(gfx::Rect{0, 0, area.right - area.left, area.bottom - area.top});
    }

    // The opacity of a fading control (Label, Text, Shape, Balloon, Note),
    // or null for the others.
    static const fx::FadeLevel* LevelOf(TAuControl& c) {
        win::Control* ctl = &c.Ctl();
        if (auto* d = dynamic_cast<objects::TFadePngImage*>(ctl))
            return &d->Level();
        if (auto* l = dynamic_cast<fx::TFadeLabel*>(ctl))
            return &l->Level();
        if (auto* t = dynamic_cast<fx::TFadeText*>(ctl))
            return &t->Level();
        return nullptr;
    }

    // Serves the window's messages until the control's fade has come to
    // rest (its opacity where it was asked to be, no deferred change
    // waiting), at most maxMs; the whole maxMs for a control that does not
    // tell.
    static void Settle(TAuControl& c, int maxMs) {
        const fx::FadeLevel* level = LevelOf(c);
        if (!level) {
            Pump(maxMs);
            return;
        }
        const int64_t start = SteppedClock::Instance().Now();
        Pump(20);
        while (SteppedClock::Instance().Now() - start < maxMs &&
               (level->Current() != level->Target() || level->Target() != level->Requested() ||
                level->ChangePending()))
            Pump(15);
        // The last step's paint.
        Pump(20);
    }

    // The control's rectangle in the window's client area, its border
    // included: a windowed control's client area starts inside its border
    // (a sunken edit box's by two pixels), so its window rectangle gives
    // the corner.
    static bool ClientRectOf(player::TAutoRunForm& form, TAuControl& c, RECT& r) {
        win::Control& ctl = c.Ctl();
        if (!ctl.Visible())
            return false;
        POINT at = ctl.ClientToScreen(POINT{0, 0});
        // A window's client area lies inside its border: the rectangle is
        // the whole window's.
        auto* win = dynamic_cast<win::WinControl*>(&ctl);
        RECT wr;
        if (win && win->Handle() && GetWindowRect(win->Handle(), &wr))
            at = POINT{wr.left, wr.top};
        POINT origin{0, 0};
        ::ClientToScreen(form.Handle(), &origin);
        r = RECT{at.x - origin.x, at.y - origin.y, at.x - origin.x + ctl.Width(),
                 at.y - origin.y + ctl.Height()};
        return true;
    }

    bool RenderAt(PageRender& page, int factor, std::string& error) {
        auto form = Open(page.index, factor);
        if (!form) {
            error = "The page \"" + ctx_.project.Pages[size_t(page.index)]->Name +
                    "\" could not be shown.";
            return false;
        }
        const std::string pictureFile = factor == 1 ? page.picture : page.picture2x;
        // The page as the player first shows it.
        gfx::Image shot = Client(*form);
        if (!writer_.Write(fsys::Join(folder_, pictureFile), shot)) {
            error = "Cannot write \"" + pictureFile + "\".";
            return false;
        }
        if (factor == 1) {
            page.width = shot.width;
            page.height = shot.height;
        }
        if (form->PageRoot())
            QuietEvents(*form->PageRoot());
        Pump(50);
        for (ObjectRender& o : page.objects) {
            if (factor == 1)
                Place(*form, o, factor);
            for (LookRequest& l : o.looks) {
                if (factor == 2 && !l.done)
                    continue;
                const bool ok = RenderLook(form, page.index, factor, o, l);
                if (factor == 1)
                    l.done = ok;
                if (!form)
                    return false;
            }
        }
        for (ObjectRender& o : page.objects)
            if (o.slides.wanted)
                RenderSlides(*form, o, factor);
        return true;
    }

    // A slide show's pictures one after another, as the show prepares
    // them, each painted once its transition has ended: the object with
    // the picture on show and its control bar as that picture leaves it.
    // The transitions run in one step here and the timer waits, so that
    // only the shows's own commands move it on.
    void RenderSlides(player::TAutoRunForm& form, ObjectRender& o, int factor) {
        TAuObject* rec = form.FindObject(o.path);
        auto* show = rec ? dynamic_cast<objects::TAuSlideShow*>(objects::ControlOf(*rec)) : nullptr;
        RECT r;
        if (!show || !ClientRectOf(form, *show, r))
            return;
        model::SlideShowProps& p = show->Props();
        p.Settings.Step = 100;
        p.Settings.StepDelay = 0;
        p.Settings.Interval = 600000;
        show->LoadWorkFolder(ctx_.projectFolder);
        const size_t count = show->Files().size();
        SlideShowRender& out = o.slides;
        if (factor == 1) {
            out.slides.clear();
            const POINT at = show->Transit().ClientToScreen(POINT{0, 0});
            POINT origin{0, 0};
            ::ClientToScreen(form.Handle(), &origin);
            out.areaX = (at.x - origin.x - r.left) / factor;
            out.areaY = (at.y - origin.y - r.top) / factor;
            out.areaW = show->Transit().Width() / factor;
            out.areaH = show->Transit().Height() / factor;
        } else if (out.slides.size() != count) {
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            show->ShowNextPicture();
            for (int wait = 0; wait < 200 && show->Transit().Busy(); ++wait) {
                PumpRealTime(10);
                Pump(10);
            }
            Pump(20);
            const std::string file = out.filePrefix + std::to_string(i + 1) + ".png";
            const gfx::Image shot = ClientPart(form, r);
            if (!writer_.Write(fsys::Join(folder_, factor == 1 ? file : TwiceFile(file)), shot)) {
                out.slides.clear();
                return;
            }
            if (factor == 1) {
                SlideShot s;
                s.file = file;
                s.name = show->NameText();
                s.style = show->LastStyle();
                s.effect = std::string(transitions::EffectName(s.style));
                out.slides.push_back(s);
            }
        }
    }

    void Place(player::TAutoRunForm& form, ObjectRender& o, int factor) {
        TAuObject* rec = form.FindObject(o.path);
        TAuControl* c = rec ? objects::ControlOf(*rec) : nullptr;
        RECT r;
        if (!c || !ClientRectOf(form, *c, r))
            return;
        o.placed = true;
        o.x = r.left / factor;
        o.y = r.top / factor;
        o.w = (r.right - r.left) / factor;
        o.h = (r.bottom - r.top) / factor;
    }

    // Paints one look of an object and writes it; the page is put back as
    // it was (built again where the look changed it).
    bool RenderLook(std::unique_ptr<player::TAutoRunForm>& form, int index, int factor,
                    ObjectRender& o, LookRequest& l) {
        TAuObject* rec = form->FindObject(o.path);
        TAuControl* c = rec ? objects::ControlOf(*rec) : nullptr;
        if (!c)
            return false;
        bool rebuild = false;
        std::optional<int32_t> restoreColor;
        // Objects that fade to their look under the pointer take a while.
        const bool fading = model::FactsOf(c->Kind()).fadeProtocol;
        win::WinControl* host = c->Ctl().Host();
        auto pointAt = [&]() {
            const POINT mid =
                c->Ctl().ClientToScreen(POINT{c->Ctl().Width() / 2, c->Ctl().Height() / 2});
            POINT p = mid;
            ::ScreenToClient(host->Handle(), &p);
            return MAKELPARAM(p.x, p.y);
        };
        if (l.look == "hover" || l.look == "down") {
            if (!host || !host->Handle() || !c->Ctl().Visible())
                return false;
            SendMessageW(host->Handle(), WM_MOUSEMOVE, 0, pointAt());
            if (fading)
                Settle(*c, 700);
            else
                Pump(40);
            if (l.look == "down") {
                // In real time, painting the look under the pointer lets
                // the next step of a fade that runs all along fall due
                // before the press is served: the timers running before
                // the press step once with it, as the pressed looks have
                // always been painted.
                const auto running = SteppedClock::Instance().Running();
                SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, pointAt());
                SteppedClock::Instance().FireNow(running);
                Pump(20);
            }
        } else if (l.look == "disabled") {
            form->SetObjectEnabled(*rec, false);
            rebuild = true;
        } else if (l.look == "normal") {
            form->SetObjectVisible(*rec, true);
            form->SetObjectEnabled(*rec, true);
            rebuild = true;
        } else if (l.look.rfind("faded", 0) == 0) {
            model::TAuAction a;
            a.Kind = static_cast<uint8_t>(model::TAuActionKind::SetObjectAlpha);
            a.Param2 = o.path;
            a.Number = l.alpha;
            player::RunAction(*form, a);
            Settle(*c, 1200);
            rebuild = true;
        } else if (l.look[0] == 'c') {
            model::TAuAction a;
            a.Kind = static_cast<uint8_t>(model::TAuActionKind::SetObjectBackColor);
            a.Param2 = o.path;
            a.Number = l.color;
            // The colour the object had, to put back in place after the
            // picture; a kind that keeps its colour elsewhere is built again.
            std::visit(
                [&](const auto& p) {
                    if constexpr (requires { p.BackColor; })
                        restoreColor = p.BackColor;
                },
                rec->Props);
            if (c->Kind() == model::TAuObjectKind::Splitter)
                restoreColor.reset();
            player::RunAction(*form, a);
            Pump(20);
            rebuild = !restoreColor;
        } else if (l.look[0] == 't' || l.look[0] == 'i') {
            if (!rec->Visible)
                form->SetObjectVisible(*rec, true);
            model::TAuAction a;
            a.Kind = static_cast<uint8_t>(l.look[0] == 't' ? model::TAuActionKind::ObjectShowText
                                                           : model::TAuActionKind::ObjectShowImage);
            a.Param1 = l.look[0] == 't' ? l.text : l.picture;
            a.Param2 = o.path;
            player::RunAction(*form, a);
            Settle(*c, 900);
            rebuild = true;
        }
        bool ok = false;
        RECT r;
        if (ClientRectOf(*form, *c, r)) {
            const gfx::Image look = ClientPart(*form, r);
            ok = writer_.Write(fsys::Join(folder_, factor == 1 ? l.file : TwiceFile(l.file)), look);
        }
        if (l.look == "hover" || l.look == "down") {
            if (l.look == "down")
                SendMessageW(host->Handle(), WM_LBUTTONUP, 0, pointAt());
            ReleaseCapture();
            SendMessageW(host->Handle(), WM_MOUSELEAVE, 0, 0);
            if (fading)
                Settle(*c, 700);
            else
                Pump(40);
        }
        if (restoreColor) {
            model::TAuAction a;
            a.Kind = static_cast<uint8_t>(model::TAuActionKind::SetObjectBackColor);
            a.Param2 = o.path;
            a.Number = *restoreColor;
            player::RunAction(*form, a);
            if (fading)
                Settle(*c, 900);
            Pump(20);
        }
        if (rebuild) {
            form.reset();
            form = Open(index, factor);
            if (form && form->PageRoot())
                QuietEvents(*form->PageRoot());
        }
        return ok;
    }

    player::PlayerContext ctx_;
    std::string folder_;
    PngWriter writer_;
};

} // namespace

std::unique_ptr<PageRenderer> MakePlayerRenderer(const std::string& projectFolder,
                                                 std::string& error) {
    auto r = std::make_unique<PlayerRenderer>(projectFolder);
    if (!r->Load(error))
        return nullptr;
    return r;
}
} // namespace orv::webpub
