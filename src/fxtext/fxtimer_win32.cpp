#include "fxtext/fxtimer.h"

#include "win/interact.h"

#include <mmsystem.h>

#include <algorithm>
#include <cmath>

namespace orv::fx {

namespace {

// Sent by the timer thread to the interface thread: run the due
// synchronised ticks.
constexpr UINT kTickMessage = WM_APP + 0x5E1;
// Posted to the interface thread: show the reports of failed handlers.
constexpr UINT kFailureMessage = WM_APP + 0x5E2;
constexpr wchar_t kWindowClass[] = L"OrvexaFxTimer";

// How deep the calling thread is inside a round of ticks.
thread_local int tickDepth = 0;

} // namespace

// ------------------------------------------------------------------ manager

TFxTimerMgr::TFxTimerMgr() {
    InitializeCriticalSection(&lock_);
}

TFxTimerMgr::~TFxTimerMgr() {
    StopThread();
    if (window_)
        DestroyWindow(window_);
    DeleteCriticalSection(&lock_);
}

TFxTimerMgr& TFxTimerMgr::Instance() {
    static TFxTimerMgr mgr;
    return mgr;
}

TFxTimerMgr::Lock::Lock() {
    EnterCriticalSection(&Instance().lock_);
}

TFxTimerMgr::Lock::~Lock() {
    LeaveCriticalSection(&Instance().lock_);
}

int64_t TFxTimerMgr::Now() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart / frequency * 1000000 + t.QuadPart % frequency * 1000000 / frequency;
}

LRESULT CALLBACK TFxTimerMgr::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kTickMessage) {
        TFxTimerMgr& mgr = Instance();
        bool terminating;
        {
            Lock lock;
            terminating = !mgr.thread_ || mgr.thread_->Terminated();
        }
        if (!terminating)
            mgr.ProcessTimers(true);
        return 0;
    }
    if (msg == kFailureMessage) {
        Instance().ShowFailures();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void TFxTimerMgr::EnsureWindow() {
    if (window_)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassW(&wc); // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
}

void TFxTimerMgr::Add(const std::shared_ptr<TFxTimerObject>& timer) {
    if (!timer)
        return;
    Lock lock;
    EnsureWindow();
    timer->Removed = false;
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
        timers_.push_back(timer);
    if (thread_ && thread_->Leaving()) {
        // It decided to leave under the lock and only returns now: waiting
        // for it cannot block.
        WaitForSingleObject(thread_->Handle(), INFINITE);
        thread_.reset();
    }
    if (!thread_ && window_) {
        thread_ = std::make_unique<TFxTimerThread>(*this, window_);
        if (!thread_->Started())
            thread_.reset();
    }
}

void TFxTimerMgr::Remove(const std::shared_ptr<TFxTimerObject>& timer) {
    if (!timer)
        return;
    bool last;
    bool onTimerThread;
    {
        Lock lock;
        timer->Removed = true;
        timer->Enabled = false;
        std::erase(timers_, timer);
        last = timers_.empty();
        onTimerThread = thread_ && thread_->Id() == GetCurrentThreadId();
    }
    // Inside a round the thread may be waiting for this very tick to
    // return: it leaves by itself at its next round instead.
    if (last && tickDepth == 0 && !onTimerThread)
        StopThread();
}

bool TFxTimerMgr::ThreadRunning() {
    Lock lock;
    return thread_ && WaitForSingleObject(thread_->Handle(), 0) == WAIT_TIMEOUT;
}

size_t TFxTimerMgr::TimerCount() {
    Lock lock;
    return timers_.size();
}

void TFxTimerMgr::StopThread() {
    std::unique_ptr<TFxTimerThread> thread;
    {
        Lock lock;
        thread = std::move(thread_);
    }
    if (!thread)
        return;
    thread->Terminate();
    if (thread->Id() == GetCurrentThreadId())
        return; // never wait for oneself (the handle closes in the destructor)
    // The thread may be blocked handing a tick to this thread: keep taking
    // sent messages until it has ended (the tick returns at once now).
    const HANDLE h = thread->Handle();
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool TFxTimerMgr::AnyDue(bool sync) {
    Lock lock;
    const int64_t now = Now();
    for (const auto& t : timers_)
        if (t->Enabled && t->Interval != 0 && t->SyncEvent == sync && t->OnTimer &&
            now - t->LastTick >= static_cast<int64_t>(t->Interval) * 1000)
            return true;
    return false;
}

void TFxTimerMgr::ProcessTimers(bool sync) {
    Lock lock;
    ++tickDepth;
    const int64_t now = Now();
    // Handlers may add and remove timers: the round runs over a snapshot,
    // and a timer removed meanwhile is skipped.
    const std::vector<std::shared_ptr<TFxTimerObject>> round = timers_;
    for (const auto& t : round) {
        if (t->Removed || !t->Enabled || t->Interval == 0 || t->SyncEvent != sync || !t->OnTimer)
            continue;
        const int64_t elapsed = now - t->LastTick;
        if (elapsed < static_cast<int64_t>(t->Interval) * 1000)
            continue;
        t->Rate = elapsed > 0 ? 1e6 / static_cast<double>(elapsed) : 0.0;
        t->LastTick = now;
        ++t->TickCount;
        // A copy: the handler may replace or drop its own handler.
        const std::function<void()> handler = t->OnTimer;
        try {
            handler();
        } catch (const std::exception& e) {
            HandlerFailed(*t, e.what());
        } catch (...) {
            HandlerFailed(*t, "unknown error");
        }
        if (t->RepeatCount != 0 && t->TickCount >= t->RepeatCount)
            t->Enabled = false;
    }
    --tickDepth;
}

void TFxTimerMgr::HandlerFailed(TFxTimerObject& timer, const std::string& what) {
    Lock lock;
    timer.Enabled = false;
    const std::string owner = timer.Name.empty() ? "A timer" : "The timer of " + timer.Name;
    failures_.push_back(owner + " failed and was stopped: " + what);
    // Not shown here: the round holds the lock, and on the timer thread
    // nothing may be shown at all.
    if (window_)
        PostMessageW(window_, kFailureMessage, 0, 0);
}

void TFxTimerMgr::ShowFailures() {
    std::vector<std::string> reports;
    {
        Lock lock;
        reports.swap(failures_);
    }
    for (const std::string& text : reports)
        win::UI().ShowErrorText(text);
}

// ------------------------------------------------------------------- thread

TFxTimerThread::TFxTimerThread(TFxTimerMgr& mgr, HWND window) : mgr_(mgr), window_(window) {
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (wake_)
        handle_ = CreateThread(nullptr, 0, Main, this, 0, &id_);
}

TFxTimerThread::~TFxTimerThread() {
    if (handle_) {
        Terminate();
        if (id_ != GetCurrentThreadId())
            WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
    }
    if (wake_)
        CloseHandle(wake_);
}

void TFxTimerThread::Terminate() {
    terminate_ = true;
    if (wake_)
        SetEvent(wake_);
}

DWORD WINAPI TFxTimerThread::Main(void* self) {
    static_cast<TFxTimerThread*>(self)->Run();
    return 0;
}

void TFxTimerThread::Run() {
    // One-millisecond waits need the platform's finest timer resolution.
    timeBeginPeriod(1);
    while (!terminate_) {
        if (WaitForSingleObject(wake_, 1) != WAIT_TIMEOUT)
            continue; // woken: look at the terminate flag
        {
            TFxTimerMgr::Lock lock;
            if (terminate_ || mgr_.timers_.empty()) {
                leaving_ = true;
                break;
            }
        }
        mgr_.ProcessTimers(false);
        // Only when a synchronised tick is due, so that an idle interface
        // thread is not woken a thousand times a second.
        if (!terminate_ && mgr_.AnyDue(true))
            SendMessageW(window_, kTickMessage, 0, 0);
    }
    timeEndPeriod(1);
}

// -------------------------------------------------------------------- timer

TFxTimer::TFxTimer() : object_(std::make_shared<TFxTimerObject>()) {
    object_->LastTick = TFxTimerMgr::Now();
    TFxTimerMgr::Instance().Add(object_);
}

TFxTimer::~TFxTimer() {
    TFxTimerMgr::Instance().Remove(object_);
}

bool TFxTimer::Enabled() const {
    TFxTimerMgr::Lock lock;
    return object_->Enabled;
}

void TFxTimer::SetEnabled(bool on) {
    TFxTimerMgr::Lock lock;
    if (object_->Enabled == on)
        return;
    object_->Enabled = on;
    object_->TickCount = 0;
    if (on)
        object_->LastTick = TFxTimerMgr::Now();
}

uint32_t TFxTimer::Interval() const {
    TFxTimerMgr::Lock lock;
    return object_->Interval;
}

void TFxTimer::SetInterval(uint32_t ms) {
    TFxTimerMgr::Lock lock;
    if (object_->Interval == ms)
        return;
    object_->Interval = ms;
    object_->LastTick = TFxTimerMgr::Now();
}

double TFxTimer::FPS() const {
    const uint32_t interval = Interval();
    return interval == 0 ? 0.0 : 1000.0 / interval;
}

void TFxTimer::SetFPS(double fps) {
    if (!(fps >= 0))
        return;
    fps = std::clamp(fps, 1.0 / 65535.0, 1000.0);
    SetInterval(static_cast<uint32_t>(std::nearbyint(1000.0 / fps)));
}

void TFxTimer::SetOnTimer(std::function<void()> handler) {
    TFxTimerMgr::Lock lock;
    object_->OnTimer = std::move(handler);
}

void TFxTimer::SetName(const std::string& name) {
    TFxTimerMgr::Lock lock;
    object_->Name = name;
}

uint32_t TFxTimer::RepeatCount() const {
    TFxTimerMgr::Lock lock;
    return object_->RepeatCount;
}

void TFxTimer::SetRepeatCount(uint32_t count) {
    TFxTimerMgr::Lock lock;
    object_->RepeatCount = count;
}

bool TFxTimer::SyncEvent() const {
    TFxTimerMgr::Lock lock;
    return object_->SyncEvent;
}

void TFxTimer::SetSyncEvent(bool on) {
    TFxTimerMgr::Lock lock;
    object_->SyncEvent = on;
}

uint32_t TFxTimer::TickCount() const {
    TFxTimerMgr::Lock lock;
    return object_->TickCount;
}

double TFxTimer::Rate() const {
    TFxTimerMgr::Lock lock;
    return object_->Rate;
}

} // namespace orv::fx
