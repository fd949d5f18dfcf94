// The page window as screen readers see it: an Active Accessibility object
// for its client area whose children are the page's objects in reading
// order, windowless ones included, each with a name, a role, a state, a
// place on the screen and a default action that runs what a click runs.
#pragma once

#include "model/object.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace orv::player {

// What the accessible object asks of the window that shows the page.
class AccessibleHost {
public:
    virtual ~AccessibleHost() = default;
    virtual HWND AccessibleWindow() = 0;
    // The page's root record (its objects are the children).
    virtual const model::TAuObject* AccessibleRoot() = 0;
    // The object that has the keyboard focus, or null.
    virtual const model::TAuObject* FocusedObject() = 0;
    virtual void FocusObject(const model::TAuObject& object) = 0;
    // Runs what a click on object runs (later, from the window's queue).
    virtual void PressObject(const model::TAuObject& object) = 0;
};

// The objects in the order the accessible children are numbered (child id
// 1 is the first).
std::vector<const model::TAuObject*> AccessibleChildren(const model::TAuObject& root);
// The child id of object, or 0 when it is not one.
long ChildIdOf(const model::TAuObject& root, const model::TAuObject& object);

// The accessible object of one window, made on the first WM_GETOBJECT and
// cut off from the window when it goes (clients may hold it longer).
class PageAccessibility {
public:
    explicit PageAccessibility(AccessibleHost& host) : host_(host) {}
    ~PageAccessibility();
    PageAccessibility(const PageAccessibility&) = delete;
    PageAccessibility& operator=(const PageAccessibility&) = delete;

    // The answer to WM_GETOBJECT: the client object for OBJID_CLIENT, 0
    // (the system's answer) for anything else.
    LRESULT Answer(WPARAM wp, LPARAM lp);
    // Raises a WinEvent for object (the client itself when null).
    void Notify(DWORD event, const model::TAuObject* object);

private:
    AccessibleHost& host_;
    struct Client;
    Client* client_ = nullptr;
};

} // namespace orv::player
