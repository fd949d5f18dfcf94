// What every page-object control has in common: the kind table, the link
// between a control and its record, the factory, the shared properties
// kept in the record, the page host and the seven events.
//
// A control is built from its TAuObject (whose kind block the model has
// already read), draws from the record's property block and writes user
// changes back into it. Controls belong to their parent control; the
// record only links to its control (TAuObject::Control holds the
// TAuControl*) and must outlive it. Every control knows the page host of
// the window it was built for (the player window, the editor's page host,
// a test's page), which answers what the control asks of its page and,
// outside the design view, gets its events.
//
// A page's controls are built by BuildControls, the one factory loop of
// the program.
#pragma once

#include "model/object.h"
#include "win/controls/control.h"

#include <array>
#include <memory>
#include <string>

namespace orv::objects {

class TAuPageHost;
using model::TAuObject;
using model::TAuObjectKind;

// ---- the kind table
// How this layer builds a kind: one row per kind, filled in by the kind's
// family (AddXxxKinds). The facts the model and the player share (name,
// block codes, windowless, fade protocol) are in model::kKindTable.
using KindMaker = std::unique_ptr<win::Control> (*)(TAuObject& record);
struct KindRow {
    KindMaker make = nullptr; // null: this build has no control for the kind yet
    bool eventsBound = true;  // the page host gets the seven events
    bool hoverFade = false;   // keeps a hover flag and fades to its mouse-over look
};
using KindRows = std::array<KindRow, model::kKindCount>;
template <class T> std::unique_ptr<win::Control> MakeKind(TAuObject& record) {
    return std::make_unique<T>(record);
}
// The row of a kind; kind must be a valid kind.
const KindRow& KindRowOf(TAuObjectKind kind);
// The families, each filling in the rows of its kinds:
// containers: Panel, TabNotebook, TabSheet, GroupBox, ScrollBox, Splitter;
// buttons: Button, ImageButton, Image, SimpleText, Bevel;
// inputs: TextBox, RichText, Edit, CheckBox, RadioButton, UserPassword;
// lists: ListBox, DropDownList, ListView, TreeView, the shell views;
// media: Browser, MediaPlayer, FlashPlayer, SlideShow;
// effect texts: Label, Text, Link, and ScrollText;
// drawn: Shape, Balloon, Note, FadeButton.
void AddContainerKinds(KindRows& rows);
void AddButtonKinds(KindRows& rows);
void AddInputKinds(KindRows& rows);
void AddListKinds(KindRows& rows);
void AddMediaKinds(KindRows& rows);
void AddTextKinds(KindRows& rows);
void AddScrollTextKind(KindRows& rows);
void AddDrawnKinds(KindRows& rows);

// ---- the control contract
class TAuControl {
public:
    virtual ~TAuControl();
    TAuControl(const TAuControl&) = delete;
    TAuControl& operator=(const TAuControl&) = delete;

    TAuObject* Record() const { return record_; }
    TAuObjectKind Kind() const { return kind_; }

    // The control as a framework control (the same object).
    virtual win::Control& Ctl() = 0;
    // Where child objects are put; null for kinds that hold none. A
    // TabNotebook answers its page control, so its sheets land there.
    virtual win::WinControl* ChildParent() { return nullptr; }
    // Re-reads the kind's block from the record and repaints; the editor
    // calls it after writing into the block.
    virtual void PropertiesChanged() {}
    // Called once all child objects have been created (a TabNotebook then
    // builds its icons and picks its sheet).
    virtual void ChildrenLoaded() {}
    // A new object (created without a stream) hands the defaults that the
    // record keeps but the control owns back to the record: a Splitter its
    // alignment and cursor.
    virtual void StoreNewObjectDefaults(TAuObject&) {}
    // The player's passes over a built page (outside the design view), a
    // record before its children. PageBuilt: once all controls of the page
    // exist (a TreeView selects its first node quietly; a ShellTreeView
    // links its ShellListView). StartPass: after the page is shown or
    // switched in, first in prepare mode (media false: shell trees re-apply
    // their root, slide shows load their folder) and then in media mode
    // (media players open and play their file).
    virtual void PageBuilt() {}
    virtual void StartPass(bool /*media*/) {}

    // The hover flag of the kinds with a hover fade (set and cleared by
    // the player).
    bool Hovered() const { return hovered_; }
    void SetHovered(bool on) { hovered_ = on; }

    // The page host the control was built for, or null.
    TAuPageHost* PageHost() const { return host_; }
    // The folder the control's relative file names are joined with (a
    // shell view's Root, a media file): the page host's project folder.
    const std::string& ProjectFolder() const;

    // The TAuControl a framework control is, or null.
    static TAuControl* From(win::Control* control);

protected:
    explicit TAuControl(TAuObject& record);

private:
    friend TAuControl* CreateKindControl(TAuObject&, win::WinControl&, TAuPageHost&);
    friend void BindEvents(TAuControl&, TAuPageHost&);
    friend void UnbindEvents(TAuControl&);
    friend TAuPageHost* SinkOf(TAuControl&);
    TAuObject* record_;
    TAuPageHost* host_ = nullptr; // set by the factory
    TAuPageHost* sink_ = nullptr; // while the events are bound
    TAuObjectKind kind_;
    bool hovered_ = false;
};

// The live control of a record, or null.
TAuControl* ControlOf(const TAuObject& record);

// Puts a framework control class under the contract: the page object
// classes derive from TAuKind<WinControl or GraphicControl or ...>.
template <class Base> class TAuKind : public Base, public TAuControl {
public:
    explicit TAuKind(TAuObject& record) : TAuControl(record) { Base::SetMinSize(1, 1); }
    win::Control& Ctl() override { return *this; }
};

// ---- the factory
// Builds the controls of record and of every record below it into parent,
// a record before its children (a container's alignment held until its
// children are in, then ChildrenLoaded), each with its shared properties
// as read from a stream, and links them to host. Outside the design view
// (parent.DesignView()) their events are bound to host. A record whose
// kind has no control yet is skipped with its children. Returns the
// record's control, or null. The player window, the editor's page host
// and the tests build pages with it.
TAuControl* BuildControls(TAuObject& record, win::WinControl& parent, TAuPageHost& host);

// Creates the control of record's kind alone, puts it into parent (a
// TabSheet into its notebook's page control when parent is the notebook
// itself), and links record, control and host. The control takes the
// kind's defaults from the record's block. Returns null, creating nothing,
// for codes that are not kinds and for kinds this build has no control for
// yet.
TAuControl* CreateKindControl(TAuObject& record, win::WinControl& parent, TAuPageHost& host);
// Whether CreateKindControl can build a kind.
bool KindControlAvailable(TAuObjectKind kind);
// Destroys the record's control, with its children, if it has one.
void DestroyKindControl(TAuObject& record);

// Applies the shared properties of the record: Hint, Cursor, Enabled,
// Visible, and for every kind except TabSheet also Align, Left and Top,
// and with withSize (the record was read from a stream) also Width and
// Height; a TabSheet's bounds come from its notebook. Without withSize
// (a new object) the record first takes the control's own defaults
// (StoreNewObjectDefaults). In the design view the control is shown
// whatever Visible says. Values the control cannot take (a width below 1)
// are left in the record as stored.
void ApplySharedProperties(TAuControl& control, bool withSize);
// Copies the live bounds of the control into its record (before writing),
// in page units.
void StoreBounds(TAuControl& control);

// ---- the page host
// The window a page's controls are built for, as they see it: it gets
// their events (each handler gets the control that raised the event; the
// control's record is control.Record(), never null while bound) and
// answers what they ask of their page.
class TAuPageHost {
public:
    virtual ~TAuPageHost() = default;
    virtual void ObjectClick(TAuControl& control) = 0;
    virtual void ObjectDblClick(TAuControl& control) = 0;
    virtual void ObjectMouseEnter(TAuControl& control) = 0;
    virtual void ObjectMouseLeave(TAuControl& control) = 0;
    virtual void ObjectMouseDown(TAuControl& control, const win::MouseArgs& args) = 0;
    virtual void ObjectMouseMove(TAuControl& control, const win::MouseArgs& args) = 0;
    virtual void ObjectMouseUp(TAuControl& control, const win::MouseArgs& args) = 0;
    // A right click (or the menu key) on a control whose record has a
    // popup menu; screen is where the menu goes.
    virtual void ObjectPopupMenu(TAuControl&, POINT /*screen*/) {}
    // The keyboard moved to a windowless control (Tab, Shift+Tab).
    virtual void ObjectKeyboardFocus(TAuControl&) {}
    // The kind-specific extras: an item's or a box's OnSelect list (a
    // checked CheckBox, a grouped ImageButton left down, a newly chosen
    // list item). The sink runs a copy, so the list may belong to an item
    // the actions remove.
    virtual void ObjectSelectActions(TAuControl&, const model::TAuActions& /*list*/) {}
    // A file the user opened in a shell view (a double click or Enter on
    // it): the window starts it with the shell's "open" verb. file is a
    // full path.
    virtual void ObjectOpenFile(TAuControl&, const std::string& /*file*/) {}
    // The record at a path on the page of the window (model::FindObject
    // below the page root), for objects that name others: a TreeView's
    // AssociatedListView, a ShellTreeView's ShellListView.
    virtual TAuObject* FindPageObject(const std::string& /*path*/) { return nullptr; }
    // Whether the window has been shown once (a TreeView's OnSelect runs
    // only from then on).
    virtual bool WindowShown() const { return true; }
    // The folder the page's relative file names are joined with; empty
    // when the page belongs to no project folder.
    virtual const std::string& ProjectFolder() const;
};

// Calls PageBuilt or StartPass on the control of record and of every
// record below it that has one, a record before its children.
void PageBuiltPass(TAuObject& record);
void StartPass(TAuObject& record, bool media);

// The page host the control's events are bound to, or null (kinds with
// extra events use it to hand over their OnSelect lists).
TAuPageHost* SinkOf(TAuControl& control);
// Binds the seven events of the control to the host, for the kinds whose
// events are bound (all but Browser and FlashPlayer), and the context menu
// of every record with a popup menu (a control without one passes the
// right click on to its container). The host must outlive the binding
// (unbind with UnbindEvents or destroy the control).
void BindEvents(TAuControl& control, TAuPageHost& host);
void UnbindEvents(TAuControl& control);

} // namespace orv::objects
