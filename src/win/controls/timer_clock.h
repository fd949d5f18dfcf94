// The clock the controls' timers (fades, hot tracking, effect texts, slide
// shows, a page's own timers) run on. By default these are the system's
// message timers. A program that drives time itself installs its own
// clock: the web page renderer lets fades and timers come to rest at once
// instead of waiting for them in real time.
#pragma once

#include <windows.h>

namespace orv::win {

class TimerClock {
public:
    virtual ~TimerClock() = default;
    // Starts timer id of window hwnd, due every ms milliseconds until
    // stopped; false when it cannot. A due timer is delivered as the
    // system delivers its own: WM_TIMER with the id to the window.
    virtual bool Start(HWND hwnd, UINT_PTR id, unsigned ms) = 0;
    // Also called when the window is destroyed, for each of its timers.
    virtual void Stop(HWND hwnd, UINT_PTR id) = 0;
};

// Installs clock for every control timer started from now on (null: the
// system's timers again). Not owned; timers already running stay on the
// clock they were started on until stopped.
void SetTimerClock(TimerClock* clock);
TimerClock* CurrentTimerClock();

} // namespace orv::win
