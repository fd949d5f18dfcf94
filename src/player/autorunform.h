// The window that shows a page: the main player window, sub pages, login
// pages and the full-screen background. It owns the page's record and the
// controls built from it, applies the page's window settings, hands the
// objects' events to the action engine, switches pages in place and closes
// itself on request. Every window belongs to a PlayerContext, which it
// shares with the windows it opens.
#pragma once

#include "model/page.h"
#include "objects/aucontrol.h"
#include "player/accessible_win32.h"
#include "player/actions.h"
#include "player/placement.h"
#include "win/controls/control.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::player {

class TAutoRunForm;

// Called with the name of each step of showing the first page, for the
// start-up time line.
using StartStep = void (*)(const char* step);

// Modal kinds of a window.
inline constexpr uint8_t kModalNone = 0, kModalSubPage = 1, kModalLogin = 3;

class TAutoRunForm : public win::WinControl,
                     public objects::TAuPageHost,
                     public ActionHost,
                     public AccessibleHost {
public:
    explicit TAutoRunForm(PlayerContext& context) : TAutoRunForm(context, true) {}
    // blankPage false: the caller loads a page at once, so the window does
    // not build the blank page's frame and controls first.
    TAutoRunForm(PlayerContext& context, bool blankPage);
    ~TAutoRunForm() override;

    // ---- pages
    // A blank page with default settings.
    void ResetPage(const std::string& caption);
    // Reads a page record: mode 0 applies everything, mode 1 replaces the
    // content of a window that already shows a page.
    bool LoadPage(Stream& s, int mode);
    // The same with a page record already read.
    bool ShowRecord(std::unique_ptr<model::TPageRecord> page, int mode);
    // The page from its cache or the project file; clears page-modified.
    bool LoadPageByIndex(int index, int mode);
    bool WritePage(Stream& s);
    // Positions and sizes the window from the page's placement settings.
    void ApplyPlacement();
    // Opens page index of the context's project as a sub page: mode 0 sub
    // page, 1 modal, 2 full-screen background, 3 login page (result: login
    // passed).
    static bool OpenSubPage(PlayerContext& context, int index, int mode, bool closeOnInput,
                            int closeAfter);

    // The editor's page host: a window that stays on screen for its
    // controls to paint, but is never seen, never takes the mouse or the
    // activation and has no taskbar button (owned by the editor's window).
    void MakeDesignHost(HWND owner);
    // The editor changed the page's window settings in the record: applies
    // them again (frame, size, caption, icon, menu bar and status bar) and
    // lays the page out at its size. The objects stay as they are.
    void ApplyPageFrame();
    // The editor's page host keeps up to count pages it showed before built
    // (hidden), most recent first: LoadPageByIndex shows one again as it
    // was left, instead of building its controls anew, when the page's
    // record reads the same. 0 (the default) keeps none.
    void KeepBuiltPages(size_t count) { keepCount_ = count; }
    // Drops the kept pages with their controls.
    void ForgetBuiltPages();
    // Tells one build of the loaded page's controls from every other; a
    // kept page shown again has the number it was built with.
    uint64_t BuildNumber() const { return buildNumber_; }

    // The editor's preview: a window of its own showing the page read from
    // page, run as the player runs it, modal until closed (any key closes
    // it). The caller sets the context's preview flag around the call.
    // False when the page cannot be read.
    static bool RunPreview(PlayerContext& context, Stream& page, int index);

    // ---- showing, switching and closing
    // Shows the window and starts the page (OnShow, fade in, start pass).
    void ShowPage();
    // step hears when the next ShowPage has shown and painted the page.
    void TellShowSteps(StartStep step) { startStep_ = step; }
    // Switches to page index through the page-switch timer.
    void GoToPage(int index);

    model::TPageRecord& Page() { return *page_; }
    void SetCurrentPage(int index) { currentPage_ = index; }
    bool LoginPassed() const { return loginPassed_; }
    // Makes this the context's main player window: closing it ends the
    // message loop (after the project's OnExit list, in the player).
    void MakeMainWindow();

    // ---- what the action engine asks of the window
    PlayerContext& Context() override { return ctx_; }
    TAuObject* FindObject(const std::string& path) override;
    TAuObject* PageRoot() override { return page_->Root.get(); }
    ActionTarget* TargetOf(TAuObject& record) override;
    void SetObjectEnabled(TAuObject& record, bool enabled) override;
    void SetObjectVisible(TAuObject& record, bool visible) override;
    void ObjectTextChanged(TAuObject& record) override;

    // ---- what screen readers ask of the window
    HWND AccessibleWindow() override { return Handle(); }
    const TAuObject* AccessibleRoot() override { return page_ ? page_->Root.get() : nullptr; }
    const TAuObject* FocusedObject() override;
    void FocusObject(const TAuObject& object) override;
    void PressObject(const TAuObject& object) override;
    int CurrentPage() const override { return currentPage_; }
    void SwitchToPage(int index) override { GoToPage(index); }
    bool ShowSubPage(int index, int mode, bool closeOnInput, int32_t closeAfter) override {
        return OpenSubPage(ctx_, index, mode, closeOnInput, closeAfter);
    }
    // Closes through the close timer.
    void RequestClose() override;
    void RequestCloseMain() override;
    void SetWindowState(int state) override;
    void SetLoginPassed(bool passed) override { loginPassed_ = passed; }
    int ModalKind() const override { return modalKind_; }
    bool IsMainWindow() const override { return isMain_; }
    bool IsPreview() const override;
    int StatusPanelCount() const override;
    void SetStatusPanelText(int index, const std::string& text) override;
    void LoadObjectFromFile(const std::string& objectPath, const std::string& file) override;
    win::WinControl& PageArea() { return *pageArea_; }

    // Ends the run when the context asks for the check and the project
    // file has changed since it was loaded (on activation, player only).
    void CheckProjectFile();
    // Key preview of the message loops: a key released in a window that
    // closes on input closes it. Returns false (the message is still
    // dispatched).
    static bool PreTranslate(const MSG& msg);
    // Runs the message loop until the application quits.
    static int RunMessageLoop();

    // ---- events of the page objects
    void ObjectClick(objects::TAuControl& control) override;
    void ObjectDblClick(objects::TAuControl& control) override;
    void ObjectMouseEnter(objects::TAuControl& control) override;
    void ObjectMouseLeave(objects::TAuControl& control) override;
    void ObjectMouseDown(objects::TAuControl& control, const win::MouseArgs& args) override;
    void ObjectMouseMove(objects::TAuControl& control, const win::MouseArgs& args) override;
    void ObjectMouseUp(objects::TAuControl& control, const win::MouseArgs& args) override;
    void ObjectPopupMenu(objects::TAuControl& control, POINT screen) override;
    void ObjectKeyboardFocus(objects::TAuControl& control) override;
    void ObjectSelectActions(objects::TAuControl& control, const TAuActions& list) override;
    // A file opened in a shell view starts with the shell's "open" verb;
    // a failure shows the shell's error text.
    void ObjectOpenFile(objects::TAuControl& control, const std::string& file) override;
    TAuObject* FindPageObject(const std::string& path) override { return FindObject(path); }
    bool WindowShown() const override { return shown_; }
    const std::string& ProjectFolder() const override { return ctx_.projectFolder; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void HandleDestroyed() override;
    // The status bar's height, panels and font follow the window's scale.
    void ScaleChanged() override;

private:
    class StatusBar;
    void BuildControls();
    void DestroyControls();
    // Hides the loaded page's controls and keeps them with its record.
    void SetLoadedPageAside();
    void DropKeptPage(size_t index);
    // The page as WritePage writes it, its records left as they are.
    bool WriteLeavingRecords(Stream& s);
    void ApplyFrame();
    // The window's outer size in device pixels from the page's stored size.
    Placement DeviceSize() const;
    void ApplyAlpha();
    // The window's icon from the page icon (none when it has none).
    void ApplyIcon();
    void BuildMenu();
    void UpdateStatusBar();
    void RunList(const model::TAuActions& list);
    void AfterShow();
    // The start pass over the page's objects (prepare or media mode).
    void RunStartPass(bool media);
    void SwitchPage();
    void CloseNow();
    void FadeTo(int from, int to, int stepPercent);
    void WriteSnapshot();

    PlayerContext& ctx_;
    std::unique_ptr<model::TPageRecord> page_;
    // Made when a screen reader first asks; cut off when the window goes.
    std::unique_ptr<PageAccessibility> accessible_;
    win::WinControl* pageArea_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    HMENU menu_ = nullptr;
    std::map<UINT, const model::TMenuItem*> menuCommands_;
    int currentPage_ = 0;
    int pendingPage_ = -1;
    uint8_t modalKind_ = kModalNone;
    bool freeOnClose_ = false;
    bool background_ = false;
    bool designHost_ = false;
    bool closeOnInput_ = false;
    int closeAfter_ = 0;
    bool loginPassed_ = false;
    bool isMain_ = false;
    bool closing_ = false;
    bool closeRequested_ = false;
    bool shown_ = false;
    int alpha_ = 255;
    POINT dragStart_{0, 0};
    unsigned switchTimer_ = 0, afterShowTimer_ = 0, closeTimer_ = 0;
    bool inModalLoop_ = false;
    // The loaded page's record as read and written again before it was
    // built, and as the page wrote itself once built (empty when it was
    // loaded otherwise).
    std::vector<uint8_t> loadedRecord_, builtRecord_;
    // Pages built before, kept hidden: the record, the bytes a page read
    // must write to be shown with it, what it wrote when it was set aside,
    // and what else its controls were built for.
    struct KeptPage {
        std::unique_ptr<model::TPageRecord> page;
        std::vector<uint8_t> record, built;
        std::string folder;
        int dpi = 0;
        uint64_t build = 0;
        size_t objects = 0;
    };
    std::vector<KeptPage> kept_;
    size_t keepCount_ = 0;
    uint64_t buildNumber_ = 0, lastBuild_ = 0;
    // Told when the first page has been painted (the main window only).
    StartStep startStep_ = nullptr;
};

// Plays the context's project: shows page 0 in the main player window and
// runs the message loop until the window closes. step, when given, hears
// of each step up to the first page painted. firstPage, when given, is
// page 0 as the caller read it already, so it is not read again.
void PlayProject(PlayerContext& context, StartStep step = nullptr,
                 std::unique_ptr<model::TPageRecord> firstPage = nullptr);

} // namespace orv::player
