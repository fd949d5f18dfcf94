// For Windows tests of modal windows: while the program under test sits in
// a window's own message loop, a watcher on a thread of its own waits, as
// a person looking at the screen would, for a top-level window of a given
// caption that a person can see and act on, and then acts on it through its
// controls.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace orv::test {

class WindowWatch {
public:
    // act runs on the watcher's thread with the window once it shows,
    // within timeoutMs.
    WindowWatch(std::wstring caption, std::function<void(HWND)> act, int timeoutMs = 10000)
        : caption_(std::move(caption)), act_(std::move(act)) {
        thread_ = std::thread([this, timeoutMs] {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            while (!stop_ && std::chrono::steady_clock::now() < end) {
                if (HWND w = FindVisible()) {
                    Sleep(100); // let it finish showing
                    if (!Seeable(w))
                        continue;
                    seen_ = true;
                    act_(w);
                    break;
                }
                Sleep(20);
            }
            finished_ = true;
        });
    }
    ~WindowWatch() { Stop(); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Gives up waiting and ends the thread.
    void Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // The watcher has acted, or given up.
    bool Finished() const { return finished_; }
    // Whether the window showed.
    bool Seen() const { return seen_; }

    // The child control whose text is text, or null.
    static HWND Control(HWND window, const wchar_t* text) {
        return FindWindowExW(window, nullptr, nullptr, text);
    }
    // A click on a button, as its own mouse handling would give it.
    static void Click(HWND button) {
        if (button)
            PostMessageW(button, BM_CLICK, 0, 0);
    }

private:
    // Shown, taking input, and not a fully transparent window.
    static bool Seeable(HWND w) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w))
            return false;
        BYTE alpha = 255;
        DWORD flags = 0;
        if ((GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED) &&
            GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) &&
            alpha == 0)
            return false;
        return true;
    }
    struct Search {
        const std::wstring* caption;
        HWND found;
    };
    static BOOL CALLBACK Visit(HWND w, LPARAM p) {
        auto* search = reinterpret_cast<Search*>(p);
        // The text as stored: asking the window for it would wait on the
        // thread under test, which may itself be waiting for this one.
        wchar_t text[256] = {};
        InternalGetWindowText(w, text, 256);
        if (Seeable(w) && *search->caption == text) {
            search->found = w;
            return FALSE;
        }
        return TRUE;
    }
    HWND FindVisible() const {
        Search search{&caption_, nullptr};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::wstring caption_;
    std::function<void(HWND)> act_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    std::atomic<bool> finished_{false};
};

} // namespace orv::test
