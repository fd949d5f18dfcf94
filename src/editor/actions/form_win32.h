// A small modal form for the editor's dialogs: a window of its own class
// with native child controls, each control's notifications routed to a
// handler kept beside it, and a modal loop with the dialog keys (Tab,
// Enter for the default button, Escape for Cancel).
#pragma once

#include "win/layout.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv::editor::actions {

class Form {
public:
    // width and height of the client area.
    Form(const std::string& caption, int width, int height, bool resizable = false);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return hwnd_; }

    // Child controls. The handler gets the notification code (BN_CLICKED,
    // EN_CHANGE, CBN_SELCHANGE, ...).
    using Handler = std::function<void(int code)>;
    // They are placed by the layout (Arrange) in units of the form's font
    // and resolution. A group frame is kept below the controls it holds.
    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, Handler handler = nullptr,
             DWORD exStyle = 0);
    HWND Label(const std::string& text);
    HWND Group(const std::string& text);
    HWND Button(const std::string& text, std::function<void()> click, int id = 0);
    HWND Edit(Handler handler, DWORD extra = ES_AUTOHSCROLL);
    HWND Check(const std::string& text, std::function<void()> click);
    HWND Combo(Handler handler, bool withText = false, DWORD extra = 0);
    // OK (the default button: closes the form through OnOk) and Cancel
    // (closes it without), in that order.
    std::vector<HWND> OkCancel();
    // Lays the form out from root and sizes it to its contents (see
    // win::layout::Attach); a form made resizable lays out again when
    // resized. Relayout after showing or hiding controls.
    void Arrange(win::layout::Item root, win::layout::Options options = {});
    void Relayout() { win::layout::Relayout(hwnd_); }
    // A cell as wide as the widest of texts shown in a control of class cls
    // and style, holding shown (made to fill it) when given: a label or a
    // button whose text changes keeps its place and the controls beside it
    // stay put, and shown keeps its place while it is hidden. The room is
    // kept by hidden controls showing those texts, so it follows the form's
    // font.
    win::layout::Item Room(const wchar_t* cls, DWORD style, const std::vector<std::string>& texts,
                           HWND shown = nullptr);
    win::layout::Metrics Metrics() const { return win::layout::MetricsOf(hwnd_); }

    // Places the form at left, top (both non-zero) or centres it on its
    // owner, shows it
    // with owner disabled and runs until Close. True when closed with OK.
    bool RunModal(HWND owner, int left = 0, int top = 0);
    void Close(bool ok);

    // Called by OK before closing; return false to stay open.
    virtual bool OnOk() { return true; }
    // Messages other than the control notifications.
    virtual bool HandleOther(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // Helpers for the controls.
    static std::string Text(HWND h);
    static void SetText(HWND h, const std::string& text);
    static void Enable(HWND h, bool on) { EnableWindow(h, on ? TRUE : FALSE); }
    static void Show(HWND h, bool on) { ShowWindow(h, on ? SW_SHOW : SW_HIDE); }
    static void Fill(HWND combo, const std::vector<std::string>& entries);
    static int Selected(HWND combo);
    static std::string SelectedText(HWND combo);
    static void Select(HWND combo, int index);
    // Selects the entry equal to text; false (and no selection) when none.
    static bool SelectText(HWND combo, const std::string& text);
    static bool Checked(HWND check);
    static void SetChecked(HWND check, bool on);

protected:
    // The dialog font at the form's resolution now (it is made again when
    // the form moves to a monitor of another resolution).
    HFONT Font() const { return win::layout::MetricsOf(hwnd_).font; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

    HWND Made(HWND control, Handler handler);

    HWND hwnd_ = nullptr;
    bool resizable_ = false;
    std::map<int, Handler> handlers_;
    int nextId_ = 1000;
    bool done_ = false;
    bool ok_ = false;
};

} // namespace orv::editor::actions
