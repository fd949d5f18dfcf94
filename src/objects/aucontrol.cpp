/*
 * Builds and tears down the window controls that show page objects. A table of kind rows, filled
 * once and indexed by kind code, gives each kind's factory and whether its mouse events are bound.
 * BuildControls makes a record's control, applies its shared properties, binds its events outside
 * design view and recurses into the children. A record points to its control through
 * record.Control, and the control keeps its record. Event handlers forward to the page host only
 * while the control still has its record.
 */
#include "objects/aucontrol.h"

#include "objects/dialog_keys.h"

namespace orv::objects {

namespace {

using K = TAuObjectKind;

const KindRows& Rows() {
    // Built on the first call. Kinds that no Add function fills keep a null make, and
    // KindControlAvailable reports them as unavailable.
    static const KindRows rows = [] {
        KindRows r{};
        AddContainerKinds(r);
        AddButtonKinds(r);
        AddInputKinds(r);
        AddListKinds(r);
        AddMediaKinds(r);
        AddTextKinds(r);
        AddScrollTextKind(r);
        AddDrawnKinds(r);
        return r;
    }();
    return rows;
}

} // namespace

const KindRow& KindRowOf(TAuObjectKind kind) {
    // Indexes without checking the code; KindControlAvailable is the checked form.
    return Rows()[static_cast<size_t>(kind)];
}

const std::string& TAuPageHost::ProjectFolder() const {
    // The base host has no project folder and gives the empty string.
    static const std::string none;
    return none;
}

// ---------------------------------------------------------------- contract

TAuControl::TAuControl(TAuObject& record) : record_(&record), kind_(record.Kind()) {
    // Paired with ReleaseDialogKeys in the destructor.
    HoldDialogKeys();
}

TAuControl::~TAuControl() {
    ReleaseDialogKeys();
    // Cleared only when the record still points here, so a record already holding another control
    // keeps it.
    if (record_ && record_->Control == this)
        record_->Control = nullptr;
}

TAuControl* TAuControl::From(win::Control* control) {
    return dynamic_cast<TAuControl*>(control);
}

TAuControl* ControlOf(const TAuObject& record) {
    // The cast relies on record.Control being set from a TAuControl, as CreateKindControl does.
    return static_cast<TAuControl*>(record.Control);
}

const std::string& TAuControl::ProjectFolder() const {
    static const std::string none;
    return host_ ? host_->ProjectFolder() : none;
}

// ----------------------------------------------------------------- factory

bool KindControlAvailable(TAuObjectKind kind) {
    const int code = static_cast<int>(kind);
    // The range check comes before the index into Rows.
    return model::IsValidKind(code) && Rows()[static_cast<size_t>(code)].make != nullptr;
}

TAuControl* CreateKindControl(TAuObject& record, win::WinControl& parent, TAuPageHost& host) {
    const int code = static_cast<int>(record.Kind());
    if (!KindControlAvailable(record.Kind()))
        return nullptr;
    win::WinControl* into = &parent;
    // A sheet whose parent is a notebook control goes into that notebook's ChildParent. A sheet
    // whose parent is already the box inside a notebook stays in that parent. Anything else is
    // refused.
    if (record.Kind() == K::TabSheet) {
        // A sheet goes into its notebook's page control, and nowhere else.
        TAuControl* owner = TAuControl::From(&parent);
        if (owner && owner->Kind() == K::TabNotebook)
            into = owner->ChildParent();
        else if (!parent.Parent() || !TAuControl::From(parent.Parent()) ||
                 TAuControl::From(parent.Parent())->Kind() != K::TabNotebook)
            return nullptr;
    }
    if (!into)
        return nullptr;
    // Any earlier control of the record is destroyed first, so the record never has two.
    DestroyKindControl(record);
    std::unique_ptr<win::Control> made = Rows()[static_cast<size_t>(code)].make(record);
    TAuControl* tc = made ? TAuControl::From(made.get()) : nullptr;
    // A made control that is not a TAuControl is freed along with made.
    if (!tc)
        return nullptr;
    record.Control = tc;
    // Before the window exists: a control may ask its host for the project
    // folder as soon as its handle is created.
    tc->host_ = &host;
    // The parent takes ownership; the record and the return value keep raw pointers.
    into->AddChild(std::move(made));
    return tc;
}

TAuControl* BuildControls(TAuObject& record, win::WinControl& parent, TAuPageHost& host) {
    TAuControl* c = CreateKindControl(record, parent, host);
    if (!c)
        return nullptr; // a kind this build has no control for yet: skipped with its children
    ApplySharedProperties(*c, true);
    // No event handlers are bound in design view.
    if (!parent.DesignView())
        BindEvents(*c, host);
    if (win::WinControl* box = c->ChildParent()) {
        // Children are added with alignment off and aligned once afterwards; ChildrenLoaded runs
        // only after every child is built.
        box->DisableAlign();
        for (size_t i = 0; i < record.ChildCount(); ++i)
            BuildControls(record.Child(i), *box, host);
        box->EnableAlign();
        c->ChildrenLoaded();
    }
    return c;
}

void DestroyKindControl(TAuObject& record) {
    TAuControl* tc = ControlOf(record);
    if (!tc)
        return;
    win::Control& c = tc->Ctl();
    // Cleared before the control is destroyed, so the destructor's own check finds nothing to
    // clear. A control with no parent is not destroyed here.
    record.Control = nullptr;
    if (win::WinControl* parent = c.Parent())
        parent->DestroyChild(&c);
}

void ApplySharedProperties(TAuControl& control, bool withSize) {
    TAuObject* rec = control.Record();
    if (!rec)
        return;
    // A new object stores its kind's defaults first. It then keeps the control's own size and
    // takes only the position from the record.
    if (!withSize)
        control.StoreNewObjectDefaults(*rec);
    win::Control& c = control.Ctl();
    c.SetHint(rec->Hint);
    c.SetCursor(rec->Cursor);
    c.SetEnabled(rec->Enabled);
    // Hidden objects stay visible in design view so they can be edited.
    c.SetVisible(rec->Visible || c.DesignView());
    if (control.Kind() == K::TabSheet)
        return;
    c.SetAlign(win::AlignFromByte(rec->Align));
    // Records hold page units; the control takes them at its window's
    // scale. A new object's own default size is in page units as well.
    if (withSize) {
        c.SetPageBounds(rec->Left, rec->Top, rec->Width, rec->Height);
    } else {
        const RECT size = c.PageBounds();
        // For example, a control at page bounds (0,0)-(120,40) placed at Left 10, Top 20 becomes
        // (10,20) with size 120 by 40.
        c.SetPageBounds(rec->Left, rec->Top, size.right - size.left, size.bottom - size.top);
    }
}

void StoreBounds(TAuControl& control) {
    TAuObject* rec = control.Record();
    // A sheet's bounds come from its notebook, so they are not stored back.
    if (!rec || control.Kind() == K::TabSheet)
        return;
    const RECT b = control.Ctl().PageBounds();
    rec->Left = b.left;
    rec->Top = b.top;
    rec->Width = b.right - b.left;
    rec->Height = b.bottom - b.top;
}

// ------------------------------------------------------------------ events

void BindEvents(TAuControl& control, TAuPageHost& host) {
    win::Control& c = control.Ctl();
    TAuControl* tc = &control;
    TAuPageHost* s = &host;
    // SinkOf hands this host back only while the control has its record.
    control.sink_ = &host;
    if (control.Record() && !control.Record()->PopupMenu.empty())
        c.OnContextMenu = [tc, s](win::Control&, POINT screen) {
            if (tc->Record())
                s->ObjectPopupMenu(*tc, screen);
        };
    if (!KindRowOf(control.Kind()).eventsBound)
        return;
    // Every handler first checks that the control still has its record.
    c.OnClick = [tc, s](win::Control&) {
        if (tc->Record())
            s->ObjectClick(*tc);
    };
    c.OnDblClick = [tc, s](win::Control&) {
        if (tc->Record())
            s->ObjectDblClick(*tc);
    };
    c.OnMouseEnter = [tc, s](win::Control&) {
        if (tc->Record())
            s->ObjectMouseEnter(*tc);
    };
    c.OnMouseLeave = [tc, s](win::Control&) {
        if (tc->Record())
            s->ObjectMouseLeave(*tc);
    };
    c.OnMouseDown = [tc, s](win::Control&, const win::MouseArgs& a) {
        if (tc->Record())
            s->ObjectMouseDown(*tc, a);
    };
    c.OnMouseMove = [tc, s](win::Control&, const win::MouseArgs& a) {
        if (tc->Record())
            s->ObjectMouseMove(*tc, a);
    };
    c.OnMouseUp = [tc, s](win::Control&, const win::MouseArgs& a) {
        if (tc->Record())
            s->ObjectMouseUp(*tc, a);
    };
}

void PageBuiltPass(TAuObject& record) {
    // Depth-first, parent before children. A record without a control is skipped, but its children
    // are still visited.
    if (TAuControl* c = ControlOf(record))
        c->PageBuilt();
    for (size_t i = 0; i < record.ChildCount(); ++i)
        PageBuiltPass(record.Child(i));
}

void StartPass(TAuObject& record, bool media) {
    if (TAuControl* c = ControlOf(record))
        c->StartPass(media);
    for (size_t i = 0; i < record.ChildCount(); ++i)
        StartPass(record.Child(i), media);
}

TAuPageHost* SinkOf(TAuControl& control) {
    return control.Record() ? control.sink_ : nullptr;
}

void UnbindEvents(TAuControl& control) {
    // Clears the sink and every handler that BindEvents can set.
    control.sink_ = nullptr;
    win::Control& c = control.Ctl();
    c.OnClick = nullptr;
    c.OnDblClick = nullptr;
    c.OnMouseEnter = nullptr;
    c.OnMouseLeave = nullptr;
    c.OnMouseDown = nullptr;
    c.OnMouseMove = nullptr;
    c.OnMouseUp = nullptr;
    c.OnContextMenu = nullptr;
}

} // namespace orv::objects
