/*
 * Runs a page's action lists. Each action is either a window action, handled against an
 * ActionHost, or a windowless one that needs only the PlayerContext and the platform. Public
 * entries open a RunScope and wrap the work in Guarded, so any error becomes a message box. Nested
 * lists pass through a NestingGuard that caps their depth. Page switches, closes and file loads
 * are recorded in the host's runState and carried out only when the outermost scope ends;
 * Platform() supplies the UI, shell, sound and file services and can be replaced with
 * SetActionPlatform.
 */
#include "player/actions.h"

#include "base/path.h"
#include "base/specialfolders.h"
#include "player/action_params.h"

#include <algorithm>
#include <exception>
#include <new>

namespace orv::player {

using model::TAuActionKind;
using model::TAuObjectKind;
using K = TAuActionKind;
using O = TAuObjectKind;

namespace {

// Set by SetActionPlatform; while it is null, Platform() falls back to DefaultActionPlatform.
ActionPlatform* g_platform = nullptr;

// True for the kinds that must run against a window: RunActionIn sends these to WindowAction and
// RunWindowlessIn refuses them. The final range check counts a listed kind only when its code lies
// below kActionKindCount.
bool IsWindowKind(uint8_t code) {
    switch (static_cast<K>(code)) {
    case K::ClosePage:
    case K::GoToPage:
    case K::NextPage:
    case K::PreviousPage:
    case K::FirstPage:
    case K::LastPage:
    case K::ObjectShowText:
    case K::ObjectShowImage:
    case K::ObjectLoadFile:
    case K::SetObjectFont:
    case K::SetObjectBackColor:
    case K::SetObjectEnable:
    case K::SetObjectVisible:
    case K::SetObjectAlpha:
    case K::Play:
    case K::Pause:
    case K::Stop:
    case K::Prev:
    case K::Next:
    case K::BackFirst:
    case K::StepLast:
    case K::DoSelectActions:
    case K::SubmitLoginPage:
    case K::SubmitLogin:
    case K::SetWindowState:
    case K::LoadObjectFromFile:
    case K::SelectObjectOrItem:
    case K::UnselectObjectOrItem:
        return code < model::kActionKindCount;
    default:
        return false;
    }
}

// ---- the window's run bookkeeping

// Counts a list running on a window; when the outermost one ends, the
// steps held back are carried out (loads, then the page switch, then a
// close, after which the window is not touched again).
class RunScope {
public:
    // Depth counts nested scopes on the same host. RunActionList plus its inner RunListIn reach
    // depth 2, and only the destructor that brings it back to zero carries out the pending steps.
    explicit RunScope(ActionHost& host) : host_(host) { ++host_.runState.depth; }
    ~RunScope() {
        // Inner scopes only decrement; the pending steps stay for the outermost one.
        if (--host_.runState.depth > 0)
            return;
        ActionRunState& st = host_.runState;
        // The pending state is taken out and reset before any step runs, so a step that starts
        // another list records into fresh state rather than into the one being carried out.
        auto loads = std::move(st.pendingLoads);
        st.pendingLoads.clear();
        auto page = st.pendingPage;
        st.pendingPage.reset();
        bool close = st.pendingClose, closeMain = st.pendingCloseMain;
        st.pendingClose = st.pendingCloseMain = false;
        try {
            for (auto& l : loads)
                host_.LoadObjectFromFile(l.objectPath, l.file);
            // A close wins over a page switch: with either close pending, the recorded page is
            // dropped.
            if (page && !close && !closeMain)
                host_.SwitchToPage(*page);
            // The closes come after the loads and the switch, because the window is not touched
            // after a close.
            if (closeMain)
                host_.RequestCloseMain();
            if (close)
                host_.RequestClose();
        } catch (...) {
            // A failing window operation must not escape into the
            // platform's callback that started the list.
        }
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    ActionHost& host_;
};

// A failing message box is swallowed, so reporting never throws out of Guarded's handlers.
void ReportFailure(const char* text) {
    try {
        Platform().UI().Show(text, "Error", mb::kIconError);
    } catch (...) {
    }
}

// Runs body; an error raised inside it ends it with a message and never
// leaves the engine.
template <class F> void Guarded(F&& body) {
    try {
        body();
    } catch (const ActionError& e) {
        ReportFailure(e.what());
    } catch (const std::bad_alloc&) {
        ReportFailure("Not enough memory to run the actions.");
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure("Operation Error");
    }
}

// ---- nested runs (errors propagate to the outermost entry)

void RunListIn(ActionHost& host, const TAuActions& list);
bool RunActionIn(ActionHost& host, const TAuAction& a);
bool RunWindowlessIn(PlayerContext& ctx, const TAuAction& a, ActionHost* host);

// Lists that run lists (Then and Else, message answers, login results,
// selection lists that select again) may call each other without end.
constexpr int kMaxListNesting = 64;
// One counter is shared by every host and by the windowless runs, so nesting counts across windows
// too.
int g_nesting = 0;

class NestingGuard {
public:
    // Throws ActionError at 64 levels; the outermost Guarded turns it into the message, and
    // unwinding releases every guard on the way out.
    NestingGuard() {
        if (g_nesting >= kMaxListNesting)
            throw ActionError("The actions call each other too deeply; the list was ended.");
        ++g_nesting;
    }
    ~NestingGuard() { --g_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Runs a Then, Else or answer list inside the current run. Without a host each action runs
// windowless. No RunScope is opened here, so pending steps wait for the enclosing scope.
void RunNested(PlayerContext& ctx, const TAuActions& list, ActionHost* host) {
    NestingGuard guard;
    // The list is copied because one of its actions may change the records that own it (a loaded
    // object, a switched page) while it is being walked.
    const TAuActions copy = list;
    for (const TAuAction& a : copy) {
        if (host)
            RunActionIn(*host, a);
        else
            RunWindowlessIn(ctx, a, nullptr);
    }
}

// Like RunNested, but always for a host and with its own RunScope, so its pending steps still
// follow the outermost end.
void RunListIn(ActionHost& host, const TAuActions& list) {
    NestingGuard guard;
    RunScope scope(host);
    const TAuActions copy = list;
    for (const TAuAction& a : copy)
        RunActionIn(host, a);
}

// ---- login

int& FailureCount(ActionHost& host, const TAuObject* record) {
    // Counts are kept per record pointer in the host's runState; a record gets a new entry
    // starting at 0 the first time it is looked up.
    auto& v = host.runState.loginFailures;
    for (auto& p : v)
        if (p.first == record)
            return p.second;
    v.emplace_back(record, 0);
    return v.back().second;
}

// Empty lines never match, so an empty entry fails against any list.
bool MatchesLine(const std::string& list, const std::string& entry) {
    for (const std::string& line : SplitLines(list))
        if (!line.empty() && line == entry)
            return true;
    return false;
}

// Returns 1 to allow another try and 2 once the tries are used up. With allowRetry 3, the first
// three failures return 1 and the fourth returns 2. With allowRetry 0 or less, it always returns
// 1.
int LoginFailure(ActionHost& host, const TAuObject& record, int32_t allowRetry,
                 const std::string& retryMessage, const std::string& retryCaption,
                 const std::string& failedMessage, const std::string& failedCaption) {
    int& count = FailureCount(host, &record);
    ++count;
    if (allowRetry > 0 && count > allowRetry) {
        if (!failedMessage.empty())
            Platform().UI().Show(failedMessage, failedCaption, mb::kIconInformation);
        return 2;
    }
    if (!retryMessage.empty())
        Platform().UI().Show(retryMessage, retryCaption, mb::kIconInformation);
    return 1;
}

// Returns 0 when the record passes or has nothing to check, else LoginFailure's 1 or 2. A required
// but unchecked box returns 1 without counting a failure. The live control's value is used when
// there is one, the stored record's value otherwise.
int CheckLoginRecord(ActionHost& host, TAuObject& r) {
    ActionTarget* t = host.TargetOf(r);
    if (auto* e = r.If<model::EditProps>()) {
        if (e->NeedInputText.empty())
            return 0;
        std::string text = t ? t->EnteredText() : e->Text;
        if (MatchesLine(e->NeedInputText, text))
            return 0;
        return LoginFailure(host, r, e->AllowRetry, e->RetryMessage, e->RetryCaption,
                            e->FailedMessage, e->FailedCaption);
    }
    if (auto* u = r.If<model::UserPasswordProps>()) {
        if (u->UserList.empty())
            return 0;
        std::string entry;
        // A user-password record without a control keeps an empty entry and so always fails.
        if (t)
            entry = t->EnteredUser() + "," + t->EnteredPassword();
        if (t && MatchesLine(u->UserList, entry))
            return 0;
        return LoginFailure(host, r, u->AllowRetry, u->RetryMessage, u->RetryCaption,
                            u->FailedMessage, u->FailedCaption);
    }
    const model::CheckBoxProps* c = r.If<model::CheckBoxProps>();
    if (!c)
        c = r.If<model::RadioButtonProps>();
    if (c && c->NeedCheck) {
        bool checked = t ? t->Checked() : c->Checked;
        if (!checked) {
            if (!c->NeedCheckMessage.empty())
                Platform().UI().Show(c->NeedCheckMessage, c->NeedCheckCaption,
                                     mb::kIconInformation);
            return 1;
        }
    }
    return 0;
}

// Walks depth first and stops at the first record that does not pass, returning its code. A
// subtree deeper than kMaxNesting counts as passed.
int ValidateChildren(ActionHost& host, TAuObject& record, int depth) {
    if (depth > model::kMaxNesting)
        return 0;
    for (size_t i = 0; i < record.ChildCount(); ++i) {
        TAuObject& child = record.Child(i);
        int r = CheckLoginRecord(host, child);
        if (r == 0)
            r = ValidateChildren(host, child, depth + 1);
        if (r != 0)
            return r;
    }
    return 0;
}

// ---- object actions

// Whether a kind serves one of the object actions (model::serve).
template <uint16_t What> bool Serves(O k) {
    return model::KindServes(k, What);
}

bool UsesFadeProtocol(O k) {
    return model::FactsOf(k).fadeProtocol;
}

// Param2 names the object and Param1 holds the text. A kind that serves lines gets Param1 split
// into lines; one that serves a caption gets it whole.
void ShowText(ActionHost& host, const TAuAction& a) {
    TAuObject* obj = host.FindObject(a.Param2);
    if (!obj) {
        // When no object is found, a path beginning with this prefix may name a status bar panel;
        // it is compared with StatusPanelPath for each panel index.
        static const std::string prefix = "StatusBar - Panel[";
        if (a.Param2.compare(0, prefix.size(), prefix) != 0)
            return;
        int n = host.StatusPanelCount();
        for (int i = 0; i < n; ++i)
            if (model::StatusPanelPath(i) == a.Param2) {
                host.SetStatusPanelText(i, a.Param1);
                return;
            }
        return;
    }
    ActionTarget* t = host.TargetOf(*obj);
    if (!t)
        return;
    O k = obj->Kind();
    bool lines = model::KindServes(k, model::serve::kLines);
    bool caption = model::KindServes(k, model::serve::kCaption);
    if (!lines && !caption)
        return;
    // While a fade is active, the text is stored in pending and the fade out is started, instead
    // of the text being set now.
    if (UsesFadeProtocol(k) && t->FadeActive()) {
        if (lines)
            t->pending.lines = SplitLines(a.Param1);
        else
            t->pending.caption = a.Param1;
        // The window outlives its controls: the text is announced when the
        // fade has shown it.
        t->pendingTextShown = [&host, obj] { host.ObjectTextChanged(*obj); };
        t->BeginFadeOut();
        return;
    }
    if (lines)
        t->SetLines(SplitLines(a.Param1));
    else
        t->SetCaption(a.Param1);
    host.ObjectTextChanged(*obj);
}

void ShowImage(ActionHost& host, const TAuAction& a) {
    TAuObject* obj = host.FindObject(a.Param2);
    if (!obj || !model::KindServes(obj->Kind(), model::serve::kImage))
        return;
    ActionTarget* t = host.TargetOf(*obj);
    if (!t)
        return;
    // An action without a picture clears the image: null is passed on directly, or nullopt is held
    // for the fade.
    const model::TPicture* pic = a.HasPicture() ? &a.Picture : nullptr;
    if (obj->Kind() == O::Shape && t->FadeActive()) {
        t->pending.picture = pic ? std::optional<model::TPicture>(*pic) : std::nullopt;
        t->BeginFadeOut();
        return;
    }
    t->SetPicture(pic);
}

void LoadFile(ActionHost& host, const TAuAction& a) {
    if (a.Param1.empty())
        return;
    TAuObject* obj = host.FindObject(a.Param2);
    if (!obj)
        return;
    O k = obj->Kind();
    if (!model::KindServes(k, model::serve::kFile))
        return;
    ActionTarget* t = host.TargetOf(*obj);
    if (!t)
        return;
    // Joined resolves Param1 against the project. A browser falls back to the raw Param1 when the
    // joined path is empty or names neither a file nor a folder. A slide show always gets the raw
    // Param1.
    std::string joined = host.Context().Joined(a.Param1);
    std::string value = joined;
    if (k == O::Browser) {
        auto& p = Platform();
        if (joined.empty() || (!p.FileExists(joined) && !p.DirectoryExists(joined)))
            value = a.Param1;
    } else if (k == O::SlideShow) {
        value = a.Param1;
    }
    if (k == O::Shape && t->FadeActive()) {
        t->pending.file = value;
        t->BeginFadeOut();
        return;
    }
    t->LoadFile(value);
}

// The target of an object action: the object at path, of an accepted kind,
// with a control that serves actions.
template <class Pred>
ActionTarget* TargetAt(ActionHost& host, const std::string& path, Pred accepts,
                       TAuObject** record = nullptr) {
    // record receives the object whenever its kind is accepted, even when it then has no control
    // and null is returned.
    TAuObject* obj = host.FindObject(path);
    if (!obj || !accepts(obj->Kind()))
        return nullptr;
    if (record)
        *record = obj;
    return host.TargetOf(*obj);
}

// ListBox and DropDownList get Number, or -1 to unselect. A ListView selects Number only within 0
// to ItemCount-1, and unselect clears its whole selection. Any other kind is checked or unchecked.
void Select(ActionHost& host, const TAuAction& a, bool select) {
    TAuObject* obj = nullptr;
    ActionTarget* t = TargetAt(host, a.Param2, Serves<model::serve::kSelect>, &obj);
    if (!t)
        return;
    switch (obj->Kind()) {
    case O::ListBox:
    case O::DropDownList:
        // The list takes a number out of its range as no selection.
        t->SetItemIndex(select ? a.Number : -1);
        break;
    case O::ListView:
        if (!select)
            t->ClearSelection();
        else if (a.Number >= 0 && a.Number < t->ItemCount())
            t->SelectItem(a.Number);
        break;
    default:
        t->SetChecked(select);
        break;
    }
}

// Only records the page; RunScope switches when the outermost list ends, and the last index
// recorded wins.
void GoToIndex(ActionHost& host, int index) {
    host.runState.pendingPage = index;
}

// Does nothing in editor mode. With 5 pages and current page 4, NextPage and LastPage record
// nothing; from page 0, FirstPage and PreviousPage record nothing.
void Navigate(ActionHost& host, K kind) {
    if (host.Context().editorMode)
        return;
    int count = static_cast<int>(host.Context().project.Pages.size());
    int cur = host.CurrentPage();
    switch (kind) {
    case K::NextPage:
        if (cur + 1 < count)
            GoToIndex(host, cur + 1);
        break;
    case K::PreviousPage:
        if (cur > 0)
            GoToIndex(host, cur - 1);
        break;
    case K::FirstPage:
        if (cur > 0)
            GoToIndex(host, 0);
        break;
    default: // LastPage
        if (count > 0 && cur != count - 1)
            GoToIndex(host, count - 1);
        break;
    }
}

// Returns false when the action cannot be applied (editor mode, unknown page, missing object, bad
// state). Otherwise it returns true, including for object actions whose target was not found.
bool WindowAction(ActionHost& host, const TAuAction& a) {
    const K kind = static_cast<K>(a.Kind);
    switch (kind) {
    case K::ClosePage:
        host.runState.pendingClose = true;
        return true;
    case K::GoToPage: {
        if (host.Context().editorMode)
            return false;
        int index = host.Context().project.FindPage(a.Param1);
        if (index < 0)
            return false;
        GoToIndex(host, index);
        return true;
    }
    case K::NextPage:
    case K::PreviousPage:
    case K::FirstPage:
    case K::LastPage:
        Navigate(host, kind);
        return true;
    case K::ObjectShowText:
        ShowText(host, a);
        return true;
    case K::ObjectShowImage:
        ShowImage(host, a);
        return true;
    case K::ObjectLoadFile:
        LoadFile(host, a);
        return true;
    case K::SetObjectFont:
        if (auto* t = TargetAt(host, a.Param2, Serves<model::serve::kFont>))
            t->SetFont(a.Font);
        return true;
    case K::SetObjectBackColor:
        if (auto* t = TargetAt(host, a.Param2, Serves<model::serve::kBackColor>))
            t->SetBackColor(a.Number);
        return true;
    case K::SetObjectEnable:
    case K::SetObjectVisible: {
        TAuObject* obj = host.FindObject(a.Param2);
        // Tab sheets are refused for both enable and visible.
        if (!obj || obj->Kind() == O::TabSheet)
            return false;
        if (kind == K::SetObjectEnable)
            host.SetObjectEnabled(*obj, a.Flag);
        else
            host.SetObjectVisible(*obj, a.Flag);
        return true;
    }
    case K::SetObjectAlpha:
        // Only kinds with the fade protocol take an alpha; Number is clamped, so 150 becomes 100
        // and -5 becomes 0.
        if (auto* t = TargetAt(host, a.Param2, UsesFadeProtocol))
            t->FadeTo(std::clamp(a.Number, 0, 100));
        return true;
    case K::Play:
    case K::Pause:
    case K::Stop:
    case K::Prev:
    case K::Next:
    case K::BackFirst:
    case K::StepLast: {
        // Maps the kind to a MediaCommand by its distance from Play, so Play gives 0 and Pause
        // gives 1. The kinds from Play to StepLast must stay consecutive and in this order.
        if (auto* t = TargetAt(host, a.Param1, Serves<model::serve::kMedia>))
            t->Media(static_cast<MediaCommand>(a.Kind - static_cast<uint8_t>(K::Play)));
        return true;
    }
    case K::DoSelectActions: {
        // Each selected item's list runs through RunListIn, which counts toward the nesting limit.
        if (auto* t = TargetAt(host, a.Param1, Serves<model::serve::kSelectLists>))
            for (const TAuActions& list : t->SelectedActionLists())
                RunListIn(host, list);
        return true;
    }
    case K::SubmitLoginPage: {
        TAuObject* root = host.PageRoot();
        if (!root)
            return false;
        // A result of 0 marks the login passed; both 0 and 2 close the page, while 1 leaves it
        // open for another try.
        int r = ValidateLogin(host, *root);
        if (r == 0)
            host.SetLoginPassed(true);
        if (r != 1)
            host.runState.pendingClose = true;
        return true;
    }
    case K::SubmitLogin: {
        TAuObject* obj = host.FindObject(a.Param1);
        if (!obj || !model::KindServes(obj->Kind(), model::serve::kLogin))
            return false;
        int r = ValidateLogin(host, *obj);
        // 0 runs Then, 2 runs Else, and 1 (another try allowed) runs neither.
        if (r == 0)
            RunNested(host.Context(), a.ThenActions, &host);
        else if (r == 2)
            RunNested(host.Context(), a.ElseActions, &host);
        return true;
    }
    case K::SetWindowState:
        // Only states 0, 1 and 2 are accepted.
        if (a.Number < 0 || a.Number > 2)
            return false;
        host.SetWindowState(a.Number);
        return true;
    case K::LoadObjectFromFile: {
        TAuObject* obj = host.FindObject(a.Param2);
        if (!obj || obj->Kind() == O::TabSheet || a.Param1.empty())
            return false;
        // The object may be the one whose list is running, and its control
        // the one whose event started it: load once the list has ended.
        host.runState.pendingLoads.push_back({a.Param2, host.Context().Joined(a.Param1)});
        return true;
    }
    case K::SelectObjectOrItem:
    case K::UnselectObjectOrItem:
        Select(host, a, kind == K::SelectObjectOrItem);
        return true;
    default:
        return false;
    }
}

// After a windowless action, an exit request closes only this window when it is a preview or modal
// kind 1 or 3, and closes the main window otherwise. The flag is not cleared here, so it is
// checked again after each later action.
bool RunActionIn(ActionHost& host, const TAuAction& a) {
    if (IsWindowKind(a.Kind))
        return WindowAction(host, a);
    bool result = RunWindowlessIn(host.Context(), a, &host);
    if (host.Context().exitRequested) {
        if (host.IsPreview() || host.ModalKind() == 1 || host.ModalKind() == 3)
            host.runState.pendingClose = true;
        else
            host.runState.pendingCloseMain = true;
    }
    return result;
}

bool Shell(const std::string& verb, const std::string& file, const std::string& params, bool wait,
           int32_t show, const std::string& folder) {
    return ShellRun(verb, file, params, wait, show, folder);
}

// Parses the settings only so that a malformed value throws before the platform runs the file
// action; the parsed result is discarded.
void CheckFileParam(const TAuAction& a) {
    switch (static_cast<K>(a.Kind)) {
    case K::LaunchSlideShow: {
        SlideShowSettings s;
        ParseSlideShowSettings(a.Param1, s); // throws on a malformed number
        break;
    }
    case K::CopyFile: {
        CopyFileSettings s;
        ParseCopyFileSettings(a.Param1, s);
        break;
    }
    default:
        break;
    }
}

// ShowSubPage gives mode 0, ShowSubPageModal gives 1 and any other kind, here the full screen
// background, gives 2; the login page passes 3 directly.
int SubPageMode(K kind) {
    return kind == K::ShowSubPage ? 0 : kind == K::ShowSubPageModal ? 1 : 2;
}

// Returns false for a kind out of range or a window kind, for an empty required parameter, and for
// a failed shell start.
bool RunWindowlessIn(PlayerContext& ctx, const TAuAction& a, ActionHost* host) {
    if (a.Kind >= model::kActionKindCount || IsWindowKind(a.Kind))
        return false;
    const K kind = static_cast<K>(a.Kind);
    ActionPlatform& p = Platform();
    switch (kind) {
    case K::OpenRunFile:
        if (a.Param1.empty())
            return false;
        // Param2 holds the program's parameters, Flag whether to wait, Number the show mode and
        // Param3 the working folder, which is joined only when it is given.
        return Shell("open", ctx.Joined(a.Param1), a.Param2, a.Flag, a.Number,
                     a.Param3.empty() ? std::string() : ctx.Joined(a.Param3));
    case K::VisitWebsite:
        if (a.Param1.empty())
            return false;
        return Shell("open", EscapeShellUrl(a.Param1), "", a.Flag, a.Number, "");
    case K::SendEmail:
        if (a.Param1.empty())
            return false;
        // Param1 is prefixed with mailto: before being escaped.
        return Shell("open", EscapeShellUrl("mailto:" + a.Param1), "", false, a.Number, "");
    case K::PrintDocument:
        if (a.Param1.empty())
            return false;
        return Shell("print", ctx.Joined(a.Param1), "", a.Flag, a.Number, "");
    case K::Browse:
        return Shell("explore", a.Param1.empty() ? ctx.projectFolder : ctx.Joined(a.Param1), "",
                     a.Flag, a.Number, "");
    case K::Exit:
        ctx.exitRequested = true;
        return true;
    case K::PlaySound:
        if (a.Param1.empty())
            return false;
        p.PlaySound(PlayChannelOfToken(a.Param2), ctx.Joined(a.Param1), a.Flag);
        return true;
    case K::StopSound: {
        int ch = StopChannelOfToken(a.Param2);
        if (ch < 0)
            return false;
        p.StopSound(ch);
        return true;
    }
    case K::ShowSubPage:
    case K::ShowSubPageModal:
    case K::ShowFullScreenBackground:
    case K::ShowLoginPage: {
        if (ctx.editorMode)
            return false;
        // FindPage returns a negative index for an unknown page name.
        int index = ctx.project.FindPage(a.Param1);
        if (index < 0)
            return false;
        // Without a window (the start list) the page opens on its own.
        auto show = [&](int mode, bool closeOnInput, int32_t closeAfter) {
            return host ? host->ShowSubPage(index, mode, closeOnInput, closeAfter)
                        : p.ShowSubPage(ctx, index, mode, closeOnInput, closeAfter);
        };
        if (kind == K::ShowLoginPage) {
            // The login page's result picks the Then or the Else list, run nested in the same host
            // or windowless.
            bool passed = show(3, false, 0);
            RunNested(ctx, passed ? a.ThenActions : a.ElseActions, host);
            return passed;
        }
        show(SubPageMode(kind), a.Flag, a.Number);
        return true;
    }
    case K::ApplicationMinimize:
        p.MinimizeApplication();
        return true;
    case K::ApplicationRestore:
        p.RestoreApplication();
        return true;
    case K::ShowImage:
    case K::LaunchMedia:
    case K::LaunchSlideShow:
    case K::CopyFile:
        CheckFileParam(a);
        return p.RunFileAction(a.Param1, a.Kind, ctx.projectFolder);
    case K::ShowMessage: {
        // Numbers 0 to 4 pick the icon and buttons; any other number keeps a plain OK box.
        uint32_t flags = mb::kOk;
        switch (a.Number) {
        case 0:
            flags = mb::kIconWarning;
            break;
        case 1:
            flags = mb::kIconInformation;
            break;
        case 2:
            flags = mb::kIconError;
            break;
        case 3:
            flags = mb::kIconQuestion | mb::kYesNo;
            break;
        case 4:
            flags = mb::kIconQuestion | mb::kYesNoCancel;
            break;
        default:
            break;
        }
        int answer = p.UI().Show(a.Param1, a.Param2, flags);
        // Only the Yes/No boxes run lists: Yes runs Then, No runs Else, and Cancel or any other
        // answer runs nothing.
        if (a.Number == 3 || a.Number == 4) {
            if (answer == answer::kYes)
                RunNested(ctx, a.ThenActions, host);
            else if (answer == answer::kNo)
                RunNested(ctx, a.ElseActions, host);
        }
        return true;
    }
    case K::IfThenElse: {
        bool result = false;
        // A condition that cannot be evaluated ends the action with false and runs neither list.
        if (!EvaluateCondition(a, host, result))
            return false;
        RunNested(ctx, result ? a.ThenActions : a.ElseActions, host);
        return true;
    }
    default:
        return false;
    }
}

// Param1 must be a known folder token that resolves to a non-empty folder; Param2 is joined to it
// through ConditionPath.
bool FileCondition(const TAuAction& a, bool folder, bool& result) {
    if (ParseFolderToken(a.Param1) < 0)
        return false;
    std::string base = Platform().FolderOfToken(a.Param1);
    if (base.empty())
        return false;
    std::string path = ConditionPath(base, a.Param2);
    result = folder ? Platform().DirectoryExists(path) : Platform().FileExists(path);
    return true;
}

// A viewer counts as present when the extension's default value names a type and that type's shell
// open command has a non-empty default value.
bool ViewerCondition(const TAuAction& a, bool& result) {
    std::string ext = ViewerExtension(a.Param1);
    if (ext.empty())
        return false;
    std::string type = Platform().ClassesRootDefault(ext);
    result =
        !type.empty() && !Platform().ClassesRootDefault(type + "\\shell\\open\\command").empty();
    return true;
}

// Needs a window. Lists test the item numbered by Param2, which must parse as decimal and lie
// inside the list; other kinds test their checked state.
bool SelectedCondition(const TAuAction& a, ActionHost* host, bool& result) {
    if (!host)
        return false;
    TAuObject* obj = nullptr;
    ActionTarget* t = TargetAt(*host, a.Param1, Serves<model::serve::kSelect>, &obj);
    if (!t)
        return false;
    switch (obj->Kind()) {
    case O::ListBox:
    case O::DropDownList:
    case O::ListView: {
        int32_t index = 0;
        if (!ParseDecimal(a.Param2, index))
            return false;
        // Only an item the list has can be tested.
        if (index < 0 || index >= t->ItemCount())
            return false;
        // A ListView tests whether that item is among its selected items; the other lists compare
        // it with their one selected index.
        result = obj->Kind() == O::ListView ? t->ItemSelected(index) : t->ItemIndex() == index;
        return true;
    }
    default:
        result = t->Checked();
        return true;
    }
}

} // namespace

// ---- public entries

ActionPlatform& Platform() {
    return g_platform ? *g_platform : DefaultActionPlatform();
}

void SetActionPlatform(ActionPlatform* platform) {
    g_platform = platform;
}

// This scope and the one in RunListIn nest, so pending steps are carried out after Guarded has
// caught any error, and they still run when the list ended with one.
void RunActionList(ActionHost& host, const TAuActions& list) {
    RunScope scope(host);
    Guarded([&] { RunListIn(host, list); });
}

// Returns the action's result, or false when an error was caught.
bool RunAction(ActionHost& host, const TAuAction& action) {
    bool result = false;
    RunScope scope(host);
    Guarded([&] { result = RunActionIn(host, action); });
    return result;
}

// Without a host no scope is opened. With a host, steps recorded by nested lists that reach window
// actions are carried out when this scope ends.
bool RunWindowlessAction(PlayerContext& context, const TAuAction& action, ActionHost* host) {
    bool result = false;
    if (host) {
        RunScope scope(*host);
        Guarded([&] { result = RunWindowlessIn(context, action, host); });
    } else {
        Guarded([&] { result = RunWindowlessIn(context, action, nullptr); });
    }
    return result;
}

// The item's Hint holds the action list as text; a text that does not parse runs nothing.
void RunMenuItem(ActionHost& host, const model::TMenuItem& item) {
    TAuActions list;
    if (!model::TextToActionList(item.Hint, list, Platform().UI()))
        return;
    RunActionList(host, list);
}

// Runs the project's start list without a window and stops after the first action that requests
// exit; an error ends the rest of the list.
void RunStartActions(PlayerContext& context) {
    const TAuActions copy = context.project.OnStart;
    Guarded([&] {
        for (const TAuAction& a : copy) {
            RunWindowlessIn(context, a, nullptr);
            if (context.exitRequested)
                break;
        }
    });
}

// Keeps running after an exit request; only an error ends the rest of the list.
void RunWindowlessList(PlayerContext& context, const TAuActions& list) {
    const TAuActions copy = list;
    Guarded([&] {
        for (const TAuAction& a : copy)
            RunWindowlessIn(context, a, nullptr);
    });
}

void RunExitActions(PlayerContext& context) {
    RunWindowlessList(context, context.project.OnExit);
}

// Number picks the test, and 1, 3, 5 and 10 invert it, so Number 3 on an existing folder gives
// false. With version 5.1, test 6 is true, 7 is true and 8 is false. Returns false, leaving result
// untouched, for an unknown Number or a test that cannot be made.
bool EvaluateCondition(const TAuAction& a, ActionHost* host, bool& result) {
    bool r = false;
    bool ok = false;
    switch (a.Number) {
    case 0:
    case 1:
        ok = FileCondition(a, false, r);
        break;
    case 2:
    case 3:
        ok = FileCondition(a, true, r);
        break;
    case 4:
    case 5:
        ok = ViewerCondition(a, r);
        break;
    case 6:
    case 7:
    case 8: {
        int major = 0, minor = 0;
        Platform().PlatformVersion(major, minor);
        ok = true;
        if (a.Number == 6)
            r = major > 4;
        else if (a.Number == 7)
            r = major > 5 || (major == 5 && minor != 0);
        else
            r = major > 5;
        break;
    }
    case 9:
    case 10:
        ok = SelectedCondition(a, host, r);
        break;
    default:
        return false;
    }
    if (!ok)
        return false;
    bool negated = a.Number == 1 || a.Number == 3 || a.Number == 5 || a.Number == 10;
    result = negated ? !r : r;
    return true;
}

// Checks the record's children but not the record itself, with the codes of CheckLoginRecord.
int ValidateLogin(ActionHost& host, TAuObject& record) {
    return ValidateChildren(host, record, 0);
}

const char* ShellErrorText(uint32_t code) {
    switch (code) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The filename association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    default:
        return "Operation Error";
    }
}

// Maps a system error number to a code ShellErrorText knows. For example, 193 becomes 11 and gives
// the invalid .EXE text, while an unlisted number becomes 0xFFFFFFFF and falls to "Operation
// Error".
uint32_t ShellCodeOfError(uint32_t e) {
    switch (e) {
    case 2:
    case 3:
    case 5:
    case 8:
        return e;
    case 32: // sharing violation
        return 26;
    case 11:  // a program of a bad format
    case 193: // not a valid application
        return 11;
    case 1155: // no association
        return 31;
    case 1156: // the DDE conversation failed
        return 29;
    case 1157: // a library is missing
        return 32;
    default:
        return 0xFFFFFFFFu; // "Operation Error"
    }
}

// A result of 33 from ShellStart counts as success. Any other value is read as an error number and
// shown together with the file name before false is returned.
bool ShellRun(const std::string& verb, const std::string& file, const std::string& parameters,
              bool wait, int32_t show, const std::string& folder) {
    ShellRequest req{verb, file, parameters, folder, wait, show};
    uint32_t r = Platform().ShellStart(req);
    if (r == 33)
        return true;
    // The system's reason first, then what could not be started.
    Platform().UI().Show(FormatFileMessage(ShellErrorText(ShellCodeOfError(r)), file), "Error",
                         mb::kIconError);
    return false;
}

} // namespace orv::player
