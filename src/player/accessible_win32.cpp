/*
 * Exposes a page's objects to Windows assistive tools through IAccessible.
 * PageAccessibility::Answer creates one Client on the first request for the client object and
 * hands it out through LresultFromObject. The Client answers each question by turning a child id
 * into an object: id i+1 names index i of the list AccessibleChildren returns, rebuilt on every
 * call. The Client reaches the page only through a raw host pointer, which the PageAccessibility
 * destructor sets to null before dropping its reference, so tools still holding the object get
 * RPC_E_DISCONNECTED. Notify raises window events whose child ids come from the same list.
 */
#include "player/accessible_win32.h"

#include "model/accessibility.h"
#include "objects/aucontrol.h"
#include "win/interact.h"

#include <oleacc.h>

#include <string>

namespace orv::player {

namespace {

using model::AccessibleRole;
using model::TAuObject;

// Maps the model's role to the matching MSAA role constant; any role not listed here is reported
// as a pane.
long RoleCode(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Link:
        return ROLE_SYSTEM_LINK;
    case AccessibleRole::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::List:
        return ROLE_SYSTEM_LIST;
    case AccessibleRole::Outline:
        return ROLE_SYSTEM_OUTLINE;
    case AccessibleRole::Table:
        return ROLE_SYSTEM_TABLE;
    case AccessibleRole::EditText:
        return ROLE_SYSTEM_TEXT;
    case AccessibleRole::PageTabList:
        return ROLE_SYSTEM_PAGETABLIST;
    case AccessibleRole::PageTab:
        return ROLE_SYSTEM_PAGETAB;
    case AccessibleRole::CheckButton:
        return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::RadioButton:
        return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::Animation:
        return ROLE_SYSTEM_ANIMATION;
    default:
        return ROLE_SYSTEM_PANE;
    }
}

// Widens the UTF-8 text and allocates a new BSTR; under COM rules, the caller that receives it
// through an out parameter frees it.
BSTR Bstr(const std::string& text) {
    return SysAllocString(win::Widen(text).c_str());
}

// Null when the object has no control, which callers treat as invisible and without a location.
win::Control* ControlFor(const TAuObject& o) {
    objects::TAuControl* c = objects::ControlOf(o);
    return c ? &c->Ctl() : nullptr;
}

// An object can take focus only while its control is showing and enabled. A windowed control also
// needs a live handle with WS_TABSTOP in its style; any other control needs an action in the
// object's description.
bool Focusable(const TAuObject& o) {
    win::Control* c = ControlFor(o);
    if (!c || !c->Showing() || !c->Enabled())
        return false;
    if (c->IsWindowed()) {
        auto* w = dynamic_cast<win::WinControl*>(c);
        return w && w->Handle() && (GetWindowLongW(w->Handle(), GWL_STYLE) & WS_TABSTOP) != 0;
    }
    return model::DescribeObject(o).hasActions;
}

} // namespace

// The flat list that defines every child id: an object's position in it plus one is its id.
std::vector<const TAuObject*> AccessibleChildren(const TAuObject& root) {
    return model::AccessibleOrder(root, true);
}

// A linear search, so the third object in the list gets id 3. An object missing from the list gets
// 0, which is CHILDID_SELF and so names the window itself.
long ChildIdOf(const TAuObject& root, const TAuObject& object) {
    auto all = AccessibleChildren(root);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == &object)
            return static_cast<long>(i) + 1;
    return 0;
}

// COM interfaces have no virtual destructor; Release deletes through the
// most derived type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The client object: one per window, cut off from it (host null) when the
// window goes, after which every question fails as a disconnected object.
struct PageAccessibility::Client : public IAccessible {
    // Starts at 1 for the reference PageAccessibility keeps in client_, which its destructor
    // releases.
    LONG refs = 1;
    // Set to null by ~PageAccessibility; every method checks it before touching the page.
    AccessibleHost* host;
    explicit Client(AccessibleHost& h) : host(&h) {}
    virtual ~Client() = default;

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        // All three interfaces get the same pointer, since IAccessible derives from IDispatch,
        // which derives from IUnknown.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&refs));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        // Returns the local count, because this may already be deleted.
        LONG n = InterlockedDecrement(&refs);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }

    // ---- IDispatch: not offered; clients use the vtable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        // Zero type infos means clients cannot call by name through IDispatch.
        if (n)
            *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // The object a child id names: null with self for CHILDID_SELF;
    // false when the id names nothing (or the window is gone).
    bool Resolve(const VARIANT& id, const TAuObject*& object, HRESULT& fail) {
        object = nullptr;
        // Checked first, so a disconnected object reports that for any id, even a malformed one.
        if (!host || !host->AccessibleRoot()) {
            fail = RPC_E_DISCONNECTED;
            return false;
        }
        if (id.vt != VT_I4) {
            fail = E_INVALIDARG;
            return false;
        }
        // Self needs no list; object stays null to mean the window.
        if (id.lVal == CHILDID_SELF)
            return true;
        auto all = AccessibleChildren(*host->AccessibleRoot());
        // Example: with 5 children, ids 1 to 5 resolve; 6 and negative ids fail as invalid
        // arguments.
        if (id.lVal < 1 || static_cast<size_t>(id.lVal) > all.size()) {
            fail = E_INVALIDARG;
            return false;
        }
        object = all[static_cast<size_t>(id.lVal) - 1];
        return true;
    }

    // ---- IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!host)
            return RPC_E_DISCONNECTED;
        // The parent is the standard accessible object the system provides for the hosting window.
        return AccessibleObjectFromWindow(host->AccessibleWindow(),
                                          static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count)
            return E_POINTER;
        if (!host || !host->AccessibleRoot())
            return RPC_E_DISCONNECTED;
        *count = static_cast<long>(AccessibleChildren(*host->AccessibleRoot()).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child)
            return E_POINTER;
        *child = nullptr;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        // Resolve leaves o null for CHILDID_SELF, which this method refuses.
        if (!Resolve(id, o, fail))
            return fail;
        // Every object is a simple element of this object.
        return o ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        if (!o) {
            // The whole caption, however long, and never half of a
            // surrogate pair.
            const HWND window = host->AccessibleWindow();
            // One extra character for the terminator GetWindowTextW writes. The string is then cut
            // to the count actually copied, which may differ from the length first reported.
            std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
            caption.resize(static_cast<size_t>(
                GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
            *name = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
            return S_OK;
        }
        *name = Bstr(model::DescribeObject(*o).name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        // No object exposes a value; the id is still checked so that bad ids fail.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        // The Hint, where it is not the name already.
        if (!o)
            return S_FALSE;
        const std::string description = model::DescribeObject(*o).description;
        if (description.empty())
            return S_FALSE;
        *text = Bstr(description);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        VariantInit(role);
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        role->vt = VT_I4;
        // The window itself answers as a client area; children take their mapped role.
        role->lVal = o ? RoleCode(model::DescribeObject(*o).role) : ROLE_SYSTEM_CLIENT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        VariantInit(state);
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        long s = 0;
        if (!o) {
            // The window always reports itself focusable, and focused while it holds keyboard
            // focus.
            s = STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == host->AccessibleWindow())
                s |= STATE_SYSTEM_FOCUSED;
        } else {
            win::Control* c = ControlFor(*o);
            // An object without a control is reported invisible; unavailable is only set when a
            // control exists and is disabled.
            if (!c || !c->Showing())
                s |= STATE_SYSTEM_INVISIBLE;
            if (c && !c->Enabled())
                s |= STATE_SYSTEM_UNAVAILABLE;
            if (Focusable(*o))
                s |= STATE_SYSTEM_FOCUSABLE;
            if (host->FocusedObject() == o)
                s |= STATE_SYSTEM_FOCUSED;
            if (const auto* check = o->If<model::CheckBoxProps>(); check && check->Checked)
                s |= STATE_SYSTEM_CHECKED;
            if (const auto* radio = o->If<model::RadioButtonProps>(); radio && radio->Checked)
                s |= STATE_SYSTEM_CHECKED;
            // Windowed buttons report a pressed state through BM_GETSTATE. Non-windowed controls
            // never report it.
            if (c && c->IsWindowed()) {
                auto* w = dynamic_cast<win::WinControl*>(c);
                if (w && w->Handle() &&
                    (SendMessageW(w->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0)
                    s |= STATE_SYSTEM_PRESSED;
            }
            if (o->Kind() == model::TAuObjectKind::Link)
                s |= STATE_SYSTEM_LINKED;
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help)
            *help = nullptr;
        // No help, help topic or shortcut is offered; these three methods only tell a live object
        // from a disconnected one.
        return host ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return host ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        if (keys)
            *keys = nullptr;
        return host ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* id) override {
        if (!id)
            return E_POINTER;
        VariantInit(id);
        if (!host || !host->AccessibleRoot())
            return RPC_E_DISCONNECTED;
        // A focused page object wins. Otherwise the window counts if it has focus. Otherwise the
        // VARIANT stays empty (VT_EMPTY) with S_OK, meaning nothing here is focused.
        if (const TAuObject* f = host->FocusedObject()) {
            id->vt = VT_I4;
            id->lVal = ChildIdOf(*host->AccessibleRoot(), *f);
            return S_OK;
        }
        if (GetFocus() == host->AccessibleWindow()) {
            id->vt = VT_I4;
            id->lVal = CHILDID_SELF;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* id) override {
        if (!id)
            return E_POINTER;
        VariantInit(id);
        // Selection is not supported; the empty VARIANT reports no selected object.
        return host ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        if (!action)
            return E_POINTER;
        *action = nullptr;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        if (!o)
            return S_FALSE;
        std::string a = model::DescribeObject(*o).defaultAction;
        if (a.empty())
            return S_FALSE;
        *action = Bstr(a);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override {
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        // Only SELFLAG_TAKEFOCUS is acted on, and only for an object that can take focus now;
        // every other request returns S_FALSE.
        if (!o || !(flags & SELFLAG_TAKEFOCUS) || !Focusable(*o))
            return S_FALSE;
        host->FocusObject(*o);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT id) override {
        if (!x || !y || !w || !h)
            return E_POINTER;
        *x = *y = *w = *h = 0;
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        if (!o) {
            RECT r{};
            // Client rectangle converted to screen coordinates; passing the RECT as two POINTs
            // maps both corners.
            GetClientRect(host->AccessibleWindow(), &r);
            MapWindowPoints(host->AccessibleWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
            *x = r.left;
            *y = r.top;
            *w = r.right - r.left;
            *h = r.bottom - r.top;
            return S_OK;
        }
        win::Control* c = ControlFor(*o);
        if (!c)
            return S_FALSE;
        // The control's origin is mapped to the screen; its size comes from the control.
        POINT at = c->ClientToScreen(POINT{0, 0});
        *x = at.x;
        *y = at.y;
        *w = c->Width();
        *h = c->Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* end) override {
        if (!end)
            return E_POINTER;
        VariantInit(end);
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(start, o, fail))
            return fail;
        // host is known to be live here, since Resolve has already succeeded.
        long count = static_cast<long>(AccessibleChildren(*host->AccessibleRoot()).size());
        long at = start.lVal, to = 0;
        // Moves only within the flat list; CHILDID_SELF can only go down to the first or last
        // child. Example: with 3 children, NEXT from 3 and PREVIOUS from 1 both give 0 and return
        // S_FALSE.
        switch (dir) {
        case NAVDIR_FIRSTCHILD:
            to = at == CHILDID_SELF && count > 0 ? 1 : 0;
            break;
        case NAVDIR_LASTCHILD:
            to = at == CHILDID_SELF ? count : 0;
            break;
        case NAVDIR_NEXT:
            to = at != CHILDID_SELF && at < count ? at + 1 : 0;
            break;
        case NAVDIR_PREVIOUS:
            to = at != CHILDID_SELF && at > 1 ? at - 1 : 0;
            break;
        default:
            return E_NOTIMPL;
        }
        if (to == 0)
            return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* id) override {
        if (!id)
            return E_POINTER;
        VariantInit(id);
        if (!host || !host->AccessibleRoot())
            return RPC_E_DISCONNECTED;
        RECT client{};
        GetClientRect(host->AccessibleWindow(), &client);
        MapWindowPoints(host->AccessibleWindow(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        const POINT p{x, y};
        // A point outside the client area answers S_FALSE with an empty VARIANT.
        if (!PtInRect(&client, p))
            return S_FALSE;
        // The last object in reading order under the point is on top: a
        // container comes before what it holds, later siblings over
        // earlier ones.
        auto all = AccessibleChildren(*host->AccessibleRoot());
        id->vt = VT_I4;
        // A point inside the client area that no visible control covers belongs to the window
        // itself.
        id->lVal = CHILDID_SELF;
        for (size_t i = all.size(); i-- > 0;) {
            win::Control* c = ControlFor(*all[i]);
            if (!c || !c->Showing())
                continue;
            POINT at = c->ClientToScreen(POINT{0, 0});
            RECT r{at.x, at.y, at.x + c->Width(), at.y + c->Height()};
            if (PtInRect(&r, p)) {
                id->lVal = static_cast<long>(i) + 1;
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        const TAuObject* o = nullptr;
        HRESULT fail = S_OK;
        if (!Resolve(id, o, fail))
            return fail;
        // No default action, or a control that is not showing and enabled, gives
        // DISP_E_MEMBERNOTFOUND.
        if (!o || model::DescribeObject(*o).defaultAction.empty())
            return DISP_E_MEMBERNOTFOUND;
        win::Control* c = ControlFor(*o);
        if (!c || !c->Showing() || !c->Enabled())
            return DISP_E_MEMBERNOTFOUND;
        // The host carries out the press; this method only checks that a press is possible.
        host->PressObject(*o);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop

PageAccessibility::~PageAccessibility() {
    if (client_) {
        // Tools may still hold references, so the Client can outlive this object. Setting host to
        // null first makes every later call fail as disconnected instead of reaching the page.
        client_->host = nullptr;
        client_->Release();
    }
}

LRESULT PageAccessibility::Answer(WPARAM wp, LPARAM lp) {
    // Only the client object is answered; requests for any other object id get 0.
    if (static_cast<LONG>(lp) != OBJID_CLIENT)
        return 0;
    if (!client_)
        client_ = new Client(host_);
    // The Client is created once and reused, so every tool gets the same object.
    return LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(client_));
}

void PageAccessibility::Notify(DWORD event, const TAuObject* object) {
    const TAuObject* root = host_.AccessibleRoot();
    // With no object or no root, the event names the window itself. An object missing from the
    // list also maps to 0, which is CHILDID_SELF.
    long child = object && root ? ChildIdOf(*root, *object) : CHILDID_SELF;
    NotifyWinEvent(event, host_.AccessibleWindow(), OBJID_CLIENT, child);
}

} // namespace orv::player
