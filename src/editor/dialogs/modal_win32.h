// A modal window for the small editors. It gives itself the dialog font
// at its resolution; its users make their controls in it with
// win::layout::MakeChild and describe where they go with Arrange. Its
// commands go to one handler, and Run returns once the handler ends it.
// The owner takes no input meanwhile.
#pragma once

#include "win/layout.h"

#include <windows.h>

#include <functional>
#include <string>

namespace orv::editor::dialogs {

class Modal {
public:
    using Handler = std::function<LRESULT(UINT msg, WPARAM wp, LPARAM lp, bool& handled)>;

    // A resizable window has a sizing frame (give Arrange resizable
    // options).
    explicit Modal(const std::string& caption, bool resizable = false);
    ~Modal();
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    // Lays the window out from root and sizes it to its contents (see
    // win::layout::Attach).
    void Arrange(win::layout::Item root, win::layout::Options options = {});
    win::layout::Metrics Metrics() const { return win::layout::MetricsOf(hwnd_); }
    // Centres the window on owner and runs until End; ok tells how it
    // ended.
    bool Run(HWND owner, Handler handler);
    void End(bool ok);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    Handler handler_;
    bool done_ = false, ok_ = false;
};

} // namespace orv::editor::dialogs
