// A fixed-size modal window for the small editors: its children are made
// by the caller, its commands go to one handler, and Run returns once the
// handler ends it. The owner takes no input meanwhile.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orv::editor::dialogs {

class Modal {
public:
    using Handler = std::function<LRESULT(UINT msg, WPARAM wp, LPARAM lp, bool& handled)>;

    Modal(const std::string& caption, int clientWidth, int clientHeight);
    ~Modal();
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

    HWND Handle() const { return hwnd_; }
    // A child control at client coordinates, in the dialog font.
    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h,
             int id, DWORD exStyle = 0);
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    // Runs until End; ok tells how it ended.
    bool Run(HWND owner, Handler handler);
    void End(bool ok);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    Handler handler_;
    bool done_ = false, ok_ = false;
};

} // namespace orv::editor::dialogs
