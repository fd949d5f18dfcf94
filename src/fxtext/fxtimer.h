// Timers driven by one shared high-resolution thread (fxtimer_win32.cpp).
//
// The platform's message timers tick no faster than about every 10 to 16
// ms; a scrolling text wants steps of a few milliseconds. TFxTimerThread
// wakes every millisecond and delivers the due ticks: those of timers with
// SyncEvent (the default) on the interface thread, the thread that created
// the first timer, through a message it sends there and waits for; the
// others directly on the timer thread.
//
// The thread runs only while timers exist: it leaves by itself when the
// last one is gone, and removing the last timer outside a tick waits for
// it to end. Waiting for the thread keeps serving the tick it may be
// handing to the interface thread, so ending it never deadlocks.
//
// Handlers may create, change and destroy timers, their own included: a
// round of ticks works on a snapshot of the list, and a timer removed
// during the round is skipped. An Interval of 0 never ticks, and no timer
// ticks before its Interval has elapsed since its last tick (or since it
// was created, enabled or given a new interval).
//
// A handler that throws stops its timer (it would most likely fail again
// on every tick) and the failure is shown once, naming the timer's owner,
// on the interface thread after the round.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::fx {

// One timer as the manager keeps it. Its fields are read and written under
// the manager's lock.
struct TFxTimerObject {
    bool Enabled = true;
    uint32_t TickCount = 0; // ticks since it was last enabled
    uint32_t Interval = 1000;
    int64_t LastTick = 0; // microseconds of the manager's clock
    std::function<void()> OnTimer;
    uint32_t RepeatCount = 0; // disable after that many ticks; 0 = never
    bool SyncEvent = true;    // tick on the interface thread
    double Rate = 0;          // ticks a second, measured at the last tick
    bool Removed = false;
    std::string Name; // what a failure report calls the timer's owner
};

class TFxTimerThread;

// The list of timers and the thread that serves them; one per process.
class TFxTimerMgr {
public:
    static TFxTimerMgr& Instance();
    ~TFxTimerMgr();
    TFxTimerMgr(const TFxTimerMgr&) = delete;
    TFxTimerMgr& operator=(const TFxTimerMgr&) = delete;

    void Add(const std::shared_ptr<TFxTimerObject>& timer);
    // After Remove the timer's handler no longer runs (and is not running,
    // unless Remove was called from it).
    void Remove(const std::shared_ptr<TFxTimerObject>& timer);

    // Whether the timer thread exists and has not ended.
    bool ThreadRunning();
    size_t TimerCount();

    // The manager's clock: microseconds, monotonic.
    static int64_t Now();

    // Holds the list lock (re-entrant) for its scope.
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    };

private:
    friend class TFxTimerThread;
    TFxTimerMgr();
    // One round of the timers with the given SyncEvent, under the lock.
    void ProcessTimers(bool sync);
    // Whether a timer with the given SyncEvent is due now.
    bool AnyDue(bool sync);
    // Ends the thread and waits for it, serving ticks sent meanwhile.
    void StopThread();
    void EnsureWindow();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // Stops a timer whose handler failed and queues the report.
    void HandlerFailed(TFxTimerObject& timer, const std::string& what);
    // Shows the queued reports (interface thread, outside any round).
    void ShowFailures();

    CRITICAL_SECTION lock_;
    std::vector<std::shared_ptr<TFxTimerObject>> timers_;
    std::unique_ptr<TFxTimerThread> thread_;
    HWND window_ = nullptr;             // message-only window of the interface thread
    std::vector<std::string> failures_; // reports waiting to be shown
};

// The thread: wakes every millisecond (or when its event is set), delivers
// the due ticks, and ends when told to or when no timer is left.
class TFxTimerThread {
public:
    explicit TFxTimerThread(TFxTimerMgr& mgr, HWND window);
    ~TFxTimerThread();
    TFxTimerThread(const TFxTimerThread&) = delete;
    TFxTimerThread& operator=(const TFxTimerThread&) = delete;

    bool Started() const { return handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }
    DWORD Id() const { return id_; }
    // Set under the manager's lock when the thread decided to leave.
    bool Leaving() const { return leaving_; }
    void Terminate();
    bool Terminated() const { return terminate_.load(); }

private:
    static DWORD WINAPI Main(void* self);
    void Run();

    TFxTimerMgr& mgr_;
    HWND window_;
    HANDLE wake_ = nullptr;
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
    std::atomic<bool> terminate_{false};
    bool leaving_ = false;
};

// A timer for controls: one TFxTimerObject registered while it lives.
class TFxTimer {
public:
    TFxTimer();
    ~TFxTimer();
    TFxTimer(const TFxTimer&) = delete;
    TFxTimer& operator=(const TFxTimer&) = delete;

    bool Enabled() const;
    // A change resets the tick count; enabling starts the interval afresh.
    void SetEnabled(bool on);
    uint32_t Interval() const;
    // A change starts the interval afresh.
    void SetInterval(uint32_t ms);
    // 1000 / Interval, 0 for an interval of 0.
    double FPS() const;
    // Ignored when negative; clamped into 1/65535 .. 1000; the interval
    // becomes Round(1000 / fps).
    void SetFPS(double fps);
    void SetOnTimer(std::function<void()> handler);
    // Names the owner in the report of a failing handler.
    void SetName(const std::string& name);
    uint32_t RepeatCount() const;
    void SetRepeatCount(uint32_t count);
    bool SyncEvent() const;
    void SetSyncEvent(bool on);
    uint32_t TickCount() const;
    double Rate() const;

private:
    std::shared_ptr<TFxTimerObject> object_;
};

} // namespace orv::fx
